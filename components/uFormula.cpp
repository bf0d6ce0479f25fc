/*
 * Turns formula text into a value. The constructor of TFormula parses the text once into
 * statements, and Compute then walks their trees with an Evaluator, writing assigned variables
 * into the TFormulaVariables the caller passes, which is how several formulas share them. Outside
 * values never enter the text: each binding is represented by one marker character, resolved to
 * its values during evaluation. Text that does not parse raises EExpressionError at construction,
 * while trouble met during computing comes out of Compute as EFormulaError.
 */
#include "components/uFormula.h"

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Start of Unicode's Private Use Area, which has no assigned characters. The mark of binding n is
// this code plus n, so binding 3 is U+E003.
constexpr char16_t kFormulaFirstMark = 0xE000;

// The functions that accept a list binding. A name added here also needs an entry in
// formulaFunctions and a branch in Aggregate, where a name that matches no branch is summed.
const QString kFormulaAggregates[] = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
                               QStringLiteral("MAX"), QStringLiteral("AVG")};

// The comparison is exact and case-sensitive, so the name has to arrive in upper case.
bool formulaIsAggregate(const QString& name)
{
    for (const QString& a : kFormulaAggregates)
        if (a == name)
            return true;
    return false;
}

const std::vector<TExprFunction>& formulaFunctions()
{
    // Each entry is a name with its least and greatest number of arguments. Function indexes its
    // arguments by these counts without checking again, so lowering a minimum here can make it
    // read past the end. SUM and COUNT accept no arguments at all and then give 0.
    static const std::vector<TExprFunction> functions = {
        {QStringLiteral("IF"), 3, 3},          {QStringLiteral("IIF"), 3, 3},
        {QStringLiteral("STR"), 1, 1},         {QStringLiteral("VAL"), 1, 1},
        {QStringLiteral("UPPER"), 1, 1},       {QStringLiteral("LOWER"), 1, 1},
        {QStringLiteral("TRIM"), 1, 1},        {QStringLiteral("LENGTH"), 1, 1},
        {QStringLiteral("COPY"), 3, 3},        {QStringLiteral("LEFT"), 2, 2},
        {QStringLiteral("RIGHT"), 2, 2},       {QStringLiteral("POS"), 2, 2},
        {QStringLiteral("ROUND"), 1, 2},       {QStringLiteral("TRUNC"), 1, 1},
        {QStringLiteral("INT"), 1, 1},         {QStringLiteral("FRAC"), 1, 1},
        {QStringLiteral("ABS"), 1, 1},         {QStringLiteral("MOD"), 2, 2},
        {QStringLiteral("FORMATFLOAT"), 2, 2}, {QStringLiteral("FORMATDATE"), 2, 2},
        {QStringLiteral("DATE"), 0, 0},        {QStringLiteral("SUM"), 0, INT_MAX},
        {QStringLiteral("COUNT"), 0, INT_MAX}, {QStringLiteral("MIN"), 1, INT_MAX},
        {QStringLiteral("MAX"), 1, INT_MAX},   {QStringLiteral("AVG"), 1, INT_MAX}};
    return functions;
}

// A lone $ is refused, so stripping the sign with mid(1) always leaves a name.
bool formulaIsVariable(const QString& name) { return name.size() > 1 && name.front() == u'$'; }

