// The decisions and additional acts windows: adding, changing and deleting
// rows through their panels, the fields a technical-unemployment decision
// remembers, the list following the employee, and the values of each
// document read back from its work copy.
#include "DocumenteDb.h"
#include "components/uQuenorGrid.h"
#include "documents/uPersonalDecizii.h"
#include "documents/ufActe_aditionale.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "tests/support/Taste.h"

#include <QPushButton>
#include <QStackedWidget>

namespace {

// The cast is unchecked, so it holds as long as the global pointer really refers to this window
// type. The pointer is read again at each call, so nothing is kept between tests.
TfPersonalDecizii* dec() { return static_cast<TfPersonalDecizii*>(fPersonalDecizii); }
TfActe_aditionale* acte() { return static_cast<TfActe_aditionale*>(fActe_aditionale); }

// Types into a field as the clerk does, the field written as on leaving it.
void Scrie(TDBEdit* e, const QString& text)
{
    // setText changes the control alone. UpdateRecord then passes the text on to the field, which
    // the checks on tDecizii and the saved rows depend on.
    e->setText(text);
    e->UpdateRecord();
}

// Chooses the decision kind by its place in the list: 0 is "Somaj tehnic" and brings up the sst
// page, 1 is "Suspendare" and brings up the suspendare page.
void Tip(int index)
{
    // Qt does not emit activated() when code changes the index, only when a user picks an entry.
    // The signal is therefore sent by hand after the index is set, so that handlers connected to
    // it run with the new choice in place.
    dec()->combo->setCurrentIndex(index);
    Q_EMIT dec()->combo->activated(index);
}

}  // namespace

// Fixture for both windows, decisions and additional acts; In takes the window as a parameter so
// that the tests share one way of showing it and answering its dialogs.
class Decizii : public DocumenteDb {
protected:
    // Shows the window, runs `actiune` in it; the edit window answers Cancel.
    std::vector<Previzualizare> In(TForm* ecran, const std::function<void()>& actiune, int fisa = mrCancel)
    {
        // The inner function answers the dialogs that open while the window is shown. The edit
        // window gets `fisa`, any other dialog Cancel, so nothing waits for a user. With mrOk the
        // document goes on to its preview, which comes back in the returned vector.
        return ArataCuPrevizualizari(ecran, actiune, [fisa](TForm& d) {
            if (&d == fFisa)
                Poza(d);
            d.SetModalResult(&d == fFisa ? fisa : mrCancel);
        });
    }

    // Asks the database directly instead of going through the datasets of dm, so a check made with
    // it sees what was really stored and not a value still held by a control or a record being
    // edited.
    QString Sql(const QString& s) { return pg->scalar(s); }
};

