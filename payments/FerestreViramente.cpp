/*
 * Creates the windows of the transfer screens, connects two note operations to the
 * special-operations hub, and deletes the reports on the way out. Creation may be repeated, since
 * each window is built only while its global pointer is null.
 */
#include "payments/FerestreViramente.h"

#include "payments/NoteContabile.h"
#include "payments/quNoteContabile.h"
#include "payments/quNumarMediu.h"
#include "payments/Diminuari.h"
#include "payments/Recapitulatie.h"
#include "payments/quViramente.h"
#include "payments/uViramente.h"
#include "payments/uCareLaBanca.h"
#include "payments/uCarduri.h"
#include "payments/uTransferPeCard.h"
#include "payments/uNote.h"
#include "payments/uNoteVetan.h"
#include "payments/uOpeuri.h"
#include "payments/ud100.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleViramente()
{
    // The result of new is not kept here, so this guard depends on the constructor storing the
    // object in the global.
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
    if (!fd100)
        new Tfd100(nullptr);
    if (!fOpeuri)
        new TfOpeuri(nullptr);
    if (!fSelData)
        new TfSelData(nullptr);
    if (!fNote)
        new TfNote(nullptr);
    // The special-operations hub hosts the rebuild of the note lines and
    // their configuration.
    OperatiiNoteContabile.Initializare = [] { payments::InitializareNoteContabile(); };
    OperatiiNoteContabile.Configurare = [] { payments::ConfigurareNoteContabile(); };
}

void DistrugeRapoarteleViramente()
{
    // Deleting a null pointer does nothing, so reports that were never created need no test.
    delete qrViramente;
    delete qrNoteContabile;
    delete qrBorderouOPFV;
    delete qrCalculNumarMediu;
    delete qrReducerilePulii;
    delete qrRecapitulatie;
}
