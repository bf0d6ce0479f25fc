// The employee hub and the personnel submenu: who may open the personnel
// data, the choice of an employee with Enter, the search by marca, what
// each item prepares around its screen, the submenu's tiles and the main
// window's tile that leads there.
#include "OrganizareDb.h"
#include "tests/support/ArataModal.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorButton.h"
#include "components/uQuenorGrid.h"
#include "personnel/FerestreDrepturi.h"
#include "personnel/uArataPersoana.h"
#include "shell/uMain.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/uEsalonareCo.h"
#include "timesheet/uPontajSalarizare.h"

#include <QPushButton>
#include <QTextBrowser>

class MeniuPersonal : public OrganizareDb {
protected:
    void SetUp() override
    {
        OrganizareDb::SetUp();
        // The screens the hub opens, as the start-up creates them; the
        // bonuses' screen is still to come: a stand-in.
        CreeazaFerestrelePontaj();
        CreeazaFerestreleDrepturi();
        new TfArataPersoana(nullptr);
        fPrime = new TForm(nullptr, QStringLiteral("fPrime"));
    }
    void TearDown() override
    {
        for (TForm* ecran : std::initializer_list<TForm*>{fPontajSalarizare, fEsalonareCo, fPersonalDrepturiBanesti,
                                                           fArataPersoana, fPrime})
            delete ecran;
        fPrime = nullptr;
        OrganizareDb::TearDown();
    }
    static TfPontajSalarizare* pontaj() { return static_cast<TfPontajSalarizare*>(fPontajSalarizare); }
    TfMeniuPersonal* hub() const { return static_cast<TfMeniuPersonal*>(fMeniuPersonal); }
    void Drepturi(bool logat, bool administrare, bool salarizare, bool personal, bool guest)
    {
        dm->Logat = logat;
        dm->DreptAdministrare = administrare;
        dm->DreptSalarizare = salarizare;
        dm->DreptPersonal = personal;
        dm->DreptGuest = guest;
    }
    // In the hub: the employee chosen with Enter, then `actiune`; the
    // screens it opens go to `imbricate` (closed with Cancel without it).
    void InHub(int idpers, const std::function<void()>& actiune, const std::function<void(TForm&)>& imbricate = {})
    {
        Arata(
            fMeniuPersonal,
            [&] {
                ASSERT_TRUE(dm->tPersonal->Locate("id", {idpers}));
                Tasta(hub()->dbg, Qt::Key_Return);
                actiune();
            },
            imbricate);
    }
};

// The hub's items open their screens ready to write: each asks the right of
// its work, as the hubs that open the same screens do.
TEST_F(MeniuPersonal, PersonnelDataIsForThePersonalOrAdministrationRightOnly)
{
    struct Caz {
        bool logat, administrare, salarizare, personal, guest;
        const char* deschise;  // which of the first four items open
    } cazuri[] = {
        {false, false, false, false, false, "0123"},  // a trusted server: no rights asked
        {true, false, false, true, false, "012-"},    // personal: the timesheet is the payroll's
        {true, true, false, false, false, "0123"},
        {true, false, true, false, false, "---3"},    // salarizare alone: the timesheet only
        {true, false, false, false, true, "----"},    // a guest writes nothing
        {true, false, false, false, false, "----"},   // no right: refused
    };
    const QStringList ecrane{"fPersonal", "fCV", "fPersonalDrepturiBanesti", "fPontajSalarizare"};
    for (const Caz& c : cazuri) {
        Drepturi(c.logat, c.administrare, c.salarizare, c.personal, c.guest);
        const int inainte = int(mesaje->Log().size());
        QString deschise;
        InHub(1, [&] {
            for (int i = 0; i < 4; ++i) {
                QStringList vazute;
                ModalHookScope hook([&](TForm& f) { vazute << f.Name; });
                hub()->OperatieClick(i);
                deschise += vazute == QStringList{ecrane[i]} ? QString::number(i) : QStringLiteral("-");
            }
        });
        const int refuzuri = int(deschise.count(u'-'));
        EXPECT_EQ(deschise, QString::fromLatin1(c.deschise));
        EXPECT_EQ(mesaje->Texts().mid(inainte),
                  QStringList(refuzuri, QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")));
    }
}

TEST_F(MeniuPersonal, EnterChoosesTheEmployeeAndASecondEnterShowsHisDetails)
{
    InHub(3, [&] {
        EXPECT_TRUE(hub()->BaraDeschisa());
        EXPECT_TRUE(hub()->PersoanaAleasa);
        EXPECT_EQ(hub()->IdPersoana, 3);
        EXPECT_EQ(dm->tSectii->FieldByName("id").AsInteger(), 2);  // CODRU's section
        // Another key closes the bar but keeps the choice.
        int tasta = Qt::Key_F5;
        hub()->dbgKeyDown(tasta, 0);
        EXPECT_FALSE(hub()->BaraDeschisa());
        EXPECT_TRUE(hub()->PersoanaAleasa);
        Tasta(hub()->dbg, Qt::Key_Return);
        EXPECT_FALSE(hub()->PersoanaAleasa);
    });
    EXPECT_EQ(aratate, (QStringList{"fMeniuPersonal", "fArataPersoana"}));
    // Each showing starts without a choice; the id chosen stays.
    Arata(fMeniuPersonal, [&] {
        EXPECT_FALSE(hub()->PersoanaAleasa);
        EXPECT_FALSE(hub()->BaraDeschisa());
        EXPECT_EQ(hub()->IdPersoana, 3);
    });
}

TEST_F(MeniuPersonal, TheMarcaIsFoundAsTypedExactlyAndFollowsTheEmployee)
{
    pg->exec("insert into salarii0001.personal(id, nume, marca, idsectie) values (4, 'DINU', '0012', 1)");
    Reciteste({dm->tPersonal});
    ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
    Arata(fMeniuPersonal, [&] {
        EXPECT_EQ(hub()->Edit1->text(), QStringLiteral("7"));
        for (auto [marca, id] : {std::pair{"0012", 4}, {"12", 2}, {"99", 2}}) {
            hub()->Edit1->setText(QString::fromLatin1(marca));
            hub()->CautaMarca();
            EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), id) << marca;
        }
        // The employee moved elsewhere brings his marca into the edit.
        dm->tPersonal->Locate("id", {3});
        EXPECT_EQ(hub()->Edit1->text(), QStringLiteral("3"));
    });
    EXPECT_EQ(mesaje->Texts(), QStringList{"Marca inexistenta!!!"});
}

