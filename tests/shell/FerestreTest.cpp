#include "ShellDb.h"
#include "TabelDrepturi.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorGrid.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/Pornire.h"
#include "shell/uLogin.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"

#include "shell/uRetea.h"
#include "shell/uSelLunaPrecedenta.h"
#include "shell/uUtilizatori.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/Asteapta.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <cstdio>


class FereastraPrincipala : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        main = new TfMain(nullptr);
        pg->exec("insert into salarii0001.parametri(luna, anul, zilelucratoare) values (1, 2012, 21)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        for (TForm** hub : {&fAvans, &fLichidare, &fEPersonal, &fRaportari, &fOperatiiBancaDate, &fListe,
                            &fOperatiiSpeciale, &fDescluna, &fModule})
            *hub = new TForm(nullptr, QStringLiteral("hub%1").arg(huburi.size() + 1)), huburi.push_back(*hub);
    }
    void TearDown() override
    {
        for (TForm** hub : {&fAvans, &fLichidare, &fEPersonal, &fRaportari, &fOperatiiBancaDate, &fListe,
                            &fOperatiiSpeciale, &fDescluna, &fModule})
            *hub = nullptr;
        for (TForm* f : huburi)
            delete f;
        delete main;
        ShellDb::TearDown();
    }
    // Which tiles open their hub for a user with these rights.
    QString Deschise(bool logat, bool admin, bool salarizare, bool personal, bool guest)
    {
        dm->Logat = logat;
        dm->DreptAdministrare = admin;
        dm->DreptSalarizare = salarizare;
        dm->DreptPersonal = personal;
        dm->DreptGuest = guest;
        QString deschise;
        MessageScript mesaje;
        ModalHookScope hook([](TForm&) {});
        for (int i = 1; i <= 9; ++i) {
            const int inainte = int(hook.Shown().size());
            main->QuenorButtonClick(i);
            deschise += hook.Shown().size() > inainte ? QString::number(i) : QStringLiteral("-");
        }
        for (const QString& m : mesaje.Texts())
            EXPECT_EQ(m, QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
        return deschise;
    }
    TfMain* main = nullptr;
    std::vector<TForm*> huburi;
};

TEST_F(FereastraPrincipala, RightsAreRestrictionsOfLoggedInUsersOnly)
{
    struct Case { bool logat, admin, sal, pers, guest; const char* deschise; } cases[] = {
        {false, false, false, false, false, "123456789"},  // trusted server: every tile opens
        {true, true, false, true, false, "1-3-56789"},     // personal bars Lichidare and Raportari
        {true, false, false, false, true, "1234567-9"},    // guest alone: reads, never changes the month
        {true, false, false, true, false, "--3-5-7-9"},    // personal alone: no Avans, no Liste, no month change
        {true, false, false, false, false, "-2345-7-9"},   // a row with nothing ticked reads
        {true, false, true, false, false, "12-4567-9"},    // salarizare bars Personal and Deschidere luna
    };
    for (const auto& c : cases)
        EXPECT_EQ(Deschise(c.logat, c.admin, c.sal, c.pers, c.guest), QString::fromLatin1(c.deschise));
}

// The bar shows the company bound, a new one without a name too (its
// schema): the refusal of a save in a month another workstation left sends
// the clerk to double-click it, whatever the company is called. A guest,
// who may press "Lichidare" but not fill in the month's parameters, is
// told who does, not sent to a window that refuses him.
TEST_F(FereastraPrincipala, TheBarShowsACompanyWithoutANameAndEveryKindIsToldItsWayOn)
{
    main->ArataFirmaSiLuna(QString(), QStringLiteral("Ianuarie 2012"));
    EXPECT_EQ(main->Panel1->text(), QStringLiteral("(firma fara denumire, salarii0001)"));
    main->ArataFirmaSiLuna(QStringLiteral("ALFA SRL"), QStringLiteral("Ianuarie 2012"));
    EXPECT_EQ(main->Panel1->text(), QStringLiteral("ALFA SRL"));
    pg->exec("update salarii0001.parametri set zilelucratoare = 0");
    dm->tParametrii->Refresh();
    dm->Logat = true;
    dm->DreptPersonal = false;
    dm->DreptAdministrare = false;
    dm->DreptGuest = true;
    MessageScript mesaje;
    ModalHookScope hook([](TForm&) {});
    main->QuenorButtonClick(2);
    EXPECT_EQ(mesaje.Texts(), QStringList{"Atentie numarul de ZILE LUCRATOARE nu este completat! Il completeaza un "
                                          "administrator al programului sau un utilizator de la salarizare, folosind "
                                          "<<PARAMETRII APLICATIE>> (7-2)."});
    dm->Logat = false;
}

TEST_F(FereastraPrincipala, LichidareNeedsTheWorkingDaysOfTheMonth)
{
    for (const char* sql : {"update salarii0001.parametri set zilelucratoare = 0",
                            "update salarii0001.parametri set zilelucratoare = null", "delete from salarii0001.parametri"}) {
        pg->exec(sql);
        dm->tParametrii->Refresh();
        MessageScript mesaje;
        ModalHookScope hook([](TForm&) {});
        main->QuenorButtonClick(2);
        EXPECT_TRUE(hook.Shown().isEmpty()) << sql;
        EXPECT_EQ(mesaje.Texts(), QStringList{"Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta "
                                              "valoare folosind <<PARAMETRII APLICATIE>> (7-2)!"});
    }
}

