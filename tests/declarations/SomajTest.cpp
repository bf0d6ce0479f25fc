// The unemployment declaration on the fixture company (DeclaratiiDb): the
// chapter-1 lines and the chapter-2 row of the normal and the rectifying
// declaration worked out by hand, the contracts of one person merged, the
// screen's prints and the two dBase files read back with shapelib and
// dbfdump.
#include "DeclaratiiDb.h"
#include "tests/support/Taste.h"
#include "declarations/CalculSomaj.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/quCap2.h"
#include "platform/ui/DbControls.h"
#include "shell/Declaratii.h"
#include "rules/ScriereAtomica.h"
#include "rules/ValoriFisiere.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <stdexcept>
#include <sys/stat.h>

using namespace declarations;

namespace {

const char* const kColoaneCap1 =
    "select nume, cnp, tc, nol, noel, nos, bc, cid, ta, coalesce(rec, ''), nosst, nzsst, sb, tasca, ln, ad, cf "
    "from salarii0001.cap1 order by id";

}  // namespace

class Somaj : public DeclaratiiDb {
protected:
    // The month's chapter-2 row with the subsidies typed: art. 80 recouped
    // 10 and to be refunded 4, art. 85 exemption to be refunded 3.
    void Subventii(const QString& extra = QString())
    {
        RandCap2Lunii(*dm->db, dm->PrefixSchema, 10, 2012);
        pg->exec(QStringLiteral("update salarii0001.cap2 set sub80rec = 10, sub80res = 4, sc85144res = 3 %1 "
                                "where ld = 10 and ad = 2012")
                     .arg(extra));
    }

    QStringList Cap2(const QString& coloane)
    {
        return pg->rows(QStringLiteral("select %1 from salarii0001.cap2 where ld = 10 and ad = 2012").arg(coloane)).value(0);
    }
};

