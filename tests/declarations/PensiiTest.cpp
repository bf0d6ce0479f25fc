// The pension declaration on the fixture company (DeclaratiiDb): annex 1.1
// and the employer row of annex 1.2 of the normal, technical-unemployment,
// agreements' and rectifying declarations worked out by hand, the screen's
// prints, and a11.dbf and a12.dbf read back with shapelib and dbfdump.
#include "DeclaratiiDb.h"
#include "declarations/CalculPensii.h"
#include "declarations/FisiereDeclaratii.h"
#include "declarations/uPensii.h"
#include "platform/ui/DbControls.h"
#include "rules/ValoriFisiere.h"
#include "shell/Declaratii.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace declarations;

namespace {

const char* const kA11 =
    "select nume, cnp, cm, cv, pe, som, norma, tt, nn, dd, ss, coalesce(pp::text, '-'), tv, tvn, tvd, tvs, casat, "
    "castot, bass, ppfaambp, faambp, ppcas, coalesce(ind_cs::text, '-'), pps, ppd, nrz_cfp from salarii0001.a11 "
    "order by id";

}  // namespace

class Pensii : public DeclaratiiDb {
protected:
    void SetUp() override
    {
        DeclaratiiDb::SetUp();
        // The temporary incapacity of the month typed on the screen.
        RandA12Lunii(*dm->db, dm->PrefixSchema, 10, 2012);
        pg->exec("update salarii0001.a12 set nrcazit = 2, nrppit = 9, sumait = 1500, tsumait = 1800 "
                 "where ln = 10 and an = 2012");
    }

    QStringList A12(const QString& coloane)
    {
        return pg->rows(QStringLiteral("select %1 from salarii0001.a12 where ln = 10 and an = 2012").arg(coloane)).value(0);
    }
};

