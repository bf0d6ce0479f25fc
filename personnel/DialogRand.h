#pragma once
// The small dialogs over one row of a person's table (a dependant, a
// studies row): a panel of the row's fields, "&De acord" and "A&nuleaza".
// Enter moves to the next field, Esc closes with Cancel. The caller has put
// the row into insert or modify, and posts it after OK or cancels it.
#include "shell/uAspect.h"

#include <memory>

class QPushButton;
class TDataSource;
class TDBEdit;

namespace personnel {

class PanouCampuri;

class TDialogRand : public TDialogKelbo {
    Q_OBJECT
public:
    // The fields go into `panou` (a child of the dialog's layout), `perechi`
    // label-field pairs a row.
    TDialogRand(TComponent* owner, const QString& nume, QWidget* panou, TDataSource* sursa, int perechi);
    ~TDialogRand() override;

    QPushButton* BitBtn1;  // "&De acord"
    QPushButton* BitBtn2;  // "A&nuleaza"

    // The focus goes to the first field.
    void FormShow() override;
    virtual void CampKeyDown(QWidget* camp, int& key, int shift);
    // "&De acord": closes with OK.
    virtual void BitBtn1Click();

protected:
    PanouCampuri& Campuri() const { return *campuri_; }
    // Adds the buttons under the fields; the first field is the one
    // focused on show.
    void Termina(TDBEdit* primul);

private:
    std::unique_ptr<PanouCampuri> campuri_;
    TDBEdit* primul_ = nullptr;
};

}  // namespace personnel
