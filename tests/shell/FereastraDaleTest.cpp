// A tile window made of its table alone: each tile's action, the right it
// asks, its key, its faces by a setting, its look, the inert tiles, the busy
// state and the places of the tiles.
#include "ShellDb.h"

#include "components/uQuenorButton.h"
#include "platform/ui/Dialogs.h"
#include "shell/FereastraDale.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

class FereastraDale : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        // Tile 1 for every user, tile 2 asks the month change, tile 3 has no
        // action; tile 4 changes with the setting `fata` (2: inert), drawn
        // plain.
        fereastra = std::make_unique<TFereastraDale>(
            nullptr, QStringLiteral("fProba"), QStringLiteral("Proba"),
            std::vector<DalaFereastra>{
                {"1", "Unu", 0, 0, {}, [this] { rulate << QStringLiteral("unu"); }},
                {"B", "Doi", 1, 2, Operatie::DeschidereLuna, [this] { rulate << QStringLiteral("doi"); }},
                {"3", "Trei", 1, 0},
                {"4", "Patru", 0, 2, {}, [this] { rulate << QStringLiteral("patru"); },
                 {{[this] { return fata == 1; }, "Altfel", [this] { rulate << QStringLiteral("altfel"); }},
                  {[this] { return fata == 2; }, "-"}},
                 AspectDala::Simplu},
            },
            GrilaDale{3, 2, 30, 50, 70, 90});
    }
    void TearDown() override
    {
        fereastra.reset();
        dm->Logat = false;
        ShellDb::TearDown();
    }
    // Presses tile i by its key.
    bool Tasta(int i)
    {
        return fereastra->ActionList1->Find(QStringLiteral("QuenorButton%1Action").arg(i))->Execute();
    }

    std::unique_ptr<TFereastraDale> fereastra;
    QStringList rulate;
    int fata = 0;
};

TEST_F(FereastraDale, ATileRunsItsActionByClickAndByKeyOnceItsRightIsGranted)
{
    const QString refuz = QString::fromLatin1(kFaraDrepturi);
    struct Caz {
        bool logat;
        bool prinTasta;
        QStringList rulate, mesaje;
    } cazuri[] = {
        // A user who did not log in is refused nothing.
        {false, false, {"unu", "doi"}, {}},
        {false, true, {"unu", "doi"}, {}},
        // A row with nothing ticked does not change the month.
        {true, false, {"unu"}, {refuz}},
        {true, true, {"unu"}, {refuz}},
    };
    for (const Caz& c : cazuri) {
        dm->Logat = c.logat;
        dm->DreptAdministrare = dm->DreptSalarizare = dm->DreptPersonal = dm->DreptGuest = false;
        rulate.clear();
        MessageScript mesaje;
        for (int i = 1; i <= 3; ++i) {
            if (c.prinTasta)
                Tasta(i);
            else
                fereastra->QuenorButtonClick(i);
        }
        EXPECT_EQ(rulate, c.rulate) << c.logat << c.prinTasta;
        EXPECT_EQ(mesaje.Texts(), c.mesaje) << c.logat << c.prinTasta;
    }
    EXPECT_EQ(fereastra->DreptDala(2), Operatie::DeschidereLuna);
    EXPECT_EQ(fereastra->DreptDala(1), std::nullopt);
    // The key mark and the caption from the table, the objects by number.
    EXPECT_EQ(fereastra->QuenorButton[2]->objectName(), QStringLiteral("QuenorButton2"));
    EXPECT_EQ(fereastra->QuenorButton[2]->FirstCaption(), QStringLiteral("B"));
    EXPECT_EQ(fereastra->QuenorButton[2]->Caption(), QStringLiteral("Doi"));
}

TEST_F(FereastraDale, WhileBusyNoTileAndNoKeyDoesAnything)
{
    fereastra->show();
    {
        TFereastraDale::Ocupare ocupare(*fereastra);
        // A work inside the work (a guard of its own) leaves the window busy.
        { TFereastraDale::Ocupare interioara(*fereastra); }
        EXPECT_TRUE(fereastra->Ocupat());
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(fereastra->QuenorButton[size_t(i)]->isEnabled()) << i;
        fereastra->QuenorButtonClick(1);
        EXPECT_FALSE(Tasta(1));
        int key = Qt::Key_Escape;
        fereastra->FormKeyDown(key, 0);
        EXPECT_EQ(key, 0);
        EXPECT_TRUE(fereastra->isVisible());
        EXPECT_TRUE(rulate.isEmpty());
    }
    EXPECT_FALSE(fereastra->Ocupat());
    EXPECT_TRUE(fereastra->QuenorButton[1]->isEnabled());
    EXPECT_TRUE(Tasta(1));
    EXPECT_EQ(rulate, QStringList{"unu"});
    int key = Qt::Key_Escape;
    fereastra->FormKeyDown(key, 0);
    EXPECT_FALSE(fereastra->isVisible());
}

