#include "declarations/uRaportari.h"

#include "declarations/uDecItm.h"
#include "declarations/uPensii.h"
#include "declarations/uPersRec.h"
#include "declarations/uSomaj.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/uSelSectie.h"
#include "shell/Ecrane.h"

namespace {

// Tile i is button i; three rows of three, the keys not in row order.
const std::vector<DalaFereastra> kDale = {
    {"1", "Somaj (A.J.O.F.M.)", 0, 0},
    {"7", "Cumul", 2, 1},
    {"5", "Rectificari", 1, 2},
    {"3", "Sanatate (C.A.S.S.)", 1, 0},
    {"2", "Pensii(C.N.P.A.S.)", 0, 2},
    {"6", "Fise fiscale", 2, 0},
    {"8", "Declaratia 100/102", 2, 2},
    {"4", "I.T.M.", 1, 1},
    {"9", "Declaratie unica 112", 0, 1},
};

// The main window's "Personal" tile.
constexpr int kDalaPersonal = 3;

}  // namespace

TfRaportari::TfRaportari(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fRaportari"), QStringLiteral("Raportari"), kDale, 3, 3)
    , instanta_(fRaportari, this)
{
}

void TfRaportari::QuenorButtonClick(int i)
{
    switch (i) {
    case 1: QuenorButton1Click(); break;
    case 2: QuenorButton2Click(); break;
    case 3: QuenorButton3Click(); break;
    case 4: QuenorButton4Click(); break;
    case 5: QuenorButton5Click(); break;
    case 6: QuenorButton6Click(); break;
    case 7: QuenorButton7Click(); break;
    case 8: QuenorButton8Click(); break;
    case 9: QuenorButton9Click(); break;
    default: break;
    }
}

void TfRaportari::Action1Execute()
{
    if (!VerificaDrept(Operatie::MeniuPersonal))
        return;
    TFereastraDale::Action1Execute();
}

void TfRaportari::QuenorButton1Click() { ArataFereastra(fSomaj); }
void TfRaportari::QuenorButton2Click() { ArataFereastra(fCumulFirme); }

void TfRaportari::QuenorButton3Click()
{
    if (!fSelSectie || !fPersRec) {
        ArataFereastra(nullptr);
        return;
    }
    ArataPeSectie(fSelSectie, fPersRec);
}

void TfRaportari::QuenorButton4Click() { ArataFereastra(fSanatate); }
void TfRaportari::QuenorButton5Click() { ArataFereastra(fPensii); }
void TfRaportari::QuenorButton6Click() { ArataFereastra(fFiseFiscale); }
void TfRaportari::QuenorButton7Click() { ArataFereastra(fd100); }
void TfRaportari::QuenorButton8Click() { ArataFereastra(fDecItm); }
void TfRaportari::QuenorButton9Click() { ArataFereastra(fDeclUnica); }
