#include "platform/db/FilterExpression.h"

#include "platform/db/DataSet.h"

#include <vector>

struct TFilterExpression::Node {
    enum Op {
        Literal, FieldRef, Not, Negate, And, Or, Compare, Like, IsNull, Prefix, In, Add, Subtract, Multiply, Divide,
        Function
    };
    Op op = Literal;
    TDbValue value;           // Literal
    const TField* field = nullptr;  // FieldRef
    QString name;             // Compare: the operator; Function: its name
    bool negate = false;      // NOT LIKE, IS NOT NULL, NOT IN
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using FilterNode = TFilterExpression::Node;
using FilterNodePtr = std::unique_ptr<FilterNode>;

struct FilterSyntaxError {
    QString detail;
};

struct FilterToken {
    enum Kind { End, Name, QuotedName, Text, Number, Symbol } kind = End;
    QString text;
    int position = 0;
};

class FilterParser {
public:
    FilterParser(const QString& text, const TDataSet& dataSet, bool partialCompare)
        : text_(text), dataSet_(dataSet), partialCompare_(partialCompare)
    {
        Tokenize();
    }

    FilterNodePtr Parse()
    {
        FilterNodePtr root = ParseOr();
        if (Peek().kind != FilterToken::End)
            Fail(QStringLiteral("unexpected '%1' at position %2").arg(Peek().text).arg(Peek().position + 1));
        return root;
    }

private:
    [[noreturn]] void Fail(const QString& detail) const { throw FilterSyntaxError{detail}; }

    void Tokenize()
    {
        const int n = int(text_.size());
        int i = 0;
        while (i < n) {
            const QChar c = text_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            FilterToken t;
            t.position = i;
            if (c == u'\'') {
                t.kind = FilterToken::Text;
                int j = i + 1;
                for (;;) {
                    if (j >= n)
                        Fail(QStringLiteral("unterminated string at position %1").arg(i + 1));
                    if (text_[j] == u'\'') {
                        if (j + 1 < n && text_[j + 1] == u'\'') {
                            t.text += u'\'';
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    t.text += text_[j++];
                }
                i = j + 1;
            } else if (c == u'[' || c == u'"') {
                const QChar close = c == u'[' ? u']' : u'"';
                const int end = int(text_.indexOf(close, i + 1));
                if (end < 0)
                    Fail(QStringLiteral("unterminated field name at position %1").arg(i + 1));
                t.kind = FilterToken::QuotedName;
                t.text = text_.mid(i + 1, end - i - 1);
                i = end + 1;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && text_[i + 1].isDigit())) {
                int j = i;
                while (j < n && (text_[j].isDigit() || text_[j] == u'.'))
                    ++j;
                if (j < n && (text_[j] == u'e' || text_[j] == u'E')) {
                    int k = j + 1;
                    if (k < n && (text_[k] == u'+' || text_[k] == u'-'))
                        ++k;
                    if (k < n && text_[k].isDigit()) {
                        j = k;
                        while (j < n && text_[j].isDigit())
                            ++j;
                    }
                }
                t.kind = FilterToken::Number;
                t.text = text_.mid(i, j - i);
                i = j;
            } else if (c.isLetter() || c == u'_') {
                int j = i;
                while (j < n && (text_[j].isLetterOrNumber() || text_[j] == u'_'))
                    ++j;
                t.kind = FilterToken::Name;
                t.text = text_.mid(i, j - i);
                i = j;
            } else {
                static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                                  QStringLiteral(">=")};
                t.kind = FilterToken::Symbol;
                for (const QString& op : twoChar)
                    if (QStringView(text_).mid(i, 2) == op)
                        t.text = op;
                if (t.text.isEmpty()) {
                    if (!QStringLiteral("=<>+-*/(),").contains(c))
                        Fail(QStringLiteral("unexpected '%1' at position %2").arg(c).arg(i + 1));
                    t.text = c;
                }
                i += int(t.text.size());
            }
            tokens_.push_back(t);
        }
        FilterToken end;
        end.position = n;
        tokens_.push_back(end);
    }