// Parses a formula; the names it accepts are variables and the marks of the
// values bound to it.
std::vector<TExprStatement> formulaParse(const QString& text, int boundCount)
{
    TExprSyntax syntax;
    syntax.functions = formulaFunctions();
    syntax.bareFunctions = true;
    syntax.dollarNames = true;
    syntax.boundMarks = true;
    syntax.romanianMessages = true;
    // Returning accepts the name and throwing rejects it. Unknown names therefore fail while
    // parsing, before anything is computed.
    syntax.bindIdentifier = [boundCount](TExprNode& node) {
        if (formulaIsVariable(node.name))
            return;
        // With two bindings, U+E000 and U+E001 pass, while U+E002 is recognised as a mark but
        // refused as having no value. The two failures get separate messages; positions are shown
        // counted from 1.
        const int index = node.name.size() == 1 ? TFormula::BoundIndex(node.name.front()) : -1;
        if (index >= 0 && index < boundCount)
            return;
        if (index >= 0)
            throw EExpressionError(QStringLiteral("valoare fara legatura la pozitia %1").arg(node.position + 1));
        throw EExpressionError(
            QStringLiteral("nume necunoscut '%1' la pozitia %2 (variabilele se scriu $nume, textele intre apostrofuri)")
                .arg(node.name)
                .arg(node.position + 1));
    };
    // Tested before parsing so that a blank formula gets a message of its own.
    if (text.trimmed().isEmpty())
        throw EExpressionError(QStringLiteral("formula este goala"));
    std::vector<TExprStatement> statements = ParseStatements(text, syntax);
    // The target of an assignment is kept beside the expression tree, so it is checked here. An
    // empty target means a statement that only computes a value.
    for (const TExprStatement& s : statements)
        if (!s.target.isEmpty() && !formulaIsVariable(s.target))
            throw EExpressionError(QStringLiteral("la pozitia %1 se poate atribui doar unei variabile ($nume), nu lui '%2'")
                                       .arg(s.position + 1)
                                       .arg(s.target));
    return statements;
}

QString formulaShown(const TDbValue& v)
{
    // Quotes make stray spaces or an empty text visible in an error message.
    return v.kind == TDbValue::String ? QStringLiteral("'%1'").arg(v.s) : TFormula::ValueText(v);
}

// Says that the value can be read from its integer field. Callers pass what Number returned, which
// is Int or Float.
bool formulaIsWhole(const TDbValue& v) { return v.kind == TDbValue::Null || v.kind == TDbValue::Bool || v.kind == TDbValue::Int; }

// Half away from zero, on the decimal value the number prints as (so that
// 2.675 rounds to 2.68 as the clerk expects).
double formulaRoundTo(double x, int decimals)
{
    // Scaling leaves binary noise: 1.005 * 100 comes out just under 100.5 and would round down.
    // Passing it through 15 significant digits restores 100.5, which rounds to 101 and gives 1.01.
    // Negative decimals round to tens or hundreds, so 1234 with -2 gives 1200.
    const double p = std::pow(10.0, decimals);
    const double scaled = QString::number(x * p, 'g', 15).toDouble();
    return std::round(scaled) / p;
}


}  // namespace

// ---- bindings and variables --------------------------------------------------

QString TFormulaBinding::Text() const
{
    // A list of 1 and 2 reads "1,2"; a binding without values reads as an empty text.
    QStringList texts;
    for (const TDbValue& v : values)
        texts << TFormula::ValueText(v);
    return texts.join(u',');
}

void TFormulaVariables::Declare(const QString& name)
{
    // A known name keeps its value, so declaring it again for a later formula does not wipe what
    // an earlier one computed.
    if (values_.contains(name))
        return;
    names_ << name;
    values_.insert(name, TDbValue());
}

void TFormulaVariables::Set(const QString& name, const TDbValue& value)
{
    // Going through Declare puts a new name into the ordered list as well as the map; the two must
    // hold the same names.
    Declare(name);
    values_[name] = value;
}

void TFormulaVariables::Clear()
{
    names_.clear();
    values_.clear();
}

// ---- the evaluator ------------------------------------------------------------

class TFormula::Evaluator {
public:
    // Only references are kept, so the formula and the variables must outlive the evaluator. It
    // reads variables but never sets them; Compute does that between statements.
    Evaluator(const TFormula& formula, TFormulaVariables& variables) : formula_(formula), variables_(variables) {}

