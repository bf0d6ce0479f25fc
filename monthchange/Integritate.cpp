/*
 * Puts right the data of one company, straight in its schema: nulls in numeric columns made zero,
 * note percentages held to a hundred per person, repeated month rows dropped, and allowances tied
 * to their calculation bases. The functions share no state but the database, and the work is done
 * by SQL on the server. The null, note, duplicate and allowance repairs each open a transaction
 * and commit it as their last database step; the remaining functions send a single statement
 * without a guard.
 */
#include "monthchange/Integritate.h"

#include "monthchange/NumeTabel.h"
#include "platform/db/SqlText.h"
#include "platform/db/ZConnection.h"

#include <QStringList>

namespace monthchange {

namespace {

// One statement over the table: its numeric columns without "id" in their
// names, each NULL made 0.
int ZeroInLocDeNul(TZConnection& db, const QString& schema, const char* tabel)
{
    // The columns come from the catalog, so one added to the table later is covered too. Bigint is
    // not in the type list, and any name containing "id" is skipped, even in the middle of a word.
    // Generated columns are left out because PostgreSQL refuses to assign them.
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select a.attname from pg_catalog.pg_attribute a "
                       "where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped "
                       "and a.atttypid in ('smallint'::regtype, 'integer'::regtype, 'numeric'::regtype, "
                       "'real'::regtype, 'double precision'::regtype) and position('id' in a.attname) = 0 "
                       "and a.attgenerated = '' order by a.attnum"),
        {(QuoteIdent(schema) + u'.' + QuoteIdent(QString::fromLatin1(tabel))).toUtf8()});
    QStringList set, nule;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString c = QuoteIdent(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
        set << QStringLiteral("%1 = coalesce(%1, 0)").arg(c);
        nule << c + QStringLiteral(" is null");
    }
    // A table that does not exist gives to_regclass null and so no columns; without this return
    // the update would have an empty set list.
    if (set.isEmpty())
        return 0;
    // The where clause keeps complete rows untouched, so the result counts repaired rows, not
    // values: a row with three nulls counts once, and a second run returns 0.
    return RowsAffectedOf(db.Execute(QStringLiteral("update %1 set %2 where %3")
                                         .arg(TabelFirma(schema, tabel), set.join(QStringLiteral(", ")),
                                              nule.join(QStringLiteral(" or ")))));
}

}  // namespace

int CorecteazaNuleSalarizare(TZConnection& db, const QString& schema)
{
    TransactionGuard tr(db);
    const int n = ZeroInLocDeNul(db, schema, "salarizare") + ZeroInLocDeNul(db, schema, "personal");
    tr.Commit();
    return n;
}

int CorecteazaNuleRetineri(TZConnection& db, const QString& schema)
{
    TransactionGuard tr(db);
    const int n = ZeroInLocDeNul(db, schema, "persoaneretineri");
    tr.Commit();
    return n;
}

RezultatNote PlafoneazaNotele(TZConnection& db, const QString& schema)
{
    TransactionGuard tr(db);
    // For each person, in id order, inainte is the sum of the percentages before the row. With 60,
    // 30, 20 and 15 it is 0, 60, 90 and 110: the third row is cut to 10 and the fourth deleted,
    // leaving 100. Both changes read the same snapshot, so the cut does not alter the sums, and
    // their conditions on inainte exclude each other, so no row is both updated and deleted.
    const TPgResult r = db.Execute(
        QStringLiteral("with s as (select id, coalesce(procent, 0) as p, "
                       "coalesce(sum(coalesce(procent, 0)) over (partition by idpers order by id "
                       "rows between unbounded preceding and 1 preceding), 0) as inainte from %1), "
                       "t as (update %1 n set procent = 100 - s.inainte from s "
                       "where n.id = s.id and s.inainte < 100 and s.inainte + s.p > 100 returning 1), "
                       "d as (delete from %1 n using s where n.id = s.id and s.inainte >= 100 returning 1) "
                       "select (select count(*) from t), (select count(*) from d)")
            .arg(TabelFirma(schema, "persoane_note")));
    RezultatNote rez;
    rez.taiate = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    rez.sterse = QByteArray(PQgetvalue(r.get(), 0, 1)).toInt();
    tr.Commit();
    return rez;
}

int EliminaDuplicate(TZConnection& db, const QString& schema, int anul)
{
    TransactionGuard tr(db);
    // A row goes when the same person, month and year has one with a lower id, so the first
    // entered stays. Of ids 5, 8 and 9, rows 8 and 9 are deleted; 9 matches two older rows but
    // counts once.
    const int n = RowsAffectedOf(db.ExecuteParams(
        QStringLiteral("delete from %1 s using %1 t where s.anul = $1 and t.anul = s.anul and t.luna = s.luna "
                       "and t.idpers = s.idpers and t.id > s.id")
            .arg(TabelFirma(schema, "salarizare")),
        {QByteArray::number(anul)}));
    tr.Commit();
    return n;
}

