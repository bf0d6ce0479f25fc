/*
 * Talks to the update server as a client: asks whether a new version exists, downloads the program
 * and downloads its signature. Each of the three opens its own Conversatie, which connects,
 * identifies itself and then exchanges blocks of fixed length. A request is a text in a block; the
 * answer block names what follows and carries its length at byte 256. Received lengths are checked
 * against a limit before the data is read. The rest reads the server from the settings and picks
 * the folder and name for the downloaded program.
 */
#include "monthchange/ProtocolActualizare.h"

#include "platform/core/TextCodec.h"
#include "shell/Setari.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <cstring>

namespace monthchange {

namespace {

// Waits are cut in slices so that a stop from outside is seen soon.
constexpr int kFelieMs = 100;

// How a reception ended: complete, closed by the server, silent too long, socket error, or stopped
// from outside. Callers also pass Inchisa for an answer they refuse, to get the ending with a
// farewell rather than the one for errors.
enum class Primire { Ok, Inchisa, Tacere, Eroare, Oprita };

// One blocking connection, with its own copy of the server settings. The destructor closes it, so
// a caller may return at any point.
class Conversatie {
public:
    explicit Conversatie(const ServerActualizari& server) : server_(server) {}
    ~Conversatie() { Inchide(); }

    bool Conecteaza()
    {
        // Without a host in the settings no connection is tried.
        if (server_.gazda.trimmed().isEmpty() || Oprita())
            return false;
        socket_.connectToHost(server_.gazda.trimmed(), server_.port);
        return socket_.waitForConnected(server_.asteptareConectareMs);
    }

    // Exactly n bytes into `date`; `primit` counts what came.
    Primire Primeste(char* date, qint64 n, qint64* primit = nullptr)
    {
        qint64 total = 0;
        Primire rezultat = Primire::Ok;
        int asteptat = 0;
        while (total < n) {
            if (Oprita()) {
                rezultat = Primire::Oprita;
                break;
            }
            // Buffered bytes are looked at before the state, so what arrived before the server
            // closed is still delivered.
            if (socket_.bytesAvailable() <= 0) {
                if (socket_.state() != QAbstractSocket::ConnectedState) {
                    rezultat = Primire::Inchisa;
                    break;
                }
                if (!socket_.waitForReadyRead(kFelieMs)) {
                    if (socket_.error() == QAbstractSocket::SocketTimeoutError &&
                        socket_.state() == QAbstractSocket::ConnectedState) {
                        // Only silence is counted, one slice at a time, and arriving data sets it
                        // back to 0. A long transfer may therefore take more than
                        // asteptarePrimireMs in all; with a limit of 30000 it takes 300 empty
                        // slices in a row to give up.
                        asteptat += kFelieMs;
                        if (asteptat >= server_.asteptarePrimireMs) {
                            rezultat = Primire::Tacere;
                            break;
                        }
                        continue;
                    }
                    // The wait can fail although bytes came in; those are read first and the
                    // failure shows on a later round.
                    if (socket_.bytesAvailable() > 0)
                        continue;
                    rezultat = socket_.error() == QAbstractSocket::RemoteHostClosedError ? Primire::Inchisa
                                                                                           : Primire::Eroare;
                    break;
                }
                asteptat = 0;
            }
            // May return less than asked for; the loop goes on from `total`.
            const qint64 citit = socket_.read(date + total, n - total);
            if (citit < 0) {
                rezultat = Primire::Eroare;
                break;
            }
            total += citit;
        }
        // Set on failure too, with the bytes that came before it.
        if (primit)
            *primit = total;
        return rezultat;
    }

    Primire PrimesteBloc(QByteArray& bloc)
    {
        // Zero-filled, so after a partial reception the rest of the block is zeros.
        bloc = QByteArray(kLungimeBloc, '\0');
        return Primeste(bloc.data(), kLungimeBloc);
    }

    // The whole of `date`, or false.
    bool Trimite(const QByteArray& date)
    {
        if (socket_.state() != QAbstractSocket::ConnectedState)
            return false;
        // write() only queues the bytes; the loop below sends them out and watches for a stop.
        if (socket_.write(date) != date.size())
            return false;
        int asteptat = 0;
        while (socket_.bytesToWrite() > 0) {
            if (Oprita() || socket_.state() != QAbstractSocket::ConnectedState)
                return false;
            if (!socket_.waitForBytesWritten(kFelieMs)) {
                if (socket_.error() != QAbstractSocket::SocketTimeoutError)
                    return false;
                // Unlike in Primeste, the count is not set back when some bytes go out: the empty
                // slices of the whole sending are added up.
                asteptat += kFelieMs;
                if (asteptat >= server_.asteptarePrimireMs)
                    return false;
            }
        }
        return true;
    }

