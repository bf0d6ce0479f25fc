#pragma once
// A bound company (salarii0001, October 2012) with the windows of the
// catalogues created as the start-up creates them. Every message box is
// scripted for the whole test (unanswered questions take their first
// button) and an uncaught error goes into the same log.
#include "platform/core/Application.h"
#include "platform/ui/Form.h"
#include "settings/FerestreSetari.h"
#include "settings/uActualizareBanci.h"
#include "settings/uActualizareLocalitati.h"
#include "settings/uActualizareOperatii.h"
#include "settings/uActualizarePuncteLucru.h"
#include "settings/uActualizareRetineri.h"
#include "settings/uActualizareSectii.h"
#include "settings/uActualizareSporuri.h"
#include "settings/uBazeCalcul.h"
#include "settings/uCaseSanatate.h"
#include "settings/uFunctii.h"
#include "settings/uGrila.h"
#include "settings/uOperatiiBancaDate.h"
#include "settings/uTrepteIerarhice.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/uSelSectie.h"
#include "shell/uSelSporuri.h"
#include "tests/shell/ShellDb.h"

#include <QApplication>
#include <memory>

// The bound company and the scripted messages, for any window of this part.
class FirmaLegataDb : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, tipsalarizare) values (10, 2012, 0)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        mesaje = std::make_unique<MessageScript>();
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
    }

    void TearDown() override
    {
        Application->ExceptionDisplay = afisare;
        mesaje.reset();
        ShellDb::TearDown();
    }

    // Reads the shared datasets again after rows were written directly.
    static void Reciteste(std::initializer_list<TDataSet*> tabele)
    {
        for (TDataSet* t : tabele)
            t->Refresh();
    }

    // The program connected again as a user's role, the company chosen
    // again and its October 2012 rows read again.
    void LegaCa(const QString& rol, const QString& parola)
    {
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }

    std::unique_ptr<MessageScript> mesaje;
    std::function<void(const QString&)> afisare;
};

// With the catalogue editors, the pickers and the catalogue hub.
class SetariDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        CreeazaFerestreleSetari();
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fOperatiiBancaDate, fGrila, fBazeCalcul, fActualizareOperatii,
                                                      fSelSporuri, fActualizareSporuri, fActualizareBanciForm,
                                                      fActualizareRetineriForm, fCaseSanatate, fFunctii, fSelSectie,
                                                      fActualizareSectii, fTrepteIerarhice, fActualizarePuncteLucru,
                                                      fActualizareLocalitati})
            delete f;
        FirmaLegataDb::TearDown();
    }

    // A list key as the list receives it.
    static void TastaLista(TfEditorCatalog* e, int key)
    {
        int k = key;
        e->QuenorGrid1KeyDown(k, 0);
    }
    static void TastaPanou(TfEditorCatalog* e, int key)
    {
        int k = key;
        e->DBEdit1KeyDown(k, 0);
    }
};
