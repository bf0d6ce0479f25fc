#pragma once
// Annex 1.2 read back from the declaration file into the company's tables
// asigurata (section A), asiguratb (section B), asiguratc (section C) and
// asiguratd (the certificates of section-B persons, by idasig). Every value
// is an attribute's text as the file has it; a section-B figure the file
// omits reads "0". The identity values the tables are searched by are
// checked first (idAsig a number, each CNP of 13 digits), and a file that
// fails a check changes nothing.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QDomElement;
class TZConnection;

namespace d112 {

// One row: column -> text.
using RandAnexa12 = QHash<QString, QString>;

struct Anexa12 {
    std::vector<RandAnexa12> a, b, c, d;
    // What is wrong with the file, each line naming the element; empty when
    // it may be loaded.
    QStringList erori;
};

// The rows of a declaration's document element.
Anexa12 CitesteAnexa12(const QDomElement& radacina);

// The columns of each table that the file fills, in the table's order.
const QStringList& ColoaneAsigurata();
const QStringList& ColoaneAsiguratb();
const QStringList& ColoaneAsiguratc();
const QStringList& ColoaneAsiguratd();

// Reads the file and replaces the four tables' rows with its rows, in one
// transaction. Throws Exception naming the file when it cannot be read, is
// not well formed or fails a check (with every error found); the tables
// keep their rows then. `prefix` is the company schema followed by ".".
void IncarcaAnexa12(TZConnection& db, const QString& prefix, const QString& cale);

}  // namespace d112