    // "termina-ma", the pause, and the connection closed.
    void Termina(bool cuPauza = true)
    {
        // The result is ignored, because the connection is closed next in either case.
        Trimite(Bloc("termina-ma"));
        if (cuPauza && server_.pauzaInchidereMs > 0)
            QThread::msleep(ulong(server_.pauzaInchidereMs));
        Inchide();
    }

    void Inchide()
    {
        // May be called again on a closed socket, as the destructor does after Termina.
        // Disconnecting lets queued bytes leave for at most one slice; abort() drops whatever
        // remains.
        if (socket_.state() != QAbstractSocket::UnconnectedState) {
            socket_.disconnectFromHost();
            if (socket_.state() != QAbstractSocket::UnconnectedState)
                socket_.waitForDisconnected(kFelieMs);
        }
        socket_.abort();
    }

    // The greeting, the identity and its acceptance.
    bool Autentifica(const Identitate& cine, Primire& cum)
    {
        // The server speaks first, so the greeting must be read before the identity is sent. A
        // false result with `cum` still Ok means that a whole block came but with an unexpected
        // text.
        QByteArray bloc;
        cum = PrimesteBloc(bloc);
        if (cum != Primire::Ok || !bloc.startsWith("cine esti?"))
            return false;
        if (!Trimite(InregistrareIdentitate(cine))) {
            cum = Primire::Eroare;
            return false;
        }
        cum = PrimesteBloc(bloc);
        return cum == Primire::Ok && bloc.startsWith("autentificare reusita,continuam.");
    }

private:
    // Without an `oprire` flag the conversation cannot be stopped from outside.
    bool Oprita() const { return server_.oprire && server_.oprire->load(); }