// A tile whose window this version lacks says so, by click and by its key,
// instead of doing nothing.
TEST_F(FereastraPrincipala, ATileWithoutItsWindowSaysSoByClickAndByKey)
{
    TForm** fereastra[10] = {nullptr, &fAvans, &fLichidare, &fEPersonal, &fRaportari, &fOperatiiBancaDate,
                             &fListe, &fOperatiiSpeciale, &fDescluna, &fModule};
    for (int i = 1; i <= 9; ++i) {
        TForm* inainte = *fereastra[i];
        *fereastra[i] = nullptr;
        for (bool prinTasta : {false, true}) {
            MessageScript mesaje;
            ModalHookScope hook([](TForm&) {});
            if (prinTasta)
                ASSERT_TRUE(main->ActionList1->Find(QStringLiteral("QuenorButton%1Action").arg(i))->Execute()) << i;
            else
                main->QuenorButtonClick(i);
            EXPECT_TRUE(hook.Shown().isEmpty()) << i;
            EXPECT_EQ(mesaje.Texts(), QStringList{QString::fromLatin1(kPrelucrareIndisponibila)}) << i << prinTasta;
        }
        *fereastra[i] = inainte;
    }
}

TEST_F(FereastraPrincipala, EscapeAsksAndNoLeavesTheCaptionInTheBanner)
{
    main->SetCaption("Zidizur test");
    BanerPrincipal->SetText("altceva");
    MessageScript mesaje;
    mesaje.Answer(mrNo);
    int key = Qt::Key_Escape;
    main->FormKeyDown(key, 0);
    EXPECT_EQ(mesaje.Texts(), QStringList{"Parasiti aplicatia ?"});
    EXPECT_EQ(BanerPrincipal->Text(), QStringLiteral("Zidizur test"));
    // A window narrower than the banner puts it half the difference left.
    main->resize(400, 300);
    main->FormResize();
    EXPECT_EQ(main->matrix->x(), (400 - main->matrix->width()) / 2);
    EXPECT_EQ(main->Panel2->text(), QStringLiteral("Ianuarie 2012"));
}

// The change of company from the main window, the company in use deleted
// in the chooser: one message, nothing bound again to the schema that went
// (no message per table), nothing left on the main window; no other
// company chosen, the program ends as a refused choice at start-up does.
TEST_F(FereastraPrincipala, DeletingTheCompanyInUseFromTheChooserLeavesNothingBound)
{
    FirmaNoua("salarii0002", 1, 2012);
    main->FormResize();
    ASSERT_FALSE(main->Panel1->text().isEmpty());
    auto* monitor = new TfMonitor(nullptr);
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([&](TForm&) {
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
        monitor->j3Click();
        EXPECT_TRUE(main->Panel1->text().isEmpty());
        monitor->j4Click();
    });
    main->Panel1DblClick();
    EXPECT_EQ(mesaje.Texts(), (QStringList{"Doriti sa stergeti firma 'salarii0001'?",
                                           "Firma 'salarii0001' in care lucrati a fost stearsa. Alegeti firma de "
                                           "lucru."}));
    EXPECT_FALSE(FirmaLegata());
    EXPECT_FALSE(dm->tRetineri->Active());
    EXPECT_TRUE(main->Panel1->text().isEmpty());
    EXPECT_EQ(pg->scalar("select count(*) from pg_namespace where nspname = 'salarii0001'"), QStringLiteral("0"));
    delete monitor;
    fMonitor = nullptr;
}

// The change of company from the main bar stands on the company the
// program works in, whatever another program on the same working folder
// chose since (app.ini's id_firma): Enter binds the same company again.
TEST_F(FereastraPrincipala, TheChooserFromTheBarStandsOnTheCompanyInUse)
{
    FirmaNoua("salarii0002", 1, 2012);
    ScrieConfigurare(QStringLiteral("firma"), QStringLiteral("1"));
    ScrieConfigurare(QStringLiteral("id_firma"), QStringLiteral("2"));
    auto* monitor = new TfMonitor(nullptr);
    QString peCare;
    ModalAsteptat hook([&](TForm&) {
        peCare = dm->tMonitor->FieldByName(QStringLiteral("nume")).AsString();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(monitor->dbg, &enter);
    });
    main->Panel1DblClick();
    EXPECT_EQ(peCare, QStringLiteral("salarii0001"));
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001."));
    EXPECT_EQ(CitesteConfigurare(QStringLiteral("id_firma"), QStringLiteral("0")), QStringLiteral("1"));
    delete monitor;
    fMonitor = nullptr;
}

class Monitor : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        monitor = new TfMonitor(nullptr);
    }
    void TearDown() override
    {
        delete monitor;
        ShellDb::TearDown();
    }
    QString Scheme() { return pg->scalar("select string_agg(nume, ',' order by nume) from scheme_salarii"); }
    QString SchemeServer()
    {
        return pg->scalar("select string_agg(nspname, ',' order by nspname) from pg_namespace where nspname like 'salarii%'");
    }
    TfMonitor* monitor;
};

TEST_F(Monitor, ANewCompanyGetsTheNextNumberItsSchemaAndIsNotChosen)
{
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([this](TForm&) { monitor->j1Click(); });
    EXPECT_EQ(monitor->ShowModal(), mrCancel);
    EXPECT_EQ(mesaje.Texts(), QStringList{"Doriti sa adaugati o firma noua?"});
    EXPECT_EQ(Scheme(), QStringLiteral("salarii0001,salarii0002"));
    EXPECT_EQ(SchemeServer(), QStringLiteral("salarii0001,salarii0002"));
    EXPECT_EQ(pg->scalar("select id || ' ' || luna || ' ' || anul || ' ' || ziualichidarii || ' ' || lichidareainluna "
                         "from scheme_salarii where nume = 'salarii0002'"),
              QStringLiteral("2 1 2012 30 true"));
    EXPECT_TRUE(dm->PrefixSchema.isEmpty());
}

