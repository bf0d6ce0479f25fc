/*
 * Works on SQL as text, without a full parser. ParseParams, SplitStatements and topLevelWords step
 * through a text and use skipNonCode to jump over literals, quoted names and comments, so a colon,
 * semicolon or comma inside those has no effect. On top of them, ScriptInParts groups a script's
 * statements around CALL, and DropAssignments edits the SET list of an UPDATE. The other public
 * functions check names or quote them for use in a statement.
 */
#include "platform/db/SqlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
// A dollar sign may continue a name but not start one, which keeps a$b from being read as the
// start of a dollar quote.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Words the server would read as syntax where a name stands; quoting one
// more word than needed is harmless, one less is a syntax error.
const QSet<QString>& sqlKeywords()
{
    // Built once, on the first call. The entries are in lower case, which is enough for
    // QuoteIdent: it looks up only names that are already lower case.
    static const QSet<QString> words = [] {
        const char* const list[] = {
            "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both", "case", "cast",
            "check", "collate", "column", "constraint", "create", "current_catalog", "current_date", "current_role",
            "current_time", "current_timestamp", "current_user", "default", "deferrable", "desc", "distinct", "do",
            "else", "end", "except", "false", "fetch", "for", "foreign", "from", "grant", "group", "having", "in",
            "initially", "intersect", "into", "lateral", "leading", "limit", "localtime", "localtimestamp", "not",
            "null", "offset", "on", "only", "or", "order", "placing", "primary", "references", "returning", "select",
            "session_user", "some", "symmetric", "system_user", "table", "then", "to", "trailing", "true", "union",
            "unique", "user", "using", "variadic", "when", "where", "window", "with", "authorization", "binary",
            "collation", "concurrently", "cross", "current_schema", "freeze", "full", "ilike", "inner", "is",
            "isnull", "join", "left", "like", "natural", "notnull", "outer", "overlaps", "right", "similar",
            "tablesample", "verbose", "between", "bigint", "bit", "boolean", "char", "character", "coalesce", "dec",
            "decimal", "exists", "extract", "float", "greatest", "grouping", "inout", "int", "integer", "interval",
            "json", "json_array", "json_arrayagg", "json_object", "json_objectagg", "json_scalar", "json_serialize",
            "least", "national", "nchar", "none", "normalize", "nullif", "numeric", "out", "overlay", "position",
            "precision", "real", "row", "setof", "smallint", "substring", "time", "timestamp", "treat", "trim",
            "values", "varchar", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists", "xmlforest",
            "xmlnamespaces", "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable"};
        QSet<QString> s;
        for (const char* w : list)
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

// When a literal, quoted identifier, dollar quote or comment starts at i,
// the index just past it (the end of the text when it is not closed);
// otherwise i itself.
int skipNonCode(const QString& s, int i)
{
    const int n = int(s.size());
    const QChar c = s[i];
    if (c == u'\'') {
        // E'...' takes backslash escapes.
        const bool escapes = i > 0 && (s[i - 1] == u'e' || s[i - 1] == u'E') && (i < 2 || !isIdentChar(s[i - 2]));
        // The E must be a word of its own: in date'2024-01-01' the e ends a longer name, so
        // backslashes are ordinary characters there.
        int j = i + 1;
        while (j < n) {
            if (escapes && s[j] == u'\\') {
                j += 2;
            } else if (s[j] == u'\'') {
                if (j + 1 < n && s[j + 1] == u'\'')
                    j += 2;
                else
                    return j + 1;
            } else {
                ++j;
            }
        }
        return n;
    }
    if (c == u'"') {
        int j = i + 1;
        while (j < n) {
            if (s[j] == u'"') {
                if (j + 1 < n && s[j + 1] == u'"')
                    j += 2;
                else
                    return j + 1;
            } else {
                ++j;
            }
        }
        return n;
    }
    if (c == u'$' && (i == 0 || !isIdentChar(s[i - 1]))) {
        int j = i + 1;
        if (j < n && isIdentStart(s[j])) {
            // Dollar signs are left out here, unlike in isIdentChar, because the next one closes
            // the tag.
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
        }
        if (j < n && s[j] == u'$') {
            // The tag includes both dollar signs, as in $body$, and only the same text ends the
            // quote. A placeholder such as $1 has no second dollar sign and is left as code.
            const QString tag = s.mid(i, j + 1 - i);
            const int end = int(s.indexOf(tag, j + 1));
            return end < 0 ? n : end + int(tag.size());
        }
        return i;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        const int end = int(s.indexOf(u'\n', i));
        return end < 0 ? n : end + 1;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        // PostgreSQL nests block comments, so the end of an inner one must not close the outer
        // one.
        int depth = 1;
        int j = i + 2;
        while (j < n && depth > 0) {
            if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
                ++depth;
                j += 2;
            } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
                --depth;
                j += 2;
            } else {
                ++j;
            }
        }
        return j;
    }
    return i;
}

