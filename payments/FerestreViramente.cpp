#include "payments/FerestreViramente.h"

#include "payments/quNoteContabile.h"
#include "payments/quViramente.h"
#include "payments/uViramente.h"
#include "payments/uCareLaBanca.h"
#include "payments/uCarduri.h"
#include "payments/uTransferPeCard.h"
#include "payments/uNoteVetan.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleViramente()
{
    if (!fViramente)
        new TfViramente(nullptr);
    if (!fCareLaBanca)
        new TfCareLaBanca(nullptr);
    if (!fCeTransfera)
        new TfCeTransfera(nullptr);
    if (!fCarduri)
        new TfCarduri(nullptr);
    if (!fTransferPeCard)
        new TfTransferPeCard(nullptr);
    if (!fNoteVetan)
        new TfNoteVetan(nullptr);
}

void DistrugeRapoarteleViramente()
{
    delete qrViramente;
    delete qrNoteContabile;
}
