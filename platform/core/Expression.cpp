/*
 * Reads expression text into a tree of nodes, and supplies checked whole-number arithmetic,
 * conversions and wildcard matching on plain values. ExprParser cuts the text into tokens in its
 * constructor, then descends from the loosest operator to the tightest, each level calling the
 * next for its operands. The caller's TExprSyntax decides which names and functions are known.
 * Depth is handled in two ways: Nested limits real nesting, while a long row such as a + b + c,
 * which leans left without nesting, is built, walked and freed in loops. Bad text raises
 * EExpressionError.
 */
#include "platform/core/Expression.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One piece of the text. The position is a zero-based index, and messages add 1 to it. An End
// token closes the list, so there is something to look at even in an empty text.
struct ExprToken {
    enum Kind { End, Name, QuotedName, Text, Number, Symbol } kind = End;
    QString text;
    int position = 0;
};

// A parser for one reading: index_ moves through the tokens and is not reset between calls. It
// keeps references to the text and the syntax, so both must outlive it.
class ExprParser {
public:
    ExprParser(const QString& text, const TExprSyntax& syntax, bool statements = false)
        : text_(text), syntax_(syntax), statements_(statements)
    {
        Tokenize();
    }

    TExprNodePtr Parse()
    {
        TExprNodePtr root = ParseOr();
        // Whatever is left over is an error; without this test "a b" would be read as "a" and the
        // rest dropped.
        if (Peek().kind != ExprToken::End)
            FailUnexpected(Peek());
        return root;
    }

    // Reads "target := value" statements separated by ";", where the target may be missing: "x :=
    // 1; y" gives one statement for x and one with an empty target. An empty text is refused,
    // because the early exit needs at least one statement and ParseOr then meets the end.
    std::vector<TExprStatement> ParseScript()
    {
        std::vector<TExprStatement> out;
        do {
            if (Peek().kind == ExprToken::End && !out.empty())
                break;  // a ";" after the last statement
            TExprStatement statement;
            statement.position = Peek().position;
            const bool named = Peek().kind == ExprToken::Name || Peek().kind == ExprToken::QuotedName;
            // A name opens an assignment only when ":=" comes right after it; otherwise nothing is
            // taken and the name is left to begin the value.
            if (named && index_ + 1 < tokens_.size() && tokens_[index_ + 1].kind == ExprToken::Symbol &&
                tokens_[index_ + 1].text == QLatin1String(":=")) {
                statement.target = Take().text;
                Take();
            }
            statement.value = ParseOr();
            out.push_back(std::move(statement));
        } while (TakeSymbol(";"));
        if (Peek().kind != ExprToken::End)
            FailUnexpected(Peek());
        return out;
    }

private:
    [[noreturn]] static void Fail(const QString& detail) { throw EExpressionError(detail); }
    // The message in the language the caller asked for.
    QString Say(const char* english, const char* romanian) const
    {
        return QString::fromLatin1(syntax_.romanianMessages ? romanian : english);
    }
    [[noreturn]] void FailUnexpected(const ExprToken& t) const
    {
        Fail(Say("unexpected '%1' at position %2", "'%1' neasteptat la pozitia %2").arg(t.text).arg(t.position + 1));
    }
    // One level of nesting deeper for as long as it lives; past the limit
    // the text is refused before the recursion can exhaust the stack.
    class Nested {
    public:
        Nested(ExprParser& parser, int position) : parser_(parser)
        {
            // Tested before counting: a constructor that throws gets no destructor call, so a
            // count made first would never be taken back.
            if (parser_.depth_ == MaxExprNesting)
                Fail(QStringLiteral("expresie prea complexa (peste %1 de niveluri imbricate) la pozitia %2")
                         .arg(MaxExprNesting)
                         .arg(position + 1));
            ++parser_.depth_;
        }
        ~Nested() { --parser_.depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        ExprParser& parser_;
    };

    // The range is Unicode's private use area, which ordinary text has no letters in. With
    // boundMarks on, one such character is a whole name by itself.
    static bool BoundMark(QChar c) { return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF; }
    static bool AsciiLetter(QChar c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    }

