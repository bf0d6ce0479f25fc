// The month change's window over the bound company of a few varied persons
// (October 2012): the months it names, the run with its steps on screen and
// the workstation switched to the new month, a failure that leaves the
// company and the button as they were, the backup before it, the main
// window's tile, and a workstation left in the old month.
#include "FirmaVariata.h"

#include "monthchange/uDescluna.h"
#include "platform/core/Application.h"
#include "shell/Ecrane.h"
#include "shell/Legare.h"
#include "shell/uMain.h"
#include "tests/shell/ShellDb.h"
#include "tests/support/ArataModal.h"
#include "tests/support/TestFiles.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The backup the hub would take, as a test script: what it returns, and
// what the window looked like while it ran.
class SalvareDeProba : public SalvareAutomata {
public:
    Rezultat rezultat = Salvata;
    std::function<void()> inTimp;
    int apeluri = 0;
    bool automat = false, mesajVizibil = false, luniAscunse = false;
    Rezultat SalvareBancaDate(bool a) override
    {
        ++apeluri;
        automat = a;
        auto* f = static_cast<TfDescluna*>(fDescluna);
        mesajVizibil = !f->label_salvare->isHidden();
        luniAscunse = f->Label1->isHidden() && f->Label2->isHidden();
        if (inTimp)
            inTimp();
        return rezultat;
    }
};

const char* const kFaraNorma = "Persoanele de mai jos nu au numarul de ore pe zi completat in luna inchisa: orele lor "
                               "lucrate nu au fost trecute in zilele bazei de calcul.\nDOBRE Dana";

}  // namespace

class Descluna : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        PuneFirmaVariata(*pg);
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
        dm->InitializarePontaj = true;
        dm->Trelmax = false;
        fereastra = new TfDescluna(nullptr);
        mesaje = std::make_unique<MessageScript>();
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
    }
    void TearDown() override
    {
        SalvareLaDeschidereLuna = nullptr;
        Application->ExceptionDisplay = afisare;
        mesaje.reset();
        delete fereastra;
        ShellDb::TearDown();
    }

    // Shows the window and acts on it while it is on screen (a window that
    // closes before, or opens another one, fails the test); its result.
    int Arata(const std::function<void(TfDescluna&)>& actiune,
              std::source_location unde = std::source_location::current())
    {
        const QStringList aratate = ArataModal(fereastra, [&] { actiune(*fereastra); }, {}, unde);
        if (aratate != QStringList{"fDescluna"})
            ADD_FAILURE_AT(unde.file_name(), int(unde.line())) << aratate.join(u',').toStdString();
        return fereastra->ModalResult();
    }
    static void Tasta(TfDescluna& f, int tasta)
    {
        int k = tasta;
        f.FormKeyDown(k, 0);
    }
    QString LunaFirmei() { return pg->scalar("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"); }

    TfDescluna* fereastra = nullptr;
    std::unique_ptr<MessageScript> mesaje;
    std::function<void(const QString&)> afisare;
};

