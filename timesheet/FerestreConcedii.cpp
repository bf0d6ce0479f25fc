/*
 * Constructs the leave windows one after another, each without an owner; the pointers returned by
 * new are not kept here, nor is anything deleted.
 */
#include "timesheet/FerestreConcedii.h"

#include "timesheet/uBazaCm.h"
#include "timesheet/uBazaCo.h"
#include "timesheet/uCertificatInitial.h"
#include "timesheet/uConcediiMedicale.h"
#include "timesheet/uSarbatori.h"
#include "timesheet/uSelCoduriBoli.h"
#include "timesheet/uSelectezaluna.h"

void CreeazaFerestreleConcedii()
{
    new TfSelCoduriBoli(nullptr);
    new TfCertificatInitial(nullptr);
    new TfSelectezaluna(nullptr);
    new TfBazaCm(nullptr);
    new TfBazaCo(nullptr);
    new TfConcediiMedicale(nullptr);
    new TfSarbatori(nullptr);
}
