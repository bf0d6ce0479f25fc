// The timesheet of a section in edit on an employee with holiday,
// overtime, night hours and a medical certificate.
#include "Captura.h"
#include "tests/timesheet/PontajDb.h"

class CapturaPontaj : public PontajDb {};

TEST_F(CapturaPontaj, TheTimesheet)
{
    pg->exec("update salarii0001.salarizare set orelucrate = 152, zileco = 2, sumaco = 210, startco = '2012-10-18', "
             "sfarsitco = '2012-10-19', oresup1 = 6, sumaoresuplimentare = 131, orenoapte = 16, sumanoapte = 50, "
             "procrealizari = 0, numartichete = 19 where idpers = 1;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, dela, panala, zilecmu, "
             "sumacmu) values (1, 10, 2012, 'CCMAM', '1203344', '2012-10-01', '2012-10-01', 1, 75)");
    Reciteste({dm->tConcediiMedicale});
    PeSectie(1, [&] {
        capturi::PeEcran(*fPontajSalarizare);
        Editeaza(1);
        capturi::Salveaza(fPontajSalarizare, QStringLiteral("pontaj"));
        pontaj()->AnuleazaClick();
        fPontajSalarizare->hide();
    });
}
