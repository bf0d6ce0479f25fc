// The timesheet screen: opened from the settlement menu and from the
// employee hub, hours typed against the norm, "De acord", the net-to-gross
// search against the real calcul_stat, the holiday split into the next
// month, the field rules and the meal-ticket compensation.
#include "PontajDb.h"
#include "tests/support/ArataModal.h"
#include "tests/personnel/PrinHub.h"
#include "tests/shell/TabelDrepturi.h"

#include "db/PasiFirma.h"
#include "shell/Actualizari.h"
#include "shell/uSelSectie.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QStackedWidget>
#include <QTextBrowser>

class Pontaj : public PontajDb {};

TEST_F(Pontaj, FromTheSettlementMenuTheSectionsListThenEscClosesAndTheEmployeesAreNoLongerFiltered)
{
    QString titlu;
    bool listaActiva = false, panouActiv = true;
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fSelSectie) {
                ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
                fSelSectie->dbgDblClick();
            } else if (&f == fPontajSalarizare) {
                titlu = f.Caption();
                listaActiva = pontaj()->dbg->isEnabled();
                panouActiv = pontaj()->panel->isEnabled();
                EXPECT_EQ(dm->tPersonal->Filter(), QStringLiteral("idsectie = '1'"));
                EXPECT_EQ(dm->qSalarizare->RecordCount(), 2);  // ALBU and BALAN
                int key = Qt::Key_Escape;
                pontaj()->dbgKeyDown(key, 0);
            }
        });
        EXPECT_TRUE(ArataPeSectie(fSelSectie, fPontajSalarizare));
        EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fPontajSalarizare"}));
    }
    EXPECT_EQ(titlu, QStringLiteral("Pontaj personal din sectia : PRODUCTIE"));
    EXPECT_TRUE(listaActiva);
    EXPECT_FALSE(panouActiv);
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_EQ(dm->tPersonal->Filter(), QString());

    // A picker that is cancelled opens nothing and leaves no filter.
    ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
    EXPECT_FALSE(ArataPeSectie(fSelSectie, fPontajSalarizare));
    EXPECT_EQ(hook.Shown(), QStringList{"fSelSectie"});
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

TEST_F(Pontaj, FromTheEmployeeHubItOpensInEditOnHisRow)
{
    // BALAN, "&Pontaj".
    QString titlu;
    bool panouActiv = false;
    const QStringList aratate = PrinHub(2, 3, [&](TForm& f) {
        ASSERT_EQ(&f, fPontajSalarizare);
        titlu = f.Caption();
        panouActiv = pontaj()->panel->isEnabled();
        pontaj()->AnuleazaClick();
        f.SetModalResult(mrCancel);
    });
    EXPECT_EQ(aratate, (QStringList{"fMeniuPersonal", "fPontajSalarizare"}));
    EXPECT_EQ(titlu, QStringLiteral("Pontaj lichidare pentru : BALAN ION"));
    EXPECT_TRUE(panouActiv);
}

