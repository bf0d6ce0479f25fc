// The advance: the amount from the hours, the entry screen with its card
// part, the batch of advance hours, the statement and the summary.
#include "AvansDb.h"
#include "tests/support/ArataModal.h"
#include "tests/shell/TabelDrepturi.h"

#include "payitems/Avans.h"
#include "payitems/RapoarteAvans.h"
#include "payitems/uActualizareAvans.h"
#include "payitems/uAvans.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/DbControls.h"
#include "shell/uSelSectie.h"
#include "shell/uextra_dm.h"

#include <QLineEdit>

using namespace payitems;

TEST(AvansDinOre, ShareOfTheBaseRateOverTheAdvanceHoursRoundedToTen)
{
    struct Caz {
        qint64 tarifar;
        int procent, ore, orepezi, zl, zileavans;
        std::optional<qint64> avans;
    };
    const Caz cazuri[] = {
        // 1500 × 0.4 = 600 over 8 × 10 = 80 hours: 40 × 600 / 80 = 300.
        {1500, 40, 40, 8, 21, 10, 300},
        // 1234 × 0.4 = 493.6; 36 × 493.6 / 88 = 201.9…, 201, to 200.
        {1234, 40, 36, 8, 21, 11, 200},
        // 1237 × 0.4 = 494.8; 50 × 494.8 / 80 = 309.25, 309, to 310.
        {1237, 40, 50, 8, 21, 10, 310},
        // No advance days: the whole 0.4 × 2000 = 800.
        {2000, 40, 40, 8, 21, 0, 800},
        // 50 %: 1500 × 0.5 = 750; 40 × 750 / 80 = 375, a final 5 goes up: 380.
        {1500, 50, 40, 8, 21, 10, 380},
        // A full month (8 × 21 = 168 hours), no hours, no working days: not computed.
        {1500, 40, 168, 8, 21, 10, std::nullopt},
        {1500, 40, 0, 8, 21, 10, std::nullopt},
        {1500, 40, 40, 8, 0, 10, std::nullopt},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(testing::Message() << c.tarifar << " " << c.procent << "% " << c.ore << "h");
        EXPECT_EQ(AvansDinOre(c.tarifar, Currency(c.procent), c.ore, c.orepezi, c.zl, c.zileavans), c.avans);
    }
    EXPECT_EQ(RotunjesteLa10(125), 130);
    EXPECT_EQ(RotunjesteLa10(124), 120);
}

class Avans : public AvansDb {
protected:
    static TfActualizareAvans* ecran() { return dynamic_cast<TfActualizareAvans*>(fActualizareAvans); }
    static void Scrie(TDBEdit* e, const QString& text)
    {
        e->setText(text);
        e->UpdateRecord();
    }
    static void Enter(TDBEdit* e)
    {
        int k = Qt::Key_Return;
        ecran()->CampKeyDown(e, k, 0);
    }
    void Tasta(const char* actiune) { static_cast<TfAvans*>(fAvans)->ActionList1->Find(QString::fromLatin1(actiune))->Execute(); }
    // The batch of advance hours of the entry screen: 40 hours, 5 tickets,
    // 50 %, for BALAN alone.
    static void LotBalan()
    {
        ModalAsteptat hook([](TForm& f) {
            if (&f == fOreAvans) {
                fOreAvans->Edit1->setText(QStringLiteral("40"));
                fOreAvans->Edit2->setText(QStringLiteral("5"));
                fOreAvans->Edit3->setText(QStringLiteral("50"));
                int k = Qt::Key_Return;
                fOreAvans->Edit3KeyDown(k, 0);
            } else if (&f == fCereSalariat) {
                for (int i = 0; i < fCereSalariat->jclb->Linii(); ++i)
                    fCereSalariat->jclb->SetBifat(i, fCereSalariat->jclb->item(i)->text() == u"BALAN ION");
                f.SetModalResult(mrOk);
            }
        });
        ecran()->JvXPButton1Click();
    }
    // "Introducere avans" on section 1, running `inEcran` in the entry screen.
    void PeSectia1(const std::function<void()>& inEcran)
    {
        Ruleaza([this] { Tasta("QuenorButton1Action"); }, {}, {}, [&](TForm& f) {
            if (&f == fSelSectie) {
                dm->tSectii->Locate("id", {1});
                static_cast<TfSelSectie&>(f).dbgDblClick();
            } else if (&f == fActualizareAvans) {
                inEcran();
                f.SetModalResult(mrCancel);
            } else
                f.SetModalResult(mrCancel);
        });
    }
};