TEST_F(Pensii, NormalDeclarationWorkedByHand)
{
    CalculeazaPensii(OptiuniPensii{});
    // One row per personal numeric code, by name; 21 working days; CAS
    // 10.5 % of the employee's base, a half up.
    const QList<QStringList> asteptat = {
        // Full time: cm 1; 2100 × 10.5 % = 220.5 -> 221.
        R({"ALBU ANA", "2800101123456", "1", "0", "0", "0", "8", "21", "21", "0", "0", "0", "2100", "2100", "0", "0",
           "221", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
        // 4 hours of an 8-hour norm: cm 0, cv 4; 714 × 10.5 % = 74.97 -> 75.
        R({"BADEA ION", "1790202123457", "0", "4", "0", "0", "8", "21", "21", "0", "0", "0", "714", "714", "0", "0",
           "75", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
        // Work group 2: particular conditions; 3000 × 10.5 % = 315.
        R({"CAZAN DAN", "1750303123458", "1", "0", "0", "0", "8", "21", "0", "21", "0", "-", "3000", "0", "3000", "0",
           "315", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
        // 21 - 10 days of technical unemployment; 1100 × 10.5 % = 115.5 -> 116.
        R({"DUMA EVA", "2850404123459", "1", "0", "0", "0", "8", "11", "11", "0", "0", "0", "1100", "1100", "0", "0",
           "116", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
        // Both contracts: 1500 + 600 gross, 157.5 -> 158 and 63 of CAS; the
        // days, hours and group of the 8-hour contract.
        R({"ENE GEO", "1820505123450", "1", "0", "0", "0", "8", "21", "21", "0", "0", "0", "2100", "2100", "0", "0",
           "221", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
        // A section without labour contracts: cm 3 and no days; 800 × 10.5 % = 84.
        R({"FILIP RADU", "1700606123451", "3", "0", "0", "0", "8", "0", "0", "0", "0", "0", "800", "800", "0", "0",
           "84", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
        R({"GHEORGHE IOANA", "2900707123452", "1", "0", "0", "0", "8", "21", "21", "0", "0", "0", "1000", "1000", "0",
           "0", "105", "0", "0", "0", "0", "0", "-", "0", "0", "0"}),
    };
    EXPECT_EQ(pg->rows(kA11), asteptat);
    EXPECT_EQ(pg->rows("select distinct an, ln, cf, rj, rn, ra, coalesce(tipd, '-') from salarii0001.a11"),
              QList<QStringList>{R({"2012", "10", "1234567", "J40", "1234", "2005", "-"})});

    // Normal conditions 2100 + 714 + 1100 + 2100 + 800 + 1000 = 7814,
    // particular 3000: fund 10814. CAS 221 + 75 + 315 + 116 + 221 + 84 +
    // 105 = 1137. Employer: 7814 × 20.8 % + 3000 × 25.8 % = 1625.312 + 774
    // -> 2399; the death aid 500 borne by the state: 2399 - 500 = 1899.
    // Insured days 21 + 21 + 21 + 11 + 21 + 21 (FILIP has no contract) =
    // 116, over 21 = 5.52. Work accidents 10814 × 0.15 % = 16.22 -> 16;
    // the 1500 typed × 0.85 % = 12.75 -> 13 borne by the fund: 16 - 13 = 3.
    EXPECT_EQ(A12("fs, fsn, fsd, fss, cass, casan, casan_cm, bass, sumad, nrcazd, casvir, nrm, pcambp, datorat, caambp, "
                  "cass145a, pfaambp, contr_cm, fambpv, tbass, tbass_n, tbass_d, tbass_s"),
              R({"10814", "7814", "3000", "0", "1137", "2399", "0", "500", "500", "1", "1899", "5.52", "0.150", "1", "16",
                 "0", "0", "13", "3", "0", "0", "0", "0"}));
    // The employer: salaries paid on the 10th of the next month; Bucharest
    // is county 40; the phone as a number.
    EXPECT_EQ(A12("den, dczz, dcll, dcaa, cf, cnpa, rj, rn, ra, b1, c1, a_loca, a_str, a_nr, a_bl, a_sc, a_et, a_ap, "
                  "telefon, a_jud, a_sect, e_mail, codcaen, tipd"),
              R({"S.C. FIRMA TEST S.R.L.", "10", "11", "2012", "1234567", "0", "J40", "1234", "2005", "BCR",
                 "RO49RNCB0082004530120001", "BUCURESTI", "Str. Lunga", "10", "A1", "2", "3", "14", "213456789", "40",
                 "3", "office@firma.ro", "6201", " "}));
    // The figures typed stay.
    EXPECT_EQ(A12("nrcazit, nrppit, sumait, tsumait"), R({"2", "9", "1500", "1800"}));
}

TEST_F(Pensii, TechnicalUnemploymentDeclaration)
{
    OptiuniPensii o;
    o.fel = FelPensii::SomajTehnic;
    CalculeazaPensii(o);
    // Only DUMA: 10 days at the minimum wage, 700 × 10 / 21 = 333.33 -> 333;
    // the register's prefix marked "*".
    EXPECT_EQ(pg->rows(kA11), QList<QStringList>{R({"DUMA EVA", "2850404123459", "5", "0", "0", "0", "8", "10", "10", "0",
                                                  "0", "0", "333", "333", "0", "0", "0", "0", "0", "0", "0", "0", "-",
                                                  "0", "0", "0"})});
    EXPECT_EQ(pg->scalar("select rj from salarii0001.a11"), QStringLiteral("*40"));
    // Every employer contribution 0; 10 / 21 = 0.48 insured.
    EXPECT_EQ(A12("fs, fsn, cass, casan, casan_cm, bass, sumad, casvir, nrm, pcambp, datorat, caambp, contr_cm, nrcazd, rj"),
              R({"333", "333", "0", "0", "0", "0", "0", "0", "0.48", "0.000", "0", "0", "0", "0", "*40"}));
}

TEST_F(Pensii, AgreementsDeclaration)
{
    OptiuniPensii o;
    o.fel = FelPensii::Conventii;
    CalculeazaPensii(o);
    // Civil code: cm 7; author's rights: cm 6; their days, their bases, CAS
    // 1000 × 10.5 % = 105 and 1600 × 10.5 % = 168.
    EXPECT_EQ(pg->rows("select nume, cm, tt, nn, tvn, tv, casat, norma, rj, rn, ra from salarii0001.a11 order by id"),
              (QList<QStringList>{R({"IONESCU VLAD", "7", "21", "21", "1000", "1000", "105", "8", "$40", "1234", "2005"}),
                                  R({"JIANU LIA", "6", "10", "10", "1600", "1600", "168", "8", "$40", "1234", "2005"})}));
    // (21 + 10) / 21 = 1.476 -> 1.48 insured; fund 2600; CAS 273.
    EXPECT_EQ(A12("nrm, fs, fsn, fsd, fss, cass, casan, casvir, pcambp, datorat, caambp, fambpv, rj, rn, ra, tipd"),
              R({"1.48", "2600", "2600", "0", "0", "273", "0", "0", "0.000", "0", "0", "0", "$40", "1234", "2005", " "}));
}

TEST_F(Pensii, AgreementsWithoutRegisterNumberTakeTheCountyCode)
{
    SchimbaFirma(QStringLiteral("registrucomertului = ''"));
    OptiuniPensii o;
    o.fel = FelPensii::Conventii;
    CalculeazaPensii(o);
    // "$" and the first two characters of Bucharest's code 40; no number.
    EXPECT_EQ(A12("rj, rn, ra"), R({"$40", "0", "0"}));
}

TEST_F(Pensii, RectifyingDeclarationListsTheMarkedPersonsWithTheirFormerIdentity)
{
    pg->exec("insert into salarii0001.rectificari(idpers, nume, numevechi, cnpvechi, tipm, rectsomaj, rectpensii) "
             "values (1, 'ALBU ANA', 'ALBU', '2800101123450', 'M', false, true), "
             "(2, 'BADEA ION', '', '', 'A', false, true), (3, 'CAZAN DAN', 'CAZAN', '1', 'S', true, false)");
    OptiuniPensii o;
    o.rectificativa = true;
    CalculeazaPensii(o);
    EXPECT_EQ(pg->rows("select nume, tipd, tipr, coalesce(numeant, '-'), coalesce(cnpant::text, '-'), casat "
                       "from salarii0001.a11 order by id"),
              (QList<QStringList>{R({"ALBU ANA", "R", "M", "ALBU", "2800101123450", "221"}),
                                  R({"BADEA ION", "R", "A", "", "-", "75"})}));
    // The employer's figures still cover everyone.
    EXPECT_EQ(A12("fs, cass, casan, casvir, tipd"), R({"10814", "1137", "2399", "1899", "R"}));
}

TEST_F(Pensii, ScreenPrintsTheAnnexes)
{
    TfPensii* s = fPensii;
    std::vector<Previzualizare> p = Pe(s, [&] {
        TDBEdit* e = s->Cifra(QStringLiteral("sumait"));
        ASSERT_NE(e, nullptr);
        e->setText(QStringLiteral("1000"));
        e->UpdateRecord();
        s->JvXPButton1Click();
        s->JvXPButton2Click();
    });
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qrAnexa11"));
    EXPECT_EQ(p[0].Texte(QStringLiteral("d_nume")).size(), 7);
    EXPECT_EQ(p[0].Text(QStringLiteral("cod")), QStringLiteral("1234567"));
    EXPECT_EQ(p[0].Text(QStringLiteral("den")), QStringLiteral("S.C. FIRMA TEST S.R.L."));
    EXPECT_EQ(p[1].raport, QStringLiteral("qrAnexa12"));
    // The 1000 typed before the print: 1000 × 0.85 % = 8.5 -> 9 borne by
    // the fund, 16 - 9 = 7 to pay.
    EXPECT_EQ(p[1].Text(QStringLiteral("sumait")), QStringLiteral("1000"));
    EXPECT_EQ(p[1].Text(QStringLiteral("contr_cm")), QStringLiteral("9"));
    EXPECT_EQ(p[1].Text(QStringLiteral("fambpv")), QStringLiteral("7"));
    EXPECT_EQ(p[1].Text(QStringLiteral("numesemn")), QStringLiteral("ALBU"));
    EXPECT_EQ(p[1].Text(QStringLiteral("functiesemn")), QStringLiteral("DIRECTOR"));
    // Initial, and a work-accident contribution owed.
    EXPECT_EQ(p[1].Text(QStringLiteral("bifinit")), QStringLiteral("X"));
    EXPECT_EQ(p[1].Text(QStringLiteral("bifrec")), QString());
    EXPECT_EQ(p[1].Text(QStringLiteral("bifda")), QStringLiteral("X"));
    EXPECT_EQ(p[1].Text(QStringLiteral("bifnu")), QString());
}

TEST_F(Pensii, ScreenMakesTheMonthsRowWithZeroFigures)
{
    pg->exec("delete from salarii0001.a12");
    Pe(fPensii, [] {});
    Pe(fPensii, [] {});
    EXPECT_EQ(pg->rows("select count(*), min(nrcazit), min(sumait), min(tsumacc), min(contr_cm) from salarii0001.a12"),
              QList<QStringList>{R({"1", "0", "0", "0", "0"})});
}

TEST_F(Pensii, SavedFilesReadBackWithShapelibAndDbfdump)
{
    pg->exec("insert into salarii0001.rectificari(idpers, nume, numevechi, cnpvechi, tipm, rectpensii) "
             "values (1, 'ALBU ANA', 'ALBU', '2800101123450', 'M', true)");
    QTemporaryDir dir;
    TfPensii* s = fPensii;
    s->AlegeFolder = [&] { return dir.path() + u'/'; };
    Pe(s, [&] {
        s->cb->setChecked(true);
        s->JvXPButton3Click();
    });
    // The former name and code do not fit the layout's one character: left
    // out whole, and the clerk told what the file lacks.
    EXPECT_TRUE(mesaje->Shown(QStringLiteral(
        "Salvare incheiata cu succes!\nFisierul a11.dbf nu cuprinde numele si CNP-ul dinainte de rectificare "
        "(campurile NUMEANT si CNPANT au un singur caracter); completati-le la casa de pensii pentru:\n"
        "ALBU ANA: NUMEANT \"ALBU\", CNPANT \"2800101123450\"")))
        << mesaje->Texts().join(u'\n').toStdString();
    const CitireDbf a11 = CitesteDbf(dir.filePath(QStringLiteral("a11.dbf")));
    EXPECT_EQ(a11.nume, R({"AN", "LN", "CF", "RJ", "RN", "RA", "NUME", "CNP", "CM", "CV", "PE", "SOM", "TT", "NN", "DD",
                           "SS", "PP", "TV", "TVN", "TVD", "TVS", "CASAT", "CASTOT", "BASS", "CNPA", "NORMA", "TIPD",
                           "TIPR", "NUMEANT", "CNPANT", "PPS", "PPD", "PPBASS", "PPFAAMBP", "FAAMBP", "PPCAS", "IND_CS",
                           "NRZ_CFP"}));
    // NUME, RJ, TIPD, TIPR and NUMEANT are characters, the rest numbers.
    EXPECT_EQ(a11.tipuri, QStringLiteral("NNNCNNCN") + QString(18, u'N') + QStringLiteral("CCC") + QString(9, u'N'));
    EXPECT_EQ(a11.latimi.mid(0, 8), (QList<int>{4, 2, 10, 3, 5, 4, 29, 13}));
    EXPECT_EQ(a11.latimi.mid(28, 2), (QList<int>{1, 1}));
    ASSERT_EQ(a11.inregistrari.size(), 1);
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("NUME")), QStringLiteral("ALBU ANA"));
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("CF")), QStringLiteral("1234567"));
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("CNPA")), QStringLiteral("0"));
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("TV")), QStringLiteral("2100"));
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("TIPD")), QStringLiteral("R"));
    // Neither cut to its first character nor written in part.
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("NUMEANT")), QString());
    EXPECT_EQ(a11.Valoare(0, QStringLiteral("CNPANT")), QString());

    const CitireDbf a12 = CitesteDbf(dir.filePath(QStringLiteral("a12.dbf")));
    ASSERT_EQ(a12.nume.size(), 100);
    EXPECT_EQ(a12.nume.mid(0, 11), R({"AN", "LN", "DCZZ", "DCLL", "DCAA", "DEN", "CF", "RJ", "RN", "RA", "NRM"}));
    EXPECT_EQ(a12.nume.last(), QStringLiteral("CONTR_CM"));
    const int nrm = int(a12.nume.indexOf(QStringLiteral("NRM")));
    EXPECT_EQ(a12.latimi[nrm], 8);
    EXPECT_EQ(a12.zecimale[nrm], 2);
    ASSERT_EQ(a12.inregistrari.size(), 1);
    // Filled by name: every figure from the column of its name.
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("NRM")), QStringLiteral("5.52"));
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("CASVIR")), QStringLiteral("1899"));
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("PCAMBP")), QStringLiteral("0.150"));
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("SUMAIT")), QStringLiteral("1500"));
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("CONTR_CM")), QStringLiteral("13"));
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("A_JUD")), QStringLiteral("40"));
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("TIPD")), QStringLiteral("R"));
    // Fields with no column stay blank.
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("CASS145")), QString());
    EXPECT_EQ(a12.Valoare(0, QStringLiteral("B4")), QString());
    const QString dump = Dbfdump(dir.filePath(QStringLiteral("a12.dbf")), true);
    EXPECT_TRUE(dump.contains(QStringLiteral("CONTR_CM"))) << dump.toStdString();
    EXPECT_TRUE(Dbfdump(dir.filePath(QStringLiteral("a11.dbf"))).contains(QStringLiteral("ALBU ANA")));
}

