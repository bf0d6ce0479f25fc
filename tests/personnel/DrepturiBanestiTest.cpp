// The money rights of a section's employees: the salary fields of the month
// row and the record, the allowance lines, the bank accounts and the note
// shares, each line changed or deleted by its own id.
#include "DrepturiDb.h"
#include "tests/support/ArataModal.h"
#include "PrinHub.h"
#include "tests/support/Asteapta.h"
#include "tests/support/Ecran.h"

#include "personnel/uCoasigurati.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"
#include "tests/platform_ui/UiTest.h"

#include <QApplication>
#include <algorithm>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QHeaderView>
#include <QWindow>

class Drepturi : public DrepturiDb {};

TEST_F(Drepturi, AnAllowanceLineIsAddedChangedAndDeletedWithItsMessages)
{
    int pas = 0;
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            EXPECT_EQ(f->Caption(), QStringLiteral("Actualizare drepturi banesti"));
            EXPECT_FALSE(f->panel->isEnabled());
            Editeaza(f->dbg, 1);
            EXPECT_EQ(f->Caption(), QStringLiteral("Drepturi banesti pentru : ALBU ANA"));
            EXPECT_TRUE(f->panel->isEnabled());
            EXPECT_FALSE(f->dbg->isEnabled());
            // ALBU has no line this month: Modify and Delete wait.
            EXPECT_FALSE(f->b2->isEnabled());
            EXPECT_FALSE(f->b3->isEnabled());
            f->b1Click();
            EXPECT_TRUE(f->b2->isEnabled());
            EXPECT_EQ(dm->qPersoaneSporuri->RecordCount(), 1);
            // Cancelled in the dialog, once the clerk says "Da" to dropping
            // what he typed there.
            mesaje->Answer(mrYes);
            f->b2Click();
            f->b2Click();
            mesaje->Answer(mrOk);
            Tasta(f->DBGrid1, Qt::Key_Delete);
            EXPECT_FALSE(f->b2->isEnabled());
            EXPECT_FALSE(f->b3->isEnabled());
        },
        [&](TForm& n) {
            ASSERT_EQ(&n, fProcentSpor);
            TfProcentSpor* d = fProcentSpor;
            EXPECT_FALSE(d->PentruRetineri);
            switch (pas++ % 3) {
            case 0:
                // A new line: the list of allowances, no "mandat".
                EXPECT_TRUE(d->LinieNoua);
                EXPECT_TRUE(d->DBLookupComboBox1->isVisibleTo(d));
                EXPECT_EQ(d->Label4->text(), QStringLiteral("Sporuri:"));
                EXPECT_FALSE(d->spor->isVisibleTo(d));
                EXPECT_FALSE(d->DBCheckBox1->isVisibleTo(d));
                EXPECT_TRUE(d->DBEdit3->isVisibleTo(d));
                Linie("SPOR VECHIME", "15", "0", "01/10/2012");
                break;
            case 1:
                // Its own name shows; Esc drops what was typed, asked first.
                EXPECT_FALSE(d->LinieNoua);
                EXPECT_FALSE(d->DBLookupComboBox1->isVisibleTo(d));
                EXPECT_EQ(d->spor->text(), QStringLiteral("SPOR VECHIME"));
                Scrie(d->DBEdit1, "99");
                Tasta(d->DBEdit1, Qt::Key_Escape);
                break;
            default:
                Linie(QString(), "20", "5", "02/10/2012");
                break;
            }
        });
    EXPECT_EQ(aratate, (QStringList{"fPersonalDrepturiBanesti", "fProcentSpor", "fProcentSpor", "fProcentSpor"}));
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Modificarile facute nu sunt salvate.\nInchideti fara salvare?",
                                            "Doriti stergerea sporului?"}));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.persoanesporuri"), QStringLiteral("0"));
}

// The saved line is the one typed; Cancel on the question keeps it.
TEST_F(Drepturi, TheLineSavedHoldsWhatWasTypedAndADeleteNotConfirmedKeepsIt)
{
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            Editeaza(drepturi()->dbg, 1);
            drepturi()->b1Click();
            mesaje->Answer(mrCancel);
            drepturi()->b3Click();
        },
        [&](TForm&) { Linie("SPOR NOAPTE", "7.5", "120", "15/10/2012"); });
    EXPECT_EQ(Randuri("idpers, idspor, luna, anul, procent, suma, datamodificarii", "persoanesporuri"),
              QStringLiteral("1 2 10 2012 7.500 120 2012-10-15"));
}

