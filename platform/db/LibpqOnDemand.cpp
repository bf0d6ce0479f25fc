// libpq, loaded when it is first called instead of when the program starts.
// libpq brings about fifteen libraries of its own (Kerberos, LDAP, GnuTLS,
// SASL, ...) that the dynamic loader would map and relocate before main;
// loaded here, that work happens on the first call, which at start-up is the
// connection opened on its own thread while the start-up window pauses.
// Every libpq function the program calls is defined below and forwards to
// libpq's own; one that is not listed fails to link, so none is missed.
#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// One list drives both the pointer table and the symbol lookup, so the two cannot drift apart. To
// call another libpq function, add its name here and a forwarding definition below. A definition
// without an entry does not compile, because Libpq then has no such member; an entry without a
// definition still makes the program demand that symbol when it loads.
#define KELBO_LIBPQ_FUNCTIONS(X)                                                                                     \
    X(PQbackendPID)                                                                                                  \
    X(PQcancel)                                                                                                      \
    X(PQclear)                                                                                                       \
    X(PQcmdTuples)                                                                                                   \
    X(PQconsumeInput)                                                                                                \
    X(PQconnectdb)                                                                                                   \
    X(PQconnectdbParams)                                                                                             \
    X(PQencryptPasswordConn)                                                                                         \
    X(PQenterPipelineMode)                                                                                           \
    X(PQerrorMessage)                                                                                                \
    X(PQescapeLiteral)                                                                                               \
    X(PQexec)                                                                                                        \
    X(PQexecParams)                                                                                                  \
    X(PQexecPrepared)                                                                                                \
    X(PQexitPipelineMode)                                                                                            \
    X(PQfinish)                                                                                                      \
    X(PQfmod)                                                                                                        \
    X(PQfname)                                                                                                       \
    X(PQfnumber)                                                                                                     \
    X(PQfreemem)                                                                                                     \
    X(PQfreeCancel)                                                                                                  \
    X(PQftable)                                                                                                      \
    X(PQftablecol)                                                                                                   \
    X(PQftype)                                                                                                       \
    X(PQgetCancel)                                                                                                   \
    X(PQgetCopyData)                                                                                                 \
    X(PQgetResult)                                                                                                   \
    X(PQgetisnull)                                                                                                   \
    X(PQgetlength)                                                                                                   \
    X(PQgetvalue)                                                                                                    \
    X(PQisBusy)                                                                                                      \
    X(PQnfields)                                                                                                     \
    X(PQntuples)                                                                                                     \
    X(PQparameterStatus)                                                                                             \
    X(PQpipelineSync)                                                                                                \
    X(PQprepare)                                                                                                     \
    X(PQputCopyData)                                                                                                 \
    X(PQputCopyEnd)                                                                                                  \
    X(PQresultErrorField)                                                                                            \
    X(PQresultErrorMessage)                                                                                          \
    X(PQresultStatus)                                                                                                \
    X(PQsendQuery)                                                                                                   \
    X(PQsendQueryParams)                                                                                             \
    X(PQsetNoticeProcessor)                                                                                          \
    X(PQsocket)                                                                                                      \
    X(PQstatus)                                                                                                      \
    X(PQtransactionStatus)                                                                                           \
    X(PQunescapeBytea)

// A table of function pointers, each named after the function it points to. The types are taken
// from libpq-fe.h, so a forwarder that passes wrong arguments is caught by the compiler.
struct Libpq {
// PQexec expands to decltype(&::PQexec) PQexec = nullptr; the leading :: names the global function
// and not the member being declared.
#define KELBO_LIBPQ_POINTER(name) decltype(&::name) name = nullptr;
    KELBO_LIBPQ_FUNCTIONS(KELBO_LIBPQ_POINTER)
#undef KELBO_LIBPQ_POINTER
};

// Without libpq the program cannot run: it stops as the dynamic loader
// would have stopped it, saying what is missing.
[[noreturn]] void Missing(const char* what)
{
    std::fprintf(stderr, "kelbo: %s\n", what);
    std::fflush(stderr);
    // _Exit runs no static destructors or atexit handlers, so it can stop the program from
    // whichever thread made the first call. It need not flush streams either, hence the fflush
    // before it.
    std::_Exit(127);
}