TEST_F(Pensii, APersonAsEmployerPrintsAndSavesItsPersonalCode)
{
    SchimbaFirma(QStringLiteral("cui = '1800101123401'"));
    QTemporaryDir dir;
    TfPensii* s = fPensii;
    s->AlegeFolder = [&] { return dir.path(); };
    std::vector<Previzualizare> p = Pe(s, [&] {
        s->JvXPButton1Click();
        s->JvXPButton3Click();
    });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text(QStringLiteral("cod")), QStringLiteral("1800101123401"));
    const CitireDbf a11 = CitesteDbf(dir.filePath(QStringLiteral("a11.dbf")));
    ASSERT_EQ(a11.inregistrari.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(a11.Valoare(i, QStringLiteral("CF")), QStringLiteral("0"));
        EXPECT_EQ(a11.Valoare(i, QStringLiteral("CNPA")), QStringLiteral("1800101123401"));
    }
}

TEST_F(Pensii, AMonthWithoutWorkingDaysIsRefusedAndNothingChanges)
{
    CalculeazaPensii(OptiuniPensii{});
    pg->exec("update salarii0001.parametri set zilelucratoare = 0 where luna = 10 and anul = 2012");
    std::vector<Previzualizare> p = Pe(fPensii, [&] { fPensii->JvXPButton1Click(); });
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(mesaje->Shown(
        QStringLiteral("Numarul zilelor lucratoare al lunii Octombrie 2012 este 0 ! Completati parametrii lunii.")));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.a11"), QStringLiteral("7"));
}

