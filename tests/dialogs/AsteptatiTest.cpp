#include "components/uAsteptati.h"
#include "tests/support/Asteapta.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

TEST(Asteptati, ArataShowsItAnimatedAndAscundeHidesIt)
{
    delete fAsteptati;
    TfAsteptati::Ascunde();  // nothing to hide: no window yet
    TfAsteptati::Arata();    // created on first use
    ASSERT_NE(fAsteptati, nullptr);
    EXPECT_TRUE(fAsteptati->isVisible());
    EXPECT_FALSE(fAsteptati->isModal());
    EXPECT_EQ(fAsteptati->size(), QSize(305, 124));
    EXPECT_EQ(fAsteptati->Label1->text(), QStringLiteral("Asteptati!"));
    EXPECT_EQ(fAsteptati->Label2->text(), QStringLiteral("Se proceseaza datele ..."));
    EXPECT_TRUE(fAsteptati->jga1->Animeaza());
    EXPECT_FALSE(fAsteptati->jga2->isVisibleTo(fAsteptati));
    EXPECT_EQ(fAsteptati->jga2->size(), QSize(164, 109));

    TfAsteptati::Ascunde();
    EXPECT_FALSE(fAsteptati->isVisible());
    EXPECT_FALSE(fAsteptati->jga1->Animeaza());

    // The declaration writers swap the pictures; the swap stays for later showings.
    fAsteptati->jga1->hide();
    fAsteptati->jga2->show();
    TfAsteptati::Arata();
    EXPECT_TRUE(fAsteptati->jga2->Animeaza());
    EXPECT_FALSE(fAsteptati->jga1->Animeaza());
    TfAsteptati::Ascunde();
    delete fAsteptati;
    EXPECT_EQ(fAsteptati, nullptr);
}

TEST(Asteptati, TheArcTurnsWhileShown)
{
    TfAsteptati f(nullptr);
    TfAsteptati::Arata();
    const int inainte = f.jga1->Unghi();
    testsupport::WaitUntil([&] { return f.jga1->Unghi() != inainte; });
    EXPECT_NE(f.jga1->Unghi(), inainte);
    TfAsteptati::Ascunde();
}
