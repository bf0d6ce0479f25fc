// A save the server refuses leaves its row in edit, for the clerk to mend in
// the window he typed it in, and goes with that window: once the window a
// tile opened has gone, what the refused save left typed is given up, so
// that the next window to move on the row does not post it again (a guest
// who typed a headcount made every window of the month's parameters answer
// "Nu aveti drepturi..." until the program started again).
#include "ShellDb.h"
#include "TabelDrepturi.h"

#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "shell/Ecrane.h"
#include "shell/FereastraDale.h"

#include <memory>

namespace {

using namespace tabel_drepturi;

class SalvareRefuzata : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("update scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.parametri(luna, anul, nr_mediu) values (10, 2012, 99)");
        utilizatori = std::make_unique<UtilizatoriFeluri>(*pg);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(utilizatori->rol[Vizitator], utilizatori->parola[Vizitator]));
        afisare = Application->ExceptionDisplay;
        InstallExceptionDisplay();
        hub = std::make_unique<TFereastraDale>(
            nullptr, QStringLiteral("fProba"), QStringLiteral("Proba"),
            std::vector<DalaFereastra>{{"1", "Fereastra", 0, 0, {}, [this] { exterior.ShowModal(); }},
                                       {"2", "Lucru", 0, 1, {}, [] { TApplication::Guard(TasteazaNumarMediu); }}},
            GrilaDale{2, 1, 30, 50, 70, 90});
    }
    void TearDown() override
    {
        hub.reset();
        Application->ExceptionDisplay = afisare;
        dm->Logat = false;
        ShellDb::TearDown();
        utilizatori.reset();
    }

    // The clerk's headcount typed into the month's parameters and saved,
    // as a window's handler does it: the refusal is shown.
    static void TasteazaNumarMediu()
    {
        TZTable* p = dm->tParametrii;
        ASSERT_TRUE(p->Locate(QStringLiteral("luna;anul"), {10, 2012}));
        p->Edit();
        p->FieldByName(QStringLiteral("nr_mediu")).SetAsString(QStringLiteral("12"));
        p->Post();
    }

    QString NumarMediu() const
    {
        return pg->scalar("select trim_scale(nr_mediu)::text from salarii0001.parametri where luna = 10 and anul = 2012");
    }

    std::unique_ptr<UtilizatoriFeluri> utilizatori;
    std::function<void(const QString&)> afisare;
    std::unique_ptr<TFereastraDale> hub;
    TForm exterior{nullptr, QStringLiteral("fExterior")};
    TForm interior{nullptr, QStringLiteral("fInterior")};
};

const QString kRefuz = QString::fromLatin1(kFaraDrepturi);

TEST_F(SalvareRefuzata, TheWindowATileOpenedTakesItsRefusedSaveWithIt)
{
    MessageScript mesaje;
    {
        ModalHookScope hook([](TForm&) { TApplication::Guard(TasteazaNumarMediu); });
        hub->QuenorButtonClick(1);
    }
    EXPECT_EQ(mesaje.Texts(), QStringList{kRefuz});
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
    EXPECT_TRUE(dm->tParametrii->FieldByName(QStringLiteral("nr_mediu")).AsCurrency() == Currency(99));
    // The next window that moves on the row writes nothing and is told
    // nothing.
    TApplication::Guard([] {
        dm->tParametrii->First();
        dm->tParametrii->Locate(QStringLiteral("luna;anul"), {10, 2012});
    });
    EXPECT_EQ(mesaje.Texts(), QStringList{kRefuz});
    EXPECT_EQ(NumarMediu(), QStringLiteral("99"));
}

// While the window stands, what was typed stays for the clerk, whatever
// smaller window came and went in front of it.
TEST_F(SalvareRefuzata, AWindowStillShownKeepsWhatItsRefusedSaveLeftTyped)
{
    MessageScript mesaje;
    bool tastatDupaInterior = false;
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f != &exterior)
                return;
            TApplication::Guard(TasteazaNumarMediu);
            ArataFereastra(&interior);
            tastatDupaInterior = dm->tParametrii->State() == dsEdit &&
                                 dm->tParametrii->FieldByName(QStringLiteral("nr_mediu")).AsCurrency() == Currency(12);
        });
        hub->QuenorButtonClick(1);
    }
    EXPECT_TRUE(tastatDupaInterior);
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
    EXPECT_EQ(mesaje.Texts(), QStringList{kRefuz});
    EXPECT_EQ(NumarMediu(), QStringLiteral("99"));
}

// A work the hub runs itself, with no window of its own, ends with its tile.
TEST_F(SalvareRefuzata, AWorkOfTheHubItselfEndsWithItsTile)
{
    MessageScript mesaje;
    hub->QuenorButtonClick(2);
    EXPECT_EQ(mesaje.Texts(), QStringList{kRefuz});
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
    EXPECT_EQ(NumarMediu(), QStringLiteral("99"));
}

}  // namespace