    const FilterToken& Peek() const { return tokens_[index_]; }
    FilterToken Take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }
    bool IsWord(const FilterToken& t, const char* word) const
    {
        return t.kind == FilterToken::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool TakeWord(const char* word)
    {
        if (!IsWord(Peek(), word))
            return false;
        ++index_;
        return true;
    }
    bool TakeSymbol(const char* symbol)
    {
        if (Peek().kind != FilterToken::Symbol || Peek().text != QLatin1String(symbol))
            return false;
        ++index_;
        return true;
    }
    void Expect(const char* symbol)
    {
        if (!TakeSymbol(symbol)) {
            if (Peek().kind == FilterToken::End)
                Fail(QStringLiteral("'%1' expected at the end").arg(QLatin1String(symbol)));
            Fail(QStringLiteral("'%1' expected at position %2").arg(QLatin1String(symbol)).arg(Peek().position + 1));
        }
    }

    static FilterNodePtr Make(FilterNode::Op op, std::vector<FilterNodePtr> args = {})
    {
        auto node = std::make_unique<FilterNode>();
        node->op = op;
        node->args = std::move(args);
        return node;
    }
    static FilterNodePtr Binary(FilterNode::Op op, FilterNodePtr a, FilterNodePtr b)
    {
        std::vector<FilterNodePtr> args;
        args.push_back(std::move(a));
        args.push_back(std::move(b));
        return Make(op, std::move(args));
    }
    static FilterNodePtr Unary(FilterNode::Op op, FilterNodePtr a)
    {
        std::vector<FilterNodePtr> args;
        args.push_back(std::move(a));
        return Make(op, std::move(args));
    }
    static FilterNodePtr Constant(TDbValue v)
    {
        auto node = Make(FilterNode::Literal);
        node->value = std::move(v);
        return node;
    }

    // A literal compared with a field is read as the field's type once,
    // not at every record.
    static void TypeLiteralFor(const FilterNode& other, FilterNode& literal)
    {
        if (other.op != FilterNode::FieldRef || literal.op != FilterNode::Literal || literal.value.IsNull())
            return;
        if (auto typed = literal.value.CoercedTo(DbValueKindOf(*other.field)))
            literal.value = *typed;
    }

    FilterNodePtr ParseOr()
    {
        FilterNodePtr left = ParseAnd();
        while (TakeWord("or"))
            left = Binary(FilterNode::Or, std::move(left), ParseAnd());
        return left;
    }

    FilterNodePtr ParseAnd()
    {
        FilterNodePtr left = ParseNot();
        while (TakeWord("and"))
            left = Binary(FilterNode::And, std::move(left), ParseNot());
        return left;
    }

    FilterNodePtr ParseNot()
    {
        if (TakeWord("not"))
            return Unary(FilterNode::Not, ParseNot());
        return ParseComparison();
    }

    FilterNodePtr ParseComparison()
    {
        FilterNodePtr left = ParseAdditive();
        const FilterToken& t = Peek();
        if (t.kind == FilterToken::Symbol &&
            (t.text == u'=' || t.text == u'<' || t.text == u'>' || t.text == QLatin1String("<>") ||
             t.text == QLatin1String("!=") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
            QString op = Take().text;
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            FilterNodePtr right = ParseAdditive();
            const bool rightNull = right->op == FilterNode::Literal && right->value.IsNull();
            // "x = NULL" asks whether x is null, as the old filters did.
            if (rightNull && (op == u'=' || op == QLatin1String("<>"))) {
                auto node = Unary(FilterNode::IsNull, std::move(left));
                node->negate = op != u'=';
                return node;
            }
            if (op == u'=' && partialCompare_ && right->op == FilterNode::Literal &&
                right->value.kind == TDbValue::String && right->value.s.endsWith(u'*')) {
                auto prefix = Constant(TDbValue::OfString(right->value.s.chopped(1)));
                return Binary(FilterNode::Prefix, std::move(left), std::move(prefix));
            }
            TypeLiteralFor(*left, *right);
            TypeLiteralFor(*right, *left);
            auto node = Binary(FilterNode::Compare, std::move(left), std::move(right));
            node->name = op;
            return node;
        }
        if (TakeWord("is")) {
            const bool negate = TakeWord("not");
            if (!TakeWord("null"))
                Fail(QStringLiteral("NULL expected at position %1").arg(Peek().position + 1));
            auto node = Unary(FilterNode::IsNull, std::move(left));
            node->negate = negate;
            return node;
        }
        const size_t mark = index_;
        const bool negate = TakeWord("not");
        if (TakeWord("like")) {
            auto node = Binary(FilterNode::Like, std::move(left), ParseAdditive());
            node->negate = negate;
            return node;
        }
        if (TakeWord("in")) {
            Expect("(");
            std::vector<FilterNodePtr> args;
            args.push_back(std::move(left));
            do {
                args.push_back(ParseAdditive());
                TypeLiteralFor(*args.front(), *args.back());
            } while (TakeSymbol(","));
            Expect(")");
            auto node = Make(FilterNode::In, std::move(args));
            node->negate = negate;
            return node;
        }
        index_ = mark;
        return left;
    }

    FilterNodePtr ParseAdditive()
    {
        FilterNodePtr left = ParseMultiplicative();
        for (;;) {
            if (TakeSymbol("+"))
                left = Binary(FilterNode::Add, std::move(left), ParseMultiplicative());
            else if (TakeSymbol("-"))
                left = Binary(FilterNode::Subtract, std::move(left), ParseMultiplicative());
            else
                return left;
        }
    }

    FilterNodePtr ParseMultiplicative()
    {
        FilterNodePtr left = ParseUnary();
        for (;;) {
            if (TakeSymbol("*"))
                left = Binary(FilterNode::Multiply, std::move(left), ParseUnary());
            else if (TakeSymbol("/"))
                left = Binary(FilterNode::Divide, std::move(left), ParseUnary());
            else
                return left;
        }
    }

    FilterNodePtr ParseUnary()
    {
        if (TakeSymbol("-"))
            return Unary(FilterNode::Negate, ParseUnary());
        if (TakeSymbol("+"))
            return ParseUnary();
        return ParsePrimary();
    }

    FilterNodePtr ParsePrimary()
    {
        const FilterToken t = Take();
        switch (t.kind) {
        case FilterToken::End: Fail(QStringLiteral("unexpected end of the expression"));
        case FilterToken::Text: return Constant(TDbValue::OfString(t.text));
        case FilterToken::Number: {
            bool ok = false;
            const qint64 i = t.text.toLongLong(&ok);
            if (ok)
                return Constant(TDbValue::OfInt(i));
            const double d = t.text.toDouble(&ok);
            if (!ok)
                Fail(QStringLiteral("invalid number '%1' at position %2").arg(t.text).arg(t.position + 1));
            return Constant(TDbValue::OfFloat(d));
        }
        case FilterToken::Symbol:
            if (t.text == u'(') {
                FilterNodePtr inner = ParseOr();
                Expect(")");
                return inner;
            }
            Fail(QStringLiteral("unexpected '%1' at position %2").arg(t.text).arg(t.position + 1));
        case FilterToken::Name:
            if (IsWord(t, "true") || IsWord(t, "false"))
                return Constant(TDbValue::OfBool(IsWord(t, "true")));
            if (IsWord(t, "null"))
                return Constant(TDbValue());
            if (TakeSymbol("("))
                return ParseFunction(t);
            [[fallthrough]];
        case FilterToken::QuotedName: {
            const TField* field = dataSet_.FindField(t.text);
            if (!field)
                Fail(QStringLiteral("unknown field '%1'").arg(t.text));
            auto node = Make(FilterNode::FieldRef);
            node->field = field;
            return node;
        }
        }
        Fail(QStringLiteral("unexpected '%1'").arg(t.text));
    }

    FilterNodePtr ParseFunction(const FilterToken& name)
    {
        const QString fn = name.text.toUpper();
        std::vector<FilterNodePtr> args;
        if (!TakeSymbol(")")) {
            do
                args.push_back(ParseOr());
            while (TakeSymbol(","));
            Expect(")");
        }
        const int count = int(args.size());
        const bool oneArgument = fn == QLatin1String("UPPER") || fn == QLatin1String("LOWER") ||
                                 fn == QLatin1String("TRIM") || fn == QLatin1String("LTRIM") ||
                                 fn == QLatin1String("RTRIM");
        const bool substring = fn == QLatin1String("SUBSTR") || fn == QLatin1String("SUBSTRING");
        if (!oneArgument && !substring)
            Fail(QStringLiteral("unknown function '%1'").arg(name.text));
        if ((oneArgument && count != 1) || (substring && (count < 2 || count > 3)))
            Fail(QStringLiteral("wrong number of arguments for %1").arg(fn));
        auto node = Make(FilterNode::Function, std::move(args));
        node->name = fn;
        return node;
    }

    const QString& text_;
    const TDataSet& dataSet_;
    bool partialCompare_;
    std::vector<FilterToken> tokens_;
    size_t index_ = 0;
};

bool likeMatches(QStringView s, QStringView p, Qt::CaseSensitivity cs)
{
    // Iterative wildcard match: on a mismatch go back to the last '%'.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    auto same = [cs](QChar a, QChar b) { return cs == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded(); };
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == u'%') {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p[pi] == u'_' || same(p[pi], s[si]))) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

TDbValue filterNull() { return {}; }

bool truthOf(const TDbValue& v) { return v.kind == TDbValue::Float ? v.f != 0 : v.i != 0; }

}  // namespace

