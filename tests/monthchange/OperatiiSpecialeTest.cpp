// The special-operations hub: what each tile opens, for whom, and its keys.
#include "BancaDateFixture.h"
#include "monthchange/operatiispeciale.h"
#include "monthchange/uDescluna.h"
#include "tests/platform_ui/UiTest.h"
#include "monthchange/uIntegritate.h"
#include "monthchange/uProcentIndexare.h"
#include "settings/FerestreParametri.h"
#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"
#include "shell/uUtilizatori.h"
#include "tests/settings/SetariDb.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Asteapta.h"

#include "components/uBzip2.h"
#include "components/uQuenorButton.h"
#include "shell/Setari.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QPushButton>
#include <QStandardPaths>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QApplication>
#include <cstdio>

class OperatiiSpeciale : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        CreeazaFerestreleParametri();
        new TfUtilizatori(nullptr);
        sarbatori = new TForm(nullptr, QStringLiteral("fSarbatori"));
        fSarbatori = sarbatori;
        hub = new TfOperatiiSpeciale(nullptr);
    }
    void TearDown() override
    {
        delete hub;
        fSarbatori = nullptr;
        delete sarbatori;
        for (TForm* f : std::initializer_list<TForm*>{fUtilizatori, fTranseVechime, fZile, fAspectTematici,
                                                      fConfigurari, fTextStat, fParametrii, fSigla,
                                                      fInstalareAplicatie})
            delete f;
        SetariDb::TearDown();
    }
    // The windows tile i shows, each closed at once.
    QStringList Deschide(int dala)
    {
        ModalHookScope hook([](TForm&) {});
        hub->QuenorButtonClick(dala);
        return hook.Shown();
    }
    TfOperatiiSpeciale* hub = nullptr;
    TForm* sarbatori = nullptr;
};

TEST_F(OperatiiSpeciale, EachTileOpensItsWindowOrSaysItIsNotAvailable)
{
    ASSERT_EQ(hub->QuenorButton.size(), 17u);
    const QString indisponibil = QString::fromLatin1(kPrelucrareIndisponibila);
    struct Caz {
        int dala;
        const char* caption;
        const char* fereastra;  // nullptr: not in this version; "": an operation of the hub's own
    } cazuri[] = {
        {1, "Date Societate", "fInstalareAplicatie"}, {2, "Parametrii aplicatiei", "fParametrii"},
        {3, "Case de sanatate", "fCaseSanatate"},      {4, "Zile lucratoare", "fZile"},
        {5, "Utilizatori aplicatie", "fUtilizatori"},  {6, "Transe vechime", "fTranseVechime"},
        {7, "Procent vechime", ""},                   {8, "Configurare note contabile", nullptr},
        {9, "Configurari aplicatie", "fConfigurari"},  {10, "Aspecte si Tematici", "fAspectTematici"},
        {11, "Restaurare banca date", ""},             {12, "Initializare note contabile", nullptr},
        {13, "Indexare salarii", ""},                  {14, "Sarbatori legale", "fSarbatori"},
        {15, "Tipuri note contabile", nullptr},        {16, "Salvare banca date", ""},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(hub->QuenorButton[size_t(c.dala)]->Caption(), QString::fromLatin1(c.caption)) << c.dala;
        if (c.fereastra && !*c.fereastra)
            continue;
        const int inainte = int(mesaje->Texts().size());
        const QStringList aratate = Deschide(c.dala);
        if (c.fereastra) {
            EXPECT_EQ(aratate, QStringList{QString::fromLatin1(c.fereastra)}) << c.dala;
            EXPECT_EQ(mesaje->Texts().size(), inainte) << c.dala;
        } else {
            EXPECT_TRUE(aratate.isEmpty()) << c.dala;
            EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{indisponibil}) << c.dala;
        }
    }
}

