/*
 * Builds the yearly fiscal sheets from personal, salarizare and coasigurati, and turns them into
 * the table ff and the lines of the year file. CitesteFise gathers one record per filed card, and
 * ReumpleFf checks these records, replaces ff in one transaction and composes the lines from ff as
 * saved. The field list in campuri() ties the steps together: the columns of dec210, the parameter
 * order, the JSON keys and the order of fields in a line all come from it. ScrieFisierAnual then
 * writes the lines to disk. The two hub actions correct the month rows beforehand and are
 * independent of the file.
 */
#include "fiscal/FiseFiscale.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TextCodec.h"
#include "platform/db/ZConnection.h"
#include "rules/ValoriFisiere.h"
#include "shell/Declaratii.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace fiscal {

// The index is shared: suma[s], the amount columns selected from salarizare in CitesteFise and the
// column names in campuri() all follow this order.
const char* const kNumeSume[kSume] = {"vbrut", "dedu", "altded", "venit", "impozit"};

// SQL NULL becomes an empty text, so a caller that must tell NULL from an empty value has to ask
// PQgetisnull itself.
QString TextCelula(const TPgResult& r, int rand, int col)
{
    return PQgetisnull(r.get(), rand, col) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), rand, col));
}

// With several rows for declaration 1 the one with the lowest id signs. The inner join passes over
// a row whose employee no longer exists, and with no row left the result is an empty Semnatar.
Semnatar SemnatarDeclaratii(TZConnection& db, const QString& prefix)
{
    const TPgResult r = db.Execute(
        QStringLiteral("select coalesce(p.nume, '') || ' ' || coalesce(p.prenume, ''), coalesce(p.functia, '') from "
                       "%1responsabili r join %1personal p on r.idpers = p.id where r.declaratie = 1 order by r.id "
                       "limit 1")
            .arg(prefix));
    if (PQntuples(r.get()) == 0)
        return {};
    return {TextCelula(r, 0, 0), TextCelula(r, 0, 1)};
}

