/*
 * Looks for a program update, shows its description, and downloads the setup program and hands it
 * over. PornesteVerificarea runs the check on a thread and copies the result into the members once
 * the thread ends; threaduFinishAll then opens the window or deals with a required update that was
 * not found. SpeedButton1Click downloads on the GUI thread and keeps it alive with processEvents,
 * so the window can be closed or destroyed in the middle. worker_ marks a running check and
 * descarca_ a running download, and each bars a second start.
 */
#include "monthchange/uLiveUpdate.h"

#include "platform/core/Application.h"
#include "platform/sys/Semnatura.h"
#include "platform/ui/Dialogs.h"
#include "shell/Setari.h"
#include "shell/udm.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

TForm* fLiveUpdate = nullptr;

namespace {

// The window has two shapes: 780 by 463 with the description, and a strip 20 pixels high during
// the download.
constexpr int kLatime = 780;
constexpr int kInaltime = 463;
constexpr int kInaltimeBanda = 20;

}  // namespace

TfLiveUpdate::TfLiveUpdate(TComponent* owner)
    : TDialogKelbo(owner, QStringLiteral("fLiveUpdate")), instanta_(fLiveUpdate, this)
{
    SetCaption(QStringLiteral("Live Update"));
    // Without a frame there is no title bar to close the window by, so "Renunta" and Escape serve
    // for that.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(kLatime, kInaltime);
    KeyPreview = true;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    font.setPixelSize(13);
    setFont(font);

    pansus = new QWidget(this);
    auto* sus = new QVBoxLayout(pansus);
    sus->setContentsMargins(6, 6, 6, 0);
    Descriere_label = new QLabel(QStringLiteral("Descriere"), pansus);
    Descriere_label->setAlignment(Qt::AlignCenter);
    QPalette teal = Descriere_label->palette();
    teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    Descriere_label->setPalette(teal);
    sus->addWidget(Descriere_label);

    desc = new QTextBrowser(pansus);
    // The description arrives with the result of the check, so its links are not followed and its
    // text takes no input.
    desc->setOpenLinks(false);
    desc->setTextInteractionFlags(Qt::NoTextInteraction);
    desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette alb = desc->palette();
    alb.setColor(QPalette::Base, Qt::white);
    desc->setPalette(alb);
    QFont text(QStringLiteral("Times New Roman"));
    text.setPixelSize(16);
    desc->document()->setDefaultFont(text);
    sus->addWidget(desc, 1);

    actiune = new QGroupBox(QStringLiteral("[ Actiune dupa descarcare ]"), pansus);
    auto* optiuni = new QVBoxLayout(actiune);
    actiune0 = new QRadioButton(QStringLiteral("Opreste aplicatia imediat si instaleaza actualizarile"), actiune);
    actiune1 = new QRadioButton(QStringLiteral("Instaleaza actualizarile dupa ce parasesc aplicatia"), actiune);
    optiuni->addWidget(actiune0);
    optiuni->addWidget(actiune1);
    actiune0->setChecked(true);
    sus->addWidget(actiune);

    Panel2 = new QWidget(pansus);
    Panel2->setFixedHeight(60);
    auto* butoane = new QHBoxLayout(Panel2);
    butoane->addStretch(1);
    SpeedButton1 = new QPushButton(QStringLiteral("Descarca"), Panel2);
    SpeedButton2 = new QPushButton(QStringLiteral("Renunta"), Panel2);
    for (QPushButton* b : {SpeedButton1, SpeedButton2}) {
        b->setFlat(true);
        b->setMinimumSize(120, 32);
        butoane->addWidget(b);
        butoane->addStretch(1);
    }
    sus->addWidget(Panel2);

    // pansus and panjos share one layout and take turns: ArataBanda hides the first and shows the
    // second, and FormShow turns them back.
    panjos = new QWidget(this);
    auto* jos = new QHBoxLayout(panjos);
    jos->setContentsMargins(4, 0, 0, 0);
    desclb = new QLabel(QStringLiteral("Descarcare actualizare"), panjos);
    pb = new QProgressBar(panjos);
    // A provisional range; the first piece received replaces the maximum with the size of the
    // download.
    pb->setRange(0, 100);
    pb->setTextVisible(false);
    jos->addWidget(desclb);
    jos->addWidget(pb, 1);
    panjos->hide();

    auto* tot = new QVBoxLayout(this);
    tot->setContentsMargins(0, 0, 0, 0);
    tot->setSpacing(0);
    tot->addWidget(pansus, 1);
    tot->addWidget(panjos);
    panjos->setFixedHeight(kInaltimeBanda);

    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
    ActualizareLive = this;
}

