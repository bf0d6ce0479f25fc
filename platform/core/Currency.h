#pragma once
// Money as the program holds it: a 64-bit whole number of ten-thousandths.
// Sums of any length stay exact; products and quotients round half away
// from zero to four decimals.
#include <QString>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int whole) : raw_(int64_t(whole) * Scale) {}
    constexpr Currency(long long whole) : raw_(int64_t(whole) * Scale) {}

    static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
    // The nearest value of four decimals (halves away from zero).
    static Currency FromDouble(double value);
    // Exact reading of a decimal text ("-12.3456"); more than four decimals
    // are rounded half away from zero. Throws EConvertError on bad text.
    static Currency FromString(const QString& text);

    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const { return double(raw_) / Scale; }
    // Shortest text: "12.5", "-3", "0.0001".
    QString ToString() const;
    // Text with exactly the given number of decimals (0..4), rounded half up.
    QString ToString(int decimals) const;

    // Rounded half away from zero to the given number of decimals (0..4).
    Currency Round(int decimals = 0) const;
    // Whole part, toward zero.
    Currency Trunc() const { return FromRaw(raw_ / Scale * Scale); }
    int64_t WholePart() const { return raw_ / Scale; }

    Currency operator-() const { return FromRaw(-raw_); }
    Currency operator+(Currency o) const { return FromRaw(raw_ + o.raw_); }
    Currency operator-(Currency o) const { return FromRaw(raw_ - o.raw_); }
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;  // throws on division by zero
    Currency operator*(int64_t k) const { return FromRaw(raw_ * k); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.raw_ <=> b.raw_; }

private:
    int64_t raw_ = 0;
};
