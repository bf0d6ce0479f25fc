/*
 * Builds a section's attendance sheet for the current month, finds the rows whose hours do not add
 * up, and carries the sheet on to the payroll rows, the tickets and a DBF file. InitializeazaFoaie
 * works out one set of 31 day codes and inserts it for every employee of the section, with hours
 * from each one's own norm. PreiaPrezenta and CalculeazaTichete take ids of prezenta rows and
 * update the matching salarizare rows. Month, year and schema prefix are read from dm at each
 * call, so they must be set beforehand.
 */
#include "timesheet/FoaiePrezenta.h"

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/db/PgText.h"
#include "rules/FisiereIesire.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <libpq-fe.h>

namespace timesheet {

namespace {


// The marker is replaced together with its dot, so PrefixSchema has to bring its own dot when it
// is not empty.
QString sql(const char* text) { return QString::fromUtf8(text).replace(QStringLiteral(":schema."), dm->PrefixSchema); }

QByteArray numar(qint64 v) { return QByteArray::number(v); }

// Writes a PostgreSQL array literal: 1, 2 and 5 become {1,2,5}. An empty list becomes {}, which "=
// any" matches with no row.
QByteArray tablou(const QList<int>& valori)
{
    QStringList t;
    for (int v : valori)
        t << QString::number(v);
    return (u'{' + t.join(u',') + u'}').toUtf8();
}

// NULL reads as 0, and so does text that is not a whole number, such as "8.5"; a value with
// decimals is read through bani instead.
int intreg(const TPgResult& r, int rand, int coloana)
{
    return PQgetisnull(r.get(), rand, coloana) ? 0 : QByteArray(PQgetvalue(r.get(), rand, coloana)).toInt();
}

// libpq returns an empty string for NULL, so a caller that must tell the two apart asks
// PQgetisnull first.
QString text(const TPgResult& r, int rand, int coloana)
{
    return QString::fromUtf8(PQgetvalue(r.get(), rand, coloana));
}

Currency bani(const TPgResult& r, int rand, int coloana)
{
    return PQgetisnull(r.get(), rand, coloana) ? Currency() : Currency::FromString(text(r, rand, coloana));
}

int zileInLuna(int luna, int anul) { return QDate(anul, luna, 1).daysInMonth(); }

// trunc(a / b + 0.5) of two positive exact values, without rounding on the way.
qint64 impartireRotunjita(qint64 a, qint64 b) { return (2 * a + b) / (2 * b); }

// Day codes of the initialisation: "D", "S", "SL", "LUC", "" or none.
struct ZiFoaie {
    QString cod;
    // false stores NULL in causal_N, where an empty cod with true stores an empty text.
    bool areCod = true;
    // What goes into minute_N: 0, the employee's daily norm, or NULL.
    enum { Zero, Norma, Gol } ore = Zero;
};

// Entry 0 is unused, so a day is its own index. The weekend is tested first, so a holiday on a
// Saturday stays "S", and days past the month's end are coded too. For February 2013, day 29
// (Friday 1 March) gets no code and no hours, day 30 is "S" and day 31 is "D". With necompletata
// every other day gets an empty code and 0 hours.
std::vector<ZiFoaie> zileFoaie(bool necompletata, int luna, int anul)
{
    const int zile = zileInLuna(luna, anul);
    const std::set<int> libere = ZileLibere(luna, anul);
    std::vector<ZiFoaie> rez(32);
    for (int d = 1; d <= 31; ++d) {
        ZiFoaie& z = rez[size_t(d)];
        const int zs = ZiSaptamana(d, luna, anul);
        if (zs == 7)
            z.cod = QStringLiteral("D");
        else if (zs == 6)
            z.cod = QStringLiteral("S");
        else if (necompletata)
            z.cod = QString();
        else if (d > zile) {
            z.areCod = false;
            z.ore = ZiFoaie::Gol;
        } else if (libere.count(d)) {
            z.cod = QStringLiteral("SL");
        } else {
            z.cod = QStringLiteral("LUC");
            z.ore = ZiFoaie::Norma;
        }
    }
    return rez;
}

}  // namespace

std::set<int> ZileLibere(int luna, int anul)
{
    // The calendar is reached through the search path; the bounds are dates.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select extract(day from data)::integer as ziua from sarbatori where data >= $1::date and data <= $2::date"),
        {pgtext::FromDate(QDate(anul, luna, 1)), pgtext::FromDate(QDate(anul, luna, zileInLuna(luna, anul)))});
    std::set<int> zile;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        zile.insert(intreg(r, i, 0));
    return zile;
}

