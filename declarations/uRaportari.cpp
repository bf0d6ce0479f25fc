/*
 * Lays out the menu as a grid of nine tiles, each with its key, caption, place and the action it
 * runs. The actions read the global window pointers when the tile is chosen, so a window created
 * after the menu is still found. Rectifications go through QuenorButton3Click, which needs two
 * windows, and the hub action passes a rights check before the base class takes over.
 */
#include "declarations/uRaportari.h"

#include "declarations/uDecItm.h"
#include "declarations/uPensii.h"
#include "declarations/uPersRec.h"
#include "declarations/uSomaj.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/uSelSectie.h"
#include "shell/Ecrane.h"

TfRaportari::TfRaportari(TComponent* owner)
    // Three rows of three, the keys not in row order.
    : TFereastraDale(owner, QStringLiteral("fRaportari"), QStringLiteral("Raportari"),
                     {
                         {"1", "Somaj (A.J.O.F.M.)", 0, 0, {}, [] { ArataFereastra(fSomaj); }},
                         {"7", "Cumul", 2, 1, {}, [] { ArataFereastra(fCumulFirme); }},
                         {"5", "Rectificari", 1, 2, {}, [this] { QuenorButton3Click(); }},
                         {"3", "Sanatate (C.A.S.S.)", 1, 0, {}, [] { ArataFereastra(fSanatate); }},
                         {"2", "Pensii(C.N.P.A.S.)", 0, 2, {}, [] { ArataFereastra(fPensii); }},
                         {"6", "Fise fiscale", 2, 0, {}, [] { ArataFereastra(fFiseFiscale); }},
                         {"8", "Declaratia 100/102", 2, 2, {}, [] { ArataFereastra(fd100); }},
                         {"4", "I.T.M.", 1, 1, {}, [] { ArataFereastra(fDecItm); }},
                         {"9", "Declaratie unica 112", 0, 1, {}, [] { ArataFereastra(fDeclUnica); }},
                     },
                     3, 3)
    , instanta_(fRaportari, this)
{
}

void TfRaportari::Action1Execute()
{
    if (!VerificaDrept(Operatie::MeniuPersonal))
        return;
    TFereastraDale::Action1Execute();
}

void TfRaportari::QuenorButton3Click()
{
    if (!fSelSectie || !fPersRec) {
        // If either window is absent, a null pointer takes the same path as a tile without a
        // window.
        ArataFereastra(nullptr);
        return;
    }
    ArataPeSectie(fSelSectie, fPersRec);
}

