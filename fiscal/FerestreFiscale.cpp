/*
 * Creates the fiscal windows and deletes them together with the reports, through global pointers.
 */
#include "fiscal/FerestreFiscale.h"

#include "fiscal/uCumulFirme.h"
#include "fiscal/uDirectoareCumul.h"
#include "fiscal/uFiseFiscale.h"
#include "fiscal/VerificareFise.h"
#include "fiscal/uBorderouFiseFiscale.h"
#include "fiscal/uActualizareFisaFiscala.h"
#include "fiscal/uqrListareFisaFiscala.h"
#include "shell/Ecrane.h"

// A window whose pointer is already set is not created again, so a repeated call adds only those
// that are missing.
void CreeazaFerestreleFiscale()
{
    if (!fFiseFiscale)
        new TfFiseFiscale(nullptr);
    if (!fPersoanaContact)
        new TfPersoanaContact(nullptr);
    if (!fSelPersoane)
        new TfSelPersoane(nullptr);
    if (!fActualizareFisaFiscala)
        new TfActualizareFisaFiscala(nullptr);
    if (!fActualizareFisaFiscala2)
        new TfActualizareFisaFiscala2(nullptr);
    if (!fDirectoareCumul)
        new TfDirectoareCumul(nullptr);
    if (!fCumulFirme)
        new TfCumulFirme(nullptr);
}

// The qr pointers are not filled by the function above; deleting one that is still null does
// nothing.
void DistrugeFerestreleFiscale()
{
    delete fFiseFiscale;
    delete fSelPersoane;
    delete fPersoanaContact;
    delete qrBorderouFiseFiscale;
    delete fActualizareFisaFiscala;
    delete fActualizareFisaFiscala2;
    delete qrListareFisaFiscala;
    delete qrVerificareFise;
    delete qrCnp_eronat;
    delete qrListaImpozit;
    delete fDirectoareCumul;
    delete fCumulFirme;
}
