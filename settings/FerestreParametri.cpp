/*
 * Builds eight settings windows in a fixed order with a null argument and drops the result of new,
 * so a window is reached afterwards through the global pointer it sets.
 */
#include "settings/FerestreParametri.h"

#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"

void CreeazaFerestreleParametri()
{
    new TfInstalareAplicatie(nullptr);
    new TfSigla(nullptr);
    new TfParametrii(nullptr);
    new TfTextStat(nullptr);
    new TfConfigurari(nullptr);
    new TfAspectTematici(nullptr);
    new TfZile(nullptr);
    new TfTranseVechime(nullptr);
}
