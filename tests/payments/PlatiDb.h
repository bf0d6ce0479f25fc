#pragma once
// A bound company for the transfers, the cards and the bank report
// (salarii0001, October 2012, 21 working days): one employee, ALBU ANA (id 1,
// 2100 lei for 168 of 168 hours) in section 1 PRODUCTIE; a collaborators'
// section 2 COLAB with nobody; a passive section 3 PASIVI; the deduction
// RATA of 100 lei. Employer rates: unemployment 0.5, CAS 20.8, health 5.2,
// CCI 0.85, guarantee 0.25, FAMBP 0.15, ITM 0.75.
#include "components/uQuenorPreview.h"
#include "payments/FerestreViramente.h"
#include "payments/uCarduri.h"
#include "payments/uCareLaBanca.h"
#include "payments/uNoteVetan.h"
#include "payments/uOpeuri.h"
#include "payments/uTransferPeCard.h"
#include "payments/uViramente.h"
#include "payments/ud100.h"
#include "shell/dialogs/ControaleDialog.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/quViramente.h"
#include "tests/payroll/Previzualizare.h"
#include "tests/settings/SetariDb.h"

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <shapefil.h>
#include <source_location>

class PlatiDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        new TfQuenorPreview(nullptr);
        new TfCereSectii(nullptr);
        CreeazaFerestreleViramente();
        pg->exec(
            "update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
            "procentsomajangajator = 0.5, procentcasangajator = 20.8, procentcassangajator = 5.2, procentcci = 0.85, "
            "procentgarantare = 0.25, procentfambp = 0.15, procentcomisionitm = 0.75, procentsomajangajat = 0.5, "
            "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, deducerepersonala = 250, "
            "tipsalarizare = 0 where luna = 10 and anul = 2012;"
            "update scheme_salarii set numefirma = 'FIRMA TEST SRL' where nume = 'salarii0001';"
            "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'COLAB', 2), "
            "(3, 'PASIVI', 0);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca) values (1, 'ALBU', 'ANA', '1', 1, "
            "'2800101123456', 8, 8, true, true, true, true, true, false, false, 3, true, true, true, 1);"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values (1, 10, 2012, 2100, 168);"
            "insert into salarii0001.retineri(id, denumire, apare, dinavans, prioritate) values (1, 'RATA', true, false, 1);"
            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma, procent) "
            "values (1, 1, 10, 2012, 100, 0);"
            "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 3)");
        Firma("salarii0001");
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        dm->DataPeListe = false;
    }

    void TearDown() override
    {
        delete fViramente;
        delete fCarduri;
        delete fCeTransfera;
        delete fCareLaBanca;
        delete fTransferPeCard;
        delete fNoteVetan;
        delete fNote;
        delete fd100;
        delete fOpeuri;
        delete fSelData;
        delete fCereSectii;
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        DistrugeRapoarteleViramente();
        FirmaLegataDb::TearDown();
    }

    TfViramente* v() { return static_cast<TfViramente*>(fViramente); }

    // Runs `actiune` on the shown screen; the previews it asks for.
    std::vector<Previzualizare> Ruleaza(const std::function<void()>& actiune,
                                        std::source_location unde = std::source_location::current())
    {
        return Pe(fViramente, actiune, {}, unde);
    }

    // Runs `actiune` on `ecran` shown; the previews; other dialogs get
    // `altele` (Cancel when none). A screen that closes before `actiune`
    // could run fails the test.
    std::vector<Previzualizare> Pe(TForm* ecran, const std::function<void()>& actiune,
                                   const std::function<void(TForm&)>& altele = {},
                                   std::source_location unde = std::source_location::current())
    {
        return ArataCuPrevizualizari(ecran, actiune, altele);
    }
};