    TDbValue Eval(const TExprNode& node) const
    {
        const auto evalOperand = [this](const TExprNode& operand) { return Eval(operand); };
        switch (node.op) {
        case TExprNode::Literal: return Literal(node);
        case TExprNode::Identifier: return Identifier(node);
        case TExprNode::Function: return Function(node);
        case TExprNode::Not: return TDbValue::OfBool(!Truth(Eval(*node.args[0])));
        case TExprNode::And:
        case TExprNode::Or: {
            // The right side only when the left does not decide.
            const bool isAnd = node.op == TExprNode::And;
            // The lambda gets the left value and evaluates the right side itself, which is what
            // allows skipping it. For AND a true left hands the decision to the right and a false
            // left gives false; for OR it is the reverse. The result is a Bool, not the operand's
            // own value.
            return FoldExprRow<TDbValue>(node, evalOperand, [this, isAnd](const TExprNode& n, const TDbValue& a) {
                return TDbValue::OfBool(Truth(a) == isAnd ? Truth(Eval(*n.args[1])) : !isAnd);
            });
        }
        case TExprNode::Negate: {
            const TDbValue a = Number(Eval(*node.args[0]));
            // Whole numbers stay whole and use the checked negation, because the smallest 64-bit
            // integer has no positive counterpart.
            return a.kind == TDbValue::Float ? TDbValue::OfFloat(-a.f) : TDbValue::OfInt(ExprWholeNegate(a.i));
        }
        case TExprNode::Compare: return Compare(node.name, Eval(*node.args[0]), Eval(*node.args[1]));
        case TExprNode::Like: {
            const bool m = LikeMatches(Text(Eval(*node.args[0])), Text(Eval(*node.args[1])), Qt::CaseSensitive);
            // The comparison with negate flips the answer for the negated form; IsNull and In use
            // the same device.
            return TDbValue::OfBool(m != node.negate);
        }
        case TExprNode::Prefix:
            return TDbValue::OfBool(Text(Eval(*node.args[0])).startsWith(Text(Eval(*node.args[1]))));
        // Looks at the value before any conversion, so this is where a null can be told from 0 or
        // an empty text, which Compare treats as equal to it.
        case TExprNode::IsNull: return TDbValue::OfBool(Eval(*node.args[0]).IsNull() != node.negate);
        case TExprNode::In: {
            const TDbValue a = Eval(*node.args[0]);
            bool found = false;
            // The first argument is the value sought, the rest are candidates. Those after the
            // first match are not evaluated, so an error in them does not surface.
            for (size_t k = 1; k < node.args.size() && !found; ++k)
                found = Truth(Compare(QStringLiteral("="), a, Eval(*node.args[k])));
            return TDbValue::OfBool(found != node.negate);
        }
        case TExprNode::Add:
        case TExprNode::Subtract:
        case TExprNode::Multiply:
        case TExprNode::Divide:
            return FoldExprRow<TDbValue>(node, evalOperand, [this](const TExprNode& n, const TDbValue& a) {
                return Arithmetic(n.op, a, Eval(*n.args[1]));
            });
        }
        throw EFormulaError(QStringLiteral("operatie necunoscuta"));
    }

private:
    // ---- values

    static bool Truth(const TDbValue& v)
    {
        // Null counts as false. Kinds not listed count by their Float coercion, and a value that
        // has none raises an error instead of passing as false.
        switch (v.kind) {
        case TDbValue::Null: return false;
        case TDbValue::Bool:
        case TDbValue::Int: return v.i != 0;
        case TDbValue::Float: return v.f != 0;
        default: break;
        }
        const auto n = v.CoercedTo(TDbValue::Float);
        if (n && !n->IsNull())
            return n->f != 0;
        throw EFormulaError(QStringLiteral("%1 nu este o conditie (adevarat sau fals)").arg(formulaShown(v)));
    }

