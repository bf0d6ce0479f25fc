#pragma once
// The statements of the lists menu.
#include "payitems/RaportLista.h"
#include "payitems/quStatMedicale.h"
#include "payitems/quStatSume.h"

#include <array>

// The leave list: per person, the days of every month of the year by kind,
// with the holiday days due and left.
class TqListaConcedii : public RaportTabel {
public:
    TqListaConcedii();
    TQRLabel *an, *concediu, *concediu2;
    // Days due prorated to the part of the year already worked.
    bool DeterminaZileCuvenite = false;
};

namespace payitems {

// The holiday days due and left of a person of the leave list.
struct ZileCuvenite {
    int cuvenite = 0, ramase = 0;
};
ZileCuvenite CalculeazaZileCuvenite(int idpers, int vechimeAni, int vechimeLuni, int orepezi, int zileLuate, bool proratat);

}  // namespace payitems

extern TqrLista *qListaPersonal, *qrConcediiMedicale, *qrAngajatiPlecati, *qrListaVechime;
extern TqrFluturasSume *qrFluturasPrime, *qrFluturasStimulente;
extern TqListaConcedii* qListaConcedii;
// The labels of the hired-and-gone list's groups, by the month of the group.
extern TQRLabel *tipAngajati, *tttipAngajati;

void CreeazaRapoarteleListe();