TEST_F(Somaj, NormalDeclarationLinesAndEmployerRowWorkedByHand)
{
    Subventii();
    OptiuniSomaj o;
    CalculDeclaratieSomaj(o);
    // Sections by name: BIROU (CAZAN, ENE 4 h), COLAB (FILIP: no
    // unemployment insurance), PASIVI (left out), PRODUCTIE (ALBU, BADEA,
    // DUMA, ENE 8 h); then the agreements with a pension contribution.
    // 21 working days: nol = hours a day × 21; 0.5 % of the base, a half up.
    const QList<QStringList> asteptat = {
        // Public servant: type 2; exempt employer (tasca 2). 3000 × 0.5 % = 15.
        R({"CAZAN DAN", "1750303123458", "1", "168", "168", "0", "3000", "15", "2", "", "0", "0", "0", "2"}),
        // 4 of 8 hours: tc 2, 84 norm hours, 600 × 0.5 % = 3.
        R({"ENE GEO", "1820505123450", "2", "84", "84", "0", "600", "3", "1", "", "0", "0", "0", "1"}),
        // 2100 × 0.5 % = 10.5 -> 11.
        R({"ALBU ANA", "2800101123456", "1", "168", "168", "0", "2100", "11", "1", "", "0", "0", "0", "1"}),
        // 1000 × 60 / 84 = 714.29 -> 714 lei for 60 of 84 hours, 24
        // suspended; 714 × 0.5 % = 3.57 -> 4.
        R({"BADEA ION", "1790202123457", "2", "84", "60", "24", "714", "4", "1", "", "0", "0", "0", "1"}),
        // 2100 × 88 / 168 = 1100 for 88 hours, 80 suspended; 1100 × 0.5 % =
        // 5.5 -> 6; 10 days of technical unemployment: 80 hours, the minimum
        // wage 700 × 10 / 21 = 333.33 -> 333.
        R({"DUMA EVA", "2850404123459", "1", "168", "88", "80", "1100", "6", "1", "", "80", "10", "333", "1"}),
        // 1500 × 0.5 % = 7.5 -> 8.
        R({"ENE GEO", "1820505123450", "1", "168", "168", "0", "1500", "8", "1", "", "0", "0", "0", "1"}),
        // Civil code: 99, its days as hours, base 1000, 5 lei; type 2.
        R({"IONESCU VLAD", "1600101123453", "99", "21", "21", "0", "1000", "5", "2", "", "0", "0", "0", "1"}),
        // Author's rights: 98; base 2000 - 20 % = 1600, no unemployment paid.
        R({"JIANU LIA", "2650202123454", "98", "10", "10", "0", "1600", "0", "2", "", "0", "0", "0", "1"}),
    };
    const QList<QStringList> linii = pg->rows(kColoaneCap1);
    ASSERT_EQ(linii.size(), asteptat.size());
    for (int i = 0; i < linii.size(); ++i) {
        EXPECT_EQ(linii[i].mid(0, 14), asteptat[i]) << i;
        // The month, the year and the company's code without its blanks.
        EXPECT_EQ(linii[i].mid(14), R({"10", "2012", "1234567"})) << i;
    }

    // FS1 = 600 + 2100 + 714 + 1100 + 1500 = 6014, FS2 = 3000 (the public
    // servant). CAD1 = 6014 × 0.5 % = 30.07 -> 30; CAD2 = 3000 × (0.5 +
    // 0.25) % = 22.5 -> 23; TCID = 15 + 3 + 11 + 4 + 6 + 8 = 47; TCIDACC =
    // 5 + 0. SCA = 3000 × 0.5 % = 15. SSRR = 10; 30 + 23 - 15 - 10 = 28 to
    // pay. NI: 6 contracts + 2 agreements; NA: 5 codes (ENE once); NTA: 1.
    EXPECT_EQ(Cap2("fs1, fs2, cad1, cad2, tcad, tcid, tcidacc, sca, ssrr, rp, ri, ni, na, nta, ntasca, rec"),
              R({"6014", "3000", "30", "23", "53", "47", "5", "15", "10", "28", "0", "8", "5", "1", "1", " "}));
    EXPECT_EQ(Cap2("den, cf, cnpa, caen, tara, loc, str, nra, bl, sc, et, ap, sect, jud, tel, mail, cpost, iban, banca"),
              R({"S.C. FIRMA TEST S.R.L.", "1234567", "0", "6201", "RO", "BUCURESTI", "Str. Lunga", "10", "A1", "2",
                 "3", "14", "3", "BUCURESTI", "0213456789", "office@firma.ro", "030167", "RO49RNCB0082004530120001",
                 "BCR"}));
    EXPECT_EQ(Cap2("numea, prea, functa"), R({"ALBU", "ANA", "DIRECTOR"}));
    // The amounts typed stay.
    EXPECT_EQ(Cap2("sub80rec, sub80res, sc85144res"), R({"10", "4", "3"}));
}

TEST_F(Somaj, ALineWithoutAContractTypeCountsNoInsuredPerson)
{
    // ALBU ANA on a 10-hour norm: no contract type applies, her line's tc
    // stays empty and, as "tc <> '98' and tc <> '99'" is not true of it,
    // she is no insured person: NA = CAZAN, ENE, BADEA, DUMA = 4, NTA =
    // CAZAN = 1; NI still counts the 8 lines.
    pg->exec("update salarii0001.personal set orenormale = 10 where id = 1");
    CalculDeclaratieSomaj(OptiuniSomaj{});
    EXPECT_EQ(pg->rows("select coalesce(tc, '-') from salarii0001.cap1 where nume = 'ALBU ANA'"),
              QList<QStringList>{R({"-"})});
    EXPECT_EQ(Cap2("ni, na, nta"), R({"8", "4", "1"}));
}

TEST_F(Somaj, BalanceToRecoverWhenTheDeductionsExceedTheContributions)
{
    // SSRR 10 + 40 = 50 > 53 - 15: nothing to pay, the nine amounts to be
    // refunded (4 + 3) to recover.
    Subventii(QStringLiteral(", red9394rec = 40"));
    CalculDeclaratieSomaj(OptiuniSomaj{});
    EXPECT_EQ(Cap2("ssrr, rp, ri"), R({"50", "0", "7"}));
}

