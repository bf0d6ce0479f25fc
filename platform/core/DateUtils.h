#pragma once
// Calendar dates and times as the program reads and prints them.
#include <QDate>
#include <QDateTime>
#include <QString>

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
// True when the three numbers make a calendar date (years 1 to 9999).
bool IsValidDate(int year, int month, int day);
// The date, or EConvertError when the numbers make none.
QDate EncodeDate(int year, int month, int day);
void DecodeDate(const QDate& date, int& year, int& month, int& day);
QDate Date();
QDateTime Now();
// The same day of the month `months` later (or earlier), clamped to the
// month's last day.
QDate IncMonth(const QDate& date, int months);
// The first and the last day of a month.
QDate StartOfMonth(int year, int month);
QDate EndOfMonth(int year, int month);

// Dates in the program's short format "d/m/yyyy".
QString DateToStr(const QDate& date);
QString DateTimeToStr(const QDateTime& dateTime);
// Reads day, month and year separated by the date separator (also "." and
// "-"); two-digit years fall in 1950..2049. EConvertError on bad text.
QDate StrToDate(const QString& text);
bool TryStrToDate(const QString& text, QDate& date);

// Picture formatting of a date and time: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz, am/pm, "/" and ":" as the program's separators,
// quoted literals. An "m" right after an hour means minutes.
QString FormatDateTime(const QString& format, const QDateTime& dateTime);
QString FormatDateTime(const QString& format, const QDate& date);

// Day numbers as the old platform counted them (days since 30/12/1899),
// for values stored or computed that way.
double DateTimeToSerial(const QDateTime& dateTime);
QDateTime SerialToDateTime(double serial);
