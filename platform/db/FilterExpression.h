#pragma once
// A dataset's Filter text, parsed once and tested against each record.
//
// The syntax screens write: field names (also [in brackets] or "quoted"),
// 'strings' ('' for a quote), numbers, TRUE, FALSE, NULL; = <> != < > <= >=,
// AND OR NOT, parentheses, LIKE with % and _, IS [NOT] NULL, IN (...),
// + - * /, UPPER LOWER TRIM LTRIM RTRIM SUBSTR SUBSTRING. "name = 'Pop*'"
// matches names that start with "Pop". Comparisons are typed: a string
// compared with a date field is read as a date, with a number as a number.
//
// The parser is the shared one of platform/core/Expression; the evaluator
// below is shared with the report expressions, which bring their own names
// and functions.
#include "platform/core/Expression.h"
#include "platform/db/DbValue.h"

#include <QString>
#include <memory>

class TDataSet;
class TField;

// Evaluates a parsed tree over typed values: comparisons by type, AND, OR
// and NOT three-valued as in SQL, LIKE, IN, IS NULL, arithmetic where "+"
// joins texts and adds days to dates. NULL in arithmetic gives NULL, and so
// does a division by zero; whole numbers that overflow 64 bits raise
// EExpressionError.
class TDbExpressionEvaluator {
public:
    explicit TDbExpressionEvaluator(bool caseInsensitive = false) : caseInsensitive_(caseInsensitive) {}
    virtual ~TDbExpressionEvaluator() = default;

    TDbValue Eval(const TExprNode& node) const;

    // A literal's value: the typed constant bound to it, else as written.
    static TDbValue LiteralValue(const TExprNode& node);
    // True for a number other than 0 and for TRUE.
    static bool Truth(const TDbValue& value) { return value.kind == TDbValue::Float ? value.f != 0 : value.i != 0; }

protected:
    virtual TDbValue Identifier(const TExprNode& node) const = 0;
    virtual TDbValue Function(const TExprNode& node) const = 0;

    bool caseInsensitive_;
};

class TFilterExpression {
public:
    // Raises EDatabaseError naming the filter when the text is not valid
    // (Matches too, when a record's values overflow the arithmetic).
    TFilterExpression(const QString& text, const TDataSet& dataSet, unsigned filterOptions);
    ~TFilterExpression();

    bool Matches(int record) const;

private:
    class RecordEvaluator;
    TDbValue FieldValue(const TField& field, int record) const;

    const TDataSet& dataSet_;
    QString text_;
    TExprNodePtr root_;
    bool caseInsensitive_ = false;
};
