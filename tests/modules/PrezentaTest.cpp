// The time clock's month: the day classification and an employee's totals
// worked by hand from the rules, then a month imported through a stand-in
// of the outside database; a source that fails or holds a bad result
// leaves the attendance rows and the outside sections as they were.
#include "ModuleDb.h"
#include "modules/Prezenta.h"
#include "shell/uTrelmax_dm.h"

using modules::CalculeazaPrezenta;
using modules::RandPrezentaCalculat;
using modules::ZiPontata;

namespace {

// A day of October 2012 (the 1st a Monday, the 6th a Saturday, the 7th a
// Sunday) with its parts as {code, minutes}.
ZiPontata Zi(int zi, std::initializer_list<std::pair<int, int>> parti, int profil = 100)
{
    ZiPontata z;
    z.data = QDate(2012, 10, zi);
    z.profil = profil;
    size_t i = 0;
    for (const auto& [c, m] : parti) {
        z.cauza[i] = c;
        z.minute[i] = m;
        ++i;
    }
    return z;
}

RandPrezentaCalculat Luna(const std::vector<ZiPontata>& zile, int norma = 168)
{
    return CalculeazaPrezenta(zile, 2012, 10, norma);
}

}  // namespace

TEST(OreDinMinute, HalvesGoUp)
{
    // m / 60 to the nearest hour: 29 -> 0, 30 -> 1, 89 -> 1, 90 -> 2.
    for (auto [m, h] : std::vector<std::pair<int, int>>{{0, 0}, {29, 0}, {30, 1}, {89, 1}, {90, 2}, {450, 8}, {480, 8}})
        EXPECT_EQ(modules::Ore(m), h) << m;
    EXPECT_EQ(modules::CodExtern(57), "001000057");
}

TEST(ZileDePrezenta, EachDayIsClassifiedByItsFirstPart)
{
    struct Caz {
        const char* ce;
        ZiPontata zi;
        const char* cod;
        int ore;
    };
    const Caz cazuri[] = {
        // 450 worked minutes cover the first part's 450: worked, 7.5 -> 8 h.
        {"worked", Zi(3, {{1, 450}}), "LUC", 8},
        // Holiday of 480 minutes, nothing worked: CO with its 8 hours.
        {"holiday", Zi(3, {{101, 480}}), "CO", 8},
        {"free weekday", Zi(3, {{0, 0}}), "LI", 0},
        {"free Saturday, 0 min", Zi(6, {{0, 0}}), "S", 0},
        {"free Saturday, 59 min", Zi(6, {{35, 59}}), "S", 1},
        {"free Saturday, 60 min", Zi(6, {{0, 60}}), "LI", 1},
        {"free Sunday", Zi(7, {{0, 0}}), "D", 0},
        {"stop", Zi(3, {{29, 480}}), "ST", 8},
        {"unpaid leave", Zi(3, {{30, 240}}), "IVN", 4},
        {"unexcused", Zi(3, {{37, 480}}), "N", 8},
        {"paid leave", Zi(3, {{100, 120}}), "IR", 2},
        {"service leave", Zi(3, {{104, 480}}), "SL", 8},
        {"sick", Zi(3, {{200, 480}}), "BO", 8},
        {"maternity", Zi(3, {{210, 480}}), "MT", 8},
        {"childcare", Zi(3, {{211, 480}}), "CC", 8},
        {"AM", Zi(3, {{220, 480}}), "AM", 8},
        {"orenel", Zi(3, {{501, 480}}), "NL", 8},
        // A code the table does not name leaves the day as it was.
        {"unknown code", Zi(3, {{999, 480}}), "", 0},
    };
    for (const Caz& c : cazuri) {
        const RandPrezentaCalculat r = Luna({c.zi});
        const int d = c.zi.data.day() - 1;
        EXPECT_EQ(r.cod[size_t(d)], QString::fromLatin1(c.cod)) << c.ce;
        EXPECT_EQ(r.ore[size_t(d)], c.ore) << c.ce;
        // Days without results stay empty.
        EXPECT_EQ(r.cod[size_t(d == 0 ? 1 : 0)], QString()) << c.ce;
    }
    // Service leave and "AM" mark the day but add to no total.
    for (int cauza : {104, 220}) {
        const RandPrezentaCalculat r = Luna({Zi(3, {{cauza, 480}})});
        EXPECT_EQ(r.totalNelucrate + r.totalLucrate + r.totalLucrateNorma + r.co + r.bo, 0) << cauza;
    }
}

