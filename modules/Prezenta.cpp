/*
 * Turns the daily results of an outside attendance database into one month row of prezenta per
 * employee. CitesteZi makes numbers of a raw result, CalculeazaPrezenta sums one person's days
 * into hours by kind and a code for each day, and ImportaPrezenta joins the two to the employees
 * through the code built by CodExtern. The outside rows are all read and checked before the
 * transaction starts, so a bad one stops the run with the old rows in place. Inside it the site
 * list is replaced whole, and prezenta for the open month only. The site rows must be inserted
 * before the employees, whose rows use their ids.
 */
#include "modules/Prezenta.h"

#include "modules/Blocare.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "shell/uTrelmax_dm.h"
#include "shell/udm.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace modules {

// Rounds to the nearest hour with halves up: 29 minutes give 0, 30 give 1, 89 give 1 and 90 give
// 2. Floor, not truncation, keeps this step even below zero, where -31 gives -1.
int Ore(int minute) { return int(std::floor((minute + 30) / 60.0)); }

// Pads to six digits after the fixed 001, so marca 123 gives 001000123. A longer number would
// lengthen the code, and a negative one would put its sign inside; ImportaPrezenta refuses both
// beforehand.
QString CodExtern(long long marca) { return QStringLiteral("001%1").arg(marca, 6, 10, QLatin1Char('0')); }

// On false, eroare holds the message to show and zi may be filled only in part, so the caller must
// not use it.
bool CitesteZi(const RandRisultati& r, ZiPontata& zi, QString& eroare)
{
    zi = ZiPontata();
    zi.data = r.data;
    zi.sediu = r.sedeappa;
    // The whole trimmed text must be an integer, so a blank one fails as well. The message quotes
    // at most 20 characters of it, and shows a question mark for an invalid date.
    const auto numar = [&](const QString& text, int& v, const QString& camp) {
        bool ok = false;
        v = text.trimmed().toInt(&ok);
        if (!ok)
            eroare = QStringLiteral("Rezultatul din %1 al codului %2 are in %3 \"%4\", care nu este un numar intreg.")
                         .arg(r.data.isValid() ? r.data.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("?"),
                              r.codicemecca.trimmed(), camp, text.left(20));
        return ok;
    };
    // A blank profile is allowed and leaves the value a new ZiPontata has; the causes and minutes
    // below have no such exception.
    if (!r.codprofilo.trimmed().isEmpty() && !numar(r.codprofilo, zi.profil, QStringLiteral("CODPROFILO")))
        return false;
    // The ten slots are read as pairs, cause i with minutes i. Reading stops at the first bad
    // text, so the message names that one field.
    for (int i = 0; i < 10; ++i)
        if (!numar(r.causale[size_t(i)], zi.cauza[size_t(i)], QStringLiteral("causale_%1").arg(i))
            || !numar(r.risultato[size_t(i)], zi.minute[size_t(i)], QStringLiteral("risultato_%1").arg(i)))
            return false;
    if (!r.data.isValid()) {
        eroare = QStringLiteral("Un rezultat al codului %1 nu are data.").arg(r.codicemecca.trimmed());
        return false;
    }
    return true;
}

