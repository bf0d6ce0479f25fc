// The piece-work minutes: the formulas worked by hand on both sides of the
// bonus rule's change (September 2010), then an import from a min.dbf
// written here with shapelib.
#include "ModuleDb.h"
#include "modules/MinDbf.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <shapefil.h>

using modules::AcordIntrare;
using modules::CalculeazaAcord;

namespace {

// 168 h worked, 8 of them on time rate, 8 h a day, Z = 21, S = 2000 lei,
// 480 time-rate minutes, V = 1500 lei, threshold 85.
AcordIntrare Exemplu(int an, int luna, double r, int normaPrescolar = 0, bool dublu = false)
{
    AcordIntrare in;
    in.an = an;
    in.luna = luna;
    in.orelucrate = 168;
    in.orelucrateRegie = 8;
    in.orepezi = 8;
    in.zileLucratoare = 21;
    in.prag = 85;
    in.salbaza = 2000;
    in.minRegie = 480;
    in.randament = r;
    in.valMinAcord = 1500;
    in.normaPrescolar = normaPrescolar;
    in.bonusDublu = dublu;
    return in;
}

}  // namespace

TEST(Acord, ThePauseTheMoneyOfTheMinutesAndTheBase)
{
    // (168 - 8) * 20 / 8 = 400 pause minutes; a month is 8 * 21 * 60 =
    // 10,080 minutes: D = R(2000 * 480 / 10080) = R(95.24) = 95, K =
    // R(2000 * 400 / 10080) = R(79.37) = 79, B = 1500 + 95 + 79 = 1674.
    const auto o = CalculeazaAcord(Exemplu(2010, 10, 95));
    EXPECT_EQ(o.minPauza, 400);
    EXPECT_EQ(o.valoareRegie, 95);
    EXPECT_EQ(o.valoarePauza, 79);
    EXPECT_EQ(o.baza, 1674);
    EXPECT_EQ(modules::Rotunjeste(0.5), 1);
    EXPECT_EQ(modules::Rotunjeste(334.8), 335);
    EXPECT_EQ(modules::Rotunjeste(251.1), 251);
}

