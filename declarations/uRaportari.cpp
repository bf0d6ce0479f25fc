#include "declarations/uRaportari.h"

#include "declarations/uDecItm.h"
#include "declarations/uPensii.h"
#include "declarations/uPersRec.h"
#include "declarations/uSomaj.h"
#include "platform/ui/Dialogs.h"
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
    using Dala = void (TfRaportari::*)();
    static const Dala dale[] = {&TfRaportari::QuenorButton1Click, &TfRaportari::QuenorButton2Click,
                                &TfRaportari::QuenorButton3Click, &TfRaportari::QuenorButton4Click,
                                &TfRaportari::QuenorButton5Click, &TfRaportari::QuenorButton6Click,
                                &TfRaportari::QuenorButton7Click, &TfRaportari::QuenorButton8Click,
                                &TfRaportari::QuenorButton9Click};
    if (i >= 1 && i <= 9)
        (this->*dale[i - 1])();
}

void TfRaportari::Action1Execute()
{
    if (DalaRefuzata(kDalaPersonal)) {
        ShowMessage(QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return;
    }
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
