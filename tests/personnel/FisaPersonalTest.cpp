// The employee card: hiring with dependants and an occupation code, the
// proposed marca, the CNP checks, editing and cancelling, deleting, and the
// rules of its lists.
#include "PersonalDb.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/ArataModal.h"
#include "tests/shell/TabelDrepturi.h"

#include "components/Unav.h"
#include "components/uPelornAutoCompletitionEdit.h"
#include "components/uQuenorGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>


#include "tests/support/Asteapta.h"

namespace {

// Valid personal codes, their check digits worked out with the weights
// 2,7,9,1,4,6,3,5,8,2,7,9:
// 1 8 0 0 1 0 1 2 2 1 1 4 -> 2+56+0+0+4+0+3+10+16+2+7+36 = 136, 136 mod 11 = 4
const char* const CnpPopescu = "1800101221144";
// ALBU's, 2 8 5 0 5 1 2 4 0 0 1 2 -> 4+56+45+0+20+6+6+20+0+0+7+18 = 182, 182 mod 11 = 6
const char* const CnpAlbu = "2850512400126";

}  // namespace

class Fisa : public PersonalDb {
protected:
    // Types into an edit of the card and leaves it, as the clerk does.
    static void Scrie(QWidget* edit, const QString& text)
    {
        auto* e = static_cast<TDBEdit*>(edit);
        e->setText(text);
        e->UpdateRecord();
    }
    TDBEdit* Prenume() { return Camp<TDBEdit>(fPersonal, "DBEdit2"); }
    // The card shown on employee 1, in edit (Enter on the list), the clerk
    // clicked into `camp`, its text selected.
    static void InCamp(TfPersonal* f, QLineEdit* camp)
    {
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->isActiveWindow(); }, 30000));
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        Tasta(f->dbg, Qt::Key_Return);
        QTest::mouseClick(camp, Qt::LeftButton);
        camp->selectAll();
    }
    // Names the dependant in the dialog and closes it with "&De acord".
    static void Coasigurat(const QString& nume, const QString& prenume)
    {
        fCoasigurati->DBEdit1->setText(nume);
        Camp<TDBEdit>(fCoasigurati, "DBEdit2")->setText(prenume);
        fCoasigurati->BitBtn1Click();
    }
    QString Persoana(const QString& coloane, int id)
    {
        return Valoare(QStringLiteral("select %1 from salarii0001.personal where id = %2").arg(coloane).arg(id));
    }
    QString Randuri(const QString& tabel, int idpers)
    {
        return Valoare(QStringLiteral("select count(*) from salarii0001.%1 where idpers = %2").arg(tabel).arg(idpers));
    }
};

TEST_F(Fisa, HiringWithADependantAndAnOccupationWritesThePersonHisRowsAndTheDependantAtOnce)
{
    PeSectie(
        fPersonal, 1,
        [&] {
            TfPersonal* f = fisa();
            Tasta(f->dbg, Qt::Key_Insert);
            EXPECT_TRUE(f->panel->isEnabled());
            EXPECT_FALSE(f->dbg->isEnabled());
            EXPECT_EQ(f->DBEditMarca->text(), QStringLiteral("13"));  // the highest, 12, plus one
            Scrie(f->DBEditNume, "POPESCU");
            Scrie(Prenume(), "ION");
            Scrie(f->DBEditCnp, CnpPopescu);
            f->CautaCorClick();
            // The dependant of a person not saved yet saves him, with it.
            f->AdaugaCoasiguratClick();
            EXPECT_EQ(dm->tPersonal->State(), dsEdit);
            EXPECT_TRUE(f->ModificaCoasigurat->isEnabled());
            EXPECT_EQ(dm->tCoasigurati->RecordCount(), 1);
            f->navigator->Salveaza();
            EXPECT_FALSE(f->panel->isEnabled());
        },
        [&](TForm& n) {
            if (&n == fCataCor) {
                ASSERT_TRUE(dm->tCor->Locate("cod", {251201}));
                fCataCor->BitBtn2Click();
            } else if (&n == fCoasigurati) {
                Coasigurat("POPESCU", "MARIA");
            }
        });
    EXPECT_EQ(aratate, (QStringList{"fPersonal", "fCataCor", "fCoasigurati"}));
    // Hired without a health-insurance house: saved, and the clerk is told
    // now rather than by the declaration 112.
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Salariatul POPESCU ION nu are casa de asigurari de sanatate "
                                                          "(\"Casa asig:\"): declaratia 112 nu va avea casaSn pentru el "
                                                          "pana nu i-o alegeti.")});
    // The new person's id is the sequence's next, 4; the occupation's name
    // "INGINER DE SISTEM IN INFORMATICA SI SOFTWARE" cut to its first 29
    // letters is his function, added to the functions as number 2.
    EXPECT_EQ(Persoana("nume || ' ' || prenume || ' ' || cnp || ' ' || marca || ' ' || idsectie", 4),
              QStringLiteral("POPESCU ION 1800101221144 13 1"));
    EXPECT_EQ(Persoana("cor || '|' || functia || '|' || id_functie", 4),
              QStringLiteral("251201|INGINER DE SISTEM IN INFORMAT|2"));
    EXPECT_EQ(Valoare("select denumire from salarii0001.functii where id = 2"),
              QStringLiteral("INGINER DE SISTEM IN INFORMAT"));
    EXPECT_EQ(Valoare("select count(*) || ' ' || min(luna) || '/' || min(anul) from salarii0001.salarizare "
                      "where idpers = 4"),
              QStringLiteral("1 10/2012"));
    EXPECT_EQ(Randuri("bazacalcul", 4), QStringLiteral("1"));
    EXPECT_EQ(Valoare("select string_agg(nume || ' ' || prenume || ' ' || esteinintretinere || ' ' || "
                      "seraporteazalacass, ',') from salarii0001.coasigurati where idpers = 4"),
              QStringLiteral("POPESCU MARIA true false"));
}