TEST_F(MeniuPersonal, TheCardOpensOnHisSectionWithTheComposedFunctionsOfHospitals)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 2;"
             "insert into salarii0001.trepte_ierarhice(id, denumire) values (1, 'I');"
             "insert into salarii0001.functii(id, denumire, studii, id_treapta) values (2, 'ASISTENT', 'PL', 1)");
    Reciteste({dm->tParametrii, dm->tFunctii, dm->tTrepteIerarhice});
    InHub(
        2,
        [&] {
            hub()->OperatieClick(0);
            // Back on the one chosen, the whole company shown again.
            EXPECT_FALSE(dm->tPersonal->Filtered());
            EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), 2);
        },
        [&](TForm& f) {
            ASSERT_EQ(f.Name, QStringLiteral("fPersonal"));
            EXPECT_EQ(dm->tPersonal->RecordCount(), 2);  // ALBU and BALAN of PRODUCTIE
            EXPECT_EQ(dm->tPersonal->State(), dsEdit);
            EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), 2);
            TPelornAutoCompletitionEdit* functia = fisa()->PelornAutoCompletitionEdit1;
            EXPECT_EQ(functia->ListField(), QStringLiteral("varchar"));
            EXPECT_EQ(functia->ListSource()->DataSet()->FieldByName("varchar").AsString(),
                      QStringLiteral("ASISTENT PL I"));
            f.SetModalResult(mrCancel);
        });
    EXPECT_EQ(fisa()->PelornAutoCompletitionEdit1->ListField(), QStringLiteral("denumire"));
}

TEST_F(MeniuPersonal, TheTimesheetOpensOnHisMonthRowMadeForHimWithItsMedicalLeaveSummed)
{
    // BALAN's certificates of October: 3 days of the employer (150 lei) and
    // 2 of the fund (100 lei), then 1 more of the employer (50 lei).
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, dela, panala, zilecmu, sumacmu, zilecma, "
             "sumacma) values (2, 10, 2012, '2012-10-01', '2012-10-05', 3, 150, 2, 100),"
             " (2, 10, 2012, '2012-10-15', '2012-10-15', 1, 50, 0, 0)");
    InHub(
        2,  // BALAN has no October row yet
        [&] { hub()->OperatieClick(3); },
        [&](TForm& f) {
            ASSERT_EQ(&f, fPontajSalarizare);
            // 3 + 1 = 4 days and 150 + 50 = 200 lei of the employer, 2 days
            // and 100 lei of the fund; 4 + 2 = 6 days in all.
            const QString sumar = pontaj()->SumarConcedii->toPlainText();
            for (const char* rand : {"4 zile suportate unitate", "2 zile suportate BFUNASS", "200 suma suportata unitate",
                                     "100 suma suportata BFUNASS"})
                EXPECT_TRUE(sumar.contains(QString::fromLatin1(rand))) << rand << " in " << sumar.toStdString();
            EXPECT_EQ(pontaj()->ZileMedicale, 6);
            TZQuery* q = dm->qSalarizare;
            EXPECT_EQ(q->State(), dsEdit);
            EXPECT_EQ(q->FieldByName("idpers").AsInteger(), 2);
            EXPECT_EQ(q->RecordCount(), 2);  // the rows of PRODUCTIE
            q->Cancel();
        });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.salarizare where idpers = 2 and luna = 10 and anul = 2012"),
              QStringLiteral("1"));
}

