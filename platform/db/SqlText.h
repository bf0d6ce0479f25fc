#pragma once
// Reading SQL texts the way the server will: parameter markers, statement
// boundaries and identifiers, each found outside string literals, quoted
// identifiers, dollar quotes and comments.
#include <QString>
#include <QStringList>

// The identifier as SQL must write it: unchanged when it is a lower-case
// plain name that is no keyword, otherwise in double quotes (inner quotes
// doubled).
QString QuoteIdent(const QString& name);
// Letters, digits and underscores, not starting with a digit.
bool IsPlainIdentifier(const QString& name);
// Only company schemas ("salarii" and at least four digits) may be written
// into SQL text.
bool IsValidSchemaName(const QString& name);
// "table" or "schema.table" of plain identifiers, written for a FROM clause:
// folded to lower case as the server would, quoted where needed. Returns an
// empty string when the name is not of that form.
QString TableNameToSql(const QString& name);

struct TParsedSql {
    // The text with each :name replaced by $n (the same name, in any case,
    // always by the same number).
    QString text;
    // The distinct names, as first written, in the order of their numbers.
    QStringList names;
};

// Finds the :name markers; "::" casts and everything inside literals,
// quoted identifiers, dollar quotes and comments are left alone.
TParsedSql ParseParams(const QString& sql);

// Splits a script at the semicolons that end statements; statements that
// hold only blanks or comments are dropped.
QStringList SplitStatements(const QString& sql);
