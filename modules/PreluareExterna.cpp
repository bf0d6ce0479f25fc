/*
 * Takes the records of an open dBase table into the database through a map of target columns and
 * source fields. The column lists at the top bound what a map may name, because column names go
 * into the SQL as text and cannot be sent as parameters. Both imports take the same path: check
 * the map, find the fields, read the whole table into memory, then write in one transaction that
 * is committed at the end. PreluareDate updates rows that exist and lists the records it could not
 * match, while PreluareConventii empties its two tables and inserts every record. Any exception
 * leaves before the commit, with a message that can be shown as it is.
 */
#include "modules/PreluareExterna.h"

#include "modules/Blocare.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/files/DbfTable.h"
#include "rules/ValoriFisiere.h"
#include "shell/udm.h"

#include <QHash>
#include <functional>
#include <stdexcept>

namespace modules {

const QStringList& ColoanePersonal()
{
    static const QStringList c{"functia", "elibde", "elibla", "seriabi", "numarulbi", "strada", "nr",
                               "bloc", "scara", "etaj", "ap", "sector", "telefon", "email",
                               "codpostal", "nr_carte", "serie_carte", "nr_contract", "serie_contract", "nr_itm",
                               "data_itm"};
    return c;
}

const QStringList& ColoaneConventii()
{
    static const QStringList c{"nume", "prenume", "cnp", "deducere", "tip"};
    return c;
}

const QStringList& ColoaneLunareConventii()
{
    static const QStringList c{"zile", "venit"};
    return c;
}

// Reads the columns from the database catalog, so a column added to salarizare can be mapped
// without a change here. The result is empty when the catalog shows no such table, and then
// PreluareDate refuses every month-row target.
QStringList ColoaneSalarizare()
{
    TZQuery q(nullptr, QStringLiteral("qColoaneSalarizare"));
    q.Connection = dm->db;
    q.SQL.SetText(QStringLiteral("select column_name::text as c from information_schema.columns where table_schema = "
                                 ":schema and table_name = 'salarizare' order by ordinal_position"));
    QString schema = dm->PrefixSchema;
    // The prefix is written straight before table names in the statements, so it ends with the
    // separating dot; the catalog holds the bare schema name, and the last character has to go
    // before comparing.
    schema.chop(1);
    q.ParamByName("schema").SetValue(schema);
    q.Open();
    QStringList v;
    for (; !q.Eof(); q.Next())
        v << q.FieldByName("c").AsString();
    // The first four columns are dropped by position, not by name. The table must therefore keep
    // its key, person, month and year in front, or one of them would become open to import.
    return v.mid(4);
}

namespace {

// Inner quotes are doubled, so a"b becomes "a""b" and stays one identifier. Quoting also makes
// PostgreSQL take the letter case of the name as written.
QString Ghilimele(const QString& nume) { return u'"' + QString(nume).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// A field's value as the server reads a parameter: numbers with ".",
// dates in ISO form, null as null.
QVariant Valoare(const TDbfField& f)
{
    if (f.IsNull())
        return QVariant();
    switch (f.FieldType()) {
    case 'D': return f.AsDate().toString(Qt::ISODate);
    case 'L': return f.AsBoolean() ? QStringLiteral("t") : QStringLiteral("f");
    case 'N':
    case 'F': {
        const QVariant v = f.AsVariant();
        // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 goes out as 0.3,
        // not as 0.30000000000000004. Numbers that the field does not hold as a double keep their
        // own text.
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    }
    default: return f.AsString();
    }
}

// Gives a reference into the table's own field, which shows the value of the current record. The
// callers can thus look each field up once and read it again after every step of CitesteToate.
TDbfField& Camp(TDbfTable& t, const QString& nume)
{
    TDbfField* f = t.FindField(nume);
    if (!f)
        throw std::runtime_error(QStringLiteral("Fisierul nu are campul %1 !").arg(nume).toStdString());
    return *f;
}

// Reads every record; one the reader refuses is named and stops the run
// before anything is written.
void CitesteToate(TDbfTable& t, const std::function<void()>& citeste)
{
    int i = 0;
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            // Counted before the read, so a refused record is reported by its own number, the
            // first being 1.
            ++i;
            citeste();
        }
    }
    catch (const std::exception& e) {
        throw std::runtime_error(QStringLiteral("Inregistrarea %1 nu poate fi citita: %2\nNu s-a preluat nimic.")
                                     .arg(i)
                                     .arg(QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

// Runs one statement of a record; a value the column refuses names the
// record and undoes the run.
void Executa(TZConnection& db, const QString& sql, const QVariantList& v, int inregistrare)
{
    try {
        db.Exec(sql, v);
    }
    catch (const std::exception& e) {
        throw std::runtime_error(QStringLiteral("Inregistrarea %1 nu a putut fi preluata: %2\nNu s-a preluat nimic.")
                                     .arg(inregistrare)
                                     .arg(QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

}  // namespace

RezultatPreluare PreluareDate(TDbfTable& t, const QString& link, const QString& coloanaLegatura,
                              const std::vector<Pereche>& salarizare, const std::vector<Pereche>& personal)
{
    // This name is placed into the query below as text, so nothing but these two column names may
    // pass.
    if (coloanaLegatura != u"marca" && coloanaLegatura != u"cnp")
        throw std::runtime_error("Alegeti campul de legatura in salarizare !");
    const QStringList permiseSal = ColoaneSalarizare();
    for (const Pereche& p : salarizare)
        if (!permiseSal.contains(p.tinta))
            throw std::runtime_error(QStringLiteral("Coloana %1 nu poate fi preluata !").arg(p.tinta).toStdString());
    for (const Pereche& p : personal)
        if (!ColoanePersonal().contains(p.tinta))
            throw std::runtime_error(QStringLiteral("Coloana %1 nu poate fi preluata !").arg(p.tinta).toStdString());

    // The whole file first.
    struct Rand {
        // The link value is kept for the messages about skipped records, in its own letter case;
        // the lookup key is made from it later by cheie.
        QString legatura;
        // The values stand in the order of the maps, which is also the order of the placeholders
        // in setSal and setPers.
        QVariantList sal, pers;
    };
    std::vector<Rand> randuri;
    TDbfField& fl = Camp(t, link);
    std::vector<TDbfField*> fs, fp;
    for (const Pereche& p : salarizare)
        fs.push_back(&Camp(t, p.sursa));
    for (const Pereche& p : personal)
        fp.push_back(&Camp(t, p.sursa));
    // A personal code is matched as the files write it; a marca as typed,
    // its letter case aside.
    const bool cnp = coloanaLegatura == u"cnp";
    // Both the employees' column and the file's values go through this one function, or they would
    // not meet in the hash. A marca typed as " A12 " and one stored as "a12" both give "a12".
    auto cheie = [cnp](const QString& v) { return cnp ? CnpInFisier(v) : v.trimmed().toLower(); };
    CitesteToate(t, [&] {
        Rand r;
        r.legatura = cnp ? CnpInFisier(fl.AsString()) : fl.AsString().trimmed();
        for (TDbfField* f : fs)
            r.sal << Valoare(*f);
        for (TDbfField* f : fp)
            r.pers << Valoare(*f);
        randuri.push_back(r);
    });

    // The employees by the link column, case ignored (the first by id), and
    // whether each has his month row.
    QHash<QString, std::pair<int, bool>> angajati;
    {
        TZQuery q(nullptr, QStringLiteral("qLegatura"));
        q.Connection = dm->db;
        q.SQL.SetText(QStringLiteral("select p.id, p.%2 as cheie, exists(select 1 from %1salarizare s where "
                                     "s.idpers = p.id and s.luna = :luna and s.anul = :anul) as arerand "
                                     "from %1personal p order by p.id").arg(dm->PrefixSchema, coloanaLegatura));
        q.ParamByName("luna").SetValue(dm->LunaCurenta);
        q.ParamByName("anul").SetValue(dm->AnulCurent);
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString k = cheie(q.FieldByName("cheie").AsString());
            // The rows come ordered by id, so when two employees share a key the lower id is kept
            // and the later one is never updated by this import.
            if (!angajati.contains(k))
                angajati.insert(k, {q.FieldByName("id").AsInteger(), q.FieldByName("arerand").AsBoolean()});
        }
    }

    QStringList setSal, setPers;
    // Placeholders start at $1 in each of the two lists, since the lists go into separate
    // statements with separate parameters.
    for (size_t k = 0; k < salarizare.size(); ++k)
        setSal << QStringLiteral("%1 = $%2").arg(Ghilimele(salarizare[k].tinta)).arg(k + 1);
    for (size_t k = 0; k < personal.size(); ++k)
        setPers << QStringLiteral("%1 = $%2").arg(Ghilimele(personal[k].tinta)).arg(k + 1);
    const QString p = dm->PrefixSchema;
    RezultatPreluare rez;
    rez.citite = int(randuri.size());
    TZConnection& db = *dm->db;
    // Every update from here to Commit belongs together: an exception from Executa on record 50
    // also takes back the 49 before it.
    TransactionGuard tranzactie(db);
    for (size_t i = 0; i < randuri.size(); ++i) {
        const Rand& r = randuri[i];
        const auto it = angajati.constFind(cheie(r.legatura));
        // The empty link is tested by itself because an employee with no marca is also in the
        // hash, under an empty key, and a blank record would otherwise be written to him.
        if (r.legatura.isEmpty() || it == angajati.constEnd()) {
            rez.sarite << QStringLiteral("%1 (nu exista salariatul)").arg(r.legatura);
            continue;
        }
        // Without a month row the personal data is left alone too, so a record is taken over whole
        // or listed as skipped.
        if (!it->second) {
            rez.sarite << QStringLiteral("%1 (nu are salarizarea lunii)").arg(r.legatura);
            continue;
        }
        const int id = it->first;
        if (!setPers.isEmpty()) {
            QVariantList v = r.pers;
            v << id;
            // The id is appended last, so its placeholder number is the length of the list: with
            // two mapped columns they are $1 and $2 and the id is $3.
            Executa(db, QStringLiteral("update %1personal set %2 where id = $%3").arg(p, setPers.join(u',')).arg(v.size()),
                    v, int(i) + 1);
        }
        if (!setSal.isEmpty()) {
            QVariantList v = r.sal;
            v << id << dm->LunaCurenta << dm->AnulCurent;
            // Three values follow the mapped ones. With two mapped columns the list has five
            // entries, so idpers is $3, luna $4 and anul $5; the order of the appends above must
            // match.
            Executa(db, QStringLiteral("update %1salarizare set %2 where idpers = $%3 and luna = $%4 and anul = $%5")
                            .arg(p, setSal.join(u','))
                            .arg(v.size() - 2)
                            .arg(v.size() - 1)
                            .arg(v.size()),
                    v, int(i) + 1);
        }
        // Counted once per record, even if both tables were updated. At the end scrise and the
        // number of entries in sarite add up to citite.
        ++rez.scrise;
    }
    tranzactie.Commit();
    return rez;
}

RezultatPreluare PreluareConventii(TDbfTable& t, const std::vector<Pereche>& persoane, const std::vector<Pereche>& lunare)
{
    // The insert into dda needs at least one column to name. The monthly map may be empty: the
    // sdda row then holds just the person, the month and the year.
    if (persoane.empty())
        throw std::runtime_error("Bifati cel putin un camp al persoanelor !");
    QStringList coloane, lunareColoane;
    for (const Pereche& x : persoane) {
        if (!ColoaneConventii().contains(x.tinta))
            throw std::runtime_error(QStringLiteral("Coloana %1 nu poate fi preluata !").arg(x.tinta).toStdString());
        // An insert cannot name the same column twice, so a repeated target is refused here,
        // before the file is read.
        if (coloane.contains(x.tinta))
            throw std::runtime_error(QStringLiteral("Coloana %1 este aleasa de doua ori !").arg(x.tinta).toStdString());
        coloane << x.tinta;
    }
    for (const Pereche& x : lunare) {
        if (!ColoaneLunareConventii().contains(x.tinta))
            throw std::runtime_error(QStringLiteral("Coloana %1 nu poate fi preluata !").arg(x.tinta).toStdString());
        if (lunareColoane.contains(x.tinta))
            throw std::runtime_error(QStringLiteral("Coloana %1 este aleasa de doua ori !").arg(x.tinta).toStdString());
        lunareColoane << x.tinta;
    }
    std::vector<TDbfField*> fp, fl;
    for (const Pereche& x : persoane)
        fp.push_back(&Camp(t, x.sursa));
    for (const Pereche& x : lunare)
        fl.push_back(&Camp(t, x.sursa));
    std::vector<std::pair<QVariantList, QVariantList>> randuri;
    CitesteToate(t, [&] {
        QVariantList a, b;
        for (TDbfField* f : fp)
            a << Valoare(*f);
        for (TDbfField* f : fl)
            b << Valoare(*f);
        randuri.emplace_back(a, b);
    });

    const QString p = dm->PrefixSchema;
    // The first three placeholders belong to idpers, luna and anul, so the monthly columns start
    // at $4: with both zile and venit mapped they are $4 and $5.
    QStringList semne, semneLunare{"$1", "$2", "$3"};
    for (int k = 1; k <= coloane.size(); ++k)
        semne << QStringLiteral("$%1").arg(k);
    for (int k = 0; k < lunareColoane.size(); ++k)
        semneLunare << QStringLiteral("$%1").arg(k + 4);
    // The returned id is what ties the sdda row to the person just inserted.
    const QString insertPersoana = QStringLiteral("insert into %1dda (%2) values (%3) returning id")
                                       .arg(p, coloane.join(u','), semne.join(u','));
    const QString insertLuna = QStringLiteral("insert into %1sdda (%2) values (%3)")
                                   .arg(p, (QStringList{"idpers", "luna", "anul"} + lunareColoane).join(u','),
                                        semneLunare.join(u','));
    RezultatPreluare rez;
    rez.citite = int(randuri.size());
    TZConnection& db = *dm->db;
    TransactionGuard tranzactie(db);
    AsteaptaAltImport(db, "dda");
    // Neither delete has a condition, so all months go. The rows carrying a person's id are
    // removed before the persons themselves, and a later failure brings both tables back.
    db.Exec(QStringLiteral("delete from %1sdda").arg(p), {});
    db.Exec(QStringLiteral("delete from %1dda").arg(p), {});
    for (size_t i = 0; i < randuri.size(); ++i) {
        TPgParams params;
        // A null is passed as a default TPgParam, which keeps it apart from an empty text passed
        // as zero bytes.
        for (const QVariant& v : randuri[i].first)
            params.push_back(v.isNull() ? TPgParam() : TPgParam(v.toString().toUtf8()));
        int id = 0;
        try {
            // Run directly and not through Executa because the result row is needed for the new
            // id; the error is therefore wrapped here with the same wording.
            const TPgResult r = db.ExecuteParams(insertPersoana, params);
            id = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
        }
        catch (const std::exception& e) {
            throw std::runtime_error(QStringLiteral("Inregistrarea %1 nu a putut fi preluata: %2\nNu s-a preluat nimic.")
                                         .arg(i + 1)
                                         .arg(QString::fromUtf8(e.what()))
                                         .toStdString());
        }
        // The order must follow semneLunare: the person's id, month and year, then the monthly
        // values in map order.
        QVariantList v{id, dm->LunaCurenta, dm->AnulCurent};
        v += randuri[i].second;
        Executa(db, insertLuna, v, int(i) + 1);
        ++rez.scrise;
    }
    tranzactie.Commit();
    // No record is skipped in this import, so sarite stays empty and scrise equals citite. A file
    // with no records leaves both tables empty.
    return rez;
}

}  // namespace modules
