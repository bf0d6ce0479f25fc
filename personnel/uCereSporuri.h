#pragma once
// "Selectare sporuri din baza": the allowance kinds ticked as belonging to
// the base salary in the general staff statement. The ticks stay with the
// dialog (the statement of this workstation), never in the catalogue, so
// that two clerks' statements do not take each other's choice.
#include "platform/ui/Form.h"

#include <QList>
#include <vector>

class QLabel;
class TListaBife;

// An allowance kind, as the statements list them: by name.
namespace personnel {

struct TipSpor {
    int id;
    QString denumire;
};
std::vector<TipSpor> TipuriSporuri();

}  // namespace personnel

class TfCereSporuri : public TForm {
    Q_OBJECT
public:
    explicit TfCereSporuri(TComponent* owner = nullptr);
    ~TfCereSporuri() override;

    TListaBife* jclb;
    QLabel* Label1;

    void FormShow() override;
    void jclbKeyDown(int& key, int shift);

    // The kinds ticked when the dialog last closed.
    QList<int> Bifate() const;
};

extern TfCereSporuri* fCereSporuri;
