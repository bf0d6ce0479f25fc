#pragma once
// The formulas of the XML-layout printers (payslips, receipts): the shared
// expression language (platform/core/Expression.h) with
//   - variables "$name" (letters and "_"), read as nothing until set;
//   - statements separated by ";", "$name := expression" setting one; the
//     formula's result is the value of its last statement;
//   - 'texts' ('' for a quote), numbers, TRUE, FALSE; + (also joins texts),
//     - * /, comparisons = <> < > <= >=, AND OR NOT, LIKE, IN (...);
//   - functions (case-insensitive):
//       IF(c, a, b) and IIF, STR(x), VAL(s), UPPER, LOWER, TRIM, LENGTH(s),
//       COPY(s, from, count), LEFT(s, n), RIGHT(s, n), POS(sub, s),
//       ROUND(x[, decimals]), TRUNC(x) and INT, FRAC(x), ABS(x), MOD(a, b),
//       FORMATFLOAT(picture, x), FORMATDATE(picture, d), DATE,
//       and over any number of values (lists too): SUM, COUNT, MIN, MAX, AVG.
//
// Values from data never become formula text: the caller writes a mark
// (BoundMark) where a value stands and binds the value to it. Outside
// quotes the mark is the value itself; inside a quoted text it puts the
// value's text there.
#include "platform/core/Exceptions.h"
#include "platform/core/Expression.h"
#include "platform/db/DbValue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A failure while computing a formula (not of its syntax).
class EFormulaError : public Exception {
public:
    using Exception::Exception;
};

// A value bound to a mark: one value, or a list (a column's values over
// all rows), which only a function's arguments take. Source names it in
// messages ("qCalcul.brut").
struct TFormulaBinding {
    std::vector<TDbValue> values;
    bool list = false;
    QString source;
    // The text a mark inside a quoted text becomes (a list: joined with ",").
    QString Text() const;
};

// The variables of a page: names (without the "$") in order of first
// appearance, each with its value (Null while it has none).
class TFormulaVariables {
public:
    // Adds the name, with no value, unless it is there.
    void Declare(const QString& name);
    bool Has(const QString& name) const { return values_.contains(name); }
    TDbValue Value(const QString& name) const { return values_.value(name); }
    void Set(const QString& name, const TDbValue& value);
    const QStringList& Names() const { return names_; }
    void Clear();

private:
    QStringList names_;
    QHash<QString, TDbValue> values_;
};

class TFormula {
public:
    // Parses the text; raises EExpressionError saying, in Romanian, what is
    // wrong with it (syntax, an unknown name or function, a mark without a
    // binding).
    explicit TFormula(const QString& text, std::vector<TFormulaBinding> bindings = {});
    ~TFormula();
    TFormula(const TFormula&) = delete;
    TFormula& operator=(const TFormula&) = delete;

    // The syntax check: true when the text is a valid formula with that
    // many bound marks; otherwise error (when given) says why.
    static bool Test(const QString& text, int boundCount = 0, QString* error = nullptr);

    // Computes the formula, reading and setting the variables. Raises
    // EFormulaError (a text where a number is needed, a division by zero, a
    // list outside a function's arguments...).
    TDbValue Compute(TFormulaVariables& variables) const;
    // The result as text (ValueText).
    QString ComputeStr(TFormulaVariables& variables) const;

    // The names of the variables the formula uses, in order (without "$").
    QStringList VariableNames() const;

    // How a result is written: whole numbers without decimals, others with
    // up to fifteen significant digits, dates as d/m/yyyy, nothing as "".
    static QString ValueText(const TDbValue& value);

    // The mark of the index-th binding, and back (-1 for another character).
    static QChar BoundMark(int index);
    static int BoundIndex(QChar c);
    // At most this many bindings in one formula.
    static constexpr int MaxBindings = 0xF8FF - 0xE000 + 1;

    class Evaluator;

private:
    QString text_;
    std::vector<TFormulaBinding> bindings_;
    std::vector<TExprStatement> statements_;
};
