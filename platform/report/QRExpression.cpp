/*
 * Turns the text of a report expression into a tree once, then evaluates that tree against
 * whatever row the field lookup reads from. While the object is built, each aggregate call gets an
 * accumulator of its own and its node is bound to it. Accumulate evaluates the arguments of these
 * calls and feeds the results in; Value walks the tree and reads the running result at a bound
 * node. Nodes and accumulators point at each other without owning, so they must live and die
 * together.
 */
#include "platform/report/QRExpression.h"

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/Field.h"
#include "platform/db/FilterExpression.h"
#include "platform/report/QRClock.h"

#include <cmath>
#include <limits>

struct TQRExpression::Aggregate {
    // The order must match kAggregateNames, whose index the constructor casts to a Kind.
    enum Kind { Sum, Count, Max, Min, Average } kind = Sum;
    const TExprNode* node = nullptr;
    qint64 count = 0;
    bool integral = true;  // every value summed so far was a whole number type
    qint64 intSum = 0;
    // Kept beside intSum for averages and for sums that meet a Float: after 2, 3 and 0.5, intSum
    // is 5, sum is 5.5 and integral is false.
    double sum = 0;
    TDbValue extreme;

    void Clear()
    {
        count = 0;
        integral = true;
        intSum = 0;
        sum = 0;
        extreme = {};
    }

    void Add(const TDbValue& v)
    {
        if (kind == Count) {
            // COUNT without an argument takes every row. COUNT(x) skips NULL, but a NULL number
            // field has already become 0 and does count.
            if (node->args.empty() || !v.IsNull())
                ++count;
            return;
        }
        if (v.IsNull())
            return;
        ++count;
        if (kind == Max || kind == Min) {
            // The first value is taken without comparing. A later one that cannot be compared
            // gives an empty c and leaves extreme as it was.
            const auto c = extreme.IsNull() ? std::optional<int>(0) : CompareDbValues(v, extreme, false);
            if (extreme.IsNull() || (c && (kind == Max ? *c > 0 : *c < 0)))
                extreme = v;
            return;
        }
        TDbValue n = v;
        if (!n.IsNumber()) {
            // A value that will not convert adds 0, yet it is already in count and so still weighs
            // in an average.
            const auto f = v.CoercedTo(TDbValue::Float);
            n = f ? *f : TDbValue::OfFloat(0);
        }
        if (n.kind == TDbValue::Float)
            integral = false;
        else
            intSum = ExprWholeArithmetic(TExprNode::Add, intSum, n.i);
        sum += n.Number();
    }

    // With no values added, SUM and COUNT give a whole 0, while MAX, MIN and AVERAGE give NULL.
    TDbValue Result() const
    {
        switch (kind) {
        case Count: return TDbValue::OfInt(count);
        case Max:
        case Min: return extreme;
        case Average: return count ? TDbValue::OfFloat(sum / double(count)) : TDbValue();
        case Sum: break;
        }
        return integral ? TDbValue::OfInt(intSum) : TDbValue::OfFloat(sum);
    }
};

namespace {

const QString kAggregateNames[] = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MAX"),
                                   QStringLiteral("MIN"), QStringLiteral("AVERAGE")};

int aggregateKind(const QString& name)
{
    for (int k = 0; k < 5; ++k)
        if (name == kAggregateNames[k])
            return k;
    return -1;
}

