#pragma once
// The working days of a period, counted the one way every screen counts
// them (the server's zile_lucratoare): Monday to Friday, less the legal
// holidays of the calendar, each month by its own rows. A month the
// calendar was never shown for counts the legal holidays of its year.
#include <QDate>

// Both ends counted; 0 when the period ends before it starts.
int ZileLucratoare(const QDate& dela, const QDate& panala);