// Modify and Delete act on the line the list shows, not on the first of
// the person's lines; a second line of an allowance the person has this
// month, or a line without an allowance, is refused in the dialog.
TEST_F(Drepturi, ModifyAndDeleteActOnTheLineShownAndATwinOrALineWithoutItemIsRefused)
{
    int pas = 0;
    pg->exec("insert into salarii0001.persoanesporuri(id, idpers, idspor, luna, anul, procent, suma) values"
             " (11, 1, 1, 10, 2012, 10, 0), (12, 1, 2, 10, 2012, 5, 0), (13, 2, 1, 10, 2012, 10, 0),"
             " (14, 1, 1, 9, 2012, 10, 0); select setval('salarii0001.persoanesporuri_id_seq', 14)");
    Citeste();
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            Editeaza(f->dbg, 1);
            // The list is by name: NOAPTE, then VECHIME.
            ASSERT_EQ(dm->qPersoaneSporuri->RecordCount(), 2);
            dm->qPersoaneSporuri->Last();
            f->b2Click();
            EXPECT_EQ(dm->qPersoaneSporuri->FieldByName("id").AsInteger(), 11);  // back on the line changed
            dm->qPersoaneSporuri->First();
            mesaje->Answer(mrOk);
            f->b3Click();
            f->b1Click();
        },
        [&](TForm&) {
            TfProcentSpor* d = fProcentSpor;
            if (pas++ == 0) {
                EXPECT_EQ(d->spor->text(), QStringLiteral("SPOR VECHIME"));
                Linie(QString(), "25", "0", QString());
                return;
            }
            // Nothing chosen, then an allowance she has: both refused,
            // the dialog stays; NOAPTE, deleted above, is free again.
            Scrie(d->DBEdit1, "3");
            Tasta(d->DBEdit2, Qt::Key_Return);
            Tasta(d->DBEdit3, Qt::Key_Return);
            EXPECT_EQ(d->ModalResult(), mrNone);
            Linie("SPOR VECHIME", "3", "0");
            EXPECT_EQ(d->ModalResult(), mrNone);
            Linie("SPOR NOAPTE", "3", "0");
            EXPECT_EQ(d->ModalResult(), mrOk);
        });
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Doriti stergerea sporului?", "Alegeti sporul !",
                                            "Salariatul are deja acest spor in luna curenta !"}));
    EXPECT_EQ(Randuri("id, idpers, idspor, luna, procent", "persoanesporuri"),
              QStringLiteral("11 1 1 10 25.000, 13 2 1 10 10.000, 14 1 1 9 10.000, 15 1 2 10 3.000"));
}

// Another workstation writes the same line between the dialog's check and
// the save: the key refuses it and the clerk is told.
TEST_F(Drepturi, ALineAnotherWorkstationWroteMeanwhileIsRefusedByTheKeyWithAMessage)
{
    Arata(
        fPersonalDrepturiBanesti, [&] {
            Editeaza(drepturi()->dbg, 1);
            drepturi()->b1Click();
            EXPECT_EQ(dm->tPersoaneSporuri->State(), dsBrowse);
        },
        [&](TForm&) {
            Linie("SPOR VECHIME", "10", "0", QString());
            ASSERT_EQ(fProcentSpor->ModalResult(), mrOk);
            pg->exec("insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values"
                     " (1, 1, 10, 2012, 12)");
        });
    EXPECT_EQ(mesaje->Texts(), QStringList{"Salariatul are deja acest spor in luna curenta !"});
    EXPECT_EQ(Randuri("idpers, idspor, procent", "persoanesporuri"), QStringLiteral("1 1 12.000"));
}