TEST_F(Somaj, RectifyingDeclarationListsOnlyThePersonsMarked)
{
    Subventii();
    // ALBU modified, CAZAN taken out, BADEA marked for the pension only.
    pg->exec("insert into salarii0001.rectificari(idpers, nume, tipm, rectsomaj, rectpensii) values "
             "(1, 'ALBU ANA', 'M', true, true), (3, 'CAZAN DAN', 'S', true, false), (2, 'BADEA ION', 'A', false, true)");
    OptiuniSomaj o;
    o.rectificativa = true;
    CalculDeclaratieSomaj(o);
    const QList<QStringList> linii = pg->rows(kColoaneCap1);
    ASSERT_EQ(linii.size(), 2);
    // Taken out: listed with nothing.
    EXPECT_EQ(linii[0].mid(0, 14),
              R({"CAZAN DAN", "1750303123458", "1", "0", "0", "0", "0", "0", "2", "S", "0", "0", "0", "2"}));
    EXPECT_EQ(linii[1].mid(0, 14),
              R({"ALBU ANA", "2800101123456", "1", "168", "168", "0", "2100", "11", "1", "M", "0", "0", "0", "1"}));
    // The totals still cover everyone (CAZAN's base and contribution too);
    // NI leaves CAZAN out (5 contracts + 2 agreements), NA counts the codes
    // of ENE, ALBU, BADEA, DUMA, NTA none (CAZAN was the only type 2).
    EXPECT_EQ(Cap2("fs1, fs2, cad1, cad2, tcid, tcidacc, sca, rp, ni, na, nta, ntasca, rec"),
              R({"6014", "3000", "30", "23", "47", "5", "15", "28", "7", "4", "0", "1", "M"}));
}

TEST_F(Somaj, ContractsOfOnePersonMergedIntoHisFirstLine)
{
    OptiuniSomaj o;
    o.asiguratUnic = true;
    CalculDeclaratieSomaj(o);
    const QList<QStringList> linii = pg->rows(kColoaneCap1);
    ASSERT_EQ(linii.size(), 7);
    // ENE's first line (4 h, 84 norm hours) takes the second contract:
    // hours 84 + 168 capped at 84, none suspended, base 600 + 1500 = 2100,
    // 2100 × 0.5 % = 10.5 -> 11 with the employee's rate.
    EXPECT_EQ(linii[1].mid(0, 14),
              R({"ENE GEO", "1820505123450", "2", "84", "84", "0", "2100", "11", "1", "", "0", "0", "0", "1"}));
    // Both contracts still count: NI 8, NA 5.
    EXPECT_EQ(Cap2("ni, na"), R({"8", "5"}));
}

TEST_F(Somaj, PersonsWithoutContributionLeftOutWhenTheProgramSaysSo)
{
    // BADEA's month pays nothing: with the switch he is in no total.
    pg->exec("update salarii0001.salarizare set orelucrate = 0 where idpers = 2");
    OptiuniSomaj o;
    o.sumeNule = true;
    CalculDeclaratieSomaj(o);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.cap1 where nume = 'BADEA ION'"), QStringLiteral("0"));
    EXPECT_EQ(Cap2("fs1, ni, na"), R({"5300", "7", "4"}));
}

TEST_F(Somaj, AnEmployerThatIsAPersonWritesItsCodeApart)
{
    SchimbaFirma(QStringLiteral("cui = '1800101123401'"));
    CalculDeclaratieSomaj(OptiuniSomaj{});
    // A 13-character code is a person's: cf 0 everywhere, cnpa in chapter 2.
    EXPECT_EQ(pg->scalar("select string_agg(distinct cf::text, ',') from salarii0001.cap1"), QStringLiteral("0"));
    EXPECT_EQ(Cap2("cf, cnpa"), R({"0", "1800101123401"}));
}

TEST_F(Somaj, NothingIsWrittenWhenACodeIsNotANumber)
{
    CalculDeclaratieSomaj(OptiuniSomaj{});
    const QString inainte = pg->scalar("select string_agg(nume, ',' order by id) from salarii0001.cap1");
    pg->exec("update salarii0001.personal set cnp = '28001A1123456' where id = 1");
    try {
        CalculDeclaratieSomaj(OptiuniSomaj{});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Declaratia nu a fost calculata. Valori care nu pot intra in ea:\n"
                                            "campul CNP la ALBU ANA: poate avea doar cifre"));
    }
    EXPECT_EQ(pg->scalar("select string_agg(nume, ',' order by id) from salarii0001.cap1"), inainte);
}