    // A number: nothing reads as 0, a text must read as one.
    static TDbValue Number(const TDbValue& v)
    {
        // The result is Int or Float and nothing else; the arithmetic below relies on this when it
        // picks the integer or the double field.
        switch (v.kind) {
        case TDbValue::Null: return TDbValue::OfInt(0);
        case TDbValue::Bool: return TDbValue::OfInt(v.i);
        case TDbValue::Int:
        case TDbValue::Float: return v;
        case TDbValue::String: {
            const QString t = v.s.trimmed();
            bool ok = false;
            // The integer reading comes first so that '12' stays exact, while '12.5' falls through
            // to the double. Both conversions follow the C locale, so the decimal sign is a point
            // and '12,5' is refused.
            const qint64 i = t.toLongLong(&ok);
            if (ok)
                return TDbValue::OfInt(i);
            const double d = t.toDouble(&ok);
            if (ok)
                return TDbValue::OfFloat(d);
            break;
        }
        default: break;
        }
        throw EFormulaError(QStringLiteral("%1 nu este un numar").arg(formulaShown(v)));
    }

    // Gives a double, so whole numbers beyond 2^53 may lose their last digits. Where exactness
    // matters, use Number and its integer field.
    static double NumberOf(const TDbValue& v) { return Number(v).Number(); }
    static QString Text(const TDbValue& v) { return ValueText(v); }

    static TDbValue Compare(const QString& op, TDbValue a, TDbValue b)
    {
        // Nothing compares as the other side's empty value.
        if (a.IsNull())
            a = b.kind == TDbValue::String ? TDbValue::OfString(QString()) : TDbValue::OfInt(0);
        // By now a has been filled in. If both were null, a became 0 first and b follows it, so
        // two nulls compare as equal.
        if (b.IsNull())
            b = a.kind == TDbValue::String ? TDbValue::OfString(QString()) : TDbValue::OfInt(0);
        std::optional<int> c;
        if (a.IsNumber() && b.IsNumber())
            c = a.Number() < b.Number() ? -1 : a.Number() > b.Number() ? 1 : 0;
        else
            c = CompareDbValues(a, b, false);
        // Values that cannot be ordered are simply unequal: = gives false and <> gives true. This
        // lets In pass over such candidates, while < or > raises an error.
        if (!c) {
            if (op == u'=' || op == QLatin1String("<>"))
                return TDbValue::OfBool(op != u'=');
            throw EFormulaError(QStringLiteral("nu se pot compara %1 si %2").arg(formulaShown(a), formulaShown(b)));
        }
        return TDbValue::OfBool(ComparisonHolds(op, *c));
    }

    static TDbValue Arithmetic(TExprNode::Op op, const TDbValue& a, const TDbValue& b)
    {
        // One text operand is enough to make + a join, so '2' + 3 gives "23" although '2' * 3
        // gives 6. It precedes the date case, so a date plus a text is joined too.
        if (op == TExprNode::Add && (a.kind == TDbValue::String || b.kind == TDbValue::String))
            return TDbValue::OfString(Text(a) + Text(b));
        // A Date holds a day number. Date minus date gives the whole days between them; date plus
        // or minus a number moves it by that number rounded to days and stays a Date. The date
        // must be on the left, because Number refuses one on the right.
        if (a.kind == TDbValue::Date && (op == TExprNode::Add || op == TExprNode::Subtract)) {
            if (b.kind == TDbValue::Date && op == TExprNode::Subtract)
                return TDbValue::OfInt(ExprWholeArithmetic(op, a.i, b.i));
            TDbValue r = a;
            r.i = ExprWholeArithmetic(op, a.i, ExprRounded(NumberOf(b)));
            return r;
        }
        const TDbValue x = Number(a);
        const TDbValue y = Number(b);
        // Division gives a Float even when it comes out even. A null divisor has become 0 by now
        // and raises the same error.
        if (op == TExprNode::Divide) {
            if (y.Number() == 0)
                throw EFormulaError(QStringLiteral("impartire la zero"));
            return TDbValue::OfFloat(x.Number() / y.Number());
        }
        // Two whole operands stay in checked 64-bit arithmetic; a single Float moves the operation
        // to doubles.
        if (formulaIsWhole(x) && formulaIsWhole(y))
            return TDbValue::OfInt(ExprWholeArithmetic(op, x.i, y.i));
        switch (op) {
        case TExprNode::Add: return TDbValue::OfFloat(x.Number() + y.Number());
        case TExprNode::Subtract: return TDbValue::OfFloat(x.Number() - y.Number());
        default: return TDbValue::OfFloat(x.Number() * y.Number());
        }
    }