TEST_F(Drepturi, AnAccountIsAddedWithABankFromTheListOrANewOneChangedAndDeleted)
{
    int pas = 0;
    QStringList propuse;
    AdaugaInCatalog.Banci = [&](const QString& propus) {
        propuse << propus;
        // Saved under a name of its own; the bank list is read again.
        pg->exec("insert into salarii0001.banci(id, denumire) values (3, 'ING BANK')");
        dm->tBanci->Refresh();
        return QStringLiteral("ING BANK");
    };
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            Editeaza(f->dbg, 1);
            EXPECT_FALSE(f->bc2->isEnabled());
            f->bc1Click();
            f->bc1Click();
            EXPECT_TRUE(f->bc2->isEnabled());
            ASSERT_EQ(dm->qPersoaneConturi->RecordCount(), 2);  // by id: BRD, then ING
            dm->qPersoaneConturi->Last();
            // Modified, and the change dropped by Esc once the clerk says "Da".
            mesaje->Answer(mrYes);
            mesaje->Answer(mrYes);
            Tasta(f->DBGrid2, Qt::Key_Return);
            dm->qPersoaneConturi->First();
            mesaje->Answer(mrOk);
            f->bc3Click();
            EXPECT_TRUE(f->bc3->isEnabled());  // ING is left
        },
        [&](TForm&) {
            TfContBancar* d = fContBancar;
            auto* banca = d->PelornAutoCompletitionEdit1;
            switch (pas++) {
            case 0:
                Scrie(d->DBEdit1, "RO49AAAA1B31007593840000");
                Scrie(d->DBEdit2, "4111");
                banca->setText("br");
                banca->Change();
                EXPECT_EQ(banca->text(), QStringLiteral("BRD"));
                Tasta(banca, Qt::Key_Return);
                break;
            case 1:
                // Without a bank it is refused; then one the catalogue lacks.
                Scrie(d->DBEdit1, "RO66BACX0000001234567890");
                d->BitBtn1Click();
                EXPECT_EQ(d->ModalResult(), mrNone);
                // Offered to the bank editor on Enter, with the whole name.
                banca->setText("ING");
                banca->Change();
                EXPECT_EQ(propuse, QStringList());
                Tasta(banca, Qt::Key_Return);
                EXPECT_EQ(banca->text(), QStringLiteral("ING BANK"));
                break;
            default:
                Scrie(d->DBEdit2, "9999");
                Tasta(d->DBEdit2, Qt::Key_Escape);  // the change is dropped, asked first
                break;
            }
        });
    EXPECT_EQ(propuse, QStringList{"ING"});
    // The bank the catalogue lacks is named and asked for first (answered yes).
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Alegeti banca !", "Nici o banca nu se numeste \"ING\".\nAdaugati \"ING\" in lista?",
                                            "Doriti modificarea contului?",
                                            "Modificarile facute nu sunt salvate.\nInchideti fara salvare?",
                                            "Doriti stergerea contului?"}));
    EXPECT_EQ(Randuri("idpers, luna, anul, idbanca, simbol, coalesce(nr_cont, '-')", "conturilabanci"),
              QStringLiteral("1 10 2012 3 RO66BACX0000001234567890 -"));
}

