// The fiscal-sheet takeover: a dBase file written here with shapelib; the
// employees, their month rows, leave bases, co-insured persons and the
// county and locality catalogues checked in SQL against the file's figures;
// a file lacking a field, a truncated or a binary one leave every row.
#include "AlteOperatiiDb.h"
#include "takeover/PreluareFF.h"

#include <QFile>
#include <shapefil.h>

namespace {

// One record of the file, written by ScrieDbf column by column. The text pointers must not be
// null: the two date fields are dereferenced to see whether they are empty. Both arrays count from
// 0 while the columns count from 1, so month 3 is brut[2] and CNP_1 is cnp[0].
struct Fisa {
    // In the expected rows, 1 gives arefunctiedebaza true, 2 gives it false, and a record of kind
    // 3 yields no employee.
    int tip;
    const char* denumire;
    const char* cod;
    const char* adresa;
    const char* angajat;  // yyyymmdd or ""
    const char* plecat;
    double brut[12];
    const char* cnp[7];
};

// Creates the dBase file at cale with one row for each element of fise. The column named by
// faraCamp is left out, and the empty default leaves out none. A failed ASSERT returns from this
// helper alone, so the calling test would go on without a usable file.
void ScrieDbf(const QString& cale, const std::vector<Fisa>& fise, const char* faraCamp = "")
{
    DBFHandle h = DBFCreateEx(QFile::encodeName(cale).constData(), "LDID/200");
    ASSERT_TRUE(h);
    // Names of the columns actually added, in file order. The index into this list is also the
    // column index given to shapelib, so a name must be pushed exactly when its column is created.
    std::vector<std::string> campuri;
    auto adauga = [&](const std::string& nume, DBFFieldType tip, int latime, int zecimale) {
        if (nume == faraCamp)
            return;
        DBFAddField(h, nume.c_str(), tip, latime, zecimale);
        campuri.push_back(nume);
    };
    adauga("TIP", FTInteger, 1, 0);
    adauga("DENUMIRE", FTString, 40, 0);
    adauga("COD", FTString, 13, 0);
    adauga("ADRESA", FTString, 120, 0);
    // The dates need dBase's native type D, which the lambda's generic field types do not produce,
    // so the check against faraCamp is repeated here. The comma operator keeps both the column and
    // its name under the same if.
    if (std::string("DATA_ANGAJ") != faraCamp)
        DBFAddNativeFieldType(h, "DATA_ANGAJ", 'D', 8, 0), campuri.push_back("DATA_ANGAJ");
    if (std::string("DATA_INCET") != faraCamp)
        DBFAddNativeFieldType(h, "DATA_INCET", 'D', 8, 0), campuri.push_back("DATA_INCET");
    // The month columns are interleaved: VBRUT_1, DEDU_1, IMPOZIT_1, then VBRUT_2 and so on, three
    // for each of twelve months.
    for (int i = 1; i <= 12; ++i) {
        adauga("VBRUT_" + std::to_string(i), FTDouble, 10, 2);
        adauga("DEDU_" + std::to_string(i), FTDouble, 10, 2);
        adauga("IMPOZIT_" + std::to_string(i), FTDouble, 10, 2);
    }
    for (int k = 1; k <= 7; ++k)
        adauga("CNP_" + std::to_string(k), FTString, 13, 0);
    for (int r = 0; r < int(fise.size()); ++r) {
        const Fisa& f = fise[size_t(r)];
        // Values are chosen by column name and not by position, so leaving out one column does not
        // shift values into the wrong ones.
        for (int c = 0; c < int(campuri.size()); ++c) {
            const std::string& n = campuri[size_t(c)];
            if (n == "TIP")
                DBFWriteIntegerAttribute(h, r, c, f.tip);
            else if (n == "DENUMIRE")
                DBFWriteStringAttribute(h, r, c, f.denumire);
            else if (n == "COD")
                DBFWriteStringAttribute(h, r, c, f.cod);
            else if (n == "ADRESA")
                DBFWriteStringAttribute(h, r, c, f.adresa);
            else if (n == "DATA_ANGAJ")
                DBFWriteAttributeDirectly(h, r, c, const_cast<char*>(*f.angajat ? f.angajat : "        "));
            else if (n == "DATA_INCET")
                DBFWriteAttributeDirectly(h, r, c, const_cast<char*>(*f.plecat ? f.plecat : "        "));
            else if (n.rfind("VBRUT_", 0) == 0)
                DBFWriteDoubleAttribute(h, r, c, f.brut[std::stoi(n.substr(6)) - 1]);
            else if (n.rfind("DEDU_", 0) == 0)
                DBFWriteDoubleAttribute(h, r, c, 250);
            else if (n.rfind("IMPOZIT_", 0) == 0)
                DBFWriteDoubleAttribute(h, r, c, 10 * std::stoi(n.substr(8)));
            else if (n.rfind("CNP_", 0) == 0)
                DBFWriteStringAttribute(h, r, c, f.cnp[std::stoi(n.substr(4)) - 1]);
        }
    }
    // Closing writes out the pending record and the final header with its record count. It must
    // happen before the takeover opens the file.
    DBFClose(h);
}

// The records used by the database tests. Between them they cover a full address, a record to be
// skipped, one person on two records, an address with no county, a name with no blank, a county to
// be added and empty dates. The expected figures in the tests are worked from these values, so a
// change here must be carried over there.
const std::vector<Fisa>& Fise()
{
    static const std::vector<Fisa> f{
        {1, "POPESCU ION", "1790202123457", "jud. Dolj, loc. Craiova, str. Unirii, nr. 5, bl. A1, sc. 2, et. 3, ap. 12,",
         "20100115", "", {1000.50, 2001.50, 3000.51, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200},
         {"6100101123456", "0", "", "", "", "", ""}},
        {3, "ALTUL X", "1", "", "", "", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {"", "", "", "", "", "", ""}},
        {2, "POPESCU ION", "1790202123457", "loc. craiova, str. Mica", "20110301", "20120630",
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, {"", "", "", "", "", "", ""}},
        {1, "IONESCU", "2800101123456", "jud. Noujud, loc. Bailesti,", "", "", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
         {"", "", "", "", "", "", ""}},
    };
    return f;
}

}  // namespace