TEST_F(Descluna, NamesTheMonthThatClosesAndTheOneThatOpensAndEscapeChangesNothing)
{
    EXPECT_EQ(Arata([](TfDescluna& f) {
                  EXPECT_EQ(f.Label1->text(), QStringLiteral("Se inchide luna Octombrie 2012"));
                  EXPECT_EQ(f.Label2->text(), QStringLiteral("Se deschide luna Noiembrie 2012"));
                  EXPECT_TRUE(f.Label3->text().isEmpty());
                  EXPECT_TRUE(f.label_salvare->isHidden());
                  Tasta(f, Qt::Key_Escape);
              }),
              mrCancel);
    EXPECT_EQ(LunaFirmei(), QStringLiteral("10/2012"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.salarizare where luna = 11"), QStringLiteral("1"));
    EXPECT_TRUE(mesaje->Texts().isEmpty());

    // December opens January of the next year.
    dm->LunaCurenta = 12;
    Arata([](TfDescluna& f) {
        EXPECT_EQ(f.Label2->text(), QStringLiteral("Se deschide luna Ianuarie 2013"));
        f.j2Click();
    });
}

TEST_F(Descluna, EnterRunsTheChangeAndTheWorkstationFollowsIntoTheNewMonth)
{
    QStringList pasi;
    auto noteaza = [&] {
        if (pasi.isEmpty() || pasi.last() != fereastra->Label3->text())
            pasi << fereastra->Label3->text();
    };
    QObject::connect(fereastra->pb, &QProgressBar::valueChanged, noteaza);
    // Escape pressed while the run goes on neither stops it nor closes the
    // window half way.
    int inchiseInTimp = 0, renuntaActiv = 0;
    const auto escape = QObject::connect(fereastra->pb, &QProgressBar::valueChanged, [&] {
        Tasta(*fereastra, Qt::Key_Escape);
        inchiseInTimp += fereastra->ModalResult() != mrNone;
        renuntaActiv += fereastra->j2->isEnabled();
    });
    EXPECT_EQ(Arata([](TfDescluna& f) { Tasta(f, Qt::Key_Return); }), mrCancel);
    QObject::disconnect(escape);
    EXPECT_EQ(inchiseInTimp, 0);
    EXPECT_EQ(renuntaActiv, 0);
    EXPECT_TRUE(fereastra->j2->isEnabled());

    EXPECT_EQ(pasi, (QStringList{"Pasul 1 din 3", "Pasul 2 din 3", "Pasul 3 din 3"}));
    EXPECT_EQ(mesaje->Texts(), QStringList{QString::fromLatin1(kFaraNorma)});
    EXPECT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
    EXPECT_TRUE(fereastra->j1->isEnabled());
    // The period, the parameters row, and every saved text bound to November.
    EXPECT_EQ(dm->LunaCurenta, 11);
    EXPECT_EQ(dm->AnulCurent, 2012);
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 11);
    EXPECT_TRUE(dm->qSalarizare->SQL.Text().contains("sal.anul = 2012 and sal.luna = 11")) << dm->qSalarizare->SQL.Text().toStdString();
    EXPECT_TRUE(extra_dm->qCalcul->SQL.Text().contains("calcul_stat(:idsectie,11,2012,")) << extra_dm->qCalcul->SQL.Text().toStdString();
    // The tables read again: ALBU's seniority as the change left it.
    ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
    EXPECT_EQ(dm->tPersonal->FieldByName("vechime_aa").AsInteger(), 5);
    // This workstation saves in the new month.
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    dm->tSectii->Edit();
    dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
    dm->tSectii->Post();
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU NOU"));

    // Shown again, it offers the month after.
    Arata([](TfDescluna& f) {
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Se inchide luna Noiembrie 2012"));
        EXPECT_EQ(f.Label2->text(), QStringLiteral("Se deschide luna Decembrie 2012"));
        EXPECT_EQ(f.pb->value(), 0);
        f.j2Click();
    });
}

// An allowance carried into the new month keeps the date it was granted.
TEST_F(Descluna, ACarriedAllowanceKeepsItsGrantDate)
{
    pg->exec("update salarii0001.persoanesporuri set datamodificarii = date '2012-01-01' + id "
             "where luna = 10 and anul = 2012");
    EXPECT_EQ(Arata([](TfDescluna& f) { Tasta(f, Qt::Key_Return); }), mrCancel);
    ASSERT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
    // Each of October's three lines comes over with its own date.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.persoanesporuri n join salarii0001.persoanesporuri o "
                         "on o.idpers = n.idpers and o.idspor = n.idspor and o.luna = 10 and o.anul = 2012 "
                         "where n.luna = 11 and n.anul = 2012 and n.datamodificarii = o.datamodificarii"),
              QStringLiteral("3"));
}