// Every forwarder reaches libpq through here. The first call loads the library on the calling
// thread; later calls only pass the once_flag check and get the same table.
const Libpq& Api()
{
    static Libpq api;
    static std::once_flag loaded;
    // Threads that arrive during the load wait until the table is complete. Afterwards it is only
    // read, so it needs no lock. A failed load does not return, so no caller sees a half-filled
    // table.
    std::call_once(loaded, [] {
        // RTLD_NOW resolves libpq's own function references at once, so a broken dependency shows
        // here and not in the middle of a query. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded later. The handle is not closed, because the pointers are valid only
        // while the library stays mapped.
        void* handle = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            Missing(dlerror());
// Looking in this handle finds libpq's function and not the forwarder of the same name in this
// program, which would end up calling itself. For PQexec the lookup is dlsym(handle, "PQexec").
// Since a missing symbol stops the program here, the forwarders call their pointers without
// testing them.
#define KELBO_LIBPQ_RESOLVE(name)                                                                                    \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(handle, #name));                                           \
    if (!api.name)                                                                                                   \
        Missing("libpq.so.5 has no " #name);
        KELBO_LIBPQ_FUNCTIONS(KELBO_LIBPQ_RESOLVE)
#undef KELBO_LIBPQ_RESOLVE
    });
    return api;
}

}  // namespace

extern "C" {

// In this and the following definitions Api(). is essential: it selects the pointer in the table,
// while the bare name would be the forwarder itself and recurse without end.
int PQbackendPID(const PGconn* conn) { return Api().PQbackendPID(conn); }

int PQcancel(PGcancel* cancel, char* errbuf, int errbufsize) { return Api().PQcancel(cancel, errbuf, errbufsize); }

// Freeing nothing loads nothing.
void PQclear(PGresult* res)
{
    // A result that is not null was obtained through the table, so this path finds the library
    // already loaded.
    if (res)
        Api().PQclear(res);
}

// The text belongs to the result and goes with it at PQclear.
char* PQcmdTuples(PGresult* res) { return Api().PQcmdTuples(res); }

int PQconsumeInput(PGconn* conn) { return Api().PQconsumeInput(conn); }

// Opening a connection is normally the first call to reach Api(), so its caller also bears the
// time of the load.
PGconn* PQconnectdb(const char* conninfo) { return Api().PQconnectdb(conninfo); }

PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expand_dbname)
{
    // The two arrays run in parallel and end at a null keyword; no count is passed that could be
    // checked here.
    return Api().PQconnectdbParams(keywords, values, expand_dbname);
}

char* PQencryptPasswordConn(PGconn* conn, const char* passwd, const char* user, const char* algorithm)
{
    // The returned text is allocated by libpq and is released with PQfreemem.
    return Api().PQencryptPasswordConn(conn, passwd, user, algorithm);
}

int PQenterPipelineMode(PGconn* conn) { return Api().PQenterPipelineMode(conn); }

char* PQerrorMessage(const PGconn* conn) { return Api().PQerrorMessage(conn); }

// Also returns memory for PQfreemem; the quotes are already part of the text.
char* PQescapeLiteral(PGconn* conn, const char* str, size_t len) { return Api().PQescapeLiteral(conn, str, len); }

PGresult* PQexec(PGconn* conn, const char* query) { return Api().PQexec(conn, query); }

PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat)
{
    // The arrays go on as they are, without a copy, and each one given must hold nParams entries.
    return Api().PQexecParams(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                              resultFormat);
}

PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                         const int* paramLengths, const int* paramFormats, int resultFormat)
{
    // No parameter types are passed, as they were settled when PQprepare created the statement
    // under stmtName.
    return Api().PQexecPrepared(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

int PQexitPipelineMode(PGconn* conn) { return Api().PQexitPipelineMode(conn); }

// Closing no connection loads nothing (the start-up does it before it opens
// its connection on another thread).
void PQfinish(PGconn* conn)
{
    // The test has to stand before Api(), because calling Api() is what starts the load.
    if (conn)
        Api().PQfinish(conn);
}

int PQfmod(const PGresult* res, int field_num) { return Api().PQfmod(res, field_num); }

char* PQfname(const PGresult* res, int field_num) { return Api().PQfname(res, field_num); }

int PQfnumber(const PGresult* res, const char* field_name) { return Api().PQfnumber(res, field_name); }

// Memory that libpq allocated goes back through libpq's own release function, not the program's
// free.
void PQfreemem(void* ptr) { Api().PQfreemem(ptr); }

void PQfreeCancel(PGcancel* cancel)
{
    // As in PQclear, a null handle returns without touching the library.
    if (cancel)
        Api().PQfreeCancel(cancel);
}

// Gives 0 for a column that is not a plain table column, the same convention TField::TableOid
// describes.
Oid PQftable(const PGresult* res, int field_num) { return Api().PQftable(res, field_num); }

int PQftablecol(const PGresult* res, int field_num) { return Api().PQftablecol(res, field_num); }

Oid PQftype(const PGresult* res, int field_num) { return Api().PQftype(res, field_num); }

// The handle is separate from the connection and has its own release, PQfreeCancel.
PGcancel* PQgetCancel(PGconn* conn) { return Api().PQgetCancel(conn); }

// Each row comes back in a buffer allocated by libpq, which the caller releases with PQfreemem.
int PQgetCopyData(PGconn* conn, char** buffer, int async) { return Api().PQgetCopyData(conn, buffer, async); }

// Called repeatedly until it returns null; each result before that is the caller's to clear.
PGresult* PQgetResult(PGconn* conn) { return Api().PQgetResult(conn); }

// Needed beside PQgetvalue, which returns an empty text for NULL as well as for a value that is
// empty.
int PQgetisnull(const PGresult* res, int tup_num, int field_num) { return Api().PQgetisnull(res, tup_num, field_num); }

int PQgetlength(const PGresult* res, int tup_num, int field_num) { return Api().PQgetlength(res, tup_num, field_num); }

char* PQgetvalue(const PGresult* res, int tup_num, int field_num) { return Api().PQgetvalue(res, tup_num, field_num); }

// Reports only on input already read, so PQconsumeInput has to be called for the answer to change.
int PQisBusy(PGconn* conn) { return Api().PQisBusy(conn); }

int PQnfields(const PGresult* res) { return Api().PQnfields(res); }

int PQntuples(const PGresult* res) { return Api().PQntuples(res); }

const char* PQparameterStatus(const PGconn* conn, const char* paramName)
{
    return Api().PQparameterStatus(conn, paramName);
}

int PQpipelineSync(PGconn* conn) { return Api().PQpipelineSync(conn); }

PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    return Api().PQprepare(conn, stmtName, query, nParams, paramTypes);
}

int PQputCopyData(PGconn* conn, const char* buffer, int nbytes) { return Api().PQputCopyData(conn, buffer, nbytes); }

// A null errormsg ends the copy normally; a text makes the server fail it with that message.
int PQputCopyEnd(PGconn* conn, const char* errormsg) { return Api().PQputCopyEnd(conn, errormsg); }

// May return null when the result carries no such field.
char* PQresultErrorField(const PGresult* res, int fieldcode) { return Api().PQresultErrorField(res, fieldcode); }

char* PQresultErrorMessage(const PGresult* res) { return Api().PQresultErrorMessage(res); }

ExecStatusType PQresultStatus(const PGresult* res) { return Api().PQresultStatus(res); }

// Returns once the query is handed over; the outcome is fetched with PQgetResult.
int PQsendQuery(PGconn* conn, const char* query) { return Api().PQsendQuery(conn, query); }

int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat)
{
    return Api().PQsendQueryParams(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                                   resultFormat);
}

PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg)
{
    // libpq keeps proc and arg for later notices, so whatever arg points to must outlive this
    // call. The previous processor is returned.
    return Api().PQsetNoticeProcessor(conn, proc, arg);
}

int PQsocket(const PGconn* conn) { return Api().PQsocket(conn); }

ConnStatusType PQstatus(const PGconn* conn) { return Api().PQstatus(conn); }

PGTransactionStatusType PQtransactionStatus(const PGconn* conn) { return Api().PQtransactionStatus(conn); }

unsigned char* PQunescapeBytea(const unsigned char* strtext, size_t* retbuflen)
{
    // The decoded bytes may contain zeros, so their length is known only from retbuflen; the
    // buffer is released with PQfreemem.
    return Api().PQunescapeBytea(strtext, retbuflen);
}

}  // extern "C"
