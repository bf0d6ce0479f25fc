// The record navigator over a table of the company, on a window of its own.
#include "SetariDb.h"
#include "tests/support/ArataModal.h"

#include "components/Unav.h"
#include "platform/core/Exceptions.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Puts the enabled state of the six buttons into one string: position i holds the digit i when
// that button is enabled and a dash when it is not. "0----5" thus means that just the first and
// the last can be pressed.
QString Butoane(TNav& nav)
{
    QString s;
    for (int i = 0; i < 6; ++i)
        s += nav.Buton(i)->isEnabled() ? QChar(u'0' + i) : QChar(u'-');
    return s;
}
}  // namespace

class Navigator : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        forma = std::make_unique<TForm>(nullptr, QStringLiteral("fNav"));
        new QVBoxLayout(forma.get());
        nav = new TNav(forma.get(), 50, alTop, dm->tOperatii, nullptr);
        // The address of each event goes with the word it logs, so the order of the words in
        // evenimente is the order in which the navigator fired them. The init-capture copies the
        // word, since the lambdas outlive the loop.
        for (auto [ev, nume] : {std::pair{&nav->OnInainteActiune, "inainte"}, {&nav->OnDupaActiune, "dupa"},
                                {&nav->OnInainteSalvare, "salvare"}, {&nav->OnDupaSalvare, "salvat"},
                                {&nav->OnDupaEditare, "editare"}})
            *ev = [this, nume = QString::fromLatin1(nume)](QObject*) { evenimente << nume; };
    }
    void TearDown() override
    {
        forma.reset();
        SetariDb::TearDown();
    }
    std::unique_ptr<TForm> forma;
    TNav* nav = nullptr;
    QStringList evenimente;
};

TEST_F(Navigator, ButtonsFollowTheDataSetAndFillTheRow)
{
    dm->tOperatii->Close();
    nav->ActualizeazaButoane();
    EXPECT_EQ(Butoane(*nav), QStringLiteral("------"));
    dm->tOperatii->Open();
    nav->ActualizeazaButoane();
    EXPECT_EQ(Butoane(*nav), QStringLiteral("0----5"));  // empty: add and back only
    nav->ApasaButon(1);                                   // disabled: nothing
    EXPECT_TRUE(evenimente.isEmpty());
    nav->ApasaButon(0);
    EXPECT_EQ(Butoane(*nav), QStringLiteral("---34-"));
    EXPECT_TRUE(nav->Adaugare);
    dm->tOperatii->FieldByName("denumire").SetAsString("TAIERE");
    nav->ApasaButon(3);
    EXPECT_EQ(Butoane(*nav), QStringLiteral("012--5"));
    // The list spans both presses: one before-action and one after-action enclose the add and its
    // save.
    EXPECT_EQ(evenimente, (QStringList{"inainte", "editare", "salvare", "salvat", "dupa"}));

    // Five buttons share the top row: 503 / 5 gives 100 each, and the 3 pixels left over widen the
    // fifth to 103. The sixth takes the full width of the lower half, which starts at 50 / 2 = 25.
    nav->Panel()->resize(503, 50);
    nav->AranjeazaButoane();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(nav->Buton(i)->width(), i < 4 ? 100 : 103) << i;
        EXPECT_EQ(nav->Buton(i)->x(), i * 100) << i;
    }
    EXPECT_EQ(nav->Buton(5)->width(), 503);
    EXPECT_EQ(nav->Buton(5)->y(), 25);
}

TEST_F(Navigator, DeleteAsksTwiceAndACancelKeepsTheRow)
{
    pg->exec("insert into salarii0001.operatii(denumire, valoare) values ('A', 1), ('B', 2)");
    // The rows were inserted past the table, so it is read again before the buttons are refreshed;
    // on an empty table the delete button is disabled and pressing it does nothing.
    Reciteste({dm->tOperatii});
    nav->ActualizeazaButoane();
    // The answers are used up in order: OK then Cancel for the first press, which keeps both rows,
    // and OK twice for the second, which leaves one. The cancelled press still fires the before
    // and after events.
    mesaje->Answer(mrOk).Answer(mrCancel).Answer(mrOk).Answer(mrOk);
    nav->ApasaButon(1);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.operatii"), QStringLiteral("2"));
    EXPECT_EQ(evenimente, (QStringList{"inainte", "dupa"}));
    nav->ApasaButon(1);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.operatii"), QStringLiteral("1"));
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Doriti stergerea inregistrarii curente?", "SIGUR ?",
                                            "Doriti stergerea inregistrarii curente?", "SIGUR ?"}));
    for (const ShownMessage& m : mesaje->Log())
        EXPECT_EQ(m.caption, QStringLiteral("ATENTIE!"));
}

TEST_F(Navigator, AFailingSaveIsShownAndKeepsTheInput)
{
    nav->OnInainteSalvare = [this](QObject*) {
        evenimente << "salvare";
        throw Exception("Denumirea lipseste");
    };
    nav->ApasaButon(0);
    dm->tOperatii->FieldByName("denumire").SetAsString("X");
    evenimente.clear();
    // The handler's exception does not come out of Salveaza: its text is shown as a message, and
    // the table stays in insert with the typed value.
    nav->Salveaza();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Denumirea lipseste"});
    EXPECT_EQ(dm->tOperatii->State(), dsInsert);
    EXPECT_EQ(dm->tOperatii->FieldByName("denumire").AsString(), QStringLiteral("X"));
    EXPECT_EQ(Butoane(*nav), QStringLiteral("---34-"));
    EXPECT_EQ(evenimente, (QStringList{"salvare", "inainte"}));  // no after-action
    nav->Renunta();
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.operatii"), QStringLiteral("0"));

    // Saving from code while browsing posts nothing but runs the events.
    nav->OnInainteSalvare = [this](QObject*) { evenimente << "salvare"; };
    evenimente.clear();
    nav->Salveaza();
    EXPECT_EQ(evenimente, (QStringList{"salvare", "salvat", "dupa"}));
}

TEST_F(Navigator, InapoiClosesTheWindowUnlessOnInchidereIsSet)
{
    bool deschisa = false;
    {
        // The state is read inside the hook, right after the press, while the modal call is still
        // running. The block ends this hook before the second one is made.
        ModalAsteptat hook([&](TForm& f) {
            nav->ApasaButon(5);
            deschisa = f.Showing();
        });
        forma->ShowModal();
    }
    EXPECT_FALSE(deschisa);
    int inchideri = 0;
    nav->OnInchidere = [&](QObject* s) {
        ++inchideri;
        EXPECT_EQ(s, nav);
    };
    ModalAsteptat hook([&](TForm& f) {
        nav->ApasaButon(5);
        deschisa = f.Showing();
    });
    forma->ShowModal();
    EXPECT_TRUE(deschisa);
    EXPECT_EQ(inchideri, 1);
}
