/*
 * Converts between numbers and text: integers and floating-point values are parsed strictly, and
 * doubles are printed in their shortest form, with fixed decimals or through a format pattern.
 * Printing of doubles rests on one routine that yields fifteen significant digits, from which the
 * callers build their text by shifting the point and rounding on decimal characters. The
 * separators come from the global FormatSettings, read at each call, so a change there alters both
 * what is printed and what is accepted from then on. Parsers report failure through a bool; the
 * StrTo variants turn that into an EConvertError or a default.
 */
#include "platform/core/SysUtils.h"

#include "platform/core/Exceptions.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

TFormatSettings FormatSettings;

// Must run before any text that relies on these formats is made or read. ThousandSeparator is not
// set here and keeps the value it had.
void SetProgramFormats()
{
    FormatSettings.DecimalSeparator = u'.';
    FormatSettings.ShortDateFormat = QStringLiteral("d/m/yyyy");
    FormatSettings.DateSeparator = u'/';
}

QString IntToStr(int64_t value) { return QString::number(value); }

namespace {

// Accepts leading spaces, one sign, then decimal digits or hexadecimal ones after "$" or "0x";
// "-$FF" gives -255. Trailing spaces, or a prefix with no digits after it, make it fail. out is
// written only on success.
bool parseInteger(const QString& text, int64_t& out)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    // The magnitude is gathered without its sign in 128 bits, so the step v * base + d cannot wrap
    // before the range test below sees it.
    unsigned __int128 v = 0;
    for (; i < n; ++i) {
        // isDigit also holds for the digits of other scripts, but their code minus '0' lies far
        // above any base, so the test on d refuses them.
        const int d = QChar(text[i]).isDigit() ? text[i].unicode() - u'0'
                      : (base == 16 && text[i].toLower() >= u'a' && text[i].toLower() <= u'f')
                          ? text[i].toLower().unicode() - u'a' + 10
                          : -1;
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
        // One more than the maximum is let through here because the lowest int64_t has magnitude
        // 2^63. The test after the loop takes that extra value away again when there is no minus
        // sign.
        if (v > (unsigned __int128)std::numeric_limits<int64_t>::max() + 1)
            return false;
    }
    if (!negative && v > (unsigned __int128)std::numeric_limits<int64_t>::max())
        return false;
    // Negating in 128 bits lets 2^63 become the minimum; the same negation in 64 bits would
    // overflow.
    out = negative ? int64_t(-(__int128)v) : int64_t(v);
    return true;
}

[[noreturn]] void notInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

}  // namespace

