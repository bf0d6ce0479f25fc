#pragma once
// A bound company (salarii0001, October 2012, its parameters row present)
// with the windows of the company data, parameters, signatures, settings,
// looks, working days and seniority bands created as the start-up creates
// them, and the section picker they use. Message boxes are scripted for the
// whole test, uncaught errors go into the same log, and a restart of the
// program is only counted.
#include "platform/core/Application.h"
#include "platform/ui/Form.h"
#include "settings/FerestreParametri.h"
#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"
#include "shell/Legare.h"
#include "shell/Setari.h"
#include "shell/uSelSectie.h"
#include "tests/settings/SetariDb.h"

#include <memory>

class ParametriDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        AlphaFerestre = 255;
        CuloareFundal = 0xFFFFFF;
        new TfSelSectie(nullptr);
        CreeazaFerestreleParametri();
        RepornireAplicatie = [this] { ++reporniri; };
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fTranseVechime, fZile, fAspectTematici, fConfigurari, fTextStat,
                                                      fParametrii, fSigla, fInstalareAplicatie, fSelSectie})
            delete f;
        RepornireAplicatie = RepornesteAplicatia;
        TfSigla::DialogDeschidere = nullptr;
        TfAspectTematici::DialogCulori = nullptr;
        TfAspectTematici::DialogFundal = nullptr;
        TfConfigurari::ListaSchemeIndisponibila = false;
        TfTextStat::UltimaListaStanga = true;
        AlphaFerestre = 255;
        FirmaLegataDb::TearDown();
    }

    // The current month's parameters row as the server has it.
    QString Parametru(const QString& coloana)
    {
        return pg->scalar(QStringLiteral("select %1::text from salarii0001.parametri where luna = 10 and anul = 2012")
                              .arg(coloana));
    }

    // A key of app.ini's Configurari ("<none>" when missing).
    static QString Ini(const QString& cheie) { return CitesteConfigurare(cheie, QStringLiteral("<none>")); }

    // A fresh log (the old script goes first, so that the new one is the
    // current one).
    void MesajeNoi()
    {
        mesaje.reset();
        mesaje = std::make_unique<MessageScript>();
    }

    static void Tasta(const std::function<void(int&, int)>& handler, int key)
    {
        int k = key;
        handler(k, 0);
    }

    int reporniri = 0;
};
