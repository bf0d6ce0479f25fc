/*
 * Builds the reference-data windows in a fixed order and, between them, fills two entries of
 * AdaugaInCatalog, so that sections and bonuses can be added through their own windows. An entry
 * is filled from a window's global pointer, so that window has to be built before it.
 */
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
#include "shell/uSelSectie.h"
#include "shell/uSelSporuri.h"

void CreeazaFerestreleSetari()
{
    new TfActualizareLocalitati(nullptr);
    new TfActualizarePuncteLucru(nullptr);
    new TfTrepteIerarhice(nullptr);
    new TfActualizareSectii(nullptr);
    // Stands after TfActualizareSectii, whose creation sets the pointer passed here, and before
    // the section picker is built.
    AdaugaInCatalog.Sectii = AdaugaPrin<TfActualizareSectii>(fActualizareSectii);
    new TfSelSectie(nullptr);
    new TfFunctii(nullptr);
    new TfCaseSanatate(nullptr);
    new TfActualizareRetineriForm(nullptr);
    new TfActualizareBanciForm(nullptr);
    new TfActualizareSporuri(nullptr);
    // The same order for bonuses: window, catalogue entry, then picker.
    AdaugaInCatalog.Sporuri = AdaugaPrin<TfActualizareSporuri>(fActualizareSporuri);
    new TfSelSporuri(nullptr);
    new TfActualizareOperatii(nullptr);
    new TfBazeCalcul(nullptr);
    new TfGrila(nullptr);
    new TfOperatiiBancaDate(nullptr);
}
