/*
 * Sets up a one-field catalogue of grades by handing TfEditorCatalog a declaration of its table,
 * source, access right and the functii.id_treapta reference, with the message for a grade still in
 * use.
 */
#include "settings/uTrepteIerarhice.h"

#include "shell/udm.h"

TfTrepteIerarhice* fTrepteIerarhice = nullptr;

// The declaration reads the table and source from dm, so dm must exist before this window is made.
TfTrepteIerarhice::TfTrepteIerarhice(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fTrepteIerarhice"),
                              .caption = QStringLiteral("Treapta ierarhica"),
                              .tabel = dm->tTrepteIerarhice,
                              .sursa = dm->sTrepteIerarhice,
                              .lista = DeclaratieCatalog::ListaLookup,
                              .dupaActiune = DeclaratieCatalog::UltimulInAdaugare,
                              .referinte = {{"functii", "id_treapta"}},
                              .mesajFolosit = QStringLiteral("Treapta ierarhica este folosita la functii si nu poate "
                                                             "fi stearsa !!!"),
                              .drept = Operatie::Cataloage})
    , instanta_(fTrepteIerarhice, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Treapta ierarhica"), QStringLiteral("denumire"), true);
    FormCreate();
}