    // Tests the end of the text too, so the loops that use it need no bound of their own.
    bool NameChar(int i) const { return i < text_.size() && (text_[i].isLetterOrNumber() || text_[i] == u'_'); }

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
            ExprToken t;
            t.position = i;
            if (c == u'\'') {
                t.kind = ExprToken::Text;
                int j = i + 1;
                for (;;) {
                    if (j >= n)
                        Fail(Say("unterminated string at position %1", "text neinchis (lipseste ') de la pozitia %1")
                                 .arg(i + 1));
                    if (text_[j] == u'\'') {
                        // A doubled quote stands for one quote inside the text: 'it''s' gives
                        // it's.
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
                    Fail(Say("unterminated field name at position %1", "nume neinchis de la pozitia %1").arg(i + 1));
                // The content is taken as it stands, with no escapes. The separate kind keeps it
                // from being read as a keyword or a function, so [and] or "null" can name a field.
                t.kind = ExprToken::QuotedName;
                t.text = text_.mid(i + 1, end - i - 1);
                i = end + 1;
            } else if (syntax_.boundMarks && BoundMark(c)) {
                t.kind = ExprToken::Name;
                t.text = c;
                ++i;
            } else if (syntax_.dollarNames && c == u'$' && i + 1 < n && AsciiLetter(text_[i + 1])) {
                int j = i + 1;
                // Digits end such a name: "$ab1" is the name "$ab" followed by the number 1. The
                // "$" stays in the name.
                while (j < n && AsciiLetter(text_[j]))
                    ++j;
                t.kind = ExprToken::Name;
                t.text = text_.mid(i, j - i);
                i = j;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && text_[i + 1].isDigit())) {
                int j = i;
                // Digits and dots are gathered without counting the dots; "1.2.3" becomes one
                // token, which ParsePrimary refuses as a number.
                while (j < n && (text_[j].isDigit() || text_[j] == u'.'))
                    ++j;
                // The exponent is taken only when a digit follows it: "1e+5" is one number, but
                // "2e" is the number 2 and then the name "e".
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
                t.kind = ExprToken::Number;
                t.text = text_.mid(i, j - i);
                i = j;
            } else if (c.isLetter() || c == u'_') {
                int j = i;
                while (NameChar(j))
                    ++j;
                // "dataset.field" stays one name where the caller wants it.
                while (syntax_.qualifiedNames && j + 1 < n && text_[j] == u'.' &&
                       (text_[j + 1].isLetter() || text_[j + 1] == u'_')) {
                    ++j;
                    while (NameChar(j))
                        ++j;
                }
                t.kind = ExprToken::Name;
                t.text = text_.mid(i, j - i);
                i = j;
            } else {
                static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                                  QStringLiteral(">=")};
                t.kind = ExprToken::Symbol;
                // Pairs are tried before single characters, or "<=" would fall apart into "<" and
                // "=".
                for (const QString& op : twoChar)
                    if (QStringView(text_).mid(i, 2) == op)
                        t.text = op;
                // Outside statements ":" is not a symbol, so an assignment in a plain expression
                // is refused below.
                if (statements_ && QStringView(text_).mid(i, 2) == QLatin1String(":="))
                    t.text = QStringLiteral(":=");
                if (t.text.isEmpty()) {
                    if (!QStringLiteral("=<>+-*/(),").contains(c) && !(statements_ && c == u';'))
                        Fail(Say("unexpected '%1' at position %2", "'%1' neasteptat la pozitia %2").arg(c).arg(i + 1));
                    t.text = c;
                }
                i += int(t.text.size());
            }
            tokens_.push_back(t);
        }
        ExprToken end;
        end.position = n;
        tokens_.push_back(end);
    }

    const ExprToken& Peek() const { return tokens_[index_]; }
    // Stays on the End token instead of stepping past it, so Peek always has a token. TakeWord and
    // TakeSymbol need no such test, as they step only over a name or a symbol. The token is
    // returned by value and outlives the move.
    ExprToken Take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }
    static bool IsWord(const ExprToken& t, const char* word)
    {
        // Keywords are plain names compared without regard to case, so a field named like one must
        // be written in brackets or double quotes.
        return t.kind == ExprToken::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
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
        if (Peek().kind != ExprToken::Symbol || Peek().text != QLatin1String(symbol))
            return false;
        ++index_;
        return true;
    }
    void Expect(const char* symbol)
    {
        if (!TakeSymbol(symbol)) {
            if (Peek().kind == ExprToken::End)
                Fail(Say("'%1' expected at the end", "lipseste '%1' la sfarsit").arg(QLatin1String(symbol)));
            Fail(Say("'%1' expected at position %2", "lipseste '%1' la pozitia %2")
                     .arg(QLatin1String(symbol))
                     .arg(Peek().position + 1));
        }
    }

    static TExprNodePtr Make(TExprNode::Op op, int position, std::vector<TExprNodePtr> args = {})
    {
        auto node = std::make_unique<TExprNode>();
        node->op = op;
        node->position = position;
        node->args = std::move(args);
        return node;
    }
    static TExprNodePtr Binary(TExprNode::Op op, TExprNodePtr a, TExprNodePtr b)
    {
        // Read before a is moved from, when its pointer would be empty. A binary node thus takes
        // the position of its leftmost operand.
        const int position = a->position;
        std::vector<TExprNodePtr> args;
        args.push_back(std::move(a));
        args.push_back(std::move(b));
        return Make(op, position, std::move(args));
    }
    static TExprNodePtr Unary(TExprNode::Op op, TExprNodePtr a, int position)
    {
        std::vector<TExprNodePtr> args;
        args.push_back(std::move(a));
        return Make(op, position, std::move(args));
    }

    TExprNodePtr ParseOr()
    {
        TExprNodePtr left = ParseAnd();
        // The loop makes the row lean left: "a or b or c" becomes (a or b) or c. It adds no
        // recursion however long the row is, so depth_ is not touched.
        while (TakeWord("or"))
            left = Binary(TExprNode::Or, std::move(left), ParseAnd());
        return left;
    }

    TExprNodePtr ParseAnd()
    {
        TExprNodePtr left = ParseNot();
        while (TakeWord("and"))
            left = Binary(TExprNode::And, std::move(left), ParseNot());
        return left;
    }

    TExprNodePtr ParseNot()
    {
        const int position = Peek().position;
        if (TakeWord("not")) {
            const Nested nested(*this, position);
            // The operand is another "not" or a whole comparison, so "not a = b" means not (a =
            // b).
            return Unary(TExprNode::Not, ParseNot(), position);
        }
        return ParseComparison();
    }

    TExprNodePtr ParseComparison()
    {
        TExprNodePtr left = ParseAdditive();
        const ExprToken& t = Peek();
        if (t.kind == ExprToken::Symbol &&
            (t.text == u'=' || t.text == u'<' || t.text == u'>' || t.text == QLatin1String("<>") ||
             t.text == QLatin1String("!=") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
            // One comparison is read and no more: in "a < b < c" the second "<" stays unread, and
            // the caller refuses it.
            QString op = Take().text;
            // Both spellings are stored as "<>", so a user of the tree has one name to test.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            TExprNodePtr right = ParseAdditive();
            // "x = NULL" asks whether x is null, as the old filters did.
            if (right->IsNullLiteral() && (op == u'=' || op == QLatin1String("<>"))) {
                const int position = left->position;
                auto node = Unary(TExprNode::IsNull, std::move(left), position);
                // "<>" becomes the negated test. Only a NULL on the right is turned round: "NULL =
                // x" and "x < NULL" remain Compare nodes.
                node->negate = op != u'=';
                return node;
            }
            auto node = Binary(TExprNode::Compare, std::move(left), std::move(right));
            node->name = op;
            return node;
        }
        if (TakeWord("is")) {
            const bool negate = TakeWord("not");
            if (!TakeWord("null"))
                Fail(Say("NULL expected at position %1", "lipseste NULL la pozitia %1").arg(Peek().position + 1));
            const int position = left->position;
            auto node = Unary(TExprNode::IsNull, std::move(left), position);
            node->negate = negate;
            return node;
        }
        // A "not" here belongs to "not like" or "not in". When neither follows, index_ goes back
        // to the mark, so that in "a not b" the error names the "not" and not the word after it.
        const size_t mark = index_;
        const bool negate = TakeWord("not");
        if (TakeWord("like")) {
            auto node = Binary(TExprNode::Like, std::move(left), ParseAdditive());
            node->negate = negate;
            return node;
        }
        if (TakeWord("in")) {
            Expect("(");
            const int position = left->position;
            std::vector<TExprNodePtr> args;
            args.push_back(std::move(left));
            // The tested value is the first argument and the list follows it. At least one item is
            // needed: in "x in ()" the operand reader meets the ")" and refuses it.
            do
                args.push_back(ParseAdditive());
            while (TakeSymbol(","));
            Expect(")");
            auto node = Make(TExprNode::In, position, std::move(args));
            node->negate = negate;
            return node;
        }
        index_ = mark;
        return left;
    }

    TExprNodePtr ParseAdditive()
    {
        // Operands are joined as they come, so "10 - 4 - 3" is (10 - 4) - 3 = 3, and a product on
        // either side has already been read as one operand.
        TExprNodePtr left = ParseMultiplicative();
        for (;;) {
            if (TakeSymbol("+"))
                left = Binary(TExprNode::Add, std::move(left), ParseMultiplicative());
            else if (TakeSymbol("-"))
                left = Binary(TExprNode::Subtract, std::move(left), ParseMultiplicative());
            else
                return left;
        }
    }

    TExprNodePtr ParseMultiplicative()
    {
        TExprNodePtr left = ParseUnary();
        for (;;) {
            if (TakeSymbol("*"))
                left = Binary(TExprNode::Multiply, std::move(left), ParseUnary());
            else if (TakeSymbol("/"))
                left = Binary(TExprNode::Divide, std::move(left), ParseUnary());
            else
                return left;
        }
    }

    // A sign binds tighter than "*", so "-a * b" is (-a) * b, and an operand may carry its own
    // sign, as in "2 * -3". A plus leaves no node behind. Each sign recurses, which is why it
    // counts as nesting, while an unsigned operand passes straight on to ParsePrimary.
    TExprNodePtr ParseUnary()
    {
        const int position = Peek().position;
        const bool minus = TakeSymbol("-");
        if (!minus && !TakeSymbol("+"))
            return ParsePrimary();
        const Nested nested(*this, position);
        return minus ? Unary(TExprNode::Negate, ParseUnary(), position) : ParseUnary();
    }

    static TExprNodePtr Constant(TExprNode::LiteralKind kind, int position)
    {
        auto node = Make(TExprNode::Literal, position);
        node->literal = kind;
        return node;
    }

    TExprNodePtr ParsePrimary()
    {
        const ExprToken t = Take();
        switch (t.kind) {
        case ExprToken::End: Fail(Say("unexpected end of the expression", "formula se termina prea devreme"));
        case ExprToken::Text: {
            auto node = Constant(TExprNode::TextValue, t.position);
            node->text = t.text;
            return node;
        }
        case ExprToken::Number: {
            bool ok = false;
            // Whole numbers are tried first and stay exact. A dot, an exponent or a value beyond
            // 64 bits falls through to the double: 9223372036854775807 is still an IntValue,
            // 9223372036854775808 a FloatValue.
            const qint64 i = t.text.toLongLong(&ok);
            if (ok) {
                auto node = Constant(TExprNode::IntValue, t.position);
                node->i = i;
                return node;
            }
            const double d = t.text.toDouble(&ok);
            if (!ok)
                Fail(Say("invalid number '%1' at position %2", "numar gresit '%1' la pozitia %2")
                         .arg(t.text)
                         .arg(t.position + 1));
            auto node = Constant(TExprNode::FloatValue, t.position);
            node->f = d;
            return node;
        }
        case ExprToken::Symbol:
            if (t.text == u'(') {
                const Nested nested(*this, t.position);
                TExprNodePtr inner = ParseOr();
                Expect(")");
                return inner;
            }
            FailUnexpected(t);
        case ExprToken::Name:
            // A bare name is tried in a fixed order: true, false and null, then a call when "("
            // follows, then a function written without parentheses, and last an identifier. A
            // quoted name goes straight to the identifier.
            if (IsWord(t, "true") || IsWord(t, "false")) {
                auto node = Constant(TExprNode::BoolValue, t.position);
                node->i = IsWord(t, "true");
                return node;
            }
            if (IsWord(t, "null"))
                return Constant(TExprNode::NullValue, t.position);
            if (TakeSymbol("("))
                return ParseFunction(t);
            if (syntax_.bareFunctions)
                for (const TExprFunction& f : syntax_.functions)
                    if (f.minArgs == 0 && f.name.compare(t.text, Qt::CaseInsensitive) == 0) {
                        auto node = Make(TExprNode::Function, t.position);
                        node->name = f.name;
                        return node;
                    }
            [[fallthrough]];
        case ExprToken::QuotedName: {
            auto node = Make(TExprNode::Identifier, t.position);
            node->name = t.text;
            // Called in the order of the text, with the node not yet in the tree. A later syntax
            // error can still refuse the text after this has run.
            if (syntax_.bindIdentifier)
                syntax_.bindIdentifier(*node);
            return node;
        }
        }
        Fail(Say("unexpected '%1'", "'%1' neasteptat").arg(t.text));
    }

    // Called with the opening parenthesis already taken. The arguments are whole expressions, down
    // to "or", and an empty list is allowed as far as the function's minArgs lets it be.
    TExprNodePtr ParseFunction(const ExprToken& name)
    {
        const Nested nested(*this, name.position);
        const QString fn = name.text.toUpper();
        std::vector<TExprNodePtr> args;
        if (!TakeSymbol(")")) {
            do
                args.push_back(ParseOr());
            while (TakeSymbol(","));
            Expect(")");
        }
        const int count = int(args.size());
        const TExprFunction* known = nullptr;
        for (const TExprFunction& f : syntax_.functions)
            if (f.name == fn)
                known = &f;
        if (!known)
            Fail(Say("unknown function '%1'", "functie necunoscuta '%1'").arg(name.text));
        // Checked while parsing, so a Function node that reaches the tree has a number of
        // arguments its table entry allows.
        if (count < known->minArgs || count > known->maxArgs)
            Fail(Say("wrong number of arguments for %1", "numar gresit de argumente pentru %1").arg(fn));
        auto node = Make(TExprNode::Function, name.position, std::move(args));
        node->name = fn;
        return node;
    }

    const QString& text_;
    const TExprSyntax& syntax_;
    bool statements_ = false;  // ":=" and ";" are symbols
    std::vector<ExprToken> tokens_;
    size_t index_ = 0;
    int depth_ = 0;  // parentheses, calls and prefix operators open around the current token
};

