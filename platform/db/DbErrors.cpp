/*
 * Sorts database failures by cause and chooses the text shown for them. CauzaErorii does the
 * sorting, from the SQLSTATE where there is one and from English fragments of the message
 * otherwise; MesajServer turns the cause into a text. The tests overlap, so their order in
 * CauzaErorii decides the result. Other helpers answer narrower questions, such as whether a login
 * was refused, or raise the error.
 */
#include "platform/db/DbErrors.h"

#include "platform/core/Component.h"

#include <QRegularExpression>

ERecordChanged::ERecordChanged()
    : EZSQLException(QStringLiteral("Inregistrarea a fost modificata de alt utilizator"))
{
}

bool EsteRandulAltuia(const EZSQLException& e)
{
    // 23505 is a unique key violation. The cast recognises an ERecordChanged even when it was
    // caught as its base class.
    return e.SQLState == QLatin1String("23505") || dynamic_cast<const ERecordChanged*>(&e) != nullptr;
}

// Does not return: both paths throw. A component with a name is put in front, so "Q1" and "no
// field" give "Q1: no field".
void DatabaseError(const QString& message, const TComponent* component)
{
    if (component && !component->Name.isEmpty())
        throw EDatabaseError(component->Name + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

const char* const kServerIndisponibil = "Legatura cu serverul de baze de date s-a intrerupt (serverul s-a oprit sau nu "
                                        "raspunde). Operatia nu a fost efectuata, reluati-o cand serverul este din nou "
                                        "disponibil!";

namespace {

// The server's refusal of a new session by a limit of its own (SQLSTATE
// 53300 when libpq gives it; its words otherwise).
bool EsteLimitaSesiuni(const QString& message, const QString& sqlState)
{
    // The fragment ends before the kind of limit, so it covers the limits of a role and of a
    // database alike.
    return sqlState == QLatin1String("53300") || message.contains(QLatin1String("too many connections for "),
                                                                   Qt::CaseInsensitive) ||
           message.contains(QLatin1String("too many clients already"), Qt::CaseInsensitive) ||
           message.contains(QLatin1String("remaining connection slots are reserved"), Qt::CaseInsensitive);
}

// The server refused the session by its rules of who may connect
// (password, pg_hba.conf, a database that is not there or not open to
// him): told in its own words, never as a lost server.
bool EsteRefuzLaConectare(const QString& message, const QString& sqlState)
{
    // Class 28 is refused authorization, 3D000 a database that does not exist, 42501 a missing
    // privilege.
    if (sqlState.startsWith(QLatin1String("28")) || sqlState == QLatin1String("3D000") ||
        sqlState == QLatin1String("42501"))
        return true;
    static const char* const semne[] = {
        "password authentication failed", "no pg_hba.conf entry", "authentication failed for user",
        "password is required", "no password supplied", "does not exist", "is not permitted to log in",
    };
    for (const char* s : semne)
        if (message.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

CauzaEroare CauzaErorii(const QString& message, const QString& sqlState)
{
    // Limits and refusals are tested before the lost connection, because libpq starts such
    // messages with "connection to server at", which is also in the list of lost-connection words
    // below. A message like 'connection to server at "srv", port 5432 failed: FATAL: password
    // authentication failed' must end as Alta, not as LegaturaPierduta. Only words naming a role
    // give SesiuniUtilizator; a bare 53300 gives SesiuniServer.
    if (EsteLimitaSesiuni(message, sqlState))
        return message.contains(QLatin1String("too many connections for role"), Qt::CaseInsensitive)
                   ? CauzaEroare::SesiuniUtilizator
                   : CauzaEroare::SesiuniServer;
    // Must come before the refusal test, which also accepts 42501 and would turn a missing right
    // into Alta.
    if (EsteLipsaDrepturi(message, sqlState))
        return CauzaEroare::FaraDrepturi;
    if (EsteRefuzLaConectare(message, sqlState))
        return CauzaEroare::Alta;
    // Class 08 (connection exception) and the server's shutdowns (57P01 to
    // 57P03) by their code; libpq's and the tools' words otherwise.
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        return CauzaEroare::LegaturaPierduta;
    // Looked for whatever the SQLSTATE is, so a message with a code not listed above can still
    // count as a lost connection.
    static const char* const semne[] = {
        "server closed the connection unexpectedly", "terminating connection due to",
        "could not send data to server", "could not receive data from server", "no connection to the server",
        "connection to server was lost", "the database system is shutting down", "the database system is starting up",
        "the database system is in recovery mode", "Connection refused", "could not connect to server",
        "connection to server at", "connection to server on socket", "SSL SYSCALL error: EOF detected",
    };
    for (const char* s : semne)
        if (message.contains(QLatin1String(s), Qt::CaseInsensitive))
            return CauzaEroare::LegaturaPierduta;
    return CauzaEroare::Alta;
}

bool EsteLegaturaPierduta(const QString& message, const QString& sqlState)
{
    return CauzaErorii(message, sqlState) == CauzaEroare::LegaturaPierduta;
}

// Narrower than EsteRefuzLaConectare: it concerns the login itself. A missing role counts, a
// missing database does not.
bool EsteRefuzulLoginului(const QString& message, const QString& sqlState)
{
    if (sqlState == QLatin1String("28P01") || sqlState == QLatin1String("42501"))
        return true;
    static const QRegularExpression semne(QStringLiteral(
        "password authentication failed|authentication failed for user|password is required|no password supplied|"
        "role \"[^\"]*\" does not exist|is not permitted to log in|permission denied for database"));
    // A message that mentions pg_hba.conf is left out even if it also holds one of the login
    // phrases. The two codes above are accepted before any words are read.
    return !message.contains(QLatin1String("no pg_hba.conf entry"), Qt::CaseInsensitive) &&
           semne.match(message).hasMatch();
}

bool EsteLipsaDrepturi(const QString& message, const QString& sqlState)
{
    if (sqlState == QLatin1String("42501"))
        return true;
    // The words count only when there is no SQLSTATE; any other code overrules them.
    return sqlState.isEmpty() && (message.contains(QLatin1String("permission denied for"), Qt::CaseInsensitive) ||
                                  message.contains(QLatin1String("must be owner of"), Qt::CaseInsensitive));
}

QString MesajSesiuniUtilizator(const QString& message)
{
    // Without a match captured(1) is empty, and the text then speaks of the user in general
    // instead of naming one.
    static const QRegularExpression rol(QStringLiteral("too many connections for role \"([^\"]*)\""));
    // Group 1 is the host, 2 the port and 3 the local socket; an address in brackets after the
    // host is skipped. For 'connection to server at "srv", port 5432' the text gets " srv (portul
    // 5432)".
    static const QRegularExpression server(
        QStringLiteral("connection to server (?:at \"([^\"]*)\"(?: \\([^)]*\\))?, port ([0-9]+)|on socket \"([^\"]*)\")"));
    const QString login = rol.match(message).captured(1);
    const QRegularExpressionMatch m = server.match(message);
    QString unde;
    // A filled group 3 means a local socket, so the server is on this computer. If the message
    // does not say where the server is, that place in the text stays empty.
    if (m.hasMatch())
        unde = m.captured(3).isEmpty() ? QStringLiteral(" %1 (portul %2)").arg(m.captured(1), m.captured(2))
                                       : QStringLiteral(" de pe acest calculator");
    // Both values go into one arg call, so a percent sign inside the login is not taken for a
    // placeholder.
    return QStringLiteral("Utilizatorul %1 are deschise la serverul de baze de date%2 toate sesiunile pe care "
                          "serverul i le permite: nu i se mai poate deschide inca una. Operatia nu a fost efectuata. "
                          "Inchideti programul (sau alt program deschis cu acest utilizator) pe unul din calculatoarele "
                          "unde lucreaza si reluati operatia!")
        .arg(login.isEmpty() ? QStringLiteral("cu care lucrati") : login, unde);
}

// Known causes get a fixed text or, for a user's session limit, one built from the message.
// Anything else falls through the switch and is returned in the server's own words.
QString MesajServer(const QString& message, const QString& sqlState)
{
    switch (CauzaErorii(message, sqlState)) {
    case CauzaEroare::LegaturaPierduta: return QString::fromLatin1(kServerIndisponibil);
    case CauzaEroare::FaraDrepturi: return QString::fromLatin1(kFaraDrepturi);
    case CauzaEroare::SesiuniUtilizator: return MesajSesiuniUtilizator(message);
    case CauzaEroare::SesiuniServer:
        return QStringLiteral("Serverul de baze de date are deschise toate sesiunile pe care le primeste: nu mai "
                              "deschide inca una. Operatia nu a fost efectuata; reluati-o dupa ce se inchide programul "
                              "pe alt calculator, sau cereti administratorului serverului sa primeasca mai multe "
                              "sesiuni (max_connections).");
    case CauzaEroare::Alta: break;
    }
    return message;
}
