// The live update as the clerk meets it: the main window's timer starts the
// check on its own thread, the update window shows the description, the
// download shrinks it to a strip, and the verified setup program is handed
// to the main window, which starts it (through the launcher the test
// records) when the program ends; a required update and a check that is
// off, against a fake update server on 127.0.0.1.
#include "ServerFals.h"

#include "monthchange/uLiveUpdate.h"
#include "platform/sys/Semnatura.h"
#include "shell/Setari.h"
#include "shell/uMain.h"
#include "tests/shell/ShellDb.h"
#include "tests/support/Asteapta.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextBrowser>
#include <QThread>

using testsupport::LegaturaFalsa;
using testsupport::ServerFals;

namespace {

// The main window, whose end of the program the test counts instead.
class PrincipalaDeProba : public TfMain {
public:
    // Counts the request instead of ending the process, so the test can go on and check whether
    // the program would have stopped.
    void InchideAplicatia() override { ++opriri; }
    int opriri = 0;
};



// One connection's script: take the 260-byte request, then send a block that announces the length
// in bytes, with the HTML right behind it. The text is captured by value because the conversation
// runs after this function has returned.
ServerFals::Conversatie Descriere(const QByteArray& html)
{
    return [html](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("descriere", qint32(html.size())) + html);
    };
}

// The digest, in upper-case hex, is taken from the very bytes sent, so the transfer itself is
// sound and the signature alone decides what the test sees next.
ServerFals::Conversatie Program(const QByteArray& program)
{
    return [program](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("vine programu", qint32(program.size())) + program);
        l.Scrie(LegaturaFalsa::Bloc("md5:" + QCryptographicHash::hash(program, QCryptographicHash::Md5).toHex().toUpper()));
    };
}

ServerFals::Conversatie Semnatura(const QByteArray& semnatura)
{
    return [semnatura](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("vine semnatura", qint32(semnatura.size())) + semnatura);
    };
}

// Joins the main window and the update window to a scripted server, with message boxes answered in
// advance and the launcher replaced by a recorder. A test sets the server and the channel first,
// since the check reads both once the timer fires.
class LiveUpdate : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        // Set before the windows exist, so that what they keep per user lands in the test's own
        // folder; the download test checks that the setup file's path begins there.
        qputenv("XDG_DATA_HOME", work->path().toLocal8Bit());
        principala = new PrincipalaDeProba;
        fereastra = new TfLiveUpdate(nullptr);
        mesaje = std::make_unique<MessageScript>();
        // The launcher is a global; the original is kept for TearDown, because the replacement
        // captures this fixture and must not outlive it.
        lansare = LansareLaIesire;
        LansareLaIesire = [this](const QString& program, const QStringList& argumente) {
            // One entry per launch, the program first and its arguments after it; true reports the
            // launch as successful.
            pornite << (QStringList{program} + argumente);
            return true;
        };
    }
    void TearDown() override
    {
        // The windows go while the recorder is still in place: the end of the main window is what
        // starts a program handed over, and with the real launcher back it would truly run.
        delete fereastra;
        delete principala;
        LansareLaIesire = lansare;
        mesaje.reset();
        qunsetenv("XDG_DATA_HOME");
        ShellDb::TearDown();
    }

    void Catre(const ServerFals& server)
    {
        // The address is copied into the function, so the window holds no reference to a server
        // that is local to one test or to one pass of a loop.
        const monthchange::ServerActualizari adresa = testsupport::Adresa(server);
        fereastra->AflaServer = [adresa] { return adresa; };
    }
    // 0 turns the check off, 1 asks for the stable channel and 2 for the test one, as the requests
    // compared below show.
    static void Canal(int valoare) { ScrieDescarcActualizarile(RadacinaSetari, valoare); }
    // The check started by the main window's timer, until its end ran.
    void Verifica(const std::function<bool()>& pana)
    {
        principala->liveupdatetmTimer();
        // The handler switches its own timer off, so one start of the program makes one check.
        EXPECT_FALSE(principala->liveupdatetm->Enabled());
        // Waits for both the end of the check and the effect the test expects, since a finished
        // check alone does not show that its window or message has appeared.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !fereastra->VerificareInCurs() && pana(); }));
    }

    PrincipalaDeProba* principala = nullptr;
    TfLiveUpdate* fereastra = nullptr;
    std::unique_ptr<MessageScript> mesaje;
    std::function<bool(const QString&, const QStringList&)> lansare;
    QList<QStringList> pornite;
};

TEST_F(LiveUpdate, WithTheCheckOffNoConnectionIsMadeAndARequiredUpdateAsksToTurnItOn)
{
    // An empty script: no conversation is expected, and the connection count below proves that
    // none was tried.
    ServerFals server({});
    Catre(server);
    Canal(0);
    dm->ActualizareNecesara = true;
    mesaje->Answer(mrNo);
    Verifica([&] { return mesaje->Log().size() == 2; });
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Trebuie sa va actualizati aplicatia!\nDoriti sa activati actualizarea automata?",
                                            "Trebuie sa va actualizati aplicatia, aplicatia se va opri."}));
    EXPECT_EQ(principala->opriri, 1);
    EXPECT_EQ(server.Conexiuni(), 0);
    // Answering No leaves the setting as it was, so the same question can come up at the next
    // start.
    EXPECT_EQ(CitesteDescarcActualizarile(RadacinaSetari), 0);
    EXPECT_FALSE(fereastra->isVisible());
}