TEST_F(Pontaj, NormCheckWarnsOfASheetThatDoesNotAddUpAndDeAcordSavesTheRow)
{
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        EXPECT_EQ(p->Caption(), QStringLiteral("Pontaj lichidare pentru : ALBU ANA"));
        EXPECT_TRUE(p->panel->isEnabled());
        EXPECT_FALSE(p->dbg->isEnabled());
        // Nothing typed: 0 hours against 21 x 8 = 168.
        EXPECT_TRUE(p->Necorelat);
        EXPECT_FALSE(p->PanelNecorelat->isHidden());
        // 170 hours are over the norm.
        Scrie(p->OreLucrate, "170");
        Tasta(p->OreLucrate, Qt::Key_Return);
        EXPECT_TRUE(p->Necorelat);
        EXPECT_TRUE(p->DupaEnter);
        // 160 hours and a day of rest leave: 160 + 8 = 168.
        Scrie(p->OreLucrate, "160");
        Scrie(p->ZileCo, "1");
        Tasta(p->ZileCo, Qt::Key_Return);
        EXPECT_FALSE(p->Necorelat);
        EXPECT_TRUE(p->PanelNecorelat->isHidden());
        // 159: the warning again; with the warning switched off it never shows.
        Scrie(p->OreLucrate, "159");
        Tasta(p->OreLucrate, Qt::Key_Return);
        EXPECT_TRUE(p->Necorelat);
        EXPECT_FALSE(p->PanelNecorelat->isHidden());
        dm->Atentionare = false;
        Tasta(p->OreLucrate, Qt::Key_Return);
        EXPECT_TRUE(p->Necorelat);
        EXPECT_TRUE(p->PanelNecorelat->isHidden());
        Scrie(p->OreLucrate, "160");
        // Contributions on the technical-unemployment allowance mean the tax too.
        p->CsSt->click();
        Camp("sumaoresd")->setText(QString());
        p->DeAcordClick();
        EXPECT_FALSE(p->panel->isEnabled());
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 1);
        EXPECT_EQ(p->Caption(), QStringLiteral("Pontaj personal din sectia : PRODUCTIE"));
    });
    EXPECT_EQ(Luna("orelucrate || ',' || zileco || ',' || cs_st || ',' || imp_st || ',' || sumaoresd", 1),
              QStringLiteral("160,1,true,true,0"));
    EXPECT_EQ(Luna("orelucrate", 2), QStringLiteral("0"));
}

