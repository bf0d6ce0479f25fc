#pragma once
// The special-operations hub ("Operatii speciale" of the main window): the
// company data, the parameters and the program's settings, the users, the
// catalogues of holidays, working days, health houses and seniority bands,
// the accounting notes, and the maintenance operations (backup, restore,
// seniority recalculation, salary indexation).
#include "shell/FereastraDale.h"

class TfOperatiiSpeciale : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfOperatiiSpeciale(TComponent* owner = nullptr);
    ~TfOperatiiSpeciale() override;

    void QuenorButtonClick(int i) override;

    // The tile numbers of the operations that a logged-in user with the
    // salarizare right may not run.
    static bool RefuzatDeDrepturi(int dala);
};
