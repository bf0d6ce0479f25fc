/*
 * Gathers the rows of the health declaration and of the contract with a house, and writes each set
 * as dBase files under names built from the company's tax code, with the month and year added for
 * the declaration. The writers take the names by position, so the order in the two name functions
 * and in the writers must change together. The contract's export only reads the database, while
 * the declaration's also gives a month to the payment orders that had none.
 */
#include "declarations/FisiereSanatate.h"

#include "declarations/Comune.h"
#include "platform/db/ZTable.h"
#include "rules/DeclaratiiSanatate.h"
#include "shell/Declaratii.h"
#include "shell/udm.h"

namespace declarations {

namespace {

QString CodFiscalPentruNume() { return CodFiscalInNumeFisiere(dm->tMonitor->FieldByName(F("cui")).AsString()); }

QString SufixLuna()
{
    return SufixFisiereSanatate(dm->LunaCurenta, dm->AnulCurent, dm->tMonitor->FieldByName(F("cui")).AsString());
}

}  // namespace

QStringList NumeFisiereSanatate()
{
    const QString sufix = SufixLuna();
    QStringList n;
    // Positions 0 to 2 are the annexes from a3a, a3b and a3c, 3 and 4 the rows of cm1 and cm2, and
    // 5 the payment orders.
    for (const char* p : {"1a", "1b", "1c", "a1", "a2", "pl"})
        n << F(p) + sufix;
    return n;
}

QStringList NumeFisiereContract()
{
    // If the code comes out as 123, the names are ca1_123.dbf, ca2_123.dbf and contr_123.dbf.
    const QString sufix = F("_") + CodFiscalPentruNume() + F(".dbf");
    return {F("ca1") + sufix, F("ca2") + sufix, F("contr") + sufix};
}

void ScrieFisiereSanatate(const QString& folder, int idCasa)
{
    const QStringList nume = NumeFisiereSanatate();
    const QVariantHash casa{{F("casa"), idCasa}};
    // A field of a2 its rows cannot take is named by field and person
    // ("campul X la NUME") before anything is written.
    const auto a2 = Randuri(F("select * from :s.cm2 order by nr_crt, id"));

    // Copied once, so that the query, the rows and the update at the end all work with the same
    // month.
    const int luna = dm->LunaCurenta, anul = dm->AnulCurent;
    const QVariantHash perioada{{F("luna"), luna}, {F("anul"), anul}};
    // Orders without a month go in with those of the current one: in month 5, the rows of month 5
    // of this year and those with a null month are taken, while a row of month 4 stays out.
    auto pl = Randuri(F("select id, nrop, dataop, valop, tippl from :s.opsanatate where (luna = :luna and anul = :anul) "
                        "or luna is null order by id"),
                      perioada);
    const QString cui = dm->tMonitor->FieldByName(F("cui")).AsString().trimmed();
    QVariantList faraLuna;
    for (auto& r : pl) {
        // The period is the current one and not the row's, because an order without a month has
        // none to give.
        r.insert(F("an"), QString::number(anul));
        r.insert(F("ln"), QString::number(luna));
        r.insert(F("cui"), cui);
    }
    // The ids are collected before the files are written, so an order typed during the writing is
    // not marked as declared in a file that does not hold it.
    for (const auto& r : Randuri(F("select id from :s.opsanatate where luna is null order by id")))
        faraLuna << r.value(F("id")).toInt();

    // The annexes' rows hold the representative, the signatory, when one
    // is named.
    const QHash<QString, RegulaCamp> reprezentant{{F("NREP"), RegulaSemnatar()}, {F("PREP"), RegulaSemnatar()}};
    // Only the first two files are limited to the chosen house; the other four take their rows
    // whatever idCasa is.
    ScrieFisiereDbf(
        folder,
        {{nume[0], Structura3A(), Randuri(F("select * from :s.a3a where idcasaasigurari = :casa order by id"), casa),
          reprezentant},
         {nume[1], Structura3B(), Randuri(F("select * from :s.a3b where idcasaasigurari = :casa order by id"), casa),
          reprezentant},
         {nume[2], Structura3C(), Randuri(F("select * from :s.a3c order by id")), reprezentant},
         {nume[3], StructuraConcediiA1(), Randuri(F("select * from :s.cm1 order by id"))},
         {nume[4], StructuraConcediiA2(), a2},
         {nume[5], StructuraPlatiSanatate(), pl}});
    // The orders typed before they had a month now belong to this one.
    std::vector<Instructiune> s;
    // This comes after the files: if writing them throws, the orders keep their null month and are
    // picked up by the next save. The null test in the update leaves alone an order that was given
    // a month in the meantime.
    for (const QVariant& id : faraLuna)
        s.push_back({F("update :s.opsanatate set luna = $2, anul = $3 where id = $1 and luna is null"), {id, luna, anul}});
    RuleazaInTranzactie(s);
}

void ScrieFisiereContract(const QString& folder, int idCasa)
{
    const QStringList nume = NumeFisiereContract();
    const QVariantHash casa{{F("casa"), idCasa}};
    TZTable* m = dm->tMonitor;
    // Reads from the current record of tMonitor, so that record must be the company whose contract
    // is written.
    auto firma = [m](const char* c) { return m->FieldByName(F(c)).AsString(); };
    // The company's code as stored.
    auto a1 = Randuri(F("select * from tabela_an1 where idcas = :casa"), casa);
    auto a2 = Randuri(F("select * from tabela_an2 where idcas = :casa"), casa);
    // The company's code is put on each person's row, over any cui the table itself brought.
    for (auto& r : a1)
        r.insert(F("cui"), firma("cui"));
    for (auto& r : a2)
        r.insert(F("cui"), firma("cui"));
    // The two counts come from the same lists that are written below, so they match the files: 3
    // insured employees and 2 dependants give "3" and "2".
    QHash<QString, QString> c = {{F("den_ang"), firma("numefirma")},
                                 {F("cui"), firma("cui")},
                                 {F("reg_com"), firma("registrucomertului")},
                                 {F("nrpers_a1"), QString::number(a1.size())},
                                 {F("nrpers_a2"), QString::number(a2.size())},
                                 {F("adr_loc"), firma("localitate")},
                                 {F("adr_str"), firma("strada")},
                                 {F("adr_nr"), firma("nr")},
                                 {F("adr_bl"), firma("bloc")},
                                 {F("adr_sc"), firma("scara")},
                                 {F("adr_et"), firma("etaj")},
                                 {F("adr_ap"), firma("apartament")},
                                 {F("adr_tel"), firma("telefon")},
                                 {F("adr_jud"), firma("judet")},
                                 {F("e_mail"), firma("email")},
                                 {F("tip"), F("0")}};
    // With a null sector the key is left out of the row, so no number is put in its place.
    if (!m->FieldByName(F("sector")).IsNull())
        c.insert(F("adr_sect"), QString::number(m->FieldByName(F("sector")).AsInteger()));
    ScrieFisiereDbf(folder, {{nume[0], StructuraContractA1(), a1},
                             {nume[1], StructuraContractA2(), a2},
                             {nume[2], StructuraContract(), {c}}});
}

}  // namespace declarations