// What changes the whole company (its data, users, seniority, restore,
// indexation) is the administrators'; the parameters, working days,
// settings, accounting notes and holidays the payroll's; the backup only
// reads; a user who did not log in is refused nothing.
TEST_F(OperatiiSpeciale, TheRightsThatFitEachMaintenanceTile)
{
    struct Caz {
        bool logat, administrare, salarizare;
        std::vector<int> refuzate;
    } cazuri[] = {
        {true, true, false, {}},
        // Nothing ticked: besides the whole company's work, the tiles whose
        // windows write the payroll's tables (parameters, working days,
        // settings, accounting notes, holidays).
        {true, false, false, {1, 2, 4, 5, 7, 8, 9, 11, 12, 13, 14}},
        {true, true, true, {}},
        {true, false, true, {1, 5, 7, 11, 13}},
        {false, false, true, {}},
    };
    for (const Caz& c : cazuri) {
        dm->Logat = c.logat;
        dm->DreptAdministrare = c.administrare;
        dm->DreptSalarizare = c.salarizare;
        std::vector<int> refuzate;
        for (int dala = 1; dala <= 16; ++dala)
            if (TfOperatiiSpeciale::RefuzatDeDrepturi(dala))
                refuzate.push_back(dala);
        EXPECT_EQ(refuzate, c.refuzate) << c.logat << c.administrare << c.salarizare;
    }
    dm->Logat = true;
    dm->DreptAdministrare = false;
    dm->DreptSalarizare = false;
    const int inainte = int(mesaje->Texts().size());
    EXPECT_TRUE(Deschide(5).isEmpty());
    EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{"Nu aveti drepturi pentru a accesa aceasta prelucrare !"});
    EXPECT_TRUE(Deschide(1).isEmpty());
    dm->DreptAdministrare = true;
    EXPECT_EQ(Deschide(1), QStringList{"fInstalareAplicatie"});
    dm->Logat = dm->DreptAdministrare = false;
}

// The maintenance tiles pressed by a program connected as each kind's own
// role: what changes the whole company (its data, users, seniority,
// restore, indexation) is the administrator's; the backup only reads, and
// anyone's dump of the company is made under his own role.
TEST_F(OperatiiSpeciale, EachKindOfLoginPressesTheMaintenanceTilesAsItsOwnRole)
{
    using namespace tabel_drepturi;
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1);"
             "insert into salarii0001.personal(id, nume, prenume, idsectie, dataangajarii, vechime_aa, vechime_ll) "
             "values (1, 'ALBU', 'A', 1, '2010-04-01', 0, 0)");
    dm->tPersonal->Refresh();
    hub->NumaratoareCompresie = false;
    const QString arhiva = QDir::current().filePath(QStringLiteral("roluri.kelbo"));
    hub->DialogSalvare = [&](QString& fisier) {
        fisier = arhiva;
        return true;
    };
    bool restaurareIntrebata = false;
    hub->DialogDeschidere = [&](QString& fisier) {
        restaurareIntrebata = true;
        fisier = arhiva;
        return true;
    };
    const QString vechime = QStringLiteral("select vechime_aa || '/' || vechime_ll from salarii0001.personal");
    const QString firma = QStringLiteral("select numefirma || ' ' || luna from scheme_salarii where nume = 'salarii0001'");
    const std::vector<ButonScris> butoane = {
        {"date societate", "A----", [&](MessageScript&) { hub->QuenorButtonClick(1); }, firma},
        {"utilizatori", "A----", [&](MessageScript&) { hub->QuenorButtonClick(5); },
         QStringLiteral("select count(*) from utilizatori")},
        // Both questions of the seniority answered, the bonus's not asked for.
        {"vechime", "A----",
         [&](MessageScript& m) {
             m.Answer(mrOk).Answer(mrOk).Answer(mrCancel);
             hub->QuenorButtonClick(7);
         },
         vechime, true},
        // Its first question answered No: nothing is restored.
        {"restaurare", "A----",
         [&](MessageScript& m) {
             restaurareIntrebata = false;
             m.Answer(mrNo);
             hub->QuenorButtonClick(11);
         },
         firma, false, [&] { return restaurareIntrebata; }},
        {"indexare", "A----", [&](MessageScript&) { hub->QuenorButtonClick(13); },
         QStringLiteral("select count(*) from salarii0001.salarizare")},
        {"salvare", "APSVN",
         [&](MessageScript&) {
             QFile::remove(arhiva);
             hub->QuenorButtonClick(16);
         },
         firma, false, [&] { return QFileInfo(arhiva).size() > 0; }},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
        pg->exec("update salarii0001.personal set vechime_aa = 0, vechime_ll = 0");
    }, butoane);
    dm->Logat = false;
}