// "Cont bancar personal" as the clerk sees it: the list of banks under
// "Banca" shows whole inside the dialog, above its buttons, every row of it
// reachable, and a click on a bank chooses it (the one the list stands on
// too).
TEST_F(Drepturi, TheBankListFitsItsDialogAndAClickChoosesABank)
{
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            Editeaza(drepturi()->dbg, 1);
            drepturi()->bc1->click();
        },
        [&](TForm&) {
            TfContBancar* d = fContBancar;
            d->show();
            d->activateWindow();
            ASSERT_TRUE(uitest::WaitUntil([&] { return d->isActiveWindow(); }));
            auto* banca = d->PelornAutoCompletitionEdit1;
            QTest::mouseClick(banca, Qt::LeftButton);
            TDBGrid* lista = banca->Grid();
            ASSERT_NE(lista, nullptr);
            ASSERT_TRUE(uitest::WaitUntil([&] { return lista->isVisible(); }));
            const QRect loc(lista->mapTo(d, QPoint()), lista->size());
            EXPECT_TRUE(d->rect().contains(loc)) << "the list reaches out of its dialog";
            EXPECT_LT(loc.bottom(), d->BitBtn1->mapTo(d, QPoint()).y()) << "the buttons cover the list";
            const auto rand = [&](const QString& nume) {
                for (int r = 0; r < lista->Model()->rowCount(); ++r)
                    if (lista->Model()->index(r, 0).data().toString() == nume)
                        return lista->Model()->index(r, 0);
                return QModelIndex();
            };
            for (const QString& nume : {QStringLiteral("BCR"), QStringLiteral("BRD")}) {
                SCOPED_TRACE(nume.toStdString());
                const QModelIndex i = rand(nume);
                ASSERT_TRUE(i.isValid());
                const QPoint centru = lista->visualRect(i).center();
                // Nothing covers the row where the clerk clicks.
                EXPECT_EQ(d->childAt(lista->viewport()->mapTo(d, centru)), lista->viewport());
                EXPECT_TRUE(lista->viewport()->rect().contains(lista->visualRect(i)));
            }
            // BRD clicked, then BCR, on which the list then stands.
            for (const auto& [nume, id] : {std::pair{QStringLiteral("BRD"), 2}, std::pair{QStringLiteral("BCR"), 1},
                                           std::pair{QStringLiteral("BCR"), 1}}) {
                SCOPED_TRACE(nume.toStdString());
                if (nume == QStringLiteral("BCR") && banca->text() == QStringLiteral("BCR"))
                    banca->setText(QString());
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(rand(nume)).center());
                EXPECT_EQ(banca->text(), nume);
                EXPECT_EQ(dm->tConturiLaBanci->FieldByName("idbanca").AsInteger(), id);
                EXPECT_EQ(QApplication::focusWidget(), banca);
            }
            d->BitBtn1->click();
            EXPECT_EQ(d->ModalResult(), mrOk);
            d->hide();
        });
    EXPECT_EQ(Randuri("idpers, idbanca", "conturilabanci"), QStringLiteral("1 1"));
}

// A bank left unsaved in its editor: the name stays as typed, no bank of
// the list is taken for it, and Enter asks for a bank.
TEST_F(Drepturi, ABankLeftUnsavedInItsEditorStaysAsTypedAndNoBankIsTakenForIt)
{
    QStringList propuse;
    AdaugaInCatalog.Banci = [&](const QString& propus) {
        propuse << propus;
        return propus;
    };
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            Editeaza(drepturi()->dbg, 1);
            drepturi()->bc1Click();
        },
        [&](TForm&) {
            auto* banca = fContBancar->PelornAutoCompletitionEdit1;
            banca->setText("BRX");
            banca->Change();
            Tasta(banca, Qt::Key_Return);
            EXPECT_EQ(banca->text(), QStringLiteral("BRX"));
            EXPECT_EQ(fContBancar->ModalResult(), mrNone);
            Tasta(fContBancar->DBEdit1, Qt::Key_Escape);
        });
    EXPECT_EQ(propuse, QStringList{"BRX"});
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Nici o banca nu se numeste \"BRX\".\nAdaugati \"BRX\" in lista?",
                                            "Alegeti banca !"}));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.conturilabanci"), QStringLiteral("0"));
}