// The person and his first dependant stand or fall together: a marca the
// clerk typed that is taken keeps both out, both stay as typed, and the
// next save writes both.
TEST_F(Fisa, APersonRefusedTakesHisDependantWithHimAndBothAreSavedOnceCorrected)
{
    PeSectie(
        fPersonal, 1,
        [&] {
            TfPersonal* f = fisa();
            Tasta(f->dbg, Qt::Key_Insert);
            Scrie(f->DBEditNume, "POPESCU");
            Scrie(f->DBEditMarca, "7");
            f->AdaugaCoasiguratClick();
            EXPECT_EQ(mesaje->Texts(), QStringList{"Marca 7 este folosita deja de alt salariat!"});
            EXPECT_EQ(Valoare("select count(*) from salarii0001.coasigurati"), QStringLiteral("0"));
            EXPECT_EQ(dm->tPersonal->State(), dsInsert);
            EXPECT_EQ(dm->tCoasigurati->State(), dsInsert);
            Scrie(f->DBEditMarca, "70");
            f->navigator->Salveaza();
        },
        [&](TForm& n) {
            if (&n == fCoasigurati)
                Coasigurat("POPESCU", "MARIA");
        });
    // The refused insert used up a number of the sequence: the id is 5.
    const QString id = Valoare("select id from salarii0001.personal where marca = '70'");
    EXPECT_EQ(Valoare("select idpers || ' ' || prenume from salarii0001.coasigurati"), id + QStringLiteral(" MARIA"));
    EXPECT_EQ(Randuri("salarizare", id.toInt()), QStringLiteral("1"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal"), QStringLiteral("4"));
}

TEST_F(Fisa, ADependantNeedsTwoLettersOfNameAndACancelledFirstOneLeavesNothing)
{
    PeSectie(
        fPersonal, 1,
        [&] {
            TfPersonal* f = fisa();
            ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
            Tasta(f->dbg, Qt::Key_Return);
            EXPECT_FALSE(f->ModificaCoasigurat->isEnabled());
            f->AdaugaCoasiguratClick();  // cancelled below
            EXPECT_FALSE(f->ModificaCoasigurat->isEnabled());
            EXPECT_FALSE(f->StergeCoasigurat->isEnabled());
            f->AdaugaCoasiguratClick();  // saved below
            EXPECT_TRUE(f->StergeCoasigurat->isEnabled());
            f->navigator->Renunta();
        },
        [&](TForm& n) {
            static int rand = 0;
            if (&n != fCoasigurati)
                return;
            if (rand++ == 0) {
                Tasta(fCoasigurati->DBEdit1, Qt::Key_Escape);
                return;
            }
            for (const char* nume : {"A", "  B  "}) {
                fCoasigurati->DBEdit1->setText(QString::fromLatin1(nume));
                fCoasigurati->BitBtn1Click();
                EXPECT_EQ(fCoasigurati->ModalResult(), mrNone) << nume;
            }
            fCoasigurati->DBEdit1->setText(" BO ");
            fCoasigurati->BitBtn1Click();
            EXPECT_EQ(fCoasigurati->ModalResult(), mrOk);
        });
    // The dependant of a saved person is his at once, whatever becomes of
    // the edit of the person.
    EXPECT_EQ(Valoare("select idpers || ' ' || nume || ' ' || esteinintretinere from salarii0001.coasigurati"),
              QStringLiteral("2  BO  true"));
}

// A dependant's locality is one of the company's: a name typed that its
// list lacks (a company with no locality yet, or one it has not) is
// refused as the field is left and by "De acord", saying where
// localities are added; the text stays typed and the dialog open, so
// nothing goes without a word. Emptied, the dependant is saved without a
// locality.
TEST_F(Fisa, ADependantsLocalityTheCompanyLacksIsRefusedAndStaysTyped)
{
    const QString cale = QStringLiteral("\nLocalitatile se adauga din Module (9) - Localitati (C); pana atunci stergeti "
                                        "textul ca persoana sa fie salvata fara localitate.");
    struct Caz {
        const char* ce;
        const char* localitati;
        QString mesaj;
    } cazuri[] = {
        {"fara localitati", nullptr,
         QStringLiteral("Firma nu are inca nici o localitate, asa ca \"CLUJ\" nu poate fi aleasa.") + cale},
        {"alta localitate", "insert into salarii0001.localitati(id, nume) values (1, 'ARAD')",
         QStringLiteral("Localitatea \"CLUJ\" nu este in lista localitatilor firmei: alegeti una din lista.") + cale},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        if (c.localitati)
            pg->exec(QString::fromLatin1(c.localitati));
        Reciteste({dm->tLocalitati, dm->tCoasigurati});
        mesaje = std::make_unique<MessageScript>();
        dm->tCoasigurati->Append();
        dm->tCoasigurati->FieldByName("idpers").SetAsInteger(2);
        aratate = ArataModal(fCoasigurati, [&] {
            fCoasigurati->DBEdit1->setText(QStringLiteral("BALAN"));
            auto* l = Camp<TPelornAutoCompletitionEdit>(fCoasigurati, "PelornAutoCompletitionEdit1");
            ASSERT_NE(l, nullptr);
            fCoasigurati->show();
            fCoasigurati->activateWindow();
            ASSERT_TRUE(testsupport::WaitUntil([] { return fCoasigurati->isActiveWindow(); }));
            l->setFocus();
            ASSERT_TRUE(testsupport::WaitUntil([l] { return l->hasFocus(); }));
            l->setText(QStringLiteral("CLUJ"));
            l->Change();
            // Left for the next field: told.
            fCoasigurati->DBEditCnp->setFocus();
            ASSERT_TRUE(testsupport::WaitUntil([] { return fCoasigurati->DBEditCnp->hasFocus(); }));
            EXPECT_EQ(mesaje->Texts(), QStringList{c.mesaj});
            // "De acord": refused, told again, the text kept.
            fCoasigurati->BitBtn1Click();
            EXPECT_EQ(fCoasigurati->ModalResult(), mrNone);
            EXPECT_EQ(mesaje->Texts(), (QStringList{c.mesaj, c.mesaj}));
            EXPECT_EQ(l->text(), QStringLiteral("CLUJ"));
            // Emptied: saved without a locality.
            l->setText(QString());
            l->Change();
            fCoasigurati->BitBtn1Click();
            EXPECT_EQ(fCoasigurati->ModalResult(), mrOk);
        });
        dm->tCoasigurati->Post();
        EXPECT_EQ(Valoare("select nume || ' ' || coalesce(idlocalitate::text, '-') from salarii0001.coasigurati "
                          "where idpers = 2"),
                  QStringLiteral("BALAN -"));
        pg->exec("delete from salarii0001.coasigurati");
    }
}

TEST_F(Fisa, TheProposedMarcaIsTheHighestNumberPlusOneOrNothing)
{
    struct Caz {
        const char* marci;  // of persons 1, 2 and 3
        const char* propusa;
    } cazuri[] = {
        {"'7', '12', '3'", "13"},
        {"'7', '12', 'A3'", "13"},   // a marca that is not a number is passed over
        {"'7', '12', '99999999999'", "13"},  // nor is one too long for a whole number
        {"'A7', 'B12', 'A3'", ""},   // no number: no proposal
        {"'0099', '12', null", "100"},  // written without leading zeros
    };
    for (const Caz& c : cazuri) {
        pg->exec(QStringLiteral("update salarii0001.personal as p set marca = v.m from (select unnest(array[%1]::text[]) "
                                "as m, generate_series(1, 3) as id) as v where p.id = v.id")
                     .arg(QString::fromLatin1(c.marci)));
        dm->tPersonal->Refresh();
        PeSectie(fPersonal, 1, [&] {
            Tasta(fisa()->dbg, Qt::Key_Insert);
            EXPECT_EQ(fisa()->DBEditMarca->text(), QString::fromLatin1(c.propusa)) << c.marci;
            fisa()->navigator->Renunta();
        });
    }
    // No employee at all: nothing to propose, and the person still gets his rows.
    pg->exec("delete from salarii0001.personal");
    dm->tPersonal->Refresh();
    PeSectie(fPersonal, 1, [&] {
        Tasta(fisa()->dbg, Qt::Key_Insert);
        EXPECT_EQ(fisa()->DBEditMarca->text(), QString());
        Scrie(fisa()->DBEditNume, "PRIMUL");
        fisa()->navigator->Salveaza();
    });
    EXPECT_EQ(Valoare("select coalesce(marca, 'null') || ' ' || (select count(*) from salarii0001.salarizare s "
                      "where s.idpers = p.id) || ' ' || (select count(*) from salarii0001.bazacalcul b where b.idpers = "
                      "p.id) from salarii0001.personal p"),
              QStringLiteral("null 1 1"));
}

TEST_F(Fisa, TheCnpIsCheckedOnEnterAndAnotherEmployeesIsNamed)
{
    struct Caz {
        const char* cnp;
        bool eronat;
    } cazuri[] = {
        {CnpPopescu, false},
        {"1800101221145", true},  // the check digit should be 4
        {"180010122114", true},   // twelve digits
    };
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        Tasta(f->dbg, Qt::Key_Insert);
        for (const Caz& c : cazuri) {
            mesaje = std::make_unique<MessageScript>();
            f->DBEditCnp->setText(QString::fromLatin1(c.cnp));
            Tasta(f->DBEditCnp, Qt::Key_Return);
            EXPECT_EQ(mesaje->Texts(), c.eronat ? QStringList{"CNP eronat !!!"} : QStringList()) << c.cnp;
        }
        // ALBU's code, in another section's card or this one, is named.
        mesaje = std::make_unique<MessageScript>();
        f->DBEditCnp->setText(QString::fromLatin1(CnpAlbu));
        f->CnpExit();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Cnp existent la ALBU ANA"});
        // A code is a value, never a piece of the statement.
        mesaje = std::make_unique<MessageScript>();
        f->DBEditCnp->setText(QStringLiteral("x' or cnp is not null or 'a'='a"));
        f->CnpExit();
        EXPECT_EQ(mesaje->Texts(), QStringList());
        f->navigator->Renunta();
        // Modifying ALBU does not find her own code.
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        Tasta(f->dbg, Qt::Key_Return);
        f->CnpExit();
        EXPECT_EQ(mesaje->Texts(), QStringList());
        f->navigator->Renunta();
    });
}