TEST_F(Somaj, ScreenMakesTheMonthsRowOnceAndKeepsTheAmountsTyped)
{
    TfSomaj* s = fSomaj;
    Pe(s, [&] {
        TDBEdit* e = s->Suma(QStringLiteral("sub80rec"));
        ASSERT_NE(e, nullptr);
        e->setText(QStringLiteral("25"));
        e->UpdateRecord();
        EXPECT_FALSE(s->cbsomajtehnic->isVisible());
    });
    Pe(s, [] {});
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.cap2 where ld = 10 and ad = 2012"), QStringLiteral("1"));
    // Closing saved what was typed.
    EXPECT_EQ(pg->scalar("select sub80rec from salarii0001.cap2 where ld = 10 and ad = 2012"), QStringLiteral("25"));
}

// Whoever may not write the declarations (a guest) sees the month's figures
// and types none of them: the row is never put into edit, a key in a
// figure changes nothing, and closing writes nothing and says nothing.
TEST_F(Somaj, AReaderSeesTheFiguresAndTypesNone)
{
    Pe(fSomaj, [] {});
    pg->exec("update salarii0001.cap2 set sub80rec = 7 where ld = 10 and ad = 2012");
    const QString inainte = pg->scalar("select sub80rec from salarii0001.cap2 where ld = 10 and ad = 2012");
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = dm->DreptPersonal = false;
    dm->DreptGuest = true;
    TfSomaj* s = fSomaj;
    Pe(s, [&] {
        EXPECT_EQ(extra_dm->tCap2->State(), dsBrowse);
        TDBEdit* e = s->Suma(QStringLiteral("sub80rec"));
        ASSERT_NE(e, nullptr);
        const QString vazut = e->text();
        e->setFocus();
        testsupport::ScrieTaste(e, QStringLiteral("25"));
        EXPECT_EQ(e->text(), vazut);
        EXPECT_EQ(extra_dm->tCap2->State(), dsBrowse);
    });
    dm->Logat = false;
    EXPECT_EQ(pg->scalar("select sub80rec from salarii0001.cap2 where ld = 10 and ad = 2012"), inainte);
    EXPECT_EQ(mesaje->Texts(), QStringList());
}

TEST_F(Somaj, ChaptersPrintTheCalculatedDeclaration)
{
    TfSomaj* s = fSomaj;
    std::vector<Previzualizare> p = Pe(s, [&] {
        s->Suma(QStringLiteral("sub80rec"))->setText(QStringLiteral("10"));
        s->JvXPButton1Click();
        s->JvXPButton2Click();
    });
    ASSERT_EQ(p.size(), 2u);
    const Previzualizare& c1 = p[0];
    EXPECT_EQ(c1.raport, QStringLiteral("qCap1"));
    EXPECT_EQ(c1.Texte(QStringLiteral("d_nume")),
              R({"CAZAN DAN", "ENE GEO", "ALBU ANA", "BADEA ION", "DUMA EVA", "ENE GEO", "IONESCU VLAD", "JIANU LIA"}));
    EXPECT_EQ(c1.Texte(QStringLiteral("nrcrt")), R({"1", "2", "3", "4", "5", "6", "7", "8"}));
    // 3000 + 600 + 2100 + 714 + 1100 + 1500 + 1000 + 1600 = 11614; 47 + 5 = 52.
    EXPECT_EQ(c1.Text(QStringLiteral("totalbc")), QStringLiteral("11614"));
    EXPECT_EQ(c1.Text(QStringLiteral("totalcid")), QStringLiteral("52"));
    EXPECT_EQ(c1.Text(QStringLiteral("den")), QStringLiteral("S.C. FIRMA TEST S.R.L."));
    const Previzualizare& c2 = p[1];
    EXPECT_EQ(c2.raport, QStringLiteral("qCap2"));
    // TCAD = CAD1 + CAD2 = 30 + 23; the art. 80 amount typed before the print.
    EXPECT_EQ(c2.Text(QStringLiteral("tcad")), QStringLiteral("53"));
    EXPECT_EQ(c2.Text(QStringLiteral("sub80rec")), QStringLiteral("10"));
    EXPECT_EQ(c2.Text(QStringLiteral("rp")), QStringLiteral("28"));
    EXPECT_EQ(c2.Text(QStringLiteral("iban")), QStringLiteral("RO49RNCB0082004530120001"));
    EXPECT_EQ(c2.Text(QStringLiteral("numea")), QStringLiteral("ALBU"));
}