TEST(ZileDePrezenta, TheTotalsOfTheKindsFollowTheirParts)
{
    // 30 minutes on norm are 1 hour, 29 none.
    EXPECT_EQ(Luna({Zi(3, {{1, 30}})}).totalLucrateNorma, 1);
    EXPECT_EQ(Luna({Zi(3, {{1, 29}})}).totalLucrateNorma, 0);
    // 90 minutes of unpaid leave: 2 hours alone, H(89) = 1 after a part on
    // norm in the same day.
    EXPECT_EQ(Luna({Zi(3, {{30, 90}})}).invoireNeretribuita, 2);
    EXPECT_EQ(Luna({Zi(3, {{1, 60}, {30, 90}})}).invoireNeretribuita, 1);
    // A day of 480 on norm, 120 of first-rate overtime (300), 60 of the
    // second rate (102), 90 on Saturday-Sunday (301), 150 at night (400)
    // and 45 unpaid overtime (303): worked 480 + 120 + 60 + 90 = 750
    // minutes, 12.5 -> 13 hours.
    const RandPrezentaCalculat r =
        Luna({Zi(3, {{1, 480}, {300, 120}, {102, 60}, {301, 90}, {400, 150}, {303, 45}})});
    EXPECT_EQ(r.cod[2], "LUC");
    EXPECT_EQ(r.ore[2], 13);
    EXPECT_EQ(r.totalLucrate, 13);
    EXPECT_EQ(r.suplim1, 2);
    EXPECT_EQ(r.suplim2, 1);
    EXPECT_EQ(r.oresd, 2);  // H(90)
    EXPECT_EQ(r.noapte, 3);  // H(150) = 2.5 -> 3
    EXPECT_EQ(r.suplimneplatite, 1);  // H(45)
    EXPECT_DOUBLE_EQ(r.suplimneplatiteExact, 0.75);
    EXPECT_EQ(r.totalLucrateNorma, 8);
    // Not worked: each kind's hours and their sum.
    const RandPrezentaCalculat n = Luna({Zi(1, {{101, 480}}), Zi(2, {{200, 480}}), Zi(3, {{210, 240}}),
                                         Zi(4, {{211, 120}}), Zi(5, {{29, 60}}), Zi(8, {{100, 120}}),
                                         Zi(9, {{31, 180}}), Zi(10, {{37, 60}}), Zi(11, {{501, 30}})});
    EXPECT_EQ((std::vector<int>{n.co, n.bo, n.lehuzie, n.cc, n.stopproductie, n.invoireRetribuita,
                                n.invoireNeretribuita, n.orenemotivate, n.orenel}),
              (std::vector<int>{8, 8, 4, 2, 1, 2, 3, 1, 1}));
    EXPECT_EQ(n.totalNelucrate, 8 + 8 + 4 + 2 + 1 + 2 + 3 + 1 + 1);
}

TEST(ZileDePrezenta, TheProfileMovesHoursAboveTheNormIntoOvertime)
{
    // 21 days of 480 minutes on norm (10,080 minutes, 168 hours), a day of
    // holiday (U = 8) and 120 minutes of first-rate overtime, norm 168.
    std::vector<ZiPontata> zile;
    for (int d = 1; d <= 31 && zile.size() < 21; ++d)
        if (QDate(2012, 10, d).dayOfWeek() < 6 && d != 31)
            zile.push_back(Zi(d, {{1, 480}}, 213));
    zile.push_back(Zi(31, {{101, 480}, {300, 120}}, 213));
    // Profile 213: 168 + 8 - 168 = 8 hours of overtime, 168 - 8 = 160 on norm.
    RandPrezentaCalculat r = Luna(zile);
    EXPECT_EQ(r.suplim1, 8);
    EXPECT_EQ(r.totalLucrateNorma, 160);
    // Profile 100 (the last row's counts): H(120) = 2, 168 on norm.
    zile.back().profil = 100;
    r = Luna(zile);
    EXPECT_EQ(r.suplim1, 2);
    EXPECT_EQ(r.totalLucrateNorma, 168);
}