// Counts on from the 1st because zi may lie past the month's end: day 31 of November 2012 is taken
// as 1 December, a Saturday, so 6. QDate(2012, 11, 31) would be invalid.
int ZiSaptamana(int zi, int luna, int anul) { return QDate(anul, luna, 1).addDays(zi - 1).dayOfWeek(); }

// Remakes the section's sheet from nothing: old rows out, one new row per employee, then one split
// per employee and worked day. The steps share one transaction, so an error before the final
// Commit does not leave a section with its old sheet gone and no new one.
void InitializeazaFoaie(int idsectie, bool necompletata)
{
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const std::vector<ZiFoaie> zile = zileFoaie(necompletata, luna, anul);
    QStringList coloane, valori;
    // The first three parameters have fixed numbers used in the SQL text. The 31 day codes follow
    // as $4 to $34 and the count of worked days as $35, so a parameter added here shifts the
    // generated ones, which are numbered from the size of the list.
    TPgParams parametri{numar(idsectie), numar(luna), numar(anul)};
    QList<int> zileLucrate;
    for (int d = 1; d <= 31; ++d) {
        const ZiFoaie& z = zile[size_t(d)];
        coloane << QStringLiteral("minute_%1").arg(d);
        // The hours refer to n.norma instead of carrying a number: the codes are the same for the
        // whole section, but each employee gets his own norm.
        valori << (z.ore == ZiFoaie::Norma ? QStringLiteral("n.norma") : z.ore == ZiFoaie::Zero ? QStringLiteral("0") : QStringLiteral("null"));
        if (z.ore == ZiFoaie::Norma)
            zileLucrate << d;
    }
    for (int d = 1; d <= 31; ++d) {
        const ZiFoaie& z = zile[size_t(d)];
        coloane << QStringLiteral("causal_%1").arg(d);
        parametri.push_back(z.areCod ? TPgParam(z.cod.toUtf8()) : TPgParam());
        valori << QStringLiteral("$%1::varchar").arg(parametri.size());
    }
    parametri.push_back(numar(zileLucrate.size()));
    const QString nrZile = QStringLiteral("$%1::integer").arg(parametri.size());

    // Shared by the statements below, so that sheet and splits agree on the norm: orepezi rounded
    // to whole hours, 0 when it is NULL. An employee with norm 0 gets a sheet row with zero totals
    // and no splits.
    const QString norma = QStringLiteral("cross join lateral (select coalesce(round(p.orepezi), 0)::integer as norma) n ");
    TransactionGuard tranzactie(*dm->db);
    // One sheet of the month made at a time (the month preparation writes
    // the same rows): one row per employee and month.
    BlocheazaLunaFirmei(QStringLiteral("prezenta"));
    // Matches by the row's section and also by the person's present one: somebody who has moved
    // here may still have this month's row under his former section, and would otherwise end up
    // with two.
    dm->db->Exec(sql("delete from :schema.prezenta where luna = $2 and anul = $3 and (idsect = $1 or idpers in "
                     "(select id from :schema.personal where idsectie = $1))"),
                 {idsectie, luna, anul});
    // The splits are selected by person alone, with no month in the condition, so all those of the
    // section's present employees go.
    dm->db->Exec(sql("delete from :schema.justificari where idpers in (select id from :schema.personal where "
                     "idsectie = $1)"),
                 {idsectie});
    // Columns and values are paired by position across the joined pieces, so a column added to one
    // list needs its value at the same place in the other. Both worked totals are the norm times
    // the worked days: 8 hours over 22 days give 176.
    dm->db->ExecuteParams(
        sql("insert into :schema.prezenta (idpers, idsect, nume, prenume, marca, luna, anul, ") + coloane.join(u',') +
            QString::fromUtf8(", noapte, invoire_retribuita, invoire_neretribuita, suplim1, oresd, suplim2, orenel, orenemotivate, "
              "suplimneplatite, stopproductie, co, bo, lehuzie, cc, total_nelucrate, total_lucrate, "
              "total_lucrate_norma, gresit) select p.id, p.idsectie, left(p.nume, 40), left(p.prenume, 40), "
              "left(p.marca, 10), $2, $3, ") +
            valori.join(u',') + QStringLiteral(", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, n.norma * ") + nrZile +
            QStringLiteral(", n.norma * ") + nrZile + QStringLiteral(", false from ") + dm->PrefixSchema + QStringLiteral("personal p ") + norma +
            QStringLiteral("where p.idsectie = $1 order by p.nume, p.prenume, p.id"),
        parametri);
    // The section's splits, a day worked a row at its norm, as one plain
    // insert. A day another workstation split after the delete above (a
    // row the delete did not see) meets the key, and the insert waits for
    // a split being saved: the insert is then taken back and the splits are
    // written around that row, which is prepared all the same, so that the
    // sheet starts again. That way costs twice the plain insert, for the
    // rare sheet that needs it (bench/bench_foaie_prezenta).
    const QString defalcari = sql("insert into :schema.justificari (idpers, ziua, lucr, suplim1, suplim2, nem, noapte, "
                                  "ivr, stp) select p.id, z, n.norma, 0, 0, 0, 0, 0, 0 from :schema.personal p ") +
                              norma + QStringLiteral("cross join unnest($2::integer[]) z where p.idsectie = $1 and "
                                                     "n.norma <> 0 order by p.id, z");
    const TPgParams sectiaSiZilele{numar(idsectie), tablou(zileLucrate)};
    // PostgreSQL refuses further statements in a transaction after one has failed. The inner guard
    // limits the undoing to this insert, so the deletes and the new sheet rows above still stand
    // when the catch block goes on.
    try {
        TransactionGuard doarAle(*dm->db);
        dm->db->ExecuteParams(defalcari, sectiaSiZilele);
        doarAle.Commit();
    } catch (const EZSQLException& e) {
        // 23505 is PostgreSQL's unique violation, the one failure the second way can deal with;
        // any other goes up to the caller before the outer Commit.
        if (e.SQLState != QLatin1String("23505"))
            throw;
        // The insert passes over the days already present and the update then resets those to the
        // plain norm. "is distinct from" treats NULL as a comparable value, so a row with only
        // intarzieri filled is still reset, and rows already right are not rewritten.
        dm->db->ExecuteParams(defalcari + QStringLiteral(" on conflict do nothing"), sectiaSiZilele);
        dm->db->ExecuteParams(sql("update :schema.justificari j set lucr = n.norma, suplim1 = 0, suplim2 = 0, nem = 0, "
                                  "noapte = 0, ivr = 0, stp = 0, intarzieri = null from :schema.personal p ") +
                                  norma + QString::fromUtf8("where j.idpers = p.id and p.idsectie = $1 and n.norma <> 0 and "
                                            "j.ziua = any($2::integer[]) and (j.lucr, j.suplim1, j.suplim2, j.nem, j.noapte, "
                                            "j.ivr, j.stp, j.intarzieri) is distinct from (n.norma, 0, 0, 0, 0, 0, 0, null)"),
                              sectiaSiZilele);
    }
    tranzactie.Commit();
}