// Tells comments apart from the literals and quoted names that skipNonCode skips in the same way.
bool isCommentStart(const QString& s, int i)
{
    return (s[i] == u'-' && i + 1 < s.size() && s[i + 1] == u'-') ||
           (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*');
}

}  // namespace

QString QuoteIdent(const QString& name)
{
    // Anchored on the whole text: "$" alone also matches before a final newline.
    static const QRegularExpression plainLower(QRegularExpression::anchoredPattern(QStringLiteral("[a-z_][a-z0-9_$]*")));
    // Capitals force quotes because the server folds unquoted names to lower case: Person would be
    // looked up as person.
    if (plainLower.match(name).hasMatch() && !sqlKeywords().contains(name))
        return name;
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    return re.match(name).hasMatch();
}

bool IsValidSchemaName(const QString& name)
{
    // Case matters and at least four digits are needed: salarii2024 passes, salarii24 and
    // Salarii2024 do not.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("salarii[0-9]{4,}")));
    return re.match(name).hasMatch();
}

QString TableNameToSql(const QString& name)
{
    const QStringList parts = name.trimmed().split(u'.');
    if (parts.size() > 2)
        return {};
    QStringList quoted;
    for (const QString& p : parts) {
        if (!IsPlainIdentifier(p))
            return {};
        // Lower-casing comes first, so that quotes do not preserve capitals: "Public.Order" gives
        // public."order". An empty result means the name was refused.
        quoted << QuoteIdent(p.toLower());
    }
    return quoted.join(u'.');
}

