#include "payments/FerestreViramente.h"

#include "payments/NoteContabile.h"
#include "payments/quNoteContabile.h"
#include "payments/quViramente.h"
#include "payments/uViramente.h"
#include "payments/uCareLaBanca.h"
#include "payments/uCarduri.h"
#include "payments/uTransferPeCard.h"
#include "payments/uNote.h"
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
    if (!fNote)
        new TfNote(nullptr);
    // The special-operations hub hosts the rebuild of the note lines and
    // their configuration.
    OperatiiNoteContabile.Initializare = [] { payments::InitializareNoteContabile(); };
    OperatiiNoteContabile.Configurare = [] { payments::ConfigurareNoteContabile(); };
}

void DistrugeRapoarteleViramente()
{
    delete qrViramente;
    delete qrNoteContabile;
}
