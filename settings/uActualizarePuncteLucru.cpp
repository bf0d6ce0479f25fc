/*
 * Sets up the catalogue editor for work points and funding sources, and adds to the base class's
 * behaviour a check of the tax code when its box is left.
 */
#include "settings/uActualizarePuncteLucru.h"

#include "platform/ui/DbControls.h"
#include "shell/Functii.h"
#include "shell/udm.h"

TfActualizarePuncteLucru* fActualizarePuncteLucru = nullptr;

// Sections point here through sectii.id_punctlucru, the one reference declared as blocking a
// deletion.
TfActualizarePuncteLucru::TfActualizarePuncteLucru(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizarePuncteLucru"),
                              .caption = QStringLiteral("Actualizare puncte de lucru/surse de finantare"),
                              .tabel = dm->tPuncteLucru,
                              .sursa = dm->sPuncteLucru,
                              .lista = DeclaratieCatalog::ListaLookup,
                              .dupaActiune = DeclaratieCatalog::UltimulInAdaugare,
                              .referinte = {{"sectii", "id_punctlucru"}},
                              .mesajFolosit = QStringLiteral("Punctul de lucru este folosit la sectii si nu poate fi "
                                                             "sters !!!"),
                              .drept = Operatie::Cataloage})
    , instanta_(fActualizarePuncteLucru, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire "), QStringLiteral("denumire"), true);
    DBEdit2 = Edit(QStringLiteral("DBEdit2"), QStringLiteral("Cod fiscal"), QStringLiteral("codfiscal"), true);
    // The check is tied to leaving the box, so it judges a finished entry and does not interrupt
    // the typing.
    DBEdit2->OnExit = [this] { JvgShadow1ControlExit(); };
    DBEdit3 = Edit(QStringLiteral("DBEdit3"), QStringLiteral("Impozit datorat de zilieri"),
                   QStringLiteral("impozitzilieri"), true);
    FormCreate();
}

void TfActualizarePuncteLucru::JvgShadow1ControlExit()
{
    // It tests the text in the box, not the table's field, so it judges what the user sees there.
    // A failed check only shows a message.
    if (!CodFiscalValid(DBEdit2->text()))
        ShowMessage(QStringLiteral("C.U.I. incorect!!"));
}