TEST_F(MeniuPersonal, AfterATransferTheHubIsOnHisNewSection)
{
    InHub(
        1,
        [&] {
            hub()->OperatieClick(7);
            EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), 1);
            EXPECT_EQ(dm->tSectii->FieldByName("id").AsInteger(), 2);
        },
        [&](TForm& f) {
            ASSERT_EQ(&f, fSchimbaSectia);
            // Straight on the choice of section, the employee in edit.
            EXPECT_TRUE(static_cast<TfSchimbaSectia*>(fSchimbaSectia)->panel->isEnabled());
            EXPECT_EQ(dm->tPersonal->State(), dsEdit);
            ASSERT_TRUE(dm->tSectii->Locate("id", {2}));
            static_cast<TfSchimbaSectia*>(fSchimbaSectia)->BitBtn1Click();
        });
    EXPECT_EQ(Valoare("select idsectie from salarii0001.personal where id = 1"), QStringLiteral("2"));
    // The items of screens not built yet do nothing.
    InHub(1, [&] {
        ModalHookScope hook([](TForm&) {});
        for (int i : {4, 6})
            hub()->OperatieClick(i);
        EXPECT_EQ(hook.Shown(), QStringList());
    });
}

TEST_F(MeniuPersonal, TheSubmenuOpensTheScreensOfASectionOrOfTheCompany)
{
    auto* submeniu = static_cast<TfEPersonal*>(fEPersonal);
    struct Caz {
        int dala;
        int raspunsSectie;  // the picker's answer
        QStringList ecrane;
    } cazuri[] = {
        {1, mrOk, {"fSelSectie", "fCV"}},
        {3, mrOk, {"fSelSectie", "fSchimbaSectia"}},
        {3, mrCancel, {"fSelSectie"}},
        {2, mrOk, {}},  // screens still to come: nothing at all
        {4, mrOk, {}},
        {6, mrOk, {}},
    };
    for (const Caz& c : cazuri) {
        int angajati = -1;
        ModalHookScope hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
                f.SetModalResult(c.raspunsSectie);
            } else {
                angajati = dm->tPersonal->RecordCount();
            }
        });
        submeniu->QuenorButtonClick(c.dala);
        EXPECT_EQ(hook.Shown(), c.ecrane) << c.dala;
        EXPECT_EQ(angajati, c.ecrane.size() == 2 ? 2 : -1) << c.dala;  // those of PRODUCTIE
        EXPECT_FALSE(dm->tPersonal->Filtered()) << c.dala;
    }
    // Its key marks, F11 to the hub, Esc to close.
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    submeniu->ActionList1->Find(QStringLiteral("QuenorButton3Action"))->Execute();
    submeniu->Action1->Execute();
    EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fMeniuPersonal"}));
    EXPECT_EQ(submeniu->Caption(), QStringLiteral("Personal"));
    ModalAsteptat inchide([&](TForm& f) {
        int esc = Qt::Key_Escape;
        f.FormKeyDown(esc, 0);
        EXPECT_FALSE(f.Showing());
    });
    EXPECT_EQ(submeniu->ShowModal(), mrCancel);
}

TEST_F(MeniuPersonal, TheMainWindowsTileLeadsToTheSubmenuAsItsRightsSay)
{
    auto main = std::make_unique<TfMain>(nullptr);
    for (bool salarizare : {false, true}) {
        Drepturi(true, false, salarizare, false, false);
        ModalHookScope hook([](TForm&) {});
        main->QuenorButtonClick(3);
        EXPECT_EQ(hook.Shown(), salarizare ? QStringList() : QStringList{"fEPersonal"});
    }
    EXPECT_EQ(mesaje->Texts(), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
}