// Another employee's code is his however either was typed around its
// digits: a blank after it, a no-break space before it, are no other code
// (the files write the code without them).
TEST_F(Fisa, AnotherEmployeesCodeIsNamedWhateverBlanksSurroundIt)
{
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        Tasta(f->dbg, Qt::Key_Insert);
        for (const QString& tastat : {QString::fromLatin1(CnpAlbu) + u' ', QChar(0x00A0) + QString::fromLatin1(CnpAlbu)}) {
            mesaje = std::make_unique<MessageScript>();
            f->DBEditCnp->setText(tastat);
            f->CnpExit();
            EXPECT_EQ(mesaje->Texts(), QStringList{"Cnp existent la ALBU ANA"}) << tastat.toStdString();
        }
        // Stored with a blank after it, typed without.
        pg->exec(QStringLiteral("update salarii0001.personal set cnp = cnp || ' ' where cnp = '%1'")
                     .arg(QString::fromLatin1(CnpAlbu)));
        mesaje = std::make_unique<MessageScript>();
        f->DBEditCnp->setText(QString::fromLatin1(CnpAlbu));
        f->CnpExit();
        EXPECT_EQ(mesaje->Texts(), QStringList{"Cnp existent la ALBU ANA"});
        // Nothing typed names nobody, though BALAN has an empty code.
        pg->exec("update salarii0001.personal set cnp = '' where id = 2");
        mesaje = std::make_unique<MessageScript>();
        f->DBEditCnp->setText(QString());
        f->CnpExit();
        EXPECT_EQ(mesaje->Texts(), QStringList());
        f->navigator->Renunta();
    });
}

