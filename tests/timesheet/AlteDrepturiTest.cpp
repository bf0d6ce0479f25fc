// The other rights of the month rows of a section: saved by "&De acord
// (F12)", after which the timesheet compensates the tickets of the row just
// saved; dropped by Esc or by closing the window.
#include "DrepturiPontajDb.h"
#include "tests/support/ArataModal.h"
#include "tests/personnel/PrinHub.h"

#include "components/uQuenorGrid.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Dialogs.h"

#include <QPushButton>

namespace {

// A stand-in for the timesheet: what its ticket compensation saw.
class PontajFals : public TForm, public EcranPontaj {
public:
    PontajFals() : TForm(nullptr, QStringLiteral("fPontajSalarizare")) {}
    void AfiseazaConcediiMedicale() override {}
    void ArataOreNorma(bool) override {}
    void CompensareTichete() override
    {
        idpers << dm->qSalarizare->FieldByName(QStringLiteral("idpers")).AsInteger();
        stari << dm->qSalarizare->State();
        if (citeste)
            salvat << citeste();
    }
    QList<int> idpers;
    QList<int> stari;
    QStringList salvat;
    std::function<QString()> citeste;
};

}  // namespace

class AlteDrepturi : public DrepturiPontajDb {
protected:
    TfAlteDrepturi* alte() const { return static_cast<TfAlteDrepturi*>(fAlteDrepturi); }
    QString Rand(int idpers)
    {
        return Valoare(QStringLiteral("select concat_ws(' ', drepturibrute, debit_impozit, salariul13, gratuitati, "
                                      "difrural) from salarii0001.salarizare where idpers = %1")
                           .arg(idpers));
    }
};

TEST_F(AlteDrepturi, DeAcordSavesTheRowThenTheTimesheetCompensatesItsTickets)
{
    const QString albu = Rand(1);
    PontajFals pontaj;
    fPontajSalarizare = &pontaj;
    pontaj.citeste = [&] { return Rand(2); };
    Arata(fAlteDrepturi, [&] {
        TfAlteDrepturi* f = alte();
        // From the settlement menu: the first person, browsing.
        EXPECT_EQ(f->Caption(), QStringLiteral("Alte drepturi"));
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 1);
        EXPECT_FALSE(f->Panel1->isEnabled());
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {2}));
        Tasta(f->dbg, Qt::Key_Return);
        EXPECT_EQ(f->Caption(), QStringLiteral("Alte drepturi pentru : BALAN ION"));
        EXPECT_TRUE(f->Panel1->isEnabled());
        ASSERT_EQ(f->Campuri.size(), 16);
        EXPECT_EQ(f->Campuri[0]->DataField(), QStringLiteral("drepturibrute"));
        EXPECT_EQ(f->Campuri[15]->DataField(), QStringLiteral("difrural"));
        Scrie(f->Campuri[0], "500");   // "Alte drepturi brute"
        Scrie(f->Campuri[8], "15");    // "Debit impozit"
        Scrie(f->Campuri[4], "300");   // "Salariul 13"
        Scrie(f->Campuri[13], "40");   // "Gratuitati"
        Scrie(f->Campuri[15], "20");   // "Diferente spor rural"
        f->Action1->Execute();         // F12
        EXPECT_FALSE(f->Panel1->isEnabled());
        EXPECT_EQ(dm->qSalarizare->FieldByName("idpers").AsInteger(), 2);  // the same person again
        f->Action1->Execute();  // browsing: nothing
    });
    fPontajSalarizare = nullptr;
    EXPECT_EQ(Rand(2), QStringLiteral("500 15 300 40 20"));
    // Once, on the row already saved, no longer being edited.
    EXPECT_EQ(pontaj.idpers, QList<int>{2});
    EXPECT_EQ(pontaj.stari, QList<int>{dsBrowse});
    EXPECT_EQ(pontaj.salvat, QStringList{"500 15 300 40 20"});
    EXPECT_EQ(Rand(1), albu);
}

TEST_F(AlteDrepturi, EscAndClosingLeaveTheStoredRowAsItWas)
{
    pg->exec("update salarii0001.salarizare set drepturibrute = 100 where idpers = 1");
    Citeste();
    Arata(fAlteDrepturi, [&] {
        TfAlteDrepturi* f = alte();
        Tasta(f->dbg, Qt::Key_Return);
        Scrie(f->Campuri[0], "999");
        Tasta(f->Campuri[3], Qt::Key_Escape);
        EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
        EXPECT_EQ(f->Caption(), QStringLiteral("Alte drepturi"));
        Tasta(f->dbg, Qt::Key_Return);
        Scrie(f->Campuri[0], "888");
        f->Close();
    });
    EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
    dm->qSalarizare->Close();
    dm->qSalarizare->Open();
    EXPECT_EQ(Valoare("select drepturibrute from salarii0001.salarizare where idpers = 1"), QStringLiteral("100"));
}

// Whoever only reads the settlement (a guest) sees the rows: Enter on one
// is refused before its panel opens, and nothing is in edit.
TEST_F(AlteDrepturi, AReaderIsToldBeforeTheRowOpens)
{
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = dm->DreptPersonal = false;
    dm->DreptGuest = true;
    MessageScript mesaje;
    Arata(fAlteDrepturi, [&] {
        TfAlteDrepturi* f = alte();
        Tasta(f->dbg, Qt::Key_Return);
        EXPECT_FALSE(f->Panel1->isEnabled());
        EXPECT_EQ(dm->qSalarizare->State(), dsBrowse);
    });
    dm->Logat = false;
    EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")});
}

// Opened over the employee hub it starts in modify on the hub's person.
TEST_F(AlteDrepturi, OverTheHubItStartsInModifyOnItsPerson)
{
    // BALAN, "Alte &drepturi salariale".
    const QStringList aratate = PrinHub(2, 6, [&](TForm& f) {
        ASSERT_EQ(&f, fAlteDrepturi);
        EXPECT_EQ(alte()->Caption(), QStringLiteral("Alte drepturi pentru : BALAN ION"));
        EXPECT_TRUE(alte()->Panel1->isEnabled());
        Scrie(alte()->Campuri[1], "70");  // "Debit luna aterioara"
        alte()->j1Click();
    });
    EXPECT_EQ(aratate, (QStringList{"fMeniuPersonal", "fAlteDrepturi"}));
    EXPECT_EQ(Valoare("select debit_anterior from salarii0001.salarizare where idpers = 2"), QStringLiteral("70"));
}
