#include "monthchange/operatiispeciale.h"

#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

namespace {

// The sixteen tiles in four rows of four; tile i is QuenorButton<i>, the
// backup ("salvare") the sixteenth.
const std::vector<DalaFereastra> kDaleOperatii = {
    {"1", "Date Societate", 0, 0},
    {"2", "Parametrii aplicatiei", 0, 1},
    {"4", "Case de sanatate", 1, 0},
    {"3", "Zile lucratoare", 0, 3},
    {"5", "Utilizatori aplicatie", 1, 1},
    {"6", "Transe vechime", 1, 2},
    {"7", "Procent vechime", 1, 3},
    {"9", "Configurare note contabile", 2, 1},
    {"A", "Configurari aplicatie", 2, 3},
    {"0", "Aspecte si Tematici", 3, 0},
    {"C", "Restaurare banca date", 3, 2},
    {"8", "Initializare note contabile", 2, 0},
    {"D", "Indexare salarii", 3, 3},
    {"S", "Sarbatori legale", 0, 2},
    {"E", "Tipuri note contabile", 2, 2},
    {"B", "Salvare banca date", 3, 1},
};

// Work of another part that this version may lack.
void faSauIndisponibil(const std::function<void()>& lucru)
{
    if (lucru)
        lucru();
    else
        ArataFereastra(nullptr);
}

}  // namespace

TfOperatiiSpeciale::TfOperatiiSpeciale(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fOperatiiSpeciale"), QStringLiteral("Operatii speciale"), kDaleOperatii,
                     4, 4)
{
    fOperatiiSpeciale = this;
}

TfOperatiiSpeciale::~TfOperatiiSpeciale()
{
    if (fOperatiiSpeciale == this)
        fOperatiiSpeciale = nullptr;
}

bool TfOperatiiSpeciale::RefuzatDeDrepturi(int dala)
{
    // Users, restore and indexation.
    return (dala == 5 || dala == 11 || dala == 13) && dm->Logat && dm->DreptSalarizare;
}

void TfOperatiiSpeciale::QuenorButtonClick(int i)
{
    if (RefuzatDeDrepturi(i)) {
        ShowMessage(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return;
    }
    const EcraneSetari& s = FerestreDeSetari;
    switch (i) {
    case 1: ArataFereastra(s.InstalareAplicatie); break;
    case 2: ArataFereastra(s.Parametrii); break;
    case 3: ArataFereastra(s.CaseSanatate); break;
    case 4: ArataFereastra(s.Zile); break;
    case 5: ArataFereastra(s.Utilizatori); break;
    case 6: ArataFereastra(s.TranseVechime); break;
    case 9: ArataFereastra(s.Configurari); break;
    case 10: ArataFereastra(s.AspectTematici); break;
    case 8: faSauIndisponibil(OperatiiNoteContabile.Configurare); break;
    case 12: faSauIndisponibil(OperatiiNoteContabile.Initializare); break;
    case 14: ArataFereastra(fSarbatori); break;
    case 15: ArataFereastra(OperatiiNoteContabile.Tipuri); break;
    // The maintenance operations and the accounting-note runs.
    default: ArataFereastra(nullptr); break;
    }
}