TFilterExpression::TFilterExpression(const QString& text, const TDataSet& dataSet, unsigned filterOptions)
    : dataSet_(dataSet), caseInsensitive_(filterOptions & foCaseInsensitive)
{
    try {
        root_ = FilterParser(text, dataSet, !(filterOptions & foNoPartialCompare)).Parse();
    } catch (const FilterSyntaxError& e) {
        DatabaseError(QStringLiteral("Invalid filter \"%1\": %2").arg(text, e.detail), &dataSet);
    }
}

TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Matches(int record) const
{
    const TDbValue v = Eval(*root_, record);
    return !v.IsNull() && truthOf(v);
}

TDbValue TFilterExpression::Eval(const Node& node, int record) const
{
    const Qt::CaseSensitivity cs = caseInsensitive_ ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (node.op) {
    case Node::Literal: return node.value;
    case Node::FieldRef: return TDbValue::FromCell(*node.field, dataSet_.RecordCell(record, node.field->Index()));
    case Node::Not: {
        const TDbValue v = Eval(*node.args[0], record);
        return v.IsNull() ? filterNull() : TDbValue::OfBool(!truthOf(v));
    }
    case Node::And:
    case Node::Or: {
        // Three-valued, as SQL: unknown unless the known side decides.
        const bool isAnd = node.op == Node::And;
        const TDbValue a = Eval(*node.args[0], record);
        if (!a.IsNull() && truthOf(a) != isAnd)
            return TDbValue::OfBool(!isAnd);
        const TDbValue b = Eval(*node.args[1], record);
        if (!b.IsNull() && truthOf(b) != isAnd)
            return TDbValue::OfBool(!isAnd);
        return a.IsNull() || b.IsNull() ? filterNull() : TDbValue::OfBool(isAnd);
    }
    case Node::Compare: {
        const TDbValue a = Eval(*node.args[0], record);
        const TDbValue b = Eval(*node.args[1], record);
        if (a.IsNull() || b.IsNull())
            return filterNull();
        const std::optional<int> c = CompareDbValues(a, b, caseInsensitive_);
        if (!c)
            return TDbValue::OfBool(node.name == QLatin1String("<>"));
        const QString& op = node.name;
        if (op == u'=')
            return TDbValue::OfBool(*c == 0);
        if (op == QLatin1String("<>"))
            return TDbValue::OfBool(*c != 0);
        if (op == u'<')
            return TDbValue::OfBool(*c < 0);
        if (op == u'>')
            return TDbValue::OfBool(*c > 0);
        if (op == QLatin1String("<="))
            return TDbValue::OfBool(*c <= 0);
        return TDbValue::OfBool(*c >= 0);
    }
    case Node::Like: {
        const TDbValue a = Eval(*node.args[0], record);
        const TDbValue p = Eval(*node.args[1], record);
        if (a.IsNull() || p.IsNull())
            return filterNull();
        return TDbValue::OfBool(likeMatches(a.ToText(), p.ToText(), cs) != node.negate);
    }
    case Node::Prefix: {
        const TDbValue a = Eval(*node.args[0], record);
        if (a.IsNull())
            return filterNull();
        return TDbValue::OfBool(a.ToText().startsWith(node.args[1]->value.s, cs));
    }
    case Node::IsNull: return TDbValue::OfBool(Eval(*node.args[0], record).IsNull() != node.negate);
    case Node::In: {
        const TDbValue a = Eval(*node.args[0], record);
        if (a.IsNull())
            return filterNull();
        bool found = false;
        for (size_t k = 1; k < node.args.size() && !found; ++k) {
            const TDbValue b = Eval(*node.args[k], record);
            found = !b.IsNull() && CompareDbValues(a, b, caseInsensitive_) == 0;
        }
        return TDbValue::OfBool(found != node.negate);
    }
    case Node::Negate: {
        const TDbValue a = Eval(*node.args[0], record);
        if (a.kind == TDbValue::Int)
            return TDbValue::OfInt(-a.i);
        if (a.kind == TDbValue::Float)
            return TDbValue::OfFloat(-a.f);
        return filterNull();
    }
    case Node::Add:
    case Node::Subtract:
    case Node::Multiply:
    case Node::Divide: {
        TDbValue a = Eval(*node.args[0], record);
        TDbValue b = Eval(*node.args[1], record);
        if (a.IsNull() || b.IsNull())
            return filterNull();
        if (node.op == Node::Add && (a.kind == TDbValue::String || b.kind == TDbValue::String))
            return TDbValue::OfString(a.ToText() + b.ToText());
        // Days added to or taken from a date.
        if (a.kind == TDbValue::Date && b.IsNumber() && (node.op == Node::Add || node.op == Node::Subtract)) {
            TDbValue r = a;
            r.i += (node.op == Node::Add ? 1 : -1) * qRound64(b.Number());
            return r;
        }
        if (a.kind == TDbValue::Date && b.kind == TDbValue::Date && node.op == Node::Subtract)
            return TDbValue::OfInt(a.i - b.i);
        for (TDbValue* v : {&a, &b}) {
            if (!v->IsNumber()) {
                const auto n = v->CoercedTo(TDbValue::Float);
                if (!n)
                    return filterNull();
                *v = *n;
            }
        }
        const bool integers = a.kind != TDbValue::Float && b.kind != TDbValue::Float;
        switch (node.op) {
        case Node::Add: return integers ? TDbValue::OfInt(a.i + b.i) : TDbValue::OfFloat(a.Number() + b.Number());
        case Node::Subtract:
            return integers ? TDbValue::OfInt(a.i - b.i) : TDbValue::OfFloat(a.Number() - b.Number());
        case Node::Multiply:
            return integers ? TDbValue::OfInt(a.i * b.i) : TDbValue::OfFloat(a.Number() * b.Number());
        default:
            return b.Number() == 0 ? filterNull() : TDbValue::OfFloat(a.Number() / b.Number());
        }
    }
    case Node::Function: {
        const TDbValue a = Eval(*node.args[0], record);
        if (a.IsNull())
            return filterNull();
        const QString s = a.ToText();
        if (node.name == QLatin1String("UPPER"))
            return TDbValue::OfString(s.toUpper());
        if (node.name == QLatin1String("LOWER"))
            return TDbValue::OfString(s.toLower());
        if (node.name == QLatin1String("TRIM"))
            return TDbValue::OfString(s.trimmed());
        if (node.name == QLatin1String("LTRIM")) {
            qsizetype i = 0;
            while (i < s.size() && s[i].isSpace())
                ++i;
            return TDbValue::OfString(s.mid(i));
        }
        if (node.name == QLatin1String("RTRIM")) {
            qsizetype end = s.size();
            while (end > 0 && s[end - 1].isSpace())
                --end;
            return TDbValue::OfString(s.left(end));
        }
        // SUBSTR(s, start[, length]), 1-based.
        const TDbValue start = Eval(*node.args[1], record);
        const auto from = start.CoercedTo(TDbValue::Int);
        if (!from || from->IsNull())
            return filterNull();
        qsizetype length = -1;
        if (node.args.size() == 3) {
            const auto len = Eval(*node.args[2], record).CoercedTo(TDbValue::Int);
            if (!len || len->IsNull())
                return filterNull();
            length = qMax<qsizetype>(0, qsizetype(len->kind == TDbValue::Float ? qRound64(len->f) : len->i));
        }
        const qsizetype first = qMax<qsizetype>(1, qsizetype(from->kind == TDbValue::Float ? qRound64(from->f) : from->i));
        return TDbValue::OfString(s.mid(first - 1, length));
    }
    }
    return filterNull();
}
