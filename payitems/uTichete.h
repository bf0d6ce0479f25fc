#pragma once
// The meal tickets of a section's employees for the current month ("Tichete
// de masa"): the ticket counts of each month row and its series, generated
// from a start number, added, changed or deleted by hand; the counts of the
// whole section from the hours worked.
#include "platform/ui/Instanta.h"
#include "shell/Ecrane.h"
#include "shell/uAspect.h"

class QuenorGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBEdit;
class TActionList;

class TfTichete : public TDialogKelbo, public EcranTichete {
    Q_OBJECT
public:
    explicit TfTichete(TComponent* owner = nullptr);

    QuenorGrid *dbg, *grid;
    QWidget *Panel2, *Panel3;
    QPushButton* b;  // "&Completeaza numar tichete"
    TDBEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4;
    QLineEdit* start;
    QLabel *Label6, *compensat;
    QPushButton *j3, *JvXPButton2, *JvXPButton1, *j4, *j1, *j2;
    TActionList* ActionList1;
    // A series row waits for "De acord" to receive the typed series.
    bool EditareSerie = false;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;

    void AfiseazaTichete(int idsalarizare) override;
    void ModEditare(bool editare);
    void dbgKeyDown(int& key, int shift);
    // The series grid: Enter or a double click edits the current series in
    // place, Enter again saves it; Esc gives the edit up, or closes.
    void gridKeyDown(int& key, int shift);
    void gridDblClick();
    // The in-place editor of the series grid; null until first used.
    QLineEdit* serieInGrila = nullptr;
    void j3Click();           // "Genereaza!"
    void JvXPButton2Click();  // "Adauga"
    void JvXPButton1Click();  // "&Modifica"
    void j1Click();           // "&De acord (F12)"
    void j2Click();           // "A&nuleaza"
    void j4Click();           // "&Sterge"
    void bClick();            // "&Completeaza numar tichete"

    // Whether the settlement series are shown (else the advance series).
    bool SeriiLichidare() const;

private:
    void IncepeSerieInGrila();
    void SalveazaSerieDinGrila();
    void RenuntaLaSerieDinGrila();
    bool EditeazaInGrila() const;

    Instanta<TForm> instanta_;
};
