#pragma once
// The state of a company's data that a workstation works on. A month
// change, a restore and a takeover take the company's tables at their start
// and move its state; a session declares the state it read when the
// company is chosen, and from the moment the state moves the server refuses
// each of its writes to the company's tables, whatever statement makes it
// (db/public.sql, "The state of a company's data"). A write that comes
// while such a change runs waits for it, and goes through when the change
// was rolled back.
#include "platform/core/Exceptions.h"

#include <QString>
#include <memory>

class TZConnection;

// The company's month as the server holds it with the state declared.
struct PerioadaFirmei {
    bool exista = false;  // false: the company is gone
    int luna = 0, anul = 0;
};

// Declares on the session (kept for a session opened again) the state the
// company of `schema` is in now, and returns its month. A workstation that
// has bound its data to `luna`/`anul` (read earlier) while the company is
// in another month declares a state that no write passes: its first save
// is refused, telling the company's month.
PerioadaFirmei DeclaraStareaFirmei(TZConnection& db, const QString& schema, int luna = 0, int anul = 0);

// The session declares no state (a company being chosen): nothing it
// writes is checked until it declares one.
void UitaStareaFirmei(TZConnection& db);

// Raises the server's refusal (its own words) once the state this session
// declared is gone. The server checks every write the same way; a save asks
// first so that the clerk is told this before anything about the rows
// themselves.
void VerificaStareaFirmei(TZConnection& db, const QString& schema);

// A change of the whole company that cannot begin: another workstation
// holds the company (a save that lasts, a month change, a restore, a
// takeover). The message says so and names who holds it (`ocupanti`, one
// "login (calculatorul ..., din ...)" a line).
class EFirmaOcupata : public Exception {
public:
    explicit EFirmaOcupata(const QString& ocupanti = QString());
    QString ocupanti;
};

// The start of a month change, a restore or a takeover, in the caller's
// transaction: the company's row and tables held until it ends (`golire`:
// readers kept out too, for a change that empties the tables), once the
// writes under way have ended (at most `asteptareMs`). When they have not,
// the administrator is told who holds the company and, when he may end
// every one of them (sessions of this database's users), asked whether to
// end them; ended, the start is tried again; else EFirmaOcupata naming
// them. The state moved. Returns the company's month.
PerioadaFirmei IncepeSchimbareaFirmei(TZConnection& db, const QString& schema, int asteptareMs, bool golire = false);

// After a change of the company made by this session was committed: the
// state it moved to is the one declared from now on, also for a session
// opened again.
void PastreazaStareaDeclarata(TZConnection& db);

// The lock of a work of the company that must not run twice at once (the
// attendance sheet, the tickets, an import filling `lucrare`, a table of
// the company...), `cheie` one run of it (the month), held to the end of
// the caller's transaction. The server lets only a user who does that work
// take it and waits a bounded time, then refuses naming who holds it.
void BlocheazaLucrarea(TZConnection& db, const QString& schema, const QString& lucrare, int cheie = 0);

// SQLSTATE of the server's refusal of a write to a company changed since.
inline constexpr char kFirmaSchimbata[] = "KB001";

// The longest any statement of the program waits for a lock that another
// session holds (a clerk's transaction left open, through the program or
// any other client), in milliseconds: the session's lock_timeout, and the
// wait of a work's lock.
inline constexpr int kAsteptareBlocareMs = 30000;

// Sets that wait on the program's connection, and what follows when a
// statement gives up (wherever it was sent: the choice of a company, its
// upgrade, a save, a calculation, a report): the clerk is told who holds
// the company (each as the server describes him: login, workstation, since
// when), in EFirmaOcupata's words or, for a work's lock, the server's; an
// administrator is asked whether to end those sessions, when he may end
// every one of them, and then the statement runs again when nothing of it
// stayed behind (else he is told to do the work again).
void AsteaptaMarginit(TZConnection& db);

// What a work says that gave up waiting for the company of `schema` (a
// backup whose dump could not read a table another session holds), as a
// statement of `db` would: who holds it and what of the company he holds,
// and the administrator's offer to end them; asked through `db`, idle. With `inchise`, whether he ended them (the work may then run
// again; the message is empty).
QString FirmaOcupataDe(TZConnection& db, const QString& schema, bool* inchise = nullptr);

// The wait of an outside program this program starts (the backup's
// pg_dump) for a lock another session holds, shown as a statement's wait
// is: once a session of the program (its sessions carry Aplicatie() as
// their application name: PGAPPNAME) waits past a moment for another, the
// wait window names who holds what it waits for and lets the clerk give
// the wait up. Without windows (another thread, no application) it only
// waits. It is watched through `db`, which the program leaves idle while
// the outside program runs: watching opens no session of the login's, so
// his sessions are the program's own and the outside program's.
class AsteptareProgram {
public:
    explicit AsteptareProgram(TZConnection& db);
    ~AsteptareProgram();
    AsteptareProgram(const AsteptareProgram&) = delete;
    AsteptareProgram& operator=(const AsteptareProgram&) = delete;

    // The application name to give the program.
    const QString& Aplicatie() const { return aplicatie_; }
    // Called while the program runs (about every 100 ms): false once the
    // clerk gave the wait up, the program's sessions ended on the server
    // by then; the program is then to be stopped.
    bool Continua();
    bool Renuntat() const { return renuntat_; }
    // The program has ended: the wait window goes (before whatever its end
    // asks or says), and so does the session that asked.
    void Incheie();

private:
    struct Stare;
    QString aplicatie_;
    std::unique_ptr<Stare> stare_;
    bool renuntat_ = false;
};

// Where the login of `db` has sessions open on the server now, one a line
// ("calculatorul 127.0.0.1, din ..., baza de date ..."); empty when the
// server cannot say.
QString SesiunileUtilizatorului(TZConnection& db);

// A change of the company's tables (an upgrade step) refused for what
// depends on them: the sessions tied to the company of `schema` without a
// lock (a temporary object of theirs that depends on it, a prepared
// transaction holding it) are asked for. None: false, `mesaj` as it was.
// An administrator who may end every one of them is asked, and true when
// he ended them (the change may be tried again). Otherwise `mesaj` names
// them and says what ties them, the server's words kept after.
bool LegaturiFirma(TZConnection& db, const QString& schema, QString& mesaj);

// While it lives, the company a wait names is the one of `schema` (a
// company being chosen, not bound yet).
class FirmaInLucru {
public:
    explicit FirmaInLucru(const QString& schema);
    ~FirmaInLucru();
    FirmaInLucru(const FirmaInLucru&) = delete;
    FirmaInLucru& operator=(const FirmaInLucru&) = delete;

private:
    QString inainte_;
};
