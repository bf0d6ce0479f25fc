/*
 * Lets an editable query switch parameter parsing on and off.
 */
#include "platform/db/ZQuery.h"

TZQuery::TZQuery(TComponent* owner, const QString& name) : TZAbstractQuery(owner, name) {}

void TZQuery::SetParamCheck(bool paramCheck)
{
    if (paramCheck == paramCheck_)
        return;
    paramCheck_ = paramCheck;
    // Comes after the assignment, since ParsesParams answers from the new flag.
    SqlChanged();
}
