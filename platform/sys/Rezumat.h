#pragma once
// A SHA-256 digest fed in pieces, by OpenSSL (the processor's SHA
// instructions where it has them): hundreds of megabytes in about a second.
#include <QByteArray>
#include <memory>

struct evp_md_ctx_st;

class RezumatSha256 {
public:
    RezumatSha256();
    ~RezumatSha256();
    RezumatSha256(RezumatSha256&&) noexcept;
    RezumatSha256& operator=(RezumatSha256&&) noexcept;

    void Adauga(const char* date, qsizetype n);
    // The digest of everything added, as 64 lower-case hex digits; the
    // digest starts again from nothing afterwards.
    QByteArray Hex();

private:
    struct Sterge {
        void operator()(evp_md_ctx_st* c) const;
    };
    std::unique_ptr<evp_md_ctx_st, Sterge> ctx_;
};