TEST_F(Descluna, AFailedStepLeavesTheCompanyInTheClosingMonthAndTheButtonUsable)
{
    pg->exec("create function public.esec_de_proba() returns trigger language plpgsql as "
             "$$ begin raise exception 'esec de proba'; end $$;"
             "create trigger esec before insert on salarii0001.persoanesporuri for each row "
             "execute function public.esec_de_proba()");
    Arata([&](TfDescluna& f) {
        f.j1Click();
        // Still on screen, ready for another try.
        EXPECT_TRUE(f.j1->isEnabled());
        EXPECT_TRUE(f.Label3->text().isEmpty());
        EXPECT_EQ(f.ModalResult(), mrNone);
        Tasta(f, Qt::Key_Escape);
    });
    ASSERT_EQ(mesaje->Texts().size(), 1);
    EXPECT_TRUE(mesaje->Texts()[0].startsWith("Luna nu a fost deschisa: firma a ramas in luna Octombrie 2012.\n"
                                              "A esuat: sporurile lunii noi (pasul 2).\n"))
        << mesaje->Texts()[0].toStdString();
    EXPECT_TRUE(mesaje->Texts()[0].contains("esec de proba"));
    EXPECT_EQ(LunaFirmei(), QStringLiteral("10/2012"));
    EXPECT_EQ(dm->LunaCurenta, 10);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.salarizare where luna = 11"), QStringLiteral("1"));

    // The cause gone, the same window changes the month.
    pg->exec("drop trigger esec on salarii0001.persoanesporuri");
    Arata([](TfDescluna& f) { f.j1Click(); });
    EXPECT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
}

TEST_F(Descluna, TheBackupComesFirstAndAFailedOneAsksWhetherToGoOn)
{
    SalvareDeProba salvare;
    SalvareLaDeschidereLuna = &salvare;
    const QString intrebare = QStringLiteral("Salvarea datelor nu a reusit.\nDaca deschideti luna fara salvare, nu "
                                             "veti avea o copie a datelor lunii care se inchide.\nContinuati "
                                             "deschiderea lunii?");
    // Failed, and the clerk stops: nothing changes, the window stays.
    salvare.rezultat = SalvareAutomata::Esuata;
    mesaje->Answer(mrNo);
    Arata([&](TfDescluna& f) {
        f.j1Click();
        EXPECT_TRUE(f.j1->isEnabled());
        EXPECT_TRUE(f.label_salvare->isHidden());
        EXPECT_FALSE(f.Label1->isHidden());
        f.j2Click();
    });
    EXPECT_EQ(salvare.apeluri, 1);
    EXPECT_TRUE(salvare.automat);
    EXPECT_TRUE(salvare.mesajVizibil);
    EXPECT_TRUE(salvare.luniAscunse);
    EXPECT_EQ(mesaje->Texts(), QStringList{intrebare});
    EXPECT_EQ(LunaFirmei(), QStringLiteral("10/2012"));

    // Failed, and the clerk goes on; Enter pressed while the backup runs
    // starts no second change.
    salvare.inTimp = [] { Tasta(*static_cast<TfDescluna*>(fDescluna), Qt::Key_Return); };
    mesaje->Answer(mrYes);
    Arata([](TfDescluna& f) { f.j1Click(); });
    EXPECT_EQ(salvare.apeluri, 2);
    EXPECT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
    EXPECT_EQ(mesaje->Texts(), (QStringList{intrebare, intrebare, QString::fromLatin1(kFaraNorma)}));

    // Saved: no question.
    salvare.inTimp = nullptr;
    salvare.rezultat = SalvareAutomata::Salvata;
    Arata([](TfDescluna& f) { f.j1Click(); });
    EXPECT_EQ(LunaFirmei(), QStringLiteral("12/2012"));
    EXPECT_EQ(mesaje->Texts().size(), 4);
}

