/*
 * Hashes bytes through one OpenSSL context per object, readied by the constructor, fed piece by
 * piece and readied again after each result.
 */
#include "platform/sys/Rezumat.h"

#include <openssl/evp.h>
#include <stdexcept>

void RezumatSha256::Sterge::operator()(evp_md_ctx_st* c) const { EVP_MD_CTX_free(c); }

RezumatSha256::RezumatSha256() : ctx_(EVP_MD_CTX_new())
{
    if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 nu este disponibil");
}

RezumatSha256::~RezumatSha256() = default;
// The moved-from object is left without a context: only destroy it or assign to it.
RezumatSha256::RezumatSha256(RezumatSha256&&) noexcept = default;
RezumatSha256& RezumatSha256::operator=(RezumatSha256&&) noexcept = default;

void RezumatSha256::Adauga(const char* date, qsizetype n)
{
    if (n > 0)
        EVP_DigestUpdate(ctx_.get(), date, size_t(n));
}

QByteArray RezumatSha256::Hex()
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(ctx_.get(), d, &n);
    // A finalised context takes no more data until it is initialised again.
    EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr);
    // Only the n bytes written count: 32 of them give 64 digits.
    return QByteArray(reinterpret_cast<const char*>(d), int(n)).toHex();
}
