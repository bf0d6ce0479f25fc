#pragma once
// A fake update server on 127.0.0.1, on a thread of its own: each
// connection it accepts runs the next conversation of its script, and every
// byte the client sends is kept, in order, for the test to compare byte for
// byte. After its conversation the server keeps reading until the client
// closes (or a bounded wait passes), so the client's last block is kept too.
#include "monthchange/ProtocolActualizare.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <openssl/evp.h>
#include <thread>
#include <vector>

namespace testsupport {

class LegaturaFalsa {
public:
    explicit LegaturaFalsa(QTcpSocket& s, const std::atomic<bool>& oprire) : s_(s), oprire_(oprire) {}

    // Exactly n bytes from the client (fewer when it closes first).
    QByteArray Citeste(int n)
    {
        QByteArray b;
        QDeadlineTimer limita(30000);
        while (b.size() < n && !limita.hasExpired() && !oprire_) {
            if (s_.bytesAvailable() == 0 && !s_.waitForReadyRead(50) &&
                s_.state() != QAbstractSocket::ConnectedState && s_.bytesAvailable() == 0)
                break;
            b += s_.read(n - b.size());
        }
        primit += b;
        return b;
    }
    void Scrie(const QByteArray& b)
    {
        s_.write(b);
        while (s_.bytesToWrite() > 0 && s_.state() == QAbstractSocket::ConnectedState)
            s_.waitForBytesWritten(50);
    }
    // A block: the text, zero-ended, and the length at bytes 256..259.
    static QByteArray Bloc(const QByteArray& text, qint32 lungime = 0)
    {
        QByteArray b(260, '\0');
        b.replace(0, text.size(), text);
        b.resize(260);
        qToLittleEndian<qint32>(lungime, b.data() + 256);
        return b;
    }
    // The greeting, the client's identity record and its acceptance, as
    // every conversation opens.
    void Deschide(const QByteArray& salut = "cine esti?")
    {
        Scrie(Bloc(salut));
        Citeste(67);
        Scrie(Bloc("autentificare reusita,continuam."));
    }
    // Says nothing until the client goes (or the test ends).
    void Taci()
    {
        while (!oprire_ && s_.state() == QAbstractSocket::ConnectedState) {
            if (s_.waitForReadyRead(50))
                primit += s_.readAll();
        }
    }
    void Inchide() { s_.abort(); }
    bool Deschisa() const { return s_.state() == QAbstractSocket::ConnectedState; }

    QByteArray primit;

private:
    QTcpSocket& s_;
    const std::atomic<bool>& oprire_;
};

class ServerFals {
public:
    using Conversatie = std::function<void(LegaturaFalsa&)>;

    explicit ServerFals(std::vector<Conversatie> script) : script_(std::move(script))
    {
        std::promise<quint16> gata;
        auto port = gata.get_future();
        fir_ = std::thread([this, &gata] { Ruleaza(gata); });
        port_ = port.get();
    }
    ~ServerFals()
    {
        oprire_ = true;
        fir_.join();
    }

    quint16 Port() const { return port_; }
    int Conexiuni() const { return conexiuni_; }
    // What the client sent on connection i (0-based), once it has ended.
    QByteArray Primit(size_t i) const
    {
        std::lock_guard<std::mutex> l(m_);
        return i < primite_.size() ? primite_[i] : QByteArray();
    }
    // True once `n` conversations have ended.
    bool Terminate(int n) const { return terminate_ >= n; }

private:
    void Ruleaza(std::promise<quint16>& gata)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        gata.set_value(server.serverPort());
        size_t urmatoarea = 0;
        while (!oprire_) {
            if (!server.waitForNewConnection(50))
                continue;
            QTcpSocket* s = server.nextPendingConnection();
            ++conexiuni_;
            LegaturaFalsa l(*s, oprire_);
            if (urmatoarea < script_.size())
                script_[urmatoarea++](l);
            // The client's last words, until it closes.
            QDeadlineTimer limita(10000);
            while (!oprire_ && !limita.hasExpired() && s->isOpen() && s->state() == QAbstractSocket::ConnectedState) {
                if (s->waitForReadyRead(50))
                    l.primit += s->readAll();
            }
            if (s->isOpen())
                l.primit += s->readAll();
            {
                std::lock_guard<std::mutex> g(m_);
                primite_.push_back(l.primit);
            }
            delete s;
            ++terminate_;
        }
    }

    std::vector<Conversatie> script_;
    std::thread fir_;
    quint16 port_ = 0;
    std::atomic<bool> oprire_{false};
    std::atomic<int> conexiuni_{0};
    std::atomic<int> terminate_{0};
    mutable std::mutex m_;
    std::vector<QByteArray> primite_;
};

// The client's view of a fake server: no pause before closing, and a
// silent server given up after `primireMs`.
inline monthchange::ServerActualizari Adresa(const ServerFals& server, int primireMs = 400)
{
    monthchange::ServerActualizari s;
    s.gazda = QStringLiteral("127.0.0.1");
    s.port = server.Port();
    s.asteptareConectareMs = 5000;
    s.asteptarePrimireMs = primireMs;
    s.pauzaInchidereMs = 0;
    return s;
}

// An Ed25519 key made for a test: its public half in base64 (the settings'
// form) and a signer.
class CheieDeProba {
public:
    CheieDeProba()
    {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &cheie_);
        EVP_PKEY_CTX_free(ctx);
        QByteArray p(32, '\0');
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(cheie_, reinterpret_cast<unsigned char*>(p.data()), &n);
        publica = QString::fromLatin1(p.toBase64());
    }
    ~CheieDeProba() { EVP_PKEY_free(cheie_); }
    CheieDeProba(const CheieDeProba&) = delete;
    CheieDeProba& operator=(const CheieDeProba&) = delete;

    QByteArray Semneaza(const QByteArray& date) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, cheie_);
        QByteArray s(64, '\0');
        size_t n = 64;
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(s.data()), &n,
                       reinterpret_cast<const unsigned char*>(date.constData()), size_t(date.size()));
        EVP_MD_CTX_free(ctx);
        return s;
    }

    QString publica;

private:
    EVP_PKEY* cheie_ = nullptr;
};

}  // namespace testsupport
