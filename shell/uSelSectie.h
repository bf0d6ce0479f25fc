#pragma once
// The section picker that most monthly screens show first: the chosen
// section is the current row of tSectii and the month's pay query has been
// read again for it.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

class QLabel;
class QuenorGrid;

class TfSelSectie : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSelSectie(TComponent* owner = nullptr);

    QuenorGrid* dbg;
    // Under an empty list: how sections are made.
    QLabel* Gol;

    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void dbgKeyDown(int& key, int shift);
    void dbgDblClick();

private:
    void ArataGol();

    Instanta<TfSelSectie> instanta_;
};

extern TfSelSectie* fSelSectie;
