/*
 * Sets up the catalogue editor for piece-work operations, leaving the work to the base class and
 * adding two text boxes.
 */
#include "settings/uActualizareOperatii.h"

#include "shell/udm.h"

TfActualizareOperatii* fActualizareOperatii = nullptr;

// The reference to acord.idoperatie backs the message that refuses to delete an operation already
// used in piece work.
TfActualizareOperatii::TfActualizareOperatii(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareOperatii"),
                              .tabel = dm->tOperatii,
                              .sursa = dm->sOperatii,
                              .numeTabel = QStringLiteral("operatii"),
                              .mesajDuplicat = QStringLiteral("Valoarea introdusa mai exista !!!"),
                              .panouActiv = true,
                              .referinte = {{"acord", "idoperatie"}},
                              .mesajFolosit = QStringLiteral("Operatia este folosita in acord si nu poate fi "
                                                             "stearsa !!!"),
                              .drept = Operatie::Pontaj})
    , instanta_(fActualizareOperatii, this)
{
    // Each row gives the control's name, its label and the table column, in that order.
    Edituri({{"DBEdit1", "Denumire operatie", "denumire"}, {"DBEdit2", "Valoare", "valoare"}}, false);
    FormCreate();
}
