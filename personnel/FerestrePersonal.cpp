/*
 * Builds five windows without owners, in the order written, and keeps no pointer to them here.
 */
#include "personnel/FerestrePersonal.h"

#include "personnel/uCV.h"
#include "personnel/uCataCor.h"
#include "personnel/uCoasigurati.h"
#include "personnel/uPersonal.h"
#include "personnel/uStudii.h"

void CreeazaFerestrelePersonal()
{
    new TfCoasigurati(nullptr);
    new TfCataCor(nullptr);
    new TfStudii(nullptr);
    new TfPersonal(nullptr);
    new TfCV(nullptr);
}