// A dependant's code is checked as the employee's is: on Enter, and when the
// clerk leaves the field by the mouse ("De acord"); it only warns, once.
TEST_F(Fisa, TheDependantsCnpIsCheckedLikeTheEmployees)
{
    QStringList laEnter, laDeAcord;
    int dialoguri = 0;
    PeSectie(
        fPersonal, 1,
        [&] {
            TfPersonal* f = fisa();
            ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
            Tasta(f->dbg, Qt::Key_Return);
            f->AdaugaCoasiguratClick();
            f->AdaugaCoasiguratClick();
            f->navigator->Salveaza();
        },
        [&](TForm& n) {
            if (&n != fCoasigurati)
                return;
            TfCoasigurati* c = fCoasigurati;
            c->show();
            c->DBEdit1->setText(QStringLiteral("POPA"));
            mesaje = std::make_unique<MessageScript>();
            // Typed key by key into the code's field.
            for (QChar ch : QStringLiteral("1800101221145")) {  // the check digit should be 4
                QKeyEvent tasta(QEvent::KeyPress, uitest::KeyOfChar(ch), Qt::NoModifier, QString(ch));
                QApplication::sendEvent(c->DBEditCnp, &tasta);
            }
            if (dialoguri++ == 0) {
                Tasta(c->DBEditCnp, Qt::Key_Return);
                laEnter = mesaje->Texts();
            }
            uitest::Click(c->BitBtn1, c->BitBtn1->rect().center());
            laDeAcord = mesaje->Texts();
            c->hide();
        });
    EXPECT_EQ(laEnter, QStringList{"CNP eronat !!!"});
    EXPECT_EQ(laDeAcord, QStringList{"CNP eronat !!!"});
    // Both kept: the check only warns.
    EXPECT_EQ(Valoare("select count(*) from salarii0001.coasigurati where idpers = 1 and cnp = '1800101221145'"),
              QStringLiteral("2"));
}

TEST_F(Fisa, EscInAFieldCancelsTheEditAndClosingLeavesNothingInEdit)
{
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        Tasta(f->dbg, Qt::Key_Return);
        Scrie(f->DBEditNume, "BALANESCU");
        Tasta(f->DBEditNume, Qt::Key_Escape);
        EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
        EXPECT_FALSE(f->panel->isEnabled());
        EXPECT_EQ(dm->tPersonal->FieldByName("nume").AsString(), QStringLiteral("BALAN"));
        // Modified again and saved.
        Tasta(f->dbg, Qt::Key_Return);
        Scrie(f->DBEditNume, "BALANESCU");
        f->navigator->Salveaza();
        // Modified a third time, and the window closed in the middle.
        Tasta(f->dbg, Qt::Key_Return);
        Scrie(f->DBEditNume, "BALANOIU");
        f->Close();
    });
    EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
    EXPECT_EQ(Valoare("select nume from salarii0001.personal where id = 2"), QStringLiteral("BALANESCU"));
}

// Hiring, the clerk types a house no house is called, says "Da" to adding
// it and leaves the houses' window with "Renunta"; his next Escape, meant
// for that window, lands in the card. It drops nothing unasked: in a field
// (the edit cancelled) and on the navigator's bar (the window closed) the
// card asks first, standing on "Nu"; "Nu" keeps the new employee as typed,
// "Da" drops him. An Escape with nothing typed asks nothing.
TEST_F(Fisa, AnEscapeWhileHiringDropsWhatWasTypedOnlyWhenTheClerkSaysSo)
{
    const QString renuntati = QStringLiteral("Modificarile facute nu sunt salvate.\nRenuntati la ele?");
    const QString inchideti = QStringLiteral("Modificarile facute nu sunt salvate.\nInchideti fara salvare?");
    int caseDeschise = 0;
    PeSectie(
        fPersonal, 1,
        [&] {
            TfPersonal* f = fisa();
            f->show();
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return f->isActiveWindow(); }, 30000));
            // Nothing typed: the Escape cancels at once.
            {
                MessageScript m;
                Tasta(f->dbg, Qt::Key_Insert);
                Tasta(f->DBEditNume, Qt::Key_Escape);
                EXPECT_EQ(m.Texts(), QStringList());
                EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
            }
            Tasta(f->dbg, Qt::Key_Insert);
            Scrie(f->DBEditNume, "POPESCU");
            Scrie(Prenume(), "ION");
            TPelornAutoCompletitionEdit* casa = f->CasaAsigurari;
            QTest::mouseClick(casa, Qt::LeftButton);
            {
                MessageScript m;
                m.Answer(mrYes);
                QTest::keyClicks(casa, QStringLiteral("zz"));
                QTest::keyClick(casa, Qt::Key_Return);
                EXPECT_EQ(caseDeschise, 1);
            }
            struct Caz {
                const char* ce;
                QWidget* unde;
                QString intrebare;
            } cazuri[] = {
                {"intr-un camp", f->DBEditNume, renuntati},
                {"pe bara", f->navigator->Buton(4), inchideti},
            };
            for (const Caz& c : cazuri) {
                SCOPED_TRACE(c.ce);
                MessageScript m;
                m.Answer(mrNo);
                Tasta(c.unde, Qt::Key_Escape);
                ASSERT_EQ(m.Log().size(), 1u);
                EXPECT_EQ(m.Log().front().text, c.intrebare);
                EXPECT_EQ(m.Log().front().defaultButton, int(mbNo));
                EXPECT_EQ(dm->tPersonal->State(), dsInsert);
                EXPECT_TRUE(f->Showing());
                EXPECT_EQ(f->DBEditNume->text(), QStringLiteral("POPESCU"));
                EXPECT_EQ(Prenume()->text(), QStringLiteral("ION"));
                EXPECT_EQ(casa->text(), QStringLiteral("ZZ"));
            }
            MessageScript m;
            m.Answer(mrYes);
            Tasta(f->DBEditNume, Qt::Key_Escape);
            EXPECT_EQ(m.Texts(), QStringList{renuntati});
            EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
            EXPECT_FALSE(f->panel->isEnabled());
            f->hide();
        },
        [&](TForm& n) {
            // The houses' window, left with "Renunta".
            if (&n == fCaseSanatate)
                ++caseDeschise;
            n.SetModalResult(mrCancel);
        });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal"), QStringLiteral("3"));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.casesanatate"), QStringLiteral("0"));
}

