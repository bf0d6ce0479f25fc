#pragma once
// A query that is never written and whose text is never read for
// parameters: colons (casts, scripts) reach the server as written, and a
// script of several statements runs as one.
#include "platform/db/ZAbstractQuery.h"

class TZReadOnlyQuery : public TZAbstractQuery {
public:
    explicit TZReadOnlyQuery(TComponent* owner = nullptr, const QString& name = QString());

protected:
    bool ParsesParams() const override { return false; }
    bool WritableKind() const override { return false; }
};
