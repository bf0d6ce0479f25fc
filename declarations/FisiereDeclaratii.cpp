/*
 * Reads the work tables of the unemployment and pension declarations as rows of field name and
 * text, adapts the fields that the files hold differently, and passes both files of a declaration
 * to ScrieFisiereDbf in one call. The changes are made on the rows in memory; the tables stay as
 * they were.
 */
#include "declarations/FisiereDeclaratii.h"

#include "declarations/Comune.h"
#include "platform/db/ZTable.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"

namespace declarations {

namespace {

// An employer that is a person writes 0 as its tax code and its personal
// code beside it; a company writes 0 as the personal code.
void CoduriAngajatorInFisier(std::vector<QHash<QString, QString>>& randuri)
{
    // Worked out once from the company's code, then put over whatever cf and cnpa a row brought
    // from its table.
    const CoduriAngajator c = Coduri(dm->tMonitor->FieldByName(F("cui")).AsString());
    for (auto& r : randuri) {
        r.insert(F("cf"), QString::number(c.cf));
        r.insert(F("cnpa"), QString::number(c.cnpa));
    }
}

QHash<QString, QString> RandulLunii(const char* tabel, const char* luna, const char* anul)
{
    // Table and column names go into the text itself, so they must be fixed names from the code;
    // month and year go as parameters. If the month has several rows the lowest id wins, and if it
    // has none the result is an empty row.
    const auto r = Randuri(QStringLiteral("select * from :s.%1 where %2 = :luna and %3 = :anul order by id limit 1")
                               .arg(F(tabel), F(luna), F(anul)),
                           {{F("luna"), dm->LunaCurenta}, {F("anul"), dm->AnulCurent}});
    return r.empty() ? QHash<QString, QString>{} : r.front();
}

}  // namespace

void ScrieFisiereSomaj(const QString& folder)
{
    auto cap1 = Randuri(F("select * from :s.cap1 order by id"));
    CoduriAngajatorInFisier(cap1);
    QHash<QString, QString> cap2 = RandulLunii("cap2", "ld", "ad");
    // The file's phone is a number.
    if (cap2.contains(F("tel")))
        cap2.insert(F("tel"), QString::number(Numar(cap2.value(F("tel")), QStringLiteral("Telefonul firmei"))));
    // The signatory's names are on the record when one is named.
    ScrieFisiereDbf(folder, {{F("cap1.dbf"), StructuraCap1(), cap1},
                             {F("cap2.dbf"), StructuraCap2(), {cap2}, {{F("NUMEA"), RegulaSemnatar()}, {F("PREA"), RegulaSemnatar()}}}});
}

QString ScrieFisierePensii(const QString& folder)
{
    auto a11 = Randuri(F("select * from :s.a11 order by id"));
    CoduriAngajatorInFisier(a11);
    QStringList lipsa;
    for (auto& r : a11) {
        QStringList scos;
        for (const char* c : {"numeant", "cnpant"}) {
            const QString v = r.value(F(c)).trimmed();
            // The length is taken without outer blanks. A former name "A" stays in the row; "ABC"
            // is removed from it and noted as NUMEANT "ABC". An empty value stays and is not
            // noted.
            if (v.size() > 1) {
                scos << QStringLiteral("%1 \"%2\"").arg(F(c).toUpper(), v);
                r.remove(F(c));
            }
        }
        if (!scos.isEmpty())
            lipsa << r.value(F("nume")).trimmed() + QStringLiteral(": ") + scos.join(QStringLiteral(", "));
    }
    // The files come before the note, so the clerk is told what to complete only once they are
    // written; an exception here leaves no note at all.
    ScrieFisiereDbf(folder, {{F("a11.dbf"), StructuraA11(), a11}, {F("a12.dbf"), StructuraA12(), {RandulLunii("a12", "ln", "an")}}});
    if (lipsa.isEmpty())
        return {};
    return QStringLiteral("Fisierul a11.dbf nu cuprinde numele si CNP-ul dinainte de rectificare (campurile NUMEANT "
                          "si CNPANT au un singur caracter); completati-le la casa de pensii pentru:\n") +
           lipsa.join(u'\n');
}

}  // namespace declarations