TEST_F(Fisa, DeletingTakesEveryRowOfThePersonAndNothingOfAnother)
{
    // BALAN (2) and, to show what stays, ALBU (1) have a row in every table
    // that belongs to a person; BALAN's meal tickets hang on his month rows,
    // one of which holds the largest year and month (compared as it is).
    const QStringList tabele{"persoaneretineri", "persoanesporuri", "coasigurati", "studii", "perseval",
                             "conturilabanci", "responsabili", "persoane_note", "concediimedicale", "prezenta",
                             "justificari", "acord", "repartizare_centre", "cumulsialtele", "personal_decizii",
                             "personal_acte_aditionale", "rectificari"};
    for (const QString& t : tabele)
        pg->exec(QStringLiteral("insert into salarii0001.%1(idpers) values (1), (2)").arg(t));
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (2, 10, 2012), (2, 11, 2012), "
             "(2, 2147483647, 2147483647);"
             "insert into salarii0001.tichete(idsalarizare, serie) select id, 'T' || idpers from salarii0001.salarizare");
    Reciteste({dm->tPersonal});
    PeSectie(fPersonal, 1, [&] {
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        Tasta(fisa()->dbg, Qt::Key_Delete);
    });
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    EXPECT_EQ(Valoare("select string_agg(id::text, ',' order by id) from salarii0001.personal"), QStringLiteral("1,3"));
    for (const QString& t : tabele + QStringList{"salarizare", "bazacalcul"})
        EXPECT_EQ(Valoare(QStringLiteral("select string_agg(distinct idpers::text, ',') from salarii0001.%1").arg(t)),
                  t == "bazacalcul" ? QStringLiteral("1,3") : QStringLiteral("1"))
            << t.toStdString();
    EXPECT_EQ(Valoare("select string_agg(serie, ',') from salarii0001.tichete"), QStringLiteral("T1"));
}

TEST_F(Fisa, APersonWithAClosedMonthIsNotDeleted)
{
    // ALBU has September's row: September is closed, October is open.
    pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (1, 9, 2012);"
             "insert into salarii0001.coasigurati(idpers) values (1)");
    PeSectie(fPersonal, 1, [&] {
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        Tasta(fisa()->dbg, Qt::Key_Delete);
        EXPECT_FALSE(fisa()->panel->isEnabled());
    });
    // Refused before any question.
    EXPECT_EQ(mesaje->Texts(), QStringList{"Salariatul are luni de salarizare incheiate si nu poate fi sters! "
                                           "Mutati-l in sectia angajatilor pasivi."});
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal where id = 1"), QStringLiteral("1"));
    EXPECT_EQ(Valoare("select count(*) || '/' || (select count(*) from salarii0001.coasigurati) from "
                      "salarii0001.salarizare where idpers = 1"),
              QStringLiteral("2/1"));
    // Whatever screen deletes him.
    ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
    EXPECT_THROW(dm->tPersonal->Delete(), EAbort);
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal where id = 1"), QStringLiteral("1"));
}

TEST_F(Fisa, LeavingTheListsAppliesTheirRules)
{
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        Tasta(f->dbg, Qt::Key_Return);
        // A new person works in normal conditions: no indicator.
        f->GrupaMuncaExit();
        EXPECT_FALSE(f->IndicatorCs->isEnabled());
        Alege(f->GrupaMunca, 2);  // "Conditii speciale"
        EXPECT_FALSE(f->IndicatorCs->isEnabled());  // not before the list is left
        f->GrupaMuncaExit();
        EXPECT_TRUE(f->IndicatorCs->isEnabled());
        EXPECT_EQ(dm->tPersonal->FieldByName("grupamunca").AsInteger(), 1);
        // Local councillors pay no unemployment contribution.
        EXPECT_TRUE(dm->tPersonal->FieldByName("platestesomaj").AsBoolean() ||
                    dm->tPersonal->FieldByName("platestesomaj").IsNull());
        Alege(f->TipContract, 5);  // "CONSILIERI LOCALI"
        f->TipContractExit();
        EXPECT_FALSE(dm->tPersonal->FieldByName("platestesomaj").AsBoolean());
        EXPECT_EQ(f->TipAsigurat->currentText(), QStringLiteral("Consilieri locali"));
        // "Tip venit" is for those whose main job is elsewhere.
        f->FunctieDeBaza->setChecked(true);
        f->FunctieDeBazaClick();
        EXPECT_FALSE(f->TipVenit->isEnabled());
        f->FunctieDeBaza->click();
        EXPECT_TRUE(f->TipVenit->isEnabled());
        f->navigator->Salveaza();
    });
    EXPECT_EQ(Valoare("select grupamunca || ' ' || tip_contract || ' ' || platestesomaj || ' ' || tip_asigurat || ' ' "
                      "|| arefunctiedebaza from salarii0001.personal where id = 2"),
              QStringLiteral("1 6 false 19 false"));
}

// A name as clerks write them, quotes, a backslash and diacritics, is
// stored as typed and found again by it.
TEST_F(Fisa, ANameWithQuotesABackslashAndDiacriticsIsStoredAndFoundExactly)
{
    const QString nume = QStringLiteral("O'NEIL-ŢĂRANU \\ \"ÎNŞIRĂ\"");
    PeSectie(fPersonal, 2, [&] {
        TfPersonal* f = fisa();
        Tasta(f->dbg, Qt::Key_Insert);
        Scrie(f->DBEditNume, nume);
        Scrie(Prenume(), QStringLiteral("ȘTEFAN"));
        Scrie(f->DBEditCnp, CnpPopescu);
        f->navigator->Salveaza();
    });
    EXPECT_EQ(Valoare("select nume from salarii0001.personal where id = 4"), nume);
    EXPECT_EQ(Valoare("select id from salarii0001.personal where nume = $1", {nume}), QStringLiteral("4"));
    dm->tPersonal->Refresh();
    ASSERT_TRUE(dm->tPersonal->Locate("nume", {nume}));
    EXPECT_EQ(dm->tPersonal->FieldByName("prenume").AsString(), QStringLiteral("ȘTEFAN"));
    // The duplicate test of another hiring names him exactly.
    PeSectie(fPersonal, 1, [&] {
        Tasta(fisa()->dbg, Qt::Key_Insert);
        fisa()->DBEditCnp->setText(QString::fromLatin1(CnpPopescu));
        fisa()->CnpExit();
        fisa()->navigator->Renunta();
    });
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Salariatul %1 ȘTEFAN nu are casa de asigurari de sanatate "
                                                          "(\"Casa asig:\"): declaratia 112 nu va avea casaSn pentru el "
                                                          "pana nu i-o alegeti.")
                                                .arg(nume),
                                            QStringLiteral("Cnp existent la ") + nume + QStringLiteral(" ȘTEFAN")}));
}

