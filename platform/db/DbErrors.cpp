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

const char* const kServerIndisponibil = "Legatura cu serverul de baze de date s-a intrerupt (serverul s-a oprit sau nu "
                                        "raspunde). Operatia nu a fost efectuata, reluati-o cand serverul este din nou "
                                        "disponibil!";

bool EsteLegaturaPierduta(const QString& message, const QString& sqlState)
{
    // Class 08 (connection exception) and the server's shutdowns (57P01 to
    // 57P03) by their code; libpq's and the tools' words otherwise.
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        return true;
    static const char* const semne[] = {
        "server closed the connection unexpectedly", "terminating connection due to",
        "could not send data to server", "could not receive data from server", "no connection to the server",
        "connection to server was lost", "the database system is shutting down", "the database system is starting up",
        "the database system is in recovery mode", "Connection refused", "could not connect to server",
        "connection to server at", "connection to server on socket", "SSL SYSCALL error: EOF detected",
    };
    for (const char* s : semne)
        if (message.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

bool EsteLipsaDrepturi(const QString& message, const QString& sqlState)
{
    if (sqlState == QLatin1String("42501"))
        return true;
    return sqlState.isEmpty() && (message.contains(QLatin1String("permission denied for"), Qt::CaseInsensitive) ||
                                  message.contains(QLatin1String("must be owner of"), Qt::CaseInsensitive));
}

QString MesajServer(const QString& message, const QString& sqlState)
{
    if (EsteLegaturaPierduta(message, sqlState))
        return QString::fromLatin1(kServerIndisponibil);
    if (EsteLipsaDrepturi(message, sqlState))
        return QString::fromLatin1(kFaraDrepturi);
    return message;
}
