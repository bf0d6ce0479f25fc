#pragma once
// The statements of the lists menu.
#include "payitems/RaportLista.h"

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

extern TqrLista *qListaPersonal, *qrStatMedicale, *qrConcediiMedicale, *qrAngajatiPlecati, *qrListaVechime;
extern TqrLista *qrStatPrime, *qrStatStimulente, *qrCentralizatorPrime, *qrCentralizatorStimulente;
extern TqrFluturasSume *qrFluturasPrime, *qrFluturasStimulente;
extern TqListaConcedii* qListaConcedii;
// Only the leave paid from insurance (the statement hides the unit's part).
extern bool DoarAsigurari;

void CreeazaRapoarteleListe();