TParsedSql ParseParams(const QString& sql)
{
    TParsedSql out;
    // Maps each name in lower case to its number. Numbers start at 1, so 0 stands for a name not
    // met yet.
    QHash<QString, int> numbers;
    const int n = int(sql.size());
    out.text.reserve(n);
    int i = 0;
    while (i < n) {
        const int skipped = skipNonCode(sql, i);
        if (skipped != i) {
            out.text += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        // The cast in x::int must pass as a pair, or its second colon would start a parameter
        // named int.
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out.text += QStringLiteral("::");
            i += 2;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_') && sql[i + 1].unicode() < 128) {
            int j = i + 1;
            while (j < n && sql[j].unicode() < 128 && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString key = name.toLower();
            int number = numbers.value(key, 0);
            if (number == 0) {
                out.names << name;
                // The number is the name's place in out.names, counted from 1. ":Id, :x, :id"
                // becomes "$1, $2, $1" with the names Id and x.
                number = int(out.names.size());
                numbers.insert(key, number);
            }
            out.text += u'$' + QString::number(number);
            i = j;
            continue;
        }
        out.text += c;
        ++i;
    }
    return out;
}

QStringList SplitStatements(const QString& sql)
{
    QStringList out;
    const int n = int(sql.size());
    int start = 0;
    bool hasCode = false;
    auto flush = [&](int end) {
        // A piece with nothing but blanks and comments is dropped; a comment next to code stays in
        // its statement.
        if (hasCode)
            out << sql.mid(start, end - start).trimmed();
        hasCode = false;
    };
    int i = 0;
    while (i < n) {
        const int skipped = skipNonCode(sql, i);
        if (skipped != i) {
            if (!isCommentStart(sql, i))
                hasCode = true;
            i = skipped;
            continue;
        }
        if (sql[i] == u';') {
            flush(i);
            start = i + 1;
        } else if (!sql[i].isSpace()) {
            hasCode = true;
        }
        ++i;
    }
    flush(n);
    return out;
}

QStringList ScriptInParts(const QString& sql)
{
    const QStringList statements = SplitStatements(sql);
    auto isCall = [](const QString& statement) {
        int i = 0;
        while (i < statement.size()) {
            if (statement[i].isSpace())
                ++i;
            else if (isCommentStart(statement, i))
                i = skipNonCode(statement, i);
            else
                break;
        }
        return statement.mid(i, 5).compare(QStringLiteral("CALL "), Qt::CaseInsensitive) == 0;
    };
    // Without a CALL the script comes back untouched as a single part, even when it is empty.
    if (std::none_of(statements.cbegin(), statements.cend(), isCall))
        return {sql};
    QStringList parts;
    QString group;
    for (const QString& statement : statements) {
        if (!isCall(statement)) {
            // SplitStatements took the semicolon away; it is put back so the statements of a group
            // stay separate.
            group += statement + QStringLiteral(";\n");
            continue;
        }
        // The statements gathered so far go first, which keeps the script's order: "a; CALL p();
        // b; c" gives three parts, namely a, the CALL, and b with c. PostgreSQL runs statements
        // sent together in one implicit transaction, inside which a procedure cannot commit, so
        // each CALL gets a part of its own.
        if (!group.isEmpty())
            parts << group;
        group.clear();
        parts << statement;
    }
    if (!group.isEmpty())
        parts << group;
    return parts;
}

namespace {

// The words of a statement outside parentheses, literals and comments, each
// with where it starts and ends.
struct TopWord {
    QString word;
    int start;
    int end;
};

// Offsets refer to s, and words are returned in lower case. Quoted names are skipped, so a column
// written as "set" is not taken for the keyword. When commas is given, it receives the positions
// of the commas at the same level.
std::vector<TopWord> topLevelWords(const QString& s, std::vector<int>* commas = nullptr)
{
    std::vector<TopWord> words;
    const int n = int(s.size());
    int depth = 0;
    int i = 0;
    while (i < n) {
        const int skipped = skipNonCode(s, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = s[i];
        if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            --depth;
        } else if (depth == 0 && c == u',' && commas) {
            commas->push_back(i);
        } else if (depth == 0 && isIdentStart(c) && (i == 0 || !isIdentChar(s[i - 1])) &&
                   (i == 0 || s[i - 1] != u':')) {
            // A word does not start in the middle of a token, like the e of 1e5, nor right after a
            // colon, so a parameter named :from cannot pass for a keyword.
            int j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            words.push_back({s.mid(i, j - i).toLower(), i, j});
            i = j;
            continue;
        }
        ++i;
    }
    return words;
}

}  // namespace

// Removes the assignments of the form column = :name whose name keep refuses. If it refuses a,
// "update t set a = :a, b = b + :n where id = :id" becomes "update t set b = b + :n where id =
// :id". A statement that does not begin with UPDATE comes back unchanged, and an empty result
// means that no assignment is left.
QString DropAssignments(const QString& sql, const std::function<bool(const QString& name)>& keep)
{
    const std::vector<TopWord> words = topLevelWords(sql);
    if (words.empty() || words.front().word != QLatin1String("update"))
        return sql;
    auto set = std::find_if(words.begin(), words.end(), [](const TopWord& w) { return w.word == QLatin1String("set"); });
    if (set == words.end())
        return sql;
    const int from = set->end;
    int to = int(sql.size());
    // The list ends at the first of these words. The FROM of a subquery stands in parentheses and
    // so is not among them.
    for (auto w = set + 1; w != words.end(); ++w)
        if (w->word == QLatin1String("where") || w->word == QLatin1String("from") ||
            w->word == QLatin1String("returning")) {
            to = w->start;
            break;
        }
    const QString list = sql.mid(from, to - from);
    std::vector<int> commas;
    // The list is scanned by itself so that the comma positions count from its start; the comma in
    // coalesce(a, b) does not split an assignment.
    topLevelWords(list, &commas);
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(
        QStringLiteral("\\s*(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*:([A-Za-z_][A-Za-z0-9_]*)\\s*")));
    QStringList kept;
    int start = 0;
    // The end of the list acts as one more comma, so the loop also handles the last assignment.
    commas.push_back(int(list.size()));
    for (int comma : commas) {
        const QString item = list.mid(start, comma - start);
        start = comma + 1;
        const QRegularExpressionMatch m = plain.match(item);
        // An assignment with any other expression does not match the pattern and stays, without
        // keep being asked.
        if (!m.hasMatch() || keep(m.captured(2)))
            kept << item.trimmed();
    }
    if (kept.isEmpty())
        return {};
    return sql.left(from) + u' ' + kept.join(QStringLiteral(", ")) + u' ' + sql.mid(to);
}