QString FiltruFoaie(int idsect, bool trelmax)
{
    QString f = QStringLiteral("idsect = '%1' and luna  = %2  and anul  = %3").arg(idsect).arg(dm->LunaCurenta).arg(dm->AnulCurent);
    if (trelmax)
        f += QStringLiteral(" and plecat = false");
    return f;
}

// A row is returned when either of two sums fails: the hours worked against their parts, or the
// month's hours against the daily norm times the working days. With norm 8 and 22 days the second
// expects 176, so 160 worked and 16 not worked pass, while 160 and 8 are listed. NULL amounts
// count as 0, and a missing norm as 8.
QList<int> RanduriAnomalii(int idsect, bool trelmax, int zileLucratoare)
{
    // Time off is part of the month's hours except for the time clock,
    // whose sheets carry it elsewhere.
    const QString invoiri = trelmax ? QString() : QStringLiteral(" + coalesce(pr.invoire_retribuita, 0) + coalesce(pr.invoire_neretribuita, 0)");
    const TPgResult r = dm->db->ExecuteParams(
        sql("select pr.id from :schema.prezenta pr left join :schema.personal pe on pe.id = pr.idpers "
            "where pr.idsect = $1 and pr.luna = $2 and pr.anul = $3 and ("
            "coalesce(pr.total_lucrate, 0) <> coalesce(pr.total_lucrate_norma, 0) + coalesce(pr.noapte, 0) "
            "+ coalesce(pr.invoire_retribuita, 0) + coalesce(pr.invoire_neretribuita, 0) + coalesce(pr.suplim1, 0) "
            "+ coalesce(pr.stopproductie, 0) + coalesce(pr.oresd, 0) + coalesce(pr.suplim2, 0) "
            "or coalesce(pr.total_lucrate_norma, 0)") +
            invoiri +
            QStringLiteral(" + coalesce(pr.total_nelucrate, 0) <> round(coalesce(pe.orepezi, 8)) * $4) order by pr.id"),
        {numar(idsect), numar(dm->LunaCurenta), numar(dm->AnulCurent), numar(zileLucratoare)});
    QList<int> id;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        id << intreg(r, i, 0);
    return id;
}

