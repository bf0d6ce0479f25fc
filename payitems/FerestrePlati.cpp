/*
 * Creates the payment windows group by group and deletes the reports printed for them. A window is
 * built only while its global pointer is null, and the result of new is dropped, so that pointer
 * has to be filled by the window's own constructor. The advance and meal-ticket groups create
 * their reports before their windows.
 */
#include "payitems/FerestrePlati.h"

#include "payitems/AjutorSocial.h"
#include "payitems/AlteState.h"
#include "payitems/Conventii.h"
#include "payitems/Sal13.h"
#include "payitems/RapoarteAvans.h"
#include "payitems/RapoarteListe.h"
#include "payitems/uActualizareAvans.h"
#include "payitems/quListaTichete.h"
#include "payitems/uAvans.h"
#include "payitems/uPrime.h"
#include "payitems/uStimulente.h"
#include "payitems/uListe.h"
#include "payitems/uTichete.h"
#include "payitems/uTicheteEcran.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleAvans()
{
    CreeazaRapoarteleAvans();
    if (!fActualizareAvans)
        new TfActualizareAvans(nullptr);
    if (!fAvans)
        new TfAvans(nullptr);
}

void CreeazaFerestreleTichete()
{
    CreeazaRapoarteleTichete();
    if (!fSerii)
        new TfSerii(nullptr);
    if (!fTichete)
        new TfTichete(nullptr);
    if (!fTicheteEcran)
        new TfTicheteEcran(nullptr);
}

void CreeazaFerestreleListe()
{
    if (!fListe)
        new TfListe(nullptr);
}

void CreeazaFerestreleSume()
{
    if (!fStimulente)
        new TfStimulente(nullptr);
    if (!fPrime)
        new TfPrime(nullptr);
}

namespace {

// Takes the pointers by reference, so the globals themselves become null and a later creation call
// builds the reports again. Deleting a null pointer does nothing, so reports that were never
// created can be listed too. The deletes run from left to right.
template <class... R>
void sterge(R*&... rapoarte)
{
    ((delete rapoarte, rapoarte = nullptr), ...);
}

}  // namespace

void CreeazaFerestreleAjutorSocial()
{
    if (!fCoasigurati_sociali)
        new TfCoasigurati_sociali(nullptr);
    if (!fAjutorSocial)
        new TfAjutorSocial(nullptr);
    if (!fStatSocial)
        new TfStatSocial(nullptr);
    if (!fModulAjutorSocial)
        new TfModulAjutorSocial(nullptr);
}

// Only reports go; the windows stay. Code that uses a report afterwards has to run its creation
// function first.
void DistrugeRapoartelePlati()
{
    sterge(qStatSocial);
    sterge(qrStatAvans, qrFluturasAvans, qrAvansCo, qrCentralizatorAvans);
    sterge(qrListaTichete, qrNumarTichete, qrTicheteCompensate, qrCentralizatorTichete);
    sterge(qListaPersonal, qrStatMedicale, qrConcediiMedicale, qrAngajatiPlecati, qrListaVechime);
    DistrugeRapoarteleSume();
    sterge(qrFluturasPrime, qrFluturasStimulente, qListaConcedii);
    sterge(qrStat_dda, qrFlut_dda, qrDesfasurator, qrStatSal13, qrFluturasSal13, qrCentralizator_sal13);
    sterge(qrStatPartial, qrStatPartialCumul, qrCentralizatorPartial, qrCentralizatorPartialCumul);
}