// Follows one company decision through the window: typed for person 1, offered to person 2, then
// forgotten once person 2's row is saved as another kind. The steps depend on each other, since
// what is remembered comes from the row saved just before.
TEST_F(Decizii, AddModifyDeleteAndTheRememberedCompanyDecision)
{
    In(fPersonalDecizii, [&] {
        Persoana(1);
        dec()->j_adauga->click();
        EXPECT_TRUE(dec()->panel->isVisibleTo(dec()));
        // While a row is being typed the button bar is disabled, so no second addition, change or
        // deletion can be started from it until j1 or j2 ends this one.
        EXPECT_FALSE(dec()->panel_butoane->isEnabled());
        Scrie(dec()->nr, "12");
        Scrie(dec()->data, "1/3/2012");
        Tip(0);
        EXPECT_EQ(dec()->pg->currentWidget(), dec()->sst);
        Scrie(dec()->nr_dc, "7");
        Scrie(dec()->data_dc, "28/2/2012");
        Scrie(dec()->activitate_suspendata, "productie");
        Scrie(dec()->dela_sst, "1/3/2012");
        Scrie(dec()->panala_sst, "5/3/2012");
        // entering the day count with none given: 1 to 5 March, both ends
        dec()->DBEdit7Enter();
        // j1 saves the row and hides the panel; j2, used further down, drops it.
        dec()->j1->click();
        EXPECT_FALSE(dec()->panel->isVisibleTo(dec()));
        EXPECT_EQ(dm->qDecizii->RecordCount(), 1);

        // the next employee: his own (empty) list, and the company decision
        // offered again
        Persoana(2);
        EXPECT_EQ(dm->qDecizii->RecordCount(), 0);
        dec()->j_adauga->click();
        // Read from tDecizii, the record now being added, whereas qDecizii is the list of the
        // employee's saved rows and is still empty here.
        EXPECT_EQ(dm->tDecizii->FieldByName("nr_dc").AsString(), QStringLiteral("7"));
        EXPECT_EQ(dm->tDecizii->FieldByName("data_dc").AsString(), QStringLiteral("28/2/2012"));
        EXPECT_EQ(dm->tDecizii->FieldByName("activitate_suspendata").AsString(), QStringLiteral("productie"));
        // saved as a suspension, the company decision is cleared
        Scrie(dec()->nr, "13");
        // The kind is switched after the company decision has already been copied into the new
        // record, so this covers clearing values that are present, not just leaving blank fields
        // blank.
        Tip(1);
        EXPECT_EQ(dec()->pg->currentWidget(), dec()->suspendare);
        Scrie(dec()->dela_suspendare, "10/3/2012");
        Scrie(dec()->panala_suspendare, "12/3/2012");
        dec()->j1->click();
        // and the next addition copies nothing
        dec()->j_adauga->click();
        EXPECT_EQ(dm->tDecizii->FieldByName("nr_dc").AsString(), QString());
        // Dropping the addition leaves the count at 1: the suspension saved above is the one row
        // of person 2.
        dec()->j2->click();
        EXPECT_EQ(dm->qDecizii->RecordCount(), 1);
    });
    EXPECT_EQ(Sql("select concat_ws('|', nr, data, tip, nr_dc, data_dc, activitate_suspendata, nr_zile, dela, panala) "
                  "from salarii0001.personal_decizii where idpers = 1"),
              QStringLiteral("12|2012-03-01|Somaj tehnic|7|2012-02-28|productie|5|2012-03-01|2012-03-05"));
    // concat_ws skips nulls but keeps empty strings, so the three bars in a row show that nr_dc
    // and activitate_suspendata were stored as empty text. The "t" shows that data_dc holds a date
    // and that it is no longer the remembered 28 February.
    EXPECT_EQ(Sql("select concat_ws('|', nr, tip, nr_dc, activitate_suspendata, data_dc <> '2012-02-28', dela, panala) "
                  "from salarii0001.personal_decizii where idpers = 2"),
              QStringLiteral("13|Suspendare|||t|2012-03-10|2012-03-12"));

    // closed and shown again: nothing remembered; modify the first decision,
    // then delete it (Cancel keeps it, OK deletes it)
    In(fPersonalDecizii, [&] {
        Persoana(1);
        dec()->j_adauga->click();
        EXPECT_EQ(dm->tDecizii->FieldByName("nr_dc").AsString(), QString());
        dec()->j2->click();
        dec()->j_modifica->click();
        Scrie(dec()->nr, "12bis");
        dec()->j1->click();
        // The answer is set before the click because the question is asked, and must be answered,
        // while the click is still running.
        mesaje->Answer(mrCancel);
        dec()->j_sterge->click();
        EXPECT_EQ(dm->qDecizii->RecordCount(), 1);
        mesaje->Answer(mrOk);
        dec()->j_sterge->click();
        EXPECT_EQ(dm->qDecizii->RecordCount(), 0);
        // with no decision, Modifica and Sterge do nothing
        dec()->j_modifica->click();
        EXPECT_FALSE(dec()->panel->isVisibleTo(dec()));
    });
    EXPECT_EQ(Sql("select count(*) from salarii0001.personal_decizii where idpers = 1"), QStringLiteral("0"));
    // Two deletions were asked for, one refused and one accepted, and each put the question once.
    // Equality with the whole list also proves that saving, changing and dropping rows gave no
    // message.
    EXPECT_EQ(mesaje->Texts(), QStringList(2, QStringLiteral("Doriti stergerea inregistrarii curente?")));
}

