#pragma once
// Exact arithmetic for the timesheet's rules: amounts, hours and rates come
// in as whole numbers or as Currency (four decimals) and are multiplied and
// divided without loss; only the rule's own rounding ends a computation, so
// a figure here is the figure the rule's formula gives on paper.
#include "platform/core/Currency.h"

#include <cstdint>

class Exact {
public:
    constexpr Exact() = default;
    Exact(long long intreg) : num_(intreg) {}
    Exact(long intreg) : num_(intreg) {}
    Exact(int intreg) : num_(intreg) {}
    Exact(Currency c);

    Exact operator+(const Exact& o) const;
    Exact operator-(const Exact& o) const;
    Exact operator*(const Exact& o) const;
    // The divisor is never 0: every rule checks its divisor first.
    Exact operator/(const Exact& o) const;
    Exact operator-() const;

    bool operator==(const Exact& o) const { return num_ == o.num_ && den_ == o.den_; }
    bool operator<(const Exact& o) const { return num_ * o.den_ < o.num_ * den_; }
    bool operator>(const Exact& o) const { return o < *this; }
    bool operator<=(const Exact& o) const { return !(o < *this); }
    bool operator>=(const Exact& o) const { return !(*this < o); }
    bool EsteZero() const { return num_ == 0; }

    // R(x): half and more goes up, less goes down (floor(x + 1/2)), negative
    // values too, as the server's calculation rounds.
    int64_t Rotunjit() const;
    // The fraction dropped (toward zero), as a "div" or a truncation does.
    int64_t Trunchiat() const;
    // The next whole number when there is a fraction.
    int64_t Plafon() const;

private:
    Exact(__int128 num, __int128 den);
    __int128 num_ = 0;
    __int128 den_ = 1;
};