TfLiveUpdate::~TfLiveUpdate()
{
    // Cleared only while it still points here, so that a later window keeps its registration.
    if (ActualizareLive == this)
        ActualizareLive = nullptr;
    // A check still running is told to stop at its next wait.
    if (worker_) {
        oprire_ = true;
        // The worker holds a pointer to oprire_, a member of this object, and a running QThread
        // must not be deleted, so the destructor blocks until the thread ends. The handler of
        // finished runs on this same thread and cannot slip in meanwhile, so worker_ is deleted
        // once.
        worker_->wait();
        delete worker_;
    }
}

// Without dm the default values of Identitate are sent.
monthchange::Identitate TfLiveUpdate::Cine() const
{
    monthchange::Identitate cine;
    if (dm) {
        cine.codClient = dm->CodClient;
        cine.versiuneMinora = dm->VersiuneMinora;
        cine.codProdus = dm->CodProdus;
        cine.versiuneMajora = dm->VersiuneMajora;
    }
    return cine;
}

void TfLiveUpdate::PornesteVerificarea()
{
    // A check already running is left to finish, and the new request is dropped.
    if (worker_)
        return;
    const int canal = CitesteDescarcActualizarile(RadacinaSetari);
    if (canal == 0) {
        // No check: no connection at all.
        ActualizareDisponibila = false;
        eroareTransmisie_ = false;
        QPointer<TfLiveUpdate> eu(this);
        // Queued, so that the end comes after this call has returned, as it does with a real
        // check.
        QMetaObject::invokeMethod(
            this, [eu] { if (eu) TApplication::Guard([&] { eu->threaduFinishAll(); }); }, Qt::QueuedConnection);
        return;
    }
    monthchange::ServerActualizari server = AflaServer();
    // The worker's copy of server carries this pointer, so oprire_ must outlive the thread; the
    // destructor's wait sees to that.
    server.oprire = &oprire_;
    // dm is read here on the GUI thread, and the worker receives a copy.
    const monthchange::Identitate cine = Cine();
    // Both lambdas share ownership, so the result is still there when the finished handler reads
    // it, whichever of them is released first.
    auto rezultat = std::make_shared<monthchange::RezultatVerificare>();
    // The worker touches nothing but its own socket and `rezultat`; the
    // window reads it on the GUI thread once the worker has ended.
    worker_ = QThread::create([server, cine, canal, rezultat] { *rezultat = VerificaActualizare(server, cine, canal); });
    connect(worker_, &QThread::finished, this, Guarded([this, rezultat] {
        // The thread object is the sender of the signal being handled, hence deleteLater. worker_
        // is cleared before threaduFinishAll because that method may start another check, which a
        // non-null worker_ would turn away.
        worker_->deleteLater();
        worker_ = nullptr;
        ActualizareDisponibila = rezultat->disponibila;
        if (rezultat->disponibila)
            TextDescriere = rezultat->descriere;
        eroareTransmisie_ = rezultat->eroareTransmisie;
        TApplication::Guard([this] { threaduFinishAll(); });
    }));
    worker_->start();
}