    ServerActualizari server_;
    QTcpSocket socket_;
};

// The length at bytes 256..259 of a block.
qint64 LungimeDinBloc(const QByteArray& bloc)
{
    // Signed, so it can come out negative; callers check the range before they use it as a size.
    return qFromLittleEndian<qint32>(bloc.constData() + 256);
}

// A zero-ended field of `latime` bytes at `deLa`: the text cut so that its
// zero fits.
void ScrieCamp(QByteArray& inregistrare, int deLa, int latime, const QString& text)
{
    // The record is already filled with zeros, so copying at most latime - 1 bytes leaves the
    // ending zero in place: a field of 3 holds 2 characters. Windows-1250 has one byte per
    // character, so the cut splits none.
    const QByteArray b = EncodeText(text, CodePage::Windows1250).left(latime - 1);
    std::memcpy(inregistrare.data() + deLa, b.constData(), size_t(b.size()));
}

}  // namespace

ServerActualizari ServerDinSetari()
{
    ServerActualizari s;
    s.gazda = CitesteConfigurare(QStringLiteral("ServerActualizari"), QString()).trimmed();
    const int port = CitesteConfigurareInt(QStringLiteral("PortActualizari"), QString::number(kPortActualizari));
    // A port outside 1..65535 falls back to the default one.
    s.port = port > 0 && port < 65536 ? quint16(port) : kPortActualizari;
    return s;
}

QByteArray Bloc(const QByteArray& text, qint32 lungime)
{
    QByteArray bloc(kLungimeBloc, '\0');
    // At most 255 bytes of text, so byte 255 stays zero and the length at 256 is not overwritten.
    std::memcpy(bloc.data(), text.constData(), size_t(std::min<qsizetype>(text.size(), 255)));
    qToLittleEndian<qint32>(lungime, bloc.data() + 256);
    return bloc;
}

QByteArray InregistrareIdentitate(const Identitate& cine)
{
    QByteArray r(kLungimeIdentitate, '\0');
    // The fields follow each other without gaps: 0 + 14, 14 + 33 = 47, 47 + 3 = 50, 50 + 6 = 56,
    // 56 + 11 = 67. A change of one width moves all the offsets after it.
    ScrieCamp(r, 0, 14, cine.codClient);
    ScrieCamp(r, 14, 33, QString::number(cine.versiuneMinora));
    ScrieCamp(r, 47, 3, cine.codProdus);
    ScrieCamp(r, 50, 6, QString::number(cine.versiuneMajora));
    ScrieCamp(r, 56, 11, cine.instalare);
    return r;
}

QByteArray CerereDescriere(int canal)
{
    // Channel 1 is the stable one; any other number asks for the test one. The program and
    // signature requests follow the same rule.
    return canal == 1 ? QByteArray("vreau modificarile la programe:stabil") : QByteArray("vreau modificarile la programe:test");
}

QByteArray CererePrograma(int canal)
{
    return canal == 1 ? QByteArray("vreau programul stabil") : QByteArray("vreau programul test");
}

QByteArray CerereSemnatura(int canal)
{
    return canal == 1 ? QByteArray("vreau semnatura stabil") : QByteArray("vreau semnatura test");
}

// Until the whole description has come, the result is the default one, with at most
// eroareTransmisie set.
RezultatVerificare VerificaActualizare(const ServerActualizari& server, const Identitate& cine, int canal)
{
    RezultatVerificare r;
    Conversatie c(server);
    if (!c.Conecteaza())
        return r;
    // A socket error from the greeting on is told; a close, a silent server
    // or an unexpected answer just give up.
    auto renunta = [&](Primire cum) {
        if (cum == Primire::Eroare) {
            r.eroareTransmisie = true;
            if (server.pauzaInchidereMs > 0)
                QThread::msleep(ulong(server.pauzaInchidereMs));
            c.Inchide();
        } else {
            c.Termina();
        }
        return r;
    };
    Primire cum = Primire::Ok;
    if (!c.Autentifica(cine, cum))
        return renunta(cum);
    if (!c.Trimite(Bloc(CerereDescriere(canal))))
        return renunta(Primire::Eroare);
    QByteArray bloc;
    cum = c.PrimesteBloc(bloc);
    if (cum != Primire::Ok || !bloc.startsWith("descriere"))
        return renunta(cum);
    const qint64 lungime = LungimeDinBloc(bloc);
    // Checked before the buffer is allocated. Length 0 is accepted and gives an empty description;
    // a refused length ends like a close, not as a transmission error.
    if (lungime < 0 || lungime > kMaxDescriere)
        return renunta(Primire::Inchisa);
    // One byte more than announced, so strlen finds a zero even when the server sent none.
    QByteArray text(lungime + 1, '\0');
    cum = c.Primeste(text.data(), lungime);
    if (cum != Primire::Ok)
        return renunta(cum);
    // The description is the text up to its first zero byte.
    text.truncate(qsizetype(std::strlen(text.constData())));
    c.Termina();
    r.disponibila = true;
    r.descriere = DecodeText(text, CodePage::Windows1250);
    return r;
}

StareDescarcare DescarcaProgram(const ServerActualizari& server, const Identitate& cine, int canal,
                                const QString& fisier, const ProgresDescarcare& progres)
{
    Conversatie c(server);
    if (!c.Conecteaza())
        return StareDescarcare::FaraConexiune;
    if (progres.conectat)
        progres.conectat();
    // Picks the ending and the result together: a socket error or a stop closes at once and has
    // its own state, while the other endings say goodbye and return `altfel`.
    auto esec = [&](Primire cum, StareDescarcare altfel) {
        if (cum == Primire::Eroare) {
            c.Inchide();
            return StareDescarcare::ConexiuneMoarta;
        }
        if (cum == Primire::Oprita) {
            c.Inchide();
            return StareDescarcare::Oprita;
        }
        c.Termina();
        return altfel;
    };
    Primire cum = Primire::Ok;
    if (!c.Autentifica(cine, cum))
        return esec(cum, StareDescarcare::Abandonata);
    if (!c.Trimite(Bloc(CererePrograma(canal))))
        return esec(Primire::Eroare, StareDescarcare::Abandonata);
    if (fisier.isEmpty())
        return esec(Primire::Inchisa, StareDescarcare::Abandonata);
    // An older download must not be taken for the new one. A failure further on can leave a part
    // of the file behind, so only Reusita tells the caller that it may be used.
    QFile::remove(fisier);
    QByteArray bloc;
    cum = c.PrimesteBloc(bloc);
    if (cum != Primire::Ok || !bloc.startsWith("vine programu"))
        return esec(cum, StareDescarcare::Abandonata);
    const qint64 n = LungimeDinBloc(bloc);
    if (n < 0 || n > kMaxProgram)
        return esec(Primire::Inchisa, StareDescarcare::DateIncorecte);
    QFile f(fisier);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return esec(Primire::Eroare, StareDescarcare::ConexiuneMoarta);
    // Set before the first byte is written: the owner may read, write and run it, the others
    // nothing.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCryptographicHash md5(QCryptographicHash::Md5);
    char piesa[1024];
    qint64 primit = 0;
    while (primit < n) {
        // The last piece may be shorter: 2500 bytes come as 1024, 1024 and 452.
        const qint64 cat = std::min<qint64>(1024, n - primit);
        qint64 venit = 0;
        cum = c.Primeste(piesa, cat, &venit);
        if (cum == Primire::Eroare || cum == Primire::Oprita)
            return esec(cum, StareDescarcare::ConexiuneMoarta);
        // Fewer bytes than announced, or a file that does not take them.
        if (cum != Primire::Ok || f.write(piesa, cat) != cat)
            return esec(Primire::Inchisa, StareDescarcare::DateIncorecte);
        md5.addData(QByteArrayView(piesa, cat));
        primit += cat;
        // The callback is told the bytes so far and the total; returning false stops the download.
        if (progres.piesa && !progres.piesa(primit, n))
            return esec(Primire::Oprita, StareDescarcare::Oprita);
    }
    // QFile buffers its writes, so a full disk may show only here.
    if (!f.flush()) {
        f.close();
        return esec(Primire::Inchisa, StareDescarcare::DateIncorecte);
    }
    f.close();
    // The comparison is byte for byte, hence the upper case; the 32 digits stand right after
    // "md5:".
    const QByteArray cifre = md5.result().toHex().toUpper();
    cum = c.PrimesteBloc(bloc);
    if (cum != Primire::Ok || !bloc.startsWith("md5:") || bloc.mid(4, 32) != cifre) {
        if (cum == Primire::Eroare)
            return esec(cum, StareDescarcare::ConexiuneMoarta);
        c.Termina();
        return StareDescarcare::Md5Gresit;
    }
    // Sent only once the sums agree. If it cannot be sent, the result is ConexiuneMoarta although
    // the file is complete.
    if (!c.Trimite(Bloc("md5 ok")))
        return esec(Primire::Eroare, StareDescarcare::ConexiuneMoarta);
    c.Termina(false);
    return StareDescarcare::Reusita;
}

bool DescarcaSemnatura(const ServerActualizari& server, const Identitate& cine, int canal, const QString& fisier)
{
    // Removed before connecting, so that a failed attempt does not leave an earlier signature
    // beside a newer program.
    QFile::remove(fisier);
    Conversatie c(server);
    if (!c.Conecteaza())
        return false;
    Primire cum = Primire::Ok;
    QByteArray bloc;
    // The order matters: each step runs only if the one before it succeeded.
    if (!c.Autentifica(cine, cum) || !c.Trimite(Bloc(CerereSemnatura(canal))) ||
        c.PrimesteBloc(bloc) != Primire::Ok || !bloc.startsWith("vine semnatura")) {
        c.Termina(false);
        return false;
    }
    const qint64 n = LungimeDinBloc(bloc);
    // An empty signature is refused, while an empty description or program passes its length
    // check.
    if (n <= 0 || n > 1024) {
        c.Termina(false);
        return false;
    }
    QByteArray semnatura(n, '\0');
    if (c.Primeste(semnatura.data(), n) != Primire::Ok) {
        c.Termina(false);
        return false;
    }
    // The file is opened only after the whole signature has arrived and the conversation is over.
    c.Termina(false);
    QFile f(fisier);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(semnatura) == n && f.flush();
}

QString FolderActualizari()
{
    const QString baza = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Any failure gives an empty path, so the caller must check for it before building a file
    // name.
    if (baza.isEmpty())
        return {};
    const QString folder = baza + QStringLiteral("/kelbo/actualizari");
    if (!QDir().mkpath(folder))
        return {};
    // Only the user may read or write there: nobody else can swap the
    // program between its check and its start.
    if (!QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return {};
    return folder;
}

QString NumeFisierSetup(const QString& folder, const QString& codProdus)
{
    // 128 random bits make the name hard to foresee and a clash with an earlier download unlikely.
    // Each half is padded to 16 hex digits: 255 becomes 00000000000000ff.
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return folder + u'/' + codProdus + QStringLiteral("BrevantaSetup-%1%2.exe").arg(a, 16, 16, QChar(u'0')).arg(b, 16, 16, QChar(u'0'));
}

}  // namespace monthchange