[[noreturn]] void exprOverflow(const QString& what)
{
    throw EExpressionError(QStringLiteral("depasire de capacitate la %1").arg(what));
}

// Operators of equal precedence share a group, since they can stand in one left-leaning row; 0
// marks a node that forms no row.
int exprRowGroup(TExprNode::Op op)
{
    switch (op) {
    case TExprNode::Add:
    case TExprNode::Subtract: return 1;
    case TExprNode::Multiply:
    case TExprNode::Divide: return 2;
    case TExprNode::And: return 3;
    case TExprNode::Or: return 4;
    default: return 0;
    }
}

}  // namespace

TExprNodePtr ParseExpression(const QString& text, const TExprSyntax& syntax)
{
    return ExprParser(text, syntax).Parse();
}

std::vector<TExprStatement> ParseStatements(const QString& text, const TExprSyntax& syntax)
{
    return ExprParser(text, syntax, true).ParseScript();
}

TExprNode::~TExprNode()
{
    // Freed in a loop: a long row would otherwise recurse once per term.
    std::vector<TExprNodePtr> pending;
    for (TExprNodePtr& arg : args)
        if (arg)
            pending.push_back(std::move(arg));
    while (!pending.empty()) {
        const TExprNodePtr node = std::move(pending.back());
        pending.pop_back();
        // The children are moved out before the node dies at the end of this pass, so its own
        // destructor finds nothing left and the recursion stops there.
        for (TExprNodePtr& arg : node->args)
            if (arg)
                pending.push_back(std::move(arg));
    }
}