// Runs the takeover on a company that already holds one employee, one section and one health
// house, so a test can tell rows that were replaced from rows that were merely added.
class PreluareFF : public AlteOperatiiDb {
protected:
    void SetUp() override
    {
        AlteOperatiiDb::SetUp();
        // The company open in March 2012; working days 21, 20 and 22 for
        // January to March, none kept for April.
        pg->exec("update scheme_salarii set luna = 3 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, tipsalarizare, zilelucratoare, salminim) values (3, 2012, 0, 22, 700);"
                 "delete from public.zilelucratoare where anul = 2012;"
                 "insert into public.zilelucratoare(luna, anul, zilelucratoare) values (1, 2012, 21), (2, 2012, 20), (3, 2012, 22);"
                 "insert into salarii0001.sectii(id, denumire) values (5, 'VECHE');"
                 "insert into salarii0001.casesanatate(id, denumire) values (5, 'CAS VECHE');"
                 "insert into salarii0001.personal(id, nume, marca) values (9, 'VECHI', '9');"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (9, 3, 2012);"
                 "select setval('salarii0001.judete_id_seq', greatest(50, (select max(id) from salarii0001.judete)))");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        cale = work->file("ff.dbf");
        // The takeover's end-of-program step is replaced by a counter, so a test can see whether
        // it was reached and how often.
        takeover::lucru::SfarsitProgram = [this] { ++sfarsit; };
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it is cleared before the fixture goes away; otherwise
        // a later call would use a dead object.
        takeover::lucru::SfarsitProgram = {};
        AlteOperatiiDb::TearDown();
    }

    // Queues an OK for each of the two questions and replaces the file picker with one that
    // returns cale. Texts 0 and 1 of the script are therefore the questions, and the outcome
    // starts at index 2.
    void Ruleaza()
    {
        mesaje->Answer(mrOk).Answer(mrOk);
        takeover::PreluareDinFF(fereastra.get(), [this](QWidget*, const QString&) { return cale; });
    }

