/*
 * Brings the month's minutes and randament from min.dbf into the payroll rows of the open month.
 * ImportaMinDbf works in a fixed order: the month's norm from the parameters, the file read and
 * checked, the people it names fetched in one query, then one update per accepted record inside a
 * single transaction. CalculeazaAcord does the arithmetic on plain values, apart from the
 * database. A fault in the norm or the file raises an exception before the first update, while a
 * person who cannot be computed only adds a line to the skipped list.
 */
#include "modules/MinDbf.h"

#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/files/DbfTable.h"
#include "shell/udm.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <stdexcept>

namespace modules {

// For amounts of zero or more a half goes up: 2.5 gives 3 and 2.4 gives 2.
long long Rotunjeste(double x) { return (long long)std::trunc(x + 0.5); }

// Divides by orepezi and by zileLucratoare, so the caller must rule out zero in both. Each part is
// rounded before it is added, so baza is the exact sum of the whole amounts returned.
AcordIesire CalculeazaAcord(const AcordIntrare& in)
{
    AcordIesire o;
    // Twenty minutes of pause for each full day's hours outside regie: 168 hours worked, 8 of them
    // regie, at 8 a day give 160 * 20 / 8 = 400.
    o.minPauza = Rotunjeste((in.orelucrate - in.orelucrateRegie) * 20 / in.orepezi);
    // The month's norm in minutes, which turns salbaza into a rate: 8 hours over 21 days make
    // 10080, so a salbaza of 4032 pays 160 for 400 minutes of pause.
    const double minuteLuna = in.orepezi * in.zileLucratoare * 60;
    o.valoareRegie = Rotunjeste(double(in.salbaza) * in.minRegie / minuteLuna);
    o.valoarePauza = Rotunjeste(double(in.salbaza) * double(o.minPauza) / minuteLuna);
    o.baza = in.valMinAcord + o.valoareRegie + o.valoarePauza;
    const double r = in.randament, b = double(o.baza);
    // Up to August 2010 one threshold decides the bonus; from September 2010 the fixed steps 80,
    // 90 and 100 do, and prag and bonusDublu no longer count. With a baza of 3360 and a randament
    // of 95 the later rule gives 672, or 504 when normaPrescolar is 1.
    if (in.an < 2010 || (in.an == 2010 && in.luna < 9)) {
        // A randament equal to prag earns nothing. The tenth is rounded before doubling: a baza of
        // 3366 gives 337, then 674, not 673.
        if (r > in.prag)
            o.bonus = Rotunjeste(b * 0.1) * (in.bonusDublu ? 2 : 1);
    }
    else if (r >= 100)
        o.bonus = Rotunjeste(b * (in.normaPrescolar == 1 ? 0.20 : 0.30));
    else if (r >= 90)
        o.bonus = Rotunjeste(b * (in.normaPrescolar == 1 ? 0.15 : 0.20));
    else if (r >= 80)
        o.bonus = Rotunjeste(b * 0.10);
    return o;
}

// The result is 100 at 57.5 minutes per hour worked: 9200 minutes in 160 hours. The hours must not
// be zero.
double RandamentDinPrezenta(double minAcord, double oreLucrate) { return minAcord * 100 / (oreLucrate * 57.5); }

namespace {

struct Inregistrare {
    QString marca;
    double minAcord = 0, minRegie = 0, randament = 0;
    long long valMinAcord = 0, minNorm = 0;
};

// The fields of the file and how each is read.
void VerificaCampuri(const TDbfTable& t)
{
    // luna and anul are here because the month filter compares them with numbers; the rest are
    // read as numbers later.
    const char* const numerice[] = {"luna", "anul", "min_acord", "min_regie", "randament", "valminac", "min_norm"};
    // marca may be of any type, since it is read as text.
    if (!t.FindField(QStringLiteral("marca")))
        throw std::runtime_error("min.dbf nu are campul marca !");
    for (const char* c : numerice) {
        TDbfField* f = t.FindField(QString::fromLatin1(c));
        if (!f)
            throw std::runtime_error(QStringLiteral("min.dbf nu are campul %1 !").arg(QString::fromLatin1(c)).toStdString());
        if (f->FieldType() != 'N' && f->FieldType() != 'F')
            throw std::runtime_error(
                QStringLiteral("Campul %1 din min.dbf nu este numeric !").arg(QString::fromLatin1(c)).toStdString());
    }
}

}  // namespace

// With recalculeaza the stored randament comes from the attendance instead of the file. The result
// counts records, not people, and gives a reason for each one skipped.
RezultatMinDbf ImportaMinDbf(const QString& dosar, bool recalculeaza)
{
    const int an = dm->AnulCurent, luna = dm->LunaCurenta;
    const QString p = dm->PrefixSchema;
    TZQuery q(nullptr, QStringLiteral("qMinDbf"));
    q.Connection = dm->db;
    q.SQL.SetText(QStringLiteral("select coalesce(zilelucratoare, 0) as z, coalesce(prag_randament, 0)::float8 as p "
                                 "from %1parametri where luna = :luna and anul = :anul").arg(p));
    q.ParamByName("luna").SetValue(luna);
    q.ParamByName("anul").SetValue(an);
    q.Open();
    // A month without a parameters row and one with a null norm both end as 0 and are refused
    // below, before the norm can become a divisor.
    const int z = q.IsEmpty() ? 0 : q.FieldByName("z").AsInteger();
    const double prag = q.IsEmpty() ? 0 : q.FieldByName("p").AsFloat();
    q.Close();
    if (z == 0)
        throw std::runtime_error("Trebuie sa stabiliti mai intai norma lunii!");

    // The whole file, the month's records only, read and checked first.
    std::vector<Inregistrare> inregistrari;
    {
        TDbfTable t(nullptr, QStringLiteral("tMindbf"));
        t.DatabaseName = dosar;
        t.TableName = QStringLiteral("min.dbf");
        t.ReadOnly = true;
        if (!t.Exists())
            throw std::runtime_error("Nu gasesc min.dbf!");
        try {
            t.Open();
        }
        catch (const std::exception& e) {
            throw std::runtime_error(QStringLiteral("min.dbf nu poate fi citit: %1").arg(QString::fromUtf8(e.what())).toStdString());
        }
        // Must come before the filter and the reading loop, which both use these fields by name.
        VerificaCampuri(t);
        // A month filter that cannot be applied would take every month.
        try {
            t.SetFilter(QStringLiteral("luna = %1 and anul = %2").arg(luna).arg(an));
            t.SetFiltered(true);
            t.First();
        }
        catch (const std::exception& e) {
            throw std::runtime_error(
                QStringLiteral("Luna nu poate fi aleasa din min.dbf: %1").arg(QString::fromUtf8(e.what())).toStdString());
        }
        for (; !t.Eof(); t.Next()) {
            Inregistrare r;
            r.marca = t.FieldByName("marca").AsString().trimmed();
            r.minAcord = t.FieldByName("min_acord").AsFloat();
            r.minRegie = t.FieldByName("min_regie").AsFloat();
            r.randament = t.FieldByName("randament").AsFloat();
            r.valMinAcord = t.FieldByName("valminac").AsLargeInt();
            r.minNorm = t.FieldByName("min_norm").AsLargeInt();
            inregistrari.push_back(r);
        }
    }

    // The employees the file names, with their month row, the base salary
    // of each one's own statement and the attendance of the month, by marca
    // (case ignored): only they are computed, so someone the file leaves
    // out cannot stop the import.
    QJsonArray marci;
    // Upper case here, in the query and at the lookup below, so that all three agree on the key.
    for (const Inregistrare& r : inregistrari)
        marci.append(r.marca.toUpper());
    // areRand and arePrezenta tell a missing row from one holding zeros, which the query's
    // coalesce would otherwise make look alike.
    struct Persoana {
        int id = 0;
        QString nume;
        double orepezi = 0, orelucrate = 0, orelucrateRegie = 0;
        bool bonusDublu = false, areRand = false, arePrezenta = false;
        int normaPrescolar = 0;
        long long salbaza = 0;
        double oreDinPrezenta = 0;
        double randamentVechi = 0;
    };
    QHash<QString, Persoana> persoane;
    // The left joins keep a person who has no payroll or attendance row, so the import can skip
    // them by name instead of reporting an unknown marca.
    q.SQL.SetText(QStringLiteral(
        "select p.id, p.nume || ' ' || coalesce(p.prenume, '') as nume, upper(trim(p.marca)) as marca, "
        "coalesce(p.orepezi, 0)::float8 as orepezi, coalesce(p.bonus_dublu, false) as bonus_dublu, "
        "coalesce(p.normaprescolar, 0)::int as normaprescolar, s.id is not null as arerand, "
        "coalesce(s.orelucrate, 0)::float8 as orelucrate, coalesce(s.orelucrate_regie, 0)::float8 as orelucrate_regie, "
        "coalesce(s.randament, 0)::float8 as randament, "
        "coalesce(trunc(ca.salbaza), 0)::bigint as salbaza, pr.idpers is not null as areprezenta, "
        "(coalesce(pr.total_lucrate, 0) + coalesce(pr.suplimneplatite_, 0))::float8 as oreprezenta "
        "from %1personal p left join %1salarizare s on s.idpers = p.id and s.luna = :luna and s.anul = :anul "
        "left join lateral %1calcul_stat(-1, :luna, :anul, p.id, 0, 1) ca on true "
        "left join lateral (select * from %1prezenta x where x.idpers = p.id and x.luna = :luna and x.anul = :anul "
        "order by x.id limit 1) pr on true "
        "where upper(trim(p.marca)) in (select json_array_elements_text(cast(:marci as json))) order by p.id").arg(p));
    q.ParamByName("luna").SetValue(luna);
    q.ParamByName("anul").SetValue(an);
    q.ParamByName("marci").SetValue(QString::fromUtf8(QJsonDocument(marci).toJson(QJsonDocument::Compact)));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString marca = q.FieldByName("marca").AsString();
        // The rows come ordered by id, so when two people share a marca the lowest id is kept.
        if (persoane.contains(marca))
            continue;
        Persoana x;
        x.id = q.FieldByName("id").AsInteger();
        x.nume = q.FieldByName("nume").AsString().trimmed();
        x.orepezi = q.FieldByName("orepezi").AsFloat();
        x.bonusDublu = q.FieldByName("bonus_dublu").AsBoolean();
        x.normaPrescolar = q.FieldByName("normaprescolar").AsInteger();
        x.areRand = q.FieldByName("arerand").AsBoolean();
        x.orelucrate = q.FieldByName("orelucrate").AsFloat();
        x.orelucrateRegie = q.FieldByName("orelucrate_regie").AsFloat();
        x.randamentVechi = q.FieldByName("randament").AsFloat();
        x.salbaza = q.FieldByName("salbaza").AsLargeInt();
        x.arePrezenta = q.FieldByName("areprezenta").AsBoolean();
        x.oreDinPrezenta = q.FieldByName("oreprezenta").AsFloat();
        persoane.insert(marca, x);
    }
    q.Close();

