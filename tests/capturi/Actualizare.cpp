// The update window with a description from a fake update server, and the
// strip it shrinks to once the download has ended (in the bottom-right
// corner of a 1366 x 768 main window).
#include "Captura.h"
#include "tests/monthchange/ServerFals.h"
#include "tests/shell/ShellDb.h"

#include "monthchange/uLiveUpdate.h"
#include "shell/Setari.h"
#include "shell/uMain.h"

#include <QCryptographicHash>
#include <QRadioButton>
#include <QWidget>

using testsupport::LegaturaFalsa;

// Takes the update window from its check to the strip, against a scripted server and a test key
// pair. The server script holds three exchanges: the description, the program with its MD5, and
// the signature. The key, the settings and the server address are put in place before the check
// starts, and the main window is sized before the update window is made, because the strip sits in
// its corner. One picture shows the description, the other what is left after the download.
class CapturaActualizare : public ShellDb {};

TEST_F(CapturaActualizare, TheWindowAndTheStrip)
{
    // The program's own data folder (its home's) is put back after.
    const QByteArray alProgramului = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", work->path().toLocal8Bit());
    const testsupport::CheieDeProba cheie;
    // The public half of the pair that signs the program below; with another key the signature of
    // the third exchange would not match.
    ScrieConfigurare(QStringLiteral("CheieActualizari"), cheie.publica);
    ScrieDescarcActualizarile(RadacinaSetari, 1);
    const QByteArray html =
        "<h2>Versiunea 5.38</h2><p>Ce aduce noua versiune:</p><ul><li>Declaratia 112 pentru luna ianuarie, cu "
        "noile coduri de obligatii;</li><li>fisierele bancare ale BCR si BRD in formatul nou;</li><li>corectarea "
        "rotunjirii la concediile medicale.</li></ul><p>Actualizarea dureaza cateva minute.</p>";
    const QByteArray program(300000, 'p');
    testsupport::ServerFals server({[&](LegaturaFalsa& l) {
                                        l.Deschide();
                                        l.Citeste(260);
                                        // The block announces the length in bytes, so it is taken
                                        // from the QByteArray that follows it and stays right when
                                        // the text is edited.
                                        l.Scrie(LegaturaFalsa::Bloc("descriere", qint32(html.size())) + html);
                                    },
                                    [&](LegaturaFalsa& l) {
                                        l.Deschide();
                                        l.Citeste(260);
                                        l.Scrie(LegaturaFalsa::Bloc("vine programu", qint32(program.size())) + program);
                                        // The hash is taken over the same 300000 bytes just sent,
                                        // so changing the program needs no new constant here.
                                        l.Scrie(LegaturaFalsa::Bloc(
                                            "md5:" + QCryptographicHash::hash(program, QCryptographicHash::Md5).toHex().toUpper()));
                                    },
                                    [&](LegaturaFalsa& l) {
                                        l.Deschide();
                                        l.Citeste(260);
                                        l.Scrie(LegaturaFalsa::Bloc("vine semnatura", 64) + cheie.Semneaza(program));
                                    }});
    auto* principala = new TfMain(nullptr);
    principala->setGeometry(0, 0, 1366, 768);
    auto* f = new TfLiveUpdate(nullptr);
    const monthchange::ServerActualizari adresa = testsupport::Adresa(server, 30000);
    f->AflaServer = [adresa] { return adresa; };
    f->PornesteVerificarea();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return f->isVisible(); }));
    capturi::PeEcran(*f);
    capturi::Salveaza(f, QStringLiteral("actualizare"));
    f->actiune1->setChecked(true);
    // The handler is called directly and the strip is checked with no wait after it, so the
    // download must have ended by the time the call returns.
    f->SpeedButton1Click();
    ASSERT_TRUE(f->panjos->isVisible());
    capturi::Salveaza(f, QStringLiteral("actualizare-banda"));
    principala->ProgramLaIesire.clear();
    delete f;
    delete principala;
    qputenv("XDG_DATA_HOME", alProgramului);
}