    // The tables whose contents are compared before and after a refused takeover, the county and
    // locality catalogues included.
    const QStringList tabele{"personal", "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati",
                             "bazacalcul", "studii", "sectii", "casesanatate", "judete", "localitati"};
    QString cale;
    int sfarsit = 0;
};

TEST_F(PreluareFF, RebuildsTheEmployeesFromTheFile)
{
    ScrieDbf(cale, Fise());
    // The county catalogue is not empty at the start, so the test compares growth and not a fixed
    // total.
    const int judeteInainte = pg->scalar("select count(*) from salarii0001.judete").toInt();
    Ruleaza();
    EXPECT_EQ(sfarsit, 1);
    // Four records less the one of kind 3 make 3 employees; the two records with the same cnp are
    // counted separately.
    EXPECT_EQ(mesaje->Texts().mid(2), (QStringList{"Preluare terminata: 3 salariati.", "Aplicatia trebuie repornita."}));
    // VECHE, put in by SetUp, must be gone and a single new section left in its place.
    EXPECT_EQ(Randuri("select denumire from salarii0001.sectii"), "SALARIATI");
    EXPECT_EQ(Randuri("select denumire from salarii0001.casesanatate"), "casa sanatate");
    // Kind 3 skipped and unnumbered; the surname keeps its blank, the given
    // name starts with it; no blank: all in prenume; a blank leaving date
    // is no date; address parts as cut (an absent marker: empty; no comma
    // after the last: to the end).
    EXPECT_EQ(Randuri("select marca, '[' || nume || ']', '[' || prenume || ']', cnp, coalesce(dataangajarii::text, '-'), "
                      "coalesce(dataplecarii::text, '-'), arefunctiedebaza, '[' || strada || ']', nr, bloc, scara, etaj, "
                      "ap, orepezi, grupamunca, tipcadru, nrcopii, platestecas, pensionar, "
                      "idsectie = (select id from salarii0001.sectii), "
                      "idcasaasigurari = (select id from salarii0001.casesanatate) from salarii0001.personal order by marca"),
              "1 [POPESCU ] [ ION] 1790202123457 2010-01-15 - t [ Unirii] 5 A1 2 3 12 8.00 3 0 0 t f t t;"
              "2 [POPESCU ] [ ION] 1790202123457 2011-03-01 2012-06-30 f [ Mica]      8.00 3 0 0 t f t t;"
              "3 [] [IONESCU] 2800101123456 - - t []      8.00 3 0 0 t f t t");
    // Whole lei, a half to the even neighbour: 1000.50 -> 1000, 2001.50 ->
    // 2002, 3000.51 -> 3001; venitdebaza = gross - 250.
    EXPECT_EQ(Randuri("select s.luna, s.tarifar, s.venitnet, s.deducere, s.venitdebaza, s.impozit from "
                      "salarii0001.salarizare s join salarii0001.personal p on p.id = s.idpers where p.marca = '1' and "
                      "s.luna in (1, 2, 3, 12) and s.anul = 2012 order by s.luna"),
              "1 1000 1000 250 750 10;2 2002 2002 250 1752 20;3 3001 3001 250 2751 30;12 1200 1200 250 950 120");
    // Employee 2 leaves on 30 June 2012 and still gets twelve rows: the months come from the
    // file's columns, not from the employment dates. The distinct count rules out a month written
    // twice, and the absence of a fourth group shows that the old employee's rows are gone.
    EXPECT_EQ(Randuri("select p.marca, count(*), count(distinct s.luna) from salarii0001.salarizare s join "
                      "salarii0001.personal p on p.id = s.idpers where s.anul = 2012 group by p.marca order by p.marca"),
              "1 12 12;2 12 12;3 12 12");
    // Leave bases, March first: slot 1 March (3001, 22 days), slot 2
    // February (2002, 20), slot 3 January (1000, 21); holiday bases of
    // February and January with their days.
    EXPECT_EQ(Randuri("select b.bazacm1, b.zl1, b.zc1, b.luna1, b.anul1, b.bazacm2, b.zl2, b.luna2, b.bazacm3, b.zc3, "
                      "b.luna3, b.bazacm4, b.luna4, b.bazaco2, b.zco2, b.bazaco3, b.zco3 from salarii0001.bazacalcul b "
                      "join salarii0001.personal p on p.id = b.idpers where p.marca = '1'"),
              "3001 22 22 3 2012 2002 20 2 1000 21 1 0 0 2002 20 1000 21");
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.bazacalcul"), "3");
    // Of the seven cnp values of the first record, "0" and the empty ones give no co-insured
    // person, so one row remains.
    EXPECT_EQ(Randuri("select p.marca, c.nume, c.cnp, c.esteinintretinere, c.seraporteazalacass from "
                      "salarii0001.coasigurati c join salarii0001.personal p on p.id = c.idpers"),
              "1 Coasigurat 6100101123456 t f");
    // "Dolj" finds the catalogue's DOLJ whatever its case; "Noujud" is
    // added once; the localities go under the county of their address.
    EXPECT_EQ(Randuri("select count(*) from salarii0001.judete where lower(nume) = 'dolj'"), "1");
    EXPECT_EQ(Randuri("select nume, idtara from salarii0001.judete where lower(nume) = 'noujud'"), "Noujud 1");
    // Exactly one county more: the second POPESCU address names none and must not add an empty
    // one.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.judete").toInt(), judeteInainte + 1);
    // Ordering by id gives the order of insertion, which follows the records of the file.
    EXPECT_EQ(Randuri("select l.nume, j.nume from salarii0001.localitati l join salarii0001.judete j on j.id = l.idjudet "
                      "where l.nume in ('Craiova', 'Bailesti') order by l.id"),
              "Craiova DOLJ;Bailesti Noujud");
    for (const char* t : {"persoaneretineri", "persoanesporuri", "studii"})
        EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) from salarii0001.%1").arg(t)), "0") << t;
}