TEST_F(Avans, EntryComputesFromHoursAndWritesTheCardPartIntoOneBankRow)
{
    // ALBU has three bank rows this month: bank 2 (the lowest id), bank 1
    // with a stale 99, and one without a bank.
    pg->exec("insert into salarii0001.conturilabanci(id, idpers, luna, anul, idbanca, sumaavans) values"
             " (1, 1, 10, 2012, 2, 0), (2, 1, 10, 2012, 1, 99), (3, 1, 10, 2012, null, 5),"
             " (4, 1, 9, 2012, 1, 77)");
    PeSectia1([&] {
        TfActualizareAvans* e = ecran();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        int k = Qt::Key_Return;
        e->dbgKeyDown(k, 0);
        EXPECT_TRUE(e->InEditare());
        EXPECT_EQ(e->Caption(), QStringLiteral("Avans pentru : ALBU ANA"));
        Scrie(e->DBEdit4, QStringLiteral("50"));
        Enter(e->DBEdit4);
        // 1237 × 0.4 × 50 / (8 × 10) = 309.25: 310.
        EXPECT_EQ(e->DBEdit2->text(), QStringLiteral("310"));
        Scrie(e->DBEdit3, QStringLiteral("100"));
        Enter(e->DBEdit2);  // he has a bank row: the card part is the amount
        EXPECT_EQ(e->DBEdit3->text(), QStringLiteral("310"));
        Enter(e->DBEdit3);
        EXPECT_FALSE(e->InEditare());

        // BALAN, no bank row: 1500 × 0.4 × 40 / 80 = 300, the card part stays 0.
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        k = Qt::Key_Return;
        e->dbgKeyDown(k, 0);
        Scrie(e->DBEdit4, QStringLiteral("40"));
        Enter(e->DBEdit4);
        Enter(e->DBEdit2);
        Enter(e->DBEdit3);
    });
    EXPECT_EQ(Valoare("select string_agg(idpers || ':' || oreavans || '/' || avans || '/' || cardavans, ' ' order by idpers) "
                      "from salarii0001.salarizare where luna = 10"),
              QStringLiteral("1:50/310/310 2:40/300/0 3:0/0/0"));
    // The first bank row gets the card part, the others 0 (so their sum is
    // the card part); September's row is left alone.
    EXPECT_EQ(Valoare("select string_agg(id || '=' || sumaavans, ' ' order by id) from salarii0001.conturilabanci"),
              QStringLiteral("1=310 2=0 3=0 4=77"));
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

TEST_F(Avans, EscapeInTheCardFieldCancelsTheRow)
{
    PeSectia1([&] {
        TfActualizareAvans* e = ecran();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        int k = Qt::Key_Return;
        e->dbgKeyDown(k, 0);
        Scrie(e->DBEdit4, QStringLiteral("40"));
        Enter(e->DBEdit4);
        k = Qt::Key_Escape;
        e->CampKeyDown(e->DBEdit3, k, 0);
        EXPECT_FALSE(e->InEditare());
    });
    EXPECT_EQ(Valoare("select oreavans || '/' || avans from salarii0001.salarizare where idpers = 2"), QStringLiteral("0/0"));
}

TEST_F(Avans, BatchWritesHoursAmountAndTicketsOfTheTickedEmployees)
{
    pg->exec("update salarii0001.salarizare set nrtichete_avans = 3");
    Reciteste({dm->tSalarizare});
    mesaje->Answer(mrOk);
    PeSectia1([&] {
        LotBalan();
    });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Aceasta operatie are ca efect calcularea avansului in functie de orele de "
                                             "avans. Doriti calcularea avansului?")));
    // BALAN: 1500 × 50 % = 750; 40 × 750 / 80 = 375: 380. ALBU untouched.
    EXPECT_EQ(Valoare("select string_agg(idpers || ':' || oreavans || '/' || avans || '/' || nrtichete_avans, ' ' "
                      "order by idpers) from salarii0001.salarizare where luna = 10"),
              QStringLiteral("1:0/0/3 2:40/380/5 3:0/0/3"));
}

TEST_F(Avans, GuestCannotEnterAdvancesButPrints)
{
    dm->Logat = true;
    dm->DreptGuest = true;
    Ruleaza([this] { Tasta("QuenorButton1Action"); });
    EXPECT_TRUE(aratate.isEmpty());
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")});
    pg->exec("update salarii0001.salarizare set avans = 100");
    Reciteste({dm->tSalarizare});
    Ruleaza([this] { Tasta("QuenorButton2Action"); }, {0});
    EXPECT_EQ(previzualizari.size(), 1);
}