// The longest hint (a kind that may not name the company is told who does)
// goes on several lines: the chooser keeps its width and its centre.
TEST_F(Monitor, TheNamelessCompanysHintKeepsTheChooserItsWidthAndCentre)
{
    FirmaNoua("salarii0002", 1, 2012);
    pg->exec("update scheme_salarii set numefirma = '' where nume = 'salarii0002'");
    dm->Logat = true;
    dm->DreptSalarizare = true;
    if (!dm->tMonitor->Active())
        dm->tMonitor->Open();
    dm->tMonitor->Refresh();
    ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
    QRect inainte, dupa;
    QString indiciu;
    ModalAsteptat hook([&](TForm&) {
        monitor->show();
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return monitor->isVisible() && monitor->windowHandle() && monitor->windowHandle()->isExposed(); }));
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        inainte = monitor->frameGeometry();
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0002"}));
        indiciu = monitor->Indiciu->text();
        // Laid out again as the hint shows.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        dupa = monitor->frameGeometry();
        monitor->hide();
        monitor->j4Click();
    });
    monitor->ShowModal();
    EXPECT_TRUE(indiciu.startsWith(QStringLiteral("Firma selectata nu are denumire: i-o da un administrator al "
                                                  "programului, din Operatii speciale (7) - Date Societate (1).")))
        << indiciu.toStdString();
    EXPECT_EQ(dupa.width(), inainte.width());
    EXPECT_LE(dupa.width(), 760 + 40);
    EXPECT_EQ(dupa.center().x(), inainte.center().x());
}

// A company without a name yet says, under the list, where it is named.
TEST_F(Monitor, ACompanyWithoutANameSaysWhereToNameIt)
{
    pg->exec("update scheme_salarii set numefirma = 'ALFA SRL' where nume = 'salarii0001'");
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    QString indiciuNoua, indiciuAlfa;
    bool aratatNoua = false, aratatAlfa = true;
    ModalAsteptat hook([&](TForm&) {
        monitor->show();
        QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(monitor->dbg, &ins);  // "Firma noua (INS)"
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0002"}));
        aratatNoua = !monitor->Indiciu->isHidden();
        indiciuNoua = monitor->Indiciu->text();
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
        aratatAlfa = !monitor->Indiciu->isHidden();
        indiciuAlfa = monitor->Indiciu->text();
        monitor->hide();
        monitor->j4Click();
    });
    monitor->ShowModal();
    EXPECT_EQ(mesaje.Texts(), QStringList{"Doriti sa adaugati o firma noua?"});
    EXPECT_TRUE(aratatNoua);
    EXPECT_EQ(indiciuNoua, QStringLiteral("Firma selectata nu are denumire: alegeti-o (ENTER), apoi Operatii speciale "
                                          "(7) - Date Societate (1)."));
    EXPECT_FALSE(aratatAlfa);
    EXPECT_TRUE(indiciuAlfa.isEmpty());
}

// A new company opens on the month its row records, with that month's
// parameters row holding the defaults of the year, as "Valori implicite"
// fills them: app.ini's year section where it has a key, the program's own
// value where not, the built-in rules of the years over both.
TEST_F(Monitor, ANewCompanyGetsItsFirstMonthWithTheDefaultsOfTheYear)
{
    testsupport::WriteFile(work->file("app.ini"), "[2008]\r\nSalariuMinim=650\r\nITM=0.5\r\nSalariuMediu=1500\r\n");
    pg->exec("insert into public.zilelucratoare(luna, anul, zilelucratoare) values (1, 2012, 20), (2, 2012, 21)");
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([this](TForm&) {
        monitor->j1Click();
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0002"}));
        monitor->j2Click();
    });
    EXPECT_EQ(monitor->ShowModal(), mrOk);
    // The company's period, not January 2009.
    EXPECT_EQ(dm->LunaCurenta, 1);
    EXPECT_EQ(dm->AnulCurent, 2012);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0002.parametri"), QStringLiteral("1"));
    // January 2012 (section 2008): days 1 to 15 from Monday to Friday are
    // 2-6 and 9-13; the minimum and average wage are 2012's legal 700 and
    // 2117, whatever app.ini says; the pension rates are those of February
    // 2009 on; health 5.5 and 5.2 from July and December 2008.
    const std::pair<const char*, const char*> asteptate[] = {
        {"luna", "1"}, {"anul", "2012"}, {"zilelucratoare", "20"}, {"zileavans", "10"},
        {"salminim", "700"}, {"salmediu", "2117"}, {"procentcomisionitm", "0.500"},
        {"procentcasangajator", "20.800"}, {"procentcasgrupa2", "25.800"}, {"procentcasgrupa1", "30.800"},
        {"procentcasangajat", "10.500"}, {"procentcassangajat", "5.500"}, {"procentcassangajator", "5.200"},
        {"procentimpozit", "16.000"}, {"deducerepersonala", "250.00"}, {"procentfambp", "0.500"},
        {"procentcci", "0.850"}, {"procentoresup1", "175.000"}, {"procentoresup2", "200.000"},
        {"procentoranoapte", "15.000"}, {"procentoresd", "100.000"}, {"procentorastop", "75.000"},
        {"procentgarantare", "0.250"}, {"procentsomajangajat", "0.500"}, {"procentsomajangajator", "1.000"},
        {"procgarda1", "150"}, {"procgarda2", "200"}, {"normamedie", "170"}, {"tichetnet", "7.00"},
    };
    for (const auto& [coloana, valoare] : asteptate)
        EXPECT_EQ(pg->scalar(QStringLiteral("select %1::text from salarii0002.parametri").arg(coloana)),
                  QString::fromLatin1(valoare))
            << coloana;
    EXPECT_EQ(mesaje.Texts(), QStringList{"Doriti sa adaugati o firma noua?"});
}