QString FiltruAnomalii(int idsect, bool trelmax, int zileLucratoare)
{
    QStringList id;
    for (int v : RanduriAnomalii(idsect, trelmax, zileLucratoare))
        id << QString::number(v);
    // SQL does not accept an empty "in ()", so an id that no row is expected to have stands in and
    // the filter shows nothing.
    if (id.isEmpty())
        id << QStringLiteral("-1");
    // The section filter is asked for with false even for the time clock, so the condition on
    // plecat does not hide a row that RanduriAnomalii found.
    return FiltruFoaie(idsect, false) + QStringLiteral(" and id in (") + id.join(u',') + u')';
}

// Collects the ids in the order of the dataset's rows, which are numbered from 1, and puts the
// current row back at the end if there was one. A closed dataset gives an empty list.
QList<int> RanduriAfisate(TDataSet* ds)
{
    QList<int> id;
    if (!ds->Active())
        return id;
    const int pozitie = ds->RecNo();
    for (int r = 1; r <= ds->RecordCount(); ++r)
        id << ds->ValueAt(r, ds->FieldByName(QStringLiteral("id")).Index()).toInt();
    if (pozitie > 0)
        ds->SetRecNo(pozitie);
    return id;
}

int PreiaPrezenta(const QList<int>& randuri, bool trelmax, bool zabrel)
{
    // Days are hours divided by the daily norm, the remainder dropped; an
    // employee with no norm (or none found) counts 8 hours a day.
    const bool nelucrateCaCfs = trelmax && !zabrel;
    TransactionGuard tranzactie(*dm->db);
    // The result counts salarizare rows updated, not ids passed: a sheet row whose employee has no
    // salarizare row this month adds nothing. As an example of the days, 20 hours of co at 8 a day
    // give 2. For piece-work employees orelucrate_regie is left as it was.
    const int scrise = dm->db->Exec(
        sql("with r as (select pr.*, coalesce(nullif(round(pe.orepezi)::integer, 0), 8) as h, "
            "coalesce(pe.inacord, false) as acord from :schema.prezenta pr left join :schema.personal pe "
            "on pe.id = pr.idpers where pr.id = any($1::integer[])) "
            "update :schema.salarizare s set orelucrate = coalesce(r.total_lucrate_norma, 0), "
            "orenoapte = coalesce(r.noapte, 0), oreinvoire = coalesce(r.invoire_neretribuita, 0), "
            "zlp = coalesce(r.invoire_retribuita, 0) / r.h, oresup1 = coalesce(r.suplim1, 0), "
            "oresup2 = coalesce(r.suplim2, 0), oresd = coalesce(r.oresd, 0), "
            "orenemotivate = coalesce(r.orenemotivate, 0), zileco = coalesce(r.co, 0) / r.h, "
            "zilecfs = (case when $4 then coalesce(r.orenel, 0) else coalesce(r.cfs, 0) end) / r.h, "
            "zilenel = case when $4 then s.zilenel else coalesce(r.orenel, 0) / r.h end, "
            "zile_st = (case when $5 then coalesce(r.stopproductie, 0) else coalesce(r.st, 0) end) / r.h, "
            "zile_crestere_copil = coalesce(r.cc, 0) / r.h, "
            "ore_suplimentare_neplatite = coalesce(r.suplimneplatite, 0), "
            "orelucrate_regie = case when r.acord then s.orelucrate_regie else coalesce(r.total_lucrate_norma, 0) end "
            "from r where s.idpers = r.idpers and s.luna = $2 and s.anul = $3"),
        {QString::fromUtf8(tablou(randuri)), dm->LunaCurenta, dm->AnulCurent, nelucrateCaCfs, trelmax});
    tranzactie.Commit();
    return scrise;
}

