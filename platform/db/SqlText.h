#pragma once
// Reading SQL texts the way the server will: parameter markers, statement
// boundaries and identifiers, each found outside string literals, quoted
// identifiers, dollar quotes and comments.
#include <QString>
#include <QStringList>

#include <functional>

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

// A script in the parts a client sends it in as psql does, for a procedure
// that commits as it goes: each CALL a part of its own (outside the
// transaction block that a text of several statements makes), the
// statements between them joined in one part each. A script without a CALL
// is one part, as written.
QStringList ScriptInParts(const QString& sql);

// An UPDATE statement with the assignments "column = :name" of its SET list
// whose name `keep` refuses left out; any other assignment stays. Returns an
// empty text when nothing is left to set, and the statement unchanged when
// it is not an UPDATE with a SET list.
QString DropAssignments(const QString& sql, const std::function<bool(const QString& name)>& keep);