    // ---- names and literals

    const TFormulaBinding* Binding(const TExprNode& node) const
    {
        // Null for anything that is not a mark with a binding behind it, so callers can try any
        // node.
        if (node.op != TExprNode::Identifier || node.name.size() != 1)
            return nullptr;
        const int index = BoundIndex(node.name.front());
        return index >= 0 && size_t(index) < formula_.bindings_.size() ? &formula_.bindings_[size_t(index)] : nullptr;
    }

    TDbValue Identifier(const TExprNode& node) const
    {
        // Variables are stored without their $ sign.
        if (formulaIsVariable(node.name))
            return variables_.Value(node.name.mid(1));
        const TFormulaBinding* bound = Binding(node);
        if (!bound)
            throw EFormulaError(QStringLiteral("nume necunoscut '%1'").arg(node.name));
        // Spread takes lists out before they reach this point, so a list seen here stands outside
        // an aggregate or inside a larger expression.
        if (bound->list)
            throw EFormulaError(
                QStringLiteral("lista de valori ~%1~ se poate folosi doar in SUM, COUNT, MIN, MAX sau AVG")
                    .arg(bound->source));
        // A binding without values, such as a query with no rows, gives null, which arithmetic
        // then reads as 0.
        return bound->values.empty() ? TDbValue() : bound->values.front();
    }

    // A quoted text takes the text of the values bound inside it.
    TDbValue Literal(const TExprNode& node) const
    {
        if (node.literal != TExprNode::TextValue)
            return TDbExpressionLiteral(node);
        // A mark can also stand inside quotes, where it is replaced by the text of its binding, a
        // list included. Characters that match no binding are copied as they are.
        QString out;
        for (QChar c : node.text) {
            const int index = BoundIndex(c);
            if (index >= 0 && size_t(index) < formula_.bindings_.size())
                out += formula_.bindings_[size_t(index)].Text();
            else
                out += c;
        }
        return TDbValue::OfString(out);
    }

    static TDbValue TDbExpressionLiteral(const TExprNode& node)
    {
        switch (node.literal) {
        case TExprNode::BoolValue: return TDbValue::OfBool(node.i != 0);
        case TExprNode::IntValue: return TDbValue::OfInt(node.i);
        case TExprNode::FloatValue: return TDbValue::OfFloat(node.f);
        case TExprNode::TextValue: return TDbValue::OfString(node.text);
        case TExprNode::NullValue: break;
        }
        return {};
    }

    // ---- functions

    // The arguments of an aggregate, lists spread into their values.
    std::vector<TDbValue> Spread(const TExprNode& node) const
    {
        std::vector<TDbValue> out;
        for (const auto& arg : node.args) {
            // Only a list that is itself the argument is spread: a list of 1 and 2 followed by 5
            // gives 1, 2, 5. A list inside an expression, such as one multiplied by 2, goes to
            // Eval and raises an error.
            if (const TFormulaBinding* bound = Binding(*arg); bound && bound->list)
                out.insert(out.end(), bound->values.begin(), bound->values.end());
            else
                out.push_back(Eval(*arg));
        }
        return out;
    }