// Counts each employee's days that earn a ticket, lowers the count when the gross falls short of
// the minimum due for the hours present, and stores both results. The lowering applies to the time
// clock's sheets only; for the others retinute, minim and brut stay 0 and so do the amounts
// written from them.
int CalculeazaTichete(const QList<int>& randuri, bool trelmax, bool zabrel)
{
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const TPgResult par = dm->db->ExecuteParams(
        sql("select coalesce(zilelucratoare, 0), coalesce(oreminimtichet, 0), salminim, tichetbrut from "
            ":schema.parametri where luna = $1 and anul = $2 order by id limit 1"),
        {numar(luna), numar(anul)});
    // Without a parameter row for the month nothing is written, and the tickets stored earlier
    // stay.
    if (PQntuples(par.get()) == 0)
        return 0;
    const int zileLucratoare = intreg(par, 0, 0), oreMinim = intreg(par, 0, 1);
    const Currency salMinim = bani(par, 0, 2), tichetBrut = bani(par, 0, 3);

    QStringList coloane;
    // Hours and code are selected in pairs after six leading columns, so day d has its hours at 6
    // + 2 * (d - 1) and its code one further: 6 and 7 for day 1, 66 and 67 for day 31. Another
    // leading column would have to change the 6 below.
    for (int d = 1; d <= 31; ++d)
        coloane << QStringLiteral("pr.minute_%1").arg(d) << QStringLiteral("pr.causal_%1").arg(d);
    const TPgResult r = dm->db->ExecuteParams(
        QString::fromUtf8("select pr.idpers, pe.orepezi, coalesce(pr.invoire_retribuita, 0), coalesce(pr.co, 0), "
          "coalesce(pr.total_lucrate_norma, 0), coalesce(pr.invoire_neretribuita, 0), ") +
            coloane.join(u',') + sql(" from :schema.prezenta pr left join :schema.personal pe on pe.id = pr.idpers "
                                     "where pr.id = any($1::integer[]) order by pr.nume, pr.prenume, pr.id"),
        {tablou(randuri)});

    const int zile = zileInLuna(luna, anul);
    int scrise = 0;
    TransactionGuard tranzactie(*dm->db);
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const int idpers = intreg(r, i, 0);
        // Working days Monday to Friday coded worked with enough hours.
        int n = 0;
        for (int d = 1; d <= zile; ++d) {
            const int c = 6 + 2 * (d - 1);
            // The NULL test matters when oreMinim is 0: intreg reads NULL as 0, and a day without
            // hours would then pass.
            if (ZiSaptamana(d, luna, anul) <= 5 && text(r, i, c + 1).trimmed() == QLatin1String("LUC") &&
                !PQgetisnull(r.get(), i, c) && intreg(r, i, c) >= oreMinim)
                ++n;
        }
        // The month's working days from the parameters are the upper limit, even if more days are
        // coded as worked.
        n = std::min(n, zileLucratoare);
        qint64 retinute = 0, minim = 0, brut = 0;
        if (trelmax) {
            const Currency h = PQgetisnull(r.get(), i, 1) ? Currency(8) : bani(r, i, 1);
            qint64 orePrezent = intreg(r, i, 2) + intreg(r, i, 3) + intreg(r, i, 4);
            if (!zabrel)
                orePrezent += intreg(r, i, 5);
            // The minimum wage due for the hours present, whole lei.
            const qint64 numitor = qint64(zileLucratoare) * h.Raw();
            // Both money values are raw, so their scale cancels and whole lei remain, the fraction
            // dropped: 800 over 20 days of 8 hours, with 80 hours present, gives 400. A norm or a
            // day count of 0 makes the minimum 0 instead of dividing by zero.
            minim = numitor > 0 ? salMinim.Raw() * orePrezent / numitor : 0;
            const RandCalcul calcul = extra_dm->CalculPersoana(idpers);
            brut = calcul.Suma(QStringLiteral("salbrut")) - calcul.Suma(QStringLiteral("suma_cmu")) - calcul.Suma(QStringLiteral("suma_cmru")) -
                   calcul.Suma(QStringLiteral("suma_cma")) - calcul.Suma(QStringLiteral("suma_cmr")) - calcul.Suma(QStringLiteral("suma_cml")) -
                   calcul.Suma(QStringLiteral("suma_tichete_compensate"));
            if (brut < minim && tichetBrut.Raw() > 0) {
                // The shortfall is turned into a number of tickets, rounded half up: 25 lei at 9 a
                // ticket are 2.78, so 3 are withheld. The test on tichetBrut above keeps the
                // divisor from being 0.
                retinute = impartireRotunjita((minim - brut) * Currency(1).Raw(), tichetBrut.Raw());
                n -= int(retinute);
            }
        }
        // More tickets may be withheld than were earned; the count stops at 0 while retinute keeps
        // the full number.
        n = std::max(n, 0);
        // The value of the withheld tickets, half up to whole lei: 3 at 9.30 make 27.90, so 28.
        const qint64 compensate = (tichetBrut.Raw() * retinute + Currency(1).Raw() / 2) / Currency(1).Raw();
        // Tickets already given in advance are taken off the count. A row whose advance exceeds
        // the count is not updated at all, so numartichete does not go negative, and such a row is
        // missing from the returned total.
        scrise += dm->db->Exec(
            sql("update :schema.salarizare set numartichete = $4 - coalesce(nrtichete_avans, 0), tichete_retinute = $5, "
                "suma_tichete_compensate = $6, suma_compensare_n = $7 where idpers = $1 and luna = $2 and anul = $3 "
                "and coalesce(nrtichete_avans, 0) <= $4"),
            {idpers, luna, anul, n, retinute, compensate, brut < minim ? minim - brut : 0});
    }
    tranzactie.Commit();
    return scrise;
}

