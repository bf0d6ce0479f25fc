#include "payments/FerestreViramente.h"

#include "payments/quNoteContabile.h"
#include "payments/quViramente.h"
#include "payments/uViramente.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleViramente()
{
    if (!fViramente)
        new TfViramente(nullptr);
}

void DistrugeRapoarteleViramente()
{
    delete qrViramente;
    delete qrNoteContabile;
}
