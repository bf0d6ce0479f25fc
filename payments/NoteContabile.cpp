/*
 * Refills note_cont, and for some months note_bugetare, with insert-selects that run wholly in the
 * database. InitializareNoteContabile settles the right, the user's consent, the month's flags and
 * the accounting schema before it opens the transaction, so a bad schema name stops the work
 * before a row is deleted. SchemaContabilitate supplies the quoted name that goes straight into
 * the SQL text. Errors in that work travel as exceptions to one catch, which shows the reason and
 * returns false.
 */
#include "payments/NoteContabile.h"

#include "payments/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QRegularExpression>

#include <stdexcept>

namespace payments {

namespace {


// to_regclass yields null for a name it cannot find instead of raising, so a missing table comes
// back as false and the caller can word its own message.
bool Existenta(const QString& calificat)
{
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, QStringLiteral("select to_regclass(:n) is not null as are"));
    q->ParamByName(QStringLiteral("n")).SetValue(calificat);
    q->Open();
    return q->FieldByName(QStringLiteral("are")).AsBoolean();
}

}  // namespace

QString SchemaContabilitate()
{
    const QString nume = CitesteConfigurare(QStringLiteral("schemacontabilitate"), QString()).trimmed();
    if (nume.isEmpty())
        return QString();
    // One leading character and up to 62 more keep the name within PostgreSQL's 63. A quote or dot
    // cannot match, so the quotes added below enclose the whole name; they also make it
    // case-sensitive.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!ident.match(nume).hasMatch())
        throw std::runtime_error(
            QStringLiteral("numele schemei de contabilitate \"%1\" nu este valid").arg(nume).toStdString());
    return u'"' + nume + u'"';
}

bool InitializareNoteContabile()
{
    if (!VerificaDrept(Operatie::FisiereBanca))
        return false;
    if (MessageBox(QStringLiteral("Doriti initializarea notelor contabile?"), QStringLiteral("ATENTIE!"),
                   MB_OKCANCEL) != IDOK)
        return false;
    try {
        const bool gasit = LaParametriiLunii();
        // The && keeps the fields from being read when the month has no parameters; the note is
        // then unsplit and no budget lines are touched.
        const bool defalcate = gasit && dm->tParametrii->FieldByName(QStringLiteral("notedefalcate")).AsBoolean();
        const bool bugetara = gasit && dm->tParametrii->FieldByName(QStringLiteral("neplatitor_tva")).AsBoolean() &&
                              dm->tMonitor->FieldByName(QStringLiteral("prefix")).AsInteger() == 0;
        QString schema;
        if (bugetara) {
            schema = SchemaContabilitate();
            // With no schema configured the checks are skipped, and further down the budget lines
            // are deleted but not refilled.
            if (!schema.isEmpty())
                for (const char* tabel : {"capitole", "clasificatii_economice"})
                    if (!Existenta(schema + u'.' + QLatin1String(tabel)))
                        throw std::runtime_error(QStringLiteral("tabela %1.%2 nu exista")
                                                     .arg(schema, QLatin1String(tabel))
                                                     .toStdString());
        }
        TZConnection& db = *dm->db;
        TransactionGuard tr(db);
        db.Exec(CuSchema("delete from :s.note_cont"), {});
        // Split, 3 kinds and 20 obligations give 60 lines; unsplit, the same obligations give 20,
        // marked with section -1.
        if (defalcate)
            db.Exec(CuSchema("insert into :s.note_cont(id_oblig, id_sectie, contd, contc, suma) select o.id, n.id, o.contd, "
                       "o.contc, 0 from :s.note n cross join :s.obligatii o order by n.id, o.id"),
                    {});
        else
            db.Exec(CuSchema("insert into :s.note_cont(id_oblig, id_sectie, contd, contc, suma) select o.id, -1, o.contd, "
                       "o.contc, 0 from :s.obligatii o order by o.id"),
                    {});
        if (bugetara) {
            db.Exec(CuSchema("delete from :s.note_bugetare"), {});
            if (!schema.isEmpty())
                db.Exec(CuSchema("insert into :s.note_bugetare(id_capitol, denumire_capitol, id_clasificatie, "
                           "denumire_clasificatie, cod_clasificatie, contd, contc) select c.id, c.capitol, e.id, "
                           "e.nume, e.cod, e.cod, e.cod from %1.capitole c cross join %1.clasificatii_economice e "
                           "order by c.id, e.id")
                            .arg(schema),
                        {});
        }
        tr.Commit();
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Initializarea notelor contabile nu a fost facuta: ") + QString::fromUtf8(e.what()));
        return false;
    }
    // The rows changed through direct SQL, behind the dataset's back, so an open one has to be
    // read again.
    if (dm->tNote->Active())
        dm->tNote->Refresh();
    return true;
}

}  // namespace payments