// The path hangs on the process's working directory at the moment of the call.
QString CaleOreDbf() { return QDir::current().filePath(QStringLiteral("Data/ore.dbf")); }

// Writes one record for each sheet row of the month, over all sections, and returns how many. The
// rows are read once, put in order separately and then picked from the result by index.
int ExportaOre(const QString& cale)
{
    const TPgResult r = dm->db->ExecuteParams(
        sql("select marca, coalesce(total_lucrate, 0), suplimneplatite_, nume, prenume, id from :schema.prezenta "
            "where luna = $1 and anul = $2 order by nume, prenume, id"),
        {numar(dm->LunaCurenta), numar(dm->AnulCurent)});
    // By the names as the file writes them, then by row.
    std::vector<RandSubNume> ordine;
    // One entry is added per result row, in the same order, because the indexes OrdineaSubNume
    // gives back are used below as row numbers of r.
    for (int i = 0; i < PQntuples(r.get()); ++i)
        ordine.push_back({0, PQgetisnull(r.get(), i, 3) ? QString() : text(r, i, 3),
                          PQgetisnull(r.get(), i, 4) ? QString() : text(r, i, 4), intreg(r, i, 5)});
    // The outside program's own file keeps its fields and widths; a missing
    // one gets the usual fields. The marca is the person's number, the
    // hours an amount no row has below zero.
    FisierDbf f;
    f.nume = QFileInfo(cale).fileName();
    f.structuraDin = cale;
    f.campuri = {{QStringLiteral("MARCA"), 'N', 10, 0}, {QStringLiteral("T31"), 'N', 12, 2},
                 {QStringLiteral("NUME"), 'C', 40, 0}, {QStringLiteral("PRENUME"), 'C', 40, 0}};
    RegulaCamp ore;
    ore.fel = FelCamp::Suma;
    f.reguli.insert(QStringLiteral("T31"), ore);
    // Every row as it stands: a name the card leaves empty (a family name
    // alone) is written empty, which the outside program takes.
    const RegulaCamp nume{FelCamp::Nume, 0, {}, false, false};
    f.reguli.insert(QStringLiteral("NUME"), nume);
    f.reguli.insert(QStringLiteral("PRENUME"), nume);
    f.persoaneDupaCnp = false;
    // The hours are total_lucrate plus suplimneplatite_, where NULL adds nothing: 168 and 4.5 make
    // 172.5, within the two decimals of T31.
    for (int i : OrdineaSubNume(*dm->db, ordine, CodePage::Windows1250))
        f.inregistrari.push_back({{QStringLiteral("marca"), text(r, i, 0)},
                                  {QStringLiteral("t31"), (Currency(intreg(r, i, 1)) + bani(r, i, 2)).ToString(2)},
                                  {QStringLiteral("nume"), text(r, i, 3)},
                                  {QStringLiteral("prenume"), text(r, i, 4)}});
    ScrieFisiereDbf(QFileInfo(cale).absolutePath(), {f}, {},
                    QStringLiteral("Fisierul %1 nu a fost modificat. Valori care nu pot intra in el:").arg(f.nume));
    return int(f.inregistrari.size());
}

}  // namespace timesheet