// Parses at 64 bits and then narrows, so "3000000000" is refused rather than cut. value is left as
// it was on failure.
bool TryStrToInt(const QString& text, int& value)
{
    int64_t v;
    if (!parseInteger(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

int StrToInt(const QString& text)
{
    // Stays uninitialised when parsing fails, which is harmless because notInteger throws before v
    // is read.
    int v;
    if (!TryStrToInt(text, v))
        notInteger(text);
    return v;
}

int64_t StrToInt64(const QString& text)
{
    int64_t v;
    if (!parseInteger(text, v))
        notInteger(text);
    return v;
}

// The default also stands in for a well-formed number that does not fit an int, not only for text
// that is no number.
int StrToIntDef(const QString& text, int defaultValue)
{
    int v;
    return TryStrToInt(text, v) ? v : defaultValue;
}

namespace {

// The fifteen significant digits of |value| (rounded to nearest, trailing
// zeros kept) and its decimal exponent, as "%.14e" gives them, but with no
// regard to the C library's locale.
void significantDigits(double value, std::string& digits, int& exponent)
{
    // Enough for the longest result: one digit, the point, fourteen digits and an exponent such as
    // "e+308" make 21 characters.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view s(buf, size_t(r.ptr - buf));
    const size_t ePos = s.find('e');
    digits.clear();
    for (char c : s.substr(0, ePos))
        if (c != '.')
            digits += c;
    std::string_view e = s.substr(ePos + 1);
    const bool negative = !e.empty() && e.front() == '-';
    // from_chars does not accept a leading "+", so the sign is taken off here and applied
    // afterwards.
    if (!e.empty() && (e.front() == '-' || e.front() == '+'))
        e.remove_prefix(1);
    exponent = 0;
    std::from_chars(e.data(), e.data() + e.size(), exponent);
    if (negative)
        exponent = -exponent;
}

}  // namespace

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits; fixed notation while the integer part has
    // at most fifteen digits and the value is at least 0.00001.
    std::string digits;
    int exponent;
    significantDigits(value, digits, exponent);
    // Trailing zeros go, but one digit must stay because the branches below take the first digit
    // unconditionally.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString out;
    // The exponent is the one after rounding to fifteen digits, so 999999999999999.9 has become 1
    // with exponent 15 and prints as "1E15". A positive exponent carries no "+".
    if (exponent >= 15 || std::fabs(value) < 0.00001) {
        out = QString::fromLatin1(digits.substr(0, 1));
        if (digits.size() > 1)
            out += FormatSettings.DecimalSeparator + QString::fromLatin1(digits.substr(1));
        out += u'E' + QString::number(exponent);
    } else if (exponent < 0) {
        // For 0.05 the digits are "5" and the exponent is -2, so one zero goes between the
        // separator and the digits.
        out = u'0' + QString(FormatSettings.DecimalSeparator) + QString(-exponent - 1, u'0') +
              QString::fromLatin1(digits);
    } else {
        // The exponent plus one is the length of the integer part. 1200 has digits "12" and length
        // 4, so two zeros are added; 12.5 has digits "125" and length 2, so it splits into "12"
        // and "5".
        const size_t intLen = size_t(exponent) + 1;
        if (digits.size() <= intLen)
            out = QString::fromLatin1(digits) + QString(int(intLen - digits.size()), u'0');
        else
            out = QString::fromLatin1(digits.substr(0, intLen)) + FormatSettings.DecimalSeparator +
                  QString::fromLatin1(digits.substr(intLen));
    }
    if (value < 0)
        out.prepend(u'-');
    return out;
}

// Ignores white space at both ends, and expects the decimal separator of FormatSettings. Thousand
// separators are not accepted, nor are the "NAN" and "INF" that FloatToStr prints. value is
// written only on success.
bool TryStrToFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // A point is refused when it is not the decimal separator; otherwise the replacement below
    // would let both characters pass as one.
    if (FormatSettings.DecimalSeparator != u'.') {
        if (t.contains(u'.'))
            return false;
        t.replace(FormatSettings.DecimalSeparator, u'.');
    }
    // Digits with an optional sign, point and exponent; nothing else.
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && t[i].isDigit()) { ++i; ++digits; }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit()) { ++i; ++digits; }
    }
    // The digits on both sides of the point count together, so "5." and ".5" pass while "." and
    // "-" do not.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        int expDigits = 0;
        while (i < n && t[i].isDigit()) { ++i; ++expDigits; }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    // from_chars takes a leading "-" but not a leading "+". It reads "." as the decimal point
    // whatever the locale, which is why the separator was replaced above.
    QByteArray bytes = t.toLatin1();
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    double v = 0;
    // The end pointer matters as well as the error code: digits of other scripts pass the isDigit
    // scan, but from_chars stops at them, and the text is then refused.
    const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
    // Out of range either way (1E400, 1E-400) is no value the program keeps.
    if (r.ec != std::errc() || r.ptr != bytes.constData() + bytes.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double StrToFloat(const QString& text)
{
    double v;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    double v;
    return TryStrToFloat(text, v) ? v : defaultValue;
}

namespace {

// The decimal digits of |value| rounded half away from zero to `decimals`
// places, as an integer-part string and a fraction string. The rounding
// works on the value's 15 significant digits, as a clerk reads it: 2.675 is
// 2.675 and prints as 2.68, though the double lies a hair below it.
void roundDecimal(double value, int decimals, std::string& intPart, std::string& fracPart)
{
    std::string digits;
    int exponent;
    significantDigits(value, digits, exponent);
    // Place the digits: position of the decimal point is exponent + 1.
    int pointPos = exponent + 1;
    // Zeros are put in front so that at least one digit precedes the point: 0.05 has pointPos -1,
    // gets two zeros, and becomes "005..." with pointPos 1.
    if (pointPos <= 0) {
        digits.insert(0, size_t(-pointPos + 1), '0');
        pointPos = 1;
    }
    // Guarantees that the digit at index keep, which decides the rounding, exists even when more
    // places are asked for than there are digits.
    if (int(digits.size()) < pointPos + decimals + 1)
        digits.append(size_t(pointPos + decimals + 1 - int(digits.size())), '0');
    // Keep pointPos + decimals digits and round on the next one.
    const int keep = pointPos + decimals;
    const bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    // Carries to the left through nines. 9.996 to two places keeps "999" and rounds up to "000",
    // so a "1" is put in front and the point moves, giving "10" and "00".
    if (up) {
        int k = keep - 1;
        while (k >= 0 && digits[size_t(k)] == '9') {
            digits[size_t(k)] = '0';
            --k;
        }
        if (k >= 0)
            ++digits[size_t(k)];
        else {
            digits.insert(0, "1");
            ++pointPos;
        }
    }
    intPart = digits.substr(0, size_t(pointPos));
    fracPart = digits.substr(size_t(pointPos));
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Formats one section in two passes: the first measures the placeholders, the second copies the
// literals and puts the finished number where the first placeholder stood. withSign is false when
// the section itself is to show the sign.
QString formatSection(const QString& fmt, double value, bool withSign)
{
    // Analyse the placeholders: digits before and after the point, grouping,
    // and where the number goes among the literal text.
    int intZeros = 0, intHashes = 0, fracZeros = 0, fracHashes = 0;
    bool grouping = false, seenPoint = false, seenDigit = false;
    int firstDigitPos = -1, lastDigitPos = -1;
    bool scientific = false;
    QChar expSign;
    int expDigits = 0;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        // Quoted text is skipped so that a "0" or "#" inside it is no placeholder. An unclosed
        // quote runs to the end of the section.
        if (c == u'"' || c == u'\'') {
            const int close = fmt.indexOf(c, i + 1);
            i = close < 0 ? fmt.size() : close;
            continue;
        }
        if (scientific)
            continue;
        if (c == u'0' || c == u'#') {
            if (firstDigitPos < 0)
                firstDigitPos = i;
            lastDigitPos = i;
            seenDigit = true;
            if (seenPoint)
                (c == u'0' ? fracZeros : fracHashes)++;
            else
                (c == u'0' ? intZeros : intHashes)++;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            if (firstDigitPos < 0)
                firstDigitPos = i;
            lastDigitPos = i;
        } else if (c == u',') {
            // A comma asks for grouping only after a digit placeholder and before the point, as in
            // "#,##0".
            if (seenDigit && !seenPoint)
                grouping = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < fmt.size() && (fmt[i + 1] == u'+' || fmt[i + 1] == u'-') && seenDigit) {
            scientific = true;
            expSign = fmt[i + 1];
            int k = i + 2;
            while (k < fmt.size() && fmt[k] == u'0') { ++expDigits; ++k; }
            lastDigitPos = k - 1;
        }
    }
    QString number;
    const int decimals = fracZeros + fracHashes;
    if (!seenDigit && !seenPoint) {
        // No placeholder: the section is all literal text.
        number.clear();
    } else if (scientific) {
        int exponent = 0;
        double v = std::fabs(value);
        const int intDigits = std::max(1, intZeros + intHashes);
        if (v != 0) {
            // Scales the value so that its integer part fills the integer placeholders: 12345 has
            // exponent 4 with "0.00E+00", but 3 with "00.0E+0", which prints "12.3E+3".
            exponent = int(std::floor(std::log10(v))) - (intDigits - 1);
            v /= std::pow(10.0, exponent);
        }
        std::string ip, fp;
        roundDecimal(v, decimals, ip, fp);
        // Rounding can add an integer digit. With "0.00E+00", 99999 is scaled to 9.9999 and rounds
        // to "10.00", so the exponent goes up to 5 and the value is rounded afresh as "1.00".
        if (int(ip.size()) > intDigits) {
            ++exponent;
            roundDecimal(std::fabs(value) / std::pow(10.0, exponent), decimals, ip, fp);
        }
        while (int(ip.size()) < std::max(1, intZeros))
            ip.insert(0, "0");
        while (!fp.empty() && int(fp.size()) > fracZeros && fp.back() == '0')
            fp.pop_back();
        number = QString::fromLatin1(ip.c_str());
        if (!fp.empty())
            number += FormatSettings.DecimalSeparator + QString::fromLatin1(fp.c_str());
        QString e = QString::number(std::abs(exponent)).rightJustified(std::max(1, expDigits), u'0');
        number += u'E';
        if (exponent < 0)
            number += u'-';
        else if (expSign == u'+')
            number += u'+';
        number += e;
    } else {
        std::string ip, fp;
        roundDecimal(value, decimals, ip, fp);
        while (int(ip.size()) < intZeros)
            ip.insert(0, "0");
        // Drops the zeros that only "#" places asked for: 1.5 with "0.0##" has the fraction "500",
        // cut down to "5".
        while (!fp.empty() && int(fp.size()) > fracZeros && fp.back() == '0')
            fp.pop_back();
        QString intText = QString::fromLatin1(ip.c_str());
        if (grouping) {
            // Goes from right to left so that an insertion does not shift the positions still to
            // come. 1234567 gets separators at 4 and then at 1; k > 0 keeps one from being put in
            // front.
            for (int k = intText.size() - 3; k > 0; k -= 3)
                intText.insert(k, FormatSettings.ThousandSeparator);
        }
        number = intText;
        if (!fp.empty())
            number += FormatSettings.DecimalSeparator + QString::fromLatin1(fp.c_str());
        else if (seenPoint && fracZeros > 0)
            number += FormatSettings.DecimalSeparator;
    }
    // The sign is printed only when the rounded value is not zero.
    bool nonZero = false;
    for (QChar c : number)
        if (c.isDigit() && c != u'0') {
            nonZero = true;
            break;
        }
    // The exponent's digits are in the text too, so the digit scan cannot tell here; a value other
    // than zero keeps a nonzero mantissa after scaling.
    if (scientific)
        nonZero = value != 0;
    if (withSign && value < 0 && nonZero)
        number.prepend(u'-');

    // Put the number in place of the placeholders, keeping literals.
    QString out;
    bool placed = false;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'"' || c == u'\'') {
            const int close = fmt.indexOf(c, i + 1);
            const int end = close < 0 ? fmt.size() : close;
            out += fmt.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        // The whole number replaces the span from first to last placeholder, and unquoted
        // characters inside it are dropped. Quoted text inside the span is still copied, after the
        // number: 12 with 0"-"0 gives "12-".
        if (firstDigitPos >= 0 && i >= firstDigitPos && i <= lastDigitPos) {
            if (!placed) {
                out += number;
                placed = true;
            }
            continue;
        }
        if (c == u',' )
            continue;
        out += c;
    }
    if (!placed)
        out += number;
    return out;
}

// Splits at semicolons outside quotes and leaves the quotes in, since formatSection needs them to
// tell literals from placeholders. The result has at least one section, possibly empty.
QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const int close = format.indexOf(c, i + 1);
            const int end = close < 0 ? format.size() - 1 : close;
            current += format.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

}  // namespace