TEST_F(LiveUpdate, ARequiredUpdateTurnedOnAsksTheStableChannelAndWhenItCannotBeFetchedTheClerkGoesOn)
{
    // The server knows of no update: it answers the request with another text.
    ServerFals server({[](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        l.Scrie(LegaturaFalsa::Bloc("nimic nou"));
    }});
    Catre(server);
    Canal(0);
    dm->ActualizareNecesara = true;
    mesaje->Answer(mrYes);
    Verifica([&] { return mesaje->Log().size() == 2; });
    EXPECT_EQ(CitesteDescarcActualizarile(RadacinaSetari), 1);
    // The conversation must be over before its received bytes are compared; the messages alone do
    // not tell that the server has finished.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(1); }));
    // Skips the 67 bytes received ahead of the request and compares the whole 260-byte block, so
    // its padding must match as well as its text.
    EXPECT_EQ(server.Primit(0).mid(67, 260), LegaturaFalsa::Bloc("vreau modificarile la programe:stabil"));
    EXPECT_TRUE(mesaje->Texts()[1].startsWith("Trebuie sa va actualizati aplicatia, dar actualizarea nu a putut fi "
                                              "descarcata acum"));
    // Unlike a refusal, a failed fetch does not stop the program, even though the update is
    // required.
    EXPECT_EQ(principala->opriri, 0);
    EXPECT_FALSE(fereastra->isVisible());
}

TEST_F(LiveUpdate, TheCheckRunsOnItsOwnThreadAndAnUpdateFoundShowsItsDescription)
{
    // Shared between the waiting conversation and the test, hence atomic; declared before the
    // server so that it outlives the conversation that refers to it.
    std::atomic<bool> raspunde{false};
    ServerFals server({[&](LegaturaFalsa& l) {
        l.Deschide();
        l.Citeste(260);
        // Silent until the test has seen the program go on without it.
        QDeadlineTimer limita(30000);
        // The limit of 30 seconds lets the conversation end even if the test never gives the
        // signal.
        while (!raspunde && !limita.hasExpired())
            QThread::msleep(5);
        const QByteArray html = "<h3>Versiunea 5.38</h3><p>Declaratia 112 noua.</p>";
        l.Scrie(LegaturaFalsa::Bloc("descriere", qint32(html.size())) + html);
    }});
    Catre(server);
    Canal(1);
    // Called directly and not through Verifica, which would wait for the end of a check that is
    // being held open here.
    principala->liveupdatetmTimer();
    // The timer's call came back while the server has not answered.
    EXPECT_TRUE(fereastra->VerificareInCurs());
    EXPECT_FALSE(fereastra->isVisible());
    raspunde = true;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fereastra->isVisible(); }));
    EXPECT_TRUE(fereastra->ActualizareDisponibila);
    // Heading and paragraph come out as two lines without tags, so the description was rendered as
    // HTML.
    EXPECT_EQ(fereastra->desc->toPlainText(), QStringLiteral("Versiunea 5.38\nDeclaratia 112 noua."));
    EXPECT_EQ(fereastra->Caption(), QStringLiteral("Live Update"));
    EXPECT_TRUE(fereastra->actiune0->isChecked());
    EXPECT_TRUE(mesaje->Texts().isEmpty());
    // "Renunta" closes it; the program goes on.
    fereastra->SpeedButton2Click();
    EXPECT_FALSE(fereastra->isVisible());
    EXPECT_EQ(principala->opriri, 0);
}