TEST_F(Decizii, DayCountIsOnlyProposedWhenNoneIsGiven)
{
    In(fPersonalDecizii, [&] {
        Persoana(1);
        dec()->j_adauga->click();
        Tip(0);
        Scrie(dec()->dela_sst, "1/3/2012");
        Scrie(dec()->panala_sst, "5/3/2012");
        dec()->DBEdit7Enter();
        // Both ends count: 5 - 1 + 1 = 5.
        EXPECT_EQ(dm->tDecizii->FieldByName("nr_zile").AsInteger(), 5);  // 1..5 March
        Scrie(dec()->panala_sst, "20/3/2012");
        dec()->DBEdit7Enter();
        // The new period, 1 to 20 March, would give 20 days. The count already holds 5, so
        // entering the field again leaves it alone and a number given by the clerk is not
        // overwritten.
        EXPECT_EQ(dm->tDecizii->FieldByName("nr_zile").AsInteger(), 5);
        // the kind is chosen from the list: nothing can be typed there
        EXPECT_FALSE(dec()->combo->isEditable());
        dec()->j2->click();
    });
}

// "Somaj tehnic" fills decizietrelmax.rtf, the other kinds fill decizie.rtf, and both leave their
// result in raport.rtf. The rows also cover null dates, a missing company decision and a day count
// of 0.
TEST_F(Decizii, EachKindPrintsItsTemplateWithItsValues)
{
    // The ids are given explicitly so that each row can be found again with Locate. The braces in
    // the first row's activity are group marks in RTF, so that text comes back whole only if they
    // are escaped when written into the document.
    pg->exec("insert into salarii0001.personal_decizii(id, idpers, nr, data, tip, nr_dc, data_dc, activitate_suspendata, "
             "nr_zile, dela, panala) values "
             "(1, 1, '12', '2012-03-01', 'Somaj tehnic', '7', '2012-02-28', 'productie {linia 2}', 5, '2012-03-01', "
             "'2012-03-05'),"
             "(2, 2, '13', '2012-03-09', 'Somaj tehnic', '8', '2012-02-28', 'x', 3, '2012-03-10', '2012-03-12'),"
             "(3, 3, '14', '2012-03-09', 'Somaj tehnic', '9', null, null, 0, null, null),"
             "(4, 1, '15', '2012-04-02', 'Suspendare', '', '2012-04-02', '', 0, '2012-03-01', '2012-03-05'),"
             "(5, 1, '16', '2012-04-03', 'Incetare', '', '2012-04-03', '', 0, '2012-04-30', null)");
    Sablon("decizietrelmax.rtf", L({"v01", "v02", "v03", "v04", "v05", "v06", "v07", "v08", "v09", "v10", "v11", "v12",
                                    "v13", "v14", "v15", "v16", "v17", "v18", "v19", "v20", "v21", "v22", "v23", "v03"}));
    // The tokens repeated at the end test how often each is filled: v03 is filled in both places,
    // while the second v01 stays as it is in the document.
    Sablon("decizie.rtf", L({"v01", "v02", "v03", "v04", "v05", "v06", "v07", "v08", "v09", "v10", "v11", "v12", "v13",
                             "v14", "v03", "v01"}));
    // The employee is chosen first because qDecizii holds the rows of the employee shown, and
    // Locate searches among those. The values are read before returning, since the next listing
    // writes the same raport.rtf. The ASSERT sits in the inner function because GoogleTest allows
    // it only where nothing is returned.
    const auto listeaza = [&](int idpers, int id) {
        In(fPersonalDecizii, [&] {
            Persoana(idpers);
            ASSERT_TRUE(dm->qDecizii->Locate("id", {id}));
            dec()->j_listare->click();
        });
        return Valori("raport.rtf");
    };
    // Values stand in token order, so place 19 is the occupation, 20 its code, 21 the number of
    // days and 22 the period. The checks on the next two employees pick out these places.
    EXPECT_EQ(listeaza(1, 1),
              L({"12", "1/3/2012", "Ion Director", "S.C. FIRMA TEST S.R.L.", "Arad", "Lunga", "10", "ARAD", "J02/55/2001",
                 "1234567", "7", "28/2/2012", "productie {linia 2}", "44", "A", "1205", "16/3/2010", "POPESCU ȘTEFAN",
                 "1800101020011", "Contabil sef", "999001", "5", "1/3/2012 - 5/3/2012", "Ion Director"}));
    // no occupation code: the function written on the card, no code
    const QStringList ana = listeaza(2, 2);
    EXPECT_EQ(ana.mid(19, 2), L({"SOFER", ""}));
    // a code that names no occupation: none, and code 0; empty dates print empty
    const QStringList dan = listeaza(3, 3);
    // With both dates null the period shrinks to its dash, while the day count still prints its
    // stored 0.
    EXPECT_EQ(dan.mid(19, 4), L({"", "0", "0", "-"}));
    EXPECT_EQ(dan.value(11), QString());
    // a suspension of 1 to 5 March: five days, as the day count counts them
    EXPECT_EQ(listeaza(1, 4),
              L({"15", "2/4/2012", "Ion Director", "S.C. FIRMA TEST S.R.L.", "suspenda", "44", "A", "1205", "16/3/2010",
                 "POPESCU ȘTEFAN", "1800101020011", "Contabil sef", "pentru 5zile, in perioada 1/3/2012 - 5/3/2012",
                 "ARAD", "Ion Director", "v01"}));
    // The combo was not touched here: the page follows the kind of the decision the list stands
    // on.
    EXPECT_EQ(dec()->pg->currentWidget(), dec()->suspendare);
    EXPECT_EQ(listeaza(1, 5).mid(4, 1), L({"inceteaza"}));
    // Place 12 is the period text. A termination has a start date and no end, so it gets the
    // "incepand cu data de" wording instead of a number of days and two dates.
    EXPECT_EQ(listeaza(1, 5).value(12), QStringLiteral("incepand cu data de 30/4/2012"));
    EXPECT_EQ(dec()->pg->currentWidget(), dec()->incetare);
    // an employee without decisions: the termination template, empty values
    EXPECT_EQ(Valori("raport.rtf").size(), 16);
    // The row is deleted behind the window's back, directly in the database, so Reciteste has to
    // run before the button for the list to be seen as empty.
    In(fPersonalDecizii, [&] {
        Persoana(3);
        pg->exec("delete from salarii0001.personal_decizii where idpers = 3");
        dec()->Reciteste();
        dec()->j_listare->click();
    });
    // The director and the company do not come from the decision, so they are still filled. The
    // number and date are empty, and a missing kind takes the termination wording.
    EXPECT_EQ(Valori("raport.rtf").mid(0, 5), L({"", "", "Ion Director", "S.C. FIRMA TEST S.R.L.", "inceteaza"}));
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join('\n').toStdString();
}

