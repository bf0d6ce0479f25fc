#pragma once
// The tables of the current company a takeover replaces, emptied by the
// server's function, which asks the administrators' right: a clerk's own
// work deletes row by row and never empties a table.
#include <QString>
#include <QStringList>

class TZConnection;

namespace takeover {

void GolesteTabele(TZConnection& db, const QString& schema, const QStringList& tabele);

}  // namespace takeover
