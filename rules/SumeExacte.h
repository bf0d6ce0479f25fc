#pragma once
// Exact fractions of whole numbers for the rules that multiply amounts by
// rates: rates come in as Currency (ten thousandths), so a product x × p %
// never loses a digit before the rule's own rounding. Used by the transfers
// and the declarations.
#include "platform/core/Currency.h"

#include <cstdint>

namespace sume {

struct Fractie {
    __int128 num = 0;
    __int128 den = 1;
};

inline Fractie Din(int64_t x) { return {x, 1}; }
inline Fractie Din(Currency c) { return {c.Raw(), Currency::Scale}; }
inline Fractie operator+(Fractie a, Fractie b) { return {a.num * b.den + b.num * a.den, a.den * b.den}; }
inline Fractie operator-(Fractie a, Fractie b) { return {a.num * b.den - b.num * a.den, a.den * b.den}; }
inline Fractie operator*(Fractie a, Fractie b) { return {a.num * b.num, a.den * b.den}; }
inline Fractie operator/(Fractie a, Fractie b)
{
    Fractie r{a.num * b.den, a.den * b.num};
    if (r.den < 0) {
        r.num = -r.num;
        r.den = -r.den;
    }
    return r;
}

// x + 0.5 cut toward zero: "add half a leu and truncate".
inline int64_t Rotunjit(Fractie x)
{
    const __int128 n = 2 * x.num + x.den;
    const __int128 d = 2 * x.den;
    return int64_t(n / d);  // C++ division cuts toward zero
}

// The fraction dropped, toward zero.
inline int64_t Trunchiat(Fractie x) { return int64_t(x.num / x.den); }

// x × p %.
inline Fractie Procent(Fractie x, Currency p) { return x * Din(p) / Din(int64_t(100)); }
inline int64_t RotunjitProcent(int64_t baza, Currency p) { return Rotunjit(Procent(Din(baza), p)); }

// An amount raised to 1 when its base is not 0 and it rounded to 0.
inline int64_t CelPutin1(int64_t suma, int64_t baza) { return (suma == 0 && baza != 0) ? 1 : suma; }

}  // namespace sume