// The timesheet's edit, pressed by a program connected as each kind's own
// role: the timesheet is the payroll work (the administrator's and the
// payroll clerk's); the server takes ALBU's hours from those two, the
// others are refused at Enter, before the row goes into edit.
TEST_F(Pontaj, EachKindOfLoginEditsTheTimesheetAsItsOwnRole)
{
    using namespace tabel_drepturi;
    int fel = 0;
    const std::vector<ButonScris> butoane = {
        {"pontaj", "A-S--",
         [&](MessageScript&) {
             PeSectie(1, [&] {
                 TfPontajSalarizare* p = pontaj();
                 Editeaza(1);
                 if (!p->panel->isEnabled())
                     return;
                 Scrie(p->OreLucrate, QString::number(100 + fel));
                 p->DeAcordClick();
             });
         },
         QStringLiteral("select orelucrate from salarii0001.salarizare where idpers = 1 and luna = 10"), true},
    };
    dm->Atentionare = false;
    VerificaTabelul(*pg, [&](Fel f, const QString& rol, const QString& parola) {
        fel = f;
        ASSERT_NO_FATAL_FAILURE(LegaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}

// The norm is checked again when a field is left however it is left, and
// before the row is saved; the warning's place is kept, so the panel does
// not move when it shows.
TEST_F(Pontaj, LeavingAFieldOrSavingChecksTheNormAndTheWarningMovesNothing)
{
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        const auto paraseste = [](QWidget* camp) {
            QFocusEvent iesire(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(camp, &iesire);
        };
        const auto pozitiaPanoului = [&] {
            p->layout()->activate();
            return p->panel->geometry();
        };
        // 168 hours are the month's norm (21 x 8): left with Tab, no warning.
        Scrie(p->OreLucrate, "168");
        paraseste(p->OreLucrate);
        EXPECT_FALSE(p->Necorelat);
        EXPECT_TRUE(p->PanelNecorelat->isHidden());
        const QRect fara = pozitiaPanoului();
        // 176 are over it: the warning as soon as the field is left.
        Scrie(p->OreLucrate, "176");
        paraseste(p->OreLucrate);
        EXPECT_TRUE(p->Necorelat);
        EXPECT_FALSE(p->PanelNecorelat->isHidden());
        EXPECT_EQ(pozitiaPanoului(), fara);
        // Saved only when the clerk says so.
        mesaje->Answer(mrNo);
        p->DeAcordClick();
        EXPECT_TRUE(p->panel->isEnabled());
        EXPECT_EQ(mesaje->Texts().last(),
                  QStringLiteral("Pontaj necorelat! Orele si zilele nu dau norma lunii. Salvati totusi?"));
        mesaje->Answer(mrYes);
        p->DeAcordClick();
        EXPECT_FALSE(p->panel->isEnabled());
    });
    EXPECT_EQ(Luna("orelucrate", 1), QStringLiteral("176"));
}

TEST_F(Pontaj, CertificateDaysAndTheEmployeesOwnNormCount)
{
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, dela, panala, zilecmu, zilecma,"
             " zilecmr, zilecmru, sumacmu, sumacma, sumacmr, sumacmru) values"
             " (1, 10, 2012, 'AB', '1', '2012-10-01', '2012-10-03', 3, 0, 0, 0, 300, 0, 0, 0),"
             " (1, 10, 2012, 'AB', '2', '2012-10-08', '2012-10-09', 0, 2, 0, 0, 0, 150, 0, 0);"
             "update salarii0001.personal set norma_inegala = true where id = 2");
    Reciteste({dm->tConcediiMedicale});
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        // 3 + 2 certificate days: 128 hours + 5 x 8 = 168.
        EXPECT_EQ(p->ZileMedicale, 5);
        EXPECT_TRUE(p->SumarConcedii->toPlainText().contains(QStringLiteral("3 zile suportate unitate")));
        EXPECT_TRUE(p->SumarConcedii->toPlainText().contains(QStringLiteral("150 suma suportata BFUNASS")));
        EXPECT_TRUE(p->ModificaCertificat->isEnabled());
        Scrie(p->OreLucrate, "128");
        Tasta(p->OreLucrate, Qt::Key_Return);
        EXPECT_FALSE(p->Necorelat);
        p->AnuleazaClick();
        // BALAN works an unequal norm: "Ore norma" shows and is the norm.
        Editeaza(2);
        EXPECT_FALSE(p->OreNorma->isHidden());
        EXPECT_EQ(p->ZileMedicale, 0);
        EXPECT_FALSE(p->ModificaCertificat->isEnabled());
        Scrie(p->OreNorma, "100");
        Scrie(p->OreLucrate, "100");
        Tasta(p->OreLucrate, Qt::Key_Return);
        EXPECT_FALSE(p->Necorelat);
        p->AnuleazaClick();
        EXPECT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
        EXPECT_TRUE(p->OreNorma->isHidden());
    });
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'|').toStdString();
}

TEST_F(Pontaj, OverlappingCertificatesAreTold)
{
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, dela, panala, zilecmu) values"
             " (1, 10, 2012, 'AB', '1', '2012-10-10', '2012-10-15', 4),"
             " (1, 10, 2012, 'AB', '2', '2012-10-01', '2012-10-10', 6)");
    Reciteste({dm->tConcediiMedicale});
    PeSectie(1, [&] { Editeaza(1); });
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Perioade suprapuse in certificatele medicale!")));
    EXPECT_EQ(pontaj()->ZileMedicale, 10);
}

