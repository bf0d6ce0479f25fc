/*
 * Does the money arithmetic that needs rounding or text, on the raw count of ten-thousandths.
 * Products, quotients and Round go through divRound, whose 128-bit numerator leaves room for the
 * scaled intermediate; the reading functions end in FromRaw, and both ToString forms print from
 * digits that Round has already settled.
 */
#include "platform/core/Currency.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Division of a 128-bit numerator, rounding half away from zero.
int64_t divRound(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    // The remainder decides the rounding and the numerator gives its direction, since q may be 0:
    // -7 / 10 leaves q = 0 and r = 7, and 14 >= 10 makes it -1.
    if (2 * r >= den)
        q += (num < 0) ? -1 : 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw Exception(QStringLiteral("Currency overflow"));
    return int64_t(q);
}

const int64_t kPow10[] = {1, 10, 100, 1000, 10000};

}  // namespace

Currency Currency::FromDouble(double value)
{
    // 9.2e14 times Scale is 9.2e18, just under the int64_t limit of about 9.22e18, so llround
    // stays in range.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e14)
        throw EConvertError(QStringLiteral("Invalid currency value"));
    return FromRaw(std::llround(value * double(Scale)));
}

Currency Currency::FromString(const QString& text)
{
    const QString t = text.trimmed();
    auto fail = [&]() -> Currency {
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    };
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit()) {
        whole = whole * 10 + (t[i].unicode() - u'0');
        ++i;
        ++digits;
        // Tested after each digit, so a long run of digits stops here before the 128-bit sum can
        // wrap.
        if (whole > __int128(std::numeric_limits<int64_t>::max() / Scale))
            fail();
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit()) {
            int d = t[i].unicode() - u'0';
            // Four decimals are kept and the fifth only decides the rounding: "1.23456" gives frac
            // 2345 and roundUp, so raw 12346.
            if (fracDigits < 4)
                frac = frac * 10 + d;
            else if (fracDigits == 4)
                roundUp = d >= 5;
            ++fracDigits;
            ++digits;
            ++i;
        }
    }
    if (digits == 0 || i != t.size())
        fail();
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    __int128 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    return FromRaw(int64_t(negative ? -raw : raw));
}

QString Currency::ToString() const
{
    QString s = ToString(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString Currency::ToString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const int64_t r = Round(decimals).raw_;
    // Negating the lowest int64_t would overflow, so it is moved up by one first and the one is
    // added back unsigned.
    const uint64_t a = r < 0 ? uint64_t(-(r + 1)) + 1 : uint64_t(r);
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        // For 12.05 with two decimals, a is 120500: 500 / 100 gives 5, which must be padded to
        // "05".
        const uint64_t frac = (a % Scale) / uint64_t(kPow10[4 - decimals]);
        s += u'.' + QString::number(frac).rightJustified(decimals, u'0');
    }
    if (r < 0)
        s.prepend(u'-');
    return s;
}

Currency Currency::Round(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const int64_t unit = kPow10[4 - decimals];
    return FromRaw(divRound(raw_, unit) * unit);
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries Scale twice, so one is divided out: 1.5 * 2.5 is 15000 * 25000 /
    // 10000 = 37500, or 3.75.
    return FromRaw(divRound(__int128(raw_) * o.raw_, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.raw_ == 0)
        throw Exception(QStringLiteral("Division by zero"));
    return FromRaw(divRound(__int128(raw_) * Scale, o.raw_));
}
