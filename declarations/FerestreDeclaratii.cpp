/*
 * Builds the declaration windows, ties the annex print hooks in TiparireAnexe to the report
 * functions, and takes all of it down again. The windows are reached through global pointers, and
 * the hooks let other code start a print without knowing the reports. Creation can be called
 * again: it skips a window whose pointer is set and assigns the same hooks.
 */
#include "declarations/FerestreDeclaratii.h"

#include "declarations/AnexeSanatate.h"
#include "declarations/ContractSanatate.h"
#include "declarations/qlunff.h"
#include "declarations/quCap1.h"
#include "declarations/quCap2.h"
#include "declarations/uConcediiRectificate.h"
#include "declarations/uDecItm.h"
#include "declarations/uPensii.h"
#include "declarations/uPersRec.h"
#include "declarations/uRaportari.h"
#include "declarations/uRectificativa.h"
#include "declarations/uSanatate.h"
#include "declarations/uSomaj.h"
#include "declarations/uqrAnexa11.h"
#include "declarations/uqrAnexa12.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleDeclaratii()
{
    // The result of new is not kept here, so this test and the later delete rely on the
    // constructor setting the global itself.
    if (!fRaportari)
        new TfRaportari(nullptr);
    if (!fSomaj)
        new TfSomaj(nullptr);
    if (!fPensii)
        new TfPensii(nullptr);
    if (!fDecItm)
        new TfDecItm(nullptr);
    if (!fPersRec)
        new TfPersRec(nullptr);
    if (!fRectificativa)
        new TfRectificativa(nullptr);
    if (!fConcediiRectificate)
        new TfConcediiRectificate(nullptr);
    if (!fSanatate)
        new TfSanatate(nullptr);
    // The lambdas capture nothing and so hold no pointer to a window; they only fix the arguments,
    // except Concedii1, which passes on the value it is given.
    TiparireAnexe.Anexa3a = [] { ArataAnexa3a(0); };
    TiparireAnexe.Anexa3b = [] { ArataAnexa3b(0); };
    TiparireAnexe.Anexa3c = [] { ArataAnexa3c(); };
    TiparireAnexe.Concedii1 = [](qint64 anterior) { ArataConcedii1(anterior); };
    TiparireAnexe.Concedii2 = [] { ArataConcedii2(false); };
    TiparireAnexe.Pensii1 = [] { declarations::ListeazaAnexa11(false); };
    TiparireAnexe.Pensii2 = [] { declarations::ListeazaAnexa12(false); };
    TiparireAnexe.Somaj1 = [] { declarations::ListeazaCap1(); };
    TiparireAnexe.Somaj2 = [] { declarations::ListeazaCap2(); };
}

void DistrugeFerestreleDeclaratii()
{
    // The hooks are emptied first, so that none can start a report while the windows and reports
    // are being deleted. A report that was never made has a null pointer, and delete does nothing
    // with it.
    TiparireAnexe = {};
    delete fRaportari;
    delete fSomaj;
    delete fPensii;
    delete fDecItm;
    delete fPersRec;
    delete fRectificativa;
    delete fConcediiRectificate;
    delete fSanatate;
    DistrugeAnexeSanatate();
    DistrugeContracte();
    delete qCap1;
    delete qCap2;
    delete qrAnexa11;
    delete qrAnexa12;
    delete rLunff;
}