// A person's note shares total at most 100 %: a new one is offered what is
// left, a change what the others leave, and more is refused before saving.
TEST_F(Drepturi, NoteSharesNeverTotalMoreThanAHundred)
{
    int pas = 0;
    pg->exec("insert into salarii0001.persoane_note(id, idpers, idnota, procent) values (1, 1, 1, 60), (2, 2, 1, 100);"
             "select setval('salarii0001.persoane_note_id_seq', 2)");
    Citeste();
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            Editeaza(f->dbg, 1);
            f->bn1Click();  // 40 are left
            f->bn1Click();  // nothing is left: nothing happens, nothing is said
            dm->qPersoaneNote->Locate("id", {1});
            mesaje->Answer(mrYes);  // the 70 refused is dropped by Esc
            f->bn2Click();  // 60 may grow to 60 only
            mesaje->Answer(mrOk);
            dm->qPersoaneNote->Locate("id", {3});
            f->bn3Click();
        },
        [&](TForm& n) {
            ASSERT_EQ(&n, fRepartizareNote);
            TfRepartizareNote* d = fRepartizareNote;
            if (pas++ == 0) {
                EXPECT_FALSE(d->ModificareCota);
                EXPECT_EQ(d->Maxim(), Currency(40));
                EXPECT_EQ(d->DBEdit1->text(), QStringLiteral("40"));  // the 100 offered lowered to what is left
                Alege(d->DBLookupComboBox1, d->DBLookupComboBox1->findText("VANZARI"));
                Scrie(d->DBEdit1, "41");
                Tasta(d->DBEdit1, Qt::Key_Return);
                EXPECT_EQ(d->ModalResult(), mrNone);
                Scrie(d->DBEdit1, "40");
                Tasta(d->DBEdit1, Qt::Key_Return);
            } else {
                EXPECT_TRUE(d->ModificareCota);
                EXPECT_EQ(d->Maxim(), Currency(60));  // 100 less VANZARI's 40
                Scrie(d->DBEdit1, "70");
                d->BitBtn1Click();
                EXPECT_EQ(d->ModalResult(), mrNone);
                Tasta(d->DBEdit1, Qt::Key_Escape);
            }
        });
    EXPECT_EQ(aratate, (QStringList{"fPersonalDrepturiBanesti", "fRepartizareNote", "fRepartizareNote"}));
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{"Procentul trebuie sa fie intre 0 si 40 (totalul defalcarii nu poate depasi 100%) !",
                           "Procentul trebuie sa fie intre 0 si 60 (totalul defalcarii nu poate depasi 100%) !",
                           "Modificarile facute nu sunt salvate.\nInchideti fara salvare?", "Stergeti?"}));
    // VANZARI's share (id 3) deleted; ALBU's 60 and BALAN's 100 as they were.
    EXPECT_EQ(Randuri("id, idpers, idnota, procent", "persoane_note"), QStringLiteral("1 1 1 60.000, 2 2 1 100.000"));
}

TEST_F(Drepturi, TheSalaryFieldsAreSavedByDeAcordAndDroppedByEscWhereverItIsPressed)
{
    Arata(fPersonalDrepturiBanesti, [&] {
        TfPersonalDrepturiBanesti* f = drepturi();
        Editeaza(f->dbg, 2);
        Scrie(f->DBEditTarifar, "2500");
        Scrie(static_cast<TDBEdit*>(f->FindComponent("DBEdit2")), "12");
        Scrie(static_cast<TDBEdit*>(f->FindComponent("DBEdit4")), "30");
        f->Action1->Execute();  // F12
        EXPECT_FALSE(f->panel->isEnabled());
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 2);  // the list reloaded on the same person
        // Esc in a field, on a list or on a list's button drops what was typed.
        for (QWidget* unde : std::initializer_list<QWidget*>{f->DBEditTarifar, f->DBGrid1, f->DBGrid3, f->b1, f->bn2}) {
            Editeaza(f->dbg, 2);
            Scrie(f->DBEditTarifar, "9999");
            Tasta(unde, Qt::Key_Escape);
            EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
            EXPECT_FALSE(f->panel->isEnabled());
        }
        // Typed, then moved away from by the list: nothing is saved.
        Editeaza(f->dbg, 2);
        Scrie(f->DBEditTarifar, "8888");
        Tasta(f->DBGrid1, Qt::Key_Escape);
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
        f->Action1->Execute();  // F12 does nothing while browsing
    });
    EXPECT_EQ(Valoare("select tarifar || ' ' || pensiiocupationale from salarii0001.salarizare where idpers = 2"),
              QStringLiteral("2500 30"));
    EXPECT_EQ(Valoare("select vechime_aa from salarii0001.personal where id = 2"), QStringLiteral("12"));
    EXPECT_EQ(Valoare("select coalesce(tarifar, 0) from salarii0001.salarizare where idpers = 1"), QStringLiteral("0"));
}

