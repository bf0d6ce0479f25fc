#pragma once
// The words of pg_dump's text that the backup and the restore read: quoted
// texts, identifiers, blanks, fixed words.
#include <QByteArray>

#include <cstring>

namespace monthchange::dump {

// A text between `q` quotes, the quote doubled inside; `text` (when given)
// gets its content, with doubled backslashes made single when `bara` says
// so. Starts at the opening quote; true when the closing one was found.
inline bool Citat(const char* p, qsizetype n, qsizetype& i, char q, QByteArray* text = nullptr, bool bara = false)
{
    ++i;
    while (i < n) {
        if (p[i] == q) {
            if (i + 1 < n && p[i + 1] == q) {
                if (text)
                    *text += q;
                i += 2;
                continue;
            }
            ++i;
            return true;
        }
        if (bara && p[i] == '\\' && i + 1 < n && p[i + 1] == '\\')
            ++i;
        if (text)
            *text += p[i];
        ++i;
    }
    return false;
}

// An identifier as pg_dump writes it: bare (lower case) or between double
// quotes. Advances i past it; false when there is none.
inline bool Identificator(const char* p, qsizetype n, qsizetype& i, QByteArray& nume)
{
    nume.clear();
    if (i < n && p[i] == '"')
        return Citat(p, n, i, '"', &nume) && !nume.isEmpty();
    const qsizetype s = i;
    while (i < n && ((p[i] >= 'a' && p[i] <= 'z') || p[i] == '_' ||
                     (i > s && ((p[i] >= '0' && p[i] <= '9') || p[i] == '$'))))
        ++i;
    nume = QByteArray(p + s, i - s);
    return i > s;
}

inline void Spatii(const char* p, qsizetype n, qsizetype& i)
{
    while (i < n && p[i] == ' ')
        ++i;
}

// Spaces, tabs and line breaks (between the rows of an INSERT).
inline void Albe(const char* p, qsizetype n, qsizetype& i)
{
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r'))
        ++i;
}

inline bool Sare(const char* p, qsizetype n, qsizetype& i, const char* text)
{
    const qsizetype l = qsizetype(strlen(text));
    if (n - i < l || memcmp(p + i, text, size_t(l)) != 0)
        return false;
    i += l;
    return true;
}

inline QByteArray QuoteB(const QByteArray& id)
{
    QByteArray q = id;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

}  // namespace monthchange::dump