TEST(Acord, TheBonusOnBothSidesOfSeptember2010)
{
    struct Caz {
        int an, luna;
        double r;
        int normaPrescolar;
        bool dublu;
        long long bonus;
    };
    const Caz cazuri[] = {
        // From September 2010 the tiers of r, on B = 1674:
        {2010, 10, 95, 0, false, 335},    // 20 %: R(334.8)
        {2010, 10, 95, 1, false, 251},    // 15 %: R(251.1)
        {2010, 10, 79.99, 0, false, 0},   // below 80
        {2010, 10, 80, 0, false, 167},    // 10 %: R(167.4)
        {2010, 10, 90, 0, false, 335},    // the tier that starts at 90
        {2010, 10, 100, 0, false, 502},   // 30 %: R(502.2)
        {2010, 10, 100, 1, false, 335},   // 20 %
        {2010, 9, 95, 0, true, 335},      // September 2010: the tiers, no doubling
        // Before, 10 % above the threshold 85, doubled for bonus_dublu:
        {2010, 8, 95, 0, false, 167},     // R(167.4)
        {2010, 8, 85, 0, false, 0},       // equal to the threshold: nothing
        {2010, 8, 85.01, 0, true, 334},   // R(167.4) * 2
        {2009, 12, 120, 1, false, 167},   // the threshold rule knows no tiers
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(CalculeazaAcord(Exemplu(c.an, c.luna, c.r, c.normaPrescolar, c.dublu)).bonus, c.bonus)
            << c.an << "/" << c.luna << " r=" << c.r;
    // The efficiency from the attendance: 9000 * 100 / (160 * 57.5).
    EXPECT_NEAR(modules::RandamentDinPrezenta(9000, 160), 97.826, 0.0005);
}

class MinDbf : public ModuleDb {
protected:
    void SetUp() override
    {
        ModuleDb::SetUp();
        dm->Trelmax = true;
        QDir().mkpath(work->file("ceas"));
        testsupport::WriteFile(work->file("app.ini"), "[Configurari]\r\nMindbf=" + work->file("ceas").toUtf8() + "\r\n");
        // CAZAN works on piece rate: 168 h, 8 on time rate; 2012 has the
        // tiers. October 2012: Z = 21. ALBU is a preschool teacher.
        pg->exec("update salarii0001.salarizare set orelucrate_regie = 8, randament = 50 where idpers = 3;"
                 "update salarii0001.personal set normaprescolar = 1 where id = 1;"
                 "update salarii0001.parametri set prag_randament = 85 where luna = 10 and anul = 2012");
    }

    struct Rand {
        const char* marca;
        int luna, anul;
        double minAcord, minRegie, randament;
        int valminac, minNorm;
    };
    void Scrie(const std::vector<Rand>& randuri)
    {
        const QByteArray cale = QFile::encodeName(work->file("ceas/min.dbf"));
        DBFHandle h = DBFCreate(cale.constData());
        ASSERT_TRUE(h);
        DBFAddField(h, "MARCA", FTString, 10, 0);
        DBFAddField(h, "LUNA", FTInteger, 2, 0);
        DBFAddField(h, "ANUL", FTInteger, 4, 0);
        DBFAddField(h, "MIN_ACORD", FTDouble, 10, 2);
        DBFAddField(h, "MIN_REGIE", FTDouble, 10, 2);
        DBFAddField(h, "RANDAMENT", FTDouble, 8, 3);
        DBFAddField(h, "VALMINAC", FTInteger, 10, 0);
        DBFAddField(h, "MIN_NORM", FTInteger, 10, 0);
        for (int i = 0; i < int(randuri.size()); ++i) {
            const Rand& r = randuri[size_t(i)];
            DBFWriteStringAttribute(h, i, 0, r.marca);
            DBFWriteIntegerAttribute(h, i, 1, r.luna);
            DBFWriteIntegerAttribute(h, i, 2, r.anul);
            DBFWriteDoubleAttribute(h, i, 3, r.minAcord);
            DBFWriteDoubleAttribute(h, i, 4, r.minRegie);
            DBFWriteDoubleAttribute(h, i, 5, r.randament);
            DBFWriteIntegerAttribute(h, i, 6, r.valminac);
            DBFWriteIntegerAttribute(h, i, 7, r.minNorm);
        }
        DBFClose(h);
    }

    QStringList Importa(int recalculeaza)
    {
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(mrYes).Answer(recalculeaza);
        Tasta(QKeySequence(Qt::Key_9));
        return mesaje->Texts();
    }

    QList<QStringList> Randuri()
    {
        return pg->rows("select idpers, min_acord, min_regie, min_pauza, trim_scale(randament)::text, bonus, "
                        "sumagarda1, val_min_acord from salarii0001.salarizare where luna = 10 and anul = 2012 "
                        "order by idpers");
    }
};

TEST_F(MinDbf, TheMonthsRecordsGoIntoTheMonthRows)
{
    // CAZAN (59): 9000 piece minutes, 480 on time rate, r = 95, V = 1500;
    // a September record of his is not taken; 99 is nobody; POP;ESCU (58)
    // has 0 hours a day.
    pg->exec("update salarii0001.personal set orepezi = 0 where id = 2");
    Scrie({{"59", 10, 2012, 9000, 480, 95, 1500, 77},
           {"59", 9, 2012, 1, 1, 1, 1, 1},
           {"99", 10, 2012, 5, 5, 90, 5, 5},
           {"58", 10, 2012, 100, 0, 90, 10, 0}});
    const QStringList m = Importa(mrNo);
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[2], "Inregistrari citite: 3\nSalariati actualizati: 1\nInregistrari sarite: marca 99 (nu exista "
                    "salariatul); POP;ESCU ION (nu are ore pe zi)");
    // CAZAN: pause (168 - 8) * 20 / 8 = 400; his statement's base salary S
    // is his 3000 lei: D = R(3000 * 480 / 10080) = R(142.86) = 143, K =
    // R(3000 * 400 / 10080) = R(119.05) = 119, B = 1500 + 143 + 119 =
    // 1762; r = 95 and normaprescolar 0: 20 %, R(352.4) = 352.
    EXPECT_EQ(pg->rows("select trunc(salbaza)::text from salarii0001.calcul_stat(-1, 10, 2012, 3, 0, 1)"),
              QList<QStringList>{{"3000"}});
    const QList<QStringList> r = Randuri();
    EXPECT_EQ(r[2], R({"3", "9000", "480", "400", "95", "352", "77", "1500"}));
    // The others are untouched.
    EXPECT_EQ(r[0], R({"1", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(r[1], R({"2", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(MinDbf, OnlyThePersonsTheFileNamesAreComputed)
{
    // ALBU, whom the file leaves out, has a negative allowance line: the
    // company's statement refuses the month, her own too; CAZAN's import
    // goes on with the figures of the first test (pause 400, bonus 352).
    pg->exec("insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
             "(1, 2, 10, 2012, -5, 0, 0)");
    EXPECT_THROW(pg->rows("select * from salarii0001.calcul_stat(0, 10, 2012, 0, 0, 1)"), std::runtime_error);
    Scrie({{"59", 10, 2012, 9000, 480, 95, 1500, 77}});
    EXPECT_EQ(Importa(mrNo).last(), "Inregistrari citite: 1\nSalariati actualizati: 1");
    EXPECT_EQ(Randuri()[2], R({"3", "9000", "480", "400", "95", "352", "77", "1500"}));
}

TEST_F(MinDbf, TheRecomputedEfficiencyComesFromTheAttendance)
{
    // 160 h worked and none unpaid: 9000 * 100 / (160 * 57.5) = 97.826;
    // the bonus still follows the file's r = 95.
    pg->exec("insert into salarii0001.prezenta(idpers, luna, anul, total_lucrate, suplimneplatite_) "
             "values (3, 10, 2012, 160, 0)");
    Scrie({{"59", 10, 2012, 9000, 480, 95, 1500, 77}, {"57", 10, 2012, 100, 0, 90, 10, 0}});
    Importa(mrYes);
    const QList<QStringList> r = Randuri();
    EXPECT_EQ(r[2][4], "97.826");
    EXPECT_EQ(r[2][5], "352");
    // ALBU has no attendance row: her efficiency keeps its value (0).
    EXPECT_EQ(r[0][4], "0");
}

TEST_F(MinDbf, NoNormNoFileOrABadFileChangeNothing)
{
    const QList<QStringList> inainte = Randuri();
    EXPECT_EQ(Importa(mrNo).last(), "Nu gasesc min.dbf!");
    // A truncated file, and one of no dBase at all.
    testsupport::WriteFile(work->file("ceas/min.dbf"), QByteArray("\x03\x70\x01", 3));
    EXPECT_TRUE(Importa(mrNo).last().startsWith("min.dbf nu poate fi citit")) << mesaje->Texts().last().toStdString();
    testsupport::WriteFile(work->file("ceas/min.dbf"), QByteArray(1 << 20, '\xff'));
    EXPECT_TRUE(Importa(mrNo).last().startsWith("min.dbf nu poate fi citit"));
    // A field of the wrong type, and a missing one.
    {
        const QByteArray cale = QFile::encodeName(work->file("ceas/min.dbf"));
        DBFHandle h = DBFCreate(cale.constData());
        DBFAddField(h, "MARCA", FTString, 10, 0);
        DBFAddField(h, "LUNA", FTString, 2, 0);
        DBFClose(h);
    }
    EXPECT_EQ(Importa(mrNo).last(), "Campul luna din min.dbf nu este numeric !");
    // No working days: the month's norm comes first.
    Scrie({{"59", 10, 2012, 9000, 480, 95, 1500, 77}});
    pg->exec("update salarii0001.parametri set zilelucratoare = 0 where luna = 10 and anul = 2012");
    EXPECT_EQ(Importa(mrNo).last(), "Trebuie sa stabiliti mai intai norma lunii!");
    EXPECT_EQ(Randuri(), inainte);
}
