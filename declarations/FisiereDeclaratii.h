#pragma once
// The dBase files of the unemployment and pension declarations, written
// from the work tables as they stand (the screens calculate first) into a
// folder the clerk chose, each replaced whole or not at all.
#include <QString>

namespace declarations {

// cap1.dbf (chapter 1, in the order of its lines) and cap2.dbf (the month's
// chapter-2 row). Throws Exception with the reason.
void ScrieFisiereSomaj(const QString& folder);
// a11.dbf (annex 1.1, in the order of its rows) and a12.dbf (the month's
// employer row, by field name). The layout keeps one character for a
// rectified person's former name and one digit for his former code: what
// does not fit is left out of the file, never cut, and the returned note
// (empty when nothing was left out) names the persons and the values for
// the clerk.
QString ScrieFisierePensii(const QString& folder);

}  // namespace declarations