// Deleting the company in use, without a change of company around it: the
// data modules let go of it, hold their unbound texts, and the next choice
// binds another company from them without saving them twice.
TEST_F(Monitor, DeletingTheBoundCompanyUnbindsItQuietly)
{
    FirmaNoua("salarii0002", 1, 2012);
    Firma("salarii0001");
    ASSERT_TRUE(AlegeFirma());
    const size_t texte = dm->TableTexts.size() + dm->SqlTextQrys.size() + dm->SqlTextQryrs.size();
    ASSERT_TRUE(dm->tPersonal->Active());
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([this](TForm&) {
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
        monitor->j3Click();
        EXPECT_FALSE(FirmaLegata());
        EXPECT_TRUE(dm->PrefixSchema.isEmpty());
        for (TComponent* modul : std::initializer_list<TComponent*>{dm, extra_dm, dmFluturas})
            for (TComponent* c : modul->ComponentList())
                if (auto* ds = dynamic_cast<TDataSet*>(c); ds && ds != dm->tMonitor) {
                    EXPECT_FALSE(ds->Active()) << c->Name.toStdString();
                }
        EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral(":schema.retineri"));
        EXPECT_EQ(dm->tMonitor->RecordCount(), 1);
        EXPECT_EQ(dm->tMonitor->FieldByName("nume").AsString(), QStringLiteral("salarii0002"));
        monitor->j2Click();
    });
    EXPECT_EQ(monitor->ShowModal(), mrOk);
    EXPECT_EQ(mesaje.Texts(), (QStringList{"Doriti sa stergeti firma 'salarii0001'?",
                                           "Firma 'salarii0001' in care lucrati a fost stearsa. Alegeti firma de "
                                           "lucru."}));
    EXPECT_EQ(SchemeServer(), QStringLiteral("salarii0002"));
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0002."));
    EXPECT_EQ(dm->tRetineri->TableName(), QStringLiteral("salarii0002.retineri"));
    EXPECT_TRUE(dm->tPersonal->Active());
    EXPECT_EQ(dm->TableTexts.size() + dm->SqlTextQrys.size() + dm->SqlTextQryrs.size(), texte);
}

// A new company's making that fails half way (the company's checks of the
// server missing once its row and schema are written), or a default of
// app.ini that is no number (read before anything is written): no row, no
// schema.
TEST_F(Monitor, AFailureLeavesNeitherRowNorSchema)
{
    struct Caz { bool faraPaza; QByteArray ini; } cazuri[] = {{true, ""}, {false, "[2008]\r\nCCI=0,85\r\n"}};
    for (const Caz& c : cazuri) {
        if (c.faraPaza)
            pg->exec("alter function public.paza_firma(text) rename to paza_firma_lipsa");
        testsupport::WriteFile(work->file("app.ini"), c.ini);
        MessageScript mesaje;
        mesaje.Answer(mrYes);
        ModalAsteptat hook([this](TForm&) { EXPECT_ANY_THROW(monitor->j1Click()); });
        monitor->ShowModal();
        if (c.faraPaza)
            pg->exec("alter function public.paza_firma_lipsa(text) rename to paza_firma");
        EXPECT_EQ(Scheme(), QStringLiteral("salarii0001"));
        EXPECT_EQ(SchemeServer(), QStringLiteral("salarii0001"));
        EXPECT_EQ(dm->tMonitor->RecordCount(), 1);
    }
}

// A schema under the next company's name that the server's administrator
// made stays as he made it: the new company takes the next free number.
TEST_F(Monitor, ANewCompanyPassesByASchemaThatBearsItsName)
{
    pg->exec("create schema salarii0002; create table salarii0002.t(id int); insert into salarii0002.t values (7)");
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([this](TForm&) { monitor->j1Click(); });
    monitor->ShowModal();
    EXPECT_EQ(Scheme(), QStringLiteral("salarii0001,salarii0003"));
    EXPECT_EQ(SchemeServer(), QStringLiteral("salarii0001,salarii0002,salarii0003"));
    EXPECT_EQ(pg->scalar("select string_agg(relname || ':' || (select string_agg(id::text, ',') from salarii0002.t), ',') "
                         "from pg_class where relnamespace = 'salarii0002'::regnamespace"),
              QStringLiteral("t:7"));
}

TEST_F(Monitor, DeletingAskesByTheSchemaNameAndDropsTheSchema)
{
    FirmaNoua("salarii0002", 1, 2012);
    pg->exec("update scheme_salarii set numefirma = 'ALTA SRL' where nume = 'salarii0002'");
    MessageScript mesaje;
    mesaje.Answer(mrNo).Answer(mrYes);
    ModalAsteptat hook([this](TForm&) {
        dm->tMonitor->Locate("nume", {"salarii0002"});
        monitor->j3Click();  // No
        monitor->j3Click();  // Yes
    });
    monitor->ShowModal();
    EXPECT_EQ(mesaje.Texts(), (QStringList{"Doriti sa stergeti firma 'salarii0002'?", "Doriti sa stergeti firma 'salarii0002'?"}));
    EXPECT_EQ(Scheme(), QStringLiteral("salarii0001"));
    EXPECT_EQ(SchemeServer(), QStringLiteral("salarii0001"));
}

// A table of the server's administrator in a company (a serial column: a
// sequence of his too) and a sequence of his, with his rights only.
const char* const kAleLuiInFirma =
    "create table salarii0001.adm_extra (id serial primary key, nota text); "
    "insert into salarii0001.adm_extra (nota) values ('a'), ('b'), ('c'); "
    "create sequence salarii0001.adm_seq; select setval('salarii0001.adm_seq', 42)";

