// What the callers of calcul_stat rely on beyond single figures: its columns
// and their types, the month change's copy by name, the employee sheet's
// union, and the call texts of the program as they are written.
#include "CalculDb.h"

#include "tests/support/TestFiles.h"

#include <libpq-fe.h>
#include <optional>

namespace {

// Every column the callers read.
const QStringList ColoaneCitite = {
    "activitatiproprii", "ajutordeces", "ajutorunitate", "arefunctiedebaza", "avans", "avansco", "baza2009",
    "baza_cas", "baza_sanatate", "baza_somaj", "bazaco", "bonus", "brutfaramedicale", "cardavans", "cardavansco",
    "cardlichidare", "cardprime", "cardsalariul13", "cas", "cass", "cassperantd", "cassperantv", "cnp", "cs_st",
    "dataangajarii", "dataplecarii", "debit_anterior", "debit_impozit", "debit_urmator", "deducere", "diferente",
    "diferentediurna", "drepturibrute", "drnete", "efunctionarpublic", "functia", "gratuitati", "grupamunca",
    "handicapat", "id_centru_cost", "idcasaasigurari", "idpers", "idsectie", "impozit", "indcs",
    "indprofconsultanti", "integrare", "majorare_15", "marca", "min_acord", "min_pauza", "min_regie", "norma_somaj",
    "numartichete", "nume", "ore_invoire_retribuite", "orecumul", "oregarda1", "oregarda2", "oreinvoire", "orel329",
    "orelucrate", "orelucrate_regie", "oremasterat", "orenemotivate", "orenoapte", "orenorma", "orenormale",
    "orepezi", "oreplora", "orepsiho", "oresd", "orestopproductie", "oresup1", "oresup2", "participarelaprofit",
    "penalizari_procent", "penalizari_suma", "pensieocupationala", "pensionar", "plateste_cci", "plateste_fambp",
    "plateste_garantare", "platestecas", "platestecass", "platesteimpozit", "platestesomaj", "plusbazacas",
    "prenume", "prima10", "prima8", "prima_cas", "prima_impozit", "prima_sanatate", "prima_somaj", "primabruta",
    "primaneimpozabila", "primaneta", "primavacanta", "primavacantaacordata", "profesorconsultant", "restplata",
    "restplata_cu_card", "retineri", "salariul13", "salariul13net", "salbaza", "salbazalucrat", "salbrut", "salnet",
    "scutireog6", "seflucrat", "sfarsitco", "sindicat", "somaj", "sporuri1", "sporuri2", "startco", "stimulente",
    "stimulente_cas", "stimulente_impozit", "stimulente_nete", "stimulente_sanatate", "stimulente_somaj",
    "suma_cma", "suma_cml", "suma_cmr", "suma_cmru", "suma_cmu", "suma_ingrijire_copil", "suma_majorare_15",
    "suma_min_acord", "suma_min_pauza", "suma_min_regie", "suma_st", "suma_tichete_compensate", "suma_zlp",
    "sumaacord", "sumacercetare", "sumacercetareacordata", "sumaco", "sumacumul", "sumacursuri",
    "sumacursuriacordata", "sumagarda1", "sumagarda2", "sumamasterat", "sumanoapte", "sumaoresd", "sumaoresuplim",
    "sumaplora", "sumapsiho", "sumastopproducetie", "surplus_co", "tarifar", "tarifarut", "tasca", "tichete_cadou",
    "tichete_cadou_salariati", "tip_asigurat", "tip_contract", "tipcadru", "valoare_tichete", "valoarecuponpensie",
    "venitdebaza", "venitnet", "venituriproprii", "zi_avans", "zile_cml", "zile_crestere_copil", "zile_st", "zilecc",
    "zilecfs", "zilecmbfunass", "zilecmfambp", "zilecmfarasomaj", "zilecmneplatit", "zilecmriscu", "zilecmu",
    "zileco", "zileconeefectuat", "ziledelegatie", "zilenel", "zlp", "luna", "anul"};

// The employee sheet's union: the stored months and, under the same names,
// the month that calcul_stat computes.
const char* const ColoaneFisa =
    "nume, prenume, marca, functia, cnp, orelucrate, orenemotivate, oreinvoire, orenoapte, orestopproductie, "
    "ziledelegatie, orenormale, orepezi, zileco, zilecmu, zilecmbfunass, zilecmfambp, zileconeefectuat, "
    "zilecmriscu, zilecfs, zlp, tarifar, baza2009, seflucrat, %1, %2, sumanoapte, primabruta, salariul13, "
    "sumastopproducetie, sumaco, suma_cmu, suma_cma, suma_cmr, drepturibrute, %3, %4, sumaacord, diferente, "
    "numartichete, participarelaprofit, primaneimpozabila, ajutordeces, ajutorunitate, diferentediurna, salbrut, "
    "somaj, cas, cass, %5, venitnet, deducere, venitdebaza, impozit, salnet, primaneta, salariul13net, avans, "
    "zi_avans, avansco, cardlichidare, cardavans, cardavansco, cardprime, cardsalariul13, startco, sfarsitco, "
    "zilecmneplatit, zilecmfarasomaj, oresup1, oresup2, retineri, %6, restplata, salbaza, bazaco, idpers, "
    "idcasaasigurari, pensionar, efunctionarpublic, platestesomaj, platestecas, platestecass, platesteimpozit, "
    "arefunctiedebaza, tipcadru, integrare, dataangajarii, dataplecarii, zilenel, grupamunca, cassperantd, "
    "cassperantv, handicapat, idsectie, suma_cmru, oresd, sumaoresd, stimulente, stimulente_somaj, stimulente_cas, "
    "stimulente_sanatate, stimulente_impozit, stimulente_nete, penalizari_procent, penalizari_suma, indcs, "
    "debit_impozit, prima_somaj, prima_cas, prima_sanatate, prima_impozit, primavacanta, primavacantaacordata, "
    "zile_cml, suma_cml, oreplora, sumaplora, orecumul, sumacumul, oregarda1, oregarda2, sumagarda1, sumagarda2, "
    "sumacercetare, oremasterat, sumamasterat, orepsiho, sumapsiho, venituriproprii, indprofconsultanti, "
    "valoarecuponpensie, prima8, prima10, sumacursuri, profesorconsultant, sumacercetareacordata, "
    "sumacursuriacordata, luna, anul";

QStringList Nume(const std::vector<Rand>& randuri)
{
    QStringList n;
    for (const Rand& r : randuri)
        n << r.Text("nume");
    return n;
}

}  // namespace