// "Brutar" typed with the keyboard into "Functie" of an employee, where the
// functions' list holds BRIGADIER: no letter is lost to the list's
// completions, and the functions' editor opens once, on Enter, with the
// whole name; the person gets the function saved there.
TEST_F(Fisa, AFunctionTypedWithTheKeyboardReachesItsEditorWholeOnEnter)
{
    pg->exec("insert into salarii0001.functii(id, denumire) values (5, 'BRIGADIER');"
             "select setval('salarii0001.functii_id_seq', 5)");
    Reciteste({dm->tFunctii});
    QStringList propuse;
    // Asked first, and answered yes.
    MessageScript mesaje;
    mesaje.Answer(mrYes);
    AdaugaInCatalog.Functii = [&](const QString& propus) {
        propuse << propus;
        pg->exec(QStringLiteral("insert into salarii0001.functii(id, denumire) values (6, '%1')").arg(propus));
        dm->tFunctii->Refresh();
        return propus;
    };
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        ASSERT_NO_FATAL_FAILURE(InCamp(f, f->PelornAutoCompletitionEdit1));
        TPelornAutoCompletitionEdit* functie = f->PelornAutoCompletitionEdit1;
        QTest::keyClicks(functie, QStringLiteral("Brutar"));
        EXPECT_EQ(propuse, QStringList());
        EXPECT_EQ(functie->text(), QStringLiteral("BRUTAR"));
        QTest::keyClick(functie, Qt::Key_Return);
        EXPECT_EQ(propuse, QStringList{"BRUTAR"});
        EXPECT_EQ(functie->text(), QStringLiteral("BRUTAR"));
        EXPECT_NE(QApplication::focusWidget(), functie);  // Enter moved on
        f->navigator->Salveaza();
        f->hide();
    });
    EXPECT_EQ(Persoana("functia || '|' || id_functie", 1), QStringLiteral("BRUTAR|6"));
}

// A health house's abbreviation that names no house: the card says so and
// asks first; "Nu" opens no window, the text stays, and what the clerk
// types next stays on the card; "Da" opens the houses' window with it.
TEST_F(Fisa, AHouseTypedThatNamesNoHouseIsToldAndAskedBeforeTheHousesWindowOpens)
{
    pg->exec("insert into salarii0001.casesanatate(id, denumire) values (7, 'CAS ARAD');"
             "select setval('salarii0001.casesanatate_id_seq', 7)");
    Reciteste({dm->tCaseAsigurari});
    QStringList propuse;
    AdaugaInCatalog.CaseSanatate = [&](const QString& propus) {
        propuse << propus;
        return propus;
    };
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        ASSERT_NO_FATAL_FAILURE(InCamp(f, f->CasaAsigurari));
        TPelornAutoCompletitionEdit* casa = f->CasaAsigurari;
        {
            MessageScript mesaje;
            mesaje.Answer(mrNo);
            QTest::keyClicks(casa, QStringLiteral("b"));
            QTest::keyClick(casa, Qt::Key_Return);
            EXPECT_EQ(mesaje.Texts(), QStringList{"Nici o casa de asigurari de sanatate nu se numeste \"B\".\n"
                                                  "Adaugati \"B\" in lista?"});
            EXPECT_EQ(propuse, QStringList());
            EXPECT_EQ(casa->text(), QStringLiteral("B"));
            // The next keys are the card's.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->window(), f);
        }
        {
            MessageScript mesaje;
            mesaje.Answer(mrYes);
            QTest::mouseClick(casa, Qt::LeftButton);
            casa->selectAll();
            QTest::keyClicks(casa, QStringLiteral("bv"));
            QTest::keyClick(casa, Qt::Key_Return);
            EXPECT_EQ(mesaje.Texts(), QStringList{"Nici o casa de asigurari de sanatate nu se numeste \"BV\".\n"
                                                  "Adaugati \"BV\" in lista?"});
            EXPECT_EQ(propuse, QStringList{"BV"});
        }
        f->navigator->Renunta();
        f->hide();
    });
}

