// The monthly deductions and net rights of a section's employees, a line at
// a time, each changed or deleted by its own id; the "mandat" mark is
// offered to universities and otherwise left as stored.
#include "DrepturiDb.h"

#include "components/uQuenorGrid.h"

class Retineri : public DrepturiDb {};

TEST_F(Retineri, ADeductionLineIsAddedChangedAndDeletedWithItsMessages)
{
    int pas = 0;
    Arata(
        fPersoanaRetineri,
        [&] {
            TfPersoanaRetineri* f = retineri();
            EXPECT_EQ(f->Caption(), QStringLiteral("Retineri salariati"));
            Editeaza(f->dbg, 1);
            EXPECT_EQ(f->Caption(), QStringLiteral("Retineri pentru : ALBU ANA"));
            EXPECT_TRUE(f->j1->isVisibleTo(f));
            EXPECT_FALSE(f->b2->isEnabled());
            Tasta(f->DBLookupListBox1, Qt::Key_Insert);  // refused without an item, then CHIRIE
            EXPECT_TRUE(f->b2->isEnabled());
            mesaje->Answer(mrYes);
            Tasta(f->DBLookupListBox1, Qt::Key_Return);  // modified
            mesaje->Answer(mrOk);
            Tasta(f->DBLookupListBox1, Qt::Key_Delete);
            EXPECT_FALSE(f->b2->isEnabled());
            EXPECT_FALSE(f->b3->isEnabled());
            // Enter on the empty list leaves the person.
            Tasta(f->DBLookupListBox1, Qt::Key_Return);
            EXPECT_EQ(f->Caption(), QStringLiteral("Retineri salariati"));
            EXPECT_FALSE(f->j1->isVisibleTo(f));
            EXPECT_TRUE(f->dbg->isEnabled());
        },
        [&](TForm&) {
            TfProcentSpor* d = fProcentSpor;
            EXPECT_TRUE(d->PentruRetineri);
            EXPECT_FALSE(d->DBEdit3->isVisibleTo(d));  // no date for deductions
            EXPECT_FALSE(d->DBCheckBox1->isVisibleTo(d));
            if (pas++ == 0) {
                EXPECT_EQ(d->Label4->text(), QStringLiteral("Retineri:"));
                Linie(QString(), "0", "300");  // Enter in "Suma:" accepts
                EXPECT_EQ(d->ModalResult(), mrNone);
                Linie("CHIRIE", "0", "300");
                EXPECT_EQ(d->ModalResult(), mrOk);
                ASSERT_EQ(dm->tPersoaneRetineri->State(), dsInsert);
                EXPECT_FALSE(dm->tPersoaneRetineri->FieldByName("mandat").AsBoolean());
            } else {
                EXPECT_EQ(d->spor->text(), QStringLiteral("CHIRIE"));
                Linie(QString(), "0", "350");
            }
        });
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{"Alegeti retinerea !", "Doriti modificarea retinerii?", "Doriti stergerea retinerii?"}));
    EXPECT_EQ(Valoare("select count(*) from salarii0001.persoaneretineri"), QStringLiteral("0"));
}

// The line is changed on its own id: the list's second line, not the
// person's first line of the month; a twin is refused in the dialog.
TEST_F(Retineri, TheLineChangedIsTheOneShownAndATwinIsRefused)
{
    pg->exec("insert into salarii0001.persoaneretineri(id, idpers, idretinere, luna, anul, procent, suma, mandat) values"
             " (21, 1, 2, 10, 2012, 0, 50, false), (22, 1, 1, 10, 2012, 0, 300, false);"
             "select setval('salarii0001.persoaneretineri_id_seq', 22)");
    Citeste();
    int pas = 0;
    Arata(
        fPersoanaRetineri,
        [&] {
            TfPersoanaRetineri* f = retineri();
            Editeaza(f->dbg, 1);
            ASSERT_EQ(dm->qPersoaneRetineri->RecordCount(), 2);  // CHIRIE (22), PRIMA NETA (21)
            dm->qPersoaneRetineri->Last();
            f->JvXPButton2Click();
            mesaje->Answer(mrYes);  // the twin refused is dropped by Esc
            f->JvXPButton1Click();
        },
        [&](TForm&) {
            TfProcentSpor* d = fProcentSpor;
            if (pas++ == 0) {
                EXPECT_EQ(d->spor->text(), QStringLiteral("PRIMA NETA"));
                Linie(QString(), "0", "75");
            } else {
                Linie("CHIRIE", "0", "10");
                EXPECT_EQ(d->ModalResult(), mrNone);
                Tasta(d->DBEdit1, Qt::Key_Escape);
            }
        });
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Salariatul are deja aceasta retinere in luna curenta !",
                                            "Modificarile facute nu sunt salvate.\nInchideti fara salvare?"}));
    EXPECT_EQ(Randuri("id, idretinere, suma", "persoaneretineri"), QStringLiteral("21 2 75, 22 1 300"));
}

// Outside universities the mark is not shown, and a line keeps the mark it
// has when it is changed; universities see and set it.
TEST_F(Retineri, TheMandatMarkIsShownToUniversitiesAndOtherwiseKeptAsStored)
{
    pg->exec("insert into salarii0001.persoaneretineri(id, idpers, idretinere, luna, anul, procent, suma, mandat) values"
             " (31, 1, 1, 10, 2012, 0, 300, true), (32, 2, 1, 10, 2012, 0, 300, false)");
    Citeste();
    struct Caz {
        int tipsalarizare;
        int idpers;
        bool arata;
    };
    for (const Caz c : {Caz{0, 1, false}, Caz{3, 2, true}}) {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1").arg(c.tipsalarizare));
        dm->tParametrii->Refresh();
        Arata(
            fPersoanaRetineri,
            [&] {
                Editeaza(retineri()->dbg, c.idpers);
                retineri()->JvXPButton2Click();
            },
            [&](TForm&) {
                TfProcentSpor* d = fProcentSpor;
                EXPECT_EQ(d->DBCheckBox1->isVisibleTo(d), c.arata);
                if (c.arata)
                    d->DBCheckBox1->click();
                Linie(QString(), "0", "250");
            });
    }
    EXPECT_EQ(Randuri("id, suma, mandat", "persoaneretineri"), QStringLiteral("31 250 t, 32 250 t"));
}

// An allowance line never shows the mark, not even for universities.
TEST_F(Retineri, AnAllowanceLineNeverShowsTheMandatMark)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 3");
    Citeste();
    Arata(
        fPersonalDrepturiBanesti,
        [&] {
            Editeaza(drepturi()->dbg, 1);
            drepturi()->b1Click();
        },
        [&](TForm&) {
            EXPECT_FALSE(fProcentSpor->DBCheckBox1->isVisibleTo(fProcentSpor));
            fProcentSpor->SetModalResult(mrCancel);
        });
    EXPECT_EQ(Valoare("select count(*) from salarii0001.persoanesporuri"), QStringLiteral("0"));
}