// The company deleted by an administrator's login: the program's tables,
// sequences, functions and types go with its row; the server's
// administrator's table and sequences stay, every row and value, in the
// schema kept under a name that says whose company it was, which only
// the server's superusers reach; the administrator is told what stayed and
// whose it is.
TEST_F(Monitor, DeletingACompanySetsAsideTheServerAdministratorsTableWithItsRowsAndNamesIt)
{
    pg->exec(kAleLuiInFirma);
    const QString su = pg->scalar("select current_user");
    const QString proprietar = testsupport::OwnerRoleOf(*pg);
    const QString md5 =
        pg->scalar("select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.adm_extra t");
    tabel_drepturi::UtilizatoriFeluri utilizatori(*pg);
    ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, utilizatori.rol[tabel_drepturi::Administrator],
                                                  utilizatori.parola[tabel_drepturi::Administrator]));
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([this](TForm&) {
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
        monitor->j3Click();
    });
    monitor->ShowModal();
    const QString deoparte = QStringLiteral("kelbo_firma_stearsa_salarii0001");
    EXPECT_EQ(mesaje.Texts(),
              (QStringList{"Doriti sa stergeti firma 'salarii0001'?",
                           QStringLiteral("Ce nu era al programului in schema firmei salarii0001 nu s-a sters: secventa "
                                          "adm_extra_id_seq (a lui %1), secventa adm_seq (a lui %1), tabela adm_extra "
                                          "(a lui %1). Schema, doar cu acestea, se numeste acum %2; o citesc doar "
                                          "superuserii serverului.")
                               .arg(su, deoparte)}));
    EXPECT_EQ(Scheme(), QString());
    EXPECT_EQ(SchemeServer(), QString());
    EXPECT_EQ(pg->scalar("select string_agg(relname || ' ' || pg_get_userbyid(relowner), ',' order by relname) "
                         "from pg_class where relnamespace = to_regnamespace($1)",
                         {deoparte}),
              QStringLiteral("adm_extra %1,adm_extra_id_seq %1,adm_extra_pkey %1,adm_seq %1").arg(su));
    EXPECT_EQ(pg->scalar("select (select count(*) from pg_proc where pronamespace = to_regnamespace($1)) || ' ' || "
                         "(select count(*) from pg_type where typnamespace = to_regnamespace($1) "
                         "and typowner = $2::regrole)",
                         {deoparte, proprietar}),
              QStringLiteral("0 0"));
    EXPECT_EQ(pg->scalar(QStringLiteral("select (select string_agg(id || ' ' || nota, ',' order by id) from %1.adm_extra) "
                                        "|| ';' || (select last_value || ' ' || is_called from %1.adm_seq) || ';' || "
                                        "(select last_value || ' ' || is_called from %1.adm_extra_id_seq)")
                             .arg(deoparte)),
              QStringLiteral("1 a,2 b,3 c;42 true;3 true"));
    const QString md5Dupa =
        pg->scalar(QStringLiteral("select md5(string_agg(t::text, '|' order by t.id)) from %1.adm_extra t").arg(deoparte));
    EXPECT_EQ(md5Dupa, md5);
    std::printf("md5 of the server administrator's rows before and after the company was deleted: %s, %s\n",
                qPrintable(md5), qPrintable(md5Dupa));
    // Nobody is given the schema, its owner (whom nobody logs in as) neither.
    EXPECT_EQ(pg->scalar("select array_to_string(nspacl, ',') from pg_namespace where nspname = $1", {deoparte}),
              QString());
    dm->Logat = false;
    // The public schema's script, at the next start, leaves it as it is.
    testsupport::PgConn(DatabaseName()).exec(testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(pg->scalar(QStringLiteral("select md5(string_agg(t::text, '|' order by t.id)) from %1.adm_extra t")
                             .arg(deoparte)),
              md5);
    EXPECT_EQ(pg->scalar(QStringLiteral("select last_value from %1.adm_seq").arg(deoparte)), QStringLiteral("42"));
}

// The schema a deleted company leaves with the server's administrator's
// table is the superusers' alone, as the deletion says: right away its
// owner group is granted nothing on it either; a function that group
// made there before the public schema's next run goes at that run, which
// gives the schema to a superuser, and acting as that group one then can
// neither read the table (which its maker let everybody read), nor give
// the schema to a clerk, nor make a function there. The table keeps its
// rows.
TEST_F(Monitor, ADeletedCompanysSchemaIsTheSuperusersAloneAndKeepsNothingItsOwnerGroupMadeThere)
{
    pg->exec(kAleLuiInFirma);
    pg->exec("grant select on salarii0001.adm_extra to public");
    const QString su = pg->scalar("select current_user");
    const QString proprietar = QuoteIdent(testsupport::OwnerRoleOf(*pg));
    const QString deoparte = QStringLiteral("kelbo_firma_stearsa_salarii0001");
    EXPECT_TRUE(pg->scalar("select public.sterge_firma('salarii0001')")
                    .endsWith(QStringLiteral("se numeste acum %1; o citesc doar superuserii serverului.").arg(deoparte)));
    EXPECT_EQ(pg->scalar("select coalesce(array_to_string(nspacl, ','), '-') from pg_namespace where nspname = $1",
                         {deoparte}),
              QString());
    const QString md5 = pg->scalar(QStringLiteral("select md5(string_agg(t::text, '|' order by t.id)) from %1.adm_extra t")
                                       .arg(deoparte));
    pg->exec(QStringLiteral("set role %1; grant usage, create on schema %2 to %1; "
                            "create function %2.f() returns integer language sql return 1; reset role")
                 .arg(proprietar, deoparte));
    testsupport::PgConn(DatabaseName()).exec(testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(pg->scalar("select pg_get_userbyid(nspowner) || ' ' || coalesce(array_to_string(nspacl, ','), '-') "
                         "from pg_namespace where nspname = $1",
                         {deoparte}),
              QStringLiteral("%1 %1=UC/%1").arg(su));
    EXPECT_EQ(pg->scalar("select count(*) from pg_proc where pronamespace = to_regnamespace($1)", {deoparte}),
              QStringLiteral("0"));
    EXPECT_EQ(pg->scalar(QStringLiteral("select md5(string_agg(t::text, '|' order by t.id)) from %1.adm_extra t")
                             .arg(deoparte)),
              md5);
    for (const QString& fapta : {QStringLiteral("select count(*) from %1.adm_extra"),
                                 QStringLiteral("grant usage on schema %1 to public"),
                                 QStringLiteral("create function %1.g() returns integer language sql return 1")}) {
        EXPECT_THROW(pg->exec(QStringLiteral("set role %1; ").arg(proprietar) + fapta.arg(deoparte)),
                     std::runtime_error)
            << fapta.toStdString();
        pg->exec("reset role");
    }
}

// Something of the server's administrator's that stands on the program's
// objects (a view over its table, a key that names its table) would go with
// them: the deletion is refused, naming them, and nothing changes.
TEST_F(Monitor, DeletingACompanyThatHisViewStandsOnIsRefusedAndChangesNothing)
{
    pg->exec("create view public.adm_v as select id, nume from salarii0001.personal;"
             "create table public.adm_fk (id integer references salarii0001.sectii (id))");
    const QString su = pg->scalar("select current_user");
    const QString proprietar = testsupport::OwnerRoleOf(*pg);
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    ModalAsteptat hook([&](TForm&) {
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0001"}));
        try {
            monitor->j3Click();
            ADD_FAILURE() << "the company was deleted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message,
                      QStringLiteral("Firma salarii0001 nu a fost stearsa: ce nu este al programului sta pe obiecte ale "
                                     "ei si s-ar fi sters odata cu ea: tabela public.adm_fk (a lui %1), care depinde de "
                                     "tabela salarii0001.sectii (a lui %2); vederea public.adm_v (a lui %1), care "
                                     "depinde de tabela salarii0001.personal (a lui %2). Administratorul serverului il "
                                     "muta sau il sterge intai; firma a ramas cum era.")
                          .arg(su, proprietar));
        }
    });
    monitor->ShowModal();
    EXPECT_EQ(Scheme(), QStringLiteral("salarii0001"));
    EXPECT_EQ(SchemeServer(), QStringLiteral("salarii0001"));
    EXPECT_EQ(pg->scalar("select count(*) from public.adm_v"), QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from pg_constraint where conrelid = 'public.adm_fk'::regclass "
                         "and contype = 'f'"),
              QStringLiteral("1"));
}

