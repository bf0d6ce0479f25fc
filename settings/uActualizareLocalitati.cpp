/*
 * Sets up the catalogue editor for localities, each tied to a county. The base class does the
 * editing from the declaration given to it, and the constructor adds only the name box and the
 * county list.
 */
#include "settings/uActualizareLocalitati.h"

#include "shell/udm.h"

TfActualizareLocalitati* fActualizareLocalitati = nullptr;

// The name column is called "nume" here, so it is given explicitly; the editors whose column is
// "denumire" leave coloanaNume out. A locality may be referred to from personal and from
// coasigurati, so both are listed.
TfActualizareLocalitati::TfActualizareLocalitati(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareLocalitati"),
                              .caption = QStringLiteral("Actualizare Localitati"),
                              .tabel = dm->tLocalitati,
                              .sursa = dm->sLocalitati,
                              .numeTabel = QStringLiteral("localitati"),
                              .coloanaNume = QStringLiteral("nume"),
                              .mesajDuplicat = QStringLiteral("Localitatea introdusa mai exista !!!"),
                              .lista = DeclaratieCatalog::ListaLookup,
                              .dupaActiune = DeclaratieCatalog::UltimulInAdaugare,
                              .referinte = {{"personal", "idlocalitate"}, {"coasigurati", "idlocalitate"}},
                              .mesajFolosit = QStringLiteral("Localitatea este folosita la salariati si nu poate fi "
                                                             "stearsa !!!"),
                              .drept = Operatie::Cataloage})
    , instanta_(fActualizareLocalitati, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Localitate"), QStringLiteral("nume"), true);
    // The list shows the county's name but is bound to idjudet, so the row holds a reference and
    // not the text.
    DBLookupComboBox1 = ListaLookup(QStringLiteral("DBLookupComboBox1"), QStringLiteral("Judetul"),
                                    QStringLiteral("idjudet"), dm->sJudete, QStringLiteral("nume"));
    FormCreate();
}