class Contract : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(3, 2012);
    }

    // A month with something of everything: an allowance, a certificate,
    // overtime and night hours, holiday pay left to compute, a penalty, a
    // deduction, an advance, a card account and days of child-care leave.
    int LunaBogata()
    {
        const int id = Angajat("BOGAT");
        Luna(id, 3, 2012,
             "tarifar = 2100, orelucrate = 96, zileco = 3, oresup1 = 4, orenoapte = 10, numartichete = 12, "
             "penalizari_procent = 5, ore_penalizate = 8, avans = 400, majorare_15 = 15, zile_crestere_copil = 4");
        LinieSpor(id, Spor("VECHIME", true, 0, true), 3, 2012, "15", 0);
        LinieSpor(id, Spor("CONDITII", false, 1, false), 3, 2012, "10", 0, 40);
        Certificat(id, 3, 2012, "01", 5, 380, 1, 76);
        LinieRetinere(id, Retinere("POPRIRE", "einprocent = true, seaplicala = 3"), 3, 2012, "20", 0);
        pg->exec(QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca) values (%1, 3, 2012, 1)").arg(id));
        Coasigurati(id, 1);
        return id;
    }

    // Runs a statement with its parameters, a null for each empty optional.
    void Executa(const QString& sql, const QList<std::optional<QString>>& parametri)
    {
        QList<QByteArray> valori;
        std::vector<const char*> p;
        for (const auto& v : parametri)
            valori << (v ? v->toUtf8() : QByteArray());
        for (int i = 0; i < parametri.size(); ++i)
            p.push_back(parametri.at(i) ? valori.at(i).constData() : nullptr);
        PGresult* r = PQexecParams(pg->get(), sql.toUtf8().constData(), int(p.size()), nullptr, p.data(), nullptr,
                                   nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string mesaj = PQresultErrorMessage(r);
        PQclear(r);
        ASSERT_TRUE(ok) << mesaj;
    }
};