// The card's house is taken by its abbreviation as by its name, and a house
// typed that no house is called is said at the save, never dropped for the
// house the employee had: the card stays in edit with the text, and leaving
// the field again asks again whether to add it.
TEST_F(Fisa, AHouseIsTakenByItsAbbreviationAndOneTheSaveCannotTakeIsSaid)
{
    pg->exec("insert into salarii0001.casesanatate(id, denumire, abreviere) values (7, 'CAS ARAD', 'AR'),"
             " (8, 'CASA BUCURESTI', 'B'); select setval('salarii0001.casesanatate_id_seq', 8);"
             "update salarii0001.personal set idcasaasigurari = 7 where id = 1");
    Reciteste({dm->tCaseAsigurari, dm->tPersonal});
    const QString nuSeNumeste = QStringLiteral("Nici o casa de asigurari de sanatate nu se numeste \"ZZ\".");
    PeSectie(fPersonal, 1, [&] {
        TfPersonal* f = fisa();
        TPelornAutoCompletitionEdit* casa = f->CasaAsigurari;
        {
            MessageScript m;
            ASSERT_NO_FATAL_FAILURE(InCamp(f, casa));
            QTest::keyClicks(casa, QStringLiteral("b"));
            QTest::keyClick(casa, Qt::Key_Return);
            EXPECT_EQ(casa->text(), QStringLiteral("CASA BUCURESTI"));
            f->navigator->Salveaza();
            EXPECT_EQ(m.Texts(), QStringList());
        }
        EXPECT_EQ(Persoana("idcasaasigurari", 1), QStringLiteral("8"));
        {
            MessageScript m;
            m.Answer(mrNo);
            ASSERT_NO_FATAL_FAILURE(InCamp(f, casa));
            QTest::keyClicks(casa, QStringLiteral("zz"));
            QTest::keyClick(casa, Qt::Key_Return);
            // Left again: the answer stands.
            QTest::mouseClick(Prenume(), Qt::LeftButton);
            EXPECT_EQ(m.Texts(), QStringList{nuSeNumeste + QStringLiteral("\nAdaugati \"ZZ\" in lista?")});
            f->navigator->Salveaza();
            EXPECT_EQ(m.Texts().value(1),
                      nuSeNumeste + QStringLiteral("\nAlegeti o valoare a listei (sau adaugati-o in lista), ori "
                                                   "stergeti textul, apoi salvati din nou."));
            EXPECT_EQ(dm->tPersonal->State(), dsEdit);
            EXPECT_TRUE(f->panel->isEnabled());
            EXPECT_EQ(casa->text(), QStringLiteral("ZZ"));
            // Said at the save: the field asks again.
            m.Answer(mrNo);
            QTest::mouseClick(casa, Qt::LeftButton);
            QTest::mouseClick(Prenume(), Qt::LeftButton);
            EXPECT_EQ(m.Texts().size(), 3);
            EXPECT_EQ(m.Texts().value(2), m.Texts().value(0));
            QTest::mouseClick(casa, Qt::LeftButton);
            casa->selectAll();
            QTest::keyClicks(casa, QStringLiteral("ar"));
            f->navigator->Salveaza();
            EXPECT_EQ(m.Texts().size(), 3);
            EXPECT_EQ(dm->tPersonal->State(), dsBrowse);
        }
        f->hide();
    });
    EXPECT_EQ(Persoana("idcasaasigurari", 1), QStringLiteral("7"));
}

// Opened from the catalogue hub for a school, the card lists the functions
// with their studies and grade, and the function chosen is written with
// that composed name.
TEST_F(Fisa, ForASchoolTheFunctionIsTheComposedNameOfTheHubsList)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 1;"
             "insert into salarii0001.trepte_ierarhice(id, denumire) values (1, 'I');"
             "update salarii0001.functii set studii = 'S', id_treapta = 1 where id = 1");
    Reciteste({dm->tParametrii, dm->tFunctii, dm->tTrepteIerarhice});
    TPelornAutoCompletitionEdit* lista = nullptr;
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fSelSectie) {
            ASSERT_TRUE(dm->tSectii->Locate("id", {2}));
            f.SetModalResult(mrOk);
        } else if (&f == fPersonal) {
            lista = fisa()->PelornAutoCompletitionEdit1;
            EXPECT_EQ(lista->ListSource(), dm->sqManera2);
            EXPECT_EQ(dm->tPersonal->RecordCount(), 1);  // CODRU, of BIROU
            Tasta(fisa()->dbg, Qt::Key_Return);
            ASSERT_TRUE(dm->qManevra2->Locate("id", {1}));
            fisa()->FunctieExit();
            fisa()->navigator->Salveaza();
        }
    });
    static_cast<TfOperatiiBancaDate*>(fOperatiiBancaDate)->QuenorButtonClick(2);
    EXPECT_EQ(hook.Shown(), (QStringList{"fSelSectie", "fPersonal"}));
    EXPECT_EQ(Valoare("select functia from salarii0001.personal where id = 3"), QStringLiteral("STRUNGAR S I"));
    EXPECT_EQ(lista->ListSource(), dm->sFunctii);  // plain names again afterwards
    EXPECT_FALSE(dm->tPersonal->Filtered());
}

namespace {

// A stand-in for the employee hub: the window in front whose "Marca" edit
// follows the current employee.
class HubFals : public TForm, public EcranMeniuPersonal {
public:
    HubFals() : TForm(nullptr, QStringLiteral("fMeniuPersonal")) {}
    void ScrieMarca(const QString& marca) override { Marca = marca; }
    QString Marca;
};

}  // namespace

// While the hub is in front it shows the marca of each employee moved to;
// the card and the personal data opened over it start in modify on its
// employee without a key.
TEST_F(Fisa, OverTheHubTheScreensStartOnItsEmployee)
{
    HubFals hub;
    fMeniuPersonal = &hub;
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == &hub) {
                ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
                EXPECT_EQ(hub.Marca, QStringLiteral("12"));
                ASSERT_TRUE(dm->tPersonal->Locate("id", {3}));
                EXPECT_EQ(hub.Marca, QStringLiteral("3"));
                ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
                ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
                fPersonal->ShowModal();
                // The hub finds its employee again after each screen.
                ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
                fCV->ShowModal();
            } else if (&f == fPersonal) {
                EXPECT_EQ(dm->tPersonal->State(), dsEdit);
                EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), 2);
                EXPECT_TRUE(fisa()->panel->isEnabled());
                EXPECT_TRUE(fisa()->AdaugaCoasigurat->isEnabled());
                EXPECT_FALSE(fisa()->ModificaCoasigurat->isEnabled());  // BALAN has no dependant
                fisa()->navigator->Renunta();
            } else if (&f == fCV) {
                EXPECT_TRUE(cv()->ModEditareActiv());
                EXPECT_EQ(cv()->Caption(), QStringLiteral("Date personale pentru : BALAN ION"));
                cv()->RenuntaClick();
            }
        });
        hub.ShowModal();
        EXPECT_EQ(hook.Shown(), (QStringList{"fMeniuPersonal", "fPersonal", "fCV"}));
    }
    fMeniuPersonal = nullptr;
}