// A salary typed, then a line dialog given up with its button and an Esc
// too many: the typed salary is dropped only when the clerk says so; the
// dialog's "&De acord" saves a line as Enter does.
TEST_F(Drepturi, TypedMoneyRightsAreDroppedOnlyWhenTheClerkSaysSo)
{
    int pas = 0;
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            Editeaza(f->dbg, 2);
            Scrie(f->DBEditTarifar, "2500");
            f->b1Click();  // given up with "A&nuleaza"
            mesaje->Answer(mrNo);
            Tasta(f->DBGrid1, Qt::Key_Escape);
            EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Renuntati la modificarile facute salariatului?"));
            EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
            EXPECT_TRUE(f->panel->isEnabled());
            EXPECT_EQ(f->DBEditTarifar->text(), QStringLiteral("2500"));
            f->b1Click();  // accepted with "&De acord"
            f->Action1->Execute();  // F12
        },
        [&](TForm& n) {
            ASSERT_EQ(&n, fProcentSpor);
            TfProcentSpor* d = fProcentSpor;
            if (pas++ == 0) {
                Scrie(d->DBEdit2, "300");
                d->BitBtn2->click();
                return;
            }
            Alege(d->DBLookupComboBox1, d->DBLookupComboBox1->findText(QStringLiteral("SPOR NOAPTE")));
            Scrie(d->DBEdit2, "200");
            d->BitBtn1->click();
        });
    EXPECT_EQ(pas, 2);
    EXPECT_EQ(Valoare("select tarifar from salarii0001.salarizare where idpers = 2"), QStringLiteral("2500"));
    EXPECT_EQ(Valoare("select string_agg(s.denumire || '=' || ps.suma, ',') from salarii0001.persoanesporuri ps "
                      "join salarii0001.sporuri s on s.id = ps.idspor where ps.idpers = 2"),
              QStringLiteral("SPOR NOAPTE=200"));
}

// A double click opens the person, and then his line, as Enter does.
TEST_F(Drepturi, ADoubleClickOpensThePersonAndTheLineAsEnterDoes)
{
    pg->exec("insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) "
             "values (2, 2, 10, 2012, 0, 100, 0)");
    const auto dubluClic = [](TDBGrid* lista) {
        // On the current row, as the clerk double-clicks the row he sees.
        const QPoint p = lista->visualRect(lista->model()->index(std::max(lista->currentIndex().row(), 0), 0)).center();
        QMouseEvent clic(QEvent::MouseButtonDblClick, p, lista->viewport()->mapToGlobal(p), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista->viewport(), &clic);
    };
    int dialoguri = 0;
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
            dubluClic(f->dbg);
            EXPECT_TRUE(f->panel->isEnabled());
            EXPECT_EQ(f->Caption(), QStringLiteral("Drepturi banesti pentru : BALAN ION"));
            mesaje->Answer(mrYes);
            dubluClic(f->DBGrid1);
            ASSERT_FALSE(mesaje->Texts().isEmpty());
            EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Doriti modificarea sporului?"));
        },
        [&](TForm& n) {
            ASSERT_EQ(&n, fProcentSpor);
            ++dialoguri;
            EXPECT_EQ(fProcentSpor->spor->text(), QStringLiteral("SPOR NOAPTE"));
            n.SetModalResult(mrCancel);
        });
    EXPECT_EQ(dialoguri, 1);
}

// An allowance line with a negative percent or amount is refused in its
// dialog, which stays open.
TEST_F(Drepturi, ANegativeAllowanceIsRefusedInItsDialog)
{
    int refuzuri = 0;
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            Editeaza(f->dbg, 2);
            f->b1Click();
        },
        [&](TForm& n) {
            TfProcentSpor* d = fProcentSpor;
            Alege(d->DBLookupComboBox1, d->DBLookupComboBox1->findText(QStringLiteral("SPOR NOAPTE")));
            for (const auto& [procent, suma] : {std::pair{"-5", "0"}, {"0", "-200"}}) {
                Scrie(d->DBEdit1, QString::fromLatin1(procent));
                Scrie(d->DBEdit2, QString::fromLatin1(suma));
                d->BitBtn1->click();
                if (n.ModalResult() == mrNone)
                    ++refuzuri;
            }
            d->BitBtn2->click();
        });
    EXPECT_EQ(refuzuri, 2);
    EXPECT_EQ(mesaje->Texts().count(QStringLiteral("Procentul si suma sporului nu pot fi negative !")), 2);
    EXPECT_EQ(Valoare("select count(*) from salarii0001.persoanesporuri"), QStringLiteral("0"));
}

