#pragma once
// The average number of employees of the month after Ordin 590: each
// person's attendance row counts, day by day, the share of a full day that
// the person's contract holds (at most 1) on a worked day, a leave day, a
// paid absence or a day of sickness; a rest day counts as the last day
// before it that was not a rest day (walking back into earlier months), so
// a weekend after a worked Friday counts and one after sick leave does not.
#include <QList>
#include <QString>
#include <array>

namespace payments {

struct NumarMediu {
    std::array<double, 31> zilnic{};  // the headcount of each day (index 0 = day 1)
    double total = 0;                 // the sum over the days
    int zile = 0;                     // calendar days of the month
    // "%8.3f" of the average, as the screen shows it and parametri keeps it.
    QString Text() const;
};

// Over the attendance rows of the open month whose section is one of
// `sectii` (or, with `dupaSectiaCurenta`, of the persons now in them).
NumarMediu CalculeazaNumarMediu(const QList<int>& sectii, bool dupaSectiaCurenta);

// The weekday names of the report: day `zi` of the month whose first day
// is `primaZi` (Qt's 1 = Monday .. 7 = Sunday).
QString NumeZi(int zi, int primaZi);

}  // namespace payments
