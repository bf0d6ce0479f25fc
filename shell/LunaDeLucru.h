#pragma once
// What the screens of several subsystems need of the open month: its
// parameters row, its name, integer arrays bound as text, and a shared
// query borrowed for one statement.
#include <QList>
#include <QString>

class TZQuery;

// dm's tParametrii on the open month's row; false when the month has none.
bool LaParametriiLunii();
// The open month's name, `sep` and the year ("Martie - 2012").
QString LunaAnului(const QString& sep);
// An integer array as PostgreSQL reads it ("{1,2}").
QString TablouIntregi(const QList<int>& id);

// Replaces a shared query's text for its lifetime and puts the kept text
// back (closed) at the end, whatever way the run ends.
class TextTemporar {
public:
    TextTemporar(TZQuery* q, const QString& text);
    ~TextTemporar();
    TextTemporar(const TextTemporar&) = delete;
    TextTemporar& operator=(const TextTemporar&) = delete;

private:
    TZQuery* q_;
    QString vechi_;
};
