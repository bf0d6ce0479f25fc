#include "personnel/uEPersonal.h"

#include "shell/Ecrane.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"

#include <QDir>

namespace {

// The screen of a tile (nothing while that screen does not exist), shown
// on a section chosen first or on the whole company.
void arata(TForm* ecran, bool peSectie)
{
    if (!ecran)
        return;
    if (!peSectie) {
        ecran->ShowModal();
        return;
    }
    // The personal data write the photo beside the program: the working
    // folder is given back as it was, and its studies closed.
    const QString folder = QDir::currentPath();
    ArataPeSectie(fSelSectie, ecran);
    if (ecran == fCV) {
        dm->studii->Close();
        QDir::setCurrent(folder);
    }
}

}  // namespace

TfEPersonal::TfEPersonal(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fEPersonal"), QStringLiteral("Personal"),
                     {
                         {"1", "Date personale", 0, 0, Operatie::DatePersonal, [] { arata(fCV, true); }},
                         {"2", "Fisa personal", 0, 1, Operatie::DatePersonal, [] { arata(fFisaSalariat, true); }},
                         {"3", "Transferuri", 0, 2, Operatie::DatePersonal, [] { arata(fSchimbaSectia, true); }},
                         {"4", "Stat functii", 1, 0, {}, [] { arata(fModulStateFunctii, false); }},
                         {"5", "Adeverinte", 1, 1, {}, [] { arata(fAdeverinte, true); }},
                         {"6", "Decizii", 1, 2, Operatie::DatePersonal, [] { arata(fPersonalDecizii, false); }},
                         {"7", "Acte aditionale", 2, 1, Operatie::DatePersonal, [] { arata(fActe_aditionale, false); }},
                     },
                     3, 3)
    , instanta_(fEPersonal, this)
{
}