namespace {

// Quotes an SQL identifier: a quote inside the name is doubled, so a"b becomes "a""b".
QString cita(const QString& nume) { return u'"' + QString(nume).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString text(const TPgResult& r, int rand, int col) { return TextCelula(r, rand, col); }
bool nul(const TPgResult& r, int rand, int col) { return PQgetisnull(r.get(), rand, col); }
// NULL gives an invalid date, which the period rules below take as no date given.
QDate data(const TPgResult& r, int rand, int col)
{
    return nul(r, rand, col) ? QDate() : QDate::fromString(text(r, rand, col), Qt::ISODate);
}
// NULL counts as 0, and so does a text with decimals; the amount queries therefore round and cast
// to bigint first.
qint64 intreg(const TPgResult& r, int rand, int col) { return nul(r, rand, col) ? 0 : text(r, rand, col).toLongLong(); }

// Builds an array literal such as {4,9}. An empty list gives {}, which matches nobody, whereas a
// NULL parameter in CitesteFise means everybody.
QByteArray tablou(const QList<int>& id)
{
    QStringList t;
    for (int v : id)
        t << QString::number(v);
    return (u'{' + t.join(u',') + u'}').toUtf8();
}

// A text between "#": a "#", a line end, a tab or another control
// character would shift or end the authority's fields, a character
// Windows-1250 lacks would be read as another.
const RegulaCamp kTextMarcat{FelCamp::Text, 0, QStringLiteral("#"), false};

// The months s..e (1-based) of a dependant's care in the sheet's year;
// s > e marks nothing.
std::pair<int, int> luniIntretinere(int anul, const QDate& start, const QDate& stop, const QDate& angajare,
                                    const QDate& plecare)
{
    // The dependant's own dates come first, the employee's dates stand in for missing ones. For
    // 2024, care from 10 May 2023 to 30 September 2024 gives 1 to 9; no care dates and hiring in
    // March 2024 give 3 to 12. Dates reversed within the year give s > e without a special case.
    int s = 1, e = 12;
    if (start.isValid()) {
        if (start.year() > anul)
            return {1, 0};  // care not yet begun in this year
        s = start.year() == anul ? start.month() : 1;
    } else if (angajare.isValid() && angajare.year() == anul) {
        s = angajare.month();
    }
    if (stop.isValid()) {
        if (stop.year() < anul)
            return {1, 0};
        e = stop.year() == anul ? stop.month() : 12;
    } else if (plecare.isValid()) {
        // A leaving date in a later year leaves the whole year; one in an
        // earlier year leaves no month in care.
        if (plecare.year() < anul)
            return {1, 0};
        e = plecare.year() == anul ? plecare.month() : 12;
    }
    return {s, e};
}

// The kind decides how ReumpleFf reads a column back from ff and how it writes the field: Marcat
// between "#", Data as day/month/year, Numar empty unless above 0, the others as they stand.
enum class Fel { Intreg, Text, Marcat, Data, Numar };
struct Camp {
    QString nume;
    Fel fel;
    QString tip;  // of dec210
};

// The 184 fields of a year-file line, which are also the columns of dec210
// after its id, in order.
const std::vector<Camp>& campuri()
{
    // Built once, on first use. The count is 15 leading fields, 13 for each of 8 dependant slots
    // and 5 for each of 13 amount groups: 15 + 104 + 65 = 184. Moving or adding a field needs the
    // same change in valori().
    static const std::vector<Camp> c = [] {
        std::vector<Camp> v;
        const auto marcat = QStringLiteral("varchar(1)");
        v.push_back({QStringLiteral("tip"), Fel::Intreg, QStringLiteral("smallint")});
        // The code's digits as they stand: a number would lose a leading zero.
        v.push_back({QStringLiteral("cod"), Fel::Text, QStringLiteral("varchar(13)")});
        v.push_back({QStringLiteral("denumire"), Fel::Marcat, QStringLiteral("varchar(70)")});
        v.push_back({QStringLiteral("adresa"), Fel::Marcat, QStringLiteral("varchar(100)")});
        v.push_back({QStringLiteral("rectif"), Fel::Marcat, marcat});
        v.push_back({QStringLiteral("misdipl"), Fel::Marcat, marcat});
        for (int i = 1; i <= 7; ++i)
            v.push_back({QStringLiteral("tv%1").arg(i), Fel::Marcat, marcat});
        v.push_back({QStringLiteral("data_angaj"), Fel::Data, QStringLiteral("date")});
        v.push_back({QStringLiteral("data_incet"), Fel::Data, QStringLiteral("date")});
        // Each slot is a code followed by its twelve month marks; the month comes first in the
        // name, so l3_2 is March of the second dependant.
        for (int k = 1; k <= kSloturi; ++k) {
            v.push_back({QStringLiteral("cnp_%1").arg(k), Fel::Text, QStringLiteral("varchar(13)")});
            for (int j = 1; j <= kLuni; ++j)
                v.push_back({QStringLiteral("l%1_%2").arg(j).arg(k), Fel::Marcat, marcat});
        }
        // One group more than there are months: group kLuni + 1 holds the year totals.
        for (int m = 1; m <= kLuni + 1; ++m)
            for (const char* s : kNumeSume)
                v.push_back({QStringLiteral("%1_%2").arg(QLatin1String(s)).arg(m), Fel::Numar,
                             QStringLiteral("numeric(10,0)")});
        return v;
    }();
    return c;
}

TPgParam p(const QString& s) { return s.toUtf8(); }
// The optional forms keep an absent value apart from an empty text or a 0: absent goes to the
// database as NULL.
TPgParam p(const std::optional<QString>& s) { return s ? TPgParam(s->toUtf8()) : std::nullopt; }
TPgParam p(const QDate& d) { return d.isValid() ? TPgParam(d.toString(Qt::ISODate).toUtf8()) : std::nullopt; }
TPgParam p(const std::optional<qint64>& v) { return v ? TPgParam(QByteArray::number(*v)) : std::nullopt; }

const QString kFisierNescris = QStringLiteral("Fisierul fiscal nu a fost scris. Valori care nu se potrivesc campului lor:");

// The values of a record in the order of campuri().
TPgParams valori(const RandDec210& r)
{
    // Purely positional: AdaugaInDec210 binds these values by number and ReumpleFf pairs v[i] with
    // campuri()[i], so a value out of place would land silently in another column.
    TPgParams v;
    v.push_back(QByteArray::number(r.tip));
    v.push_back(p(r.cod));
    v.push_back(p(r.denumire));
    v.push_back(p(r.adresa));
    // The correction mark belongs to the company row, which ReumpleFf inserts by itself; employee
    // rows leave both fields NULL.
    v.push_back(std::nullopt);  // rectif
    v.push_back(std::nullopt);  // misdipl
    for (const auto& t : r.tv)
        v.push_back(p(t));
    v.push_back(p(r.data_angaj));
    v.push_back(p(r.data_incet));
    // Every slot is written, used or not, because the number of values must stay equal to the
    // number of fields.
    for (int k = 0; k < kSloturi; ++k) {
        // dec210 keeps 13 characters; the year file refuses a longer code.
        v.push_back(k < r.coasigurati ? p(r.cnp[size_t(k)].left(13)) : std::nullopt);
        for (int j = 0; j < kLuni; ++j)
            v.push_back(r.L[size_t(k)][size_t(j)] ? TPgParam(QByteArray("X")) : std::nullopt);
    }
    // The bound includes kLuni, the index of the year totals. Months run outside and amounts
    // inside, as in campuri().
    for (int m = 0; m <= kLuni; ++m)
        for (int s = 0; s < kSume; ++s)
            v.push_back(p(r.suma[size_t(s)][size_t(m)]));
    return v;
}

// For table t with columns a and b this gives: insert into t (a,b) values ($1,$2). The names go in
// unquoted, so they must be plain lower-case identifiers.
QString insertCu(const QString& tabel, const QStringList& coloane)
{
    QStringList semne;
    for (int i = 1; i <= coloane.size(); ++i)
        semne << QStringLiteral("$%1").arg(i);
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(tabel, coloane.join(u','), semne.join(u','));
}

// The columns a table of the company has, lower case.
QSet<QString> coloaneTabel(TZConnection& db, const QString& prefix, const QString& tabel)
{
    // The cast to regclass raises an error when the table does not exist. System columns have
    // attnum below 1, and dropped columns stay in the catalogue, hence the two conditions.
    const TPgResult r = db.ExecuteParams(
        QStringLiteral("select attname from pg_catalog.pg_attribute where attrelid = $1::regclass and attnum > 0 "
                       "and not attisdropped"),
        {(prefix + tabel).toUtf8()});
    QSet<QString> c;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        c.insert(text(r, i, 0).toLower());
    return c;
}

}  // namespace

Fise CitesteFise(TZConnection& db, const QString& prefix, int anul, const std::optional<QList<int>>& doar)
{
    // The work goes in stages: read and check the cards, settle names and order, then add month
    // amounts and dependants. Only cards with sedepuneff set are read; `doar` narrows them to the
    // given ids, and without it all of them are taken. Refused cards are reported in refuzati and
    // get no record.
    Fise f;
    const TPgResult pers = db.ExecuteParams(
        QStringLiteral("select p.id, coalesce(p.nume, ''), coalesce(p.prenume, ''), coalesce(p.arefunctiedebaza, false), "
                       "coalesce(p.cnp, ''), coalesce(j.nume, ''), coalesce(l.nume, ''), coalesce(p.strada, ''), "
                       "coalesce(p.nr, ''), coalesce(p.bloc, ''), coalesce(p.scara, ''), coalesce(p.etaj, ''), "
                       "coalesce(p.ap, ''), coalesce(p.codpostal, ''), coalesce(p.telefon, ''), coalesce(p.email, ''), "
                       "p.dataangajarii, p.dataplecarii, p.tipvenitff2 "
                       "from %1personal p left join %1localitati l on l.id = p.idlocalitate "
                       "left join %1judete j on j.id = l.idjudet "
                       "where p.sedepuneff and ($1::integer[] is null or p.id = any($1::integer[])) "
                       "order by p.nume, p.prenume, p.id")
            .arg(prefix),
        {doar ? TPgParam(tablou(*doar)) : std::nullopt});
    // id limits the two later queries to accepted cards, and loc gives the position of a card's
    // record in f.randuri.
    QList<int> id;
    QHash<int, size_t> loc;
    // A person's sheets (his contracts) name him by one spelling.
    PersoaneAsamblate persoane;
    // The employees' dates, for the months of their dependants.
    QHash<int, std::pair<QDate, QDate>> perioade;
    // Each card's names as typed.
    QHash<int, std::pair<QString, QString>> numele;
    for (int i = 0; i < PQntuples(pers.get()); ++i) {
        RandDec210 r;
        r.idpers = int(intreg(pers, i, 0));
        const QString nume = text(pers, i, 1), prenume = text(pers, i, 2);
        r.persoana = NumeScris(nume, prenume);
        r.areFunctieDeBaza = text(pers, i, 3) == u't';
        // Type 1 is a sheet of the main job, type 2 one of other income; 0 is kept for the company
        // row in ff.
        r.tip = r.areFunctieDeBaza ? 1 : 2;
        r.cod = CnpInFisier(text(pers, i, 4));
        // NULL is kept apart from 0 here, though both end up marking no box.
        const std::optional<int> tipVenit =
            nul(pers, i, 18) ? std::nullopt : std::optional<int>(int(intreg(pers, i, 18)));
        // The code as every file takes it; the sheet names the person by
        // both names; a type of income has one of the seven boxes.
        QStringList motive;
        // The reasons are collected rather than stopping at the first, so that one run shows
        // everything to correct on a card.
        const QString cod = MotivCnp(text(pers, i, 4));
        if (!cod.isEmpty())
            motive << QStringLiteral("campul cod: ") + cod;
        // Only a missing name counts here; any other objection to it is left to the checks made
        // when the file is composed.
        if (MotivRefuz(nume, {FelCamp::Nume, 0, {}, true}) == u"lipseste")
            motive << QStringLiteral("campul nume: lipseste");
        if (MotivRefuz(prenume, {FelCamp::Nume, 0, {}, true}) == u"lipseste")
            motive << QStringLiteral("campul prenume: lipseste");
        // Type 0 passes and marks nothing. The upper limit also protects the index used for the
        // box further down.
        if (!r.areFunctieDeBaza && tipVenit && (*tipVenit < 0 || *tipVenit > 7))
            motive << QStringLiteral("campul tip venit: tipul de venit %1 nu exista (1-7)").arg(*tipVenit);
        // Each reason becomes an entry of its own, headed by the name or, when there is none, by
        // the code. The card is then skipped, and ReumpleFf refuses the whole file while such
        // entries exist.
        if (!motive.isEmpty()) {
            const QString cine = NumeInMesaj(r.persoana);
            for (const QString& m : motive)
                f.refuzati << (cine.isEmpty() ? QStringLiteral("CNP ") + NumeInMesaj(r.cod) : cine) + QStringLiteral(" - ") + m;
            continue;
        }
        QString motiv;
        // What is returned in motiv does not drop the card; ReumpleFf makes its own check for one
        // code under two names.
        persoane.Adauga({text(pers, i, 4), nume, prenume, r.areFunctieDeBaza, 0, r.idpers}, motiv);
        numele.insert(r.idpers, {nume, prenume});
        // Labels stay even where a part is empty, and the result is cut to 100, the width of the
        // column adresa.
        r.adresa = TaiatLaLatime(text(pers, i, 5) + QStringLiteral(", ") + text(pers, i, 6) + QStringLiteral(", str ") +
                                     text(pers, i, 7) + QStringLiteral(", nr ") + text(pers, i, 8) +
                                     QStringLiteral(", bl ") + text(pers, i, 9) + QStringLiteral(", sc ") +
                                     text(pers, i, 10) + QStringLiteral(", et ") + text(pers, i, 11) +
                                     QStringLiteral(", ap ") + text(pers, i, 12) + QStringLiteral(", cod ") +
                                     text(pers, i, 13) + u' ' + text(pers, i, 14) + QStringLiteral("  ") +
                                     text(pers, i, 15),
                                 100);
        const QDate angajare = data(pers, i, 16), plecare = data(pers, i, 17);
        // Hiring and leaving dates appear on a main-job sheet only when they fall in the sheet's
        // year: someone hired in 2019 has no hiring date on the 2024 sheet. Other income has the
        // type mark instead, where type 3 goes to index 2.
        if (r.areFunctieDeBaza) {
            if (angajare.isValid() && angajare.year() == anul)
                r.data_angaj = angajare;
            if (plecare.isValid() && plecare.year() == anul)
                r.data_incet = plecare;
        } else {
            for (auto& t : r.tv)
                t = QString();
            if (tipVenit && *tipVenit >= 1)
                r.tv[size_t(*tipVenit - 1)] = QStringLiteral("X");
        }
        // The totals start at 0 because the additions below dereference them. The months stay
        // empty, which is also how a month without a row is recognised later.
        for (int s = 0; s < kSume; ++s)
            r.suma[size_t(s)][kLuni] = 0;
        id << r.idpers;
        perioade.insert(r.idpers, {angajare, plecare});
        // The position is taken before the push, so it is the index the record is about to get.
        loc.insert(r.idpers, f.randuri.size());
        f.randuri.push_back(std::move(r));
    }
    // The sheets in the order of the names they are written by, as the
    // file writes them, then by card: a card spelt otherwise than its
    // person, or in a spelling the file writes alike, never moves his sheet.
    std::vector<RandSubNume> subNume;
    for (RandDec210& r : f.randuri) {
        // subNume runs parallel to f.randuri, one entry for each record at the same index, because
        // the order computed below is a list of indexes into both.
        RandSubNume x{0, numele.value(r.idpers).first, numele.value(r.idpers).second, r.idpers};
        if (const RandPersoana* al = persoane.Identitate(persoane.CodulRandului(0, r.idpers))) {
            r.persoana = NumeScris(al->nume, al->prenume);
            x.nume = al->nume;
            x.prenume = al->prenume;
        }
        // Cut only now, after the person's common spelling has replaced the one on the card.
        r.denumire = TaiatLaLatime(r.persoana, 70);
        subNume.push_back(std::move(x));
    }
    {
        std::vector<RandDec210> randuri;
        randuri.reserve(f.randuri.size());
        // The records are moved to a new vector in the computed order, so each index may come up
        // only once. loc is rewritten along the way, since the month rows and dependants below
        // find their record through it.
        for (int k : OrdineaSubNume(db, subNume, CodePage::Windows1250)) {
            loc.insert(f.randuri[size_t(k)].idpers, randuri.size());
            randuri.push_back(std::move(f.randuri[size_t(k)]));
        }
        f.randuri = std::move(randuri);
    }
    // Without accepted cards there is nothing to add; any refusals are still returned.
    if (id.isEmpty())
        return f;
    // Every month row of the year counts: the clerk clears the months
    // outside employment with the hub's action.
    const TPgResult sal = db.ExecuteParams(
        QStringLiteral("select idpers, luna, round(coalesce(tb, 0))::bigint, round(coalesce(deducere, 0))::bigint, "
                       "round(coalesce(altededuceri, 0))::bigint, round(coalesce(venitdebaza, 0))::bigint, "
                       "round(coalesce(impozit, 0))::bigint from %1salarizare "
                       "where anul = $1 and luna between 1 and 12 and idpers = any($2::integer[]) order by idpers, luna, id")
            .arg(prefix),
        {QByteArray::number(anul), tablou(id)});
    // Columns 2 to 6 of the query fill the amounts in the order of kNumeSume: tb goes to vbrut,
    // deducere to dedu, altededuceri to altded, venitdebaza to venit and impozit to impozit.
    for (int i = 0; i < PQntuples(sal.get()); ++i) {
        RandDec210& r = f.randuri[loc.value(int(intreg(sal, i, 0)))];
        const int m = int(intreg(sal, i, 1)) - 1;
        // The rows come ordered by id, so the oldest of several rows for a month counts. Adding a
        // second one would inflate the year total.
        if (r.suma[0][size_t(m)])
            continue;  // one row per person and month
        // Month and total grow together: tb of 3000 in January and 3100 in February leaves 3000
        // and 3100 in the months and 6100 at index kLuni.
        for (int s = 0; s < kSume; ++s) {
            const qint64 v = intreg(sal, i, 2 + s);
            r.suma[size_t(s)][size_t(m)] = v;
            *r.suma[size_t(s)][kLuni] += v;
        }
    }
    const TPgResult coas = db.ExecuteParams(
        QStringLiteral("select idpers, coalesce(cnp, ''), startintretinere, stopintretinere, "
                       "coalesce(nume, '') || ' ' || coalesce(prenume, '') from %1coasigurati "
                       "where idpers = any($1::integer[]) order by idpers, id")
            .arg(prefix),
        {tablou(id)});
    for (int i = 0; i < PQntuples(coas.get()); ++i) {
        const int idpers = int(intreg(coas, i, 0));
        RandDec210& r = f.randuri[loc.value(idpers)];
        // The counter goes on past the available slots, so coasigurati can exceed kSloturi and
        // readers of the slots must limit it.
        const int k = r.coasigurati++;
        // Tested for equality so that the employee is reported once, at the first dependant
        // without a slot, however many follow.
        if (k == kSloturi)
            f.preaMultiCoasigurati << r.persoana;
        if (k >= kSloturi)
            continue;
        r.cnp[size_t(k)] = CnpInFisier(text(coas, i, 1));
        r.numeCoasigurat[size_t(k)] = text(coas, i, 4);
        const auto [angajare, plecare] = perioade.value(idpers);
        const auto [s, e] = luniIntretinere(anul, data(coas, i, 2), data(coas, i, 3), angajare, plecare);
        // The months are 1-based and the marks 0-based. The pair {1, 0} and any other s > e run
        // the loop zero times and leave the slot with a code but no months.
        for (int j = s; j <= e; ++j)
            r.L[size_t(k)][size_t(j - 1)] = true;
    }
    return f;
}

QStringList ColoaneDec210()
{
    // id comes first, and the callers that insert remove it, because valori() has no value for it.
    QStringList c{QStringLiteral("id")};
    for (const Camp& x : campuri())
        c << x.nume;
    return c;
}

QString DefinitieDec210()
{
    QStringList def{QStringLiteral("id smallint")};
    for (const Camp& x : campuri())
        def << x.nume + u' ' + x.tip;
    return def.join(u',');
}

void CreeazaDec210(TZConnection& db)
{
    // Dropping first allows a repeated call on the same connection, where the temporary table
    // would still exist.
    StergeDec210(db);
    db.ExecuteDirect(QStringLiteral("create temporary table dec210 (%1)").arg(DefinitieDec210()));
}

// The pg_temp prefix limits the drop to this session's temporary table; a permanent table of that
// name is left alone.
void StergeDec210(TZConnection& db) { db.ExecuteDirect(QStringLiteral("drop table if exists pg_temp.dec210")); }

void AdaugaInDec210(TZConnection& db, const RandDec210& r)
{
    QStringList c = ColoaneDec210();
    c.removeFirst();
    db.ExecuteParams(insertCu(QStringLiteral("pg_temp.dec210"), c), valori(r));
}

TabelTemporar::TabelTemporar(TZConnection& db, const QString& nume, const QString& coloane) : db_(db), nume_(nume)
{
    // Replaces a table of the same name left over on this connection. Name and column list go into
    // the statement as they are, so they must come from the program and not from typed text.
    db_.ExecuteDirect(QStringLiteral("drop table if exists pg_temp.%1").arg(nume_));
    db_.ExecuteDirect(QStringLiteral("create temporary table %1 (%2)").arg(nume_, coloane));
}

TabelTemporar::~TabelTemporar()
{
    // An exception leaving a destructor would end the program, so everything is caught here.
    try {
        // Inside a transaction that failed the drop would fail too; the
        // rollback removes a table made inside it.
        if (!db_.InTransaction())
            db_.ExecuteDirect(QStringLiteral("drop table if exists pg_temp.%1").arg(nume_));
    } catch (...) {
        // A broken connection takes the temporary table with it.
    }
}

// ---- the two actions of the hub ------------------------------------------------

void CompletareVenitBrut(TZConnection& db, const QString& prefix, int anul)
{
    // The numeric columns whose name has no "id", from the catalogue: those
    // of the pay rows, then those only the employee card has; of them, those
    // this login may change (a payroll clerk leaves the personnel record's
    // as they are).
    auto numerice = [&](const QString& tabel) {
        // Generated columns are excluded because they cannot be assigned. The test for "id" looks
        // anywhere in the name, so it leaves out idpers but also a name such as lichidare.
        const TPgResult r = db.ExecuteParams(
            QStringLiteral("select attname from pg_catalog.pg_attribute where attrelid = $1::regclass and attnum > 0 "
                           "and not attisdropped and attgenerated = '' and position('id' in attname) = 0 and "
                           "has_column_privilege(attrelid, attnum, 'UPDATE') and "
                           "atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype, 'float4'::regtype, "
                           "'float8'::regtype, 'numeric'::regtype) order by attnum"),
            {(prefix + tabel).toUtf8()});
        QStringList c;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            c << text(r, i, 0);
        return c;
    };
    const QStringList sal = numerice(QStringLiteral("salarizare"));
    QStringList pers;
    // A column name found in both tables is handled in salarizare only.
    for (const QString& c : numerice(QStringLiteral("personal")))
        if (!sal.contains(c))
            pers << c;
    // For a column x the assignment is "x" = coalesce("x", 0) and the condition "x" is null. The
    // conditions are joined with or, so a row is rewritten only if it has a gap, and its existing
    // amounts keep their values.
    auto zero = [](const QStringList& coloane, QString& atribuiri, QString& conditie) {
        QStringList a, w;
        for (const QString& c : coloane) {
            a << cita(c) + QStringLiteral(" = coalesce(") + cita(c) + QStringLiteral(", 0)");
            w << cita(c) + QStringLiteral(" is null");
        }
        atribuiri = a.join(QStringLiteral(", "));
        conditie = w.join(QStringLiteral(" or "));
    };
    TransactionGuard tranzactie(db);
    QString a, w;
    // An empty column list would leave the statement without assignments, which is a syntax error.
    if (!sal.isEmpty()) {
        zero(sal, a, w);
        db.ExecuteParams(QStringLiteral("update %1salarizare set %2 where anul = $1 and (%3)").arg(prefix, a, w),
                         {QByteArray::number(anul)});
    }
    // Employee cards carry no year, so this fills the gaps of every card, not just of those paid
    // in the given year.
    if (!pers.isEmpty()) {
        zero(pers, a, w);
        db.ExecuteDirect(QStringLiteral("update %1personal set %2 where %3").arg(prefix, a, w));
    }
    // Comes after the filling because in SQL one NULL term makes the whole sum NULL. With 3000,
    // 200 and 0 added and 150 subtracted, tb becomes 3050. Every row of the year is recomputed,
    // replacing the tb it had.
    db.ExecuteParams(QStringLiteral("update %1salarizare set tb = salbrut + stimulente + venitaltaunitate - suma_cml "
                                    "where anul = $1")
                         .arg(prefix),
                     {QByteArray::number(anul)});
    tranzactie.Commit();
}

void EliminareInAfaraIntervalului(TZConnection& db, const QString& prefix, int anul)
{
    // Rows are zeroed, not deleted. With hiring in March 2024, February gives 24290 against 24291
    // and is cleared. A missing date makes its comparison NULL, which selects nothing, so that
    // side stays unbounded.
    TransactionGuard tranzactie(db);
    // (year, month) pairs compared as year * 12 + month.
    db.ExecuteParams(
        QStringLiteral(
            "update %1salarizare s set tb = 0, venitnet = 0, deducere = 0, altededuceri = 0, venitdebaza = 0, "
            "impozit = 0 from %1personal p where s.idpers = p.id and s.anul = $1 and s.luna between 1 and 12 and ("
            "($1 * 12 + s.luna) < (extract(year from p.dataangajarii) * 12 + extract(month from p.dataangajarii)) or "
            "($1 * 12 + s.luna) > (extract(year from p.dataplecarii) * 12 + extract(month from p.dataplecarii)))")
            .arg(prefix),
        {QByteArray::number(anul)});
    // Sheets without a main job carry no other deductions, so these are cleared for the whole
    // year, inside employment too.
    db.ExecuteParams(QStringLiteral("update %1salarizare set altededuceri = 0 where anul = $1 and idpers in "
                                    "(select id from %1personal where arefunctiedebaza = false)")
                         .arg(prefix),
                     {QByteArray::number(anul)});
    tranzactie.Commit();
}

// ---- the year file ----------------------------------------------------------------

QString AdresaFirmei(const QString& judet, const QString& localitate, const QString& strada, const QString& nr,
                     const QString& bloc, const QString& scara, const QString& etaj, const QString& apartament,
                     const QString& codpostal, const QString& telefon, const QString& email)
{
    // The labels are fixed text and stay when a part is empty. The length is not limited here;
    // ReumpleFf cuts the address to its column.
    return judet + QStringLiteral(", ") + localitate + QStringLiteral(", ") + strada + QStringLiteral(", nr ") + nr +
           QStringLiteral(", bl ") + bloc + QStringLiteral(", sc ") + scara + QStringLiteral(", et ") + etaj +
           QStringLiteral(", ap ") + apartament + QStringLiteral(", cod ") + codpostal + QStringLiteral(", tel ") +
           telefon + QStringLiteral(", mail ") + email;
}

AnFiscal ReumpleFf(TZConnection& db, const QString& prefix, int anul, const Firma& firma)
{
    // The order matters: all checks run on the records in memory, and ff is replaced only after
    // they pass. The lines are composed last, from the saved rows, so the file and the table
    // agree.
    AnFiscal an;
    Fise f = CitesteFise(db, prefix, anul);
    an.preaMultiCoasigurati = f.preaMultiCoasigurati;
    // Every value is checked before ff changes: a dependant's code goes
    // unquoted between commas (13 digits), the company's code likewise, the
    // names and addresses between "#". The names and addresses are cut to
    // their columns first, as ff holds them.
    RefuzuriFisier refuzuri;
    // Two sheets of one code are one person's (his contracts); under two
    // names they are two persons typed with one code.
    PersoaneDupaCnp persoane;
    const QString numeFirma = TaiatLaLatime(firma.numefirma, 70), adresa = TaiatLaLatime(firma.adresa, 100);
    // A filed person whose sheet cannot be made stops the file, named: the
    // authority would otherwise get the company's file without him.
    for (const QString& r : f.refuzati)
        refuzuri.Adauga(r);
    const QString cineFirma = QStringLiteral("firma");
    // The code is trimmed in the same way here, for the stored company row and in the file name.
    refuzuri.Verifica(cineFirma, QStringLiteral("cod"), firma.cui.trimmed(), {FelCamp::Cifre, 13, {}, true});
    refuzuri.Verifica(cineFirma, QStringLiteral("denumire"), numeFirma, kTextMarcat);
    refuzuri.Verifica(cineFirma, QStringLiteral("adresa"), adresa, kTextMarcat);
    for (const RandDec210& r : f.randuri) {
        const QString cine = NumeInMesaj(r.persoana);
        QString motiv;
        // An empty key means the code already belongs to another name; motiv then holds the
        // reason.
        if (persoane.Cheie(r.cod, r.persoana, motiv).isEmpty())
            refuzuri.Adauga(QStringLiteral("%1 - campul cod: %2").arg(cine, motiv));
        refuzuri.Verifica(cine, QStringLiteral("denumire"), r.denumire, kTextMarcat);
        refuzuri.Verifica(cine, QStringLiteral("adresa"), r.adresa, kTextMarcat);
    }
    // A dependant is a person too: 13 digits, and his code one person's
    // under one name, dependant or employee.
    for (const RandDec210& r : f.randuri)
        for (int k = 0; k < std::min(r.coasigurati, kSloturi); ++k) {
            // The form of the code is checked first, and only a well-formed one is compared with
            // the persons already collected. Since the employees were entered in the loop above, a
            // dependant sharing an employee's code under another name is found too.
            QString motiv = MotivCnp(r.cnp[size_t(k)]);
            if (motiv.isEmpty())
                persoane.Cheie(r.cnp[size_t(k)], r.numeCoasigurat[size_t(k)], motiv);
            if (!motiv.isEmpty())
                refuzuri.Adauga(QStringLiteral("%1 - campul cnp_%2 (persoana in intretinere %2): %3")
                                    .arg(NumeInMesaj(r.persoana))
                                    .arg(k + 1)
                                    .arg(motiv));
        }
    // Must stay ahead of the transaction: the refusals gathered so far have to stop the work while
    // ff still holds its earlier rows.
    refuzuri.Ridica(kFisierNescris);
    // Negative amounts are reported but do not stop the file, where they come out as empty fields.
    // The check covers the year totals as well and lists a sheet once, however many negatives it
    // has.
    for (const RandDec210& r : f.randuri) {
        bool negativ = false;
        for (const auto& s : r.suma)
            for (const auto& v : s)
                negativ = negativ || (v && *v < 0);
        if (negativ)
            an.cuSumeNegative << r.persoana;
    }

    // ff may lack some of the fields. The insert uses just the shared ones, and the later select
    // puts null in place of the rest.
    const QSet<QString> ff = coloaneTabel(db, prefix, QStringLiteral("ff"));
    QStringList coloane;
    for (size_t i = 0; i < campuri().size(); ++i)
        if (ff.contains(campuri()[i].nume))
            coloane << campuri()[i].nume;

    {
        // Deleting and refilling share one transaction, so other sessions see the earlier rows
        // until the commit and never an empty table.
        TransactionGuard tranzactie(db);
        Dec210Temporar dec210(db);
        db.ExecuteDirect(QStringLiteral("delete from %1ff").arg(prefix));
        // One matching row in rectificari is enough to mark the company row with X; otherwise the
        // mark is an empty text.
        const TPgResult rec = db.Execute(
            QStringLiteral("select exists (select 1 from %1rectificari where rectfiscala = 't')").arg(prefix));
        const QString rectif = text(rec, 0, 0) == u't' ? QStringLiteral("X") : QString();
        // Inserted before the employees because the lines are later read by id and the first row
        // is taken as the company's.
        db.ExecuteParams(QStringLiteral("insert into %1ff (tip, cod, denumire, adresa, rectif, misdipl, tv1, tv2, tv3, "
                                        "tv4, tv5, tv6, tv7) values (0, $1, $2, $3, $4, '', '', '', '', '', '', '', '')")
                             .arg(prefix),
                         {firma.cui.trimmed().toUtf8(), numeFirma.toUtf8(), adresa.toUtf8(), rectif.toUtf8()});
        // Every record in one document, read back as rows of dec210: two
        // statements whatever the number of employees; ff gets them in
        // their order.
        QJsonArray randuri;
        // Values travel as JSON texts under their column names, and an absent one as JSON null.
        // PostgreSQL converts each text to the column's type through the row type of dec210, so
        // that table must exist before these statements run.
        for (const RandDec210& r : f.randuri) {
            const TPgParams v = valori(r);
            QJsonObject o;
            for (size_t i = 0; i < campuri().size(); ++i)
                o.insert(campuri()[i].nume, v[i] ? QJsonValue(QString::fromUtf8(*v[i])) : QJsonValue());
            randuri.append(o);
        }
        const QByteArray document = QJsonDocument(randuri).toJson(QJsonDocument::Compact);
        QStringList c = ColoaneDec210();
        c.removeFirst();
        db.ExecuteParams(QStringLiteral("insert into pg_temp.dec210 (%1) select %1 from "
                                        "json_populate_recordset(null::pg_temp.dec210, $1::json)")
                             .arg(c.join(u',')),
                         {document});
        // A plain select promises no order. The ordinality keeps the position in the document, so
        // the ids in ff follow the name order made by CitesteFise.
        db.ExecuteParams(QStringLiteral("insert into %1ff (%2) select %2 from json_populate_recordset("
                                        "null::pg_temp.dec210, $1::json) with ordinality as r order by r.ordinality")
                             .arg(prefix, coloane.join(u',')),
                         {document});
        tranzactie.Commit();
    }
    an.angajati = int(f.randuri.size());

    // The lines, from ff as saved, each field with its kind: the header
    // row the company's, the others a person's (his code, his name).
    QStringList sel;
    for (const Camp& x : campuri()) {
        // The result column must have the same index as its field in campuri(), because the line
        // loop reads field j from column j. A missing column therefore becomes null instead of
        // being left out.
        const QString c = ff.contains(x.nume) ? cita(x.nume) : QStringLiteral("null");
        switch (x.fel) {
        case Fel::Data:
            sel << QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(c);
            break;
        case Fel::Numar:
        case Fel::Intreg:
            // Gives a text without decimals, which the digit rule and the toLongLong below depend
            // on.
            sel << QStringLiteral("round(%1)::bigint").arg(c);
            break;
        default:
            sel << c + QStringLiteral("::text");
        }
    }
    const TPgResult r = db.Execute(QStringLiteral("select %1 from %2ff order by id").arg(sel.join(u','), prefix));
    an.fisier.nume = NumeFisierAnual(anul, firma.cui);
    an.fisier.sfarsitRand = "\n\r\n";
    an.fisier.persoaneDupaCnp = true;
    // The fields outside "#" are read up to the next comma.
    const RegulaCamp intreg{FelCamp::Cifre, 0, {}, true};
    // Company and persons need separate rules for the same field: the company's code is at most 13
    // digits, while a person's has to be a CNP.
    const RegulaCamp codFirma{FelCamp::Cifre, 13, {}, true};
    const RegulaCamp codPersoana{FelCamp::Cnp, 0, {}, true, true};
    const RegulaCamp numePersoana{FelCamp::Nume, 0, QStringLiteral("#"), true, true};
    const RegulaCamp cnpIntretinut{FelCamp::Cnp, 0, {}, false};
    // A date is written without "#", so a comma inside it would be read as the start of the next
    // field.
    const RegulaCamp data{FelCamp::Text, 0, QStringLiteral(","), false};
    const RegulaCamp suma{FelCamp::Numar, 0, {}, false};
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        // Relies on the company row having the lowest id in ff.
        const bool firmaRand = i == 0;
        // Column 2 is denumire; it heads messages about this line.
        LinieText l(firmaRand ? QStringLiteral("firma") : NumeInMesaj(text(r, i, 2)));
        for (size_t j = 0; j < campuri().size(); ++j) {
            const Camp& c = campuri()[j];
            const QString v = text(r, i, int(j));
            // The separator goes before every field but the first, so a line of 184 fields has 183
            // commas and none at the end.
            if (j > 0)
                l << QLatin1Char(',');
            switch (c.fel) {
            case Fel::Marcat:
                l << QLatin1Char('#');
                // Among the marked fields, only a person's denumire is checked as a name; the
                // company's may be any text allowed between the marks.
                l.Camp(c.nume, c.nume == u"denumire" && !firmaRand ? numePersoana : kTextMarcat, v);
                l << QLatin1Char('#');
                break;
            case Fel::Numar:
                // A whole number above 0; 0, a negative or no amount empty.
                l.Camp(c.nume, suma, v.toLongLong() > 0 ? v : QString());
                break;
            case Fel::Intreg:
                l.Camp(c.nume, intreg, v);
                break;
            case Fel::Data:
                l.Camp(c.nume, data, v);
                break;
            case Fel::Text:
                // Text fields are the codes: the one in cod depends on the row, and the others are
                // the dependants' codes, which may be empty for unused slots.
                l.Camp(c.nume, c.nume == u"cod" ? (firmaRand ? codFirma : codPersoana) : cnpIntretinut, v);
                break;
            }
        }
        an.fisier.linii.push_back(std::move(l));
    }
    return an;
}

QString NumeFisierAnual(int anul, const QString& cui)
{
    // For 2024 and the code " 123 " the name is 210_2024_123.txt; the trimming keeps typed spaces
    // out of it.
    return QStringLiteral("210_%1_%2.txt").arg(anul).arg(cui.trimmed());
}

QByteArray ContinutFisierAnual(const AnFiscal& an) { return ContinutText(an.fisier); }

void ScrieFisierAnual(const QString& folder, const AnFiscal& an)
{
    // The target path is set on a copy, so the caller's AnFiscal stays free of any folder and can
    // be written again elsewhere.
    FisierText f = an.fisier;
    f.cai = {QDir(folder).filePath(f.nume)};
    ScrieFisiereText({f});
}

}  // namespace fiscal
