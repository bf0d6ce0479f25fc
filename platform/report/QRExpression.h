#pragma once
// The expressions of report printables and groups: the shared expression
// language (platform/core/Expression) with "field" and "dataset.field"
// names and the report's functions:
//   IF(cond, a, b), STR(x), UPPER(s), LOWER(s), COPY(s, from, count),
//   INT(x), FRAC(x), FORMATNUMERIC(picture, x), DATE, TIME,
//   and the aggregates SUM(x), COUNT[(x)], MAX(x), MIN(x), AVERAGE(x).
// COUNT, DATE and TIME may be written without parentheses.
// An aggregate takes its argument's value once for every detail row
// (Accumulate) and shows the running result until Reset. A NULL field reads
// as 0 for numbers, as an empty text for texts.
#include "platform/core/Expression.h"
#include "platform/db/DbValue.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TField;

class TQRExpression {
public:
    // The field a name stands for (as written, "x" or "ds.x"); null when
    // there is none.
    using FieldLookup = std::function<TField*(const QString& name)>;

    // Raises EExpressionError saying what is wrong with the text (syntax,
    // unknown field or function, an aggregate inside another).
    TQRExpression(const QString& text, FieldLookup lookup);
    ~TQRExpression();

    const QString& Text() const { return text_; }
    bool HasAggregates() const { return !aggregates_.empty(); }

    // The current row counts into every aggregate.
    void Accumulate();
    void Reset();
    // The value on the current row (aggregates: their running result).
    TDbValue Value() const;

    struct Aggregate;

private:
    class Evaluator;

    QString text_;
    FieldLookup lookup_;
    TExprNodePtr root_;
    std::vector<std::unique_ptr<Aggregate>> aggregates_;
};

// A value as a report prints it: numbers by the FormatFloat picture when
// one is given, dates by FormatDateTime, booleans "True"/"False", NULL as
// nothing.
QString QRFormatValue(const TDbValue& value, const QString& mask);