TEST_F(Somaj, SavedFilesReadBackWithShapelibAndDbfdump)
{
    QTemporaryDir dir;
    TfSomaj* s = fSomaj;
    s->AlegeFolder = [&] { return dir.path(); };
    Pe(s, [&] { s->JvXPButton3Click(); });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Salvare incheiata cu succes!")));

    const CitireDbf c1 = CitesteDbf(dir.filePath(QStringLiteral("cap1.dbf")));
    EXPECT_EQ(c1.nume, R({"LN", "AD", "CF", "CNPA", "NUME", "CNP", "CNPANT", "TC", "NOL", "NOEL", "NOS", "BC", "CID", "TA",
                          "REC", "NOSST", "NZSST", "SB", "TASCA"}));
    EXPECT_EQ(c1.tipuri, QStringLiteral("NNNNCNNCNNNNNNCNNNN"));
    EXPECT_EQ(c1.latimi, (QList<int>{2, 4, 10, 13, 30, 13, 13, 2, 3, 3, 3, 10, 8, 1, 1, 3, 2, 10, 1}));
    // Windows-1250.
    EXPECT_EQ(c1.LanguageDriver, 0xC8);
    ASSERT_EQ(c1.inregistrari.size(), 8);
    EXPECT_EQ(c1.inregistrari[4], R({"10", "2012", "1234567", "0", "DUMA EVA", "2850404123459", "", "1", "168", "88", "80",
                                     "1100", "6", "1", "", "80", "10", "333", "1"}));
    EXPECT_EQ(c1.Valoare(7, QStringLiteral("TC")), QStringLiteral("98"));

    const CitireDbf c2 = CitesteDbf(dir.filePath(QStringLiteral("cap2.dbf")));
    ASSERT_EQ(c2.nume.size(), 63);
    EXPECT_EQ(c2.nume.mid(0, 5), R({"LD", "AD", "DEN", "CF", "CFANT"}));
    EXPECT_EQ(c2.nume.mid(53), R({"NUMEA", "PREA", "FUNCTA", "REC", "TARA", "SUB172REC", "SUB172RES", "SCA", "NTASCA",
                                  "TCIDACC"}));
    EXPECT_EQ(c2.latimi[c2.nume.indexOf(QStringLiteral("LOC"))], 13);
    ASSERT_EQ(c2.inregistrari.size(), 1);
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("DEN")), QStringLiteral("S.C. FIRMA TEST S.R.L."));
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("FS1")), QStringLiteral("6014"));
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("TCAD")), QStringLiteral("53"));
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("NA")), QStringLiteral("5"));
    // The phone as a number: the leading 0 does not count.
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("TEL")), QStringLiteral("213456789"));
    // Street cut to its 13 characters... "Str. Lunga" fits; the bank name too.
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("STR")), QStringLiteral("Str. Lunga"));
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("TCIDACC")), QStringLiteral("5"));

    const QString dump = Dbfdump(dir.filePath(QStringLiteral("cap1.dbf")), true);
    EXPECT_TRUE(dump.contains(QStringLiteral("NUME"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("DUMA EVA"))) << dump.toStdString();
    EXPECT_TRUE(Dbfdump(dir.filePath(QStringLiteral("cap2.dbf"))).contains(QStringLiteral("FIRMA TEST")));
}

TEST_F(Somaj, AFailedSaveKeepsTheEarlierFiles)
{
    QTemporaryDir dir;
    testsupport::WriteFile(dir.filePath(QStringLiteral("cap1.dbf")), "old cap1");
    testsupport::WriteFile(dir.filePath(QStringLiteral("cap2.dbf")), "old cap2");
    TfSomaj* s = fSomaj;
    s->AlegeFolder = [&] { return dir.path(); };
    // Both new files are made, then the writing stops before either
    // replaces its target.
    InainteDeInlocuire = [] { throw Exception(QStringLiteral("disc plin")); };
    Pe(s, [&] { s->JvXPButton3Click(); });
    InainteDeInlocuire = {};
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Eroare la salvarea declaratiei !!!\ndisc plin")));
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cap1.dbf"))), QByteArray("old cap1"));
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cap2.dbf"))), QByteArray("old cap2"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A value its field cannot take (a phone that is no number) stops it as
    // well, the message naming it.
    SchimbaFirma(QStringLiteral("telefon = '021-345'"));
    Pe(s, [&] { s->JvXPButton3Click(); });
    EXPECT_TRUE(mesaje->Shown(
        QStringLiteral("Eroare la salvarea declaratiei !!!\nTelefonul firmei \"021-345\" nu este un numar intreg.")));
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cap1.dbf"))), QByteArray("old cap1"));
}

