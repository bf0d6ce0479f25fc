/*
 * Turns Unicode text into code page bytes and back, and guesses the encoding of undeclared bytes.
 * Encoding composes the text, then converts it one character at a time, so a letter the page lacks
 * costs only itself; decoding hands the whole buffer to iconv and resumes after a bad byte. The
 * line functions sit on top: reading decodes and then splits, writing encodes the lines and then
 * saves them. An iconv descriptor lives only within the call that opened it, so calls share no
 * state.
 */
#include "platform/core/TextCodec.h"

#include "platform/core/ComposedText.h"

#include <QFile>
#include <QSaveFile>
#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

const char* iconvName(CodePage cp)
{
    switch (cp) {
    case CodePage::Windows1250: return "WINDOWS-1250";
    case CodePage::Cp852: return "CP852";
    case CodePage::Utf8: break;
    }
    return "UTF-8";
}

// The nearest character of the code pages for Romanian letters they lack.
QChar romanianFallback(QChar c)
{
    switch (c.unicode()) {
    case 0x0218: return QChar(0x015E);  // Ș -> Ş
    case 0x0219: return QChar(0x015F);  // ș -> ş
    case 0x021A: return QChar(0x0162);  // Ț -> Ţ
    case 0x021B: return QChar(0x0163);  // ț -> ţ
    default: return c;
    }
}

// Converts one character; an empty result when the code page lacks it.
QByteArray convertChar(iconv_t cd, const QString& ch)
{
    QByteArray in = ch.toUtf8();
    char out[16];
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out;
    size_t outLeft = sizeof out;
    // The call without buffers puts the descriptor back in its initial state, so a character that
    // failed before cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
        return {};
    return QByteArray(out, int(sizeof out - outLeft));
}

}  // namespace

// Composition lets a letter typed as two characters match its single code: "a" followed by U+0306
// becomes U+0103, which Windows-1250 has as one byte.
QString ComposedText(const QString& text)
{
    // Below U+0300 no character combines or changes: nearly every text.
    for (QChar c : text)
        if (c.unicode() >= 0x300)
            return text.normalized(QString::NormalizationForm_C);
    return text;
}

QByteArray EncodeText(const QString& original, CodePage codePage)
{
    const QString text = ComposedText(original);
    if (codePage == CodePage::Utf8)
        return text.toUtf8();
    iconv_t cd = iconv_open(iconvName(codePage), "UTF-8");
    // An unknown encoding name is not reported: the text goes out as Latin-1, and characters
    // beyond that set are lost.
    if (cd == iconv_t(-1))
        return text.toLatin1();
    QByteArray result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character, so both halves go to iconv together and end as at
        // most one "?".
        QString ch = text.mid(i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
        if (ch.size() == 2)
            ++i;
        if (ch.size() == 1 && ch[0].unicode() < 0x80) {
            result += char(ch[0].unicode());
            continue;
        }
        QByteArray b = convertChar(cd, ch);
        if (b.isEmpty() && ch.size() == 1)
            b = convertChar(cd, QString(romanianFallback(ch[0])));
        if (b.isEmpty()) {
            // Letters with accents the code page lacks: the base letter.
            const QString base = ch.normalized(QString::NormalizationForm_D);
            // Decomposition puts the base letter first: U+00F1, missing in Windows-1250, becomes
            // "n" and U+0303, and "n" is written.
            if (!base.isEmpty() && base[0].unicode() < 0x80 && base[0].isLetter())
                b = QByteArray(1, char(base[0].unicode()));
        }
        result += b.isEmpty() ? QByteArray("?") : b;
    }
    iconv_close(cd);
    return result;
}

QString DecodeText(const QByteArray& bytes, CodePage codePage)
{
    if (codePage == CodePage::Utf8)
        return QString::fromUtf8(bytes);
    iconv_t cd = iconv_open("UTF-8", iconvName(codePage));
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    // A character of these single-byte pages takes at most three bytes in UTF-8, as does the
    // replacement mark, so four per input byte is always enough.
    out.resize(bytes.size() * 4 + 4);
    QByteArray in = bytes;
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    // On an error iconv leaves both pointers at the offending byte, with what came before already
    // converted, so the loop goes on from there.
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A byte the code page leaves undefined: keep a replacement mark.
            ++inp;
            --inLeft;
            const char repl[] = "\xEF\xBF\xBD";
            if (outLeft >= 3) {
                memcpy(outp, repl, 3);
                outp += 3;
                outLeft -= 3;
            }
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.resize(int(out.size() - int(outLeft)));
    return QString::fromUtf8(out);
}

// All or nothing, unlike DecodeText: one bad sequence gives an empty result. Empty input also
// converts to an empty result, so only *ok tells the two apart, and ok must not be null.
QByteArray ConvertBytes(const QByteArray& in, const QString& to, const QString& from, bool* ok)
{
    *ok = false;
    iconv_t cd = iconv_open(to.toLatin1().constData(), from.toLatin1().constData());
    if (cd == iconv_t(-1))
        return {};
    QByteArray src = in;
    QByteArray out;
    out.resize(src.size() * 4 + 16);
    char* inp = src.data();
    size_t inLeft = size_t(src.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1))
        return {};
    out.resize(int(out.size() - int(outLeft)));
    *ok = true;
    return out;
}

bool IsUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int n = bytes.size();
    for (int i = 0; i < n;) {
        const unsigned char c = p[i];
        // The lead byte tells how many continuation bytes follow: 0xC8 needs one, so C8 99 passes,
        // while a lone 0xBA is no lead byte and fails. 0xC0 and 0xC1 could only begin overlong
        // forms of ASCII.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || (extra == 1 && c < 0xC2))
            return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

QString DecodeGuess(const QByteArray& bytes, CodePage fallback, CodePage* detected)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) {
        if (detected)
            *detected = CodePage::Utf8;
        return QString::fromUtf8(b.mid(3));
    }
    // Plain ASCII and empty input pass this test too, so they are reported as UTF-8 and not as the
    // fallback.
    if (IsUtf8(b)) {
        if (detected)
            *detected = CodePage::Utf8;
        return QString::fromUtf8(b);
    }
    if (detected)
        *detected = fallback;
    return DecodeText(b, fallback);
}

QStringList ReadTextLines(const QString& path, CodePage codePage, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return SplitTextLines(DecodeText(f.readAll(), codePage));
}

QStringList SplitTextLines(QString text)
{
    if (text.isEmpty())
        return {};
    // Joining CR LF first lets one chop serve both kinds of line end. "a\r\nb\n" gives "a" and
    // "b"; "\n" alone gives one empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A final line end closes the last line; it does not start another.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QByteArray EncodeLines(const QStringList& lines, CodePage codePage)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeText(line, codePage) + "\r\n";
    return bytes;
}

bool WriteTextLines(const QString& path, const QStringList& lines, CodePage codePage, QString* error)
{
    QSaveFile f(path);
    const QByteArray bytes = EncodeLines(lines, codePage);
    // The order matters: commit runs only after all bytes were written, and without it QSaveFile
    // drops its temporary file and leaves the old one in place.
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}
