#include "personnel/uEPersonal.h"

#include "shell/Ecrane.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"

#include <QDir>

namespace {

const std::vector<DalaFereastra> kDale = {
    {"1", "Date personale", 0, 0}, {"2", "Fisa personal", 0, 1}, {"3", "Transferuri", 0, 2},
    {"4", "Stat functii", 1, 0},   {"5", "Adeverinte", 1, 1},    {"6", "Decizii", 1, 2},
    {"7", "Acte aditionale", 2, 1},
};

// The screen of each tile, in the tiles' order (nothing while that screen
// does not exist), and whether it works on a section chosen first.
struct EcranDala {
    TForm** ecran;
    bool peSectie;
};
const EcranDala kEcrane[] = {
    {&fCV, true},         {&fFisaSalariat, true},     {&fSchimbaSectia, true}, {&fModulStateFunctii, false},
    {&fAdeverinte, true}, {&fPersonalDecizii, false}, {&fActe_aditionale, false},
};

}  // namespace

TfEPersonal::TfEPersonal(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fEPersonal"), QStringLiteral("Personal"), kDale, 3, 3)
    , instanta_(fEPersonal, this)
{
}

void TfEPersonal::QuenorButtonClick(int i)
{
    const EcranDala& d = kEcrane[i - 1];
    TForm* ecran = *d.ecran;
    if (!ecran)
        return;
    if (!d.peSectie) {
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
