/*
 * Turns a dataset's filter text into a tree once, then evaluates that tree for one record at a
 * time. The constructor binds each identifier node to its field and only then lets
 * refineFilterTree rewrite prefix tests and store typed constants in the literals. Matches makes a
 * short-lived RecordEvaluator, which supplies field values and functions while the shared
 * TDbExpressionEvaluator handles the operators. A node's binding thus holds a field pointer on an
 * identifier and a typed value on a literal. The dataset is kept by reference and its fields by
 * pointer, so both must outlive the filter.
 */
#include "platform/db/FilterExpression.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbErrors.h"

#include <cmath>
#include <limits>

namespace {


TDbValue filterNull() { return {}; }

// The any_cast throws unless the binding holds exactly a const TField*, so it may be called only
// on identifiers the constructor has bound.
const TField* boundField(const TExprNode& node) { return std::any_cast<const TField*>(node.binding); }

// A literal compared with a field is read as the field's type once, not at
// every record.
void typeLiteralFor(const TExprNode& other, TExprNode& literal)
{
    // Only a plain field against a non-NULL literal is typed here; literals beside functions or
    // arithmetic keep the type they were written with.
    if (other.op != TExprNode::Identifier || literal.op != TExprNode::Literal || literal.IsNullLiteral())
        return;
    // When the literal cannot be read as the field's kind nothing is bound, and LiteralValue falls
    // back to the value as written.
    if (auto typed = TDbExpressionEvaluator::LiteralValue(literal).CoercedTo(DbValueKindOf(*boundField(other))))
        literal.binding = *typed;
}

// What the filters add to the shared parse: "name = 'Pop*'" as a prefix
// test, and typed literals.
void refineFilterTree(TExprNode& root, bool partialCompare)
{
    ForEachExprNode(root, [partialCompare](TExprNode& node) {
        if (node.op == TExprNode::Compare) {
            TExprNode& right = *node.args[1];
            // Only "=" with the pattern on the right becomes a prefix test: name = 'Pop*' turns
            // into Prefix with 'Pop', while 'Pop*' = name stays an equality. A lone '*' leaves an
            // empty prefix, which every non-NULL value starts with.
            if (node.name == u'=' && partialCompare && right.op == TExprNode::Literal &&
                right.literal == TExprNode::TextValue && right.text.endsWith(u'*')) {
                node.op = TExprNode::Prefix;
                right.text.chop(1);
                return;
            }
            // Called both ways round, so 5 < field is typed just as field > 5 is.
            typeLiteralFor(*node.args[0], right);
            typeLiteralFor(right, *node.args[0]);
        } else if (node.op == TExprNode::In) {
            // args[0] is the tested value and the list members start at 1.
            for (size_t k = 1; k < node.args.size(); ++k)
                typeLiteralFor(*node.args[0], *node.args[k]);
        }
    });
}

// One operator of + - * / on two values: "+" joins texts, days go onto
// dates, whole numbers stay whole (checked) unless divided.
TDbValue filterArithmetic(TExprNode::Op op, TDbValue a, TDbValue b)
{
    if (a.IsNull() || b.IsNull())
        return filterNull();
    // One text is enough to make "+" a join, so '1' + 2 is not 3. This must come before the
    // coercion below, which would turn the text into a number.
    if (op == TExprNode::Add && (a.kind == TDbValue::String || b.kind == TDbValue::String))
        return TDbValue::OfString(a.ToText() + b.ToText());
    const bool addOrSubtract = op == TExprNode::Add || op == TExprNode::Subtract;
    // Days added to or taken from a date.
    if (a.kind == TDbValue::Date && b.IsNumber() && addOrSubtract) {
        // Copying a keeps the Date kind while its day count changes; a fraction of a day is
        // rounded first.
        TDbValue r = a;
        r.i = ExprWholeArithmetic(op, a.i, ExprRounded(b.Number()));
        return r;
    }
    if (a.kind == TDbValue::Date && b.kind == TDbValue::Date && op == TExprNode::Subtract)
        return TDbValue::OfInt(ExprWholeArithmetic(op, a.i, b.i));
    // The loop works through pointers so that a coerced value replaces the parameter itself. It
    // becomes a Float, which also keeps it out of the whole-number branch below.
    for (TDbValue* v : {&a, &b}) {
        if (!v->IsNumber()) {
            const auto n = v->CoercedTo(TDbValue::Float);
            if (!n)
                return filterNull();
            *v = *n;
        }
    }
    // Division is settled before the whole-number branch, so 7 / 2 gives 3.5 and not 3.
    if (op == TExprNode::Divide)
        return b.Number() == 0 ? filterNull() : TDbValue::OfFloat(a.Number() / b.Number());
    if (a.kind != TDbValue::Float && b.kind != TDbValue::Float)
        return TDbValue::OfInt(ExprWholeArithmetic(op, a.i, b.i));
    switch (op) {
    case TExprNode::Add: return TDbValue::OfFloat(a.Number() + b.Number());
    case TExprNode::Subtract: return TDbValue::OfFloat(a.Number() - b.Number());
    // Only Multiply is left here, as Divide has returned above.
    default: return TDbValue::OfFloat(a.Number() * b.Number());
    }
}

}  // namespace

