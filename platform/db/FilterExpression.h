#pragma once
// A dataset's Filter text, parsed once and tested against each record.
//
// The syntax screens write: field names (also [in brackets] or "quoted"),
// 'strings' ('' for a quote), numbers, TRUE, FALSE, NULL; = <> != < > <= >=,
// AND OR NOT, parentheses, LIKE with % and _, IS [NOT] NULL, IN (...),
// + - * /, UPPER LOWER TRIM LTRIM RTRIM SUBSTR SUBSTRING. "name = 'Pop*'"
// matches names that start with "Pop". Comparisons are typed: a string
// compared with a date field is read as a date, with a number as a number.
#include "platform/db/DbValue.h"

#include <QString>
#include <memory>

class TDataSet;

class TFilterExpression {
public:
    // Raises EDatabaseError naming the filter when the text is not valid.
    TFilterExpression(const QString& text, const TDataSet& dataSet, unsigned filterOptions);
    ~TFilterExpression();

    bool Matches(int record) const;

    struct Node;

private:
    TDbValue Eval(const Node& node, int record) const;

    const TDataSet& dataSet_;
    std::unique_ptr<Node> root_;
    bool caseInsensitive_ = false;
};
