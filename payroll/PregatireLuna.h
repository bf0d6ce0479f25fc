#pragma once
// The month's preparation before the payroll is run: the timesheet brought
// to the norm, the bonus over a range of months and the penalties of the
// month, each written for the employees of the chosen sections of the
// current company, month and year of dm. Each run is one transaction: an
// error leaves the month as it was and reaches the caller.
#include "platform/core/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace payroll {

// A decimal number as a clerk types it, with the decimal comma or point;
// none when the text is not one.
std::optional<Currency> CitesteZecimal(const QString& text);

// The month's working days (zilelucratoare of its parameters row); 0 when
// the row is missing or has none.
int ZileLucratoareLuna();

struct ValoriPontaj {
    int zileLucrate = 0;                // days worked, for everyone
    std::optional<int> zileConcediu;    // rest-leave days of the teaching staff, when given
    bool trelmax = false;               // the customer's piece-work variant
};

// The employees of the sections get their worked hours from the days and
// their hours per day; the teaching staff, when leave days are given, the
// month's working days less the leave. The sections' attendance rows of the
// month are made anew (blank), or only deleted with the piece-work variant,
// which also sets the piece-work minutes, the efficiency threshold and the
// efficiency bonus of the employees paid by piece-work. A missing month row
// is created with everything the run sets.
struct RezultatPontaj {
    int persoane = 0;       // employees whose month row was brought to the norm
    QStringList faraNorma;  // those without hours per day: hours 0, no bonus
};
RezultatPontaj InitializeazaPontajul(const QList<int>& sectii, const ValoriPontaj& valori);

struct ValoriPrime {
    int luna1 = 1;          // first month of the range
    int luna2 = 1;          // last month, at most the current one
    Currency procent;       // percent of the earnings
    bool primeAvans = false;  // the bonus goes with the advance: contributions and net too
    int ordonare = 0;         // order of the payroll rows
};

// The gross bonus of the month (and, with the advance, its contributions,
// tax and net) of every person the payroll of each section lists, or of the
// persons given (one section). The earnings of the range come from the
// stored month rows and, when the range ends with the current month, from
// that month's live payroll. Returns the number of rows written.
int CalculeazaPrimele(const QList<int>& sectii, const std::optional<QList<int>>& persoane, const ValoriPrime& valori);

struct ValoriPenalizari {
    Currency diminuare;      // percent of the reduction
    Currency majorare;       // percent of the increase
    int zile = 0;            // days penalised
    bool laBrut = false;     // the reduction is computed on the gross
};

// The four penalty columns of the month rows of the sections' employees
// (created when missing). Returns the number of rows written.
int InitializeazaPenalizarile(const QList<int>& sectii, const ValoriPenalizari& valori);

}  // namespace payroll
