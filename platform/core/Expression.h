#pragma once
// The expression language shared by dataset filters and report expressions:
// a parser from text to a small tree. What a name means and which
// functions exist belong to the caller (the syntax below); evaluating the
// tree is the caller's business too.
//
// Grammar, loosest first: OR, AND, NOT, comparisons (= <> != < > <= >=,
// [NOT] LIKE, IS [NOT] NULL, [NOT] IN (...)), + -, * /, unary - +, then
// 'strings' ('' for a quote), numbers, TRUE, FALSE, NULL, names (also
// [in brackets] or "quoted"), name(arguments) and parentheses. Words are
// case-insensitive. "x = NULL" and "x <> NULL" ask whether x is null.
//
// Nothing a user types may crash the program: parentheses, functions and
// signs nest at most MaxExprNesting deep, a row of one operator (1+1+...+1)
// is read, worked out and freed in loops rather than by recursion, and the
// whole-number arithmetic of the evaluators is checked.
#include "platform/core/Exceptions.h"

#include <QString>
#include <QVarLengthArray>
#include <any>
#include <functional>
#include <memory>
#include <vector>

struct TExprNode {
    enum Op {
        Literal, Identifier, Not, Negate, And, Or, Compare, Like, IsNull, Prefix, In, Add, Subtract, Multiply,
        Divide, Function
    };
    enum LiteralKind { NullValue, BoolValue, IntValue, FloatValue, TextValue };

    Op op = Literal;
    LiteralKind literal = NullValue;  // Literal
    qint64 i = 0;                     // BoolValue, IntValue
    double f = 0;                     // FloatValue
    QString text;                     // TextValue
    // Identifier: the name as written (without brackets); Compare: the
    // operator ("!=" reads as "<>"); Function: the name in upper case.
    QString name;
    bool negate = false;  // NOT LIKE, IS NOT NULL, NOT IN
    int position = 0;     // 0-based offset in the text
    // Prefix (added by callers that rewrite the tree): args[0] starts with args[1].
    std::vector<std::unique_ptr<TExprNode>> args;
    // Whatever the caller attaches (a field, a typed constant, a running sum).
    std::any binding;

    TExprNode() = default;
    TExprNode(const TExprNode&) = delete;
    TExprNode& operator=(const TExprNode&) = delete;
    ~TExprNode();

    bool IsNullLiteral() const { return op == Literal && literal == NullValue; }
};

using TExprNodePtr = std::unique_ptr<TExprNode>;

// How deep parentheses, function calls, NOT and signs may stand one inside
// another; deeper text is refused ("expresie prea complexa").
inline constexpr int MaxExprNesting = 100;

// A function the caller knows, with how many arguments it takes.
struct TExprFunction {
    QString name;  // upper case
    int minArgs = 0;
    int maxArgs = 0;
};

// A text that is not a valid expression; Message says what and where
// ("unexpected ')' at position 7"), for the caller to prefix.
class EExpressionError : public Exception {
public:
    using Exception::Exception;
};

struct TExprSyntax {
    // "table.field" is one name.
    bool qualifiedNames = false;
    // A function of no arguments may be written without parentheses
    // ("COUNT", "DATE"); the name then means the function, not a field.
    bool bareFunctions = false;
    std::vector<TExprFunction> functions;
    // Called for every name as it is read; it may attach a binding and may
    // raise EExpressionError (an unknown name).
    std::function<void(TExprNode&)> bindIdentifier;
    // "$" followed by letters (A to Z) and "_" is one name, "$" included (a
    // variable of the layout formulas).
    bool dollarNames = false;
    // A character of the Unicode private use area (U+E000 to U+F8FF) is a
    // name by itself: a mark where the caller bound a value that must never
    // be read as expression text.
    bool boundMarks = false;
    // The messages of EExpressionError in Romanian, as the users of the
    // layout formulas read them.
    bool romanianMessages = false;
};

// One statement of a script: "name := expression" (target set) or an
// expression alone.
struct TExprStatement {
    QString target;
    int position = 0;
    TExprNodePtr value;
};

// Raises EExpressionError when the text is not valid (an empty one too).
TExprNodePtr ParseExpression(const QString& text, const TExprSyntax& syntax);

// A script: statements separated by ";" (one may end it), each an
// expression or "name := expression". Raises EExpressionError as above.
std::vector<TExprStatement> ParseStatements(const QString& text, const TExprSyntax& syntax);

// Every node of a tree, parents before their arguments.
void ForEachExprNode(TExprNode& root, const std::function<void(TExprNode&)>& visit);

// A row of one left-associative operator (a + b - c, a * b / c, a AND b AND
// c, a OR b OR c) ending at node, innermost first; node alone when its
// operator makes no rows. A long row is a tree as deep as the row is long.
using TExprRow = QVarLengthArray<const TExprNode*, 16>;
TExprRow ExprRow(const TExprNode& node);

// Works a row out in a loop: first(operand) gives the innermost left
// operand's value, step(operatorNode, soFar) folds in the operator's right
// operand (evaluating it only when it must).
template <class Value, class First, class Step>
Value FoldExprRow(const TExprNode& node, First first, Step step)
{
    const TExprRow row = ExprRow(node);
    Value value = first(*row.front()->args[0]);
    for (const TExprNode* n : row)
        value = step(*n, std::move(value));
    return value;
}

// The whole-number arithmetic of the evaluators (Add, Subtract, Multiply),
// checked: a result beyond 64 bits raises EExpressionError ("depasire de
// capacitate la a + b") rather than wrapping around.
qint64 ExprWholeArithmetic(TExprNode::Op op, qint64 a, qint64 b);
qint64 ExprWholeNegate(qint64 a);
// a modulo b with the sign of a; b = 0 raises "impartire la zero", and
// MOD(minimum, -1), whose quotient does not fit, raises as an overflow.
qint64 ExprWholeModulo(qint64 a, qint64 b);
// x cut toward zero; raises as an overflow when that is no 64-bit number
// (infinite, not a number, or too large).
qint64 ExprWholePart(double x);
// x rounded to the nearest whole number, halves away from zero; raises as
// ExprWholePart does.
qint64 ExprRounded(double x);
// A count or position from a number cut toward zero, held within
// [low, high] (not a number as low): COPY(s, 1, 1E30) takes all of s.
qint64 ExprClamped(double x, qint64 low, qint64 high);

// The LIKE of the expressions: "%" any run of characters, "_" any one.
bool LikeMatches(QStringView s, QStringView pattern, Qt::CaseSensitivity cs);
