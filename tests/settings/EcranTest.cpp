// Every window built so far fits the clerks' smallest screen, 1366 x 768:
// the window itself, and every control in it either inside the window or
// inside a scroll area that reaches it. With KELBO_CAPTURI naming a folder,
// each window is also saved there as a picture, for a person to look at.
#include "SetariDb.h"

#include "components/uAsteptati.h"
#include "components/uQuenorButton.h"
#include "components/uQuenorPreview.h"
#include "platform/ui/DbGrid.h"
#include "settings/FerestreParametri.h"
#include "settings/aspectTematici.h"
#include "settings/uConfigurari.h"
#include "settings/uInstalareAplicatie.h"
#include "settings/uParametrii.h"
#include "settings/uSigla.h"
#include "settings/uTextStat.h"
#include "settings/uTranseVechime.h"
#include "settings/uZile.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/dialogs/uOreAvans.h"
#include "shell/uLogin.h"
#include "shell/uMain.h"
#include "shell/uMonitor.h"
#include "shell/uRetea.h"
#include "shell/uSelLunaPrecedenta.h"
#include "shell/uSplash.h"
#include "shell/uUtilizatori.h"
#include "tests/platform_ui/UiTest.h"
#include "tests/support/Ecran.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

namespace {

const QSize kEcran(1366, 768);

}  // namespace

class Ecran : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        CreeazaFerestreleParametri();
        for (TForm* f : std::initializer_list<TForm*>{
                 new TfCereSalariat(nullptr), new TfCereSectii(nullptr), new TfOreAvans(nullptr),
                 new TfCerePerioada(nullptr), new TfCereValoare(nullptr), new TfQuenorPreview(nullptr),
                 new TfAsteptati(nullptr), new TfLogin(nullptr), new TfMonitor(nullptr), new TfRetea(nullptr),
                 new TfSelLunaPrecedenta(nullptr), new Tfselluna(nullptr), new TfSplash(nullptr),
                 new TfUtilizatori(nullptr), new TfMain(nullptr)})
            altele.push_back(f);
    }
    void TearDown() override
    {
        for (TForm* f : altele)
            delete f;
        for (TForm* f : std::initializer_list<TForm*>{fTranseVechime, fZile, fAspectTematici, fConfigurari,
                                                      fTextStat, fParametrii, fSigla, fInstalareAplicatie})
            delete f;
        SetariDb::TearDown();
    }

    // Shows the window as the program does (its own size, its show step),
    // checks it and, when asked, keeps its picture.
    void Verifica(TForm* f, const std::function<void()>& deschide = {})
    {
        SCOPED_TRACE(f->Name.toStdString());
        f->show();
        ASSERT_TRUE(uitest::WaitUntil([f] { return f->windowHandle() && f->windowHandle()->isExposed(); }))
            << "the window never came on the screen";
        // A window the program shows maximized gets the whole screen.
        if (f->windowState() & Qt::WindowMaximized) {
            f->setWindowState(Qt::WindowNoState);
            f->resize(kEcran);
            ASSERT_TRUE(uitest::WaitUntil([f] { return f->size() == kEcran; }));
        }
        if (deschide)
            deschide();
        // The layouts the showing and the opening asked for, done.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_LE(f->width(), kEcran.width());
        EXPECT_LE(f->height(), kEcran.height());
        EXPECT_EQ(testsupport::ControaleInAfara(f), QStringList());
        EXPECT_EQ(testsupport::TexteTaiate(f), QStringList());
        const QString folder = qEnvironmentVariable("KELBO_CAPTURI");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            f->grab().save(folder + QLatin1Char('/') + f->Name + QStringLiteral(".png"));
        }
        f->hide();
        ASSERT_TRUE(uitest::WaitUntil([f] { return !f->windowHandle() || !f->windowHandle()->isExposed(); }));
    }

    std::vector<TForm*> altele;
};

TEST_F(Ecran, EveryWindowFitsA1366By768Screen)
{
    // A month's parameters row, as the parameters window finds it.
    for (TForm* f : std::initializer_list<TForm*>{
             fActualizareLocalitati, fActualizarePuncteLucru, fTrepteIerarhice, fActualizareSectii, fSelSectie,
             fFunctii, fCaseSanatate, fActualizareRetineriForm, fActualizareBanciForm, fActualizareSporuri,
             fSelSporuri, fActualizareOperatii, fBazeCalcul, fGrila, fOperatiiBancaDate, fInstalareAplicatie, fSigla,
             fParametrii, fTextStat, fConfigurari, fAspectTematici, fZile, fTranseVechime})
        Verifica(f);
    for (TForm* f : altele)
        Verifica(f);
    // The users window with its fields open, as a new user is typed.
    auto* utilizatori = static_cast<TfUtilizatori*>(fUtilizatori);
    Verifica(utilizatori, [&] {
        int key = Qt::Key_Insert;
        utilizatori->dbgKeyDown(key, 0);
    });
    dm->tUtilizatori->Cancel();
}
