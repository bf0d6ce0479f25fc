// The looks window: the opacity slider, the colour, the background picture
// and the theme switch, stored by "Aplica" only.
#include "ParametriDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorButton.h"

#include <QCheckBox>
#include <QDir>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>

using Aspect = ParametriDb;

namespace {

QString valoare(const QStringList& cale) { return NodSetare(RadacinaSetari, cale).Attribute("valoare"); }
// Goes straight to the settings tree, past the window, so a test can plant a value before the
// window opens.
void scrie(const QStringList& cale, const QString& v) { NodSetare(RadacinaSetari, cale).SetAttribute("valoare", v); }
const QStringList kAlpha{"aspect", "culori", "alpha"};
const QStringList kFundal{"aspect", "culori", "fundal"};

}  // namespace

// The slider runs from 0 to 100 for opacities 155 to 255, so the position is the stored value less
// 155, held within the slider's ends. 240 gives 85; 300 would give 145 and stops at 100; 100 would
// give -55 and stops at 0. Aplica then stores the corrected value, 255 for 300 and 155 for 100.
TEST_F(Aspect, TheStoredOpacityPlacesTheSliderAndAplicaStoresItAgain)
{
    struct Caz {
        const char* stocat;
        int pozitie;
    } cazuri[] = {{"240", 85}, {"155", 0}, {"300", 100}, {"100", 0}};
    TfAspectTematici* f = fAspectTematici;
    for (const Caz& c : cazuri) {
        scrie(kAlpha, c.stocat);
        // No case expects 50, so a position left over from the previous round cannot pass for one
        // read from the settings.
        f->slider->setValue(50);
        // ShowModal returns only once the window is closed, so the steps to run inside it must be
        // registered beforehand.
        ModalAsteptat hook([&](TForm&) {
            EXPECT_EQ(f->slider->value(), c.pozitie) << c.stocat;
            EXPECT_EQ(f->meter->value(), c.pozitie);
            f->AplicaClick();
        });
        f->ShowModal();
        EXPECT_EQ(valoare(kAlpha), QString::number(c.pozitie + 155));
        EXPECT_EQ(int(AlphaFerestre), c.pozitie + 155);
    }
    // A box left clear is stored as 0 by Aplica, not left out.
    EXPECT_EQ(Ini("Strech"), QStringLiteral("0"));
    EXPECT_EQ(Ini("teme"), QStringLiteral("0"));
}

TEST_F(Aspect, TheSliderAppliesAtOnceAndRenuntaStoresNothing)
{
    scrie(kAlpha, "200");
    AlphaFerestre = 200;
    TfAspectTematici* f = fAspectTematici;
    ModalAsteptat hook([&](TForm&) {
        f->slider->setValue(100);
        EXPECT_EQ(int(AlphaFerestre), 255);  // opaque dialogs from now on
        EXPECT_EQ(f->meter->value(), 100);
        f->Strech->setChecked(true);
        f->FundalImplicit->setChecked(true);
        ParametriDb::Tasta([&](int& k, int s) { f->FormKeyDown(k, s); }, Qt::Key_Escape);
    });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    // Cancelling does not bring the old opacity back: the running program keeps 255 while the
    // settings still hold 200.
    EXPECT_EQ(int(AlphaFerestre), 255);
    EXPECT_EQ(valoare(kAlpha), QStringLiteral("200"));
    EXPECT_EQ(Ini("Strech"), QStringLiteral("<none>"));
    EXPECT_FALSE(dm->Strech);
}

TEST_F(Aspect, ImpliciteThenAplicaStoresTheOpaqueLightYellow)
{
    scrie(kAlpha, "180");
    TfAspectTematici* f = fAspectTematici;
    ModalAsteptat hook([&](TForm&) {
        f->ImpliciteClick();
        f->Strech->setChecked(true);
        f->FundalImplicit->setChecked(true);
        f->AplicaClick();
    });
    f->ShowModal();
    EXPECT_EQ(valoare(kAlpha), QStringLiteral("255"));
    // Colours are stored as red + 256 * green + 65536 * blue; here red 255, green 255 and blue 227
    // make 14942207.
    EXPECT_EQ(valoare(kFundal), QString::number(255 + 256 * 255 + 65536 * 227));
    EXPECT_EQ(Ini("Strech"), QStringLiteral("1"));
    EXPECT_EQ(Ini("teme"), QStringLiteral("1"));
    EXPECT_TRUE(dm->Strech);
    EXPECT_EQ(CuloareFundal, 0xFFFFFF);  // the other windows change at the next start

    ModalAsteptat again([&](TForm&) {
        EXPECT_TRUE(f->Strech->isChecked());
        EXPECT_TRUE(f->FundalImplicit->isChecked());
        f->RenuntaClick();
    });
    f->ShowModal();
}

TEST_F(Aspect, TheColourDialogStartsFromTheStoredColour)
{
    scrie(kFundal, QString::number(10 + 256 * 20 + 65536 * 30));
    QColor prezentat;
    // Takes the place of the colour dialog: it notes the colour offered, puts another in its place
    // and returns true for accepted.
    TfAspectTematici::DialogCulori = [&](QColor& c) {
        prezentat = c;
        c = QColor(1, 2, 3);
        return true;
    };
    ModalAsteptat hook([&](TForm&) {
        fAspectTematici->CuloriClick();
        EXPECT_EQ(fAspectTematici->Culoare(), 1 + 256 * 2 + 65536 * 3);
        fAspectTematici->AplicaClick();
    });
    fAspectTematici->ShowModal();
    EXPECT_EQ(prezentat, QColor(10, 20, 30));
    EXPECT_EQ(valoare(kFundal), QString::number(1 + 256 * 2 + 65536 * 3));
}

// Unlike the opacity and the colour, the picture is stored by FundalClick itself, so it remains
// although the window is closed with Renunta.
TEST_F(Aspect, FundalStoresTheChosenPictureAndAlwaysAsksForARestart)
{
    const QString folder = QDir::currentPath();
    // Captured by reference: still empty at the first click, which counts as a cancelled dialog,
    // and set to a file before the second.
    QString ales;
    TfAspectTematici::DialogFundal = [&] {
        QDir::setCurrent(QDir::tempPath());  // the dialog wanders off
        return ales;
    };
    ModalAsteptat hook([&](TForm&) {
        fAspectTematici->FundalClick();  // cancelled
        EXPECT_TRUE(NodSetare(RadacinaSetari, {"aplicatie", "fundal"}).IsNull());
        ales = work->file("munte.jpg");
        fAspectTematici->FundalClick();
        fAspectTematici->RenuntaClick();
    });
    fAspectTematici->ShowModal();
    // The window has to put the current folder back after the dialog changed it, or relative paths
    // would resolve elsewhere from then on.
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(valoare({"aplicatie", "fundal"}), work->file("munte.jpg"));
    // One message for each of the two clicks, the cancelled one included.
    EXPECT_EQ(mesaje->Texts(), QStringList(2, "Trebuie sa reporniti aplicatia ca modificarile sa-si faca efect."));
}
