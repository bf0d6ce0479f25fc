#pragma once
// A bound company (salarii0001, October 2012, 21 working days; 0.5 %
// unemployment, 10.5 % pension, 5.5 % health, 16 % tax, a personal deduction
// of 250) with its payroll:
//   section 1 BIROU (work point 1 PUNCT NORD):
//     POP ANA (id 1): 3000 lei, 168 hours, "Spor vechime" 10 %, "Sindicat"
//       1 % of the tariff, "Popriri" 200;
//     RUS ION (id 2): 1000 lei, 168 hours, "Popriri" 800 (more than his net);
//   section 2 PRODUCTIE (work point 2 PUNCT SUD):
//     STAN DAN (id 3): 2000 lei, 168 hours, "Spor vechime" 10 %, "Popriri" 200.
// "Spor toxic" is a catalogue kind nobody has. The pickers, the dialogs and
// the reports are created as the start-up creates them.
#include "components/uAsteptati.h"
#include "components/uFacturieru.h"
#include "components/uQuenorPreview.h"
#include "payroll/FerestreCentralizatoare.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/uIntrebare.h"
#include "payroll/uSelPunctLucru.h"
#include "payroll/uSelRetineri.h"
#include "payroll/uqrBorderouRetineri.h"
#include "payroll/uqrCentralizatorLichidare.h"
#include "payroll/uqrDetaliiSporuri.h"
#include "payroll/uqrFlutFeltrana.h"
#include "payroll/uqrFlutNorvila.h"
#include "payroll/uqrFluturasLichidare.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "tests/payroll/Previzualizare.h"
#include "tests/settings/SetariDb.h"
#include "tests/support/ArataModal.h"

#include <functional>

using namespace payroll;

class FluturasDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        new TfCereSectii(nullptr);
        new TfCereSalariat(nullptr);
        // A preview of its own: another suite may have left the pointer at
        // a window it deleted.
        fQuenorPreview = new TfQuenorPreview(nullptr);
        CreeazaFerestreleCentralizatoare();
        pg->exec(
            "update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
            "procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
            "deducerepersonala = 250, tichetnet = 9 where luna = 10 and anul = 2012;"
            "insert into salarii0001.punctelucru(id, denumire) values (1, 'PUNCT NORD'), (2, 'PUNCT SUD');"
            "insert into salarii0001.sectii(id, denumire, tip, id_punctlucru) values (1, 'BIROU', 1, 1),"
            " (2, 'PRODUCTIE', 1, 2);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, functia, orepezi, orenormale,"
            " platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat,"
            " grupamunca, tasca) values"
            " (1, 'POP', 'ANA', '11', 1, '2800101226701', 'CONTABIL', 8, 8, true, true, true, true, true, false,"
            " false, 3, 1),"
            " (2, 'RUS', 'ION', '12', 1, '1800101226702', 'PORTAR', 8, 8, true, true, true, true, true, false, false,"
            " 3, 1),"
            " (3, 'STAN', 'DAN', '13', 2, '1800101226703', 'SUDOR', 8, 8, true, true, true, true, true, false, false,"
            " 3, 1);"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values"
            " (1, 10, 2012, 3000, 168), (2, 10, 2012, 1000, 168), (3, 10, 2012, 2000, 168);"
            "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul, intralaco, labaza2009) values"
            " (1, 'Spor vechime', true, 0, false, false), (2, 'Spor toxic', true, 0, false, false);"
            "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values"
            " (1, 1, 10, 2012, 10, 0, 0), (3, 1, 10, 2012, 10, 0, 0);"
            "insert into salarii0001.retineri(id, denumire, seaplicala, edesindicat, einprocent, prioritate,"
            " dreptnet, dinavans) values (1, 'Popriri', 3, false, false, 2, false, false),"
            " (2, 'Sindicat', 0, true, true, 1, false, false);"
            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values"
            " (1, 2, 10, 2012, 1, 0), (1, 1, 10, 2012, 0, 200), (2, 1, 10, 2012, 0, 800), (3, 1, 10, 2012, 0, 200);"
            "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 2);"
            "select setval('salarii0001.sporuri_id_seq', 2); select setval('salarii0001.retineri_id_seq', 2);"
            "select setval('salarii0001.punctelucru_id_seq', 2)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tParametrii, dm->tSporuri, dm->tRetineri, dm->tPuncteLucru});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }

    void TearDown() override
    {
        delete fCereSalariat;
        delete fCereSectii;
        DistrugeFerestreleCentralizatoare();
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        FirmaLegataDb::TearDown();
    }

    // Runs `ruleaza`, answering the dialogs: the kind dialog with `fel`, the
    // section list with the lines to tick, the employee list likewise,
    // the deduction and work-point pickers with the rows whose ids are given;
    // every preview is read and closed. `alt` answers any other window.
    void Ruleaza(const std::function<void()>& ruleaza, int fel = 0, const QList<int>& sectii = {},
                 const QList<int>& persoane = {}, int idretinere = 1, int idpunct = 1,
                 const std::function<void(TForm&)>& alt = {})
    {
        previzualizari.clear();
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fIntrebare) {
                oferite = fIntrebare->rg1->Numar();
                fIntrebare->rg1->SetItemIndex(fel);
                fIntrebare->j1Click();
            } else if (&f == fCereSectii || &f == fCereSalariat) {
                auto* bife = &f == fCereSectii ? fCereSectii->jclb : fCereSalariat->jclb;
                for (int linie : &f == fCereSectii ? sectii : persoane)
                    bife->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            } else if (&f == fSelRetineri) {
                ASSERT_TRUE(dm->tRetineri->Locate("id", {idretinere}));
                f.SetModalResult(mrOk);
            } else if (&f == fSelPunctLucru) {
                ASSERT_TRUE(dm->tPuncteLucru->Locate("id", {idpunct}));
                f.SetModalResult(mrOk);
            } else if (&f == fQuenorPreview) {
                TQuickRep* r = fQuenorPreview->RaportCurent;
                previzualizari.push_back({r->Name, r->Pages()});
                // To look at what a test printed: KELBO_TEST_PDF_DIR=<folder>.
                if (qEnvironmentVariableIsSet("KELBO_TEST_PDF_DIR"))
                    r->ExportToPdf(qEnvironmentVariable("KELBO_TEST_PDF_DIR") +
                                   QStringLiteral("/%1-%2.pdf").arg(previzualizari.size()).arg(r->Name));
                f.SetModalResult(mrCancel);
            } else if (alt) {
                alt(f);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        ruleaza();
        aratate = hook.Shown();
    }

    std::vector<Previzualizare> previzualizari;
    QStringList aratate;
    int oferite = 0;
};
