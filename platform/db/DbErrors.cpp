#include "platform/db/DbErrors.h"

#include "platform/core/Component.h"

ERecordChanged::ERecordChanged()
    : EZSQLException(QStringLiteral("Inregistrarea a fost modificata de alt utilizator"))
{
}

void DatabaseError(const QString& message, const TComponent* component)
{
    if (component && !component->Name.isEmpty())
        throw EDatabaseError(component->Name + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}
