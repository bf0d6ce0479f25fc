#pragma once
// A bound company (salarii0001, October 2012, 21 working days, the rates
// 0.5 / 10.5 / 5.5 / 16 per cent, a piece-work minute of 0.25 lei and an
// efficiency threshold of 95) with the dialogs of the month's preparation.
// Sections: 1 ATELIER, 2 BIROU (both listed), 3 PASIVI (tip 0, not
// listed). Employees:
//   1 ALBU ANA    section 1, 8 hours a day, teaching staff, 2100 lei
//   2 BALAN ION   section 1, 7.5 hours a day, piece-work, 1800 lei, no October row
//   3 CODRU DAN   section 2, 6.25 hours a day, 1500 lei
//   4 DUMA EVA    section 1, no hours per day, 1000 lei
#include "payroll/PregatireLuna.h"
#include "payroll/PregatireMeniu.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/quCentralizatorLichidareUnivA3.h"
#include "payroll/quCentralizatorMai.h"
#include "payroll/quFlutMai.h"
#include "payroll/quFluturasLichidateUniv.h"
#include "payroll/quStatLichidareUnivA3.h"
#include "payroll/quStatMai.h"
#include "payroll/uProcentPenalizari.h"
#include "payroll/uSelSectieTrelmax.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/uextra_dm.h"
#include "tests/settings/SetariDb.h"

using namespace payroll;

// What CreeazaFerestrelePregatire made goes, and the runs' hooks to it.
inline void StergeFerestrelePregatire()
{
    FluturasiVariante = {};
    CentralizatorVariante = {};
    delete qrFluturasLichidateUniv;
    delete qrCentralizatorLichidareUnivA3;
    delete qrStatLichidareUnivA3;
    delete qrFlutMai;
    delete qrCentralizatorMai;
    delete qStatMai;
    delete fSelSectieTrelmax;
    delete fProcentPenalizari;
}

class PregatireDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        new TfCereSectii(nullptr);
        new TfCereSalariat(nullptr);
        new TfCereValoare(nullptr);
        new TfCerePerioada(nullptr);
        CreeazaFerestrelePregatire();
        pg->exec("update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
                 "procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
                 "deducerepersonala = 250, valoare_minut_acord = 0.25, prag_randament = 95, acord = false "
                 "where luna = 10 and anul = 2012;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'ATELIER', 1), (2, 'BIROU', 1), "
                 " (3, 'PASIVI', 0);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, orenormale, tipcadru, "
                 "inacord, platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, "
                 "handicapat, norma_inegala) values "
                 " (1, 'ALBU', 'ANA', '7', 1, 8, 8, 1, false, true, true, true, true, true, false, false, false),"
                 " (2, 'BALAN', 'ION', '12', 1, 7.5, 8, 3, true, true, false, true, true, true, false, false, false),"
                 " (3, 'CODRU', 'DAN', '3', 2, 6.25, 8, 1, false, true, true, true, true, true, false, false, false),"
                 " (4, 'DUMA', 'EVA', '4', 1, 0, 8, 3, false, true, true, true, true, true, false, false, false);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values "
                 " (1, 10, 2012, 2100, 1), (3, 10, 2012, 1500, 1), (4, 10, 2012, 1000, 1);"
                 "select setval('salarii0001.personal_id_seq', 4); select setval('salarii0001.sectii_id_seq', 3)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->Trelmax = false;
        dm->PrimeAvans = false;
    }

    void TearDown() override
    {
        StergeFerestrelePregatire();
        delete fCerePerioada;
        delete fCereValoare;
        delete fCereSalariat;
        delete fCereSectii;
        SetariDb::TearDown();
    }

    // The lines of the section list (ATELIER 0, BIROU 1) ticked and OK.
    static void BifeazaSectii(TForm& f, const QList<int>& linii)
    {
        for (int linie : linii)
            fCereSectii->jclb->SetBifat(linie, true);
        f.SetModalResult(mrOk);
    }

    // One value of the person-month row of October 2012.
    QString Luna(int idpers, const char* coloana)
    {
        return pg->scalar(QStringLiteral("select %1::text from salarii0001.salarizare where idpers = %2 and luna = 10 "
                                         "and anul = 2012")
                              .arg(QString::fromLatin1(coloana))
                              .arg(idpers));
    }
};