    RezultatMinDbf rez;
    rez.citite = int(inregistrari.size());
    TZConnection& db = *dm->db;
    TransactionGuard tranzactie(db);
    for (const Inregistrare& r : inregistrari) {
        const auto it = persoane.constFind(r.marca.toUpper());
        if (it == persoane.constEnd()) {
            rez.sarite << QStringLiteral("marca %1 (nu exista salariatul)").arg(r.marca);
            continue;
        }
        const Persoana& x = *it;
        // The update would match no row for this person, yet scrise would still count it.
        if (!x.areRand) {
            rez.sarite << QStringLiteral("%1 (nu are salarizarea lunii)").arg(x.nume);
            continue;
        }
        // The pause and the money of the minutes are per hour of the day.
        if (x.orepezi <= 0) {
            rez.sarite << QStringLiteral("%1 (nu are ore pe zi)").arg(x.nume);
            continue;
        }
        AcordIntrare in;
        in.an = an;
        in.luna = luna;
        in.orelucrate = x.orelucrate;
        in.orelucrateRegie = x.orelucrateRegie;
        in.orepezi = x.orepezi;
        in.zileLucratoare = z;
        in.prag = prag;
        in.salbaza = x.salbaza;
        in.minRegie = r.minRegie;
        in.randament = r.randament;
        in.valMinAcord = r.valMinAcord;
        in.bonusDublu = x.bonusDublu;
        in.normaPrescolar = x.normaPrescolar;
        const AcordIesire o = CalculeazaAcord(in);
        // The bonus in o already rests on the file's randament; recalculeaza changes only the
        // value stored.
        double randament = r.randament;
        // Without attendance hours there is nothing to divide by, so the randament already in the
        // row is kept.
        if (recalculeaza)
            randament = x.arePrezenta && x.oreDinPrezenta != 0 ? RandamentDinPrezenta(r.minAcord, x.oreDinPrezenta)
                                                                : x.randamentVechi;
        const QString randamentText = QString::number(randament, 'f', 3);
        // Tested before the update, so an oversized value skips one record and the others go on.
        if (std::abs(randament) >= 10000 || std::abs(r.minAcord) > 2e9 || std::abs(r.minRegie) > 2e9) {
            rez.sarite << QStringLiteral("%1 (minute sau randament prea mari)").arg(x.nume);
            continue;
        }
        // Two records with the same marca update the same row: the later one stays, and both are
        // counted.
        db.Exec(QStringLiteral("update %1salarizare set min_acord = $1, min_regie = $2, min_pauza = $3, randament = $4, "
                               "bonus = $5, sumagarda1 = $6, val_min_acord = $7 where idpers = $8 and luna = $9 "
                               "and anul = $10").arg(p),
                {Rotunjeste(r.minAcord), Rotunjeste(r.minRegie), o.minPauza, randamentText, o.bonus, r.minNorm,
                 r.valMinAcord, x.id, luna, an});
        ++rez.scrise;
    }
    // Reached only when every update has run; an exception from one leaves the function before the
    // commit.
    tranzactie.Commit();
    return rez;
}

}  // namespace modules