void RepuneCausale(TZConnection& db, const QString& schema)
{
    // TabelFirma qualifies a function's name here, not a table's.
    db.Execute(QStringLiteral("select %1()").arg(TabelFirma(schema, "repunere_causale")));
}

void RepuneCorespondente(TZConnection& db, const QString& schema)
{
    db.Execute(QStringLiteral("select %1()").arg(TabelFirma(schema, "repunere_corespondente")));
}

void StergeDirectoare(TZConnection& db, const QString& schema)
{
    db.Execute(QStringLiteral("delete from %1").arg(TabelFirma(schema, "directoare")));
}

void SchemaSporuriInvatamant(TZConnection& db, const QString& schema)
{
    const QString sporuri = TabelFirma(schema, "sporuri"), baze = TabelFirma(schema, "bazesporuri"),
                  legaturi = TabelFirma(schema, "bazelasporuri");
    // The fragment is $1 in every statement built with this condition, so other parameters must
    // start at $2. Case is ignored, and a null name matches nothing.
    const QString potrivire = QStringLiteral("position(upper($1) in upper(coalesce(denumire, ''))) > 0");
    TransactionGuard tr(db);
    // These lose their direct base first; the steps below may set one again, so this must stay
    // ahead of them.
    for (const char* f : {"conduc", "rural", "zona", "merit", "special"})
        db.ExecuteParams(QStringLiteral("update %1 set idbazacalcul = null where %2").arg(sporuri, potrivire),
                         {QByteArray(f)});
    // One allowance a fragment: the first entered (lowest id); none when no
    // name holds it.
    auto spor = [&](const char* fragment) -> QByteArray {
        const TPgResult r = db.ExecuteParams(
            QStringLiteral("select id from %1 where %2 order by id limit 1").arg(sporuri, potrivire),
            {QByteArray(fragment)});
        return PQntuples(r.get()) ? QByteArray(PQgetvalue(r.get(), 0, 0)) : QByteArray();
    };
    const QByteArray c = spor("conduc"), m = spor("merit"), s = spor("special"), d = spor("dirig"),
                     t = spor("stabilitate");
    // The base of that name the company has (the newest), else a new one.
    auto baza = [&](const char* nume) -> QByteArray {
        // Unlike the allowances, a base is found by its exact name, case included.
        TPgResult r = db.ExecuteParams(
            QStringLiteral("select id from %1 where denumire = $1 order by id desc limit 1").arg(baze), {QByteArray(nume)});
        if (PQntuples(r.get()) == 0)
            r = db.ExecuteParams(QStringLiteral("insert into %1 (denumire) values ($1) returning id").arg(baze),
                                 {QByteArray(nume)});
        return QByteArray(PQgetvalue(r.get(), 0, 0));
    };
    const QByteArray b1 = baza("baza1"), b2 = baza("sal.baza");
    auto leaga = [&](const QByteArray& b, const QByteArray& idspor, const char* eticheta) {
        if (idspor.isEmpty())
            return;
        // The not exists test lets the whole scheme run again without doubling links; a link
        // already there keeps its label.
        db.ExecuteParams(QStringLiteral("insert into %1 (idbaza, idspor, denumire) select $1, $2, $3 "
                                        "where not exists (select 1 from %1 where idbaza = $1 and idspor = $2)")
                             .arg(legaturi),
                         {b, idspor, QByteArray(eticheta)});
    };
    auto peBaza = [&](const QByteArray& b, const QByteArray& idspor) {
        if (!idspor.isEmpty())
            db.ExecuteParams(QStringLiteral("update %1 set idbazacalcul = $1 where id = $2").arg(sporuri), {b, idspor});
    };
    leaga(b1, c, "Conducere");
    leaga(b1, m, "Merit");
    leaga(b1, s, "Special");
    // These two are calculated on b1 directly, yet are also linked into b2 below.
    peBaza(b1, d);
    peBaza(b1, t);
    leaga(b2, c, "Conducere");
    leaga(b2, m, "Merit");
    leaga(b2, s, "Special");
    leaga(b2, d, "Dirigentie");
    leaga(b2, t, "Stabilitate");
    // Every allowance that matches is set here, not just the first, and being last this wins: a
    // name holding both "dirig" and "pedag" ends on b2.
    for (const char* f : {"vechime", "stii", "peri", "pedag", "simul"})
        db.ExecuteParams(QStringLiteral("update %1 set idbazacalcul = $2 where %2").arg(sporuri, potrivire),
                         {QByteArray(f), b2});
    tr.Commit();
}

}  // namespace monthchange
