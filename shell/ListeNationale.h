#pragma once
// The national lists that the program does not ship (the CAEN activity
// codes with their work-accident rates, the COR occupation codes), loaded
// from the official lists the user has as a text file:
//   CAEN: caen;descriere;tarif   (tarif may be left empty)
//   COR:  cod;denumire
// one line per code, UTF-8 or Windows-1250, fields separated by ";" and
// enclosed in double quotes when they hold one; a first line naming the
// columns is passed over. Every line is checked before anything changes;
// then the list's rows are replaced in one transaction.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class TZConnection;

enum class ListaNationala { Caen, Cor };

// The rows of the file, each as the list's columns (tarif empty when not
// given, with a point for decimals). Raises Exception naming the first bad
// line by its number.
std::vector<QStringList> CitesteListaNationala(ListaNationala lista, const QByteArray& continut);

// Replaces the rows of public.caen or public.cor with those of the file;
// the number of rows loaded. On any error nothing has changed.
int IncarcaListaNationala(TZConnection& db, ListaNationala lista, const QString& cale);

// The window's command: asks for the file, loads it and tells the outcome
// (the error, or how many codes came in). True when the list was loaded.
bool IncarcaListaNationalaDinFisier(QWidget* parinte, TZConnection& db, ListaNationala lista);

// Replaces the file dialog (tests); an empty name means cancelled.
extern std::function<QString(ListaNationala)> DialogListaNationala;