// The persons are joined by their personal code: two persons without one
// (empty or NULL) would be one record, the second's base under the first's
// name; a code that is not 13 digits would be written into the 13-digit
// field or end in the server's overflow, naming nobody. Each is refused,
// naming every such person, and annex 1.1 stays as it was.
TEST_F(Pensii, ACodeThatCannotBeOnePersonsIsRefusedNamingEveryPerson)
{
    const QString badea = QStringLiteral("campul CNP la BADEA ION: "), duma = QStringLiteral("campul CNP la DUMA EVA: ");
    FiecareCodRefuzat([] { CalculeazaPensii(OptiuniPensii{}); }, kA11,
                      {{"two empty codes", "update salarii0001.personal set cnp = '' where id in (2, 4)",
                        {badea + QStringLiteral("lipseste"), duma + QStringLiteral("lipseste")}},
                       {"two NULL codes", "update salarii0001.personal set cnp = null where id in (2, 4)",
                        {badea + QStringLiteral("lipseste"), duma + QStringLiteral("lipseste")}},
                       {"blanks of every kind", "update salarii0001.personal set cnp = E' \\u00A0\\u200B' where id = 2",
                        {badea + QStringLiteral("lipseste")}},
                       {"12 digits", "update salarii0001.personal set cnp = '179020212345' where id = 2",
                        {badea + QStringLiteral("\"179020212345\" nu are 13 cifre")}},
                       {"14 digits", "update salarii0001.personal set cnp = '17902021234570' where id = 2",
                        {badea + QStringLiteral("\"17902021234570\" nu are 13 cifre")}}},
                      "update salarii0001.personal set cnp = '1790202123457' where id = 2;"
                      "update salarii0001.personal set cnp = '2850404123459' where id = 4");
}

