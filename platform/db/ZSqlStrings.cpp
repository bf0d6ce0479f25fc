/*
 * Keeps a text as lines and calls OnChange after each edit, even one that changes nothing.
 */
#include "platform/db/ZSqlStrings.h"

QString TZSQLStrings::Text() const
{
    QString out;
    for (const QString& line : lines_) {
        out += line;
        // The last line gets a break too: "a" set by SetText reads back as "a\n".
        out += u'\n';
    }
    return out;
}

void TZSQLStrings::SetText(const QString& text)
{
    QString t = text;
    // Pairs go first, or "\r\n" would become two breaks and add an empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    lines_ = t.split(u'\n');
    // A final line break ends the last line; it does not start another.
    if (t.endsWith(u'\n') || t.isEmpty())
        lines_.removeLast();
    Changed();
}

void TZSQLStrings::Add(const QString& line)
{
    lines_ << line;
    Changed();
}

void TZSQLStrings::Clear()
{
    lines_.clear();
    Changed();
}

void TZSQLStrings::Changed()
{
    if (OnChange)
        OnChange();
}