// Ends both kinds of check, the real one and the one skipped for channel 0. An update found leads
// to the window and nothing else. With none found, a transmission error is reported, and the rest
// concerns only an update that dm marks as required.
void TfLiveUpdate::threaduFinishAll()
{
    // The size is kept for ArataBanda, which places the strip by it.
    if (TForm* principal = FereastraPrincipala()) {
        InaltimeMain = principal->height();
        LatimeMain = principal->width();
        FereastraMain = principal;
    }
    if (ActualizareDisponibila) {
        show();
        return;
    }
    // Messages from the check are shown here, on the GUI thread.
    if (eroareTransmisie_)
        ShowMessage(QStringLiteral("Eroare la transmisie"));
    if (!dm || !dm->ActualizareNecesara)
        return;
    // With checking switched off, the clerk must choose between switching it on and stopping the
    // program. After "Yes" the setting is 1, so when the new check comes back here without an
    // update it goes on to the warning below and does not ask again.
    if (CitesteDescarcActualizarile(RadacinaSetari) == 0) {
        if (MessageDlg(QStringLiteral("Trebuie sa va actualizati aplicatia!\nDoriti sa activati actualizarea automata?"),
                       mtConfirmation, mbYes | mbNo) == mrYes) {
            // Automatic updates from the stable channel.
            ScrieDescarcActualizarile(RadacinaSetari, 1);
            PornesteVerificarea();
            return;
        }
        ShowMessage(QStringLiteral("Trebuie sa va actualizati aplicatia, aplicatia se va opri."));
        Opreste();
        return;
    }
    // The update is required but cannot be fetched now: the clerk is warned
    // and goes on working rather than being locked out of the payroll.
    MessageDlg(QStringLiteral("Trebuie sa va actualizati aplicatia, dar actualizarea nu a putut fi descarcata acum "
                              "(serverul de actualizari nu raspunde sau nu are actualizarea).\nPuteti lucra in "
                              "continuare; actualizati aplicatia cat mai curand."),
               mtWarning, mbOK);
}

// A main window that offers EcranPrincipal closes the program its own way; otherwise the event
// loop is ended directly.
void TfLiveUpdate::Opreste()
{
    if (auto* principal = Ofera<EcranPrincipal>(FereastraPrincipala()))
        principal->InchideAplicatia();
    else
        QCoreApplication::quit();
}

void TfLiveUpdate::FormShow()
{
    TDialogKelbo::FormShow();
    panjos->hide();
    pansus->show();
    SpeedButton1->show();
    SpeedButton2->show();
    // ArataBanda fixed the height at 20, and resize would stay bound to it until both limits are
    // lifted.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(kLatime, kInaltime);
    // Centres the window on the free area of the primary screen: with 1920 by 1040 free from (0,
    // 0), the centres are (959, 519) and (389, 231), which puts the corner at (570, 288).
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    desc->document()->setBaseUrl(QUrl());
    desc->setHtml(TextDescriere);
}

void TfLiveUpdate::FormClose(TCloseAction& action)
{
    // A required update closes at once, without the fade.
    if (!dm || !dm->ActualizareNecesara)
        TDialogKelbo::FormClose(action);
}

void TfLiveUpdate::FormKeyDown(int& key, int)
{
    // While the update downloads, the window stays (as its strip).
    if (key == Qt::Key_Escape) {
        key = 0;
        if (!descarca_)
            SpeedButton2Click();
    }
}

void TfLiveUpdate::SpeedButton2Click()
{
    Close();
    if (FereastraMain)
        FereastraMain->update();
}

// Called from inside DescarcaProgram, through progres.conectat.
void TfLiveUpdate::ArataBanda()
{
    if (FereastraMain) {
        FereastraMain->update();
        FereastraMain->activateWindow();
    }
    // The buttons go with the description: no second "Descarca".
    pansus->hide();
    panjos->show();
    setFixedHeight(kInaltimeBanda);
    // Only the height was fixed, so the width stays as it was: with a main window of 1000 by 700
    // and a width of 780, the strip goes to (220, 680).
    move(LatimeMain - width(), InaltimeMain - height());
    // Paints the strip now, because the download keeps this thread from its event loop.
    QCoreApplication::processEvents();
}