TEST_F(OperatiiSpeciale, KeysPressTheirTilesF11OpensTheEmployeeHubEscapeCloses)
{
    TForm meniu(nullptr, QStringLiteral("fMeniuPersonal"));
    fMeniuPersonal = &meniu;
    {
        ModalHookScope hook([](TForm&) {});
        hub->Action1->Execute();  // F11
        hub->ActionList1->Find("QuenorButton1Action")->Execute();   // "1": the company data
        hub->ActionList1->Find("QuenorButton14Action")->Execute();  // "S": the holidays
        EXPECT_EQ(hook.Shown(), (QStringList{"fMeniuPersonal", "fInstalareAplicatie", "fSarbatori"}));
    }
    fMeniuPersonal = nullptr;
    ModalHookScope inchide([this](TForm& f) {
        int key = Qt::Key_Escape;
        hub->FormKeyDown(key, 0);
        EXPECT_FALSE(f.Showing());
    });
    EXPECT_EQ(hub->ShowModal(), mrCancel);
    EXPECT_EQ(inchide.Shown(), QStringList{"fOperatiiSpeciale"});
}

// Shown for real the first time, the hub fills the screen's free area, with
// or without a window manager to maximise it, and comes up at that size: no
// other size is ever seen while it shows.
TEST_F(OperatiiSpeciale, TheHubFillsTheScreenTheFirstTimeItShows)
{
    struct Geometrii : QObject {
        QWidget* w;
        QList<QRect> vazute;
        explicit Geometrii(QWidget* w) : w(w) { w->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override
        {
            const auto t = e->type();
            if ((t == QEvent::Show || t == QEvent::Resize || t == QEvent::Move) && w->isVisible() &&
                (vazute.isEmpty() || vazute.last() != w->geometry()))
                vazute.append(w->geometry());
            return false;
        }
    } geometrii(hub);
    const QRect ecran = hub->screen()->availableGeometry();
    // Waits for the hub to be shown at the screen's free area, then closes it.
    bool plin = false;
    QDeadlineTimer termen(testsupport::WaitDeadlineMs);
    QTimer inchide;
    inchide.setInterval(10);
    QObject::connect(&inchide, &QTimer::timeout, [&] {
        if (!hub->isVisible())
            return;
        plin = hub->geometry() == ecran;
        if (plin || termen.hasExpired())
            hub->SetModalResult(mrCancel);
    });
    inchide.start();
    hub->ShowModal();
    EXPECT_TRUE(plin) << "the hub never filled the screen's free area";
    ASSERT_FALSE(geometrii.vazute.isEmpty()) << "the hub never showed";
    EXPECT_EQ(geometrii.vazute, QList<QRect>{ecran}) << "the hub was seen at another size first";
}

// The backup and the restore from their tiles: the file proposed by the
// company's name and month, the questions, the company brought back with
// the month of the archive, the hub usable again.
TEST_F(OperatiiSpeciale, BackupAndRestoreFromTheirTiles)
{
    hub->NumaratoareCompresie = false;
    pg->exec("update scheme_salarii set numefirma = 'ALFA SRL' where nume = 'salarii0001';"
             "insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    dm->tMonitor->Refresh();
    QString propus;
    const QString arhiva = QDir::current().filePath(QStringLiteral("copie.kelbo"));
    hub->DialogSalvare = [&](QString& fisier) {
        propus = fisier;
        fisier = arhiva;
        return true;
    };
    hub->ActionList1->Find("QuenorButton16Action")->Execute();  // "B"
    EXPECT_EQ(propus, QStringLiteral("salarizare-ALFA SRL-10-2012.kelbo"));
    ASSERT_TRUE(QFileInfo::exists(arhiva));
    // The end names the file written.
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Salvarea s-a incheiat cu succes!!!\nFisierul: ") +
                                          QDir::toNativeSeparators(arhiva));

    // Later work, and a month moved on.
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1);"
             "update scheme_salarii set luna = 11 where nume = 'salarii0001';"
             "insert into salarii0001.parametri(luna, anul, tipsalarizare) values (11, 2012, 0)");
    hub->DialogDeschidere = [&](QString& fisier) {
        fisier = arhiva;
        return true;
    };
    // "Apasati NO pentru a continua!!!" answered Yes: nothing happens. Its
    // buttons read as the question names them.
    mesaje->Answer(mrYes).Answer(mrYes);
    hub->ActionList1->Find("QuenorButton11Action")->Execute();  // "C"
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sectii"), QStringLiteral("2"));
    ASSERT_EQ(mesaje->Log().back().text, QStringLiteral("Apasati NO pentru a continua!!!"));

    mesaje->Answer(mrYes).Answer(mrNo).Answer(mrYes);
    hub->ActionList1->Find("QuenorButton11Action")->Execute();
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Restaurarea s-a incheiat cu succes!!!"));
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',') from salarii0001.sectii"), QStringLiteral("BIROU"));
    EXPECT_EQ(pg->scalar("select luna from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("10"));
    EXPECT_EQ(dm->LunaCurenta, 10);
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 10);
    EXPECT_TRUE(hub->isEnabled());
    EXPECT_FALSE(hub->ActionList1->Suspended);
    EXPECT_EQ(mesaje->Unanswered(), 0);
}

