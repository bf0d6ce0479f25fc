#pragma once
// The module hub ("Module" of the main window): eighteen tiles to the
// occasional work: the windows of other parts (social aid, meal tickets,
// takeovers, the 13th salary, cards, the catalogues, the civil agreements
// and their sections, cost centres), the payroll text exports, the
// mutual-aid fund's files and the imports. The customer switch "Trelmax"
// turns two tiles into the time-clock and piece-work imports; without it
// one is an inert "-" and the other opens the hierarchical grades.
#include "platform/ui/Instanta.h"
#include "rules/FisiereIesire.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

#include <QString>
#include <functional>

class QProgressBar;
class TBrowseForFolderDialog;

class TfModule : public TFereastraDale, public EcranModule {
    Q_OBJECT
public:
    explicit TfModule(TComponent* owner = nullptr);

    QProgressBar* pb;
    TBrowseForFolderDialog* bffd1;
    // The file-open dialog of the mutual-aid import ("*.txt"): the path
    // chosen, empty when cancelled. Tests put an answer here.
    std::function<QString()> od;

    // The civil-agreement section chosen last through "Conventii Cod Civil".
    int IdSectieConventiiAles = 0;
    int IdSectieConventii() const override { return IdSectieConventiiAles; }

    void FormShow() override;

private:
    // ---- the tiles with more than one step (key in brackets) ----
    void QuenorButton2Click();   // [9] "Preluare min.dbf" (with the switch)
    void QuenorButton3Click();   // [3] "Export baza de date"
    void QuenorButton4Click();   // [8] "Nomenclator functii"
    void QuenorButton6Click();   // [B] "Preluare prezenta" (with the switch)
    void QuenorButton12Click();  // [D] "Export cumulat"
    void QuenorButton13Click();  // [E] "Conventii Cod Civil"
    void QuenorButton14Click();  // [G] "Interfata CAR-Export"
    void QuenorButton15Click();  // [H] "Interfata CAR-Import"

    // Writes `linii` into `fisier` of the folder chosen, the earlier file
    // replaced only by a complete one.
    void ScrieInDosar(const QString& fisier, const std::function<FisierText()>& continut);

    Instanta<TForm> instanta_;
};