// "Introducere avans" and its batch of advance hours, pressed by a program
// connected as each kind's own role: the advance is the payroll work (the
// administrator's and the payroll clerk's), and the server takes BALAN's
// hours and amount from those two.
TEST_F(Avans, EachKindOfLoginEntersAdvancesAsItsOwnRole)
{
    using namespace tabel_drepturi;
    const std::vector<ButonScris> butoane = {
        {"introducere avans", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrOk);
             PeSectia1([] { LotBalan(); });
         },
         QStringLiteral("select string_agg(idpers || ':' || coalesce(oreavans, 0) || '/' || coalesce(avans, 0), ' ' "
                        "order by idpers) from salarii0001.salarizare where luna = 10"),
         true},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        pg->exec("update salarii0001.salarizare set oreavans = 0, avans = 0");
        ASSERT_NO_FATAL_FAILURE(LegaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}

class AvansListe : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        // Five advance deductions (ids 1, 2, 4, 5, 6) and one of the
        // settlement (3); PASIVI, of tip 0, has an employee with an advance.
        pg->exec("insert into salarii0001.retineri(id, denumire, dinavans) values (1, 'CAR', true), (2, 'SINDICAT', true),"
                 " (3, 'CHIRIE', false), (4, 'POPRIRE', true), (5, 'ROVINIETA', true), (6, 'FOND', true);"
                 "insert into salarii0001.personal(id, nume, prenume, idsectie, orepezi) values (4, 'DOBRE', 'IOAN', 3, 8);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, avans) values (4, 10, 2012, 900);"
                 "update salarii0001.salarizare set avans = case idpers when 1 then 310 when 2 then 300 when 3 then 200 "
                 "else avans end where luna = 10;"
                 "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) values"
                 " (1, 1, 10, 2012, 10), (1, 3, 10, 2012, 500), (1, 6, 10, 2012, 7), (2, 2, 10, 2012, 20),"
                 " (2, 1, 9, 2012, 444);"
                 "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, sumaavans) values"
                 " (1, 10, 2012, 1, 100), (1, 10, 2012, 2, 50), (1, 10, 2012, null, 1000)");
    }
    void Tasta(const char* actiune) { static_cast<TfAvans*>(fAvans)->ActionList1->Find(QString::fromLatin1(actiune))->Execute(); }
};

TEST_F(AvansListe, SummaryOneLinePerSectionWithEveryAdvanceDeductionAndTheCardSum)
{
    Ruleaza([this] { Tasta("QuenorButton4Action"); });
    ASSERT_EQ(rapoarte.size(), 1);
    const TQuickRep& r = *rapoarte[0];
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("CENTRALIZATOR AVANS")));
    EXPECT_TRUE(previzualizari[0].contains(QStringLiteral("Octombrie 2012")));
    // The first four advance deductions by id title the columns.
    for (const auto& [nume, titlu] : {std::pair{"cap3", "CAR"}, {"cap4", "SINDICAT"}, {"cap5", "POPRIRE"}, {"cap6", "ROVINIETA"}})
        EXPECT_EQ(Numite(r, QString::fromLatin1(nume)), QStringList{QString::fromLatin1(titlu)});
    EXPECT_EQ(Numite(r, "QRLabel7"), (QStringList{"1", "2"}));
    EXPECT_EQ(Numite(r, "denumire"), (QStringList{"PRODUCTIE", "BIROU"}));
    // PRODUCTIE: advances 310 + 300 = 610; CAR 10, SINDICAT 20, FOND (the
    // fifth) 7 among the others; card 100 + 50 of the two banks (the row
    // without a bank does not count); cash 610 - 10 - 20 - 7 - 150 = 423.
    // BIROU: 200, all in cash.
    EXPECT_EQ(Numite(r, "e_avans"), (QStringList{"610", "200"}));
    EXPECT_EQ(Numite(r, "e_ret1"), (QStringList{"10", "0"}));
    EXPECT_EQ(Numite(r, "e_ret2"), (QStringList{"20", "0"}));
    EXPECT_EQ(Numite(r, "e_ret5"), (QStringList{"7", "0"}));
    EXPECT_EQ(Numite(r, "e_cardavans"), (QStringList{"150", "0"}));
    EXPECT_EQ(Numite(r, "e_numerar"), (QStringList{"423", "200"}));
    // Totals: 810 advanced, 623 in cash.
    EXPECT_EQ(Numite(r, "t_avans"), QStringList{"810"});
    EXPECT_EQ(Numite(r, "t_numerar"), QStringList{"623"});
    EXPECT_EQ(Numite(r, "t_cardavans"), QStringList{"150"});
}