const TExprSyntax& reportSyntax()
{
    static const TExprSyntax syntax = [] {
        TExprSyntax s;
        s.qualifiedNames = true;
        s.bareFunctions = true;
        // The two numbers are the fewest and the most arguments allowed. Evaluator::Function
        // indexes args by them without checking, so a change here needs one there.
        s.functions = {{QStringLiteral("IF"), 3, 3},     {QStringLiteral("STR"), 1, 1},
                       {QStringLiteral("UPPER"), 1, 1},  {QStringLiteral("LOWER"), 1, 1},
                       {QStringLiteral("COPY"), 3, 3},   {QStringLiteral("INT"), 1, 1},
                       {QStringLiteral("FRAC"), 1, 1},   {QStringLiteral("FORMATNUMERIC"), 2, 2},
                       {QStringLiteral("DATE"), 0, 0},   {QStringLiteral("TIME"), 0, 0},
                       {QStringLiteral("SUM"), 1, 1},    {QStringLiteral("COUNT"), 0, 1},
                       {QStringLiteral("MAX"), 1, 1},    {QStringLiteral("MIN"), 1, 1},
                       {QStringLiteral("AVERAGE"), 1, 1}};
        return s;
    }();
    return syntax;
}

// A field's value on the current row; NULL reads as the type's empty value.
TDbValue reportFieldValue(const TField& field)
{
    const bool null = field.IsNull();
    // Dates and times have no empty value to stand in for NULL, so they stay NULL; numbers become
    // 0 and booleans false.
    switch (DbValueKindOf(field)) {
    case TDbValue::Bool: return TDbValue::OfBool(!null && field.AsBoolean());
    case TDbValue::Int: return TDbValue::OfInt(null ? 0 : field.AsLargeInt());
    case TDbValue::Float: return TDbValue::OfFloat(null ? 0 : field.AsFloat());
    case TDbValue::Date: return null ? TDbValue() : TDbValue::OfDate(field.AsDate());
    case TDbValue::DateTime: return null ? TDbValue() : TDbValue::OfDateTime(field.AsDateTime());
    case TDbValue::Time: return null ? TDbValue() : TDbValue::FromVariant(field.AsVariant());
    default: return TDbValue::OfString(field.AsString());
    }
}

double numberOf(const TDbValue& v)
{
    if (v.IsNumber())
        return v.Number();
    const auto n = v.CoercedTo(TDbValue::Float);
    return n && !n->IsNull() ? n->f : 0;
}

}  // namespace

class TQRExpression::Evaluator : public TDbExpressionEvaluator {
public:
    explicit Evaluator(const TQRExpression& expr) : expr_(expr) {}

protected:
    TDbValue Identifier(const TExprNode& node) const override
    {
        // Looked up at each evaluation, not remembered from parsing, so a name that no longer
        // resolves raises here too.
        const TField* field = expr_.lookup_(node.name);
        if (!field)
            throw EExpressionError(QStringLiteral("unknown field '%1'").arg(node.name));
        return reportFieldValue(*field);
    }

    TDbValue Function(const TExprNode& node) const override
    {
        const QString& fn = node.name;
        // This comes before any argument is evaluated: the argument was taken row by row in
        // Accumulate, and only the running result is wanted now.
        if (const auto* aggregate = std::any_cast<Aggregate*>(&node.binding))
            return (*aggregate)->Result();
        // Only the chosen branch is evaluated, though aggregates in the other one still
        // accumulate.
        if (fn == QLatin1String("IF"))
            return Eval(*node.args[Truth(Eval(*node.args[0])) ? 1 : 2]);
        if (fn == QLatin1String("DATE"))
            return TDbValue::OfDate(ReportNow().date());
        if (fn == QLatin1String("TIME"))
            return TDbValue::FromVariant(QVariant(ReportNow().time()));
        const TDbValue a = Eval(*node.args[0]);
        if (fn == QLatin1String("STR"))
            return TDbValue::OfString(a.ToText());
        if (fn == QLatin1String("UPPER"))
            return TDbValue::OfString(a.ToText().toUpper());
        if (fn == QLatin1String("LOWER"))
            return TDbValue::OfString(a.ToText().toLower());
        if (fn == QLatin1String("INT"))
            return a.kind == TDbValue::Int ? a : TDbValue::OfInt(ExprWholePart(numberOf(a)));
        if (fn == QLatin1String("FRAC")) {
            const double x = numberOf(a);
            return TDbValue::OfFloat(x - std::trunc(x));
        }
        if (fn == QLatin1String("FORMATNUMERIC"))
            return TDbValue::OfString(FormatFloat(a.ToText(), numberOf(Eval(*node.args[1]))));
        // COPY(s, from, count), 1-based as the old string routine.
        const QString s = a.ToText();
        // A start below 1 becomes 1 and a negative count becomes 0. From "report", start 3 and
        // count 2 give "po"; mid is 0-based, hence from - 1.
        const qint64 from = ExprClamped(numberOf(Eval(*node.args[1])), 1, std::numeric_limits<qint64>::max());
        const qint64 count = ExprClamped(numberOf(Eval(*node.args[2])), 0, std::numeric_limits<qint64>::max());
        return TDbValue::OfString(s.mid(qsizetype(from - 1), qsizetype(count)));
    }

private:
    const TQRExpression& expr_;
};