// Visits a node before its arguments, and those from left to right: "a + b" gives the sum, a, then
// b. The arguments are read after the visit, so changes the visit makes to them are followed.
// Arguments must not be null.
void ForEachExprNode(TExprNode& root, const std::function<void(TExprNode&)>& visit)
{
    std::vector<TExprNode*> pending{&root};
    while (!pending.empty()) {
        TExprNode& node = *pending.back();
        pending.pop_back();
        visit(node);
        // Pushed in reverse because the last one pushed is the first one taken.
        for (auto arg = node.args.rbegin(); arg != node.args.rend(); ++arg)
            pending.push_back(arg->get());
    }
}

// Lists the operators of a left-leaning row, innermost first, so that a long row can be worked
// through in a loop. For "a - b + c" it goes from the "+" down to the "-", stops at a, and turns
// the list round to "-", "+". The right operand is not entered, so in "a - (b - c)" the inner
// difference is no part of the row. Other nodes come back alone. The pointers lead into the tree
// and last as long as it does.
TExprRow ExprRow(const TExprNode& node)
{
    TExprRow row;
    row.append(&node);
    const int group = exprRowGroup(node.op);
    while (group != 0 && row.back()->args.size() == 2 && exprRowGroup(row.back()->args[0]->op) == group)
        row.append(row.back()->args[0].get());
    std::reverse(row.begin(), row.end());
    return row;
}

