/*
 * Sets up the catalogue editor for the banks table: a declaration tells the base class which
 * table, messages and references to use, and the constructor then adds the input controls bound to
 * its columns. The list of file formats comes from FormateBanca(), split into the names shown and
 * the codes stored.
 */
#include "settings/uActualizareBanci.h"

#include "platform/ui/DbControls.h"
#include "rules/FormateBanca.h"
#include "shell/udm.h"

TfActualizareBanciForm* fActualizareBanciForm = nullptr;

namespace {

// The bank-file formats in the order the table lists them, each stored by
// its code.
QStringList Denumiri()
{
    QStringList l;
    for (const FormatBanca& f : FormateBanca())
        l << QLatin1String(f.denumire);
    return l;
}

// Entry i here must belong to entry i of Denumiri, since the combo box pairs the two lists by
// position. Any filter or sorting has to be applied to both.
QStringList Coduri()
{
    QStringList l;
    for (const FormatBanca& f : FormateBanca())
        l << QString::number(f.cod);
    return l;
}

}  // namespace

// The data module must exist before this window is made, because its table and source are read
// while the base class is being built. The two referinte pairs name the tables and columns that
// point at a bank.
TfActualizareBanciForm::TfActualizareBanciForm(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizareBanciForm"),
                              .caption = QStringLiteral("Banci pentru carduri"),
                              .tabel = dm->tBanci,
                              .sursa = dm->sBanci,
                              .numeTabel = QStringLiteral("banci"),
                              .mesajDuplicat = QStringLiteral("Banca introdusa mai exista !!!"),
                              .titluLista = QStringLiteral("Banca"),
                              .dupaActiune = DeclaratieCatalog::UltimulMereu,
                              .laInchidere = DeclaratieCatalog::Redeschide,
                              .referinte = {{"conturilabanci", "idbanca"}, {"dda", "idbanca"}},
                              .mesajFolosit = QStringLiteral("Banca are conturi ale salariatilor si nu poate fi "
                                                             "stearsa !!!"),
                              .marime = {420, 460}})
    , instanta_(fActualizareBanciForm, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Banca"), QStringLiteral("denumire"), false);
    // The user sees the format's name while tip_raportare receives its code, so renaming a format
    // leaves stored rows valid.
    JvDBComboBox1 = ListaValori(QStringLiteral("JvDBComboBox1"), QStringLiteral("Tip raportare la banca"),
                                QStringLiteral("tip_raportare"), Denumiri(), Coduri());
    Edit(QStringLiteral("DBEdit2"), QStringLiteral("Iban colector"), QStringLiteral("cont_banca"), false);
    Edit(QStringLiteral("DBEdit3"), QStringLiteral("Comision"), QStringLiteral("comision"), false);
    Edit(QStringLiteral("DBEdit4"), QStringLiteral("Cod OIS"), QStringLiteral("codois"), false);
    // Called last, once the controls above exist.
    FormCreate();
}
