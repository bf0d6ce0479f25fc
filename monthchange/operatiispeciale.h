#pragma once
// The special-operations hub ("Operatii speciale" of the main window): the
// company data, the parameters and the program's settings, the users, the
// catalogues of holidays, working days, health houses and seniority bands,
// the accounting notes, and the maintenance operations (backup, restore,
// seniority recalculation, salary indexation).
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

#include <functional>

class QProgressBar;

class TfOperatiiSpeciale : public TFereastraDale, public SalvareAutomata {
    Q_OBJECT
public:
    explicit TfOperatiiSpeciale(TComponent* owner = nullptr);
    ~TfOperatiiSpeciale() override;

    // Whether the logged-in user is refused tile i: users and restore need
    // the administration right, seniority and indexation the payroll.
    static bool RefuzatDeDrepturi(int dala);

    // The backup: into the Backup folder of the working folder without a
    // dialog (automat, the month change), or where the save dialog says.
    Rezultat SalvareBancaDate(bool automat) override;
    void salvareClick() { SalvareBancaDate(false); }
    void QuenorButton11Click();  // restore
    void QuenorButton7Click();   // seniority
    void QuenorButton13Click();  // indexation

    QProgressBar* pb;

    // The file dialogs (tests answer them here): the file proposed comes in,
    // the chosen one goes out; false when cancelled.
    std::function<bool(QString& fisier)> DialogSalvare;
    std::function<bool(QString& fisier)> DialogDeschidere;
    // Whether the compressor first shows its countdown window (not in tests).
    bool NumaratoareCompresie = true;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The tiles: the user's rights are asked per tile (f may be null for
    // them).
    static std::vector<DalaFereastra> Dale(TfOperatiiSpeciale* f);
    // The hub busy while a backup or restore runs, its progress bar hidden
    // after, however it ends.
    class Lucru;
};
