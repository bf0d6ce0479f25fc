/*
 * Turns the month's attendance codes into a headcount for each day and their sum, from which Text
 * derives the average. CalculeazaNumarMediu loads the chosen rows and the persons' daily shares
 * first, then goes person by person and day by day. Prezent and Repaus sort the codes: a present
 * day adds the share, a rest day looks backwards for a day to copy, and other codes add nothing.
 * Rows of earlier months are fetched when such a walk first needs them and kept for the rest of
 * the call.
 */
#include "payments/NumarMediu.h"

#include "payments/Comune.h"
#include "platform/db/ZConnection.h"
#include "shell/udm.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <map>

namespace payments {

namespace {

// The day codes of one attendance row and the person's daily share.
struct RandPrezenta {
    int idpers = 0;
    std::array<QString, 31> cod;
};

// INV counts on its own day but is missing from the shorter list tested in the walk back, so a
// rest day after INV adds nothing.
bool Prezent(const QString& c)
{
    return c == u"LUC" || c == u"CO" || c == u"IR" || c == u"INV";
}

bool Repaus(const QString& c) { return c == u"SL" || c == u"S" || c == u"D" || c == u"LI"; }

QString ColoaneZile()
{
    // Day z lands in result column z, after idpers in column 0; Citeste relies on that order.
    QString s;
    for (int z = 1; z <= 31; ++z)
        s += QStringLiteral(", causal_%1").arg(z);
    return s;
}

// A null code reads as an empty string, which is neither present nor rest. All 31 columns are read
// even for a short month, so callers must stop at the month's last day.
std::vector<RandPrezenta> Citeste(const TPgResult& r)
{
    std::vector<RandPrezenta> v;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        RandPrezenta p;
        p.idpers = QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
        for (int z = 0; z < 31; ++z)
            p.cod[size_t(z)] = QString::fromUtf8(PQgetvalue(r.get(), i, z + 1)).trimmed();
        v.push_back(p);
    }
    return v;
}

}  // namespace

QString NumarMediu::Text() const
{
    // A total of 315 over 30 days gives 10.5, written as 10.500 padded on the left to eight
    // characters; a month of zero days gives 0 instead of a division by zero.
    const double media = zile > 0 ? total / zile : 0;
    return QStringLiteral("%1").arg(media, 8, 'f', 3);
}

// For a month starting on Saturday (6), day 2 gives (6 + 2 - 1) % 7 = 0, Duminica.
QString NumeZi(int zi, int primaZi)
{
    static const char* const nume[] = {"Duminica", "Luni", "Marti", "Miercuri", "Joi", "Vineri", "Sambata"};
    // Sunday is 0 here, 7 in Qt.
    return QString::fromLatin1(nume[(primaZi % 7 + zi - 1) % 7]);
}

NumarMediu CalculeazaNumarMediu(const QList<int>& sectii, bool dupaSectiaCurenta)
{
    TZConnection& db = *dm->db;
    const int luna = dm->LunaCurenta, an = dm->AnulCurent;
    NumarMediu n;
    n.zile = QDate(an, luna, 1).daysInMonth();
    // The first form follows the section the person has now in personal, the second the section
    // stored on the attendance row; they differ for someone who has moved since. Both use $3, so
    // the parameter list stays the same.
    const QString conditie = dupaSectiaCurenta
                                 ? QStringLiteral("idpers in (select id from :s.personal where idsectie = any($3::int[]))")
                                 : QStringLiteral("idsect = any($3::int[])");
    const std::vector<RandPrezenta> randuri = Citeste(db.ExecuteParams(
        CuSchema(QStringLiteral("select idpers%1 from :s.prezenta where luna = $1 and anul = $2 and %2 order by id")
                     .arg(ColoaneZile(), conditie)),
        {QByteArray::number(luna), QByteArray::number(an), TablouIntregi(sectii).toUtf8()}));
    // The share of a full day of each person (hours of the contract over
    // the normal hours, at most 1); a person without a normal day counts
    // full days.
    QHash<int, double> cota;
    {
        const TPgResult r = db.Execute(CuSchema(QStringLiteral("select id, orepezi, orenormale from :s.personal")));
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const double ore = QByteArray(PQgetvalue(r.get(), i, 1)).toDouble();
            const double norma = QByteArray(PQgetvalue(r.get(), i, 2)).toDouble();
            // 4 hours of a normal 8 give 0.5, and 10 of 8 are cut to 1. With no normal day,
            // positive hours give 1 and zero hours give 0.
            cota.insert(QByteArray(PQgetvalue(r.get(), i, 0)).toInt(),
                        norma > 0 ? std::min(ore / norma, 1.0) : (ore > 0 ? 1.0 : 0.0));
        }
    }
    // A person's rows of earlier months, read once each.
    std::map<std::tuple<int, int, int>, std::vector<RandPrezenta>> anterioare;
    // An empty result is stored too, so a month without a row is not queried again. The flag
    // exista tells a missing row from a row whose code for that day is blank.
    auto codLa = [&](int idpers, const QDate& d, bool& exista) -> QString {
        auto cheie = std::make_tuple(idpers, d.month(), d.year());
        auto it = anterioare.find(cheie);
        if (it == anterioare.end())
            it = anterioare
                     .emplace(cheie, Citeste(db.ExecuteParams(
                                         CuSchema(QStringLiteral("select idpers%1 from :s.prezenta where idpers = $1 "
                                                                 "and luna = $2 and anul = $3 order by id limit 1")
                                                      .arg(ColoaneZile())),
                                         {QByteArray::number(idpers), QByteArray::number(d.month()),
                                          QByteArray::number(d.year())})))
                     .first;
        exista = !it->second.empty();
        return exista ? it->second.front().cod[size_t(d.day() - 1)] : QString();
    };
    for (const RandPrezenta& p : randuri) {
        // An attendance row whose person is not in personal has no share and is left out of the
        // count.
        if (!cota.contains(p.idpers))
            continue;
        const double c = cota.value(p.idpers);
        for (int z = 1; z <= n.zile; ++z) {
            const QString& cod = p.cod[size_t(z - 1)];
            double v = 0;
            if (Prezent(cod)) {
                v = c;
            } else if (Repaus(cod)) {
                // Back to the last day that was not a rest day; only a
                // worked, leave or paid-absence day carries over.
                QDate d = QDate(an, luna, z).addDays(-1);
                // A walk of more than a year back finds nothing to carry.
                for (int pas = 0; pas < 400; ++pas, d = d.addDays(-1)) {
                    bool exista = false;
                    // Days of the open month come from the row being counted, not from codLa,
                    // which leaves exista false; that is why the next test repeats the month
                    // comparison.
                    const QString inainte = d.month() == luna && d.year() == an ? p.cod[size_t(d.day() - 1)]
                                                                                : codLa(p.idpers, d, exista);
                    if ((d.month() == luna && d.year() == an) || exista) {
                        // Example: the 1st is a Sunday coded D and the day before is S, so the
                        // walk goes on to Friday; LUC there gives the Sunday the person's share. A
                        // month with no row ends the walk with 0.
                        if (Repaus(inainte))
                            continue;
                        if (inainte == u"LUC" || inainte == u"CO" || inainte == u"IR")
                            v = c;
                    }
                    break;
                }
            }
            // Both sums grow by the same value, so total stays the sum of zilnic.
            n.zilnic[size_t(z - 1)] += v;
            n.total += v;
        }
    }
    return n;
}

}  // namespace payments
