#pragma once
// The seventh tile of the settlement menu: in May 2011 a school prints its
// split payroll sheet; otherwise the piece-work operations (or, for
// universities, the hourly pay and cumulation) of a section are entered.
#include <QString>
#include <optional>

void StatLunaMaiSauAcord();

// The schema of the month's first part as the parameters row names it,
// trimmed: only a company schema of the program, quoted for a statement;
// none otherwise.
std::optional<QString> SchemaPrimaParte();
