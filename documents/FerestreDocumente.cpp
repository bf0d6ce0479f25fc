/*
 * Creates the windows and reports of the employee documents and destroys them again; a repeated
 * call of the first function makes only what is not there yet.
 */
#include "documents/FerestreDocumente.h"

#include "documents/uAdeverinte.h"
#include "documents/uFisa.h"
#include "documents/uPersonalDecizii.h"
#include "documents/uZileCM.h"
#include "documents/ufActe_aditionale.h"
#include "documents/uqAdeverinta.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleDocumente()
{
    if (!fFisa)
        new TfFisa(nullptr);
    if (!fZileCM)
        new TfZileCM(nullptr);
    // The report pointers are assigned here by hand, so they are also reset by hand on
    // destruction.
    if (!qAdeverinta)
        qAdeverinta = new TqAdeverinta();
    if (!qAdeverintaSalariat)
        qAdeverintaSalariat = new TqAdeverintaSalariat();
    if (!qAdeverintaVenit)
        qAdeverintaVenit = new TqAdeverintaVenit();
    if (!fAdeverinte)
        new TfAdeverinte(nullptr);
    if (!fPersonalDecizii)
        new TfPersonalDecizii();
    if (!fActe_aditionale)
        new TfActe_aditionale();
}

void DistrugeFerestreleDocumente()
{
    delete fAdeverinte;
    delete fPersonalDecizii;
    delete fActe_aditionale;
    delete fFisa;
    delete fZileCM;
    delete qAdeverinta;
    // Without the reset a later creation would take the stale pointer for a live report and skip
    // it.
    qAdeverinta = nullptr;
    delete qAdeverintaSalariat;
    qAdeverintaSalariat = nullptr;
    delete qAdeverintaVenit;
    qAdeverintaVenit = nullptr;
}