TQRExpression::TQRExpression(const QString& text, FieldLookup lookup) : text_(text), lookup_(std::move(lookup))
{
    // A copy, because the binding below captures this object and must not get into the shared
    // syntax.
    TExprSyntax syntax = reportSyntax();
    syntax.bindIdentifier = [this](TExprNode& node) {
        if (!lookup_(node.name))
            throw EExpressionError(QStringLiteral("unknown field '%1'").arg(node.name));
    };
    root_ = ParseExpression(text, syntax);
    ForEachExprNode(*root_, [this](TExprNode& node) {
        const int kind = node.op == TExprNode::Function ? aggregateKind(node.name) : -1;
        if (kind < 0)
            return;
        // Only the arguments are walked, so the call does not find itself; SUM(MAX(x)) is refused,
        // SUM(x) + MAX(x) is not.
        for (const auto& arg : node.args)
            ForEachExprNode(*arg, [&node](TExprNode& inner) {
                if (inner.op == TExprNode::Function && aggregateKind(inner.name) >= 0)
                    throw EExpressionError(
                        QStringLiteral("%1 inside %2 at position %3").arg(inner.name, node.name).arg(inner.position + 1));
            });
        auto aggregate = std::make_unique<Aggregate>();
        aggregate->kind = Aggregate::Kind(kind);
        aggregate->node = &node;
        // The accumulator is on the heap, so this pointer stays good while aggregates_ grows.
        node.binding = aggregate.get();
        aggregates_.push_back(std::move(aggregate));
    });
}

// Defined here because unique_ptr needs the complete Aggregate, which the header only declares.
TQRExpression::~TQRExpression() = default;

void TQRExpression::Accumulate()
{
    const Evaluator evaluator(*this);
    // The 1 only stands for a row: a call without arguments is a bare COUNT, which ignores the
    // value.
    for (const auto& aggregate : aggregates_)
        aggregate->Add(aggregate->node->args.empty() ? TDbValue::OfInt(1) : evaluator.Eval(*aggregate->node->args[0]));
}

void TQRExpression::Reset()
{
    for (const auto& aggregate : aggregates_)
        aggregate->Clear();
}

TDbValue TQRExpression::Value() const { return Evaluator(*this).Eval(*root_); }

QString QRFormatValue(const TDbValue& value, const QString& mask)
{
    switch (value.kind) {
    case TDbValue::Int:
    case TDbValue::Float:
        if (!mask.isEmpty())
            return FormatFloat(mask, value.Number());
        return value.ToText();
    case TDbValue::Date:
        if (!mask.isEmpty())
            return FormatDateTime(mask, QDate::fromJulianDay(value.i));
        return value.ToText();
    case TDbValue::DateTime:
        if (!mask.isEmpty()) {
            constexpr qint64 msecsPerDay = 86400000;
            // The value counts milliseconds from Julian day 0: 129600000 splits into day 1 and
            // 43200000 ms, which is 12:00.
            const QDate day = QDate::fromJulianDay(value.i / msecsPerDay);
            return FormatDateTime(mask, QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(value.i % msecsPerDay))));
        }
        return value.ToText();
    default: return value.ToText();
    }
}
