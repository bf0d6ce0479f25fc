// The special-operations hub: what each tile opens, for whom, and its keys.
#include "monthchange/operatiispeciale.h"
#include "settings/FerestreParametri.h"
#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"
#include "shell/uUtilizatori.h"
#include "tests/settings/SetariDb.h"

#include "components/uQuenorButton.h"

#include <QDeadlineTimer>
#include <QScreen>
#include <QTimer>

class OperatiiSpeciale : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        CreeazaFerestreleParametri();
        new TfUtilizatori(nullptr);
        sarbatori = new TForm(nullptr, QStringLiteral("fSarbatori"));
        fSarbatori = sarbatori;
        hub = new TfOperatiiSpeciale(nullptr);
    }
    void TearDown() override
    {
        delete hub;
        fSarbatori = nullptr;
        delete sarbatori;
        for (TForm* f : std::initializer_list<TForm*>{fUtilizatori, fTranseVechime, fZile, fAspectTematici,
                                                      fConfigurari, fTextStat, fParametrii, fSigla,
                                                      fInstalareAplicatie})
            delete f;
        SetariDb::TearDown();
    }
    // The windows tile i shows, each closed at once.
    QStringList Deschide(int dala)
    {
        ModalHookScope hook([](TForm&) {});
        hub->QuenorButtonClick(dala);
        return hook.Shown();
    }
    TfOperatiiSpeciale* hub = nullptr;
    TForm* sarbatori = nullptr;
};

TEST_F(OperatiiSpeciale, EachTileOpensItsWindowOrSaysItIsNotAvailable)
{
    ASSERT_EQ(hub->QuenorButton.size(), 17u);
    const QString indisponibil = QString::fromLatin1(kPrelucrareIndisponibila);
    struct Caz {
        int dala;
        const char* caption;
        const char* fereastra;  // nullptr: not in this version
    } cazuri[] = {
        {1, "Date Societate", "fInstalareAplicatie"}, {2, "Parametrii aplicatiei", "fParametrii"},
        {3, "Case de sanatate", "fCaseSanatate"},      {4, "Zile lucratoare", "fZile"},
        {5, "Utilizatori aplicatie", "fUtilizatori"},  {6, "Transe vechime", "fTranseVechime"},
        {7, "Procent vechime", nullptr},              {8, "Configurare note contabile", nullptr},
        {9, "Configurari aplicatie", "fConfigurari"},  {10, "Aspecte si Tematici", "fAspectTematici"},
        {11, "Restaurare banca date", nullptr},        {12, "Initializare note contabile", nullptr},
        {13, "Indexare salarii", nullptr},             {14, "Sarbatori legale", "fSarbatori"},
        {15, "Tipuri note contabile", nullptr},        {16, "Salvare banca date", nullptr},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(hub->QuenorButton[size_t(c.dala)]->Caption(), QString::fromLatin1(c.caption)) << c.dala;
        const int inainte = int(mesaje->Texts().size());
        const QStringList aratate = Deschide(c.dala);
        if (c.fereastra) {
            EXPECT_EQ(aratate, QStringList{QString::fromLatin1(c.fereastra)}) << c.dala;
            EXPECT_EQ(mesaje->Texts().size(), inainte) << c.dala;
        } else {
            EXPECT_TRUE(aratate.isEmpty()) << c.dala;
            EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{indisponibil}) << c.dala;
        }
    }
}

TEST_F(OperatiiSpeciale, TheSalarizareRightBarsUsersRestoreAndIndexationOnly)
{
    dm->Logat = true;
    dm->DreptSalarizare = true;
    const QString refuz = QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    for (int dala : {5, 11, 13}) {
        const int inainte = int(mesaje->Texts().size());
        EXPECT_TRUE(Deschide(dala).isEmpty()) << dala;
        EXPECT_EQ(mesaje->Texts().mid(inainte), QStringList{refuz}) << dala;
    }
    EXPECT_EQ(Deschide(1), QStringList{"fInstalareAplicatie"});
    // Without a login (a trusted server) nothing is refused.
    dm->Logat = false;
    EXPECT_EQ(Deschide(5), QStringList{"fUtilizatori"});
}

TEST_F(OperatiiSpeciale, KeysPressTheirTilesF11OpensTheEmployeeHubEscapeCloses)
{
    TForm meniu(nullptr, QStringLiteral("fMeniuPersonal"));
    fMeniuPersonal = &meniu;
    {
        ModalHookScope hook([](TForm&) {});
        hub->Action1->Execute();  // F11
        hub->ActionList1->Find("QuenorButton1Action")->Execute();   // "1": the company data
        hub->ActionList1->Find("QuenorButton14Action")->Execute();  // "S": the holidays
        EXPECT_EQ(hook.Shown(), (QStringList{"fMeniuPersonal", "fInstalareAplicatie", "fSarbatori"}));
    }
    fMeniuPersonal = nullptr;
    ModalHookScope inchide([this](TForm& f) {
        int key = Qt::Key_Escape;
        hub->FormKeyDown(key, 0);
        EXPECT_FALSE(f.Showing());
    });
    EXPECT_EQ(hub->ShowModal(), mrCancel);
    EXPECT_EQ(inchide.Shown(), QStringList{"fOperatiiSpeciale"});
}

// Shown for real the first time, the hub fills the screen's free area, with
// or without a window manager to maximise it.
TEST_F(OperatiiSpeciale, TheHubFillsTheScreenTheFirstTimeItShows)
{
    QRect vazuta;
    QDeadlineTimer termen(30000);
    QTimer inchide;
    inchide.setInterval(20);
    QObject::connect(&inchide, &QTimer::timeout, [&] {
        if (hub->isVisible() && (vazuta.isNull() || termen.hasExpired())) {
            vazuta = hub->geometry();
            hub->SetModalResult(mrCancel);
        }
    });
    inchide.start();
    hub->ShowModal();
    ASSERT_FALSE(vazuta.isNull()) << "the hub never showed";
    EXPECT_EQ(vazuta, hub->screen()->availableGeometry());
}