// Add, Subtract and Multiply on 64 bits, raising an error with both operands in it where the
// result would not fit. Other operators, Divide among them, are refused.
qint64 ExprWholeArithmetic(TExprNode::Op op, qint64 a, qint64 b)
{
    qint64 r = 0;
    bool overflow = false;
    char sign = '+';
    switch (op) {
    case TExprNode::Add: overflow = __builtin_add_overflow(a, b, &r); break;
    case TExprNode::Subtract:
        overflow = __builtin_sub_overflow(a, b, &r);
        sign = '-';
        break;
    case TExprNode::Multiply:
        overflow = __builtin_mul_overflow(a, b, &r);
        sign = '*';
        break;
    default: throw EExpressionError(QStringLiteral("operatie necunoscuta"));
    }
    if (overflow)
        exprOverflow(QStringLiteral("%1 %2 %3").arg(a).arg(QLatin1Char(sign)).arg(b));
    return r;
}

qint64 ExprWholeNegate(qint64 a)
{
    qint64 r = 0;
    // Only the lowest 64-bit number fails here, as its opposite is one past the highest.
    if (__builtin_sub_overflow(qint64(0), a, &r))
        exprOverflow(QStringLiteral("-(%1)").arg(a));
    return r;
}

qint64 ExprWholeModulo(qint64 a, qint64 b)
{
    if (b == 0)
        throw EExpressionError(QStringLiteral("impartire la zero"));
    // The one quotient beyond 64 bits; the processor traps on it.
    if (b == -1 && a == std::numeric_limits<qint64>::min())
        exprOverflow(QStringLiteral("MOD(%1, %2)").arg(a).arg(b));
    // The result takes the sign of a: -7 and 3 give -1.
    return a % b;
}

