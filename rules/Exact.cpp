/*
 * Keeps each value as a reduced fraction with a positive denominator, the form that the header's
 * comparisons rely on; arithmetic restores it by building each result through the private
 * constructor.
 */
#include "rules/Exact.h"

#include <stdexcept>

namespace {

__int128 cmmdc(__int128 a, __int128 b)
{
    if (a < 0)
        a = -a;
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r < 0 ? -r : r;
    }
    return a == 0 ? 1 : a;
}

// Floor of a quotient with a positive divisor.
__int128 podea(__int128 num, __int128 den)
{
    const __int128 q = num / den;
    // Division drops the fraction toward zero, so -7/2 gives -3 and needs one less: -4.
    return (num % den != 0 && num < 0) ? q - 1 : q;
}

}  // namespace

Exact::Exact(Currency c) : Exact(__int128(c.Raw()), __int128(Currency::Scale)) {}

Exact::Exact(__int128 num, __int128 den)
{
    if (den == 0)
        throw std::domain_error("impartire la zero");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Zero always becomes 0/1, since the divisor is then den itself; 6/-4 becomes -3/2.
    const __int128 d = cmmdc(num, den);
    num_ = num / d;
    den_ = den / d;
}

Exact Exact::operator+(const Exact& o) const { return Exact(num_ * o.den_ + o.num_ * den_, den_ * o.den_); }
Exact Exact::operator-(const Exact& o) const { return Exact(num_ * o.den_ - o.num_ * den_, den_ * o.den_); }
Exact Exact::operator*(const Exact& o) const { return Exact(num_ * o.num_, den_ * o.den_); }
Exact Exact::operator/(const Exact& o) const { return Exact(num_ * o.den_, den_ * o.num_); }
Exact Exact::operator-() const { return Exact(-num_, den_); }

// For 5/2 this is floor(12/4) = 3, for -5/2 floor(-8/4) = -2.
int64_t Exact::Rotunjit() const { return int64_t(podea(2 * num_ + den_, 2 * den_)); }
int64_t Exact::Trunchiat() const { return int64_t(num_ / den_); }
int64_t Exact::Plafon() const { return int64_t(-podea(-num_, den_)); }

