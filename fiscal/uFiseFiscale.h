#pragma once
// The fiscal-sheet hub of the declarations menu: eight tiles for the yearly
// work on the employees' fiscal sheets (print, edit one employee, summary
// slip, year file, checks, tax list, completion of the gross income,
// clearing of the months outside employment). While a tile's work runs the
// tiles are disabled, so nothing starts twice.
#include "fiscal/FiseFiscale.h"
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

class QProgressBar;
class TBrowseForFolderDialog;
class TZQuery;
class TZTable;

class TfFiseFiscale : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfFiseFiscale(TComponent* owner = nullptr);

    QProgressBar* pb;
    TBrowseForFolderDialog* bffd1;  // folder of the year file
    TZQuery* tVerif;                // the check table, while "Verificare fise" runs

    // ---- the tiles, by button (key in brackets) ----
    void QuenorButton1Click();  // [2] "Date fisa fiscala"
    void QuenorButton2Click();  // [3] "Borderou fise fiscale"
    void QuenorButton3Click();  // [4] "Salvare fise fiscale": ff and the year file
    void QuenorButton4Click();  // [5] "Verificare fise"
    void QuenorButton5Click();  // [6] "Verificare impozit"
    void QuenorButton6Click();  // [7] "Completare venit brut!"
    void QuenorButton7Click();  // [8] "Eliminare sume in afara intervalului de activitate"
    void QuenorButton8Click();  // [1] "Listare fisa fiscala"

    // The fiscal record of the current employee of tPersonal: mode 2
    // creates dec210 empty, 0 adds his row, 1 prints his sheet.
    void CompleteazaDec210(TZTable* tabel, int mod);
    // Prints the sheet of one employee (mode 1 of CompleteazaDec210).
    void ListeazaFisa(int idpers);


private:
    // The tiles off while a run lets the message loop turn.
    class Rulare {
    public:
        explicit Rulare(TfFiseFiscale& f) : f_(f), ocupare_(f) {}
        ~Rulare();

    private:
        TfFiseFiscale& f_;
        Ocupare ocupare_;
    };
    // A tile's work, run with the tiles off.
    static std::function<void()> Rulat(TfFiseFiscale* f, void (TfFiseFiscale::*lucru)());
    void ReiaDateleLunii();

    Instanta<TForm> instanta_;
};
