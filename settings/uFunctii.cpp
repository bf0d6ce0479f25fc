/*
 * Describes the functii table for the shared catalogue editor and builds the window that edits it.
 * DeclaratieFunctii gathers the table, messages and rules; the constructor hands them to the base
 * class, binds its controls to columns and calls FormCreate last, once the controls exist. The
 * salary grid starts from the same declaration, so a change to it reaches both windows.
 */
#include "settings/uFunctii.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/ui/DbControls.h"
#include "settings/uTrepteIerarhice.h"
#include "shell/udm.h"

TfFunctii* fFunctii = nullptr;

// Returned by value, so a caller may adjust its own copy before using it. The table and source are
// read from dm here, so dm must exist before either editor is constructed.
DeclaratieCatalog DeclaratieFunctii(const QString& nume, const QString& caption)
{
    return {.nume = nume,
            .caption = caption,
            .tabel = dm->tFunctii,
            .sursa = dm->sFunctii,
            .numeTabel = QStringLiteral("functii"),
            .mesajDuplicat = QStringLiteral("Valoarea introdusa mai exista !!!"),
            .lista = DeclaratieCatalog::ListaLookup,
            .laDeschidere = DeclaratieCatalog::ReimprospatarePrimul,
            .dupaActiune = DeclaratieCatalog::UltimulInAdaugare,
            .referinte = {{"personal", "id_functie"}},
            .mesajFolosit = QStringLiteral("Functia este folosita la salariati si nu poate fi stearsa !!!"),
            // The public-sector salary types name a function by its grade
            // (the lists join the grade), so there it cannot be left out.
            .obligatoriiDupaSetari = [] {
                // The type is read when the lambda runs, not when the declaration is built. Type 2
                // gives id_treapta, type 3 an empty list.
                const int tip = TipSalarizare();
                return tip == 1 || tip == 2 ? QStringList{QStringLiteral("id_treapta")} : QStringList{};
            },
            .drept = Operatie::Cataloage};
}

TfFunctii::TfFunctii(TComponent* owner)
    : TfEditorCatalog(owner, DeclaratieFunctii(QStringLiteral("fFunctii"), QStringLiteral("Functii publice")))
    , instanta_(fFunctii, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire"), QStringLiteral("denumire"), true);
    DBCheckBox1 = Bifa(QStringLiteral("DBCheckBox1"), QStringLiteral("e functie de conducere"),
                       QStringLiteral("conducere"));
    PelornAutoCompletitionEdit1 = AutoCompletare(
        QStringLiteral("PelornAutoCompletitionEdit1"), QStringLiteral("Treapta ierarhica"), QStringLiteral("id_treapta"),
        dm->sTrepteIerarhice, QStringLiteral("denumire"), true, AdaugaPrin<TfTrepteIerarhice>(fTrepteIerarhice));
    DBEdit4 = Edit(QStringLiteral("DBEdit4"), QStringLiteral("Salariul de referinta"), QStringLiteral("sal_ref"), false);
    FormCreate();
}

void TfFunctii::InainteSalvareProprie()
{
    // This window has no control for studii, so the column gets a single space.
    TZTable* t = dm->tFunctii;
    t->FieldByName(QStringLiteral("studii")).SetAsString(QStringLiteral(" "));
}