// ---- the shared evaluator ----------------------------------------------------

TDbValue TDbExpressionEvaluator::LiteralValue(const TExprNode& node)
{
    // The pointer form of any_cast gives null instead of throwing when no typed value is bound.
    if (const auto* typed = std::any_cast<TDbValue>(&node.binding))
        return *typed;
    switch (node.literal) {
    case TExprNode::BoolValue: return TDbValue::OfBool(node.i != 0);
    case TExprNode::IntValue: return TDbValue::OfInt(node.i);
    case TExprNode::FloatValue: return TDbValue::OfFloat(node.f);
    case TExprNode::TextValue: return TDbValue::OfString(node.text);
    case TExprNode::NullValue: break;
    }
    return {};
}

// Walks the tree recursively, leaving names and functions to the subclass. NULL stands for
// "unknown" and is passed up as a value, not raised.
TDbValue TDbExpressionEvaluator::Eval(const TExprNode& node) const
{
    const auto evalOperand = [this](const TExprNode& operand) { return Eval(operand); };
    const Qt::CaseSensitivity cs = caseInsensitive_ ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (node.op) {
    case TExprNode::Literal: return LiteralValue(node);
    case TExprNode::Identifier: return Identifier(node);
    case TExprNode::Function: return Function(node);
    case TExprNode::Not: {
        const TDbValue v = Eval(*node.args[0]);
        return v.IsNull() ? filterNull() : TDbValue::OfBool(!Truth(v));
    }
    case TExprNode::And:
    case TExprNode::Or: {
        // Three-valued, as SQL: unknown unless the known side decides.
        const bool isAnd = node.op == TExprNode::And;
        return FoldExprRow<TDbValue>(node, evalOperand, [this, isAnd](const TExprNode& n, const TDbValue& a) {
            // A known FALSE decides AND and a known TRUE decides OR. The right side is then not
            // evaluated, so an overflow there is not raised.
            if (!a.IsNull() && Truth(a) != isAnd)
                return TDbValue::OfBool(!isAnd);
            const TDbValue b = Eval(*n.args[1]);
            if (!b.IsNull() && Truth(b) != isAnd)
                return TDbValue::OfBool(!isAnd);
            // Neither side decided: NULL AND TRUE is NULL, TRUE AND TRUE is TRUE, FALSE OR FALSE
            // is FALSE.
            return a.IsNull() || b.IsNull() ? filterNull() : TDbValue::OfBool(isAnd);
        });
    }
    case TExprNode::Compare: {
        const TDbValue a = Eval(*node.args[0]);
        const TDbValue b = Eval(*node.args[1]);
        if (a.IsNull() || b.IsNull())
            return filterNull();
        const std::optional<int> c = CompareDbValues(a, b, caseInsensitive_);
        // Without an ordering between the two values they count as different: "<>" holds and the
        // other comparisons do not.
        if (!c)
            return TDbValue::OfBool(node.name == QLatin1String("<>"));
        const QString& op = node.name;
        return TDbValue::OfBool(ComparisonHolds(op, *c));
    }
    case TExprNode::Like: {
        const TDbValue a = Eval(*node.args[0]);
        const TDbValue p = Eval(*node.args[1]);
        if (a.IsNull() || p.IsNull())
            return filterNull();
        // Comparing with negate flips the answer for NOT LIKE; the same idiom serves IS NULL and
        // IN below.
        return TDbValue::OfBool(LikeMatches(a.ToText(), p.ToText(), cs) != node.negate);
    }
    case TExprNode::Prefix: {
        const TDbValue a = Eval(*node.args[0]);
        const TDbValue p = Eval(*node.args[1]);
        if (a.IsNull() || p.IsNull())
            return filterNull();
        return TDbValue::OfBool(a.ToText().startsWith(p.ToText(), cs));
    }
    case TExprNode::IsNull: return TDbValue::OfBool(Eval(*node.args[0]).IsNull() != node.negate);
    case TExprNode::In: {
        const TDbValue a = Eval(*node.args[0]);
        if (a.IsNull())
            return filterNull();
        bool found = false;
        for (size_t k = 1; k < node.args.size() && !found; ++k) {
            const TDbValue b = Eval(*node.args[k]);
            // NULL members and members that cannot be compared are passed over, so 2 IN (1, NULL)
            // gives FALSE.
            found = !b.IsNull() && CompareDbValues(a, b, caseInsensitive_) == 0;
        }
        return TDbValue::OfBool(found != node.negate);
    }
    case TExprNode::Negate: {
        const TDbValue a = Eval(*node.args[0]);
        if (a.kind == TDbValue::Int)
            return TDbValue::OfInt(ExprWholeNegate(a.i));
        if (a.kind == TDbValue::Float)
            return TDbValue::OfFloat(-a.f);
        return filterNull();
    }
    case TExprNode::Add:
    case TExprNode::Subtract:
    case TExprNode::Multiply:
    case TExprNode::Divide:
        // The fold hands over the left value in a; only the right operand is evaluated here.
        return FoldExprRow<TDbValue>(node, evalOperand, [this](const TExprNode& n, const TDbValue& a) {
            return filterArithmetic(n.op, a, Eval(*n.args[1]));
        });
    }
    return filterNull();
}