// Expects the days of one person. Entries outside the given month are passed over, and with an
// empty list every hour count is 0 and no day has a code. Kinds summed in minutes are rounded once
// at the end, the others slot by slot, so the two groups can differ for the same minutes.
RandPrezentaCalculat CalculeazaPrezenta(const std::vector<ZiPontata>& zile, int an, int luna, int norma)
{
    RandPrezentaCalculat rez;
    // Sized 32 so that the day of the month, 1 to 31, is the index itself; element 0 is not used.
    std::array<int, 32> lucrat{}, minuteZi{};
    std::array<QString, 32> cod;
    // Minutes by kind.
    int laNorma = 0, stop = 0, nemotivat = 0, odihna = 0, supl2 = 0, medical = 0, maternitate = 0, crestere = 0,
        supl1 = 0, nel = 0;
    double neplatite = 0;
    // Hours by kind, each slot rounded apart.
    int oreNorma = 0, neretribuita = 0, retribuita = 0, sd = 0, noapte = 0, lucrate = 0;
    bool profil = false;
    for (const ZiPontata& z : zile) {
        const int d = z.data.day();
        if (z.data.year() != an || z.data.month() != luna)
            continue;
        // Set anew by every counted day, so the last one in the list decides which rule for
        // suplim1 applies to the whole month.
        profil = z.profil == 213 || z.profil == 301 || z.profil == 302 || z.profil == 303 || z.profil == 308;
        // Starts again for each day and turns true once a slot with cause 1 has been met, so the
        // order of the slots matters to causes 30 and 31.
        bool cuNorma = false;
        for (size_t i = 0; i < 10; ++i) {
            const int m = z.minute[i];
            switch (z.cauza[i]) {
            case 1:
                laNorma += m;
                oreNorma += Ore(m);
                lucrat[size_t(d)] += m;
                cuNorma = true;
                break;
            case 29: stop += m; break;
            case 30:
            // After norm time in the same day, one minute less makes a half hour round down. With
            // 450 minutes of norm, Ore gives 8; 30 minutes of leave then give Ore(29) = 0, and the
            // day stays at 8 hours instead of becoming 9.
            case 31: neretribuita += cuNorma ? Ore(m - 1) : Ore(m); break;
            case 37: nemotivat += m; break;
            case 100: retribuita += Ore(m); break;
            case 101: odihna += m; break;
            case 102:
            case 304:
                supl2 += m;
                lucrat[size_t(d)] += m;
                break;
            case 200: medical += m; break;
            case 210: maternitate += m; break;
            case 211: crestere += m; break;
            case 300:
                supl1 += m;
                lucrat[size_t(d)] += m;
                break;
            case 301:
            case 302:
                sd += Ore(m);
                lucrat[size_t(d)] += m;
                break;
            case 303: neplatite += m; break;
            case 400: noapte += Ore(m); break;
            case 501: nel += m; break;
            default: break;
            }
        }
        // The day by its first part: worked when what was worked covers it.
        const int c0 = z.cauza[0], m0 = z.minute[0], w = lucrat[size_t(d)];
        // With cause 101 for 480 minutes first and 60 minutes of cause 300 after it, w is 60 and
        // the day keeps the code of its first slot. With 480 minutes of cause 1 first, w is at
        // least 480 and the day is LUC. The test for w > 0 keeps a day with nothing worked and no
        // minutes in its first slot from counting as worked.
        if (w >= m0 && w > 0) {
            cod[size_t(d)] = QStringLiteral("LUC");
            minuteZi[size_t(d)] = w;
            lucrate += Ore(w);
            continue;
        }
        const char* c = nullptr;
        switch (c0) {
        case 0:
        case 35: c = "LI"; break;
        case 29: c = "ST"; break;
        case 30:
        case 31: c = "IVN"; break;
        case 37: c = "N"; break;
        case 100: c = "IR"; break;
        case 101: c = "CO"; break;
        case 104: c = "SL"; break;
        case 200: c = "BO"; break;
        case 210: c = "MT"; break;
        case 211: c = "CC"; break;
        case 220: c = "AM"; break;
        case 501: c = "NL"; break;
        // A first cause with no code here leaves the day's code empty and its minutes at 0, though
        // its slots have already gone into the sums above.
        default: break;
        }
        if (c) {
            cod[size_t(d)] = QString::fromLatin1(c);
            minuteZi[size_t(d)] = m0;
        }
    }
    const int zileLuna = QDate(an, luna, 1).daysInMonth();
    for (int k = 1; k <= zileLuna; ++k) {
        // The result arrays start at 0, so day k goes to element k - 1.
        rez.ore[size_t(k - 1)] = Ore(minuteZi[size_t(k)]);
        QString c = cod[size_t(k)];
        // A free day of the weekend with less than an hour is its weekend day.
        if (c == u"LI" && minuteZi[size_t(k)] / 60 == 0) {
            // Qt numbers the days from Monday as 1, so 7 is Sunday and 6 is Saturday. On a weekday
            // the code stays LI, as it does on a weekend day with 60 minutes or more.
            const int zi = QDate(an, luna, k).dayOfWeek();
            if (zi == 7)
                c = QStringLiteral("D");
            else if (zi == 6)
                c = QStringLiteral("S");
        }
        rez.cod[size_t(k - 1)] = c;
    }
    rez.noapte = noapte;
    rez.invoireRetribuita = retribuita;
    rez.invoireNeretribuita = neretribuita;
    rez.oresd = sd;
    // Rounded from the month's sum: two slots of 30 minutes give Ore(60) = 1 here, while in
    // oreNorma, rounded slot by slot, they give 2.
    rez.suplim2 = Ore(supl2);
    rez.orenel = Ore(nel);
    rez.orenemotivate = Ore(nemotivat);
    rez.suplimneplatite = Ore(int(neplatite));
    // The same minutes without rounding to whole hours: 100 minutes are 2 in the field above and
    // 1.67 here once stored with two decimals.
    rez.suplimneplatiteExact = neplatite / 60.0;
    rez.stopproductie = Ore(stop);
    rez.totalLucrate = lucrate;
    rez.co = Ore(odihna);
    rez.bo = Ore(medical);
    rez.lehuzie = Ore(maternitate);
    rez.cc = Ore(crestere);
    // The hours not worked, rounded by kind and then added; totalNelucrate below is made of the
    // same nine terms.
    const int u = Ore(odihna) + Ore(medical) + Ore(maternitate) + Ore(crestere) + Ore(stop) + retribuita + neretribuita
        + Ore(nemotivat) + Ore(nel);
    // For the listed profiles, what exceeds the month's norm becomes suplim1. With 10080 minutes
    // of cause 1, which are 168 hours, 8 hours not worked and a norm of 168, it is 176 - 168 = 8.
    // The division drops a started hour. In the other cases suplim1 comes from the minutes of
    // cause 300.
    rez.suplim1 = profil && laNorma / 60 + u > norma ? laNorma / 60 + u - norma : Ore(supl1);
    rez.totalLucrateNorma = profil ? oreNorma - rez.suplim1 : oreNorma;
    rez.totalNelucrate = rez.co + rez.bo + rez.lehuzie + rez.cc + rez.stopproductie + rez.invoireRetribuita
        + rez.invoireNeretribuita + rez.orenemotivate + rez.orenel;
    return rez;
}

