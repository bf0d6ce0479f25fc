#pragma once
// The meal-ticket series: their compact writing on the distribution list,
// the series of a person-month row generated from a start number, the bulk
// generation over sections or persons and the bulk cancellation.
#include <QList>
#include <QString>
#include <QStringList>

namespace payitems {

// The series in the order read, cut into runs of consecutive numbers (the
// number of a series is its last six characters; a series that has no
// number is a run of its own), each run written "first" or "first-last",
// the runs joined with ", ".
QString ComprimaSerii(const QStringList& serii);

// Whether a typed series is a number: digits only, 1 to 18 of them.
bool SerieValida(const QString& serie);
// The series that follows `k` places after `start`, written as wide as the
// start was typed ("0001234" + 1 = "0001235").
QString SerieUrmatoare(const QString& start, qint64 k);

// The series of a person-month row and kind, in the order they were
// written.
QStringList SeriiRand(int idsalarizare, bool avans);

// Replaces the series of that kind of a person-month row by `numar` series
// from `start` on, in one transaction. False (nothing changed) when the
// start is not a series.
bool GenereazaSeriiRand(int idsalarizare, bool avans, const QString& start, int numar);

// The server's bulk generation over a range for the chosen sections or
// persons of the current month; true when every chosen row has all its
// series (false: a further range is needed).
bool GenerareSeriiTichete(const QString& dela, const QString& panala, bool avans, const QList<int>& sectii,
                          const QList<int>& persoane, bool dupaOrdine);

// Deletes the current month's series of that kind of the chosen persons
// and of every person of the chosen sections; the number deleted.
int AnuleazaSeriiTichete(bool avans, const QList<int>& sectii, const QList<int>& persoane);

}  // namespace payitems
