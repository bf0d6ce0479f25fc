// The employee's record as text: the labelled lines, the five lists and
// the walk to the previous and next employee.
#include "StateDb.h"

#include "personnel/uArataPersoana.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>
#include <QPushButton>

namespace {

TfArataPersoana* arata() { return dynamic_cast<TfArataPersoana*>(fArataPersoana); }

}  // namespace

class ArataPersoana : public StateDb {
protected:
    void SetUp() override
    {
        StateDb::SetUp();
        // POPESCU: a local councillor, 8 of 8 hours, in PRODUCTIE, with an
        // address of a street and a number, no inspectorate date, a
        // dependant, an allowance and leaves; ALBU next in the list.
        pg->exec("update salarii0001.personal set initiala = 'V', tip_contract = 6, tipcadru = 2, vechime_aa = 12,"
                 " vechime_ll = 3, strada = 'LALELELOR', nr = '5', nr_itm = '77', tarifarlamedie = true where id = 1;"
                 "insert into salarii0001.personal(id, nume, prenume, idsectie, tip_contract, tipcadru) values"
                 " (2, 'POPESCU', 'VASILE', 1, 0, 0);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, zileco) values"
                 " (1, 10, 2012, 2100, 0), (1, 3, 2012, 1900, 5), (1, 7, 2012, 2000, 10);"
                 "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip) values"
                 " (1, 'POPESCU', 'MARIA', '6150101400012', 2);"
                 "insert into salarii0001.sporuri(id, denumire) values (1, 'VECHIME');"
                 "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent) values (1, 1, 10, 2012, 15);"
                 // October 2012 is open: the window runs from November 2011.
                 "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, dela, panala, nrzile) values"
                 " (1, 10, 2011, 'A', '1', '2011-10-03', '2011-10-07', 5),"
                 " (1, 11, 2011, 'A', '2', '2011-11-07', '2011-11-13', 5),"
                 " (1, 3, 2012, 'A', '3', '2012-03-05', '2012-03-07', 3)");
        dm->tPersonal->Refresh();
        dm->tTipAct->Open();
        dm->tLocalitati->Open();
        dm->tJudete->Open();
    }

    // The dialog over the person, running `actiune` in it.
    void Detalii(int id, const std::function<void()>& actiune)
    {
        ASSERT_TRUE(dm->tPersonal->Locate("id", {id}));
        Arata(fArataPersoana, actiune);
    }

    static QString L(QLabel* l) { return l->text(); }
};

TEST_F(ArataPersoana, LinesOfTheRecord)
{
    Detalii(1, [&] {
        TfArataPersoana* a = arata();
        EXPECT_EQ(L(a->Label1), "POPESCU V ION");
        EXPECT_EQ(L(a->Label6), "Sectia: PRODUCTIE");
        EXPECT_EQ(L(a->CNP), "CNP: 1800101226709");
        EXPECT_EQ(L(a->marca), "Marca: 7");
        EXPECT_EQ(L(a->functia), "Functia: STRUNGAR");
        // The window shows the date in the Romanian form.
        EXPECT_EQ(L(a->Label5), "Data angajarii: 03.10.2011");
        EXPECT_EQ(L(a->Label2), "Data plecarii: ");
        EXPECT_EQ(L(a->Label3), "Tip contract: CONSILIERI LOCALI");
        // A standard employer has no staff types.
        EXPECT_EQ(L(a->Label4), "");
        // No health-insurance house: nothing after the caption.
        EXPECT_EQ(L(a->Label7), "Casa de asigurari: ");
        EXPECT_EQ(L(a->Label8), "Vechime: 12 ani si 3 luni.");
        EXPECT_EQ(L(a->Label12), "Act de identitate");
        EXPECT_EQ(L(a->Label18), "Adresa: Str. LALELELOR nr. 5");
        EXPECT_EQ(L(a->Label21), "ITM  numar 77 data ");
        EXPECT_EQ(L(a->Label11), "Norma: 8 ore din 8 ore.");
        EXPECT_EQ(L(a->Label10), " Salariul de incadrare: 2100");
        EXPECT_EQ(L(a->Label9), " Salariul negociat la norma medie :DA");
        // The leaves since November 2011: 5 + 3 working days; 7 + 3
        // calendar days (7 to 13 November, 5 to 7 March).
        EXPECT_EQ(L(a->ll1), "Total zile lucratoare - medical = 8");
        EXPECT_EQ(L(a->ll2), "Toal zile calendaristice - medial = 10");
        EXPECT_EQ(dm->qManevra->RecordCount(), 2);
        EXPECT_EQ(dm->qManevra->FieldByName("zilecalendaristice").AsInteger(), 7);
        // Holiday of this year: March 5 days, July 10.
        TZQuery* co = dm->qManevra3;
        ASSERT_EQ(co->RecordCount(), 2);
        co->First();
        EXPECT_EQ(co->FieldByName("den_luna").AsString(), "Martie");
        co->Next();
        EXPECT_EQ(co->FieldByName("zileco").AsInteger(), 10);
        EXPECT_EQ(dm->qManevra2->FieldByName("tip").AsString(), "Copii");
        EXPECT_EQ(dm->qManevra2->FieldByName("nume").AsString(), "POPESCU MARIA");
        EXPECT_EQ(dm->qPersoaneSporuri->FieldByName("denumire").AsString(), "VECHIME");
        a->j4->click();
    });
    for (TZQuery* q : {dm->qManevra, dm->qManevra2, dm->qManevra3, dm->qPersoaneSporuri, dm->qPersoaneConturi})
        EXPECT_FALSE(q->Active()) << q->Name.toStdString();
}

TEST_F(ArataPersoana, StaffTypeOfSchoolsAndTheWalkThroughTheList)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 1");
    dm->tPersonal->SetFilter("idsectie = '1'");
    dm->tPersonal->SetFiltered(true);
    Detalii(1, [&] {
        TfArataPersoana* a = arata();
        EXPECT_EQ(L(a->Label4), "Tip salariat: Personal didactic-auxiliar");
        // The first of the list stays where it is.
        const QString primul = dm->tPersonal->FieldByName("id").AsString();
        a->PrimaClick();
        a->PrimaClick();
        EXPECT_EQ(dm->tPersonal->FieldByName("id").AsString(), primul);
        // ALBU: contract 0 and no staff type; no row of the month.
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        a->AfiseazaPersoana();
        EXPECT_EQ(L(a->Label3), "Tip contract: ");
        EXPECT_EQ(L(a->Label4), "Tip salariat: ");
        EXPECT_EQ(L(a->Label10), " Salariul de incadrare: ");
        EXPECT_EQ(L(a->ll1), "Total zile lucratoare - medical = 0");
        EXPECT_EQ(L(a->ll2), "Toal zile calendaristice - medial = 0");
        EXPECT_EQ(dm->qManevra->RecordCount(), 0);
        // The last of the list stays where it is too.
        dm->tPersonal->Last();
        const QString ultimul = dm->tPersonal->FieldByName("id").AsString();
        a->UltimaClick();
        EXPECT_EQ(dm->tPersonal->FieldByName("id").AsString(), ultimul);
    });
    dm->tPersonal->SetFiltered(false);
    dm->tPersonal->SetFilter(QString());
}
