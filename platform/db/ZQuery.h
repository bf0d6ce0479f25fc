#pragma once
// A query whose rows can be edited: through its update object, or through
// statements generated on the one table all its columns come from (a query
// over several tables without an update object is read-only).
#include "platform/db/ZAbstractQuery.h"

class TZQuery : public TZAbstractQuery {
public:
    explicit TZQuery(TComponent* owner = nullptr, const QString& name = QString());

    // Whether ":name" in the text is a parameter.
    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool paramCheck);

protected:
    bool ParsesParams() const override { return paramCheck_; }

private:
    bool paramCheck_ = true;
};
