#pragma once
// The months of the leave bases (bazacalcul) as the person-month rows and
// the month's parameters give them: what the take-overs of the two base
// screens write into their slots, and a plain move of both windows that
// puts a stored month into slot 1. (The month change rolls the windows from
// the closing month's calculation, with its cap and its rewrite in place,
// in monthchange/.)
#include <QList>
#include <cstdint>

struct LunaBaza {
    int n = 0;  // months back from the period asked (1 = the month before it)
    int luna = 0;
    int anul = 0;
    bool areRand = false;        // the person has a month row then
    bool angajatInLuna = false;  // he was hired in that month
    int zl = 0;                  // working days of the month
    // Days with contributions: hours worked and paid leave over the daily
    // norm, plus the days of leave, certificates and paid free days; never
    // more than zl.
    int zc = 0;
    // Gross and bonuses, plus the technical-unemployment days at the
    // minimum wage when that allowance bore no contributions.
    int64_t bazacm = 0;
    int64_t bazaco = 0;  // the month row's holiday-pay base
};

// The `luni` months before luna/anul of one person, the most recent first;
// the hours over the daily norm are cut to whole days.
QList<LunaBaza> LuniBaza(int idpers, int luna, int anul, int luni);

// Both windows moved on from the stored month rows, in one transaction:
// every employee gets a base row when he has none; both windows move one
// slot towards the oldest, and slot 1 takes the month given (its hours over
// the daily norm rounded half up), whether or not he has a row that month.
void MutaBazeleCalcul(int lunaInchisa, int anulInchis);
