#pragma once
// The split month of May 2011 of a school: its first part (days 1 to 12)
// lies in the schema the month's parameters name, the second in the
// current one.
#include <QString>
#include <optional>

namespace payroll {

// The May sheets of the ticked sections, one preview each.
void StatLunaMai();

// The message for a first-part schema that is no company of the program.
QString MesajSchemaPrimaParte();

// The schema of the month's first part as the parameters row names it,
// trimmed: only a company schema of the program, quoted for a statement;
// none otherwise.
std::optional<QString> SchemaPrimaParte();

}  // namespace payroll