// The card's buttons pressed by a program connected as each kind's own
// role: hiring, changing and deleting an employee are the personnel work
// (the administrator's and the personnel clerk's); the server takes the
// first write of each from those two and nothing from the others.
TEST_F(Fisa, EachKindOfLoginHiresChangesAndDeletesAsItsOwnRole)
{
    using namespace tabel_drepturi;
    const QString persoane = QStringLiteral("select count(*) || ' ' || max(id) from salarii0001.personal");
    const std::vector<ButonScris> butoane = {
        {"angajare", "AP---",
         [&](MessageScript&) {
             PeSectie(fPersonal, 1, [&] {
                 Tasta(fisa()->dbg, Qt::Key_Insert);
                 if (!fisa()->panel->isEnabled())
                     return;
                 Scrie(fisa()->DBEditNume, "NOU");
                 fisa()->navigator->Salveaza();
             });
         },
         persoane, true},
        {"modificare", "AP---",
         [&](MessageScript&) {
             PeSectie(fPersonal, 1, [&] {
                 ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
                 fisa()->navigator->ApasaButon(2);
                 if (!fisa()->panel->isEnabled())
                     return;
                 Scrie(Prenume(), "ANA " + dm->db->User.left(3).toUpper());
                 fisa()->navigator->Salveaza();
             });
         },
         QStringLiteral("select prenume from salarii0001.personal where id = 1"), true},
        {"stergere", "AP---",
         [&](MessageScript& m) {
             m.Answer(mrOk).Answer(mrOk);
             PeSectie(fPersonal, 1, [&] {
                 ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
                 Tasta(fisa()->dbg, Qt::Key_Delete);
             });
         },
         persoane, true},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        // BALAN back for each kind to delete.
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (2, 'BALAN', 'ION', '12', 1) "
                 "on conflict (id) do nothing");
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(rol, parola));
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare});
    }, butoane);
    dm->Logat = false;
}

// A name of blanks only (of any kind) names nobody: every file refuses
// him so ("campul NUME ...: lipseste"), so the card refuses him by the same
// rule where it is typed, names the field, keeps the input for the clerk to
// mend and writes nothing; so is a family name not typed at all. A first
// name not typed yet is left for later, as before. A name with blanks at
// its ends is a name, and is saved; a person saved with his first
// dependant is judged the same, and his dependant goes with him.
TEST_F(Fisa, ANameOfBlanksOnlyIsRefusedWhereItIsTyped)
{
    const QString refuz = QStringLiteral("Salariatul nu a fost salvat: campul %1 lipseste (este gol sau are doar spatii).");
    const struct {
        const char* ce;
        QString nume, prenume;
        QString mesaj;  // empty: saved
    } cazuri[] = {
        {"spaces", QStringLiteral("   "), QStringLiteral("ION"), refuz.arg(QStringLiteral("Nume"))},
        {"nothing typed", QString(), QStringLiteral("ION"), refuz.arg(QStringLiteral("Nume"))},
        {"a no-break and a thin space", QStringLiteral("\u00A0\u2009"), QStringLiteral("ION"),
         refuz.arg(QStringLiteral("Nume"))},
        {"a first name of a zero-width and an ideographic space", QStringLiteral("POPESCU"),
         QStringLiteral("\u200B\u3000"), refuz.arg(QStringLiteral("Prenume"))},
        {"blanks at the ends of a name", QStringLiteral(" POPESCU "), QStringLiteral("ION "), QString()},
        // Not typed yet, as the card always let the clerk leave it.
        {"no first name", QStringLiteral("POPESCUL"), QString(), QString()},
    };
    const QString inainte = Valoare("select count(*) from salarii0001.personal");
    for (const auto& c : cazuri) {
        mesaje = std::make_unique<MessageScript>();
        bool inEditare = false;
        PeSectie(fPersonal, 2, [&] {
            TfPersonal* f = fisa();
            Tasta(f->dbg, Qt::Key_Insert);
            Scrie(f->DBEditNume, c.nume);
            Scrie(Prenume(), c.prenume);
            Scrie(f->DBEditCnp, CnpPopescu);
            f->navigator->Salveaza();
            inEditare = f->panel->isEnabled();
            if (inEditare)
                f->navigator->Renunta();
        });
        if (c.mesaj.isEmpty()) {
            EXPECT_FALSE(inEditare) << c.ce;
            EXPECT_EQ(Valoare("select count(*) from salarii0001.personal where nume = $1 and coalesce(prenume, '') = $2",
                              {c.nume, c.prenume}),
                      QStringLiteral("1"))
                << c.ce;
            continue;
        }
        EXPECT_TRUE(inEditare) << c.ce;
        EXPECT_EQ(mesaje->Texts().value(0), c.mesaj) << c.ce;
        EXPECT_EQ(Valoare("select count(*) from salarii0001.personal"), inainte) << c.ce;
    }
    // Saved with his first dependant: refused all the same, nothing written.
    mesaje = std::make_unique<MessageScript>();
    const QString persoane = Valoare("select count(*) from salarii0001.personal");
    const QString coasigurati = Valoare("select count(*) from salarii0001.coasigurati");
    PeSectie(
        fPersonal, 2,
        [&] {
            TfPersonal* f = fisa();
            Tasta(f->dbg, Qt::Key_Insert);
            Scrie(f->DBEditNume, QStringLiteral(" \u00A0"));
            Scrie(Prenume(), QStringLiteral("ION"));
            Scrie(f->DBEditCnp, CnpAlbu);
            f->AdaugaCoasiguratClick();
            EXPECT_TRUE(f->panel->isEnabled());
            f->navigator->Renunta();
        },
        [&](TForm& n) {
            if (&n == fCoasigurati)
                Coasigurat("POPESCU", "MARIA");
        });
    EXPECT_EQ(mesaje->Texts().value(0), refuz.arg(QStringLiteral("Nume")));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.personal"), persoane);
    EXPECT_EQ(Valoare("select count(*) from salarii0001.coasigurati"), coasigurati)
        << Valoare("select string_agg(c::text, ' / ') from salarii0001.coasigurati c").toStdString();
}
