#pragma once
// Errors of the dataset layer. EDatabaseError is a misuse of a dataset (a
// closed dataset, a missing field); EZSQLException carries the server's or
// libpq's own message.
#include "platform/core/Exceptions.h"

class TComponent;

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

class EZSQLException : public EDatabaseError {
public:
    explicit EZSQLException(QString message, QString sqlState = QString())
        : EDatabaseError(std::move(message)), SQLState(std::move(sqlState)) {}
    // The five-character SQLSTATE of a server error, empty otherwise.
    QString SQLState;
};

// A save or delete of a record that another workstation changed or deleted
// since it was read: nothing was written.
class ERecordChanged : public EZSQLException {
public:
    ERecordChanged();
};

// A save that met a row another workstation wrote since this one read its
// table: a second row of one unique key, refused (SQLSTATE 23505), or the
// row read changed or deleted meanwhile (ERecordChanged). Nothing was
// written.
bool EsteRandulAltuia(const EZSQLException& e);

// The connection to the server broke under a statement; the statement's
// work (and that of an open transaction) is lost.
class EConnectionLost : public EZSQLException {
public:
    using EZSQLException::EZSQLException;
};

// The words the program uses for a server that stopped or cannot be
// reached, in place of libpq's or a client tool's (pg_dump, psql) own.
extern const char* const kServerIndisponibil;

// What an error of the server, of libpq or of a client tool says happened,
// the cause the program tells the clerk.
enum class CauzaEroare {
    Alta,               // told in its own words
    LegaturaPierduta,   // the server stopped, broke the session or cannot be reached
    SesiuniUtilizator,  // the login has as many sessions open as the server lets it have
    SesiuniServer,      // the server, or the database, takes no more sessions
    FaraDrepturi,       // a statement refused to the login's role
};
// The cause of a message (libpq's, a client tool's, the server's) with its
// SQLSTATE when there is one. A connection the server refused by its own
// rule (a limit of sessions, a password) is that rule, not a lost server,
// though libpq words both "connection to server ... failed".
CauzaEroare CauzaErorii(const QString& message, const QString& sqlState = QString());
// Whether a message (libpq's, a client tool's) or an SQLSTATE says that the
// connection to the server broke or could not be made.
bool EsteLegaturaPierduta(const QString& message, const QString& sqlState = QString());
// Whether the server refused a new session for its login: his password, a
// role it does not know or does not let log in, a database it does not let
// him connect to; not for the address he connects from (pg_hba.conf) nor a
// database that is not there.
bool EsteRefuzulLoginului(const QString& message, const QString& sqlState = QString());
// The refusal of a session beyond the login's limit: which login, on which
// server (as libpq's message names them: "\"127.0.0.1\", port 5432"), and
// what the clerk can do.
QString MesajSesiuniUtilizator(const QString& message);
// What every refusal for lack of rights says: the program's own checks and
// the server's refusal of a statement alike.
inline constexpr char kFaraDrepturi[] = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
// Whether the server refused a statement to the user's role (insufficient
// privilege, or its words in a client tool's output).
bool EsteLipsaDrepturi(const QString& message, const QString& sqlState = QString());
// The message for its cause: kServerIndisponibil for a lost server,
// kFaraDrepturi for a refusal, the limits of sessions in the program's
// words, the message itself otherwise.
QString MesajServer(const QString& message, const QString& sqlState = QString());

// Raises EDatabaseError; the message is prefixed with the component's name
// when it has one ("tPersonal: Field 'x' not found"), as the old layer did.
[[noreturn]] void DatabaseError(const QString& message, const TComponent* component = nullptr);