TEST_F(Pontaj, NetToGrossWritesTheAmountThatGivesTheTypedNet)
{
    // 168 hours of 168 at 2100 lei: seflucrat 2100, the only gross.
    pg->exec("update salarii0001.salarizare set orelucrate = 168 where idpers = 1");
    dm->qSalarizare->Refresh();
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        // A text that is no whole number: told, nothing saved.
        Scrie(p->OreLucrate, "100");
        p->RealizariNete->setText(QStringLiteral("12a"));
        Tasta(p->RealizariNete, Qt::Key_Return);
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Valoare eronata !!!")));
        EXPECT_EQ(Luna("orelucrate", 1), QStringLiteral("168"));
        Scrie(p->OreLucrate, "168");
        // The net now: U = R(10.5) = 11, C = R(220.5) = 221, H = R(115.5) =
        // 116, I = 1752, D = 250 x 900 / 2000 = 112.5 -> 120, Q = R(1632 x
        // 0.16 = 261.12) = 261: 1491, lower than the 2000 asked.
        p->RealizariNete->setText(QStringLiteral("2000"));
        Tasta(p->RealizariNete, Qt::Key_Return);
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Salariul net este mai mic decat valoarea specificata !")));
        // 2100 + 747 = 2847: U = R(14.235) = 14, C = R(298.935) = 299,
        // H = R(156.585) = 157, I = 2377, D = 250 x 153 / 2000 = 19.1 -> 20,
        // Q = R(2357 x 0.16 = 377.12) = 377, N = 2000 (746 gives 1999, 748
        // gives 2001).
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        EXPECT_EQ(dm->qSalarizare->FieldByName("sumaacord").AsInteger(), 747);
        p->DeAcordClick();
    });
    EXPECT_EQ(Luna("sumaacord", 1), QStringLiteral("747"));
    EXPECT_EQ(Valoare("select salnet from salarii0001.calcul_stat(-1, 10, 2012, 1, 0, 1)"), QStringLiteral("2000"));
}

TEST_F(Pontaj, AnAdditionOfNetComesOnTopOfTheNetOfTheMonth)
{
    // The same employee with 747 lei of achievement (net 2000, above): 100
    // lei more of net is the X with N(2847 + X) = 2100.
    pg->exec("update salarii0001.salarizare set orelucrate = 168, sumaacord = 747 where idpers = 1");
    dm->qSalarizare->Refresh();
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        p->AdaosNet->setText(QStringLiteral("100"));
        Tasta(p->AdaosNet, Qt::Key_Return);
        p->DeAcordClick();
    });
    // 2847 + 145 = 2992: U = R(14.96) = 15, C = R(314.16) = 314, H =
    // R(164.56) = 165, I = 2498, D = 250 x 8 / 2000 = 1 -> 10, Q = R(2488 x
    // 0.16 = 398.08) = 398, N = 2100 (144 gives 2099, 146 gives 2101): the
    // addition goes on top of the 747 already there.
    EXPECT_EQ(Luna("sumaacord", 1), QStringLiteral("892"));
    EXPECT_EQ(Valoare("select salnet from salarii0001.calcul_stat(-1, 10, 2012, 1, 0, 1)"), QStringLiteral("2100"));
}

TEST_F(Pontaj, HolidaySplitWritesTheNextMonthOnceTogetherWithThisMonth)
{
    // 4 days of leave paid 1000: 250 a day.
    pg->exec("update salarii0001.salarizare set zileco = 4, sumaco = 1000 where idpers = 1");
    dm->qSalarizare->Refresh();
    auto imparte = [&](const char* zile, bool deAcord) {
        return [=](TForm& f) {
            ASSERT_EQ(&f, fEsalonareCo);
            TfEsalonareCo* e = esalonare();
            EXPECT_EQ(e->SumaPeZi, 250);
            e->ZileCo->setText(QString::fromLatin1(zile));
            int key = Qt::Key_Return;
            e->TastaCamp(e->ZileCo, key, 0);
            EXPECT_EQ(e->SumaBruta->text(), QString::number(250 * QString::fromLatin1(zile).toInt()));
            if (deAcord)
                e->DeAcordClick();
            else
                e->AnuleazaClick();
        };
    };
    const QString nov = QStringLiteral("select count(*) from salarii0001.salarizare where idpers = 1 and luna = 11 "
                                       "and anul = 2012");
    // Cancelled: nothing written, no row of November.
    PeSectie(1, [&] {
        Editeaza(1);
        pontaj()->EsalonareCoClick();
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        pontaj()->AnuleazaClick();
    }, imparte("3", false));
    EXPECT_EQ(aratate, (QStringList{"fPontajSalarizare", "fEsalonareCo"}));
    EXPECT_EQ(Valoare(nov), QStringLiteral("0"));
    // Accepted twice: one row, with the last figures, saved with what was
    // typed in October.
    for (const char* zile : {"3", "2"})
        PeSectie(1, [&] {
            Editeaza(1);
            Scrie(pontaj()->OreLucrate, "136");
            pontaj()->EsalonareCoClick();
            pontaj()->AnuleazaClick();
        }, imparte(zile, true));
    EXPECT_EQ(Valoare(nov), QStringLiteral("1"));
    EXPECT_EQ(Luna("zileco || ',' || sumaco || ',' || avansco || ',' || orelucrate", 1, 11),
              QStringLiteral("2,500,0,0"));
    EXPECT_EQ(Luna("orelucrate", 1), QStringLiteral("136"));
}

