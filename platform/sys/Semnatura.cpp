/*
 * Checks a file against the Ed25519 signature stored beside it, using OpenSSL's one-shot
 * verification. The file-level check decodes the base64 key, reads the signature and the whole
 * file, and hands the raw bytes to the byte-level check. Each failure on the way gives false, so
 * true means that the verification itself succeeded.
 */
#include "platform/sys/Semnatura.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

bool SemnaturaEd25519Valida(const QByteArray& date, const QByteArray& semnatura, const QByteArray& cheiePublica)
{
    if (semnatura.size() != 64 || cheiePublica.size() != 32)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cheie(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(cheiePublica.constData()),
                                    size_t(cheiePublica.size())),
        &EVP_PKEY_free);
    if (!cheie)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes the message itself: no digest is named.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, cheie.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(semnatura.constData()),
                            size_t(semnatura.size()), reinterpret_cast<const unsigned char*>(date.constData()),
                            size_t(date.size())) == 1;
}

QString FisierSemnatura(const QString& fisier) { return fisier + QStringLiteral(".sig"); }

bool FisierSemnatValid(const QString& fisier, const QString& cheiePublicaBase64)
{
    // Strict decoding: a character outside the base64 alphabet makes the check fail instead of
    // being skipped.
    const auto cheie = QByteArray::fromBase64Encoding(cheiePublicaBase64.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!cheie)
        return false;
    QFile f(fisier), s(FisierSemnatura(fisier));
    if (!f.open(QIODevice::ReadOnly) || !s.open(QIODevice::ReadOnly))
        return false;
    // One byte more than a signature has: a longer .sig file yields 65 bytes and fails the test
    // for exactly 64, where reading 64 would accept its beginning.
    const QByteArray semnatura = s.read(65);
    return SemnaturaEd25519Valida(f.readAll(), semnatura, *cheie);
}