    TDbValue Aggregate(const QString& fn, const std::vector<TDbValue>& values) const
    {
        if (fn == QLatin1String("COUNT")) {
            qint64 n = 0;
            for (const TDbValue& v : values)
                n += !v.IsNull();
            return TDbValue::OfInt(n);
        }
        if (fn == QLatin1String("MIN") || fn == QLatin1String("MAX")) {
            const bool max = fn == QLatin1String("MAX");
            // Null means that no candidate has been met yet, which works because null values are
            // skipped. If all are null, the result is null too.
            TDbValue best;
            for (const TDbValue& v : values) {
                if (v.IsNull())
                    continue;
                // Texts stay texts, so they are compared as texts; other kinds must read as
                // numbers.
                const TDbValue n = v.kind == TDbValue::String ? v : Number(v);
                if (best.IsNull() || Truth(Compare(max ? QStringLiteral(">") : QStringLiteral("<"), n, best)))
                    best = n;
            }
            return best;
        }
        // Two totals run side by side. The integer one is exact and is given back if every value
        // was whole; the first Float ends it and the double total counts. For 1, 2, 0.5 the
        // integer total stops at 3 and SUM gives 3.5.
        bool whole = true;
        qint64 intSum = 0;
        double sum = 0;
        qint64 count = 0;
        for (const TDbValue& v : values) {
            if (v.IsNull())
                continue;
            const TDbValue n = Number(v);
            whole = whole && formulaIsWhole(n);
            if (whole)
                intSum = ExprWholeArithmetic(TExprNode::Add, intSum, n.i);
            sum += n.Number();
            ++count;
        }
        // Nulls are left out of the count as well: 1, null, 2 averages 1.5. With nothing to
        // average the result is null, while SUM gives 0.
        if (fn == QLatin1String("AVG"))
            return count ? TDbValue::OfFloat(sum / double(count)) : TDbValue();
        return whole ? TDbValue::OfInt(intSum) : TDbValue::OfFloat(sum);
    }

    // Evaluates the argument anew on each call, so fetch it once and only when it is needed.
    TDbValue Arg(const TExprNode& node, size_t k) const { return Eval(*node.args[k]); }
    // A position or count argument, at least low, held within reach however large.
    qint64 Count(const TExprNode& node, size_t k, qint64 low) const
    {
        // Negative numbers are raised to low instead of failing, so LEFT with -2 gives an empty
        // text.
        return ExprClamped(NumberOf(Arg(node, k)), low, std::numeric_limits<qint64>::max());
    }