TEST_F(Descluna, TheMonthlyStatementsOfUpdateXml)
{
    // A failure is told, the month is changed.
    testsupport::WriteFile(work->file("update.xml"),
                           "<update><sql><postgresql><inscheme/><params>update :schema.parametri set nu_exista = 1"
                           "</params></postgresql></sql></update>");
    Arata([](TfDescluna& f) { f.j1Click(); });
    EXPECT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("A intervenit o eroare in modificarea procentelor de calcul!"));

    // A file without them: nothing runs, nothing is said.
    testsupport::WriteFile(work->file("update.xml"), "<update><sql><postgresql><inscheme/></postgresql></sql></update>");
    const int spuse = int(mesaje->Texts().size());
    Arata([](TfDescluna& f) { f.j1Click(); });
    EXPECT_EQ(LunaFirmei(), QStringLiteral("12/2012"));
    EXPECT_EQ(mesaje->Texts().mid(spuse), QStringList{QString::fromLatin1(kFaraNorma)});

    // They run for the new month.
    testsupport::WriteFile(work->file("update.xml"),
                           "<update><sql><postgresql><params>update :schema.parametri set procentimpozit = 10 where "
                           "luna = 1 and anul = 2013</params></postgresql></sql></update>");
    Arata([](TfDescluna& f) { f.j1Click(); });
    EXPECT_EQ(pg->scalar("select procentimpozit from salarii0001.parametri where luna = 1 and anul = 2013"),
              QStringLiteral("10.000"));

    // A file that cannot be read changes nothing.
    testsupport::WriteFile(work->file("update.xml"), "<update><sql>");
    Arata([](TfDescluna& f) {
        f.j1Click();
        f.j2Click();
    });
    EXPECT_EQ(LunaFirmei(), QStringLiteral("1/2013"));
    EXPECT_TRUE(mesaje->Texts().last().startsWith("Luna nu a fost deschisa: firma a ramas in luna Ianuarie 2013.\n"))
        << mesaje->Texts().last().toStdString();
}

TEST_F(Descluna, TheMainWindowsTileOpensItForAnAdministratorOnly)
{
    auto* principala = new TfMain(nullptr);
    for (bool fara : {true, false}) {
        SCOPED_TRACE(fara);
        dm->Logat = true;
        dm->DreptAdministrare = !fara;
        dm->DreptSalarizare = fara;  // a payroll clerk changes no month
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        principala->QuenorButtonClick(8);
        EXPECT_EQ(hook.Shown(), fara ? QStringList() : QStringList{"fDescluna"});
    }
    EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});

    // After the change the main window names the new month.
    dm->DreptSalarizare = false;
    dm->DreptAdministrare = true;
    ModalAsteptat hook([](TForm& f) { static_cast<TfDescluna&>(f).j1Click(); });
    principala->QuenorButtonClick(8);
    EXPECT_EQ(principala->Panel2->text(), QStringLiteral("Noiembrie 2012"));
    delete principala;
}

