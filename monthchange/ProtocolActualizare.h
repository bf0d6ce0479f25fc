#pragma once
// The live update's client side of the update server's protocol: one TCP
// connection per conversation, 260-byte message blocks (a zero-ended text in
// the system's single-byte code page, then a little-endian 32-bit length
// where a byte stream follows) and a 67-byte identity record. The check
// fetches the description of the channel's update; the download fetches the
// setup program and checks it by its MD5 digest.
//
// The calls block; the check runs on a worker thread, the download on the
// GUI thread with a progress call after every 1024-byte piece. Every wait
// has a limit and can be stopped from outside.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

namespace monthchange {

inline constexpr int kLungimeBloc = 260;
inline constexpr int kLungimeIdentitate = 67;
inline constexpr quint16 kPortActualizari = 31038;
// The longest stream the client accepts: larger (or negative) lengths end
// the conversation as bad data.
inline constexpr qint64 kMaxDescriere = 1 << 20;
inline constexpr qint64 kMaxProgram = qint64(256) << 20;

// Where the server is and how long the client waits for it.
struct ServerActualizari {
    QString gazda;  // empty: there is no server, nothing is asked
    quint16 port = kPortActualizari;
    int asteptareConectareMs = 10000;
    int asteptarePrimireMs = 30000;
    // The pause before closing after "termina-ma".
    int pauzaInchidereMs = 500;
    // Set from outside to stop a conversation at its next wait.
    const std::atomic<bool>* oprire = nullptr;
};

// The server, its port and its waits from the settings (app.ini,
// Configurari: ServerActualizari, PortActualizari).
ServerActualizari ServerDinSetari();

// Who asks: the client code, the program's version and the product.
struct Identitate {
    QString codClient;
    int versiuneMinora = 0;
    QString codProdus = QStringLiteral("14");
    int versiuneMajora = 0;
    QString instalare;  // at most 10 characters
};

// A message block: the text, zero-ended, and `lungime` at bytes 256..259.
QByteArray Bloc(const QByteArray& text, qint32 lungime = 0);
// The identity record (67 bytes, unwritten bytes zero).
QByteArray InregistrareIdentitate(const Identitate& cine);
// The texts a channel asks with: 1 the stable channel, any other value the
// test channel.
QByteArray CerereDescriere(int canal);
QByteArray CererePrograma(int canal);
QByteArray CerereSemnatura(int canal);

struct RezultatVerificare {
    bool disponibila = false;
    QString descriere;  // HTML
    // A socket error (not an orderly close or a silent server): the
    // caller says "Eroare la transmisie" on the GUI thread.
    bool eroareTransmisie = false;
};

// The check conversation on the channel.
RezultatVerificare VerificaActualizare(const ServerActualizari& server, const Identitate& cine, int canal);

enum class StareDescarcare {
    FaraConexiune,    // the server could not be reached: nothing happened
    Abandonata,       // greeting, acceptance or answer missing
    DateIncorecte,    // short data, a bad length or a failed write
    ConexiuneMoarta,  // a socket or file error
    Md5Gresit,        // the digest did not match: nothing is kept for installing
    Oprita,           // the caller stopped it (its progress call said no)
    Reusita,
};

struct ProgresDescarcare {
    // Called once the connection is open, before anything is asked.
    std::function<void()> conectat;
    // After each piece: bytes received so far and in all; false stops.
    std::function<bool(qint64 primit, qint64 total)> piesa;
};

// The download conversation: the channel's setup program into `fisier`
// (an earlier file of that name is deleted first), checked by its MD5.
StareDescarcare DescarcaProgram(const ServerActualizari& server, const Identitate& cine, int canal,
                                const QString& fisier, const ProgresDescarcare& progres = {});

// The program's detached signature (64 bytes), asked in a conversation of
// its own ("vreau semnatura ...", answered "vine semnatura" and the bytes),
// written to `fisier`. False when the server has none to give.
bool DescarcaSemnatura(const ServerActualizari& server, const Identitate& cine, int canal, const QString& fisier);

// The folder the setup programs are downloaded into: private to the user
// (mode 0700) under his data folder; empty when it cannot be made so.
QString FolderActualizari();
// A new, unpredictable name there for the product's setup program.
QString NumeFisierSetup(const QString& folder, const QString& codProdus);

}  // namespace monthchange