// The sections stand for positive, negative and zero values, in that order. An empty second or
// third one falls back to the first, so -5 with "0;;z" gives "-5".
QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return FloatToStr(value);
    const QStringList sections = splitSections(format);
    // Zero section applies when the value rounds to zero in the first section.
    const QString& positive = sections[0];
    if (sections.size() >= 3 && !sections[2].isEmpty()) {
        // A trial run of the first section shows whether rounding leaves only zeros: 0.004 with
        // "0.00;(0.00);-" gives "0.00", so the third section is used and prints "-".
        const QString probe = formatSection(positive, std::fabs(value), false);
        bool anyNonZero = false;
        for (QChar c : probe)
            if (c.isDigit() && c != u'0')
                anyNonZero = true;
        if (!anyNonZero || value == 0)
            return formatSection(sections[2], 0.0, false);
    }
    // The negative section gets the magnitude and no sign, so it has to show the sign itself: -5
    // with "0;(0)" gives "(5)".
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], std::fabs(value), false);
    return formatSection(positive, value, true);
}

QString FloatToStrF2(double value, int decimals)
{
    std::string ip, fp;
    roundDecimal(value, decimals, ip, fp);
    // roundDecimal leaves the integer part empty for values below 1; the zero is put back so that
    // 0.5 does not start with the separator.
    if (ip.empty())
        ip = "0";
    QString s = QString::fromLatin1(ip.c_str());
    if (decimals > 0)
        s += FormatSettings.DecimalSeparator + QString::fromLatin1(fp.c_str());
    bool nonZero = false;
    for (QChar c : s)
        if (c.isDigit() && c != u'0')
            nonZero = true;
    // Tested on the rounded text, so -0.004 with two decimals gives "0.00" and not "-0.00".
    if (value < 0 && nonZero)
        s.prepend(u'-');
    return s;
}