// "Apasati NO pentru a continua!!!" on the screen: its buttons are Romanian
// and say which one goes on; "Da" ends the restore.
TEST_F(OperatiiSpeciale, TheRestoresNoQuestionHasTheButtonItNames)
{
    hub->DialogDeschidere = [&](QString& fisier) {
        fisier = QDir::current().filePath(QStringLiteral("nu-conteaza.kelbo"));
        return true;
    };
    mesaje.reset();  // the boxes come for real
    QStringList texte, butoane;
    {
        uitest::RaspunsCutii raspuns([&](QMessageBox* box) {
            texte << box->text();
            QAbstractButton* da = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                if (box->text().startsWith(QStringLiteral("Apasati NO")))
                    butoane << b->text();
                if (b->text().startsWith(QStringLiteral("&Da")) || b->text() == QStringLiteral("&Yes"))
                    da = b;
            }
            if (da)
                da->click();
            else
                box->reject();
        });
        uitest::Click(hub->QuenorButton[11], hub->QuenorButton[11]->rect().center());  // "Restaurare banca date"
        raspuns.Opreste();
    }
    mesaje = std::make_unique<MessageScript>();
    EXPECT_EQ(texte, (QStringList{"Sunteti sigur/a ca doriti sa restaurati baza de date selectata?",
                                  "Apasati NO pentru a continua!!!"}));
    butoane.sort();
    EXPECT_EQ(butoane, (QStringList{"&Da (renunt)", "&Nu (continui)"}));
}

