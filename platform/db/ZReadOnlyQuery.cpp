/*
 * Only hands owner and name to the base; the class's overrides set its behaviour.
 */
#include "platform/db/ZReadOnlyQuery.h"

TZReadOnlyQuery::TZReadOnlyQuery(TComponent* owner, const QString& name) : TZAbstractQuery(owner, name) {}