// Enter on an empty allowance list moves on without a question; Enter on
// an empty account list saves the person; closing the screen leaves no
// change pending in the shared row.
TEST_F(Drepturi, EnterOnTheEmptyListsMovesOnAndSavesAndClosingDropsAPendingChange)
{
    Arata(fPersonalDrepturiBanesti, [&] {
        TfPersonalDrepturiBanesti* f = drepturi();
        Editeaza(f->dbg, 1);
        Scrie(f->DBEditTarifar, "1900");
        Tasta(f->DBGrid1, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare->State(), dsEdit);
        Tasta(f->DBGrid2, Qt::Key_Return);
        EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
        Editeaza(f->dbg, 2);
        Scrie(f->DBEditTarifar, "7777");
        mesaje->Answer(mrYes);
        Tasta(f->JvXPButton1, Qt::Key_Escape);  // closes the screen, after asking
    });
    EXPECT_EQ(mesaje->Texts(), QStringList{"Renuntati la modificarile facute salariatului?"});
    EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
    dm->qSalarizare->Close();
    dm->qSalarizare->Open();
    EXPECT_EQ(Valoare("select string_agg(idpers || '=' || coalesce(tarifar, 0), ' ' order by idpers) from "
                      "salarii0001.salarizare"),
              QStringLiteral("1=1900 2=0"));
}

TEST_F(Drepturi, ThePageFollowsThePayrollKindAndBonusDubluTheSwitch)
{
    struct Caz {
        int tip;
        int pagina;  // 0 standard, 1 schools, 2 universities
    };
    for (const Caz c : {Caz{0, 0}, Caz{1, 1}, Caz{2, 0}, Caz{3, 2}, Caz{4, 0}, Caz{6, 0}, Caz{7, 0}}) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(c.tip));
        dm->tParametrii->Refresh();
        dm->Trelmax = c.tip == 2;
        Arata(fPersonalDrepturiBanesti, [&] {
            EXPECT_EQ(drepturi()->PageControl1->currentIndex(), c.pagina) << c.tip;
            EXPECT_EQ(drepturi()->BonusDublu->isVisibleTo(drepturi()), c.tip == 2) << c.tip;
        });
    }
    dm->Trelmax = false;
}

// Opened over the employee hub the screen starts in modify on the hub's
// person, every list button enabled.
TEST_F(Drepturi, OverTheHubTheScreenStartsInModifyOnItsPerson)
{
    // BALAN, "Drepturi &banesti".
    const QStringList aratate = PrinHub(2, 2, [&](TForm& f) {
        ASSERT_EQ(&f, fPersonalDrepturiBanesti);
        TfPersonalDrepturiBanesti* d = drepturi();
        EXPECT_EQ(d->Caption(), QStringLiteral("Drepturi banesti pentru : BALAN ION"));
        EXPECT_TRUE(d->panel->isEnabled());
        for (QPushButton* b : {d->b1, d->b2, d->b3, d->bc1, d->bc2, d->bc3, d->bn1, d->bn2, d->bn3})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        d->j2Click();
    });
    EXPECT_EQ(aratate, (QStringList{"fMeniuPersonal", "fPersonalDrepturiBanesti"}));
}

// The minimum salaries are the whole lei of the minimum wage times each
// coefficient: 600 x 1.25 = 750, 670 x 1.25 = 837.5 -> 837, 670 x 1.3 = 871.
TEST_F(Drepturi, TheMinimumCoefficientsTableForAMinimumWage)
{
    struct Caz {
        long long salminim;
        // superioare, necalificati, liceala, maistri, calificati, postliceala, scurta durata
        QList<long long> sume;
    };
    for (const Caz& c : {Caz{600, {1200, 600, 720, 780, 720, 750, 900}}, Caz{670, {1340, 670, 804, 871, 804, 837, 1005}}}) {
        const QString d = TfMinim::Document(c.salminim);
        QList<long long> sume;
        for (const QString& parte : d.split(QStringLiteral("SalMinim=")).mid(1))
            sume << parte.section(u'<', 0, 0).toLongLong();
        EXPECT_EQ(sume, c.sume) << c.salminim;
        EXPECT_TRUE(d.startsWith(QStringLiteral("<html><body><align=center><b>Coeficientii minimi de ierarhizare")));
        EXPECT_TRUE(d.endsWith(QStringLiteral("<td>&nbsp</td></table></body></html>")));  // the last row left open
    }
    const QString d = TfMinim::Document(600);
    for (const char* text : {"<th>muncitori</th>", "conditia de preg. este</th>", "condtia de preg. este </th>",
                             "conditia. de preg. este cea de studii superioare=2", "liceala=1,2",
                             "scoala de maistri=1,3", "calificati=1.2", "postliceala=1.25",
                             "stud. superiore de scurta durata=1.5",
                             "<table border=4 cellpadding=20 bordercolor=maroon frame=box rules=rows>",
                             "<basefont style=Arial color=blue size=6>"})
        EXPECT_TRUE(d.contains(QString::fromLatin1(text))) << text;

    // The window shows the month's minimum wage, read anew at each showing.
    pg->exec("update salarii0001.parametri set salminim = 670");
    dm->tParametrii->Refresh();
    QString aratat;
    Arata(fMinim, [&] {
        aratat = fMinim->html->toPlainText();
        Tasta(fMinim->html, Qt::Key_Escape);
    });
    EXPECT_TRUE(aratat.contains(QStringLiteral("SalMinim=837"))) << aratat.toStdString();
    EXPECT_TRUE(aratat.contains(QStringLiteral("SalMinim=1340")));
}