TEST_F(Decizii, DecisionPreviewHasTheHeaderWithoutLogos)
{
    SabloaneLivrate();
    pg->exec("insert into salarii0001.personal_decizii(idpers, nr, data, tip, dela, panala) values "
             "(1, '15', '2012-04-02', 'Suspendare', '2012-03-01', '2012-03-05')");
    // mrOk lets the document pass the edit window and reach the preview; the Cancel used by
    // default would leave this vector empty.
    const auto p = In(
        fPersonalDecizii,
        [&] {
            Persoana(1);
            dec()->j_listare->click();
        },
        mrOk);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].raport, QStringLiteral("qAdeverinta"));
    EXPECT_EQ(p[0].Text("adresa"), QStringLiteral("Str.Lunga, Nr. 10, Tel. 0257111222"));
    const QString text = TextDocument(p[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Se suspenda contractul"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("pentru 5zile, in perioada 1/3/2012 - 5/3/2012")));
    EXPECT_TRUE(text.contains(QStringLiteral("instanța competentă"))) << text.toStdString();
}

TEST_F(Decizii, EscapeStepsBackFromTheRowsToTheEmployeesAndThenCloses)
{
    // `ecran` and `f` are the same window seen through two types: the form that In shows, and the
    // common base that holds the lists, buttons and panel. `tabel` is the table that must stay
    // empty.
    struct Fereastra {
        TForm* ecran;
        documents::RanduriPersoana* f;
        const char* tabel;
    };
    for (const Fereastra& w : {Fereastra{fPersonalDecizii, dec(), "personal_decizii"},
                               Fereastra{fActe_aditionale, acte(), "personal_acte_aditionale"}}) {
        // The same checks run for both windows, so a failure names the one it belongs to.
        SCOPED_TRACE(w.ecran->Name.toStdString());
        auto* f = w.f;
        // From the employees: closed at once.
        In(w.ecran, [&] {
            Persoana(1);
            f->dbg->setFocus();
            testsupport::ApasaTasta(*f, Qt::Key_Escape);
            EXPECT_FALSE(f->Showing());
        });
        // From the employee's rows and from the bar: back to the employees,
        // and the next Escape closes.
        for (QWidget* control : std::initializer_list<QWidget*>{f->dbg_decizii, f->j_listare}) {
            // Each starting point needs a fresh showing, because the second Escape has closed the
            // window.
            In(w.ecran, [&] {
                Persoana(1);
                control->setFocus();
                testsupport::ApasaTasta(*f, Qt::Key_Escape);
                EXPECT_TRUE(f->Showing());
                EXPECT_EQ(f->focusWidget(), f->dbg);
                testsupport::ApasaTasta(*f, Qt::Key_Escape);
                EXPECT_FALSE(f->Showing());
            });
        }
        // A row being typed: the first Escape drops it and brings the rows
        // back, then the employees, then the window closes; nothing written.
        In(w.ecran, [&] {
            Persoana(1);
            f->j_adauga->click();
            // Adding a row must put the cursor in one of the panel's fields. The field is found
            // through the focus, not by name, so the code serves both windows, whose panels
            // differ.
            auto* camp = qobject_cast<QLineEdit*>(f->focusWidget());
            ASSERT_NE(camp, nullptr);
            ASSERT_TRUE(f->panel->isAncestorOf(camp));
            // The text is set without UpdateRecord, as for a clerk still inside the field, so
            // Escape meets a value not yet passed on to the record.
            camp->setText(QStringLiteral("1/3/2012"));
            testsupport::ApasaTasta(*f, Qt::Key_Escape);
            EXPECT_TRUE(f->Showing());
            EXPECT_FALSE(f->panel->isVisibleTo(f));
            EXPECT_EQ(f->focusWidget(), f->dbg_decizii);
            testsupport::ApasaTasta(*f, Qt::Key_Escape);
            EXPECT_EQ(f->focusWidget(), f->dbg);
            testsupport::ApasaTasta(*f, Qt::Key_Escape);
            EXPECT_FALSE(f->Showing());
        });
        EXPECT_EQ(Sql(QStringLiteral("select count(*) from salarii0001.%1").arg(QLatin1String(w.tabel))),
                  QStringLiteral("0"));
    }
    // An empty table alone would not prove that the addition was dropped, since a record could
    // still be open for insertion. Both tables must have left that state.
    EXPECT_FALSE(dm->tDecizii->State() == dsInsert || dm->tActe_aditionale->State() == dsInsert);
}

// ---- additional acts ---------------------------------------------------------------

TEST_F(Decizii, ActsAreAddedChangedAndDeletedForTheEmployeeShown)
{
    // Switching to person 2 and back shows that the list holds the acts of the employee shown;
    // returning to person 1 also puts the change and the refused deletion on his act.
    In(fActe_aditionale, [&] {
        Persoana(1);
        acte()->j_adauga->click();
        Scrie(acte()->data, "1/4/2012");
        Scrie(acte()->dela, "1/5/2012");
        Scrie(acte()->salariuvechi, "1500");
        Scrie(acte()->salariunou, "1600");
        acte()->j1->click();
        EXPECT_EQ(dm->qActe_aditionale->RecordCount(), 1);
        Persoana(2);
        EXPECT_EQ(dm->qActe_aditionale->RecordCount(), 0);
        Persoana(1);
        acte()->j_modifica->click();
        Scrie(acte()->conformcu, "CCM 2012");
        acte()->j1->click();
        mesaje->Answer(mrCancel);
        acte()->j_sterge->click();
        EXPECT_EQ(dm->qActe_aditionale->RecordCount(), 1);
    });
    // The changed act keeps what was typed when it was added, with just conformcu new. Dates are
    // typed day first: 1/4/2012 is stored as 2012-04-01.
    EXPECT_EQ(Sql("select concat_ws('|', idpers, data, conformcu, dela, salariuvechi, salariunou) from "
                  "salarii0001.personal_acte_aditionale"),
              QStringLiteral("1|2012-04-01|CCM 2012|2012-05-01|1500|1600"));
    In(fActe_aditionale, [&] {
        Persoana(1);
        mesaje->Answer(mrOk);
        acte()->j_sterge->click();
        EXPECT_EQ(dm->qActe_aditionale->RecordCount(), 0);
    });
    EXPECT_EQ(Sql("select count(*) from salarii0001.personal_acte_aditionale"), QStringLiteral("0"));
}

TEST_F(Decizii, ActPrintsARaiseOrACutWithItsClauses)
{
    // id 1: a raise with a legal basis; 2: equal salaries (a cut); 3: a cut
    pg->exec("insert into salarii0001.personal_acte_aditionale(id, idpers, data, conformcu, dela, salariuvechi, "
             "salariunou, altemodificari) values (1, 1, '2012-04-01', 'CCM 2012', '2012-05-01', 1500, 1600, ''), "
             "(2, 1, '2012-06-01', null, '2012-07-01', 1500, 1500, 'program redus'), "
             "(3, 2, '2012-06-01', '', '2012-07-01', 1600, 1500, null)");
    // The tokens are not in numeric order, so the places used below are these: 9 is v22, the legal
    // basis; 11 is v18, the verb; 14 is v21, the other changes; 15 is v24, the number of copies.
    // At the end v02 and v05 are filled a second time, v04 is not.
    Sablon("act_aditional.rtf", L({"v01", "v02", "v03", "v04", "v05", "v06", "v14", "v15", "v16", "v22", "v17", "v18",
                                   "v19", "v20", "v21", "v24", "v23", "v02", "v05", "v04"}));
    const auto listeaza = [&](int idpers, int id) {
        In(fActe_aditionale, [&] {
            Persoana(idpers);
            ASSERT_TRUE(dm->qActe_aditionale->Locate("id", {id}));
            acte()->j_listare->click();
        });
        return Valori("raport.rtf");
    };
    const QString lege = QStringLiteral("prevederilor Legii 53/2003 art.41(1) si(3)");
    const QString trei = QStringLiteral("trei exemplare, cate unul pentru fiecare parte (unul pentru salariat, unul "
                                        "angajatorului si unul la I.T.M.)");
    const QString doua = QStringLiteral("doua exemplare, cate unul pentru fiecare parte (unul pentru salariat si unul "
                                        "angajatorului)");
    // The commission percentage decides the number of copies: 0.75 gives three, one of them for
    // the I.T.M., while 0.5 and 0, set further down, give two. The update goes straight to the
    // database, so tParametrii is read again before listing.
    pg->exec("update salarii0001.parametri set procentcomisionitm = 0.75 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    EXPECT_EQ(listeaza(1, 1),
              QStringList({"1/4/2012", "S.C. FIRMA TEST S.R.L.", "Arad Str. Lunga nr.10, ARAD", "1234567",
                           "POPESCU ȘTEFAN", "localitatea Arad str.Mărășești nr.5 et.2 ap.7 judet ARAD", "AR", "123456",
                           "1800101020011", "Conform prevederilor CCM 2012 precum si " + lege, "1/5/2012", "majoreaza",
                           "1500", "1600", "-", trei, "Ion Director", "S.C. FIRMA TEST S.R.L.", "POPESCU ȘTEFAN",
                           "v04"}));
    pg->exec("update salarii0001.parametri set procentcomisionitm = 0.5 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    const QStringList egale = listeaza(1, 2);
    EXPECT_EQ(egale.value(9), "Conform " + lege);
    // 1500 against 1500 is not a raise: "majoreaza" needs a new salary strictly above the old one.
    EXPECT_EQ(egale.value(11), QStringLiteral("micsoreaza"));
    EXPECT_EQ(egale.value(14), QStringLiteral("program redus"));
    EXPECT_EQ(egale.value(15), doua);
    // no street, number or other part: only the locality and the county,
    // whose catalogue row is missing
    pg->exec("update salarii0001.parametri set procentcomisionitm = 0 where luna = 10 and anul = 2012;"
             "update scheme_salarii set strada = '', nr = '' where nume = 'salarii0001'");
    Reciteste({dm->tParametrii});
    // The street and number belong to the company's row in scheme_salarii, not to parametri, so
    // the company is chosen again as well.
    Firma("salarii0001");
    const QStringList ana = listeaza(2, 3);
    // The company's address keeps its "Str." and "nr." labels when the values are empty. The
    // employee's address, checked next, leaves out the label with the missing part, except for
    // "judet".
    EXPECT_EQ(ana.value(2), QStringLiteral("Arad Str. nr., ARAD"));
    EXPECT_EQ(ana.value(5), QStringLiteral("localitatea Pecica judet"));
    // An empty conformcu, as in this act, gives the same short wording as the null one in act 2.
    EXPECT_EQ(ana.value(9), "Conform " + lege);
    EXPECT_EQ(ana.value(11), QStringLiteral("micsoreaza"));
    EXPECT_EQ(ana.value(15), doua);
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join('\n').toStdString();
}