TEST_F(Pontaj, HolidaySplitThatCannotSaveThisMonthWritesNothing)
{
    pg->exec("update salarii0001.salarizare set zileco = 4, sumaco = 1000 where idpers = 1;"
             "alter table salarii0001.salarizare add constraint ore_posibile check (orelucrate <= 744)");
    dm->qSalarizare->Refresh();
    PeSectie(1, [&] {
        Editeaza(1);
        pontaj()->EsalonareCoClick();
        // Typed after the calculation read the row.
        Scrie(pontaj()->OreLucrate, "1000");
        esalonare()->SumaPeZi = 250;
        ModalAsteptat hook([](TForm& f) {
            esalonare()->ZileCo->setText(QStringLiteral("3"));
            esalonare()->ZileCoEnter();
            TApplication::Guard([] { esalonare()->DeAcordClick(); });
            f.SetModalResult(mrCancel);
        });
        fEsalonareCo->ShowModal();
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        pontaj()->AnuleazaClick();
    });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.salarizare where idpers = 1 and luna = 11"), QStringLiteral("0"));
    EXPECT_EQ(Luna("orelucrate", 1), QStringLiteral("0"));
}

TEST_F(Pontaj, HolidaySplitWithoutLeaveDaysOpensNothingAndDecemberGoesIntoJanuary)
{
    PeSectie(1, [&] {
        Editeaza(1);
        pontaj()->EsalonareCoClick();
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        pontaj()->AnuleazaClick();
    });
    EXPECT_EQ(aratate, QStringList{"fPontajSalarizare"});

    // The dialog of a December: January of the next year, made when missing.
    dm->LunaCurenta = 12;
    ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
    esalonare()->SumaPeZi = 100;
    ModalAsteptat hook([](TForm&) {
        esalonare()->ZileCo->setText(QStringLiteral("2"));
        esalonare()->ZileCoEnter();
        esalonare()->DeAcordClick();
    });
    EXPECT_EQ(fEsalonareCo->ShowModal(), int(mrOk));
    dm->LunaCurenta = 10;
    EXPECT_EQ(Luna("zileco || ',' || sumaco", 1, 1, 2013), QStringLiteral("2,200"));
}