namespace {

class BazaDeProba : public BazaPrezenta {
public:
    std::vector<RandRisultati> risultati;
    bool esueaza = false;
    std::vector<Causala> Causali() override { return {}; }
    std::vector<RandRisultati> Risultati() override
    {
        if (esueaza)
            throw std::runtime_error("risultati nu poate fi citita");
        return risultati;
    }
};

RandRisultati Rand(const char* cod, const char* sediu, QDate data, std::initializer_list<std::pair<const char*, const char*>> parti,
                   const char* profil = "100")
{
    RandRisultati r;
    r.codicemecca = QString::fromLatin1(cod);
    r.sedeappa = QString::fromLatin1(sediu);
    r.data = data;
    r.codprofilo = QString::fromLatin1(profil);
    for (size_t i = 0; i < 10; ++i) {
        r.causale[i] = QStringLiteral("0");
        r.risultato[i] = QStringLiteral("0");
    }
    size_t i = 0;
    for (const auto& [c, m] : parti) {
        r.causale[i] = QString::fromLatin1(c);
        r.risultato[i] = QString::fromLatin1(m);
        ++i;
    }
    return r;
}

class ImportPrezenta : public ModuleDb {
protected:
    void SetUp() override
    {
        ModuleDb::SetUp();
        dm->Trelmax = true;
        WriteConfig();
        baza = std::make_shared<BazaDeProba>();
        trelmax = std::make_unique<TTrelmax_dm>(nullptr);
        trelmax->Deschide = [this](const QString&) { return std::unique_ptr<BazaPrezenta>(new BazaDeProba(*baza)); };
        // ALBU (57): Monday the 1st worked, the 2nd on holiday, Saturday the
        // 6th free, at ATELIER. POP;ESCU (58): only September. CAZAN (59):
        // the 1st worked with 2 h of overtime, at "atelier".
        baza->risultati = {Rand("001000057", "ATELIER", {2012, 10, 1}, {{"1", "480"}}),
                           Rand("001000057", "ATELIER", {2012, 10, 2}, {{"101", "480"}}),
                           Rand("001000057", "ATELIER", {2012, 10, 6}, {{"0", "0"}}),
                           Rand("001000058", "BIROU", {2012, 9, 28}, {{"1", "480"}}),
                           Rand("001000059", "atelier", {2012, 10, 1}, {{"1", "480"}, {"300", "120"}})};
        pg->exec("insert into salarii0001.contracte_cercetare(id, numar) values (500, 'VECHI');"
                 "select setval('salarii0001.contracte_cercetare_id_seq', 500);"
                 "insert into salarii0001.prezenta(idpers, luna, anul, causal_1) values (1, 10, 2012, 'X'), "
                 "(1, 9, 2012, 'Y')");
    }
    void TearDown() override
    {
        trelmax.reset();
        ModuleDb::TearDown();
    }
    void WriteConfig()
    {
        // The outside database is a file of the working folder.
        testsupport::WriteFile(work->file("Prezenta.mdb"), "stand-in");
    }
    QStringList Importa()
    {
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(mrYes);
        Tasta(QKeySequence(Qt::Key_B));
        return mesaje->Texts();
    }
    QList<QStringList> Sectii() { return pg->rows("select numar from salarii0001.contracte_cercetare order by id"); }
    QList<QStringList> Prezenta()
    {
        return pg->rows("select idpers, luna, coalesce(causal_1, '-'), coalesce(minute_1::text, '-') "
                        "from salarii0001.prezenta order by idpers, luna, id");
    }
    std::shared_ptr<BazaDeProba> baza;
    std::unique_ptr<TTrelmax_dm> trelmax;
};

TEST_F(ImportPrezenta, TheMonthReplacesTheAttendanceRowsAndTheOutsideSections)
{
    const QStringList m = Importa();
    EXPECT_EQ(m, (QStringList{"Preluati prezenta?", "Rezultate citite: 5\nSalariati preluati: 4"}));
    EXPECT_EQ(Sectii(), (QList<QStringList>{{"ATELIER"}, {"BIROU"}, {"atelier"}}));
    const QList<QStringList> r = pg->rows(
        "select p.idpers, coalesce(c.numar, '#' || p.idsect), p.plecat, p.causal_1, p.minute_1, p.causal_2, p.minute_2, "
        "p.causal_6, p.causal_7, p.total_lucrate, p.co, p.suplim1, p.total_lucrate_norma, p.total_nelucrate, "
        "coalesce(p.causal_31, '-') from salarii0001.prezenta p left join salarii0001.contracte_cercetare c "
        "on c.id = p.idsect where p.luna = 10 and p.anul = 2012 order by p.idpers");
    // ALBU: LUC 8 h, CO 8 h, Saturday "S", Sunday without results empty;
    // POP;ESCU: nothing in October, his own section (1); CAZAN: 480 + 120
    // worked = 10 h, 2 h of first-rate overtime, his "atelier" found as
    // ATELIER; DUMA: passive, so departed.
    EXPECT_EQ(r, (QList<QStringList>{
                     {"1", "ATELIER", "f", "LUC", "8", "CO", "8", "S", "", "8", "8", "0", "8", "8", ""},
                     {"2", "#1", "f", "", "0", "", "0", "", "", "0", "0", "0", "0", "0", ""},
                     {"3", "ATELIER", "f", "LUC", "10", "", "0", "", "", "10", "0", "2", "8", "0", ""},
                     {"4", "#2", "t", "", "0", "", "0", "", "", "0", "0", "0", "0", "0", ""}}));
    // September's row stays.
    EXPECT_EQ(pg->rows("select causal_1 from salarii0001.prezenta where luna = 9"), QList<QStringList>{{"Y"}});
}

TEST_F(ImportPrezenta, ASourceThatFailsOrABadResultChangesNothing)
{
    const QList<QStringList> inainte = Prezenta();
    // No database file: the connection fails before anything is read.
    QFile::remove(work->file("Prezenta.mdb"));
    EXPECT_EQ(Importa(), (QStringList{"Preluati prezenta?", "Conectarea a esuat!"}));
    EXPECT_EQ(Sectii(), QList<QStringList>{{"VECHI"}});
    EXPECT_EQ(Prezenta(), inainte);
    WriteConfig();
    // The table cannot be read.
    baza->esueaza = true;
    QStringList m = Importa();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[1].startsWith("Prezenta nu a fost preluata: risultati nu poate fi citita")) << m[1].toStdString();
    baza->esueaza = false;
    // A cause slot that is not a number, one huge or empty, a bad profile,
    // a row of no date: named, nothing changed.
    for (const auto& [cauza, minute, profil] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"1x", "10", "100"}, {"1", "99999999999999999999", "100"}, {"", "10", "100"}, {"1", "10", "P"}}) {
        baza->risultati.push_back(Rand("001000059", "X", {2012, 10, 3}, {{cauza, minute}}, profil));
        m = Importa();
        ASSERT_EQ(m.size(), 2);
        EXPECT_TRUE(m[1].contains("001000059") && m[1].endsWith("Nu s-a modificat nimic.")) << m[1].toStdString();
        baza->risultati.pop_back();
    }
    baza->risultati.push_back(Rand("001000059", "X", QDate(), {{"1", "10"}}));
    m = Importa();
    EXPECT_TRUE(m.last().contains("nu are data")) << m.last().toStdString();
    EXPECT_EQ(Sectii(), QList<QStringList>{{"VECHI"}});
    EXPECT_EQ(Prezenta(), inainte);
    // Answering No reads nothing.
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrNo);
    Tasta(QKeySequence(Qt::Key_B));
    EXPECT_EQ(Prezenta(), inainte);
}

TEST_F(ImportPrezenta, AMarcaThatIsNoNumberIsPassedOverAndNamed)
{
    pg->exec("update salarii0001.personal set marca = 'X60' where id = 4");
    const QStringList m = Importa();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[1], "Rezultate citite: 5\nSalariati preluati: 3\nSalariati sariti: DUMA EVA (marca \"X60\" nu este un "
                    "numar de cel mult 6 cifre)");
    EXPECT_EQ(pg->rows("select count(*) from salarii0001.prezenta where luna = 10 and idpers = 4"),
              QList<QStringList>{{"0"}});
}

}  // namespace