// ---- the filter ---------------------------------------------------------------

// The filter's names are the dataset's fields, read from the record tested.
class TFilterExpression::RecordEvaluator : public TDbExpressionEvaluator {
public:
    RecordEvaluator(const TFilterExpression& filter, int record)
        : TDbExpressionEvaluator(filter.caseInsensitive_), filter_(filter), record_(record)
    {
    }

protected:
    TDbValue Identifier(const TExprNode& node) const override
    {
        return filter_.FieldValue(*boundField(node), record_);
    }

    // The names and argument counts declared in the constructor are what make args[0] and args[1]
    // valid here. A function added there needs its own branch before the SUBSTR part, which takes
    // whatever name is left.
    TDbValue Function(const TExprNode& node) const override
    {
        const TDbValue a = Eval(*node.args[0]);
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
        const TDbValue start = Eval(*node.args[1]);
        const auto from = start.CoercedTo(TDbValue::Int);
        if (!from || from->IsNull())
            return filterNull();
        // Rounded, and held within the text's reach however large.
        auto whole = [](const TDbValue& v, qint64 low) {
            // Clamping happens while the value is still a double, since converting one beyond the
            // 64-bit range is undefined.
            return v.kind == TDbValue::Float ? ExprClamped(std::round(v.f), low, std::numeric_limits<qint64>::max())
                                             : qMax(low, v.i);
        };
        // For QString::mid, -1 means the rest of the text.
        qint64 length = -1;
        if (node.args.size() == 3) {
            const auto len = Eval(*node.args[2]).CoercedTo(TDbValue::Int);
            if (!len || len->IsNull())
                return filterNull();
            // A negative length is held at 0 and gives an empty text; passed on as -1 it would
            // take the rest.
            length = whole(*len, 0);
        }
        // SUBSTR('Pop', 2, 1) becomes mid(1, 1), which is "o". A start of 0 or less is read as 1.
        return TDbValue::OfString(s.mid(qsizetype(whole(*from, 1) - 1), qsizetype(length)));
    }

private:
    const TFilterExpression& filter_;
    int record_;
};

TFilterExpression::TFilterExpression(const QString& text, const TDataSet& dataSet, unsigned filterOptions)
    : dataSet_(dataSet), text_(text), caseInsensitive_(filterOptions & foCaseInsensitive)
{
    TExprSyntax syntax;
    syntax.functions = {{QStringLiteral("UPPER"), 1, 1}, {QStringLiteral("LOWER"), 1, 1},
                        {QStringLiteral("TRIM"), 1, 1},  {QStringLiteral("LTRIM"), 1, 1},
                        {QStringLiteral("RTRIM"), 1, 1}, {QStringLiteral("SUBSTR"), 2, 3},
                        {QStringLiteral("SUBSTRING"), 2, 3}};
    // Runs during the parse, so an unknown name is refused when the filter is set up and not at
    // the first record.
    syntax.bindIdentifier = [&dataSet](TExprNode& node) {
        const TField* field = dataSet.FindField(node.name);
        if (!field)
            throw EExpressionError(QStringLiteral("unknown field '%1'").arg(node.name));
        node.binding = field;
    };
    try {
        root_ = ParseExpression(text, syntax);
        // Needs the finished tree, because typing a literal looks up the field bound to its
        // neighbour.
        refineFilterTree(*root_, !(filterOptions & foNoPartialCompare));
    } catch (const EExpressionError& e) {
        DatabaseError(QStringLiteral("Invalid filter \"%1\": %2").arg(text, e.Message), &dataSet);
    }
}

TFilterExpression::~TFilterExpression() = default;

// Reads the cell by record number, so the record tested need not be the dataset's current one.
TDbValue TFilterExpression::FieldValue(const TField& field, int record) const
{
    return TDbValue::FromCell(field, dataSet_.RecordCell(record, field.Index()));
}

bool TFilterExpression::Matches(int record) const
{
    try {
        const TDbValue v = RecordEvaluator(*this, record).Eval(*root_);
        // An unknown result rejects the record: name = 'x' does not match where name is NULL.
        return !v.IsNull() && TDbExpressionEvaluator::Truth(v);
    } catch (const EExpressionError& e) {
        DatabaseError(QStringLiteral("Invalid filter \"%1\": %2").arg(text_, e.Message), &dataSet_);
    }
}