TEST_F(Monitor, ASalarizareUserMayNotDeleteACompany)
{
    dm->Logat = true;
    dm->DreptSalarizare = true;
    MessageScript mesaje;
    ModalAsteptat hook([this](TForm&) { monitor->j3Click(); });
    monitor->ShowModal();
    EXPECT_EQ(mesaje.Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_EQ(Scheme(), QStringLiteral("salarii0001"));
}

TEST_F(Monitor, TheLastChoiceIsPreselectedAndKeysWork)
{
    FirmaNoua("salarii0002", 1, 2012);
    ScrieConfigurare("id_firma", "2");
    ModalAsteptat hook([this](TForm&) {
        EXPECT_EQ(dm->tMonitor->FieldByName("nume").AsString(), QStringLiteral("salarii0002"));
        int key = Qt::Key_Return;
        monitor->dbgKeyDown(key, 0);
    });
    EXPECT_EQ(monitor->ShowModal(), mrOk);
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0002."));
    // Not remembered: the start-up's chooser stands where the list does.
    ScrieConfigurare("firma", "0");
    DezleagaFirma();
    ModalAsteptat alt([this](TForm&) {
        EXPECT_EQ(dm->tMonitor->FieldByName("nume").AsString(), QStringLiteral("salarii0001"));
        int key = Qt::Key_Escape;
        monitor->dbgKeyDown(key, 0);
    });
    dm->tMonitor->First();
    EXPECT_EQ(monitor->ShowModal(), mrCancel);
}

class Utilizatori : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("drop role if exists \"Ana Maria\"; drop role if exists vasile");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        u = new TfUtilizatori(nullptr);
    }
    void TearDown() override
    {
        delete u;
        pg->exec("drop role if exists \"Ana Maria\"; drop role if exists vasile");
        ShellDb::TearDown();
    }
    void Tasta(int key)
    {
        int k = key;
        u->dbgKeyDown(k, 0);
    }
    TfUtilizatori* u;
};

TEST_F(Utilizatori, AddingCreatesTheRoleAsTypedWithAnEncryptedPassword)
{
    ModalAsteptat hook([this](TForm&) {
        Tasta(Qt::Key_Insert);
        u->nume->setText("Ana Maria");
        u->parola->setText("p'a\"ss;");
        u->reparola->setText("p'a\"ss;");
        u->c2->click();
        u->jx1Click();
    });
    u->ShowModal();
    EXPECT_EQ(pg->scalar("select rolsuper::text || ' ' || left(rolpassword, 13) from pg_authid where rolname = 'Ana Maria'"),
              QStringLiteral("false SCRAM-SHA-256"));
    EXPECT_EQ(pg->scalar("select salarizare from utilizatori where nume = 'Ana Maria'"), QStringLiteral("t"));
    EXPECT_FALSE(u->panel->isVisible());
}

TEST_F(Utilizatori, TheCurrentUserCannotBeEditedOrDeleted)
{
    pg->exec(QStringLiteral("insert into utilizatori(nume) values ('%1')").arg(qEnvironmentVariable("PGUSER")));
    dm->tUtilizatori->Refresh();
    dm->tUtilizatori->First();
    MessageScript mesaje;
    Tasta(Qt::Key_Return);
    Tasta(Qt::Key_Delete);
    EXPECT_EQ(mesaje.Texts(), (QStringList{"Nu puteti modifica userul curent!", "Nu puteti sterge userul curent!"}));
    EXPECT_EQ(dm->tUtilizatori->State(), dsBrowse);
}

TEST_F(Utilizatori, DeletingAsksTwiceAndDropsTheRoleWithItsRow)
{
    pg->exec("create role vasile login; insert into utilizatori(nume) values ('vasile');"
             "select public.grupuri_utilizator('vasile')");
    dm->tUtilizatori->Refresh();
    ASSERT_TRUE(dm->tUtilizatori->Locate("nume", {"vasile"}));
    MessageScript mesaje;
    mesaje.Answer(mrOk).Answer(mrCancel).Answer(mrOk).Answer(mrOk);
    Tasta(Qt::Key_Delete);  // OK then Cancel: nothing
    EXPECT_EQ(pg->scalar("select count(*) from pg_roles where rolname = 'vasile'"), QStringLiteral("1"));
    Tasta(Qt::Key_Delete);
    EXPECT_EQ(pg->scalar("select count(*) from pg_roles where rolname = 'vasile'"), QStringLiteral("0"));
    EXPECT_EQ(pg->scalar("select count(*) from utilizatori where nume = 'vasile'"), QStringLiteral("0"));
    EXPECT_EQ(mesaje.Log()[1].caption, QStringLiteral("ATENTIE!"));
    EXPECT_EQ(mesaje.Texts()[1], QStringLiteral("SIGUR ?"));
}