TEST_F(Somaj, AValueThatDoesNotFitItsFieldStopsTheSaveNamingPersonAndField)
{
    QTemporaryDir dir;
    testsupport::WriteFile(dir.filePath(QStringLiteral("cap1.dbf")), "old cap1");
    // A line break in a name (ALBU ANA is also the one who signs the
    // declaration: her first name goes into cap2's PREA, refused as the
    // signatory's), a mail address
    // longer than its 30 characters (a name is cut to its field, as the
    // layout holds it; an address cut would be another's).
    pg->exec("update salarii0001.personal set prenume = E'ANA\\nX' where id = 1");
    SchimbaFirma(QStringLiteral("email = 'contabilitate.salarii@firma-test-lunga.ro'"));
    TfSomaj* s = fSomaj;
    s->AlegeFolder = [&] { return dir.path(); };
    Pe(s, [&] { s->JvXPButton3Click(); });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral(
        "Eroare la salvarea declaratiei !!!\nDeclaratia nu a fost salvata. Valori care nu pot intra in ea:\n"
        "campul NUME la ALBU ANA X (cap1.dbf): contine un sfarsit de rand\n"
        "campul MAIL la angajator (cap2.dbf): are 41 caractere, campul primeste cel mult 30\n"
        "campul PREA la semnatarul declaratiei (cap2.dbf): contine un sfarsit de rand")))
        << mesaje->Texts().join(u'|').toStdString();
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cap1.dbf"))), QByteArray("old cap1"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("cap1.dbf")});
}

TEST_F(Somaj, AFailureAtTheSecondFileLeavesTheEarlierSetWhole)
{
    QTemporaryDir dir;
    const QString cap1 = dir.filePath(QStringLiteral("cap1.dbf")), cap2 = dir.filePath(QStringLiteral("cap2.dbf"));
    testsupport::WriteFile(cap1, "old cap1");
    testsupport::WriteFile(cap2, "old cap2");
    TfSomaj* s = fSomaj;
    s->AlegeFolder = [&] { return dir.path(); };
    // cap1 is in place when cap2 fails to replace its file: cap1 goes back.
    QStringList inlocuite;
    LaInlocuireFisier = [&](const QString& tinta) {
        inlocuite << QFileInfo(tinta).fileName();
        if (tinta.endsWith(QStringLiteral("/cap2.dbf")))
            throw Exception(QStringLiteral("disc plin"));
    };
    Pe(s, [&] { s->JvXPButton3Click(); });
    LaInlocuireFisier = {};
    EXPECT_EQ(inlocuite, (QStringList{"cap1.dbf", "cap2.dbf"}));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Eroare la salvarea declaratiei !!!\ndisc plin")));
    EXPECT_EQ(testsupport::ReadFile(cap1), QByteArray("old cap1"));
    EXPECT_EQ(testsupport::ReadFile(cap2), QByteArray("old cap2"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("cap1.dbf"), QStringLiteral("cap2.dbf")}));
    // Where cap2 was not there before, the new cap1 does not stay alone.
    QFile::remove(cap2);
    LaInlocuireFisier = [&](const QString& tinta) {
        if (tinta.endsWith(QStringLiteral("/cap2.dbf")))
            throw Exception(QStringLiteral("disc plin"));
    };
    Pe(s, [&] { s->JvXPButton3Click(); });
    LaInlocuireFisier = {};
    EXPECT_EQ(testsupport::ReadFile(cap1), QByteArray("old cap1"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("cap1.dbf")});
    // Without a failure both are new, in the mode of the umask.
    const mode_t masca = umask(027);
    Pe(s, [&] { s->JvXPButton3Click(); });
    umask(masca);
    for (const QString& f : {cap1, cap2}) {
        EXPECT_EQ(CitesteDbf(f).LanguageDriver, 0xC8) << f.toStdString();
        EXPECT_EQ(QFileInfo(f).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup)
            << f.toStdString();
    }
}