TEST_F(Contract, EveryColumnTheCallersReadWithTheTypesTheyRead)
{
    const Rand r = StatPersoana(LunaBogata(), 3, 2012);
    for (const QString& c : ColoaneCitite)
        EXPECT_TRUE(r.Are(c)) << c.toStdString();
    // nume first, idpers later, no id of its own.
    EXPECT_EQ(r.coloane.first(), QStringLiteral("nume"));
    EXPECT_GT(r.coloane.indexOf(QStringLiteral("idpers")), 0);
    EXPECT_FALSE(r.Are(QStringLiteral("id")));
    const auto tip = [&](const char* coloana) {
        return pg->scalar(QStringLiteral("select pg_typeof(%1)::text from calcul_stat(0, 3, 2012, 0, 0, 1) limit 1")
                              .arg(QLatin1String(coloana)));
    };
    for (const char* c : {"startco", "sfarsitco", "dataangajarii", "dataplecarii"})
        EXPECT_EQ(tip(c), QStringLiteral("date")) << c;
    for (const char* c : {"pensionar", "platestesomaj", "platestecas", "platestecass", "platesteimpozit",
                          "arefunctiedebaza", "handicapat", "efunctionarpublic", "plateste_cci", "plateste_fambp",
                          "plateste_garantare", "cs_st", "profesorconsultant", "integrare"})
        EXPECT_EQ(tip(c), QStringLiteral("boolean")) << c;
    EXPECT_EQ(tip("salbrut"), QStringLiteral("numeric"));
    EXPECT_EQ(tip("drnete"), QStringLiteral("numeric"));
    // The child-care days under the name the payslip layout gives them too.
    EXPECT_EQ(r.Text("zile_crestere_copil"), QStringLiteral("4"));
    EXPECT_EQ(r.Text("zilecc"), r.Text("zile_crestere_copil"));
    EXPECT_EQ(r.Text("tarifarut"), r.Text("tarifar"));
}

TEST_F(Contract, TheMonthChangesCopyByNameRebuildsTheSameMonth)
{
    const int id = LunaBogata();
    const Rand inainte = StatPersoana(id, 3, 2012);
    ASSERT_GT(inainte.Lei("salbrut"), 0);
    QStringList coloaneSalarizare;
    for (const QStringList& c : pg->rows(QStringLiteral("select column_name from information_schema.columns where "
                                                        "table_schema = 'salarii0001' and table_name = 'salarizare'")))
        coloaneSalarizare << c.value(0);
    EXPECT_FALSE(coloaneSalarizare.contains(inainte.coloane.first()));

    // A new row holding only the month, as the takeover appends it; the copy
    // gives it the person, then the four columns stored under other names.
    pg->exec(QStringLiteral("delete from salarizare where idpers = %1").arg(id));
    const QString rand = pg->scalar(QStringLiteral("insert into salarizare(luna, anul) values (3, 2012) returning id"));
    QStringList atribuiri;
    QList<std::optional<QString>> valori;
    for (int i = 1; i < inainte.coloane.size(); ++i)
        if (coloaneSalarizare.contains(inainte.coloane.at(i))) {
            atribuiri << QStringLiteral("%1 = $%2").arg(inainte.coloane.at(i)).arg(valori.size() + 1);
            valori << (inainte.nule.at(i) ? std::nullopt : std::optional<QString>(inainte.valori.at(i)));
        }
    Executa(QStringLiteral("update salarizare set %1 where id = %2").arg(atribuiri.join(", "), rand), valori);
    Executa(QStringLiteral("update salarizare set spor1 = $1, spor2 = $2, sumaoresuplimentare = $3, "
                           "pensiiocupationale = $4 where id = %1")
                .arg(rand),
            {inainte.Text("sporuri1"), inainte.Text("sporuri2"), inainte.Text("sumaoresuplim"),
             inainte.Text("pensieocupationala")});

    const Rand dupa = StatPersoana(id, 3, 2012);
    EXPECT_EQ(dupa.coloane, inainte.coloane);
    for (int i = 0; i < inainte.coloane.size(); ++i)
        EXPECT_EQ(dupa.valori.at(i), inainte.valori.at(i)) << inainte.coloane.at(i).toStdString();
}