// The cases run one after another on the same path and database. Each must leave the tables as
// they were, so one copy taken before the loop serves them all.
TEST_F(PreluareFF, ABadFileChangesNothing)
{
    const QString inainte = Copie(tabele);
    struct Caz {
        std::function<void()> scrie;
        const char* mesaj;
    } cazuri[] = {
        {[&] { ScrieDbf(cale, Fise(), "IMPOZIT_7"); }, "nu are campul impozit_7"},
        {[&] { ScrieDbf(cale, Fise(), "DATA_INCET"); }, "nu are campul data_incet"},
        {[&] {
             ScrieDbf(cale, Fise());
             QFile f(cale);
             // An ASSERT inside this lambda leaves the lambda only; the loop would still run the
             // takeover and its checks.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The header with its 49 columns takes about 1600 bytes and the four records of 642
             // bytes about 2570. Half of the file thus keeps the whole header, which still
             // announces four records, but not even one complete record.
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "nu poate fi deschis"},
        {[&] {
             QFile f(cale);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             QByteArray b;
             // A fixed pattern, the same at every run: 0, 131, 6 and so on. As 131 is odd, each
             // stretch of 256 bytes holds every byte value once.
             for (int i = 0; i < 100000; ++i)
                 b += char(i * 131 % 256);
             f.write(b);
         },
         "nu poate fi deschis"},
        {[&] { QFile::remove(cale); }, "nu poate fi deschis"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        c.scrie();
        // A fresh script drops the texts of the previous case, so the count of 3 below means two
        // questions and one refusal.
        mesaje = std::make_unique<MessageScript>();
        Ruleaza();
        ASSERT_EQ(mesaje->Texts().size(), 3);
        EXPECT_TRUE(mesaje->Texts().last().contains(QString::fromUtf8(c.mesaj))) << mesaje->Texts().last().toStdString();
        EXPECT_EQ(Copie(tabele), inainte);
        // The counter is not reset between cases, so a program end in an earlier case would show
        // here too.
        EXPECT_EQ(sfarsit, 0);
    }
}

// Another workstation opened April while this one stood in March: the
// rebuild, which reads the workstation's month, is refused and changes
// nothing; the workstation follows the company into April and says so, and
// the next try from the same place rebuilds the company in April (a leave
// base for each of its four months).
TEST_F(PreluareFF, AMonthOpenedElsewhereRefusesTheRebuildAndTheWorkstationFollowsIt)
{
    ScrieDbf(cale, Fise());
    pg->exec("select public.luna_firma(1, 4, 2012)");
    // Copied after April is opened, so whatever that step itself writes belongs to the starting
    // state and is not blamed on the takeover.
    const QString inainte = Copie(tabele);
    Ruleaza();
    EXPECT_EQ(sfarsit, 0);
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Preluarea nu s-a facut: Luna a fost deja schimbata de pe alt "
                                                     "calculator: firma este in luna Aprilie 2012.\nDatele firmei au "
                                                     "ramas neschimbate.\nAcest calculator lucreaza de acum in luna "
                                                     "Aprilie 2012."));
    EXPECT_EQ(Copie(tabele), inainte);
    // The month held in memory has moved on although the rebuild was refused; the second run below
    // depends on it.
    EXPECT_EQ(QStringLiteral("%1/%2").arg(dm->LunaCurenta).arg(dm->AnulCurent), QStringLiteral("4/2012"));

    mesaje = std::make_unique<MessageScript>();
    Ruleaza();
    EXPECT_EQ(sfarsit, 1) << mesaje->Texts().join(u'|').toStdString();
    // The slots count back from the open month, so April fills the fourth one, which stayed 0 when
    // the rebuild was done in March.
    EXPECT_EQ(Randuri("select b.luna1, b.luna2, b.luna3, b.luna4 from salarii0001.bazacalcul b "
                      "join salarii0001.personal p on p.id = b.idpers where p.marca = '1'"),
              "4 3 2 1");
}