// A code is the person's as the files write it: a leading zero stays, in the
// work table and in a11.dbf; a blank after the code of ENE's second contract
// leaves both contracts one person, one record with both bases.
TEST_F(Pensii, TheCodeAsTheFilesWriteItKeepsItsLeadingZeroAndJoinsOnePersonsContracts)
{
    pg->exec("update salarii0001.personal set cnp = '0790202123457' where id = 2;"
             "update salarii0001.personal set cnp = '1820505123450 ' where id = 6");
    CalculeazaPensii(OptiuniPensii{});
    // BADEA: 714, CAS 75; ENE: 1500 + 600 = 2100, CAS 158 + 63 = 221.
    EXPECT_EQ(pg->rows("select nume, cnp, tv, casat from salarii0001.a11 where nume in ('BADEA ION', 'ENE GEO') "
                       "order by id"),
              (QList<QStringList>{R({"BADEA ION", "0790202123457", "714", "75"}),
                                  R({"ENE GEO", "1820505123450", "2100", "221"})}));
    QTemporaryDir dir;
    ScrieFisierePensii(dir.path());
    const CitireDbf a11 = CitesteDbf(dir.filePath(QStringLiteral("a11.dbf")));
    ASSERT_EQ(a11.inregistrari.size(), 7);
    EXPECT_EQ(a11.Valoare(1, QStringLiteral("NUME")), QStringLiteral("BADEA ION"));
    EXPECT_EQ(a11.Valoare(1, QStringLiteral("CNP")), QStringLiteral("0790202123457"));
    EXPECT_EQ(a11.Valoare(4, QStringLiteral("CNP")), QStringLiteral("1820505123450"));
}

