/*
 * Builds seven windows one after another, without owners and without keeping what new returns. It
 * has no guard against a second call, which would build a second set.
 */
#include "personnel/FerestreOrganizare.h"

#include "personnel/uCentreCost.h"
#include "personnel/uCereDenumire.h"
#include "personnel/uEPersonal.h"
#include "personnel/uMeniuPersonal.h"
#include "personnel/uOrganizare.h"
#include "personnel/uRepartizare_CentruCost.h"
#include "personnel/uSchimbaSectia.h"

void CreeazaFerestreleOrganizarii()
{
    new TfCereDenumire(nullptr);
    new TfOrganizare(nullptr);
    new TfActualizare_CentreCost(nullptr);
    new TfRepartizare_CentruCost(nullptr);
    new TfSchimbaSectia(nullptr);
    new TfMeniuPersonal(nullptr);
    new TfEPersonal(nullptr);
}