TEST_F(FereastraDale, ATileTakesTheFaceOfItsSettingOnShowAndWhenPressed)
{
    struct Caz {
        int fata;
        bool prinTasta;
        const char* caption;
        bool activa;
        QStringList rulate;
    } cazuri[] = {
        {0, false, "Patru", true, {"patru"}},
        {1, false, "Altfel", true, {"altfel"}},
        {1, true, "Altfel", true, {"altfel"}},
        {2, false, "-", false, {}},
        {2, true, "-", false, {}},
        {0, true, "Patru", true, {"patru"}},
    };
    for (const Caz& c : cazuri) {
        fata = c.fata;
        fereastra->FormShow();
        const TQuenorButton* patru = fereastra->QuenorButton[4];
        EXPECT_EQ(patru->Caption(), QString::fromLatin1(c.caption)) << c.fata;
        EXPECT_EQ(patru->isEnabled(), c.activa) << c.fata;
        rulate.clear();
        if (c.prinTasta)
            Tasta(4);
        else
            fereastra->QuenorButtonClick(4);
        EXPECT_EQ(rulate, c.rulate) << c.fata << c.prinTasta;
    }
    // The setting changed since the window showed: pressing the tile does
    // what its caption then says.
    fata = 1;
    fereastra->FormShow();
    fata = 0;
    rulate.clear();
    fereastra->QuenorButtonClick(4);
    EXPECT_EQ(rulate, QStringList{"patru"});
    EXPECT_EQ(fereastra->QuenorButton[4]->Caption(), QStringLiteral("Patru"));
    fata = 2;
    fereastra->FormActivate();
    EXPECT_EQ(fereastra->QuenorButton[4]->Caption(), QStringLiteral("-"));
    // The tile is as wide as its longest face; drawn plain where the table
    // says so.
    EXPECT_EQ(fereastra->QuenorButton[4]->width(), fereastra->QuenorButton[1]->width());
    EXPECT_FALSE(fereastra->QuenorButton[4]->TrueShadow());
    EXPECT_EQ(fereastra->QuenorButton[4]->BorderColor(), QColor(Qt::white));
    EXPECT_TRUE(fereastra->QuenorButton[1]->TrueShadow());
}

TEST_F(FereastraDale, AnInertTileStaysDisabledAfterABusyPeriod)
{
    fata = 2;
    fereastra->show();
    fereastra->FormShow();
    // Tile 3 has no action at all, tile 4 none in its face.
    EXPECT_FALSE(fereastra->QuenorButton[3]->isEnabled());
    EXPECT_FALSE(fereastra->QuenorButton[4]->isEnabled());
    { TFereastraDale::Ocupare ocupare(*fereastra); }
    EXPECT_TRUE(fereastra->QuenorButton[1]->isEnabled());
    EXPECT_TRUE(fereastra->QuenorButton[2]->isEnabled());
    EXPECT_FALSE(fereastra->QuenorButton[3]->isEnabled());
    EXPECT_FALSE(fereastra->QuenorButton[4]->isEnabled());
    // Neither its key nor its click does anything.
    Tasta(4);
    fereastra->QuenorButtonClick(4);
    EXPECT_TRUE(rulate.isEmpty());
    // Its setting changed while the window was busy: the tile comes back as
    // its face now makes it.
    {
        TFereastraDale::Ocupare ocupare(*fereastra);
        fata = 0;
    }
    EXPECT_TRUE(fereastra->QuenorButton[4]->isEnabled());
    EXPECT_EQ(fereastra->QuenorButton[4]->Caption(), QStringLiteral("Patru"));
}

TEST_F(FereastraDale, TheOuterTilesKeepTheirDistanceToTheEdges)
{
    fereastra->setWindowState(Qt::WindowNoState);
    fereastra->resize(1000, 600);
    QCoreApplication::sendPostedEvents();
    fereastra->show();
    const int w = fereastra->width(), h = fereastra->height();
    const TQuenorButton* unu = fereastra->QuenorButton[1];
    const TQuenorButton* doi = fereastra->QuenorButton[2];
    const TQuenorButton* trei = fereastra->QuenorButton[3];
    EXPECT_EQ(unu->pos(), QPoint(30, 50));
    EXPECT_EQ(doi->x() + doi->width(), w - 70);
    EXPECT_EQ(doi->y() + doi->height(), h - 90);
    EXPECT_EQ(trei->pos(), QPoint(30, doi->y()));
}

}  // namespace
