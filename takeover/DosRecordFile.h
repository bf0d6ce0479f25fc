#pragma once
// The fixed-length record files of the two DOS payroll programs (KELBO and
// Melsin): a file found in the company's folder whatever the case of its
// name, read whole (a regular file, bounded), walked record by record, and the decoders of the fields
// (little-endian numbers, CP852 texts cut at their first NUL, day.month.year
// date texts).
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace takeover {

// "Nu pot deschide <path> !"
QString MesajNuPotDeschide(const QString& cale);

// The largest record file read: a DOS program's files are far smaller.
inline constexpr qint64 kMarimeMaximaDos = qint64(64) << 20;

// The path of `nume` in `dosar`: the entry whose name equals it ignoring
// case (the DOS programs wrote their names in any case); the path as
// written when the folder holds no such file.
QString CaleDos(const QString& dosar, const QString& nume);

class DosRecordFile {
public:
    // Opens and reads the file (a regular file of at most kMarimeMaximaDos
    // bytes); false when it cannot be read, Mesaj() saying why.
    bool Deschide(const QString& dosar, const QString& nume);
    const QString& Cale() const { return cale_; }
    // For the clerk, naming the file, after Deschide failed.
    const QString& Mesaj() const { return mesaj_; }
    qint64 Lungime() const { return date_.size(); }

    // Sequential reading: `n` bytes from the current position (fewer at
    // the end of the file), the position moved past them.
    QByteArray Citeste(int n);
    void Pozitioneaza(qint64 pozitie) { pozitie_ = qBound<qint64>(0, pozitie, date_.size()); }
    bool LaSfarsit() const { return pozitie_ >= date_.size(); }

    // Records of `marime` bytes: how many whole ones, and record i.
    int Inregistrari(int marime) const { return int(date_.size() / marime); }
    QByteArray Inregistrare(int marime, int i) const { return date_.mid(qint64(i) * marime, marime); }

    // Keyed rescan: the first record whose int32 at `offset` is `cheie`;
    // none when no record has it. The first search builds an index of the
    // file, the later ones use it.
    std::optional<int> Cauta(int marime, int offset, int32_t cheie) const;

private:
    QString cale_;
    QString mesaj_;
    QByteArray date_;
    qint64 pozitie_ = 0;
    mutable QHash<int32_t, int> index_;
    mutable int marimeIndex_ = 0, offsetIndex_ = -1;
};

// ---- the field decoders; a field past the end of the buffer reads as zero bytes ----

int16_t Int16(const QByteArray& r, int offset);
int32_t Int32(const QByteArray& r, int offset);
float Float32(const QByteArray& r, int offset);
double Float64(const QByteArray& r, int offset);
int Octet(const QByteArray& r, int offset);        // unsigned, 0..255
int OctetSemn(const QByteArray& r, int offset);    // signed, -128..127
bool Indicator(const QByteArray& r, int offset);   // byte not zero

// The bytes of a text field: from `offset` up to its first NUL, never past
// `latime` bytes.
QByteArray OctetiText(const QByteArray& r, int offset, int latime);
// The same bytes read as CP852, the DOS programs' code page.
QString Text(const QByteArray& r, int offset, int latime);
QString DinCp852(const QByteArray& octeti);

// A float truncated toward zero (2.9 gives 2, -2.9 gives -2).
int64_t Trunchiat(double v);

// A float64 as the DOS programs' numbers are shown: at most 15
// significant digits, no exponent and no decimal point for a whole
// number (a 13-digit personal code gives its 13 digits), "." otherwise.
QString NumarGeneral(double v);

// A day.month.year date text: characters 1-2 the day, 4-5 the month,
// 7-10 the year (any separators).
struct DataDos {
    enum Stare { Goala, Valida, Imposibila } stare = Goala;
    QDate data;
};
// The parts of `text` read at those places; Imposibila when a part is not
// a number or the three make no date.
DataDos DataDinText(const QString& text);

}  // namespace takeover