TEST_F(Contract, TheEmployeeSheetsUnionRuns)
{
    const int id = LunaBogata();
    Parametri(2, 2012);
    Luna(id, 2, 2012, "tarifar = 2000, orelucrate = 168, salbrut = 2000, salnet = 1421, spor1 = 300");
    const QString stocate = QString::fromLatin1(ColoaneFisa)
                                .arg("salbaza as salbazalucrat", "sumaoresuplimentare as sumaoresuplim",
                                     "spor1 as sporuri1", "spor2 as sporuri2",
                                     "pensiiocupationale as pensieocupationala", "0 as drnete");
    const QString calculate = QString::fromLatin1(ColoaneFisa)
                                  .arg("salbazalucrat", "sumaoresuplim", "sporuri1", "sporuri2",
                                       "pensieocupationala", "drnete");
    const auto r = Randuri(*pg,
                           QStringLiteral("select %1 from salarizare s join personal p on s.idpers = p.id "
                                          "where s.idpers = $1 and not (s.luna = 3 and s.anul = 2012) "
                                          "union all select %2 from calcul_stat(-1, 3, 2012, $1, 0, 1) "
                                          "order by anul, luna")
                               .arg(stocate, calculate),
                           {QString::number(id)});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r.at(0).Lei("sporuri1"), 300);
    EXPECT_EQ(r.at(0).Lei("luna"), 2);
    EXPECT_EQ(r.at(1).Text("salbrut"), StatPersoana(id, 3, 2012).Text("salbrut"));
    EXPECT_EQ(r.at(1).Lei("luna"), 3);
    EXPECT_EQ(r.at(1).Lei("drnete"), 0);
}

TEST_F(Contract, SectionsPersonsAndOrder)
{
    // C: order 2, staff number 10; A: order 3, number 9; B: order 1, number
    // 100, in section 2.
    const int c = Angajat("C", "ordine = 2, marca = '10'");
    const int a = Angajat("A", "ordine = 3, marca = '9'");
    const int b = Angajat("B", "ordine = 1, marca = '100', idsectie = 2");
    for (int id : {a, b, c})
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    EXPECT_EQ(Nume(Stat("calcul_stat(0, 3, 2012, 0, 0, 1)")), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Nume(Stat("calcul_stat(0, 3, 2012, 0, 1, 1)")), QStringList({"B", "C", "A"}));
    EXPECT_EQ(Nume(Stat("calcul_stat(0, 3, 2012, 0, 2, 1)")), QStringList({"A", "C", "B"}));
    EXPECT_EQ(Nume(Stat("calcul_stat(1, 3, 2012, 0, 0, 1)")), QStringList({"A", "C"}));
    EXPECT_EQ(Nume(Stat("calcul_stat(2, 3, 2012, 0, 0, 1)")), QStringList({"B"}));
    EXPECT_EQ(Nume(Stat(QStringLiteral("calcul_stat(-1, 3, 2012, %1, 0, 1)").arg(c))), QStringList({"C"}));
    // Another month has no rows; the flag changes nothing.
    Parametri(4, 2012);
    EXPECT_TRUE(Stat("calcul_stat(0, 4, 2012, 0, 0, 1)").empty());
    const auto statement = Stat("calcul_stat(0, 3, 2012, 0, 0, 1)");
    const auto declaratii = Stat("calcul_stat(0, 3, 2012, 0, 0, 0)");
    ASSERT_EQ(declaratii.size(), statement.size());
    for (size_t i = 0; i < statement.size(); ++i)
        EXPECT_EQ(declaratii[i].valori, statement[i].valori);
}