TEST_F(Pontaj, VacationBonusAchievementAndTechnicalUnemploymentAsFieldsAreLeft)
{
    pg->exec("update salarii0001.parametri set vacantaautomat = true where luna = 10");
    Reciteste({dm->tParametrii});
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        // 3 days of leave on a base salary of 2100 in 21 days: 300.
        Scrie(p->ZileCo, "3");
        Scrie(p->OreLucrate, "144");
        mesaje->Answer(mrOk);
        p->SumaBrutaExit();
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Doriti calcul automat al primei de vacanta!")));
        EXPECT_EQ(dm->qSalarizare->FieldByName("primavacanta").AsInteger(), 300);
        // Declined: nothing more written.
        dm->qSalarizare->FieldByName("primavacanta").SetAsInteger(0);
        mesaje->Answer(mrCancel);
        p->SumaBrutaExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("primavacanta").AsInteger(), 0);
        // 168 hours at 110 %: 168 x 2100 x 110 / (8 x 21 x 100) = 2310.
        Scrie(p->OreLucrate, "168");
        Scrie(p->ProcentRealizari, "110");
        p->ProcentRealizariExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("sumaacord").AsInteger(), 2310);
        // 5 days of technical unemployment: 5 x 2100 x 0.75 / 21 = 375.
        Scrie(p->ZileSt, "5");
        Tasta(p->ZileSt, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare->FieldByName("suma_st").AsInteger(), 375);
        p->DeAcordClick();
    });
    EXPECT_EQ(Luna("primavacanta || ',' || sumaacord || ',' || suma_st", 1), QStringLiteral("0,2310,375"));

    // Without the automatic bonus nothing is asked.
    pg->exec("update salarii0001.parametri set vacantaautomat = false where luna = 10");
    Reciteste({dm->tParametrii});
    const int intrebari = int(mesaje->Log().size());
    PeSectie(1, [&] {
        Editeaza(1);
        pontaj()->SumaBrutaExit();
        pontaj()->AnuleazaClick();
    });
    EXPECT_EQ(int(mesaje->Log().size()), intrebari);
}

TEST_F(Pontaj, OutputBonusFromTheBaseSalaryOfTheCalculation)
{
    // 8 x 21 x 60 = 10080 minutes; A = R(1008 x 2100 / 10080) = 210, P = 0,
    // V = R(0.25 x 8000) = 2000; in 2012 the bands: 100 % and more, 30 % of
    // 2210 = 663.
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        dm->qSalarizare->FieldByName("min_regie").SetAsInteger(1008);
        dm->qSalarizare->FieldByName("min_acord").SetAsInteger(8000);
        Scrie(p->Randament, "100");
        p->RandamentExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("bonus").AsInteger(), 663);
        // Not saved by the rule.
        EXPECT_EQ(Luna("bonus", 1), QStringLiteral("0"));
        p->AnuleazaClick();
    });
}

TEST_F(Pontaj, MealTicketsRetainedAgainstTheMinimumWageOnDeAcord)
{
    // 80 hours at 600 lei: seflucrat R(600 x 80 / 168 = 285.7) = 286, the
    // gross; m = 700 x 80 / 168 = 333.3 -> 333; 47 short: 47 / 8.7 = 5.4
    // + 0.5 -> 5 tickets of 10 retained (8.7 x 5 = 43.5 + 0.5 -> 44 lei),
    // 2 went with the advance: 3 left for the settlement.
    pg->exec("update salarii0001.salarizare set tarifar = 600, numartichete = 10, nrtichete_avans = 2 where idpers = 1");
    dm->qSalarizare->Refresh();
    dm->Trelmax = true;
    PeSectie(1, [&] {
        Editeaza(1);
        Scrie(pontaj()->OreLucrate, "80");
        pontaj()->DeAcordClick();
    });
    EXPECT_EQ(Luna("numartichete || ',' || tichete_retinute || ',' || suma_tichete_compensate || ',' || "
                   "suma_compensare_n", 1),
              QStringLiteral("3,5,44,47"));

    // Without the switch the tickets are never touched.
    pg->exec("update salarii0001.salarizare set numartichete = 10, tichete_retinute = 0 where idpers = 1");
    dm->qSalarizare->Refresh();
    dm->Trelmax = false;
    PeSectie(1, [&] {
        Editeaza(1);
        pontaj()->DeAcordClick();
    });
    EXPECT_EQ(Luna("numartichete || ',' || tichete_retinute", 1), QStringLiteral("10,0"));
}

