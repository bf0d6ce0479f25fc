#pragma once
// The filled document as the clerk checks it before printing: the work copy
// shown whole over the screen, "&De acord" to print it, "Re&nunta" to leave
// it. F4 ("&Editeaza (F4)") opens the work copy in the desktop's word
// processor and shows it again once the clerk is back from it.
#include "platform/ui/Form.h"
#include "platform/ui/Instanta.h"

class QPushButton;
class QTextBrowser;

class TfFisa : public TForm {
    Q_OBJECT
public:
    explicit TfFisa(TComponent* owner = nullptr);

    QTextBrowser* fisa;
    QPushButton *j1, *j2, *editeaza;  // "&De acord", "Re&nunta", "&Editeaza (F4)"

    // The work copy shown; raises Exception when it cannot be shown.
    void Incarca(const QString& copie);
    QString Copie() const { return copie_; }
    // F4: the word processor, then the work copy read again.
    void EditeazaClick();

    void FormKeyDown(int& key, int shift) override;

private:
    QString copie_;
    Instanta<TfFisa> instanta_;
};

extern TfFisa* fFisa;
