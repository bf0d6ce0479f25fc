#pragma once
// The bulk work of the special-operations hub on the current company,
// without a window: the seniority recalculation and the salary indexation,
// each in one transaction, with their rules as plain functions.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TZConnection;

namespace monthchange {

// Length of service at the current period from the hiring date (its day is
// not counted): whole years and months 0..11.
struct Vechime {
    int ani = 0;
    int luni = 0;
    friend bool operator==(const Vechime&, const Vechime&) = default;
};
// None for a hiring date after the period.
std::optional<Vechime> VechimeLa(const QDate& angajare, int luna, int anul);

// The indexation percent typed by the clerk ("5", "2,5", "2.5"), in ten
// thousandths of a percent; none when it is no number, has more than four
// decimals, or lies outside 1..100.
std::optional<qint64> ProcentIndexare(const QString& text);
// v raised by p (ten thousandths of a percent): the raise is v x p / 100
// rounded up to the whole leu when it is not whole (exact, no float).
qint64 Indexeaza(qint64 v, qint64 procentZeciMiimi);

// Phase 1: every person's vechime_aa/vechime_ll from his hiring date.
// Returns the persons passed over (no hiring date, or one after the
// period), as "name first-name".
QStringList RecalculeazaVechimea(TZConnection& db, const QString& schema, int luna, int anul);

// Phase 2: the seniority allowance line of the period (the parameters row's
// idsporvechime) of every person whose years fall into a band of transev
// with a percent above 0: its procent set, or a line added with suma 0.
enum class RezultatSporVechime { Facut, FaraParametri, FaraSporVechime };
RezultatSporVechime RecalculeazaSporulDeVechime(TZConnection& db, const QString& schema, int luna, int anul,
                                                int* persoane = nullptr);

// The month's pay rows of the persons `idpers` raised by the percent: tarifar,
// and bazaplora when `siGrila`. Returns the rows changed.
int IndexeazaSalarii(TZConnection& db, const QString& schema, int luna, int anul, const QList<int>& idpers,
                     qint64 procentZeciMiimi, bool siGrila);

}  // namespace monthchange