// ENE's two contracts of equal daily hours, his base one (5) in the normal
// group and the other (6) in work group 2 with a pension: he is declared by
// his base contract (cm 1, 21 normal days), and the employer's group 2 holds
// CAZAN's 3000 alone, whichever of the two the statement meets first (a name
// retyped in another letter case moves its card in the statement's order,
// and never his). a11.dbf and a12.dbf read back with shapelib, the same
// records whatever the retyping.
TEST_F(Pensii, OfTwoContractsOfEqualHoursTheBaseOneSaysWhoThePersonIs)
{
    pg->exec("update salarii0001.personal set orepezi = 8, grupamunca = 2, pensionar = true where id = 6");
    const char* const ene = "select nume, cm, pe, cv, nn, dd, ss from salarii0001.a11 where cnp = '1820505123450'";
    auto inregistrari = [](const CitireDbf& f) {
        QList<QStringList> r;
        for (int i = 0; i < int(f.inregistrari.size()); ++i) {
            QStringList l;
            for (const QString& camp : f.nume)
                l << f.Valoare(i, camp);
            r << l;
        }
        return r;
    };
    QList<QStringList> a11, a12;
    const struct {
        const char* ce;
        const char* sql;
        const char* nume;
    } cazuri[] = {
        {"as typed", "", "ENE GEO"},
        {"the second contract's family name Ene", "update salarii0001.personal set nume = 'Ene' where id = 6", "ENE GEO"},
        {"the second contract in small letters",
         "update salarii0001.personal set nume = 'ene', prenume = 'geo' where id = 6", "ENE GEO"},
        {"the base contract's family name Ene", "update salarii0001.personal set nume = 'Ene' where id = 5", "Ene GEO"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        pg->exec("update salarii0001.personal set nume = 'ENE', prenume = 'GEO' where id in (5, 6)");
        if (*c.sql)
            pg->exec(c.sql);
        CalculeazaPensii(OptiuniPensii{});
        EXPECT_EQ(pg->rows(ene), QList<QStringList>{R({c.nume, "1", "0", "0", "21", "0", "0"})});
        EXPECT_EQ(A12("fsd, fss"), R({"3000", "0"}));
        QTemporaryDir dir;
        ScrieFisierePensii(dir.path());
        const QList<QStringList> b11 = inregistrari(CitesteDbf(dir.filePath(QStringLiteral("a11.dbf"))));
        const QList<QStringList> b12 = inregistrari(CitesteDbf(dir.filePath(QStringLiteral("a12.dbf"))));
        ASSERT_EQ(b11.size(), 7);
        if (a11.isEmpty()) {
            a11 = b11;
            a12 = b12;
        } else if (QLatin1String(c.nume) == QLatin1String("ENE GEO")) {
            EXPECT_EQ(b11, a11);
            EXPECT_EQ(b12, a12);
        }
    }
}

// An agreement is an insured person of his own: his code is checked as an
// employee's.
TEST_F(Pensii, AnAgreementWithoutACodeIsRefusedByName)
{
    pg->exec("update salarii0001.dda set cnp = '   ' where id = 2");
    OptiuniPensii o;
    o.fel = FelPensii::Conventii;
    try {
        CalculeazaPensii(o);
        ADD_FAILURE() << "calculated";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul CNP la JIANU LIA: lipseste")});
    }
}