TEST_F(Utilizatori, AdministrareExcludesSalarizareAndPersonal)
{
    pg->exec("insert into utilizatori(nume, salarizare, personal) values ('vasile', true, true)");
    dm->tUtilizatori->Refresh();
    ASSERT_TRUE(dm->tUtilizatori->Locate("nume", {"vasile"}));
    Tasta(Qt::Key_Return);
    ASSERT_EQ(dm->tUtilizatori->State(), dsEdit);
    u->c1->click();
    EXPECT_FALSE(dm->tUtilizatori->FieldByName("salarizare").AsBoolean());
    EXPECT_FALSE(dm->tUtilizatori->FieldByName("personal").AsBoolean());
    EXPECT_FALSE(u->c2->isEnabled());
    u->c1->click();
    EXPECT_TRUE(u->c2->isEnabled());
    EXPECT_FALSE(dm->tUtilizatori->FieldByName("salarizare").AsBoolean());
    u->JvXPButton1Click();
}

// The passwords typed for one user are gone when the panel closes and when
// another user's rights are shown; Enter in "Nume" takes the keys to the
// password, where what is typed next lands.
TEST_F(Utilizatori, ThePasswordFieldsHoldOnlyWhatIsTypedForTheUserShown)
{
    pg->exec("insert into utilizatori(nume) values ('vasile')");
    dm->tUtilizatori->Refresh();
    uitest::ShowActive(u);
    Tasta(Qt::Key_Insert);
    uitest::WaitUntil([&] { return uitest::Focused() == u->nume; });
    ASSERT_EQ(uitest::Focused(), u->nume);
    uitest::Type("ion");
    uitest::Key(Qt::Key_Return);
    EXPECT_EQ(uitest::Focused(), u->parola);
    uitest::Type("secret1");
    uitest::Key(Qt::Key_Return);
    EXPECT_EQ(uitest::Focused(), u->reparola);
    uitest::Type("secret1");
    EXPECT_EQ(u->nume->text(), QStringLiteral("ion"));
    EXPECT_EQ(u->parola->text(), QStringLiteral("secret1"));
    EXPECT_EQ(u->reparola->text(), QStringLiteral("secret1"));
    u->JvXPButton1Click();  // Renunta
    EXPECT_TRUE(u->parola->text().isEmpty());
    EXPECT_TRUE(u->reparola->text().isEmpty());

    Tasta(Qt::Key_Insert);
    u->parola->setText("altceva");
    u->reparola->setText("altceva");
    u->JvXPButton1Click();
    ASSERT_TRUE(dm->tUtilizatori->Locate("nume", {"vasile"}));
    Tasta(Qt::Key_Return);  // vasile's rights
    EXPECT_EQ(dm->tUtilizatori->State(), dsEdit);
    EXPECT_TRUE(u->parola->text().isEmpty());
    EXPECT_TRUE(u->reparola->text().isEmpty());
    u->JvXPButton1Click();
    u->hide();
}

class LunaPrecedenta : public ShellDb {};

TEST_F(LunaPrecedenta, ListsTheSameFirmsEarlierOrLaterPeriodsByName)
{
    pg->exec("update scheme_salarii set cui = '18547290', luna = 12, anul = 2011 where nume = 'salarii0001';"
             "insert into scheme_salarii(id, nume, cui, luna, anul) values (3, 'salarii0003', '18547290', 1, 2012), "
             "(2, 'salarii0002', '18547290', 11, 2011), (4, 'salarii0004', '18547290', 3, 2010), "
             "(5, 'salarii0005', '99', 1, 2013)");
    Firma("salarii0001");
    auto* f = new TfSelLunaPrecedenta(nullptr);
    auto lista = [&](bool ulterioare) {
        f->LuniUlterioare = ulterioare;
        QStringList nume;
        int rezultat = 0;
        {
            ModalAsteptat hook([&](TForm&) {
                for (dm->qManevra2->First(); !dm->qManevra2->Eof(); dm->qManevra2->Next())
                    nume << dm->qManevra2->FieldByName("nume").AsString();
                int key = Qt::Key_Return;
                f->dbgKeyDown(key, 0);
            });
            rezultat = f->ShowModal();
        }
        return nume.join(',') + (rezultat == mrOk ? " ok" : " cancel");
    };
    EXPECT_EQ(lista(true), QStringLiteral("salarii0003 ok"));
    EXPECT_EQ(lista(false), QStringLiteral("salarii0002,salarii0004 ok"));
    pg->exec("delete from scheme_salarii where nume <> 'salarii0001'");
    EXPECT_EQ(lista(true), QStringLiteral(" cancel"));
    delete f;
}

