// The daily attendance sheet: the month initialised from the menu, hours and
// codes typed in the grid, the split of a day, the totals and colours, the
// take-over into the month rows, the meal tickets, the anomaly view, the
// export to ore.dbf and the printed sheets.
#include "PrezentaDb.h"
#include "tests/support/AltaStatie.h"
#include "tests/support/ArataModal.h"

#include "db/PasiFirma.h"
#include "platform/files/DbfTable.h"
#include "rules/ValoriFisiere.h"
#include "shell/ActualizareTabele.h"
#include "shell/Actualizari.h"
#include "timesheet/FoaiePrezenta.h"
#include "timesheet/uFisaPrezenta.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <deque>

using namespace timesheet;

namespace {
const QColor kAlbastru(0, 0, 255), kRosu(255, 0, 0);
int cod(int d) { return 2 * d + 1; }
}  // namespace

class Prezenta : public PrezentaDb {
protected:
    void SetUp() override
    {
        PrezentaDb::SetUp();
        // A holiday on Wednesday the 10th, another on Saturday the 13th.
        pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2012-10-10', true), ('2012-10-13', true) "
                 "on conflict (data) do update set sarbatoare = true");
    }
    // The menu opened with F11 from the grid, `actiune` run in it.
    std::function<void(TForm&)> Meniu(const std::function<void()>& actiune)
    {
        return [actiune](TForm& f) {
            if (&f == fMeniuPrezenta)
                actiune();
            else
                f.SetModalResult(mrCancel);
        };
    }
};

TEST_F(Prezenta, AFilledMonthWithItsSplitsGivesTheTotalsColoursAndTakeOver)
{
    mesaje->Answer(mrNo).Answer(mrYes);  // a filled sheet; yes, delete the old one
    PeGrila(1, [&] {
        grila()->RecalculeazaTotaluri->setChecked(true);
        Tasta(Qt::Key_F11, 1, 3);
    }, Meniu([] { MeniuPrezenta()->InitializareClick(); }));
    // 23 weekdays less the holiday of the 10th, 8 hours each.
    EXPECT_EQ(Foaie("total_lucrate || ' ' || total_lucrate_norma || ' ' || causal_10 || minute_10 || ' ' || "
                    "causal_13 || minute_13 || ' ' || causal_7 || ' ' || causal_1 || minute_1", 1),
              QStringLiteral("176 176 SL0 S0 D LUC8"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.justificari where idpers = 1"), QStringLiteral("22"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.justificari where idpers = 3"), QStringLiteral("0"));

    PeGrila(1, [&] {
        // Colours: the holiday blue, Saturday the 13th (a holiday) and the
        // weekends red, a working day plain.
        ModelPrezenta* m = grila()->model;
        EXPECT_EQ(m->Culoare(ore(10)), kAlbastru);
        EXPECT_EQ(m->Culoare(cod(10)), kAlbastru);
        EXPECT_EQ(m->Culoare(ore(13)), kRosu);
        EXPECT_EQ(m->Culoare(cod(7)), kRosu);
        EXPECT_EQ(m->Culoare(ore(1)), QColor(Qt::white));
        EXPECT_NE(m->Culoare(cod(1)), kRosu);
        EXPECT_NE(m->Culoare(cod(1)), kAlbastru);

        // 10 hours on Tuesday the 2nd: 8 within the norm and 2 overtime.
        grila()->RecalculeazaTotaluri->setChecked(true);
        Scrie(1, 5, QStringLiteral("10"));
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("S-a modificat automat defalcarea pe zi!")));
        // The 3rd becomes holiday leave: its split goes to 0.
        Scrie(1, 8, QStringLiteral("CO"));
        // The 4th split into 6 hours and 2 at night through F12.
        Tasta(Qt::Key_F12, 1, 9);
    }, [](TForm& f) {
        ASSERT_EQ(&f, fJustificare);
        auto* j = Justificare();
        EXPECT_EQ(j->Caption(), QStringLiteral("ALBU ANA"));
        EXPECT_EQ(j->Ziua->text(), QStringLiteral("Ziua: 4"));
        j->Campuri[0]->setText(QStringLiteral("6"));
        j->Campuri[4]->setText(QStringLiteral("2"));
        j->DeAcord->click();
    });
    EXPECT_EQ(Valoare("select lucr || ' ' || suplim1 from salarii0001.justificari where idpers = 1 and ziua = 2"),
              QStringLiteral("8 2"));
    EXPECT_EQ(Valoare("select lucr + suplim1 + noapte from salarii0001.justificari where idpers = 1 and ziua = 3"),
              QStringLiteral("0"));
    // Within the norm by the codes, whichever window wrote the row last (the
    // per-day editor's 4th is 6 and 2 at night, 8 still): the days add to
    // 22 of 8 and the 2nd's 2 more, less the 3rd = 170, of which the 2nd's
    // 2 are overtime: 168; the total adds night and overtime: 172.
    EXPECT_EQ(Foaie("minute_2 || ' ' || causal_3 || ' ' || minute_4 || ' ' || total_lucrate_norma || ' ' || "
                    "noapte || ' ' || suplim1 || ' ' || co || ' ' || total_nelucrate || ' ' || total_lucrate", 1),
              QStringLiteral("10 CO 8 168 2 2 8 8 172"));

    // The take-over into the month rows.
    mesaje->Answer(mrYes);
    PeGrila(1, [&] { Tasta(Qt::Key_F11, 1, 3); }, Meniu([] { MeniuPrezenta()->PreiaClick(); }));
    EXPECT_EQ(Luna("orelucrate || ' ' || orenoapte || ' ' || oresup1 || ' ' || zileco || ' ' || orelucrate_regie", 1),
              QStringLiteral("168 2 2 1 168"));
    EXPECT_EQ(Luna("orelucrate || ' ' || zileco", 2), QStringLiteral("176 0"));
    EXPECT_EQ(Luna("orelucrate", 3), QStringLiteral("0"));  // another section
}

