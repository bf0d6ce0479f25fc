#pragma once
// The attendance menu (F11 on the attendance grid): the month initialisation
// of the section's sheet, the anomaly and whole-section views, the take-over
// into the person-month rows, the meal tickets, the listings, the export of
// the hours, the per-code listing and the cost centres of the current
// employee. It works on the sheet the grid shows: the current section of
// tSectii (with Trelmax, the current site of tContrateCercetare for the
// views and listings) and the current month.
#include "shell/uAspect.h"

class QPushButton;

class TfMeniuPrezenta : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfMeniuPrezenta(TComponent* owner = nullptr);
    ~TfMeniuPrezenta() override;

    QPushButton *Initializare, *Anomalii, *Toti, *Preia, *Tichete, *Completata, *Necompletata;
    QPushButton *AnomaliiConcedii, *ExportOre, *ListaCausala, *CentreCost;

    void FormShow() override;

    void InitializareClick();
    void AnomaliiClick();
    void TotiClick();
    void PreiaClick();
    void TicheteClick();
    void CompletataClick();
    void NecompletataClick();
    void AnomaliiConcediiClick();
    void ExportOreClick();
    void ListaCausalaClick();
    void CentreCostClick();

    // The id of the sheet's section: the site with Trelmax.
    static int SectiaFoii();
};

extern TForm* fMeniuPrezenta;
TfMeniuPrezenta* MeniuPrezenta();
