// The salary raise of 2010 through the hub's tile, with the shared section
// and employee checklists.
#include "SetariDb.h"
#include "tests/support/ArataModal.h"

#include "settings/Majorare2010.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"

class Majorare : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        new TfCereSectii(nullptr);
        new TfCereSalariat(nullptr);
        // Persons 4 and 5 have no June 2010 salary, only a September one.
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1), (2, 'PRODUCTIE', 1),"
                 " (3, 'PASIVI', 0);"
                 "insert into salarii0001.personal(id, nume, idsectie) values (1, 'A', 1), (2, 'B', 1), (3, 'C', 2),"
                 " (4, 'D', 2), (5, 'E', 1);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values"
                 " (1, 6, 2010, 1000), (2, 6, 2010, 700), (3, 6, 2010, 2000), (4, 9, 2010, 1500), (5, 9, 2010, 1500),"
                 " (1, 10, 2012, 5000), (2, 10, 2012, 5000), (3, 10, 2012, 5000), (4, 10, 2012, 5000),"
                 " (5, 10, 2012, 5000);"
                 "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, suma) values"
                 " (1, 1, 10, 2012, 100), (2, 1, 10, 2012, 101), (4, 1, 10, 2012, 100), (1, 1, 9, 2012, 100)");
        Reciteste({dm->tSectii, dm->tPersonal});
    }
    void TearDown() override
    {
        delete fCereSalariat;
        delete fCereSectii;
        SetariDb::TearDown();
    }
    // Runs the tile with the lines of the section list to tick and, when
    // the employee list shows, the lines to tick there.
    void Majoreaza(const QList<int>& sectii, const QList<int>& persoane)
    {
        mesaje->Answer(mrOk);
        ModalAsteptat hook([&](TForm& f) {
            auto* bife = &f == fCereSectii ? fCereSectii->jclb : fCereSalariat->jclb;
            for (int linie : &f == fCereSectii ? sectii : persoane)
                bife->SetBifat(linie, true);
            f.SetModalResult(mrOk);
        });
        // The tile's key "B".
        static_cast<TfOperatiiBancaDate*>(fOperatiiBancaDate)->ActionList1->Find("QuenorButton11Action")->Execute();
        aratate = hook.Shown();
    }
    QString Salarii()
    {
        return pg->scalar("select string_agg(idpers || '=' || tarifar, ' ' order by idpers) from salarii0001.salarizare "
                          "where luna = 10 and anul = 2012");
    }
    QString Sporuri()
    {
        return pg->scalar("select string_agg(idpers || '=' || suma, ' ' order by idpers, luna) from "
                          "salarii0001.persoanesporuri");
    }
    QStringList aratate;
};

TEST_F(Majorare, OneSectionRaisesTheTickedEmployeesFromJuneOrSeptember2010)
{
    Majoreaza({0}, {0, 1, 2});  // BIROU: A, B, E
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fCereSalariat"}));
    EXPECT_EQ(mesaje->Texts(), QStringList{"Aceasta operatie are ca efect MAJORAREA salariului de baza.\n Noul salariu "
                                           "va fi calculat cf. Legii 285/2010.\n Doriti sa continuati?"});
    EXPECT_EQ(mesaje->Log()[0].caption, QStringLiteral("ATENTIE!"));
    // 862.5 up to 863; 603.75 up to 604, then the floor 670; E from September: 1293.75 up to 1294.
    EXPECT_EQ(Salarii(), QStringLiteral("1=863 2=670 3=5000 4=5000 5=1294"));
    EXPECT_EQ(Sporuri(), QStringLiteral("1=100 1=115 2=117 4=100"));  // September's bonus stays
    EXPECT_FALSE(dm->tPersonal->Filtered());

    // The same employees again in the same month: refused, nothing changes.
    Majoreaza({0}, {0});
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Majorarea cf. Legii 285/2010 a fost deja aplicata in aceasta "
                                                     "luna pentru salariatii alesi! Operatia nu a fost efectuata."));
    EXPECT_EQ(Sporuri(), QStringLiteral("1=100 1=115 2=117 4=100"));
    EXPECT_EQ(pg->scalar("select majorare_l285::text from salarii0001.parametri"), QStringLiteral("{1,2,5}"));
}