// Right after the backup the hub has the keys again: the Escape that the
// window with the focus gets closes it.
TEST_F(OperatiiSpeciale, AfterTheBackupTheHubTakesTheEscape)
{
    hub->NumaratoareCompresie = false;
    pg->exec("update scheme_salarii set numefirma = 'ALFA SRL' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    const QString arhiva = QDir::current().filePath(QStringLiteral("copie.kelbo"));
    hub->DialogSalvare = [&](QString& fisier) {
        fisier = arhiva;
        return true;
    };
    bool salvat = false, inchisDeEscape = false;
    QPointer<QWidget> cuTastele;
    QDeadlineTimer termen(testsupport::WaitDeadlineMs);
    QTimer pas;
    pas.setInterval(10);
    QObject::connect(&pas, &QTimer::timeout, [&] {
        if (termen.hasExpired()) {
            pas.stop();
            hub->SetModalResult(mrAbort);
            return;
        }
        if (!hub->isVisible() || !hub->isActiveWindow())
            return;
        if (!salvat) {
            salvat = true;
            uitest::Click(hub->QuenorButton[16], hub->QuenorButton[16]->rect().center());  // "Salvare banca date"
            return;
        }
        pas.stop();
        // The key goes where the keyboard sends it: to the control that has
        // the focus.
        cuTastele = QApplication::focusWidget();
        if (cuTastele) {
            QKeyEvent apasata(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(cuTastele, &apasata);
        }
        inchisDeEscape = !hub->Showing();
        if (!inchisDeEscape)
            hub->SetModalResult(mrAbort);
    });
    pas.start();
    hub->ShowModal();
    pas.stop();
    EXPECT_TRUE(salvat);
    ASSERT_TRUE(QFileInfo::exists(arhiva));
    EXPECT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Salvarea s-a incheiat cu succes!!!")));
    ASSERT_TRUE(cuTastele) << "no control of the hub had the keys after the backup";
    EXPECT_EQ(cuTastele->window(), hub);
    EXPECT_TRUE(inchisDeEscape);
}

// The month change's backup: into the Backup folder of the working folder,
// without a word when it is written; a second one of the month asks first.
TEST_F(OperatiiSpeciale, TheAutomaticBackupGoesIntoTheBackupFolder)
{
    hub->NumaratoareCompresie = false;
    pg->exec("update scheme_salarii set numefirma = 'ALFA/SRL' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    ASSERT_EQ(SalvareLaDeschidereLuna, hub);
    const int inainte = int(mesaje->Texts().size());
    EXPECT_EQ(SalvareLaDeschidereLuna->SalvareBancaDate(true), SalvareAutomata::Salvata);
    EXPECT_EQ(int(mesaje->Texts().size()), inainte);
    const QString cale = QDir::current().filePath(QStringLiteral("Backup/salarizare-ALFA_SRL-10-2012.kelbo"));
    EXPECT_TRUE(QFileInfo::exists(cale));
    mesaje->Answer(mrNo);
    EXPECT_EQ(SalvareLaDeschidereLuna->SalvareBancaDate(true), SalvareAutomata::Renuntata);
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("SALVARE DATE\nFisierul %1 exista!\nDoriti sa-l suprascrieti?").arg(cale));
}

// The repair dialog: each question asked first, the administrators only,
// the school preset silent outside May 2011, Escape on a button closes. The
// first button's question is about the empty numbers alone: the note shares
// are capped whatever the answer.
TEST_F(OperatiiSpeciale, TheRepairDialogAsksFirstAndIsForAdministrators)
{
    TfIntegritate integritate(nullptr);
    ASSERT_EQ(fIntegritate, &integritate);
    pg->exec("insert into salarii0001.personal(id, nume, orepezi) values (901, 'Pop', null)");
    for (const int raspuns : {mrCancel, mrOk}) {
        SCOPED_TRACE(raspuns);
        // One person's two shares of 80: the second keeps 100 - 80 = 20.
        pg->exec("delete from salarii0001.persoane_note;"
                 "insert into salarii0001.persoane_note(id, idpers, idnota, procent) values"
                 " (1, 901, 1, 80), (2, 901, 2, 80)");
        mesaje->Answer(raspuns);
        integritate.JvXPButton[1]->click();
        EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Doriti corectarea campurilor nume din salarizare?"));
        EXPECT_EQ(pg->scalar("select string_agg(id || ' ' || procent::int, ';' order by id) "
                             "from salarii0001.persoane_note"),
                  QStringLiteral("1 80;2 20"));
        EXPECT_EQ(pg->scalar("select coalesce(orepezi::text, 'null') from salarii0001.personal where id = 901"),
                  raspuns == mrOk ? QStringLiteral("0.00") : QStringLiteral("null"));
    }

    const int inainte = int(mesaje->Texts().size());
    integritate.JvXPButton[7]->click();  // October 2012: not the preset's month
    EXPECT_EQ(int(mesaje->Texts().size()), inainte);

    dm->Logat = true;
    dm->DreptAdministrare = false;
    integritate.JvXPButton[6]->click();
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"));
    dm->Logat = false;

    ModalAsteptat inchide([&](TForm&) {
        int key = Qt::Key_Escape;
        integritate.JvXPButton1KeyDown(key, 0);
    });
    EXPECT_EQ(integritate.ShowModal(), mrCancel);
}

// The indexation from its tile: the percent typed in its dialog and Enter
// (Escape gives up), the grid question, then two sections (all their
// people) or one section and the people ticked in it; only the month's rows
// of those people change.
TEST_F(OperatiiSpeciale, IndexationOfSectionsOrOfChosenPeople)
{
    // The pickers as the start-up makes them, when the fixture has not.
    std::unique_ptr<TfCereSectii> sectiiNoi(fCereSectii ? nullptr : new TfCereSectii(nullptr));
    std::unique_ptr<TfCereSalariat> salariatiNoi(fCereSalariat ? nullptr : new TfCereSalariat(nullptr));
    ASSERT_TRUE(fProcentIndexare);
    pg->exec("set search_path = salarii0001, public;"
             "insert into sectii(id, denumire, tip) values (1, 'ATELIER', 1), (2, 'BIROU', 1), (3, 'PASIVI', 0);"
             "insert into personal(id, nume, prenume, idsectie) values (1, 'ALBU', 'A', 1), (2, 'BALAN', 'B', 1),"
             " (3, 'CODRU', 'C', 2), (4, 'DOBRE', 'D', 3);"
             "insert into salarizare(idpers, luna, anul, tarifar, bazaplora) values (1, 10, 2012, 1000, 40),"
             " (2, 10, 2012, 1001, 0), (3, 10, 2012, 999, 10), (4, 10, 2012, 500, 5), (1, 9, 2012, 1000, 40);");
    dm->tSectii->Refresh();
    dm->tPersonal->Refresh();
    auto tasta = [](QWidget* w, int key) {
        QKeyEvent apasa(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &apasa);
    };
    // The percent typed and the key pressed; the sections and people
    // ticked by their lines; the dialogs seen, in order.
    auto ruleaza = [&](const char* procent, int key, const QList<int>& sectii, const QList<int>& persoane) {
        QStringList vazute;
        ModalAsteptat hook([&](TForm& f) {
            vazute << f.Name;
            if (&f == fProcentIndexare) {
                EXPECT_EQ(fProcentIndexare->Edit1->text(), QStringLiteral("0"));
                fProcentIndexare->Edit1->setText(QString::fromLatin1(procent));
                tasta(fProcentIndexare->Edit1, key);
            } else if (&f == fCereSectii) {
                for (int linie : sectii)
                    fCereSectii->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            } else if (&f == fCereSalariat) {
                for (int linie : persoane)
                    fCereSalariat->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            }
        });
        hub->ActionList1->Find("QuenorButton13Action")->Execute();  // "D"
        return vazute;
    };
    const QString randuri = QStringLiteral(
        "select string_agg(idpers || ':' || luna || ':' || tarifar || ':' || bazaplora, ' ' order by idpers, luna) "
        "from salarii0001.salarizare");
    const QString initial = QStringLiteral("1:9:1000:40 1:10:1000:40 2:10:1001:0 3:10:999:10 4:10:500:5");

    // Escape: nothing asked after, nothing changed.
    EXPECT_EQ(ruleaza("5", Qt::Key_Escape, {}, {}), QStringList{"fProcentIndexare"});
    EXPECT_EQ(pg->scalar(randuri), initial);

    // Both listed sections (PASIVI, of type 0, is not listed) at 5 %, the
    // grid too; each raise rounded up to a whole leu:
    // 1000 + 50 = 1050; 1001 + 50.05 -> 1052; 999 + 49.95 -> 1049;
    // grid 40 + 2 = 42, 10 + 0.5 -> 11, 0 stays 0; DOBRE (PASIVI) and
    // September untouched.
    mesaje->Answer(mrYes);
    EXPECT_EQ(ruleaza("5", Qt::Key_Return, {0, 1}, {}), (QStringList{"fProcentIndexare", "fCereSectii"}));
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Indexati si baza pt. plata cu ora (grila)?"));
    EXPECT_EQ(pg->scalar(randuri), QStringLiteral("1:9:1000:40 1:10:1050:42 2:10:1052:0 3:10:1049:11 4:10:500:5"));

    // ATELIER alone: its people to choose from, BALAN (the second) ticked;
    // 10 % without the grid: 1052 + 105.2 -> 1158.
    mesaje->Answer(mrNo);
    EXPECT_EQ(ruleaza("10", Qt::Key_Enter, {0}, {1}),
              (QStringList{"fProcentIndexare", "fCereSectii", "fCereSalariat"}));
    EXPECT_EQ(pg->scalar(randuri), QStringLiteral("1:9:1000:40 1:10:1050:42 2:10:1158:0 3:10:1049:11 4:10:500:5"));

    // A percent out of range: said, and the dialog closes as given up.
    const int inainte = int(mesaje->Texts().size());
    EXPECT_EQ(ruleaza("100,5", Qt::Key_Return, {0, 1}, {}), QStringList{"fProcentIndexare"});
    EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{"Valoare erontata !"});
    EXPECT_EQ(pg->scalar(randuri), QStringLiteral("1:9:1000:40 1:10:1050:42 2:10:1158:0 3:10:1049:11 4:10:500:5"));
    EXPECT_EQ(mesaje->Unanswered(), 0);
}

// An archive of the time before the archives carried the list of what they
// hold (rows as INSERTs): restored, and the clerk is told it could not be
// checked whole.
TEST_F(OperatiiSpeciale, AnOldArchiveIsRestoredAndTheClerkToldItWasNotCheckedWhole)
{
    hub->NumaratoareCompresie = false;
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    // pg_dump as the earlier backups ran it.
    const QString vechi = QDir::current().filePath(QStringLiteral("pg_dump_vechi"));
    testsupport::WriteFile(vechi, ("#!/bin/sh\nexec '" + QStandardPaths::findExecutable("pg_dump") +
                                   "' \"$@\" --column-inserts --rows-per-insert=1000\n")
                                      .toUtf8());
    QFile::setPermissions(vechi, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScrieConfigurare(QStringLiteral("pg_dump"), vechi);
    const QString arhiva = QDir::current().filePath(QStringLiteral("veche.kelbo"));
    hub->DialogSalvare = [&](QString& fisier) {
        fisier = arhiva;
        return true;
    };
    hub->ActionList1->Find("QuenorButton16Action")->Execute();
    ASSERT_EQ(mesaje->Texts().last(), QStringLiteral("Salvarea s-a incheiat cu succes!!!\nFisierul: ") +
                                          QDir::toNativeSeparators(arhiva));
    // Without the list, as those backups wrote it.
    QByteArray text = banca_test::TextArhiva(arhiva);
    text.truncate(text.indexOf("--kelbo continut"));
    ASSERT_TRUE(text.contains("INSERT INTO salarii0001.sectii"));
    banca_test::ComprimaText(text, arhiva);
    pg->exec("delete from salarii0001.sectii");
    hub->DialogDeschidere = [&](QString& fisier) {
        fisier = arhiva;
        return true;
    };
    mesaje->Answer(mrYes).Answer(mrNo).Answer(mrYes);
    hub->ActionList1->Find("QuenorButton11Action")->Execute();
    EXPECT_EQ(mesaje->Texts().last(),
              QStringLiteral("Restaurarea s-a incheiat cu succes!!!\nArhiva a fost scrisa de o versiune mai veche a "
                             "programului, fara lista continutului ei: s-a verificat doar ca are datele fiecarei tabele "
                             "a firmei si ca fiecare bloc de date este incheiat. Nu s-a putut verifica ca arhiva este "
                             "intreaga."));
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',') from salarii0001.sectii"), QStringLiteral("BIROU"));
}

// The server's administrator's table and sequences in the company, with his
// rights only (as the public script keeps them): the backup's tile, pressed
// by a program connected as each kind of login that may back up, writes
// the program's tables and sequences and no line of his, and its end names
// what it left out and whose it is; his rows and values stay as he left
// them.
TEST_F(OperatiiSpeciale, EveryKindsBackupLeavesOutTheServerAdministratorsTableAndNamesIt)
{
    using namespace tabel_drepturi;
    pg->exec(QString::fromLatin1(banca_test::kAleAdministratorului));
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    const QString su = pg->scalar("select current_user");
    const QString md5 = banca_test::Md5AleAdministratorului(*pg);
    hub->NumaratoareCompresie = false;
    UtilizatoriFeluri utilizatori(*pg);
    for (const Fel f : {Administrator, Salarizare, Personal, Vizitator, Nimic}) {
        SCOPED_TRACE(kNumeFel[f]);
        ASSERT_NO_FATAL_FAILURE(LegaCa(utilizatori.rol[f], utilizatori.parola[f]));
        const QString arhiva = QDir::current().filePath(QStringLiteral("%1.kelbo").arg(QLatin1String(kNumeFel[f])));
        hub->DialogSalvare = [&](QString& fisier) {
            fisier = arhiva;
            return true;
        };
        hub->ActionList1->Find("QuenorButton16Action")->Execute();  // "B"
        EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Salvarea s-a incheiat cu succes!!!\nFisierul: ") +
                                              QDir::toNativeSeparators(arhiva) + u'\n' +
                                              banca_test::NesalvateAleAdministratorului(su));
        const QByteArray text = banca_test::TextArhiva(arhiva);
        EXPECT_TRUE(text.contains("\nCOPY salarii0001.sectii (")) << kNumeFel[f];
        EXPECT_FALSE(text.contains("adm_")) << kNumeFel[f];
        EXPECT_EQ(banca_test::AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c;42 true;3 true"));
        EXPECT_EQ(banca_test::Md5AleAdministratorului(*pg), md5);
    }
    std::printf("md5 of the server administrator's rows before and after five backups: %s, %s\n", qPrintable(md5),
                qPrintable(banca_test::Md5AleAdministratorului(*pg)));
    dm->Logat = false;
}

// The same company restored from the administrator's tiles: the program's
// tables come back as the archive holds them, his table and sequences stay
// as they are now (his rows written since the backup among them).
TEST_F(OperatiiSpeciale, TheAdministratorsRestoreLeavesTheServerAdministratorsTableAsItIs)
{
    using namespace tabel_drepturi;
    pg->exec(QString::fromLatin1(banca_test::kAleAdministratorului));
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    hub->NumaratoareCompresie = false;
    UtilizatoriFeluri utilizatori(*pg);
    ASSERT_NO_FATAL_FAILURE(LegaCa(utilizatori.rol[Administrator], utilizatori.parola[Administrator]));
    const QString arhiva = QDir::current().filePath(QStringLiteral("copie.kelbo"));
    hub->DialogSalvare = [&](QString& fisier) {
        fisier = arhiva;
        return true;
    };
    hub->DialogDeschidere = hub->DialogSalvare;
    hub->ActionList1->Find("QuenorButton16Action")->Execute();  // "B"
    ASSERT_TRUE(mesaje->Texts().last().startsWith(QStringLiteral("Salvarea s-a incheiat cu succes!!!")));

    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1);"
             "insert into salarii0001.adm_extra (nota) values ('d'); select setval('salarii0001.adm_seq', 50)");
    ASSERT_EQ(banca_test::AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c,4 d;50 true;4 true"));
    const QString md5 = banca_test::Md5AleAdministratorului(*pg);
    mesaje->Answer(mrYes).Answer(mrNo).Answer(mrYes);
    hub->ActionList1->Find("QuenorButton11Action")->Execute();  // "C"
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Restaurarea s-a incheiat cu succes!!!"));
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',' order by id) from salarii0001.sectii"), QStringLiteral("BIROU"));
    EXPECT_EQ(banca_test::AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c,4 d;50 true;4 true"));
    EXPECT_EQ(banca_test::Md5AleAdministratorului(*pg), md5);
    std::printf("md5 of the server administrator's rows before and after the restore: %s, %s\n", qPrintable(md5),
                qPrintable(banca_test::Md5AleAdministratorului(*pg)));
    dm->Logat = false;
}

