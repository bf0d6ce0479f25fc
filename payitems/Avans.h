#pragma once
// The mid-month advance: the amount from the advance hours, the card part
// written into the person's bank rows, and the order of the advance
// statements.
#include "platform/core/Currency.h"

#include <QString>
#include <optional>

class TZQuery;

namespace payitems {

// The advance from the hours: `procent` % of the base rate, over the hours
// of the advance period (orepezi × zileavans; the whole share when that is
// 0), the fraction dropped, then to the nearest 10 (5 going up). Nothing
// when the hours are 0 or not below a full month (orepezi × zl).
std::optional<qint64> AvansDinOre(qint64 tarifar, Currency procent, int oreavans, int orepezi, int zl, int zileavans);
// To the nearest multiple of 10, a final 5 going up.
qint64 RotunjesteLa10(qint64 suma);

// Working days of the current month: the parametri row's, 21 without a row.
int ZileLucratoareAvans();
// zileavans of the current month's parametri row (0 without a row).
int ZileAvans();

// Writes the card advance into the person's bank rows of the current month:
// the first row (those with a bank first, then by id) gets the amount, the
// other rows 0, so that their sum is the card advance. One transaction.
// The number of rows written (0: the person has no bank row).
int ScrieCardAvans(int idpers, qint64 cardavans);

// The order of the advance statement's query: by `ordine` when SortareListe
// is not 0, by name otherwise (the first term swapped in place).
void OrdonareAvans(TZQuery* q);

}  // namespace payitems