TEST_F(AvansListe, SummaryWithTwoAdvanceDeductionsLeavesTheOtherColumnsEmpty)
{
    pg->exec("update salarii0001.retineri set dinavans = false where id > 2");
    Ruleaza([this] { Tasta("QuenorButton4Action"); });
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "cap5"), QStringList{QString()});
    EXPECT_TRUE(Numite(r, "e_ret3").isEmpty());
    EXPECT_TRUE(Numite(r, "t_ret4").isEmpty());
    // FOND is no advance deduction now: 610 - 10 - 20 - 150 = 430.
    EXPECT_EQ(Numite(r, "e_numerar"), (QStringList{"430", "200"}));
}

TEST_F(AvansListe, StatementWarnsOfANegativeCashPartAndFollowsTheListOrder)
{
    pg->exec("update salarii0001.persoaneretineri set suma = 400 where idpers = 2 and luna = 10");
    dm->SortareListe = 1;  // by ordine: BALAN (1) before ALBU (2)
    Ruleaza([this] { Tasta("QuenorButton2Action"); }, {1});  // BIROU, PRODUCTIE: the second
    ASSERT_EQ(rapoarte.size(), 1);
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Atentie!!!Sume avans pe minus")));
    const TQuickRep& r = *rapoarte[0];
    EXPECT_EQ(Numite(r, "nume"), (QStringList{"BALAN ION", "ALBU ANA"}));
    // BALAN: 300 - 400 = -100; ALBU: 310 - 10 - 7 - 150 = 143.
    EXPECT_EQ(Numite(r, "numerar"), (QStringList{"-100", "143"}));
    EXPECT_EQ(Numite(r, "QRLabel2"), QStringList{"Sectia  PRODUCTIE"});
    // Back to the name order.
    dm->SortareListe = 0;
    rapoarte.clear();
    Ruleaza([this] { Tasta("QuenorButton2Action"); }, {1});
    EXPECT_EQ(Numite(*rapoarte[0], "nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
}

TEST_F(AvansListe, HolidayAdvanceAddsTheDaysOfTheNextMonthAndFiltersByDay)
{
    // October: the days added come from November.
    pg->exec("update salarii0001.salarizare set avansco = case idpers when 1 then 800 when 2 then 600 else 0 end, "
             "zileco = case idpers when 1 then 5 else 3 end, ziuaacordariiavansco = case idpers when 1 then 15 else 0 end "
             "where luna = 10;"
             "insert into salarii0001.salarizare(idpers, luna, anul, zileco) values (1, 11, 2012, 4), (1, 9, 2012, 7);"
             "insert into salarii0001.conturilabanci(idpers, luna, anul, idbanca, avansco) values"
             " (1, 10, 2012, 1, 300), (1, 10, 2012, 2, 200)");
    const QString text = extra_dm->qrAvansCo->SQL.Text();
    auto zi = [](int z) {
        return [z](TForm& f) {
            if (&f != fCereValoare)
                return f.SetModalResult(mrCancel);
            fCereValoare->ValoareIntrodusa = z;
            f.SetModalResult(mrOk);
        };
    };
    Ruleaza([this] { Tasta("QuenorButton5Action"); }, {}, {}, zi(15));
    ASSERT_EQ(rapoarte.size(), 1);
    // ALBU alone (day 15): 5 days + 4 of November = 9; card 300 + 200 = 500.
    EXPECT_EQ(Numite(*rapoarte[0], "nume"), QStringList{"ALBU ANA"});
    EXPECT_EQ(Numite(*rapoarte[0], "zileco"), QStringList{"9"});
    EXPECT_EQ(Numite(*rapoarte[0], "cardavansco"), QStringList{"500"});
    EXPECT_EQ(Numite(*rapoarte[0], "QRLabel222"), QStringList{"Ziua:15"});
    // Day 0: BALAN alone (3 days, none in November), no day caption; the
    // query's text is its own again.
    Ruleaza([this] { Tasta("QuenorButton5Action"); }, {}, {}, zi(0));
    EXPECT_EQ(Numite(*rapoarte[1], "nume"), QStringList{"BALAN ION"});
    EXPECT_EQ(Numite(*rapoarte[1], "zileco"), QStringList{"3"});
    EXPECT_EQ(Numite(*rapoarte[1], "QRLabel222"), QStringList{QString()});
    EXPECT_EQ(extra_dm->qrAvansCo->SQL.Text(), text);
    // Cancelled: every holiday advance.
    Ruleaza([this] { Tasta("QuenorButton5Action"); });
    EXPECT_EQ(Numite(*rapoarte[2], "nume"), (QStringList{"ALBU ANA", "BALAN ION"}));
}