    TDbValue Function(const TExprNode& node) const
    {
        const QString& fn = node.name;
        // Has to come before any argument is evaluated, since a list passed to Eval raises an
        // error.
        if (formulaIsAggregate(fn))
            return Aggregate(fn, Spread(node));
        // Only the chosen branch is evaluated, so IF($x = 0, 0, 10 / $x) does not divide by zero.
        if (fn == QLatin1String("IF") || fn == QLatin1String("IIF"))
            return Arg(node, Truth(Arg(node, 0)) ? 1 : 2);
        if (fn == QLatin1String("DATE"))
            return TDbValue::OfDate(Date());
        // The functions below take at least one argument, and the first is evaluated here for all
        // of them. DATE has none and must be handled above.
        const TDbValue a = Arg(node, 0);
        if (fn == QLatin1String("STR"))
            return TDbValue::OfString(Text(a));
        // A value that is not a text is turned into one and read back. An empty text is refused
        // here, although a null in arithmetic reads as 0.
        if (fn == QLatin1String("VAL"))
            return Number(a.kind == TDbValue::String ? a : TDbValue::OfString(Text(a)));
        if (fn == QLatin1String("UPPER"))
            return TDbValue::OfString(Text(a).toUpper());
        if (fn == QLatin1String("LOWER"))
            return TDbValue::OfString(Text(a).toLower());
        if (fn == QLatin1String("TRIM"))
            return TDbValue::OfString(Text(a).trimmed());
        if (fn == QLatin1String("LENGTH"))
            return TDbValue::OfInt(Text(a).size());
        if (fn == QLatin1String("COPY")) {
            // 1-based, as the old string routine.
            const qint64 from = Count(node, 1, 1);
            // COPY('abcdef', 2, 3) gives "bcd". A start below 1 is taken as 1 without shortening
            // the count, and a count past the end stops at the end.
            return TDbValue::OfString(Text(a).mid(qsizetype(from - 1), qsizetype(Count(node, 2, 0))));
        }
        if (fn == QLatin1String("LEFT"))
            return TDbValue::OfString(Text(a).left(qsizetype(Count(node, 1, 0))));
        if (fn == QLatin1String("RIGHT"))
            return TDbValue::OfString(Text(a).right(qsizetype(Count(node, 1, 0))));
        // The text sought comes first, the one searched second. POS('c', 'abc') gives 3, and 0
        // means not found, since indexOf then returns -1.
        if (fn == QLatin1String("POS"))
            return TDbValue::OfInt(Text(Arg(node, 1)).indexOf(Text(a)) + 1);
        if (fn == QLatin1String("ROUND")) {
            // Past 300 places either way a power of ten is no longer a double.
            const int decimals = node.args.size() > 1 ? int(ExprClamped(NumberOf(Arg(node, 1)), -300, 300)) : 0;
            const double r = formulaRoundTo(NumberOf(a), decimals);
            // With no decimals left the result is a whole number, so later sums stay in integer
            // arithmetic.
            return decimals <= 0 ? TDbValue::OfInt(ExprWholePart(r)) : TDbValue::OfFloat(r);
        }
        if (fn == QLatin1String("TRUNC") || fn == QLatin1String("INT")) {
            const TDbValue n = Number(a);
            // A whole number is returned as it is; a detour through double could change large
            // ones.
            return TDbValue::OfInt(formulaIsWhole(n) ? n.i : ExprWholePart(n.f));
        }
        if (fn == QLatin1String("FRAC")) {
            const double x = NumberOf(a);
            // Cuts toward zero, so the sign stays: -2.75 gives -0.75.
            return TDbValue::OfFloat(x - std::trunc(x));
        }
        if (fn == QLatin1String("ABS")) {
            const TDbValue n = Number(a);
            if (!formulaIsWhole(n))
                return TDbValue::OfFloat(std::fabs(n.f));
            return TDbValue::OfInt(n.i < 0 ? ExprWholeNegate(n.i) : n.i);
        }
        if (fn == QLatin1String("MOD")) {
            const TDbValue x = Number(a);
            const TDbValue y = Number(Arg(node, 1));
            // Tested ahead of both branches, because an integer remainder by zero is undefined in
            // C++. With a fraction on either side fmod applies: MOD(7.5, 2) gives 1.5.
            if (y.Number() == 0)
                throw EFormulaError(QStringLiteral("impartire la zero"));
            if (formulaIsWhole(x) && formulaIsWhole(y))
                return TDbValue::OfInt(ExprWholeModulo(x.i, y.i));
            return TDbValue::OfFloat(std::fmod(x.Number(), y.Number()));
        }
        // The pattern is the first argument and the value the second, as in FORMATDATE.
        if (fn == QLatin1String("FORMATFLOAT"))
            return TDbValue::OfString(FormatFloat(Text(a), NumberOf(Arg(node, 1))));
        if (fn == QLatin1String("FORMATDATE")) {
            const TDbValue d = Arg(node, 1);
            QDateTime moment;
            if (d.kind == TDbValue::Date) {
                moment = QDateTime(QDate::fromJulianDay(d.i), QTime(0, 0));
            } else if (d.kind == TDbValue::DateTime) {
                // A DateTime counts milliseconds, 86400000 to a day, from the start of day 0.
                // Taking away the whole days leaves the time of day: 176400000 is day 2 plus
                // 3600000, that is 01:00.
                const qint64 day = d.CoercedTo(TDbValue::Date)->i;
                moment = QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(d.i - day * 86400000)));
            } else if (!TryReadDateTimeText(Text(d), moment)) {
                throw EFormulaError(QStringLiteral("%1 nu este o data").arg(formulaShown(d)));
            }
            return TDbValue::OfString(FormatDateTime(Text(a), moment));
        }
        // Reached by a function listed in formulaFunctions that has no branch above.
        throw EFormulaError(QStringLiteral("functie necunoscuta '%1'").arg(fn));
    }

    const TFormula& formula_;
    TFormulaVariables& variables_;
};