TEST_F(Contract, TheProgramsCallTextsRunAsWritten)
{
    const int a = Angajat("A");
    const int b = Angajat("B", "idsectie = 2");
    const int c = Angajat("C");
    for (int id : {a, b, c})
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    // A has a card account whose settlement matches, B one that does not, C none.
    pg->exec(QStringLiteral("insert into conturilabanci(idpers, luna, anul, idbanca, sumalichidare) values "
                            "(%1, 3, 2012, 1, 1491), (%2, 3, 2012, 1, 1000)")
                 .arg(a)
                 .arg(b));
    auto nume = [&](const QString& sql, const QStringList& p = {}) { return Nume(Randuri(*pg, sql, p)); };
    // The statement queries, with their parameters bound.
    EXPECT_EQ(nume("select * from salarii0001.calcul_stat($1,3,2012,0,$2,1) ", {"1", "1"}),
              QStringList({"A", "C"}));
    EXPECT_EQ(nume("select * from salarii0001.calcul_stat($1,3,2012,0,$2,0) ", {"0", "0"}),
              QStringList({"A", "B", "C"}));
    EXPECT_EQ(nume("select * from salarii0001.calcul_stat(-1,3,2012,$1,0,1) ", {QString::number(b)}),
              QStringList({"B"}));
    // The design text of five arguments.
    EXPECT_EQ(nume("select * from salarii0001.calcul_stat($1,3,2012,0,0) ", {"1"}), QStringList({"A", "C"}));
    // Narrowed to some persons.
    EXPECT_EQ(nume(QStringLiteral("select * from salarii0001.calcul_stat($1,3,2012,0,0,1) where (idpers=%1)  or "
                                  "(idpers=%2) ")
                       .arg(a)
                       .arg(c),
                   {"1"}),
              QStringList({"A", "C"}));
    EXPECT_EQ(nume("select * from salarii0001.calcul_stat(0,3,2012,0,0,0) order by platestesomaj desc, "
                   "plateste_cci desc"),
              QStringList({"A", "B", "C"}));
    // The cash payment list: no account, or a settlement that differs.
    EXPECT_EQ(nume("select * from  salarii0001.calcul_stat(0,3,2012,0,0,1) as ca where ca.idpers not in (select "
                   "idpers from salarii0001.conturilabanci where luna=3 and anul=2012) or (select sumalichidare from "
                   "salarii0001.conturilabanci where idpers=ca.idpers and luna=3 and  anul=2012  LIMIT 1) <> "
                   "ca.restplata_cu_card or (select sumalichidare from salarii0001.conturilabanci where "
                   "idpers=ca.idpers and luna=3 and  anul=2012  LIMIT 1) is null order by ca.idsectie,nume,prenume"),
              QStringList({"C", "B"}));
    // The export joins the person's record and renames some columns.
    const auto exp = Randuri(*pg, "select ca.sumaoresuplim as sumaoresuplimentare, ca.pensieocupationala as "
                                  "pensiiocupationale, 3 as luna, 2012 as anul, (ca.sporuri1+ca.sporuri2) as sporuri, "
                                  "ca.*, p.*, ca.sporuri1 as spor1, ca.sporuri2 as spor2 from "
                                  "salarii0001.calcul_stat(1,3,2012,0,1,1)as ca, salarii0001.personal as p where "
                                  "ca.idpers = p.id");
    ASSERT_EQ(exp.size(), 2u);
    EXPECT_EQ(exp.at(0).Lei("salnet"), 1491);
    // The personnel list of several sections, in the order of the sections
    // asked for and, within one, the statement's (by name here: nobody has
    // an order number).
    EXPECT_EQ(nume("select * from (select * from salarii0001.calcul_stat(1,3,2012,0,1,1) union all select * from "
                   "salarii0001.calcul_stat(2,3,2012,0,1,1)) as lista order by idsectie, nume"),
              QStringList({"A", "C", "B"}));
    // The same, as the program now asks for the ticked sections at once.
    EXPECT_EQ(nume("select * from salarii0001.calcul_stat_sectii(cast($1 as integer[]), 3, 2012, $2, 1)",
                   {"{2,1}", "1"}),
              QStringList({"B", "A", "C"}));
    // The month's bonuses and the card transfer: by person, of the sections
    // ticked.
    EXPECT_EQ(nume("select distinct on (c.idpers) c.* from salarii0001.calcul_stat_sectii($1::integer[], 3, 2012, 0, "
                   "1) c where $2::integer[] is null or c.idpers = any($2::integer[]) order by c.idpers",
                   {"{1}", QStringLiteral("{%1,%2}").arg(b).arg(c)}),
              QStringList({"C"}));
}