class Login : public ShellDb {
protected:
    static void Tasta(QWidget* w, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    XmlNode Nod(const char* nume) { return NodSetare(RadacinaSetari, {"informatiiutilizator", nume}); }
};

TEST_F(Login, EnterMovesOnInTheUserFieldAndLogsInFromThePassword)
{
    TfLogin login(nullptr);
    Nod("utilizator").SetAttribute("valoare", "");
    ModalAsteptat hook([&](TForm&) {
        EXPECT_TRUE(login.nume->text().isEmpty());
        login.nume->setText("ana");
        Tasta(login.nume, Qt::Key_Return);
        EXPECT_EQ(login.ModalResult(), mrNone);  // not logged in yet
        login.pass->setText("secret");
        Tasta(login.pass, Qt::Key_Return);
    });
    EXPECT_EQ(login.ShowModal(), mrOk);
    EXPECT_EQ(Nod("utilizator").Attribute("valoare"), QStringLiteral("ana"));
    ModalAsteptat renunta([&](TForm&) {
        login.nume->setText("altul");
        Tasta(login.pass, Qt::Key_Escape);
    });
    EXPECT_EQ(login.ShowModal(), mrCancel);
    EXPECT_EQ(Nod("utilizator").Attribute("valoare"), QStringLiteral("ana"));
    EXPECT_EQ(login.pass->text(), QStringLiteral("secret"));  // kept for the next showing
}

// The login says that the superuser needs no password only where that is
// true: on the local cluster, when its pg_hba.conf trusts (the start-up's
// own trust test). The cluster ./run.sh keeps trusts nobody.
TEST_F(Login, TheHintOfAnEmptyPasswordShowsOnlyOnALocalClusterThatTrusts)
{
    TfLogin login(nullptr);
    const QString local = QString::number(PortClusterLocal());
    const QString hba = work->file("pg_hba.conf");
    ScrieConfigurare("PgHba", hba);
    const QByteArray increzator = "# hba\nlocal all postgres trust\n";
    const QByteArray caRunSh = "# Written by pg-local.sh\nlocal all all scram-sha-256\n"
                               "host all all 127.0.0.1/32 scram-sha-256\nhost all all ::1/128 scram-sha-256\n";
    struct Caz { QString gazda, port; QByteArray hba; bool indiciu; } cazuri[] = {
        {"127.0.0.1", local, increzator, true},
        {"localhost", local, increzator, true},
        {"127.0.0.1", local, caRunSh, false},
        {"127.0.0.1", local, QByteArray(), false},  // no file: not trusted
        {"127.0.0.1", QString::number(PortClusterLocal() + 1), increzator, false},  // another cluster
        {"server", local, increzator, false},
    };
    for (const Caz& c : cazuri) {
        QFile::remove(hba);
        if (!c.hba.isEmpty())
            testsupport::WriteFile(hba, c.hba);
        Nod("gazda").SetAttribute("valoare", c.gazda);
        Nod("port").SetAttribute("valoare", c.port);
        ModalAsteptat hook([&](TForm&) {
            EXPECT_EQ(login.indiciu->isVisibleTo(&login), c.indiciu)
                << c.gazda.toStdString() << ":" << c.port.toStdString() << " " << c.hba.constData();
            if (c.indiciu) {  // whole inside the window
                EXPECT_LT(login.indiciu->geometry().bottom(), login.height());
            }
            login.QuenorButton1Click();
        });
        login.ShowModal();
    }
    EXPECT_EQ(login.indiciu->text(), QStringLiteral("Server local de incredere: utilizatorul postgres, lasati parola goala"));
}

TEST_F(Login, TheServerSettingsChangeOnlyThroughAccepta)
{
    TfRetea retea(nullptr);
    ModalAsteptat hook([&](TForm&) {
        retea.gazda->setText("server");
        retea.port->setText("5433");
        Tasta(retea.gazda, Qt::Key_Return);
        Tasta(retea.port, Qt::Key_Return);
        Tasta(retea.utilizator, Qt::Key_Return);
        Tasta(retea.bazadedate, Qt::Key_Escape);
    });
    const QString vechi = Nod("gazda").Attribute("valoare");
    EXPECT_EQ(retea.ShowModal(), mrCancel);
    EXPECT_EQ(Nod("gazda").Attribute("valoare"), vechi);
    ModalAsteptat accepta([&](TForm&) {
        retea.gazda->setText(" server.firma.ro ");
        retea.port->setText("65535");
        retea.utilizator->setText("Ana Maria");
        retea.bazadedate->setText("salarii");
        Tasta(retea.bazadedate, Qt::Key_Return);
    });
    EXPECT_EQ(retea.ShowModal(), mrOk);
    EXPECT_EQ(Nod("gazda").Attribute("valoare"), QStringLiteral("server.firma.ro"));
    EXPECT_EQ(Nod("port").Attribute("valoare"), QStringLiteral("65535"));
    EXPECT_EQ(Nod("utilizator").Attribute("valoare"), QStringLiteral("Ana Maria"));
    EXPECT_EQ(Nod("bazadedate").Attribute("valoare"), QStringLiteral("salarii"));
}

// What a connection cannot use is refused, naming the field, with the focus
// on it and nothing written.
TEST_F(Login, TheServerSettingsRefuseWhatNoConnectionCanUse)
{
    TfRetea retea(nullptr);
    const auto Valori = [this] {
        QStringList v;
        for (const char* nume : {"gazda", "port", "utilizator", "bazadedate"})
            v << Nod(nume).Attribute("valoare");
        return v;
    };
    const QStringList inainte = Valori();
    const QString portBun = QStringLiteral("Campul \"Port\" trebuie sa fie un numar intreg intre 1 si 65535!");
    struct Caz { const char *gazda, *port, *utilizator, *baza; QString mesaj; const char* camp; } cazuri[] = {
        {"", "5432", "ana", "salarii", QStringLiteral("Completati campul \"Gazda\"!"), "gazda"},
        {"server nou", "5432", "ana", "salarii", QStringLiteral("Campul \"Gazda\" nu poate contine spatii!"), "gazda"},
        {"server", "abc", "ana", "salarii", portBun, "port"},
        {"server", "", "ana", "salarii", portBun, "port"},
        {"server", "0", "ana", "salarii", portBun, "port"},
        {"server", "65536", "ana", "salarii", portBun, "port"},
        {"server", "-1", "ana", "salarii", portBun, "port"},
        {"server", "54 32", "ana", "salarii", portBun, "port"},
        {"server", "5432", " ", "salarii", QStringLiteral("Completati campul \"Utilizator\"!"), "utilizator"},
        {"server", "1", "ana", "", QStringLiteral("Completati campul \"Baza de date\"!"), "bazadedate"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.gazda) + "|" + c.port + "|" + c.utilizator + "|" + c.baza);
        MessageScript mesaje;
        ModalAsteptat hook([&](TForm&) {
            retea.gazda->setText(c.gazda);
            retea.port->setText(c.port);
            retea.utilizator->setText(c.utilizator);
            retea.bazadedate->setText(c.baza);
            retea.QuenorButton2Click();
            EXPECT_TRUE(retea.Showing());
            EXPECT_EQ(retea.focusWidget(), retea.findChild<QLineEdit*>(c.camp));
            retea.QuenorButton1Click();
        });
        EXPECT_EQ(retea.ShowModal(), mrCancel);
        EXPECT_EQ(mesaje.Texts(), QStringList{c.mesaj});
        EXPECT_EQ(Valori(), inainte);
    }
}