void TfLiveUpdate::SpeedButton1Click()
{
    // The download lets events through, so a second click can arrive before the first has
    // returned.
    if (descarca_)
        return;
    const int canal = CitesteDescarcActualizarile(RadacinaSetari);
    const QString folder = monthchange::FolderActualizari();
    if (folder.isEmpty()) {
        ShowMessage(QStringLiteral("Nu se poate pregati folderul actualizarilor: actualizarea nu se poate descarca."));
        Close();
        return;
    }
    // Earlier downloads of the product, kept or rejected, go.
    const QString produs = dm ? dm->CodProdus : QStringLiteral("14");
    // Hidden files are asked for by name, since entryList leaves them out by default.
    for (const QString& vechi :
         QDir(folder).entryList({produs + QStringLiteral("BrevantaSetup-*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder + u'/' + vechi);
    FisierSetup = monthchange::NumeFisierSetup(folder, produs);

    const monthchange::ServerActualizari server = AflaServer();
    const monthchange::Identitate cine = Cine();
    // Events handled during the download may destroy this window. QPointer then turns null, and it
    // is tested after such calls before any member is touched.
    QPointer<TfLiveUpdate> eu(this);
    monthchange::ProgresDescarcare progres;
    progres.conectat = [this] { ArataBanda(); };
    progres.piesa = [eu](qint64 primit, qint64 total) {
        if (!eu)
            return false;
        // QProgressBar counts in int, so the byte counts must stay within 2147483647.
        eu->pb->setMaximum(int(total));
        eu->pb->setValue(int(primit));
        QCoreApplication::processEvents();
        // The window closed (or the program ending) stops the download.
        return !eu.isNull() && eu->isVisible();
    };
    descarca_ = true;
    const monthchange::StareDescarcare stare = DescarcaProgram(server, cine, canal, FisierSetup, progres);
    // Comes before descarca_ is reset, because that is already a write to this object.
    if (!eu)
        return;
    descarca_ = false;
    using monthchange::StareDescarcare;
    switch (stare) {
    // The window stays open and no message is shown here; descarca_ is false again, so a further
    // click can start over.
    case StareDescarcare::FaraConexiune:
        return;
    case StareDescarcare::DateIncorecte:
        ShowMessage(QStringLiteral("Date incorecte"));
        Close();
        return;
    case StareDescarcare::ConexiuneMoarta:
        ShowMessage(QStringLiteral("Conexiunea a murit"));
        Close();
        return;
    // These three outcomes close the window without a message.
    case StareDescarcare::Abandonata:
    case StareDescarcare::Md5Gresit:
    case StareDescarcare::Oprita:
        Close();
        return;
    case StareDescarcare::Reusita:
        break;
    }
    pb->setValue(pb->maximum());
    desclb->setText(QStringLiteral("Descarcare terminata"));
    QCoreApplication::processEvents();
    if (!eu)
        return;

    // Started only when it is proven to come from the publisher.
    monthchange::DescarcaSemnatura(server, cine, canal, FisierSemnatura(FisierSetup));
    // The download of the signature reports nothing here; this check alone decides. A setup
    // program that fails it stays on disk, and the message gives its path, but it is not handed
    // over.
    if (!FisierSemnatValid(FisierSetup, CheieActualizari())) {
        ShowMessage(QStringLiteral("Actualizarea a fost descarcata in \"%1\", dar semnatura ei nu se verifica, asa ca "
                                   "nu va fi instalata automat.")
                        .arg(QDir::toNativeSeparators(FisierSetup)));
        Close();
        return;
    }
    // The quotes keep a folder with spaces in one argument. On Windows, C:/App becomes
    // /DIR="C:\App\"  /SILENT, which points the setup at the folder that this program runs from.
    const QString parametri = QStringLiteral("/DIR=\"%1\"  /SILENT")
                                  .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/'));
    auto* principal = Ofera<EcranPrincipal>(FereastraPrincipala());
    // Done before any stop, and for both radio buttons: the choice decides only whether the
    // program ends now or when the clerk leaves it. A required update overrides the choice and
    // ends it now.
    if (principal)
        principal->LasaLaIesire(FisierSetup, parametri, true);
    if (actiune0->isChecked() || (dm && dm->ActualizareNecesara)) {
        ShowMessage(QStringLiteral("Aplicatia se va opri"));
        Opreste();
    }
}