// The month change of an administrator's login, with its own backup (the
// hub's, into Backup/): the backup goes and says what it left out, the
// month opens, his table and sequences stay as he left them.
TEST_F(OperatiiSpeciale, TheMonthChangesBackupLeavesOutTheServerAdministratorsTableAndTheMonthOpens)
{
    using namespace tabel_drepturi;
    pg->exec(QString::fromLatin1(banca_test::kAleAdministratorului));
    // The closing month's rates, which its calculation needs.
    pg->exec("update scheme_salarii set numefirma = 'ALFA SRL' where nume = 'salarii0001';"
             "update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
             "procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
             "deducerepersonala = 250 where luna = 10 and anul = 2012");
    const QString su = pg->scalar("select current_user");
    const QString md5 = banca_test::Md5AleAdministratorului(*pg);
    hub->NumaratoareCompresie = false;
    UtilizatoriFeluri utilizatori(*pg);
    ASSERT_NO_FATAL_FAILURE(LegaCa(utilizatori.rol[Administrator], utilizatori.parola[Administrator]));
    ASSERT_EQ(SalvareLaDeschidereLuna, hub);
    dm->InitializarePontaj = true;
    dm->Trelmax = false;
    const int inainte = int(mesaje->Texts().size());
    {
        TfDescluna descluna(nullptr);
        ArataModal(&descluna, [&] { descluna.j1Click(); });
    }
    const QString cale = QDir::current().filePath(QStringLiteral("Backup/salarizare-ALFA SRL-10-2012.kelbo"));
    EXPECT_EQ(mesaje->Texts().mid(inainte),
              QStringList{QStringLiteral("Salvarea s-a incheiat cu succes!!!\nFisierul: ") +
                          QDir::toNativeSeparators(cale) + u'\n' + banca_test::NesalvateAleAdministratorului(su)});
    EXPECT_FALSE(banca_test::TextArhiva(cale).contains("adm_"));
    EXPECT_EQ(pg->scalar("select luna || '/' || anul from scheme_salarii where nume = 'salarii0001'"),
              QStringLiteral("11/2012"));
    EXPECT_EQ(banca_test::AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c;42 true;3 true"));
    EXPECT_EQ(banca_test::Md5AleAdministratorului(*pg), md5);
    std::printf("md5 of the server administrator's rows before and after the month change: %s, %s\n",
                qPrintable(md5), qPrintable(banca_test::Md5AleAdministratorului(*pg)));
    dm->Logat = false;
}