namespace {

// Converts an already whole double, raising an error when it is out of range, because the plain
// conversion would then be undefined. x is the value before rounding and serves only the message.
qint64 exprWhole(double whole, double x)
{
    // [-2^63, 2^63): both bounds are exact doubles; NaN fails both tests.
    constexpr double limit = 9223372036854775808.0;
    if (!(whole >= -limit && whole < limit))
        throw EExpressionError(QStringLiteral("depasire de capacitate: %1 nu incape intr-un numar intreg")
                                   .arg(QString::number(x, 'g', QLocale::FloatingPointShortest)));
    return qint64(whole);
}

}  // namespace

// Cuts toward zero: -2.7 gives -2.
qint64 ExprWholePart(double x) { return exprWhole(std::trunc(x), x); }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
qint64 ExprRounded(double x) { return exprWhole(std::round(x), x); }

// Cuts toward zero and holds the result between low and high instead of raising; NaN gives low. It
// expects low not to be above high.
qint64 ExprClamped(double x, qint64 low, qint64 high)
{
    const double whole = std::trunc(x);
    if (std::isnan(whole) || whole <= double(low))
        return low;
    // The highest qint64 becomes 2^63 as a double, one more than fits. The ">=" sends such a value
    // to high, so the conversion below stays in range.
    if (whole >= double(high))
        return high;
    return qint64(whole);
}

// "%" stands for any run of characters, also an empty one, and "_" for exactly one; there is no
// way to escape them. The whole of s must match, so an empty pattern matches only an empty text.
bool LikeMatches(QStringView s, QStringView p, Qt::CaseSensitivity cs)
{
    // Iterative wildcard match: on a mismatch go back to the last '%'.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    auto same = [cs](QChar a, QChar b) { return cs == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded(); };
    while (si < s.size()) {
        // Tested before the plain comparison, so a "%" in s cannot use up the wildcard as a
        // literal. The star first takes nothing, and its place in both strings is kept for a
        // retry.
        if (pi < p.size() && p[pi] == u'%') {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p[pi] == u'_' || same(p[pi], s[si]))) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            // The star takes one character more and matching resumes after it. With "aab" and
            // "%ab", the first "a" fits, the next fails against "b", and the retry from the second
            // "a" succeeds. Earlier stars need no retry, since their shortest match leaves the
            // most text for the rest.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // The text is used up, so what is left of the pattern may only be stars, which match nothing:
    // "ab" fits "ab%" but not "ab_".
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}