// ---- the formula -----------------------------------------------------------------

TFormula::TFormula(const QString& text, std::vector<TFormulaBinding> bindings)
    : text_(text), bindings_(std::move(bindings))
{
    // There are only MaxBindings marks, so a further value could not be named in the text.
    if (bindings_.size() > size_t(MaxBindings))
        throw EExpressionError(QStringLiteral("prea multe valori in formula (cel mult %1)").arg(MaxBindings));
    // Parsing needs the number of bindings, so they are stored first. If it throws, no object
    // exists, hence every TFormula has passed the syntax check.
    statements_ = formulaParse(text_, int(bindings_.size()));
}

TFormula::~TFormula() = default;

bool TFormula::Test(const QString& text, int boundCount, QString* error)
{
    // Runs the same parse as the constructor and drops the result, so the two agree on what is
    // valid. The error text is written only on failure, and the pointer may be null.
    try {
        formulaParse(text, boundCount);
        return true;
    } catch (const EExpressionError& e) {
        if (error)
            *error = e.Message;
        return false;
    }
}

TDbValue TFormula::Compute(TFormulaVariables& variables) const
{
    const Evaluator evaluator(*this, variables);
    TDbValue result;
    try {
        // Each value is stored before the next statement runs, so later statements can use it; the
        // last one gives the result. If a statement fails, variables set by the earlier ones keep
        // their new values.
        for (const TExprStatement& s : statements_) {
            result = evaluator.Eval(*s.value);
            if (!s.target.isEmpty())
                variables.Set(s.target.mid(1), result);
        }
    } catch (const EExpressionError& e) {
        // The shared checked arithmetic (an overflow).
        throw EFormulaError(e.Message);
    }
    return result;
}

QString TFormula::ComputeStr(TFormulaVariables& variables) const { return ValueText(Compute(variables)); }

QStringList TFormula::VariableNames() const
{
    QStringList names;
    auto add = [&names](const QString& name) {
        if (formulaIsVariable(name) && !names.contains(name.mid(1)))
            names << name.mid(1);
    };
    for (const TExprStatement& s : statements_) {
        // The target goes in before the names in its expression, so $b = $a lists b, then a. An
        // empty target is no variable and is passed over.
        add(s.target);
        ForEachExprNode(*s.value, [&add](TExprNode& node) {
            if (node.op == TExprNode::Identifier)
                add(node.name);
        });
    }
    return names;
}

QString TFormula::ValueText(const TDbValue& value)
{
    // The one text form for joined texts, bound values and results; change it and all of them
    // change together.
    return value.kind == TDbValue::Float ? FloatToStr(value.f) : value.ToText();
}

// The index is not checked here; it must be from 0 to MaxBindings - 1 for BoundIndex to recognise
// the mark.
QChar TFormula::BoundMark(int index) { return QChar(char16_t(kFormulaFirstMark + index)); }

int TFormula::BoundIndex(QChar c)
{
    // The reverse of BoundMark: U+E003 gives 3, and characters outside the range of marks give -1.
    const int index = int(c.unicode()) - int(kFormulaFirstMark);
    return index >= 0 && index < MaxBindings ? index : -1;
}