TEST_F(Somaj, CancellingTheFolderWritesNothingButTheDeclarationIsUpToDate)
{
    TfSomaj* s = fSomaj;
    s->AlegeFolder = [] { return QString(); };
    Pe(s, [&] { s->JvXPButton3Click(); });
    EXPECT_FALSE(mesaje->Shown(QStringLiteral("Salvare incheiata cu succes!")));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.cap1"), QStringLiteral("8"));
}

// The insured are counted, and one person's contracts merged, by the
// personal code: a line without one, or with a code that is not 13 digits,
// would be written so, and two persons without one counted as one insured
// person. Refused, naming every such person, before cap1 changes.
TEST_F(Somaj, ACodeThatCannotBeOnePersonsIsRefusedNamingEveryPerson)
{
    const QString badea = QStringLiteral("campul CNP la BADEA ION: "), duma = QStringLiteral("campul CNP la DUMA EVA: ");
    FiecareCodRefuzat([] { CalculDeclaratieSomaj(OptiuniSomaj{}); }, kColoaneCap1,
                      {{"two empty codes", "update salarii0001.personal set cnp = '' where id in (2, 4)",
                        {badea + QStringLiteral("lipseste"), duma + QStringLiteral("lipseste")}},
                       {"two blank codes", "update salarii0001.personal set cnp = '   ' where id in (2, 4)",
                        {badea + QStringLiteral("lipseste"), duma + QStringLiteral("lipseste")}},
                       {"a NULL code", "update salarii0001.personal set cnp = null where id = 2",
                        {badea + QStringLiteral("lipseste")}},
                       {"12 digits", "update salarii0001.personal set cnp = '179020212345' where id = 2",
                        {badea + QStringLiteral("\"179020212345\" nu are 13 cifre")}},
                       {"an agreement's 14 digits", "update salarii0001.dda set cnp = '16001011234530' where id = 1",
                        {QStringLiteral("campul CNP la IONESCU VLAD: \"16001011234530\" nu are 13 cifre")}}},
                      "update salarii0001.personal set cnp = '1790202123457' where id = 2;"
                      "update salarii0001.personal set cnp = '2850404123459' where id = 4;"
                      "update salarii0001.dda set cnp = '1600101123453' where id = 1");
}

// The code as the files write it: a leading zero kept in cap1 and cap1.dbf;
// a blank after the code of ENE's second contract still merges it into his
// first line, and he is one insured person.
TEST_F(Somaj, TheCodeAsTheFilesWriteItKeepsItsLeadingZeroAndMergesOnePersonsContracts)
{
    pg->exec("update salarii0001.personal set cnp = '0790202123457' where id = 2;"
             "update salarii0001.personal set cnp = '1820505123450 ' where id = 6");
    OptiuniSomaj o;
    o.asiguratUnic = true;
    CalculDeclaratieSomaj(o);
    const QList<QStringList> linii = pg->rows(kColoaneCap1);
    ASSERT_EQ(linii.size(), 7);
    // As ContractsOfOnePersonMergedIntoHisFirstLine: ENE's two contracts in
    // one line of 600 + 1500.
    EXPECT_EQ(linii[1].mid(0, 7), R({"ENE GEO", "1820505123450", "2", "84", "84", "0", "2100"}));
    EXPECT_EQ(pg->scalar("select cnp from salarii0001.cap1 where nume = 'BADEA ION'"), QStringLiteral("0790202123457"));
    EXPECT_EQ(Cap2("ni, na"), R({"8", "5"}));
    QTemporaryDir dir;
    ScrieFisiereSomaj(dir.path());
    const CitireDbf cap1 = CitesteDbf(dir.filePath(QStringLiteral("cap1.dbf")));
    QStringList coduri;
    for (int i = 0; i < int(cap1.inregistrari.size()); ++i)
        coduri << cap1.Valoare(i, QStringLiteral("NUME")) + u'=' + cap1.Valoare(i, QStringLiteral("CNP"));
    EXPECT_TRUE(coduri.contains(QStringLiteral("BADEA ION=0790202123457"))) << coduri.join(u',').toStdString();
    EXPECT_TRUE(coduri.contains(QStringLiteral("ENE GEO=1820505123450"))) << coduri.join(u',').toStdString();
}