// Several sections asked for at once give, section after section in the order
// asked, every row each section's own statement gives, column by column and
// in its order, whichever plan reads them: a small section through its
// indexes, much of the month (a quarter of its rows or more) as the whole
// company. A section named twice gives its rows once; a section without rows
// gives none.
TEST_F(Contract, SeveralSectionsAtOnceGiveEachSectionsOwnStatement)
{
    pg->exec(QStringLiteral("insert into sectii(id, denumire, tip) values (3, 'ATELIER', 1), (4, 'GOALA', 1)"));
    // Section 1: the rich month and six plain ones; section 2: two; section
    // 3: one (a tenth of the month, read through its indexes).
    LunaBogata();
    const char* const nume[] = {"POP", "ION", "ZAHARIA", "BRAD", "MUNTEANU", "DOBRE", "CHIRU", "ALBU", "VASILE"};
    for (int i = 0; i < 9; ++i) {
        const int sectie = i < 6 ? 1 : i < 8 ? 2 : 3;
        const int id = Angajat(QString::fromLatin1(nume[i]),
                               QStringLiteral("idsectie = %1, ordine = %2, marca = '%3'").arg(sectie).arg(9 - i).arg(
                                       i * 7 % 10 + 11));
        Luna(id, 3, 2012, QStringLiteral("tarifar = %1, orelucrate = %2, avans = %3")
                                  .arg(1900 + 37 * i)
                                  .arg(168 - 8 * (i % 3))
                                  .arg(i % 2 ? 300 : 0));
    }
    auto text = [](const std::vector<Rand>& randuri) {
        QStringList t;
        for (const Rand& r : randuri)
            t << r.valori.join(u'|');
        return t;
    };
    const QList<QList<int>> cereri = {{1, 2, 3}, {3, 1, 2}, {2}, {3}, {1}, {2, 2, 3}, {4, 2}, {}};
    for (int ordonare = 0; ordonare <= 2; ++ordonare) {
        for (const QList<int>& sectii : cereri) {
            QStringList asteptat, ids;
            QList<int> vazute;
            for (int s : sectii) {
                ids << QString::number(s);
                if (vazute.contains(s))
                    continue;
                vazute << s;
                asteptat << text(Stat(QStringLiteral("calcul_stat(%1, 3, 2012, 0, %2, 1)").arg(s).arg(ordonare)));
            }
            const QString apel =
                    QStringLiteral("calcul_stat_sectii('{%1}', 3, 2012, %2, 1)").arg(ids.join(u',')).arg(ordonare);
            EXPECT_EQ(text(Stat(apel)), asteptat) << apel.toStdString();
        }
        // A section of a quarter of the month or more is read as the whole
        // company is; its rows are the company's rows of that section.
        QStringList companie;
        for (const Rand& r : Stat(QStringLiteral("calcul_stat(0, 3, 2012, 0, %1, 1)").arg(ordonare)))
            if (r.Lei("idsectie") == 1)
                companie << r.valori.join(u'|');
        EXPECT_EQ(text(Stat(QStringLiteral("calcul_stat(1, 3, 2012, 0, %1, 1)").arg(ordonare))), companie);
    }
}

// A negative allowance line stops a run over several sections when it is in
// one of them, with the error of that section's own statement, before any row
// is computed; sections without one still run.
TEST_F(Contract, ANegativeAllowanceLineStopsTheSectionsThatHoldIt)
{
    const int a = Angajat("A");
    const int b = Angajat("B", "idsectie = 2");
    for (int id : {a, b})
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    LinieSpor(b, Spor("SPOR FIDELITATE", false, 2, false), 3, 2012, "0", -200);
    const QString mesaj = QStringLiteral("Sporul \"SPOR FIDELITATE\" al salariatului B ION are o valoare negativa "
                                         "(procent 0, suma -200, ore 0): luna 3/2012 nu se poate calcula");
    EXPECT_TRUE(Eroare(QStringLiteral("select * from salarii0001.calcul_stat(2, 3, 2012, 0, 0, 1)")).contains(mesaj));
    for (const QString& sectii : {QStringLiteral("{1,2}"), QStringLiteral("{2}"), QStringLiteral("{2,1}")}) {
        const QString eroare = Eroare(
                QStringLiteral("select * from salarii0001.calcul_stat_sectii('%1', 3, 2012, 0, 1)").arg(sectii));
        EXPECT_TRUE(eroare.contains(mesaj)) << eroare.toStdString();
    }
    // 2100 gross for A: his section has no such line.
    const auto r = Stat("calcul_stat_sectii('{1}', 3, 2012, 0, 1)");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.at(0).Lei("salbrut"), 2100);
}

TEST_F(Contract, AnotherCompanysCalculationReadsItsOwnTables)
{
    const int id = Angajat("DE AICI");
    Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    const QString script = testsupport::DbScript(QStringLiteral("company.sql"));
    pg->exec(QString(script).replace(QStringLiteral(":schema"), QStringLiteral("salarii0002")));
    pg->exec("insert into salarii0002.parametri(luna, anul, zilelucratoare, salmediu, procentsomajangajat, "
             "procentcasangajat, procentcassangajat, procentimpozit, deducerepersonala) values "
             "(3, 2012, 21, 2117, 0.5, 10.5, 5.5, 16, 250);"
             "insert into salarii0002.personal(id, nume, orepezi, arefunctiedebaza) values (1, 'DE ACOLO', 8, true);"
             "insert into salarii0002.salarizare(idpers, luna, anul, tarifar, orelucrate) values (1, 3, 2012, 1050, 84)");
    // The connection's schema is the first company's.
    const auto r = Stat("salarii0002.calcul_stat(0, 3, 2012, 0, 0, 1)");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.front().Text("nume"), QStringLiteral("DE ACOLO"));
    // 1050 x 84 / 168.
    EXPECT_EQ(r.front().Lei("salbrut"), 525);
}