TEST_F(Majorare, SeveralSectionsTakeJuneOnlyAndRaiseEveryBonus)
{
    Majoreaza({0, 1}, {});  // BIROU and PRODUCTIE, every employee
    EXPECT_EQ(aratate, QStringList{"fCereSectii"});
    EXPECT_EQ(Salarii(), QStringLiteral("1=863 2=670 3=1725 4=5000 5=5000"));
    EXPECT_EQ(Sporuri(), QStringLiteral("1=100 1=115 2=117 4=115"));
    // Any of them again is refused as a whole.
    Majoreaza({0}, {1});
    EXPECT_EQ(Sporuri(), QStringLiteral("1=100 1=115 2=117 4=115"));
}

TEST_F(Majorare, NoEmployeeTickedChangesNothingAndNoSectionMeansTheLastOne)
{
    Majoreaza({0}, {});
    EXPECT_EQ(aratate, (QStringList{"fCereSectii", "fCereSalariat"}));
    int linii = 0;
    mesaje->Answer(mrOk);
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fCereSalariat)
                linii = fCereSalariat->jclb->Linii();
            f.SetModalResult(mrOk);
        });
        MajorareL285();
    }
    EXPECT_EQ(linii, 2);  // PRODUCTIE, the last section of the list: C and D
    EXPECT_EQ(Salarii(), QStringLiteral("1=5000 2=5000 3=5000 4=5000 5=5000"));
    // Cancel at the question: nothing shown.
    mesaje->Answer(mrCancel);
    ModalHookScope hook([](TForm&) { ADD_FAILURE() << "no picker expected"; });
    MajorareL285();
    EXPECT_EQ(pg->scalar("select majorare_l285::text from salarii0001.parametri"), QStringLiteral("{}"));
}

// The record of the raise is written by the raise alone: neither this
// workstation's parameters row, left in editing across the raise, nor
// another workstation's row read before it puts the old record back, so
// the same people are never raised twice.
TEST_F(Majorare, TheRaiseRunsOnceWhateverStaleParametersRowIsSavedAfterIt)
{
    TZConnection alta;
    alta.Database = DatabaseName();
    alta.Connect();
    TZTable parametri;
    parametri.Connection = &alta;
    parametri.SetTableName("salarii0001.parametri");
    parametri.UpdateAllColumns = true;  // as the program's parameters row
    parametri.Open();
    dm->tParametrii->Edit();
    dm->tParametrii->FieldByName("salminim").SetAsInteger(700);

    Majoreaza({0}, {0, 1, 2});  // A, B, E
    // As worked out in the first test of this suite.
    const QString majorate = QStringLiteral("1=863 2=670 3=5000 4=5000 5=1294");
    EXPECT_EQ(Salarii(), majorate);

    parametri.Edit();
    parametri.FieldByName("salminim").SetAsInteger(750);
    EXPECT_THROW(parametri.Post(), ERecordChanged);
    dm->tParametrii->Post();
    EXPECT_EQ(pg->scalar("select salminim || ' ' || majorare_l285::text from salarii0001.parametri"),
              QStringLiteral("700 {1,2,5}"));

    Majoreaza({0}, {0, 1, 2});
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Majorarea cf. Legii 285/2010 a fost deja aplicata in aceasta "
                                                     "luna pentru salariatii alesi! Operatia nu a fost efectuata."));
    EXPECT_EQ(Salarii(), majorate);
    EXPECT_EQ(Sporuri(), QStringLiteral("1=100 1=115 2=117 4=100"));
}
