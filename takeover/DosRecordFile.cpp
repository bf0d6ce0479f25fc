/*
 * Loads a whole DOS record file into memory and decodes fixed-position fields out of it. Deschide
 * resolves the name, resets all state and fills the buffer; Citeste then walks it from a shared
 * position, while Cauta jumps to a record through an index built on demand. The records handed out
 * are plain byte arrays, which the free functions decode by offset. The numeric decoders go
 * through Octeti, so a short last record reads as zeros instead of failing.
 */
#include "takeover/DosRecordFile.h"

#include "platform/core/TextCodec.h"
#include "platform/files/OutsideFile.h"

#include <QDir>
#include <array>
#include <cmath>
#include <cstring>

namespace takeover {

QString MesajNuPotDeschide(const QString& cale) { return QStringLiteral("Nu pot deschide ") + cale + QStringLiteral(" !"); }

QString CaleDos(const QString& dosar, const QString& nume)
{
    const QDir d(dosar);
    const QStringList intrari = d.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : intrari)
        if (f.compare(nume, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return d.filePath(nume);
}

bool DosRecordFile::Deschide(const QString& dosar, const QString& nume)
{
    cale_ = CaleDos(dosar, nume);
    date_.clear();
    pozitie_ = 0;
    // Cauta recognises its index only by record size and offset, so an index kept from an earlier
    // file of the same layout would answer for the new one.
    index_.clear();
    marimeIndex_ = 0;
    offsetIndex_ = -1;
    mesaj_.clear();
    const OutsideFileError e = ReadOutsideFile(cale_, kMarimeMaximaDos, date_);
    if (!e)
        return true;
    mesaj_ = e.kind == OutsideFileError::CannotOpen ? MesajNuPotDeschide(cale_) : e.message;
    return false;
}

QByteArray DosRecordFile::Citeste(int n)
{
    const QByteArray r = date_.mid(pozitie_, n);
    pozitie_ += r.size();
    return r;
}

std::optional<int> DosRecordFile::Cauta(int marime, int offset, int32_t cheie) const
{
    // One index is kept at a time: searching with another size or offset discards it and rescans
    // the file, so alternating between two layouts costs a full scan per call.
    if (marimeIndex_ != marime || offsetIndex_ != offset) {
        index_.clear();
        const int n = Inregistrari(marime);
        for (int i = 0; i < n; ++i) {
            // With records of 100 bytes and the key at offset 4, record 3 has its key in bytes 304
            // to 307.
            const int32_t k = Int32(date_.mid(qint64(i) * marime + offset, 4), 0);
            if (!index_.contains(k))
                index_.insert(k, i);  // the first record of a key counts
        }
        marimeIndex_ = marime;
        offsetIndex_ = offset;
    }
    const auto it = index_.constFind(cheie);
    if (it == index_.constEnd())
        return std::nullopt;
    return *it;
}

namespace {

// `n` bytes at `offset`, zeros where the buffer ends.
template <int n>
void Octeti(const QByteArray& r, int offset, unsigned char (&b)[n])
{
    for (int i = 0; i < n; ++i)
        b[i] = offset + i >= 0 && offset + i < r.size() ? static_cast<unsigned char>(r[offset + i]) : 0;
}

}  // namespace

int16_t Int16(const QByteArray& r, int offset)
{
    unsigned char b[2];
    Octeti(r, offset, b);
    // Assembled unsigned first, then reinterpreted: bytes FE FF give 0xFFFE, which is -2.
    return static_cast<int16_t>(uint16_t(b[0] | (b[1] << 8)));
}

int32_t Int32(const QByteArray& r, int offset)
{
    unsigned char b[4];
    Octeti(r, offset, b);
    return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

float Float32(const QByteArray& r, int offset)
{
    const uint32_t u = static_cast<uint32_t>(Int32(r, offset));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

double Float64(const QByteArray& r, int offset)
{
    unsigned char b[8];
    Octeti(r, offset, b);
    uint64_t u = 0;
    // Starts from the last byte so that byte 0 ends up lowest, whatever the byte order of the
    // machine.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b[i];
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

int Octet(const QByteArray& r, int offset)
{
    unsigned char b[1];
    Octeti(r, offset, b);
    return b[0];
}

int OctetSemn(const QByteArray& r, int offset) { return static_cast<int8_t>(Octet(r, offset)); }

bool Indicator(const QByteArray& r, int offset) { return Octet(r, offset) != 0; }

QByteArray OctetiText(const QByteArray& r, int offset, int latime)
{
    if (offset < 0 || offset >= r.size())
        return {};
    QByteArray b = r.mid(offset, latime);
    const int nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return b;
}

QString DinCp852(const QByteArray& octeti)
{
    // The code page's upper half, asked of the converter once: a takeover
    // decodes tens of thousands of short fields.
    static const std::array<char16_t, 128> tabel = [] {
        std::array<char16_t, 128> t{};
        for (int i = 0; i < 128; ++i) {
            const QString c = DecodeText(QByteArray(1, char(0x80 + i)), CodePage::Cp852);
            // Each byte must give exactly one character, because DinCp852 sizes its result by the
            // byte count; what does not decode to a single UTF-16 unit becomes '?'.
            t[size_t(i)] = c.size() == 1 ? c[0].unicode() : u'?';
        }
        return t;
    }();
    QString s(octeti.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < octeti.size(); ++i) {
        const auto b = static_cast<unsigned char>(octeti[i]);
        d[i] = b < 0x80 ? QChar(char16_t(b)) : QChar(tabel[b - 0x80]);
    }
    return s;
}

QString Text(const QByteArray& r, int offset, int latime) { return DinCp852(OctetiText(r, offset, latime)); }

int64_t Trunchiat(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int64_t>(std::trunc(v));
}

QString NumarGeneral(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    QString t = QString::number(v, 'g', 15);
    // The 'g' format turns to an exponent for very small or very large values: 0.00001 comes as
    // 1e-05, is rewritten as 0.000010000000000 and trimmed to 0.00001. The trimming stops at the
    // point, so zeros of the whole part stay.
    if (t.contains(u'e')) {
        // Fixed notation, trailing zeros dropped.
        t = QString::number(v, 'f', 15);
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

DataDos DataDinText(const QString& text)
{
    bool okZ = false, okL = false, okA = false;
    const int zi = text.mid(0, 2).toInt(&okZ);
    const int luna = text.mid(3, 2).toInt(&okL);
    const int an = text.mid(6, 4).toInt(&okA);
    DataDos d;
    d.data = QDate(an, luna, zi);
    // QDate accepts negative years, hence the separate test on the year. 31.02.2004 fails isValid,
    // and an empty text fails the number tests, so both come back Imposibila with a null date.
    d.stare = okZ && okL && okA && d.data.isValid() && an > 0 ? DataDos::Valida : DataDos::Imposibila;
    if (d.stare != DataDos::Valida)
        d.data = QDate();
    return d;
}

}  // namespace takeover