// On the screen, the card accounts read whole: the bank's name and the
// account, in columns as wide as what they show.
TEST_F(Drepturi, TheAccountListShowsWholeBankNamesAndAccounts)
{
    pg->exec("update salarii0001.banci set denumire = 'BANCA TRANSILVANIA' where id = 1;"
             "insert into salarii0001.conturilabanci(idpers, idbanca, luna, anul, simbol, nr_cont) values"
             " (1, 1, 10, 2012, 'RO49RNCB0082004512340001', '4140')");
    Citeste();
    QStringList taiate;
    bool rand = false;
    Arata(fPersonalDrepturiBanesti, [&] {
        auto* f = drepturi();
        f->show();
        ASSERT_TRUE(testsupport::WaitUntil([f] { return f->windowHandle() && f->windowHandle()->isExposed(); }));
        Editeaza(f->dbg, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        rand = f->DBGrid2->model()->rowCount() == 1;
        taiate = testsupport::ColoaneTaiate(f->DBGrid2);
        if (f->DBGrid2->horizontalHeader()->length() > f->DBGrid2->viewport()->width())
            taiate << QStringLiteral("coloanele nu incap in lista");
        f->j2Click();
        f->hide();
    });
    EXPECT_TRUE(rand);
    EXPECT_EQ(taiate, QStringList());
}

// The dependant's dialog shows every label whole.
TEST_F(Drepturi, TheDependantsDialogShowsEveryLabelWhole)
{
    auto* c = new TfCoasigurati(nullptr);
    dm->tCoasigurati->Open();
    dm->tCoasigurati->Append();
    c->show();
    ASSERT_TRUE(testsupport::WaitUntil([c] { return c->windowHandle() && c->windowHandle()->isExposed(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(testsupport::TexteTaiate(c), QStringList());
    EXPECT_EQ(testsupport::ControaleInAfara(c), QStringList());
    c->hide();
    dm->tCoasigurati->Cancel();
    delete c;
}

// A new company has no allowance yet: "Adauga spor" says where they are
// made, instead of an empty list; and the dialog shows over the list of the
// person's allowances, whatever the window's place.
TEST_F(Drepturi, AnEmptyAllowanceListSaysWhereAllowancesAreMadeOverTheListOfLines)
{
    pg->exec("delete from salarii0001.persoanesporuri; delete from salarii0001.sporuri");
    dm->tSporuri->Refresh();
    QString indiciu;
    bool gol = false, peste = false;
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            TfPersonalDrepturiBanesti* f = drepturi();
            // Shown at a clerk's size, wherever it stands.
            f->setGeometry(120, 40, 1200, 700);
            ASSERT_NO_FATAL_FAILURE(uitest::ShowActive(f));
            Editeaza(f->dbg, 1);
            f->b1Click();
        },
        [&](TForm& n) {
            TfProcentSpor* d = fProcentSpor;
            gol = !d->Gol->isHidden();
            indiciu = d->Gol->text();
            const QRect lista(drepturi()->DBGrid1->mapToGlobal(QPoint(0, 0)), drepturi()->DBGrid1->size());
            peste = lista.contains(d->geometry().center());
            n.SetModalResult(mrCancel);
        });
    EXPECT_TRUE(gol);
    EXPECT_EQ(indiciu, QStringLiteral("Nu exista sporuri: adaugati-le din Operatii banca date (5) - Sporuri (3)."));
    EXPECT_TRUE(peste);
}
