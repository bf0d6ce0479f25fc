/*
 * Reads ten work tables and hands them to the DBF writer as one set for a month. Each source
 * becomes rows keyed by column name, its month column is matched to the name the target structure
 * uses, and file name, structure and rows are queued together. Writing starts only after the last
 * table has been read, so a failed query never touches the folder.
 */
#include "fiscal/SalvareCumul.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZConnection.h"
#include "rules/DeclaratiiSanatate.h"
#include "shell/Declaratii.h"

namespace fiscal {

namespace {

QString Txt(const char* s) { return QString::fromLatin1(s); }

// A NULL cell gets no key at all, so contains() can tell a NULL from an empty text; LunaPrinAlias
// relies on this.
std::vector<QHash<QString, QString>> RanduriTabel(TZConnection& db, const QString& sql, const TPgParams& p = {})
{
    const TPgResult r = db.ExecuteParams(sql, p);
    std::vector<QHash<QString, QString>> v;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        QHash<QString, QString> h;
        for (int c = 0; c < PQnfields(r.get()); ++c)
            if (!PQgetisnull(r.get(), i, c))
                h.insert(QString::fromUtf8(PQfname(r.get(), c)), QString::fromUtf8(PQgetvalue(r.get(), i, c)));
        v.push_back(std::move(h));
    }
    return v;
}

// The month field of the unemployment files is LD in one and LN in the
// other, the work tables' column ln or ld: the one takes the other's value.
void LunaPrinAlias(std::vector<QHash<QString, QString>>& randuri, const std::vector<TDbfFieldDef>& campuri)
{
    for (const TDbfFieldDef& c : campuri) {
        const QString n = c.Name.toLower();
        const QString alias = n == Txt("ld") ? Txt("ln") : n == Txt("ln") ? Txt("ld") : QString();
        if (alias.isEmpty())
            continue;
        // A value already present wins. A row with only ln = 5 gains ld = 5 when the structure has
        // LD; a row with neither stays without the field.
        for (auto& r : randuri)
            if (!r.contains(n) && r.contains(alias))
                r.insert(n, r.value(alias));
    }
}

}  // namespace

QStringList FisiereSalvareCumul(int luna, int anul, const QString& cui)
{
    const QString s = SufixFisiereSanatate(luna, anul, cui);
    return {Txt("1a") + s,  Txt("1b") + s,  Txt("1c") + s,   Txt("a1") + s,  Txt("a2") + s,
            Txt("pl") + s,  Txt("a11.dbf"), Txt("a12.dbf"), Txt("cap1.dbf"), Txt("cap2.dbf")};
}

void ScrieDeclaratiiCumulate(TZConnection& db, const QString& prefixSchema, const QString& folder, int luna, int anul,
                             const QString& cui)
{
    const QStringList nume = FisiereSalvareCumul(luna, anul, cui);
    struct Sursa {
        const char* tabel;
        const std::vector<TDbfFieldDef>& (*structura)();
    };
    // Paired with the names by index alone, so both lists must keep the same order: index 5, for
    // instance, writes opsanatate under the "pl" name.
    const Sursa surse[10] = {{"a3a", Structura3A},     {"a3b", Structura3B},          {"a3c", Structura3C},
                             {"cm1", StructuraConcediiA1}, {"cm2", StructuraConcediiA2}, {"opsanatate", StructuraPlatiSanatate},
                             {"a11", StructuraA11},    {"a12", StructuraA12},         {"cap1", StructuraCap1},
                             {"cap2", StructuraCap2}};
    std::vector<FisierDbf> fisiere;
    for (int i = 0; i < 10; ++i) {
        std::vector<QHash<QString, QString>> r;
        if (QByteArray(surse[i].tabel) == "opsanatate") {
            // The company's own payment orders of the month.
            r = RanduriTabel(db,
                        Txt("select nrop, dataop, valop, tippl from %1opsanatate where luna = $1 and anul = $2 order by id")
                            .arg(prefixSchema),
                        {QByteArray::number(luna), QByteArray::number(anul)});
            // The query does not select the month, the year or the tax code, so they are added
            // here to each row as constants.
            for (auto& x : r) {
                x.insert(Txt("an"), QString::number(anul));
                x.insert(Txt("ln"), QString::number(luna));
                x.insert(Txt("cui"), cui.trimmed());
            }
        } else {
            // There is no month filter here: every row of the work table goes into the file, so
            // the table must already be filled for the wanted month.
            r = RanduriTabel(db, Txt("select * from %1%2 order by id").arg(prefixSchema, Txt(surse[i].tabel)));
        }
        LunaPrinAlias(r, surse[i].structura());
        fisiere.push_back({nume[i], surse[i].structura(), std::move(r)});
    }
    ScrieFisiereDbf(folder, fisiere);
}

}  // namespace fiscal