RezultatPrezenta ImportaPrezenta(BazaPrezenta& baza)
{
    const int an = dm->AnulCurent, luna = dm->LunaCurenta;
    // Everything the outside database holds is read and checked before a
    // row here changes.
    const std::vector<RandRisultati> randuri = baza.Risultati();
    QStringList sedii;
    QHash<QString, std::vector<ZiPontata>> peCod;
    QHash<QString, QString> primulSediu;
    for (const RandRisultati& r : randuri) {
        // Collected before the month is tested, so a site that appears only in other months still
        // gets its row. Spellings that differ in letter case count as separate sites here.
        if (!sedii.contains(r.sedeappa))
            sedii << r.sedeappa;
        ZiPontata z;
        QString eroare;
        // The check also comes before the month filter: an unreadable result of another month
        // stops the import too.
        if (!CitesteZi(r, z, eroare))
            throw std::runtime_error(eroare.toStdString());
        if (z.data.year() != an || z.data.month() != luna)
            continue;
        const QString cod = r.codicemecca.trimmed();
        // The first result of the month, in the order the database gave them, decides the person's
        // site.
        if (!primulSediu.contains(cod))
            primulSediu.insert(cod, r.sedeappa);
        peCod[cod].push_back(z);
    }

    struct Angajat {
        int id = 0, idsectie = 0;
        QString nume, prenume, marca, functia;
        double orepezi = 0;
        bool plecat = false;
    };
    std::vector<Angajat> angajati;
    int zileLucratoare = 0;
    {
        TZQuery q(nullptr, QStringLiteral("qPrezentaAngajati"));
        q.Connection = dm->db;
        // The left join keeps employees without a section, with idsectie 0. The outer coalesce
        // makes plecat false for them, since comparing a missing tip with 0 gives null.
        q.SQL.SetText(QStringLiteral("select p.id, coalesce(p.idsectie, 0) as idsectie, p.nume, p.prenume, p.marca, "
                                     "p.functia, coalesce(p.orepezi, 0)::float8 as orepezi, "
                                     "coalesce(s.tip = 0, false) as plecat from %1personal p "
                                     "left join %1sectii s on s.id = p.idsectie order by p.nume, p.prenume, p.id")
                          .arg(dm->PrefixSchema));
        q.Open();
        for (; !q.Eof(); q.Next())
            angajati.push_back({q.FieldByName("id").AsInteger(), q.FieldByName("idsectie").AsInteger(),
                                q.FieldByName("nume").AsString(), q.FieldByName("prenume").AsString(),
                                q.FieldByName("marca").AsString(), q.FieldByName("functia").AsString(),
                                q.FieldByName("orepezi").AsFloat(), q.FieldByName("plecat").AsBoolean()});
        q.Close();
        q.SQL.SetText(QStringLiteral("select coalesce(zilelucratoare, 0) as z from %1parametri where luna = :luna "
                                     "and anul = :anul").arg(dm->PrefixSchema));
        q.ParamByName("luna").SetValue(luna);
        q.ParamByName("anul").SetValue(an);
        q.Open();
        // Without a parametri row for the month the working days are 0, and so is the norm
        // computed from them for each employee.
        zileLucratoare = q.IsEmpty() ? 0 : q.FieldByName("z").AsInteger();
    }

    RezultatPrezenta rez;
    rez.citite = int(randuri.size());
    TZConnection& db = *dm->db;
    TransactionGuard tranzactie(db);
    AsteaptaAltImport(db, "contracte_cercetare");
    const QString p = dm->PrefixSchema;
    db.Exec(QStringLiteral("delete from %1contracte_cercetare").arg(p), {});
    QHash<QString, int> idSediu;
    for (const QString& s : sedii) {
        TZQuery q(nullptr, QStringLiteral("qSediu"));
        q.Connection = dm->db;
        q.SQL.SetText(QStringLiteral("insert into %1contracte_cercetare(numar) values (:numar) returning id").arg(p));
        q.ParamByName("numar").SetValue(s);
        q.Open();
        const QString cheie = s.toLower();
        // Looked up without regard to letter case: if two spellings were inserted, the id of the
        // first one stands for both.
        if (!idSediu.contains(cheie))
            idSediu.insert(cheie, q.FieldByName("id").AsInteger());
    }
    // Limited to the open month, unlike the site list above, so the attendance of earlier months
    // remains.
    db.Exec(QStringLiteral("delete from %1prezenta where luna = $1 and anul = $2").arg(p), {luna, an});

    // The position in this list fixes the parameter number. The values in v must follow the same
    // order: 28 fixed ones, then two for each day, so causal_1 is $29 and a month of 30 days takes
    // 88 parameters.
    QStringList coloane{"idpers", "idsect", "nume", "prenume", "marca", "functia", "luna", "anul", "plecat", "noapte",
                        "invoire_retribuita", "invoire_neretribuita", "suplim1", "oresd", "suplim2", "orenel",
                        "orenemotivate", "suplimneplatite", "suplimneplatite_", "stopproductie", "total_lucrate",
                        "total_lucrate_norma", "co", "bo", "lehuzie", "cc", "total_nelucrate", "gresit"};
    const int zileLuna = QDate(an, luna, 1).daysInMonth();
    for (int k = 1; k <= zileLuna; ++k)
        coloane << QStringLiteral("causal_%1").arg(k) << QStringLiteral("minute_%1").arg(k);
    QStringList valori;
    // Positions 3 to 6 are nume, prenume, marca and functia, cut by the server to 40, 40, 10 and
    // 100 characters. A column added before them would shift these numbers.
    for (int i = 1; i <= coloane.size(); ++i)
        valori << (i == 3 || i == 4 ? QStringLiteral("left($%1, 40)").arg(i)
                   : i == 5         ? QStringLiteral("left($%1, 10)").arg(i)
                   : i == 6         ? QStringLiteral("left($%1, 100)").arg(i)
                                    : QStringLiteral("$%1").arg(i));
    const QString insert = QStringLiteral("insert into %1prezenta(%2) values (%3)")
                               .arg(p, coloane.join(u','), valori.join(u','));
    for (const Angajat& a : angajati) {
        bool ok = false;
        const long long marca = a.marca.trimmed().toLongLong(&ok);
        // The text is read as a number, so "0042" and "42" lead to the same code, 001000042. A
        // marca with letters cannot form a code; the employee is listed in sarite and gets no row.
        if (!ok || marca < 0 || marca > 999999) {
            rez.sarite << QStringLiteral("%1 %2 (marca \"%3\" nu este un numar de cel mult 6 cifre)")
                              .arg(a.nume, a.prenume, a.marca);
            continue;
        }
        const QString cod = CodExtern(marca);
        // An employee with no daily hours, null or 0, is counted at 8.
        const double orepezi = a.orepezi == 0 ? 8 : a.orepezi;
        // 21 working days at 8 hours give 168; at 6.5 hours they give 136.5, which lround takes to
        // 137.
        const int norma = int(std::lround(zileLucratoare * orepezi));
        // A code with no results gives an empty list, so the employee still gets a row, with zero
        // hours.
        const RandPrezentaCalculat r = CalculeazaPrezenta(peCod.value(cod), an, luna, norma);
        const auto sediu = idSediu.constFind(primulSediu.value(cod).toLower());
        // The site's id goes into idsect when one was found for the code; otherwise the employee's
        // own section is used.
        QVariantList v{a.id,
                       sediu != idSediu.constEnd() ? *sediu : a.idsectie,
                       a.nume,
                       a.prenume,
                       a.marca,
                       a.functia,
                       luna,
                       an,
                       a.plecat,
                       r.noapte,
                       r.invoireRetribuita,
                       r.invoireNeretribuita,
                       r.suplim1,
                       r.oresd,
                       r.suplim2,
                       r.orenel,
                       r.orenemotivate,
                       r.suplimneplatite,
                       QString::number(r.suplimneplatiteExact, 'f', 2),
                       r.stopproductie,
                       r.totalLucrate,
                       r.totalLucrateNorma,
                       r.co,
                       r.bo,
                       r.lehuzie,
                       r.cc,
                       r.totalNelucrate,
                       false};
        // Each day adds its code and then its hours, in the order causal_k, minute_k. The minute
        // columns thus receive whole hours, as rounded by Ore.
        for (int k = 0; k < zileLuna; ++k)
            v << r.cod[size_t(k)] << r.ore[size_t(k)];
        db.Exec(insert, v);
        ++rez.scrise;
    }
    // Until this point the deletes and inserts can still be undone together, so a failed insert
    // for one employee leaves the earlier site list and month in place.
    tranzactie.Commit();
    return rez;
}

}  // namespace modules