TEST_F(Descluna, AWorkstationLeftInTheOldMonthIsToldAtItsNextSave)
{
    // Another workstation changes the month.
    pg->exec("update scheme_salarii set luna = 11 where nume = 'salarii0001'");
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    dm->tSectii->Edit();
    dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
    try {
        dm->tSectii->Post();
        ADD_FAILURE() << "saved in the old month";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Luna de lucru a firmei a fost schimbata pe alt calculator: firma este acum "
                                            "in luna Noiembrie 2012.\nNimic nu s-a scris in baza de date. Alegeti din "
                                            "nou firma pentru a lucra in luna noua: dublu clic pe bara de sus a "
                                            "ferestrei principale (cu numele firmei si luna)."));
    }
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU"));
    // What was typed stays on screen.
    EXPECT_EQ(dm->tSectii->State(), dsEdit);
    EXPECT_EQ(dm->tSectii->FieldByName("denumire").AsString(), QStringLiteral("BIROU NOU"));
    dm->tSectii->Cancel();
    // The company list itself is no month's data.
    dm->tMonitor->Refresh();
    dm->tMonitor->Edit();
    dm->tMonitor->FieldByName("numefirma").SetAsString("FIRMA");
    dm->tMonitor->Post();
    EXPECT_EQ(pg->scalar("select numefirma from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("FIRMA"));
    // Saving the company's row read again does not make the old month's data
    // the new month's.
    dm->tSectii->Edit();
    dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
    EXPECT_THROW(dm->tSectii->Post(), Exception);
    dm->tSectii->Cancel();
    // The company bound again (as a new choice does), the save goes through.
    RelegaFirma();
    EXPECT_EQ(dm->LunaCurenta, 11);
    dm->tSectii->Locate("id", {1});
    dm->tSectii->Edit();
    dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
    dm->tSectii->Post();
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU NOU"));
}

// Another workstation opened November while this one stood in October: the
// change is refused, saying so, and this workstation follows the company
// into November (its period, the main window's month); the window, whose
// months are no longer the company's, goes, and the next save goes through.
TEST_F(Descluna, AMonthOpenedElsewhereIsFollowedAndTheNextSaveGoesThrough)
{
    auto* principala = new TfMain(nullptr);
    principala->ArataFirmaSiLuna(QString(), QStringLiteral("Octombrie 2012"));
    pg->exec("update scheme_salarii set luna = 11 where nume = 'salarii0001';"
             "insert into salarii0001.parametri(luna, anul, zilelucratoare) values (11, 2012, 21)");
    EXPECT_EQ(Arata([](TfDescluna& f) { f.j1Click(); }), mrCancel);
    EXPECT_EQ(mesaje->Texts(), QStringList{"Luna a fost deja schimbata de pe alt calculator: firma este in luna "
                                           "Noiembrie 2012.\nAcest calculator lucreaza de acum in luna Noiembrie 2012."});
    EXPECT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
    EXPECT_EQ(QStringLiteral("%1/%2").arg(dm->LunaCurenta).arg(dm->AnulCurent), QStringLiteral("11/2012"));
    EXPECT_EQ(principala->Panel2->text(), QStringLiteral("Noiembrie 2012"));
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 11);
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    dm->tSectii->Edit();
    dm->tSectii->FieldByName("denumire").SetAsString("BIROU NOU");
    EXPECT_NO_THROW(dm->tSectii->Post());
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.sectii where id = 1"), QStringLiteral("BIROU NOU"));
    // Shown again, it offers the month after the company's.
    Arata([](TfDescluna& f) {
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Se inchide luna Noiembrie 2012"));
        f.j2Click();
    });
    delete principala;
}

// A clerk's save holds the company while the change would start: the
// change is refused naming him and saying to try again; once he is done,
// the same window changes the month.
TEST_F(Descluna, AChangeRefusedWhileAClerkHoldsTheCompanyIsTriedAgainFromTheSameWindow)
{
    testsupport::PgConn alta(DatabaseName());
    alta.exec("begin; update salarii0001.sectii set denumire = denumire where id = 1");
    Arata([&](TfDescluna& f) {
        f.j1Click();
        ASSERT_EQ(mesaje->Texts().size(), 1);
        EXPECT_TRUE(mesaje->Texts()[0].startsWith(
            "Luna nu a fost deschisa: firma a ramas in luna Octombrie 2012.\nFirma este folosita chiar acum pe alt "
            "calculator! Asteptati sa se termine si incercati din nou.\nO folosesc:\n" +
            alta.scalar("select session_user")))
            << mesaje->Texts()[0].toStdString();
        EXPECT_EQ(f.ModalResult(), mrNone);
        alta.exec("commit");
        f.j1Click();
    });
    EXPECT_EQ(LunaFirmei(), QStringLiteral("11/2012"));
    EXPECT_EQ(dm->LunaCurenta, 11);
}