TEST_F(LiveUpdate, TheDownloadedProgramIsHandedOverOnlyWhenItsSignatureVerifies)
{
    // Both keys make well-formed signatures, but only the first one's public half is put in the
    // configuration; the second stands for a valid signature by the wrong signer.
    const testsupport::CheieDeProba editor, altcineva;
    const QByteArray program(5000, 'p');
    // The third case passes the check after the download and is handed over like the first, yet
    // must not start: the file has to be verified again when the program ends.
    const struct {
        const char* caz;
        bool imediat;        // "Opreste aplicatia imediat ..."
        const testsupport::CheieDeProba* semnat;  // null: the server has no signature
        bool alterat;        // changed after the download
        bool pornit;         // started when the program ends
    } cazuri[] = {
        {"after leaving", false, &editor, false, true},
        {"at once", true, &editor, false, true},
        {"changed after the check", false, &editor, true, false},
        {"signed by another key", false, &altcineva, false, false},
        {"no signature", false, nullptr, false, false},
    };
    ScrieConfigurare(QStringLiteral("CheieActualizari"), editor.publica);
    Canal(1);
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        // The order is that of the client's connections: description, program, signature.
        std::vector<ServerFals::Conversatie> script{Descriere("<p>5.38</p>"), Program(program)};
        script.push_back(c.semnat ? Semnatura(c.semnat->Semneaza(program))
                                  : ServerFals::Conversatie([](LegaturaFalsa& l) { l.Scrie(LegaturaFalsa::Bloc("nu")); }));
        ServerFals server(std::move(script));
        Catre(server);
        pornite.clear();
        mesaje = std::make_unique<MessageScript>();
        // A fixed size makes the strip's place computable: left 1366 - 780 = 586, top 768 - 20 =
        // 748.
        principala->setGeometry(0, 0, 1366, 768);
        Verifica([&] { return fereastra->isVisible(); });
        (c.imediat ? fereastra->actiune0 : fereastra->actiune1)->setChecked(true);
        // The click returns only when download and signature check are done, which is why the
        // results are read below without waiting.
        fereastra->SpeedButton1Click();

        // The file is kept and complete in all five cases; a bad signature prevents the handover,
        // not the saving.
        const QString fisier = fereastra->FisierSetup;
        QFile f(fisier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), program);
        f.close();
        const bool semnatValid = c.semnat == &editor;
        if (semnatValid) {
            // The strip in the main window's bottom-right corner: 1366 - 780
            // across, 768 - 20 down.
            EXPECT_TRUE(fereastra->isVisible());
            EXPECT_FALSE(fereastra->pansus->isVisible());
            EXPECT_TRUE(fereastra->panjos->isVisible());
            EXPECT_EQ(fereastra->geometry(), QRect(1366 - 780, 768 - 20, 780, 20));
            EXPECT_EQ(fereastra->desclb->text(), QStringLiteral("Descarcare terminata"));
            EXPECT_EQ(fereastra->pb->value(), 5000);
            EXPECT_EQ(principala->ProgramLaIesire, fisier);
            EXPECT_EQ(principala->ParametriLaIesire,
                      QStringLiteral("/DIR=\"%1/\"  /SILENT").arg(QCoreApplication::applicationDirPath()));
            // Only the immediate choice announces the stop and asks for it; with the other one the
            // program waits, silently, for the clerk to leave.
            EXPECT_EQ(mesaje->Texts(), c.imediat ? QStringList{"Aplicatia se va opri"} : QStringList());
            EXPECT_EQ(principala->opriri, c.imediat ? 1 : 0);
        } else {
            EXPECT_TRUE(principala->ProgramLaIesire.isEmpty());
            EXPECT_EQ(mesaje->Texts(),
                      QStringList{QStringLiteral("Actualizarea a fost descarcata in \"%1\", dar semnatura ei nu se "
                                                 "verifica, asa ca nu va fi instalata automat.")
                                      .arg(fisier)});
            EXPECT_FALSE(fereastra->isVisible());
        }
        // The private folder keeps the file from other users.
        EXPECT_TRUE(fisier.startsWith(work->path()));
        EXPECT_EQ(QFileInfo(QFileInfo(fisier).path()).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
        // One byte more, written after the handover and before the end of the program, is enough
        // to break the signature.
        if (c.alterat)
            testsupport::WriteFile(fisier, program + "x");

        // The end of the program.
        const QString parametri = principala->ParametriLaIesire;
        // Deleting the window plays the end of the program and triggers the launch; the fresh one
        // starts the next case with no program handed over and a count of zero.
        delete principala;
        principala = new PrincipalaDeProba;
        // The parameter string reaches the launcher split in two, without its quotes and double
        // space, so a folder with spaces in its name stays one argument.
        if (c.pornit)
            EXPECT_EQ(pornite, (QList<QStringList>{{fisier, QStringLiteral("/DIR=%1/").arg(QCoreApplication::applicationDirPath()),
                                                    QStringLiteral("/SILENT")}}));
        else
            EXPECT_TRUE(pornite.isEmpty());
        // The strip may still be showing; left open, it would satisfy the next pass's wait for a
        // visible window too early.
        fereastra->close();
    }
}

TEST_F(LiveUpdate, ADownloadCutShortSaysSoClosesTheWindowAndHandsNothingOver)
{
    Canal(2);
    // The second conversation announces 4096 bytes, sends 1000 and hangs up, so the client must
    // notice the shortfall by itself; no digest or signature is ever sent.
    ServerFals server({Descriere("<p>5.38</p>"), [](LegaturaFalsa& l) {
                           l.Deschide();
                           l.Citeste(260);
                           l.Scrie(LegaturaFalsa::Bloc("vine programu", 4096) + QByteArray(1000, 'p'));
                           l.Inchide();
                       }});
    Catre(server);
    Verifica([&] { return fereastra->isVisible(); });
    fereastra->SpeedButton1Click();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Date incorecte"});
    EXPECT_FALSE(fereastra->isVisible());
    EXPECT_TRUE(principala->ProgramLaIesire.isEmpty());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return server.Terminate(2); }));
    // Index 1 is the second connection, the program's; channel 2 shows in the request's last word.
    EXPECT_EQ(server.Primit(1).mid(67, 260), LegaturaFalsa::Bloc("vreau programul test"));
}

}  // namespace