TEST_F(Pontaj, PagesAndCaptionsFollowThePayrollKind)
{
    struct Caz {
        int tip;
        int pagina;
        const char* procent;
        const char* diurna;
        const char* coloana;
        bool realizari;
    };
    const Caz cazuri[] = {
        {1, 1, "Procent realizari", "Diferente diurna", "diferentediurna", true},
        {2, 2, "Precent prime", "Diferente diurna", "diferentediurna", true},
        {3, 3, "Procent realizari", "Diferente diurna", "diferentediurna", true},
        {4, 0, "Procent realizari", "Diferente diurna", "diferentediurna", false},
        {7, 0, "Procent realizari", "Contrib. buget", "sumacumul", true},
        {0, 0, "Procent realizari", "Diferente diurna", "diferentediurna", true},
    };
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1 where luna = 10").arg(c.tip));
        Reciteste({dm->tParametrii});
        PeSectie(1, [&] {
            TfPontajSalarizare* p = pontaj();
            EXPECT_EQ(p->PaginaTip->currentIndex(), c.pagina) << c.tip;
            EXPECT_EQ(p->EtichetaProcent->text(), QString::fromLatin1(c.procent)) << c.tip;
            EXPECT_EQ(p->EtichetaDiurna->text(), QString::fromLatin1(c.diurna)) << c.tip;
            EXPECT_EQ(p->Diurna->DataField(), QString::fromLatin1(c.coloana)) << c.tip;
            EXPECT_EQ(p->SumaAcord->isEnabledTo(p->panel), c.realizari) << c.tip;
            EXPECT_EQ(p->RealizariNete->isEnabledTo(p->panel), c.realizari) << c.tip;
            EXPECT_EQ(p->AdaosNet->isEnabledTo(p->panel), c.realizari) << c.tip;
        });
    }
    // With tipsalarizare 2 the achievement amount is never computed.
    pg->exec("update salarii0001.parametri set tipsalarizare = 2 where luna = 10");
    Reciteste({dm->tParametrii});
    PeSectie(1, [&] {
        Editeaza(1);
        Scrie(pontaj()->OreLucrate, "168");
        Scrie(pontaj()->ProcentRealizari, "110");
        pontaj()->ProcentRealizariExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("sumaacord").AsInteger(), 0);
        pontaj()->AnuleazaClick();
    });
}

TEST_F(Pontaj, PauseMinutesOfAPieceWorker)
{
    pg->exec("update salarii0001.personal set inacord = true where id = 1");
    dm->qSalarizare->Refresh();
    dm->Trelmax = true;
    PeSectie(1, [&] {
        TfPontajSalarizare* p = pontaj();
        Editeaza(1);
        EXPECT_FALSE(p->MinPauza->isHidden());
        Scrie(p->OreLucrate, "168");
        Scrie(p->OreLucrateRegie, "20");
        // Leaving "Ore lucrate" counts only after an Enter.
        p->OreLucrateExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("min_pauza").AsInteger(), 0);
        Tasta(p->OreLucrate, Qt::Key_Return);
        p->OreLucrateExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("min_pauza").AsInteger(), 360);  // 18 whole days of 148 hours
        p->OreLucrateRegieExit();
        EXPECT_EQ(dm->qSalarizare->FieldByName("min_pauza").AsInteger(), 370);  // 148 x 20 div 8
        p->AnuleazaClick();
    });
}

TEST_F(Pontaj, AnOlderCompanyGetsTheColumnOfUnpaidOvertime)
{
    pg->exec("alter table salarii0001.salarizare drop column ore_suplimentare_neplatite;"
             "create or replace function salarii0001.versiune_tabele() returns integer language sql as 'select 2'");
    Firma("salarii0001");
    ActualizeazaSchema();
    EXPECT_EQ(Valoare("select count(*) from information_schema.columns where table_schema = 'salarii0001' and "
                      "table_name = 'salarizare' and column_name = 'ore_suplimentare_neplatite'"),
              QStringLiteral("1"));
    EXPECT_EQ(Valoare("select salarii0001.versiune_tabele()"), QString::number(PasiFirma().size()));
}