// The text helpers called directly, with no database or file.
TEST(PreluareFFText, NamesAddressesAndNumbers)
{
    // The blank is kept on both sides of the cut, so joining the two parts would double it.
    EXPECT_EQ(takeover::ImparteDenumire("POP ION").nume, "POP ");
    EXPECT_EQ(takeover::ImparteDenumire("POP ION").prenume, " ION");
    EXPECT_EQ(takeover::ImparteDenumire("POP").nume, "");
    EXPECT_EQ(takeover::ImparteDenumire("POP").prenume, "POP");
    const auto a = takeover::ImparteAdresa("jud. Dolj, loc. Craiova, str. Unirii, nr. 5, bl. A1, sc. 2, et. 3, ap. 12,");
    // The parts come in a fixed order, with an empty text for a marker that is absent. The first
    // three keep the blank after their marker, the other five do not.
    EXPECT_EQ(QStringList(a.begin(), a.end()), (QStringList{" Dolj", " Craiova", " Unirii", "5", "A1", "2", "3", "12"}));
    const auto b = takeover::ImparteAdresa("str. Lunga");
    EXPECT_EQ(QStringList(b.begin(), b.end()), (QStringList{"", "", " Lunga", "", "", "", "", ""}));
    // Halves go to the even neighbour: 1000.50 gives 1000, 1001.50 gives 1002 and -2.5 gives -2.
    // Trailing zeros do not break a tie, so 1.500 gives 2. An empty text is accepted as 0, while a
    // lone point or a trailing letter is refused.
    struct {
        const char* text;
        bool bun;
        qint64 valoare;
    } numere[] = {{"1000.50", true, 1000}, {"1001.50", true, 1002}, {"1000.51", true, 1001}, {"1000.49", true, 1000},
                  {"-2.5", true, -2},      {"7", true, 7},          {"", true, 0},           {"12a", false, 0},
                  {".", false, 0},         {"0.5", true, 0},        {"1.500", true, 2}};
    for (const auto& n : numere) {
        // No row expects -99, so a call that reports success without storing a value fails the
        // comparison. After a refusal the content of v is not checked.
        qint64 v = -99;
        EXPECT_EQ(takeover::IntregPar(n.text, v), n.bun) << n.text;
        if (n.bun) {
            EXPECT_EQ(v, n.valoare) << n.text;
        }
    }
}
