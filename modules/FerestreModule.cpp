/*
 * Creates the module hub's four windows, each only while its global pointer is null, and deletes
 * them through those same pointers.
 */
#include "modules/FerestreModule.h"

#include "modules/uModule.h"
#include "modules/uPreluareDateExterne.h"
#include "modules/uSelSectiiConventii.h"
#include "modules/uselcampuri.h"

void CreeazaFerestreleModule()
{
    if (!fModule)
        new TfModule(nullptr);
    if (!fselcampuri)
        new Tfselcampuri(nullptr);
    if (!fSelSectiiConventii)
        new TfSelSectiiConventii(nullptr);
    if (!fPreluareDateExterne)
        new TfPreluareDateExterne(nullptr);
}

void DistrugeFerestreleModule()
{
    // A window that was not created has a null pointer, which delete passes over.
    delete fModule;
    delete fselcampuri;
    delete fSelSectiiConventii;
    delete fPreluareDateExterne;
}