TEST_F(Prezenta, TheInitialisationCancelledOrRefusedDeletesNothingABlankOneHasNoSplits)
{
    pg->exec("insert into salarii0001.prezenta(idpers, idsect, nume, luna, anul, total_lucrate) values "
             "(1, 1, 'ALBU', 10, 2012, 99); insert into salarii0001.justificari(idpers, ziua, lucr) values (1, 5, 8)");
    auto ruleaza = [&] {
        PeGrila(1, [&] { Tasta(Qt::Key_F11, 1, 3); }, Meniu([] { MeniuPrezenta()->InitializareClick(); }));
    };
    mesaje->Answer(mrCancel);
    ruleaza();
    mesaje->Answer(mrYes).Answer(mrNo);
    ruleaza();
    EXPECT_EQ(Foaie("total_lucrate", 1), QStringLiteral("99"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.justificari"), QStringLiteral("1"));

    mesaje->Answer(mrYes).Answer(mrYes);  // blank, and confirmed
    ruleaza();
    EXPECT_EQ(Foaie("total_lucrate || ' ' || minute_2 || ' [' || causal_2 || '] ' || causal_6 || minute_31", 1),
              QStringLiteral("0 0 [] S0"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.justificari"), QStringLiteral("0"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.prezenta where idsect = 1"), QStringLiteral("2"));
}

TEST_F(Prezenta, AnomaliesAreMeasuredAgainstEachRowsOwnNormWithNightHoursCounted)
{
    // CODRU works 6 hours a day; the month has 21 working days.
    pg->exec("update salarii0001.personal set orepezi = 6, idsectie = 1 where id = 3;"
             "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi) values "
             "(4, 'DOBRE', 'EMIL', '20', 1, 8)");
    struct Caz {
        int idpers;
        int norma, noapte, nelucrate, total;
        bool anomalie;
    };
    const Caz cazuri[] = {
        {1, 160, 4, 8, 164, false},  // night hours counted in the total: consistent
        {2, 160, 0, 8, 170, true},   // the total does not add up
        {3, 126, 0, 0, 126, false},  // 6 x 21: his own norm
        {4, 126, 0, 0, 126, true},   // 8 x 21 = 168 expected
    };
    for (const Caz& c : cazuri)
        pg->exec(QStringLiteral("insert into salarii0001.prezenta(idpers, idsect, luna, anul, total_lucrate_norma, "
                                "noapte, total_nelucrate, total_lucrate) values (%1, 1, 10, 2012, %2, %3, %4, %5)")
                     .arg(c.idpers)
                     .arg(c.norma)
                     .arg(c.noapte)
                     .arg(c.nelucrate)
                     .arg(c.total));
    QList<int> asteptate;
    for (const Caz& c : cazuri)
        if (c.anomalie)
            asteptate << Valoare(QStringLiteral("select id from salarii0001.prezenta where idpers = %1").arg(c.idpers)).toInt();
    EXPECT_EQ(RanduriAnomalii(1, false, 21), asteptate);

    // The view shows just them.
    PeGrila(1, [&] { Tasta(Qt::Key_F11, 1, 3); }, Meniu([] { MeniuPrezenta()->AnomaliiClick(); }));
    EXPECT_EQ(RanduriAfisate(extra_dm->tPrezenta), asteptate);
}

TEST_F(Prezenta, MealTicketsCountTheWorkedWeekdaysUpToTheWorkingDays)
{
    pg->exec("update salarii0001.parametri set oreminimtichet = 6 where luna = 10 and anul = 2012;"
             "update salarii0001.salarizare set nrtichete_avans = 2 where idpers = 1;"
             "update salarii0001.salarizare set nrtichete_avans = 22, numartichete = 5 where idpers = 2");
    InitializeazaFoaie(1, false);
    // ALBU: a LUC day under the minimum hours, a LUC Saturday, a CO day.
    pg->exec("update salarii0001.prezenta set minute_2 = 5, causal_6 = 'LUC', minute_6 = 8, causal_3 = 'CO', "
             "minute_3 = 8 where idpers = 1");
    QList<int> toate;
    for (const QStringList& r : pg->rows("select id from salarii0001.prezenta where idsect = 1 order by id"))
        toate << r.value(0).toInt();
    CalculeazaTichete(toate, false, false);
    // ALBU: 22 worked weekdays less the 2nd and the 3rd = 20, under the 21
    // working days; less the 2 advance tickets.
    EXPECT_EQ(Luna("numartichete", 1), QStringLiteral("18"));
    // BALAN: 22 qualifying days cut to 21, fewer than his 22 advance tickets.
    EXPECT_EQ(Luna("numartichete", 2), QStringLiteral("5"));
}

TEST_F(Prezenta, OreDbfKeepsItsFieldsAndABadMarcaLeavesTheOldFileWhole)
{
    QDir().mkpath(QStringLiteral("Data"));
    const QString cale = CaleOreDbf();
    {
        TDbfTable t;
        t.SetFilePath(cale);
        t.CreateTable({{"MARCA", 'N', 6, 0}, {"T31", 'N', 8, 2}, {"NUME", 'C', 20, 0}, {"PRENUME", 'C', 20, 0}});
        t.Open();
        t.Append();
        t.FieldByName("marca").SetAsInteger(999);
        t.Post();
        t.Close();
    }
    pg->exec("insert into salarii0001.prezenta(idpers, idsect, nume, prenume, marca, luna, anul, total_lucrate, "
             "suplimneplatite_) values (1, 1, 'ALBU', 'ANA', '7', 10, 2012, 168, 1.5), "
             "(3, 2, 'CODRU', 'DAN', '3', 10, 2012, 160, null), "
             "(2, 1, 'BALAN', 'ION', '12', 9, 2012, 100, null)");
    EXPECT_EQ(ExportaOre(cale), 2);  // every section of the month, not September
    {
        TDbfTable t;
        t.SetFilePath(cale);
        t.Open();
        EXPECT_EQ(t.FieldDefs(), (std::vector<TDbfFieldDef>{{"MARCA", 'N', 6, 0}, {"T31", 'N', 8, 2},
                                                             {"NUME", 'C', 20, 0}, {"PRENUME", 'C', 20, 0}}));
        ASSERT_EQ(t.RecordCount(), 2);
        t.First();
        EXPECT_EQ(t.FieldByName("marca").AsInteger(), 7);
        EXPECT_EQ(t.FieldByName("t31").AsCurrency(), Currency::FromString("169.5"));
        EXPECT_EQ(t.FieldByName("nume").AsString(), QStringLiteral("ALBU"));
        t.Next();
        EXPECT_EQ(t.FieldByName("marca").AsInteger(), 3);
        EXPECT_EQ(t.FieldByName("t31").AsCurrency(), Currency(160));
    }
    const QByteArray inainte = testsupport::ReadFile(cale);
    pg->exec("update salarii0001.prezenta set marca = '7A' where idpers = 3");
    try {
        ExportaOre(cale);
        ADD_FAILURE() << "a marca that is not a number was written";
    } catch (const Exception& e) {
        // Named by person and field, as the dBase writer judges a marca.
        EXPECT_EQ(e.Message, QStringLiteral("Fisierul ore.dbf nu a fost modificat. Valori care nu pot intra in el:\n"
                                            "campul MARCA la CODRU DAN (ore.dbf): poate avea doar cifre"));
    }
    // A marca too wide for the file's 6 digits is refused while writing.
    pg->exec("update salarii0001.prezenta set marca = '1234567' where idpers = 3");
    EXPECT_THROW(ExportaOre(cale), Exception);
    EXPECT_EQ(testsupport::ReadFile(cale), inainte);
    EXPECT_FALSE(QFile::exists(cale + QStringLiteral(".nou")));
}

// The personal table keeps "7", "007" and " 7" as three persons' marcas;
// ore.dbf writes a marca as its number, which would make them three records
// of MARCA 7 the outside program cannot tell apart. Each later one is
// refused, naming the person met first with the number. Nothing is written.
TEST_F(Prezenta, MarcasThatAreOneNumberAreRefusedNamingThePersonWithIt)
{
    QDir().mkpath(QStringLiteral("Data"));
    const QString cale = CaleOreDbf();
    pg->exec("insert into salarii0001.prezenta(idpers, idsect, nume, prenume, marca, luna, anul, total_lucrate, "
             "suplimneplatite_) values (1, 1, 'ALBU', 'ANA', '7', 10, 2012, 160, 0), "
             "(2, 1, 'BALAN', 'ION', '007', 10, 2012, 160, 0), "
             "(3, 2, 'CODRU', 'DAN', ' 7', 10, 2012, 100, 0)");
    try {
        ExportaOre(cale);
        ADD_FAILURE() << "three persons written as one marca";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, (QStringList{QStringLiteral("campul MARCA la BALAN ION (ore.dbf): marca \"007\" se scrie 7, "
                                                       "ca marca \"7\" a lui ALBU ANA"),
                                        QStringLiteral("campul MARCA la CODRU DAN (ore.dbf): marca \" 7\" se scrie 7, "
                                                       "ca marca \"7\" a lui ALBU ANA")}));
    }
    EXPECT_FALSE(QFile::exists(cale));
    // Each a number of its own.
    pg->exec("update salarii0001.prezenta set marca = '8' where idpers = 2;"
             "update salarii0001.prezenta set marca = '9' where idpers = 3");
    EXPECT_EQ(ExportaOre(cale), 3);
    TDbfTable t;
    t.SetFilePath(cale);
    t.Open();
    QList<int> marci;
    for (t.First(); !t.Eof(); t.Next())
        marci << t.FieldByName("marca").AsInteger();
    EXPECT_EQ(marci, (QList<int>{7, 8, 9}));
}

TEST_F(Prezenta, TheFilledSheetPrintsCodesAndHoursAndTheSickLeaveAnomaliesCompareDays)
{
    InitializeazaFoaie(1, false);
    pg->exec("update salarii0001.prezenta set causal_3 = 'CO', causal_4 = 'IN', causal_5 = null, "
             "causal_8 = 'BO', causal_9 = 'BO', bo = 16 where idpers = 1;"
             "update salarii0001.prezenta set bo = 16 where idpers = 2;"
             "insert into salarii0001.concediimedicale(idpers, luna, anul, nrzile) values (1, 10, 2012, 3), "
             "(2, 10, 2012, 2)");
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    std::vector<TQRPage> pagini;
    {
        ModalAsteptat hook(CitesteRaport(pagini));
        ListeazaFoaiePrezenta(true);
    }
    ASSERT_FALSE(pagini.empty());
    const TQRPage& p = pagini.front();
    EXPECT_TRUE(p.FindText(QStringLiteral("Foaie colectiva de prezenta")));
    EXPECT_TRUE(p.FindText(QStringLiteral("IN-invoiri si concediu fara salariu")));
    // ALBU is the first row: CO and IN print their codes, a LUC day its
    // hours, a day with no code nothing.
    auto celula = [&](int d) {
        for (const TQRPageItem* i : p.ItemsNamed(QStringLiteral("c%1").arg(d)))
            if (i->Kind == TQRItemKind::Text)
                return i->Text;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(celula(3), QStringLiteral("CO"));
    EXPECT_EQ(celula(4), QStringLiteral("IN"));
    EXPECT_EQ(celula(2), QStringLiteral("8"));
    EXPECT_EQ(celula(5), QString());
    // Saturday the 6th prints on silver.
    bool argintiu = false;
    for (const TQRPageItem* i : p.ItemsNamed(QStringLiteral("c6")))
        argintiu = argintiu || (i->Kind == TQRItemKind::Rectangle && i->BrushColor == QColor(192, 192, 192));
    EXPECT_TRUE(argintiu);

    // 16 hours of BO at 8 a day are 2 days: ALBU's certificate says 3.
    pagini.clear();
    {
        ModalAsteptat hook(CitesteRaport(pagini));
        ListeazaAnomaliiConcedii();
    }
    ASSERT_FALSE(pagini.empty());
    QStringList nume;
    for (const TQRPageItem* i : pagini.front().ItemsNamed(QStringLiteral("nume")))
        nume << i->Text;
    EXPECT_EQ(nume, QStringList{QStringLiteral("ALBU ANA")});
    EXPECT_EQ(pagini.front().ItemNamed(QStringLiteral("zile"))->Text, QStringLiteral("2"));
    EXPECT_EQ(pagini.front().ItemNamed(QStringLiteral("zile_pontaj"))->Text, QStringLiteral("3"));
}

// From the hours a clerk types on the sheet to the amount paid: each case a
// person of section 1 (ids 11 to 20, one a case) on a tariff of 2100 lei, his sheet prepared filled
// (21 working days of 8 hours: the holidays of the 10th and, here, the
// 31st are not worked; N = 21 x 8 = 168 hours, 12.5 lei an hour), his days
// typed through the real window (the grid's cell and Enter, or F12's
// per-day editor and "De acord", "recalculeaza totaluri" ticked), then the
// menu's "Preia prezenta in pontaj" and calcul_stat. Every hour is paid
// once at its own rate: within the norm at the tariff's hour, overtime
// whole at 175 % ("Ore suplimentare 1") or 200 % ("Ore suplimentare 2"),
// night (25 %) and weekend (50 %) hours as a supplement of hours already
// within the norm.
//
// The net of a gross G (0.5 % unemployment, 10.5 % pension, 5.5 % health,
// 16 % tax, R the rounding to whole lei): U = R(G x 0.005), C = R(G x
// 0.105), H = R(G x 0.055), I = G - U - C - H, the deduction D = 250 x
// (3000 - G) / 2000 raised to the next leu and then the next 10 lei, tax
// Q = R((I - D) x 0.16), net I - Q.
class OreLaPlata : public Prezenta {
protected:
    void SetUp() override
    {
        Prezenta::SetUp();
        pg->exec("insert into public.sarbatori(data, sarbatoare) values ('2012-10-31', true) "
                 "on conflict (data) do update set sarbatoare = true;"
                 "update salarii0001.parametri set procentoresup1 = 175, procentoresup2 = 200, procentoranoapte = 25, "
                 "procentoresd = 50, procentorastop = 75, valoareorastop = 0 where luna = 10 and anul = 2012;"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, orenormale, "
                 "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
                 "norma_inegala, inacord, bonus_dublu) select 10 + n, 'CAZ' || n, 'ION', (100 + n)::text, 1, 8, 8, "
                 "true, true, true, true, true, false, false, false, false, false from generate_series(1, 10) n;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) select 10 + n, 10, 2012, 2100 "
                 "from generate_series(1, 10) n");
        Reciteste({dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
    }

    // What the clerk does on his row: a day's hours or code typed in the
    // grid, the weekend hours typed in the grid's "SD", or a day's split
    // through F12 (lucr, suplim1, suplim2, nem, noapte, ivr, stp).
    enum Fel { Ore, Cod, OreSD, F12 };
    struct Pas {
        Fel fel;
        int zi;
        QString valoare;
        std::array<int, 7> parti{};
    };
};

TEST_F(OreLaPlata, EveryHourTypedIsPaidOnceAtItsOwnRateWhicheverWindowWroteIt)
{
    struct Caz {
        const char* ce;
        std::vector<Pas> pasi;
        bool despartita;  // the grid says it split the day again
        // The sheet: within the norm, overtime 1 and 2, night, weekend, stop.
        const char* foaie;
        // The month row: orelucrate, oresup1, oresup2, orenoapte, oresd, zileco.
        const char* luna;
        // calcul_stat (the payroll sheet and the payslip): "Sal. lucrat"
        // and "Suma suplim.", the gross, the net and the insured hours
        // (norma_somaj, declaration 112's A_6; A_7 is 168 less it).
        const char* plata;
    };
    const std::vector<Caz> cazuri{
        // 21 days of 8: 168 within the norm, paid 2100 x 168 / 168 = 2100.
        // U = R(10.5) = 11, C = R(220.5) = 221, H = R(115.5) = 116,
        // I = 1752, D = 112.5 -> 120, Q = R(261.12) = 261, net 1491.
        {"a plain month", {}, false, "168 0 0 0 0 0", "168 0 0 0 0 0", "2100 0 2100 1491 168"},
        // 10 typed on Tuesday the 2nd: 8 within the norm and 2 overtime;
        // the days add to 170, within the norm 170 - 2 = 168. Overtime
        // R(2100 x 2 x 175 / 168 / 100) = R(43.75) = 44: G = 2144. U =
        // R(10.72) = 11, C = R(225.12) = 225, H = R(117.92) = 118, I = 1790,
        // D = 250 x 856 / 2000 = 107 -> 110, Q = R(268.8) = 269, net 1521.
        {"10 hours in the grid", {{Ore, 2, "10"}}, true, "168 2 0 0 0 0", "168 2 0 0 0 0", "2100 44 2144 1521 168"},
        // The same day split 8 + 2 "Ore suplimentare 1" in F12: the day
        // becomes 10, and the same row and pay.
        {"8 + 2 overtime in F12", {{F12, 2, {}, {8, 2, 0, 0, 0, 0, 0}}}, false, "168 2 0 0 0 0", "168 2 0 0 0 0",
         "2100 44 2144 1521 168"},
        // Thursday the 4th split 6 + 2 at night in F12: the day stays 8, all
        // of it within the norm (168); night R(2100 x 2 x 25 / 168 / 100) =
        // R(6.25) = 6: G = 2106. U = R(10.53) = 11, C = R(221.13) = 221, H =
        // R(115.83) = 116, I = 1758, D = 111.75 -> 120, Q = R(262.08) = 262,
        // net 1496.
        {"6 + 2 night in F12", {{F12, 4, {}, {6, 0, 0, 0, 2, 0, 0}}}, false, "168 0 0 2 0 0", "168 0 0 2 0 0",
         "2100 0 2106 1496 168"},
        // Saturday the 6th worked: coded LUC, 8 typed, and its 8 weekend
        // hours typed in "SD": within the norm 176, paid R(2100 x 176 /
        // 168) = 2200, weekend R(2100 x 8 x 50 / 168 / 100) = 50: G = 2250.
        // U = R(11.25) = 11, C = R(236.25) = 236, H = R(123.75) = 124, I =
        // 1879, D = 93.75 -> 100, Q = R(284.64) = 285, net 1594.
        {"a Saturday worked", {{Cod, 6, "LUC"}, {Ore, 6, "8"}, {OreSD, 0, "8"}}, false, "176 0 0 0 8 0",
         "176 0 0 0 8 0", "2200 0 2250 1594 176"},
        // The holiday of the 10th worked: coded LUC, its 8 hours split in
        // F12 as "Ore suplimentare 2": within the norm 176 - 8 = 168, the
        // holiday's hours R(2100 x 8 x 200 / 168 / 100) = 200: G = 2300.
        // U = R(11.5) = 12, C = R(241.5) = 242, H = R(126.5) = 127, I =
        // 1919, D = 87.5 -> 90, Q = R(292.64) = 293, net 1626.
        {"the holiday worked", {{Cod, 10, "LUC"}, {F12, 10, {}, {0, 0, 8, 0, 0, 0, 0}}}, false, "168 0 8 0 0 0",
         "168 0 8 0 0 0", "2100 200 2300 1626 168"},
        // Friday the 5th split 4 worked + 4 production stop in F12: the day
        // is its 4 hours worked, the split kept as saved (the stop is not
        // among the day's hours), within the norm 164, paid R(2100 x 164 /
        // 168) = 2050 (the take-over writes no stop hours into the month
        // row). U = R(10.25) = 10, C = R(215.25) = 215, H = R(112.75) = 113,
        // I = 1712, D = 118.75 -> 120, Q = R(254.72) = 255, net 1457.
        {"a production stop in F12", {{F12, 5, {}, {4, 0, 0, 0, 0, 0, 4}}}, false, "164 0 0 0 0 4", "164 0 0 0 0 0",
         "2050 0 2050 1457 164"},
        // 10 typed on the 2nd (8 and 2 overtime), then the day coded CO and
        // its hours typed 8: no split, no overtime; within the norm 20 days
        // of 8 = 160, paid R(2100 x 160 / 168) = 2000, a day of leave
        // 2100 / 21 = 100: G = 2100, net 1491 as the plain month.
        {"a day from LUC to CO", {{Ore, 2, "10"}, {Cod, 2, "CO"}, {Ore, 2, "8"}}, true, "160 0 0 0 0 0",
         "160 0 0 0 0 1", "2000 0 2100 1491 168"},
        // 8 + 2 overtime in F12 on the 2nd, then 9 typed in the grid: split
        // again 8 and 1 overtime; the days add to 169, within the norm 168.
        // Overtime R(2100 x 175 / 168 / 100) = R(21.875) = 22: G = 2122.
        // U = R(10.61) = 11, C = R(222.81) = 223, H = R(116.71) = 117, I =
        // 1771, D = 109.75 -> 110, Q = R(265.76) = 266, net 1505.
        {"the grid after F12", {{F12, 2, {}, {8, 2, 0, 0, 0, 0, 0}}, {Ore, 2, "9"}}, true, "168 1 0 0 0 0",
         "168 1 0 0 0 0", "2100 22 2122 1505 168"},
        // 10 in the grid on the 2nd (8 and 2 overtime), then F12 makes it 8
        // + 1 overtime + 1 at night: the day 10, within the norm 170 - 1 =
        // 169, paid R(2100 x 169 / 168) = R(2112.5) = 2113, overtime 22,
        // night R(2100 x 25 / 168 / 100) = R(3.125) = 3: G = 2138. U =
        // R(10.69) = 11, C = R(224.49) = 224, H = R(117.59) = 118, I = 1785,
        // D = 107.75 -> 110, Q = R(268) = 268, net 1517.
        {"F12 after the grid", {{Ore, 2, "10"}, {F12, 2, {}, {8, 1, 0, 0, 1, 0, 0}}}, true, "169 1 0 1 0 0",
         "169 1 0 1 0 0", "2113 22 2138 1517 169"},
    };
    InitializeazaFoaie(1, false);
    // The split each F12 is to save, in the order the cases open it.
    std::deque<std::array<int, 7>> defalcari;
    std::vector<qsizetype> mesajeInainte;
    PeGrila(1, [&] {
        grila()->RecalculeazaTotaluri->setChecked(true);
        for (size_t i = 0; i < cazuri.size(); ++i) {
            const int idpers = 11 + int(i);
            mesajeInainte.push_back(qsizetype(mesaje->Log().size()));
            for (const Pas& p : cazuri[i].pasi) {
                switch (p.fel) {
                case Ore: Scrie(idpers, 2 * p.zi + 1, p.valoare); break;
                case Cod: Scrie(idpers, 2 * p.zi + 2, p.valoare); break;
                case OreSD: Scrie(idpers, 71, p.valoare); break;
                case F12:
                    defalcari.push_back(p.parti);
                    Tasta(Qt::Key_F12, idpers, 2 * p.zi + 1);
                    break;
                }
            }
        }
        mesajeInainte.push_back(qsizetype(mesaje->Log().size()));
    }, [&](TForm& f) {
        ASSERT_EQ(&f, fJustificare);
        ASSERT_FALSE(defalcari.empty());
        auto* j = Justificare();
        for (size_t c = 0; c < 7; ++c)
            j->Campuri[c]->setText(QString::number(defalcari.front()[c]));
        defalcari.pop_front();
        j->DeAcord->click();
    });
    EXPECT_TRUE(defalcari.empty());

    mesaje->Answer(mrYes);
    PeGrila(1, [&] { Tasta(Qt::Key_F11, 1, 3); }, Meniu([] { MeniuPrezenta()->PreiaClick(); }));

    // The anomaly view: a row whose time within the norm, time off and time
    // not worked do not come to the month's 168 hours (every total here
    // adds up): the Saturday worked (176), the production stop (164) and
    // the day with a night hour within the norm (169); ALBU and BALAN, as
    // prepared, and every other case come to 168.
    QList<int> anomalii;
    for (const char* ce : {"a Saturday worked", "a production stop in F12", "F12 after the grid"})
        for (size_t i = 0; i < cazuri.size(); ++i)
            if (QLatin1String(cazuri[i].ce) == QLatin1String(ce))
                anomalii << Valoare(QStringLiteral("select id from salarii0001.prezenta where idpers = %1")
                                        .arg(11 + int(i)))
                                .toInt();
    std::sort(anomalii.begin(), anomalii.end());
    EXPECT_EQ(RanduriAnomalii(1, false, 21), anomalii);

    for (size_t i = 0; i < cazuri.size(); ++i) {
        const Caz& c = cazuri[i];
        const int idpers = 11 + int(i);
        SCOPED_TRACE(c.ce);
        bool spus = false;
        for (qsizetype m = mesajeInainte[i]; m < mesajeInainte[i + 1]; ++m)
            spus = spus || mesaje->Log()[size_t(m)].text == QStringLiteral("S-a modificat automat defalcarea pe zi!");
        EXPECT_EQ(spus, c.despartita);
        EXPECT_EQ(Foaie("total_lucrate_norma || ' ' || suplim1 || ' ' || suplim2 || ' ' || noapte || ' ' || oresd || "
                        "' ' || stopproductie",
                        idpers),
                  QString::fromUtf8(c.foaie));
        EXPECT_EQ(Luna("orelucrate || ' ' || oresup1 || ' ' || oresup2 || ' ' || orenoapte || ' ' || oresd || ' ' || "
                       "zileco",
                       idpers),
                  QString::fromUtf8(c.luna));
        EXPECT_EQ(Valoare(QStringLiteral("select seflucrat || ' ' || sumaoresuplim || ' ' || salbrut || ' ' || salnet || "
                                         "' ' || norma_somaj from salarii0001.calcul_stat(-1, 10, 2012, %1, 0, 1)")
                              .arg(idpers)),
                  QString::fromUtf8(c.plata));
    }
}

// One split per person and day, whichever workstation writes it. This
// workstation read the splits (dm's table, read once) before another one
// wrote the day's row: the other's row is the one split, never a second
// row beside it; the other workstation is the program on a connection of
// its own (the month's preparation), or the row its grid or per-day editor
// writes.
class DefalcareZilei : public Prezenta {
protected:
    // The day's rows: "count:lucr/suplim1/noapte,...".
    QString Zi(int idpers, int zi)
    {
        return Valoare(QStringLiteral("select count(*) || ':' || coalesce(string_agg(lucr || '/' || suplim1 || '/' || "
                                      "noapte, ',' order by id), '') from salarii0001.justificari where idpers = %1 "
                                      "and ziua = %2")
                           .arg(idpers)
                           .arg(zi));
    }
    // What this workstation read of the splits, now.
    static void CitesteDefalcarile()
    {
        TZTable* j = dm->tJustificari;
        if (j->Active())
            j->Refresh();
        else
            j->Open();
    }
    // The section's sheet prepared on another workstation (filled, or blank),
    // saved.
    void PregatitaPeAltaStatie(bool necompletata)
    {
        testsupport::AltaStatie alta(DatabaseName());
        alta.Lucreaza([necompletata] { InitializeazaFoaie(1, necompletata); });
        EXPECT_FALSE(alta.DupaCeAsteapta([] {}));
    }
};

// The sheet prepared on another workstation after this one read the
// splits; a clerk here types 10 hours on Tuesday the 2nd: the prepared row
// (8 within the norm) is split into 8 and 2 overtime.
TEST_F(DefalcareZilei, ADayTypedAfterAnotherWorkstationPreparedTheSheetSplitsThePreparedRow)
{
    CitesteDefalcarile();
    PregatitaPeAltaStatie(false);
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:8/0/0"));
    PeGrila(1, [&] {
        grila()->RecalculeazaTotaluri->setChecked(true);
        Scrie(1, 5, QStringLiteral("10"));
    });
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:8/2/0"));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("S-a modificat automat defalcarea pe zi!")));
    // Worked by the codes: 22 prepared days (23 weekdays less the holiday of
    // the 10th), 21 of 8 and the 2nd's 10 = 178, less the 2nd's 2 overtime:
    // 176 within the norm.
    EXPECT_EQ(Foaie("total_lucrate_norma || ' ' || suplim1", 1), QStringLiteral("176 2"));
}

// Another workstation's grid wrote Saturday the 6th (4 hours worked) after
// this one read the splits; a clerk here makes the 6th a worked day of 5
// hours: the other's row becomes 5 within the norm.
TEST_F(DefalcareZilei, TwoWorkstationsTypingOneDayLeaveOneRowSplitAsTheLastTyped)
{
    InitializeazaFoaie(1, false);
    CitesteDefalcarile();
    pg->exec("insert into salarii0001.justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
             "values (1, 6, 4, 0, 0, 0, 0, 0, 0)");
    PeGrila(1, [&] {
        grila()->RecalculeazaTotaluri->setChecked(true);
        Scrie(1, 14, QStringLiteral("LUC"));
        Scrie(1, 13, QStringLiteral("5"));
    });
    EXPECT_EQ(Zi(1, 6), QStringLiteral("1:5/0/0"));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("S-a modificat automat defalcarea pe zi!")));
}

// The per-day editor (F12) on a day another workstation split after this one
// read the splits opens on that split; one written by another workstation
// while the editor is open is told, and the clerk's values are shown over it
// again, to save (De acord) or drop (Renunta).
TEST_F(DefalcareZilei, ThePerDayEditorWorksOnTheOtherWorkstationsRow)
{
    InitializeazaFoaie(1, false);
    CitesteDefalcarile();
    pg->exec("insert into salarii0001.justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
             "values (1, 6, 4, 0, 0, 0, 0, 0, 0)");
    int aratari = 0;
    PeGrila(1, [&] { Tasta(Qt::Key_F12, 1, 13); }, [&](TForm& f) {
        ASSERT_EQ(&f, fJustificare);
        ++aratari;
        auto* j = Justificare();
        EXPECT_EQ(j->Campuri[0]->text(), QStringLiteral("4"));
        j->Campuri[0]->setText(QStringLiteral("6"));
        j->DeAcord->click();
    });
    EXPECT_EQ(aratari, 1);
    EXPECT_EQ(Zi(1, 6), QStringLiteral("1:6/0/0"));

    // Sunday the 7th: nobody's split yet; the other workstation writes 3
    // hours while this one's editor is open.
    const QString spus = QStringLiteral("Defalcarea zilei 7 a fost schimbata intre timp de pe alt calculator. Valorile "
                                        "tastate aici sunt puse peste ea: De acord le salveaza, Renunta o pastreaza.");
    for (const bool salveaza : {true, false}) {
        SCOPED_TRACE(salveaza ? "saved" : "dropped");
        pg->exec("delete from salarii0001.justificari where ziua = 7");
        CitesteDefalcarile();
        aratari = 0;
        PeGrila(1, [&] { Tasta(Qt::Key_F12, 1, 15); }, [&](TForm& f) {
            ASSERT_EQ(&f, fJustificare);
            auto* j = Justificare();
            if (aratari++ == 0) {
                pg->exec("insert into salarii0001.justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, "
                         "stp) values (1, 7, 3, 0, 0, 0, 0, 0, 0)");
                j->Campuri[0]->setText(QStringLiteral("6"));
                j->Campuri[4]->setText(QStringLiteral("2"));
                j->DeAcord->click();
                return;
            }
            EXPECT_TRUE(mesaje->Shown(spus)) << mesaje->Texts().join(u'\n').toStdString();
            EXPECT_EQ(j->Campuri[0]->text(), QStringLiteral("6"));
            EXPECT_EQ(j->Campuri[4]->text(), QStringLiteral("2"));
            (salveaza ? j->DeAcord : j->Renunta)->click();
        });
        EXPECT_EQ(aratari, 2);
        EXPECT_EQ(Zi(1, 7), salveaza ? QStringLiteral("1:6/0/2") : QStringLiteral("1:3/0/0"));
    }
}

// A split of Tuesday the 2nd (prepared at 8 within the norm) that holds 6
// within the norm and 3 overtime, saved by the clerk in the per-day editor
// (F12, De acord), or kept by the server where it differs from the day on
// the sheet (foaie_din_defalcari, what the upgrade step, a restore and the
// take-back do with a split they keep or take back): the sheet's row is the
// same either way, every column of it: the day its split's 9 hours, within
// the norm the days worked, 21 of 8 and the 9 (177), less the 3 overtime
// (174), worked 177.
TEST_F(DefalcareZilei, ASplitKeptByTheServerLeavesTheSheetAsThePerDayEditorDoes)
{
    const char* const rand = "select (to_jsonb(p) - 'id')::text from salarii0001.prezenta p where idpers = 1";
    InitializeazaFoaie(1, false);
    CitesteDefalcarile();
    PeGrila(1, [&] {
        grila()->RecalculeazaTotaluri->setChecked(true);
        Tasta(Qt::Key_F12, 1, 5);
    }, [](TForm& f) {
        ASSERT_EQ(&f, fJustificare);
        auto* j = Justificare();
        j->Campuri[0]->setText(QStringLiteral("6"));
        j->Campuri[1]->setText(QStringLiteral("3"));
        j->DeAcord->click();
    });
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:6/3/0"));
    EXPECT_EQ(Foaie("minute_2 || ' ' || total_lucrate_norma || ' ' || suplim1 || ' ' || total_lucrate", 1),
              QStringLiteral("9 174 3 177"));
    const QString editorul = Valoare(rand);

    extra_dm->tPrezenta->Close();
    InitializeazaFoaie(1, false);
    pg->exec("update salarii0001.justificari set lucr = 6, suplim1 = 3 where idpers = 1 and ziua = 2");
    EXPECT_EQ(Valoare("select foi || ' ' || array_to_string(zile, ',') from salarii0001.foaie_din_defalcari(array(select "
                      "id from salarii0001.justificari where idpers = 1 and ziua = 2))"),
              QStringLiteral("1 ALBU ANA (ziua 2: 8 -> 9)"));
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:6/3/0"));
    EXPECT_EQ(Valoare(rand), editorul);
}

// A day this workstation read split as prepared (Tuesday the 2nd, 8 within
// the norm) is changed by another workstation (5 within the norm and 3 at
// night) while the clerk here splits it again: in the per-day editor (F12,
// 6 and 2 at night, De acord) or by typing the day's hours in the grid (10,
// Enter). The window he stands in says it in its own words, asks nothing
// of reloading the row, keeps what he typed (the editor shows it over the
// other's split, to save or drop; the grid splits the other's row as its
// own), and leaves no row in edit: the day's F12 afterwards opens the
// editor on the split saved, asking nothing.
TEST_F(DefalcareZilei, ADaySplitMeanwhileOnAnotherWorkstationIsSaidByTheWindowAndNeverAskedAgain)
{
    const QString generica = QStringLiteral("Inregistrarea a fost modificata de alt utilizator!\nDoriti sa reincarcati "
                                            "inregistrarea? Modificarile nesalvate se vor pierde.");
    const QString editorul = QStringLiteral("Defalcarea zilei 2 a fost schimbata intre timp de pe alt calculator. "
                                            "Valorile tastate aici sunt puse peste ea: De acord le salveaza, Renunta o "
                                            "pastreaza.");
    const QString grilaSpune = QStringLiteral("S-a modificat automat defalcarea pe zi!");
    const char* const schimbare = "update salarii0001.justificari set lucr = 5, noapte = 3 where idpers = 1 and ziua = 2";
    struct Caz {
        const char* ce;
        std::function<void()> tasteaza;     // on the grid
        std::function<void(TForm&)> fereastra;  // the windows it opens
        QString spus;                       // the window's own words
        QString zi;                         // the day's split then
        QString foaie;                      // the row's norm, overtime, night and total then
    };
    // The editor: shown once with the split read, then again after the
    // other's save with what was typed over it.
    auto editor = [&](bool salveaza) {
        return [&, salveaza, aratari = std::make_shared<int>(0)](TForm& f) {
            ASSERT_EQ(&f, fJustificare);
            auto* j = Justificare();
            if ((*aratari)++ == 0) {
                EXPECT_EQ(j->Campuri[0]->text(), QStringLiteral("8"));
                pg->exec(schimbare);
                j->Campuri[0]->setText(QStringLiteral("6"));
                j->Campuri[4]->setText(QStringLiteral("2"));
                j->DeAcord->click();
                return;
            }
            EXPECT_EQ(j->Campuri[0]->text(), QStringLiteral("6"));
            EXPECT_EQ(j->Campuri[4]->text(), QStringLiteral("2"));
            (salveaza ? j->DeAcord : j->Renunta)->click();
        };
    };
    // 22 prepared days (23 weekdays less the holiday of the 10th) of 8:
    // 176 within the norm, and the total adds night and overtime to it.
    // Saved in the editor, the day is its split's 6 and 2 at night, 8, so
    // the norm is still the days worked, 176, with 2 at night: 178 (the
    // grid's rule, whichever window writes the row); dropped, the row stays as
    // prepared. Typed 10 in the grid: 21 x 8 and the 2nd's 10 = 178 by the
    // codes, the split 8 and 2 overtime: 176 within the norm, 178 worked.
    const Caz cazuri[] = {
        {"editorul zilei, De acord", [] { Tasta(Qt::Key_F12, 1, 5); }, editor(true), editorul,
         QStringLiteral("1:6/0/2"), QStringLiteral("176 0 2 178")},
        {"editorul zilei, Renunta", [] { Tasta(Qt::Key_F12, 1, 5); }, editor(false), editorul,
         QStringLiteral("1:5/0/3"), QStringLiteral("176 0 0 176")},
        {"grila, orele zilei", [&] {
             pg->exec(schimbare);
             Scrie(1, 5, QStringLiteral("10"));
         }, {}, grilaSpune, QStringLiteral("1:8/2/0"), QStringLiteral("176 2 0 178")},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        InitializeazaFoaie(1, false);
        extra_dm->tPrezenta->Close();
        CitesteDefalcarile();
        // A question whether to read the row again is answered as it
        // stands, "Nu", each time it comes.
        MessageScript raspunsuri;
        for (int i = 0; i < 4; ++i)
            raspunsuri.Answer(mrNo);
        PeGrila(1, [&] {
            grila()->RecalculeazaTotaluri->setChecked(true);
            // As the grid's key handler runs it: an error is shown.
            TApplication::Guard(c.tasteaza);
        }, c.fereastra);
        const QStringList spuse = raspunsuri.Texts();
        EXPECT_FALSE(spuse.contains(generica)) << spuse.join(u'|').toStdString();
        EXPECT_TRUE(spuse.contains(c.spus)) << spuse.join(u'|').toStdString();
        EXPECT_EQ(Zi(1, 2), c.zi);
        EXPECT_EQ(Foaie("total_lucrate_norma || ' ' || suplim1 || ' ' || noapte || ' ' || total_lucrate", 1), c.foaie);
        EXPECT_EQ(dm->tJustificari->State(), dsBrowse);
        EXPECT_EQ(extra_dm->tPrezenta->State(), dsBrowse);

        // The day's F12 afterwards: the editor on the split as saved, and
        // not a word.
        const qsizetype dupa = raspunsuri.Texts().size();
        int aratari = 0;
        PeGrila(1, [&] { TApplication::Guard([] { Tasta(Qt::Key_F12, 1, 5); }); }, [&](TForm& f) {
            ASSERT_EQ(&f, fJustificare);
            ++aratari;
            const QStringList parti = Zi(1, 2).section(u':', 1).split(u'/');
            EXPECT_EQ(Justificare()->Campuri[0]->text(), parti.value(0));
            EXPECT_EQ(Justificare()->Campuri[4]->text(), parti.value(2));
            Justificare()->Renunta->click();
        });
        EXPECT_EQ(aratari, 1);
        EXPECT_EQ(raspunsuri.Texts().mid(dupa), QStringList());
        EXPECT_EQ(Zi(1, 2), c.zi);
    }
}

// A blank sheet prepared again, filled, on another workstation, not yet
// saved, while a clerk here splits Tuesday the 2nd (8 hours, 1 of them at
// night) in the per-day editor: this workstation waits for the preparation,
// then is told and saves its values over the prepared row.
TEST_F(DefalcareZilei, ASplitTypedWhileAnotherWorkstationPreparesTheSheetWaitsAndGoesOnItsRow)
{
    InitializeazaFoaie(1, true);
    CitesteDefalcarile();
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([] { InitializeazaFoaie(1, false); });
    int aratari = 0;
    bool aAsteptat = false;
    PeGrila(1, [&] {
        aAsteptat = alta.DupaCeAsteapta([&] { Tasta(Qt::Key_F12, 1, 5); });
    }, [&](TForm& f) {
        ASSERT_EQ(&f, fJustificare);
        auto* j = Justificare();
        if (aratari++ == 0) {
            j->Campuri[0]->setText(QStringLiteral("7"));
            j->Campuri[4]->setText(QStringLiteral("1"));
        }
        j->DeAcord->click();
    });
    EXPECT_TRUE(aAsteptat);
    EXPECT_EQ(aratari, 2);
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:7/0/1"));
}

// The month's preparation of the section here while another workstation
// splits Tuesday the 2nd (5 hours), not yet saved, after the preparation's
// delete: the preparation waits for it, then prepares that one row again.
TEST_F(DefalcareZilei, ThePreparationWaitsForASplitBeingSavedAndPreparesItsRow)
{
    testsupport::AltaStatie alta(DatabaseName());
    alta.Lucreaza([] {
        dm->db->Exec(QStringLiteral("insert into %1justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, "
                                    "stp) values (1, 2, 5, 0, 0, 0, 0, 0, 0)")
                         .arg(dm->PrefixSchema),
                     {});
    });
    EXPECT_TRUE(alta.DupaCeAsteapta([] { InitializeazaFoaie(1, false); }));
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:8/0/0"));
    // 22 worked days of 8 hours each, a split each.
    EXPECT_EQ(Valoare("select count(*) || ' ' || sum(lucr) from salarii0001.justificari where idpers = 1"),
              QStringLiteral("22 176"));
}

// A company made before the key, with a day of ALBU's split twice (8
// hours by the month's preparation, then 10 typed on another workstation,
// which his sheet shows as 12 hours worked that day): choosing it makes the
// key at once, the split that matches the day on the sheet staying and the
// other set aside, his sheet's totals made again by the sheet's rule, and
// names him and the day; a second split of one day is refused.
TEST_F(DefalcareZilei, AnOlderCompanyGetsTheKeyAtOnceKeepingTheSplitThatMatchesTheSheet)
{
    const QList<PasFirma> pasi = PasiFirma();
    const auto pas = std::find_if(pasi.begin(), pasi.end(), [](const PasFirma& p) {
        return p.sql.contains(QStringLiteral("justificari_idpers_ziua_key"));
    });
    ASSERT_NE(pas, pasi.end());
    pg->exec(QStringLiteral("drop index salarii0001.justificari_idpers_ziua_key;"
                            "create index justificari_idpers_idx on salarii0001.justificari (idpers);"
                            "create or replace function salarii0001.versiune_tabele() returns integer language sql "
                            "return %1;"
                            "insert into salarii0001.justificari(idpers, ziua, lucr, suplim1, noapte) values "
                            "(1, 2, 8, 0, 0), (1, 2, 10, 2, 0), (2, 5, 8, 0, 0);"
                            "insert into salarii0001.prezenta(idpers, idsect, luna, anul, causal_2, minute_2, oresd) "
                            "values (1, 1, 10, 2012, 'LUC', 12, 0)")
                 .arg(pas->numar - 1));
    const auto indecsi = [this] {
        return Valoare("select string_agg(indexname, ',' order by indexname) from pg_indexes where schemaname = "
                       "'salarii0001' and tablename = 'justificari' and indexname <> 'justificari_pkey'");
    };
    Firma("salarii0001");
    const qsizetype spuse = mesaje->Texts().size();
    ActualizeazaSchema();
    // The split that stayed, the one set aside and its number there.
    const QString ramas = Valoare("select id from salarii0001.justificari where idpers = 1 and ziua = 2");
    const QString deoparte = Valoare("select (rand ->> 'id') || ' ' || id from salarii0001.randuri_deoparte");
    EXPECT_EQ(mesaje->Texts().mid(spuse),
              QStringList{QStringLiteral("Actualizarea tabelelor firmei (pasul %1):\nSalariati cu mai multe defalcari ale "
                                         "aceleiasi zile in foaia de prezenta. A ramas randul care se potriveste cu ziua "
                                         "din foaia de prezenta: ALBU ANA (ziua 2) - a ramas randul cu id %2, randul cu "
                                         "id %3 a fost pus deoparte si se aduce inapoi in locul lui cu SELECT "
                                         "salarii0001.ia_inapoi_rand(%4). 1 rand a fost pus deoparte in tabela "
                                         "randuri_deoparte a firmei. Totalurile foii de prezenta au fost facute din nou "
                                         "din defalcarile ramase, ca la salvarea unei defalcari: 1 salariat.")
                              .arg(pas->numar)
                              .arg(ramas, deoparte.section(u' ', 0, 0), deoparte.section(u' ', 1, 1))});
    EXPECT_EQ(VersiuneTabeleFirma(QStringLiteral("salarii0001")), pasi.last().numar);
    EXPECT_EQ(indecsi(), QStringLiteral("justificari_idpers_ziua_key"));
    EXPECT_EQ(Zi(1, 2), QStringLiteral("1:10/2/0"));
    EXPECT_EQ(Zi(2, 5), QStringLiteral("1:8/0/0"));
    // Within the norm the day worked, 12, less the split's 2 overtime, by
    // the sheet's rule: 10; worked 12.
    EXPECT_EQ(Foaie("total_lucrate_norma || ' ' || suplim1 || ' ' || total_lucrate", 1), QStringLiteral("10 2 12"));
    EXPECT_EQ(Valoare("select tabela || ' ' || (rand ->> 'lucr') from salarii0001.randuri_deoparte"),
              QStringLiteral("justificari 8"));
    EXPECT_THROW(pg->exec("insert into salarii0001.justificari(idpers, ziua, lucr) values (1, 2, 10)"),
                 std::exception);
}
