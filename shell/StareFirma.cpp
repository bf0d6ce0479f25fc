#include "shell/StareFirma.h"

#include "platform/db/DbErrors.h"
#include "platform/db/ZConnection.h"
#include "platform/ui/Dialogs.h"
#include "shell/uAsteptareBlocare.h"
#include "shell/udm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kSetare = QStringLiteral("kelbo.stare_firma");

// "schema:state:month/year" into its month.
PerioadaFirmei Perioada(const QString& declarat)
{
    PerioadaFirmei p;
    const QStringList luna = declarat.section(u':', 2, 2).split(u'/');
    p.exista = !declarat.isEmpty();
    p.luna = luna.value(0).toInt();
    p.anul = luna.value(1).toInt();
    return p;
}

}  // namespace

PerioadaFirmei DeclaraStareaFirmei(TZConnection& db, const QString& schema, int luna, int anul)
{
    const TPgResult r =
        db.ExecuteParams(QStringLiteral("select coalesce(public.stare_declarata($1), '')"), {schema.toUtf8()});
    QString declarat = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    const PerioadaFirmei p = Perioada(declarat);
    // Bound to a month the company has left: no state of it is this one.
    if (p.exista && luna > 0 && (p.luna != luna || p.anul != anul))
        declarat = QStringLiteral("%1:-1:%2/%3").arg(schema).arg(luna).arg(anul);
    db.SetSessionParameter(kSetare, declarat);
    return p;
}

void UitaStareaFirmei(TZConnection& db) { db.SetSessionParameter(kSetare, QString()); }

void VerificaStareaFirmei(TZConnection& db, const QString& schema)
{
    db.ExecuteParams(QStringLiteral("select public.verifica_stare_firma($1)"), {schema.toUtf8()});
}

EFirmaOcupata::EFirmaOcupata(const QString& ocupanti)
    : Exception(QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa se termine si "
                               "incercati din nou.")
                + (ocupanti.isEmpty() ? QString() : QStringLiteral("\nO folosesc:\n") + ocupanti)),
      ocupanti(ocupanti)
{
}

namespace {

// Who holds the company, as the server names them (one a line); `pid`, the
// sessions the administrator asking may end, and whether he may end every
// one of them (only then is he asked: ending some would leave it held).
struct Ocupanti {
    QString descrieri;
    QByteArray pid;
    bool toti = false;
    // Each one's line and session (empty: a prepared transaction).
    QStringList linii;
    QByteArrayList sesiuni;
};

Ocupanti CitesteOcupantii(const TPgResult& r)
{
    Ocupanti o;
    QByteArrayList deInchis;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        o.linii << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        o.sesiuni << QByteArray(PQgetvalue(r.get(), i, 1));
        if (QByteArray(PQgetvalue(r.get(), i, 2)) == "t")
            deInchis << QByteArray(PQgetvalue(r.get(), i, 1));
    }
    o.descrieri = o.linii.join(u'\n');
    o.pid = deInchis.isEmpty() ? QByteArray() : '{' + deInchis.join(',') + '}';
    o.toti = !deInchis.isEmpty() && deInchis.size() == o.linii.size();
    return o;
}

// What each of them holds of the company of `schema`, as the server's
// locks say, after his name: the program's tables (the first three named;
// a change of the company takes no other), or one of the company's works. Nothing is added where the server cannot say.
void CeTin(TZConnection& db, const QString& schema, Ocupanti& o)
{
    QByteArrayList sesiuni;
    for (const QByteArray& s : o.sesiuni)
        if (!s.isEmpty() && s != "0")
            sesiuni << s;
    if (schema.isEmpty() || sesiuni.isEmpty())
        return;
    QHash<QByteArray, QString> tin;
    // In a transaction of the caller's, a refusal of the question undoes
    // nothing of it.
    const bool tranzactie = db.InTransaction();
    try {
        if (tranzactie)
            db.ExecuteDirect(QStringLiteral("SAVEPOINT kelbo_ce_tin"));
        const TPgResult r = db.ExecuteParams(
            QStringLiteral("select l.pid, count(distinct c.nume), coalesce(((array_agg(distinct c.nume order by "
                           "c.nume) filter (where c.relatie is not null))[1:3])::text, '{}'), "
                           "bool_or(l.locktype = 'advisory') "
                           "from pg_catalog.pg_locks l left join public.relatii_firma($1) c on c.relatie = l.relation "
                           "and l.locktype = 'relation' and c.fel = 'r' "
                           "where l.granted and l.pid = any($2::integer[]) and (c.relatie is not null or "
                           "(l.locktype = 'advisory' and l.classid = pg_catalog.hashtext($1)::oid and l.objsubid = 2)) "
                           "group by l.pid"),
            {schema.toUtf8(), '{' + sesiuni.join(',') + '}'});
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            const int tabele = QByteArray(PQgetvalue(r.get(), i, 1)).toInt();
            QString numite = QString::fromUtf8(PQgetvalue(r.get(), i, 2));
            numite = numite.mid(1, numite.size() - 2).replace(u',', QStringLiteral(", "));
            QString ce;
            if (tabele == 1)
                ce = QStringLiteral("tabela ") + numite;
            else if (tabele > 1)
                ce = QStringLiteral("%1 tabele ale firmei (%2%3)")
                         .arg(tabele)
                         .arg(numite, tabele > 3 ? QStringLiteral(", ...") : QString());
            if (QByteArray(PQgetvalue(r.get(), i, 3)) == "t")
                ce += (ce.isEmpty() ? QString() : QStringLiteral(" si ")) + QStringLiteral("o lucrare a firmei");
            tin.insert(QByteArray(PQgetvalue(r.get(), i, 0)), ce);
        }
        if (tranzactie)
            db.ExecuteDirect(QStringLiteral("RELEASE SAVEPOINT kelbo_ce_tin"));
    } catch (const EConnectionLost&) {
        throw;
    } catch (const Exception&) {
        if (tranzactie)
            try {
                db.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT kelbo_ce_tin; RELEASE SAVEPOINT kelbo_ce_tin"));
            } catch (const Exception&) {
            }
        return;
    }
    for (qsizetype i = 0; i < o.linii.size(); ++i)
        if (const QString ce = tin.value(o.sesiuni.value(i)); !ce.isEmpty())
            o.linii[i] += QStringLiteral(", care tine ") + ce;
    o.descrieri = o.linii.join(u'\n');
}

// The prepared transactions that hold the company of $1, after the
// sessions a statement of the caller lists: a lock of theirs outlives their
// session, and no list of sessions names them.
const char kSiPregatite[] = " union all select descriere, pid, se_poate_inchide from "
                            "public.legaturi_firma_sesiuni($1) where pid is null";

// Those that keep a month change (or, `golire`, a restore) from starting.
Ocupanti OcupantiiSchimbarii(TZConnection& db, const QString& schema, bool golire)
{
    Ocupanti o = CitesteOcupantii(db.ExecuteParams(
        QStringLiteral("select descriere, pid, se_poate_inchide from public.ocupanti_firma($1, $2)") +
            QLatin1String(kSiPregatite),
        {schema.toUtf8(), golire ? QByteArray("true") : QByteArray("false")}));
    CeTin(db, schema, o);
    return o;
}

// Whether the administrator ends the sessions of those who hold the
// company. The question comes after a wait, unasked, and its "Da" loses
// their unsaved work: it stands on "Nu", so that an Enter typed during the
// wait ends nobody.
bool InchideSesiunile(const QString& ocupanti)
{
    return MessageDlg(QStringLiteral("Firma este folosita chiar acum de:\n%1\n\nInchideti sesiunile lor (lucrul "
                                     "nesalvat al lor se pierde) si continuati?")
                          .arg(ocupanti),
                      mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}

// The waits a change of the whole company handles itself.
int faraIntrebare = 0;

struct FaraIntrebare {
    FaraIntrebare() { ++faraIntrebare; }
    ~FaraIntrebare() { --faraIntrebare; }
    FaraIntrebare(const FaraIntrebare&) = delete;
    FaraIntrebare& operator=(const FaraIntrebare&) = delete;
};

// The start of a change of the whole company under way: the server takes
// the company all at once or lets go and tries again (schimba_firma), so
// its wait never shows on the server as a wait for a lock; the wait window
// asks who keeps it from starting instead.
struct SchimbareInAsteptare {
    QString schema;
    bool golire = false;
    int maximMs = 0;
};
const SchimbareInAsteptare* schimbareInAsteptare = nullptr;

struct AsteaptaSchimbarea {
    explicit AsteaptaSchimbarea(const SchimbareInAsteptare& s) : inainte(schimbareInAsteptare)
    {
        schimbareInAsteptare = &s;
    }
    ~AsteaptaSchimbarea() { schimbareInAsteptare = inainte; }
    AsteaptaSchimbarea(const AsteaptaSchimbarea&) = delete;
    AsteaptaSchimbarea& operator=(const AsteaptaSchimbarea&) = delete;
    const SchimbareInAsteptare* inainte;
};

}  // namespace

PerioadaFirmei IncepeSchimbareaFirmei(TZConnection& db, const QString& schema, int asteptareMs, bool golire)
{
    TPgResult r;
    // Each attempt in a savepoint of its own, so that a refusal leaves the
    // caller's transaction usable to ask who holds the company.
    const bool inTranzactie = db.InTransaction();
    for (bool inchise = false;;) {
        try {
            if (inTranzactie)
                db.ExecuteDirect(QStringLiteral("SAVEPOINT kelbo_schimbare"));
            const FaraIntrebare intrebareProprie;
            const SchimbareInAsteptare schimbare{schema, golire, std::max(asteptareMs, 1)};
            const AsteaptaSchimbarea arataAsteptarea(schimbare);
            r = db.ExecuteParams(QStringLiteral("select luna, anul from public.schimba_firma($1, $2, $3)"),
                                 {schema.toUtf8(), QByteArray::number(std::max(asteptareMs, 1)),
                                  golire ? QByteArray("true") : QByteArray("false")});
            if (inTranzactie)
                db.ExecuteDirect(QStringLiteral("RELEASE SAVEPOINT kelbo_schimbare"));
            break;
        } catch (const EZSQLException& e) {
            if (e.SQLState != QLatin1String("55P03"))
                throw;
        }
        if (inTranzactie)
            db.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT kelbo_schimbare; RELEASE SAVEPOINT kelbo_schimbare"));
        const Ocupanti o = OcupantiiSchimbarii(db, schema, golire);
        // Gone meanwhile: tried once more.
        if (o.descrieri.isEmpty() && !inchise) {
            inchise = true;
            continue;
        }
        if (inchise || !o.toti || !InchideSesiunile(o.descrieri))
            throw EFirmaOcupata(o.descrieri);
        db.ExecuteParams(QStringLiteral("select public.inchide_sesiuni_firma($1, $2)"), {schema.toUtf8(), o.pid});
        inchise = true;
    }
    PerioadaFirmei p;
    p.exista = true;
    p.luna = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
    p.anul = QByteArray(PQgetvalue(r.get(), 0, 1)).toInt();
    return p;
}

void BlocheazaLucrarea(TZConnection& db, const QString& schema, const QString& lucrare, int cheie)
{
    db.ExecuteParams(QStringLiteral("select public.blocheaza_lucrare($1, $2, $3)"),
                     {schema.toUtf8(), lucrare.toUtf8(), QByteArray::number(cheie)});
}

void PastreazaStareaDeclarata(TZConnection& db)
{
    const TPgResult r = db.ExecuteParams(QStringLiteral("select coalesce(current_setting($1, true), '')"),
                                         {kSetare.toUtf8()});
    if (const QString declarat = QString::fromUtf8(PQgetvalue(r.get(), 0, 0)); !declarat.isEmpty())
        db.SetSessionParameter(kSetare, declarat);
}

namespace {

// The company a wait names while one is being chosen.
QString firmaInLucru;

QString FirmaAsteptarii()
{
    if (!firmaInLucru.isEmpty())
        return firmaInLucru;
    return dm ? dm->NumeSchema() : QString();
}

// The name the server lists the program's sessions of questions under,
// followed by the program's process: the login's sessions say which of
// them only watch a wait of the program.
const QString kAplicatieIntrebare = QStringLiteral("kelbo_asteptare_");

// The server's own words, its first line.
QString PrimaLinie(const QString& mesaj)
{
    QString linie = mesaj.section(u'\n', 0, 0).trimmed();
    for (const QLatin1String nivel : {QLatin1String("ERROR:"), QLatin1String("FATAL:")})
        if (linie.startsWith(nivel))
            linie = linie.mid(nivel.size()).trimmed();
    return linie;
}

// Why no session could be opened to ask the server, in its first sentence
// (what it says then of the operation is not so: the operation waits).
QString FaraSesiune(const Exception& e)
{
    const QString linie = PrimaLinie(e.Message);
    const qsizetype fraza = linie.indexOf(QLatin1String(". "));
    return fraza < 0 ? linie : linie.left(fraza + 1);
}

// A session of its own, as the same user, to ask who holds the company:
// the statement's session is busy waiting, or its transaction, if one is
// open, runs no more statements until it is undone. The server lists it as
// the program's watch of a wait, not as another workstation.
void PregatesteIntrebarea(const TZConnection& db, TZConnection& intrebare)
{
    intrebare.ApplicationName = kAplicatieIntrebare + QString::number(QCoreApplication::applicationPid());
    intrebare.HostName = db.HostName;
    intrebare.Port = db.Port;
    intrebare.User = db.User;
    intrebare.Password = db.Password;
    intrebare.Database = db.Database;
    intrebare.LockWaitMs = 2000;
}

// A question asked through the program's own session while it is free:
// it neither shows a wait of its own nor asks anything when it gives up.
class IntrebareLibera {
public:
    explicit IntrebareLibera(TZConnection* db) : db_(db)
    {
        if (!db_)
            return;
        asteptare_ = std::exchange(db_->Wait, nullptr);
        laBlocare_ = std::exchange(db_->OnLockTimeout, nullptr);
    }
    ~IntrebareLibera()
    {
        if (!db_)
            return;
        db_->Wait = std::move(asteptare_);
        db_->OnLockTimeout = std::move(laBlocare_);
    }
    IntrebareLibera(const IntrebareLibera&) = delete;
    IntrebareLibera& operator=(const IntrebareLibera&) = delete;

private:
    TZConnection* db_;
    std::shared_ptr<TServerWait> asteptare_;
    std::function<bool(QString&, bool, bool)> laBlocare_;
};

// The program's session, when it may ask now: connected and outside any
// transaction (a refused question would undo the transaction's work).
TZConnection* Libera(TZConnection* db)
{
    return db && db->Connected() && !db->InTransaction() ? db : nullptr;
}

TPgParam ParametruSchema(const QString& schema)
{
    return schema.isEmpty() ? TPgParam() : TPgParam(schema.toUtf8());
}

// Whether windows may be shown from here.
bool PeFirulFerestrelor()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What follows a statement of `db` that gave up waiting for a lock. The
// question goes through `liber`, a session of the program free to ask (an
// outside program's wait: the program's own connection, idle meanwhile),
// or, without one, through a session of its own; when that one cannot be
// opened, the refusal says why nobody is named.
bool LaBlocare(const TZConnection& db, QString& mesaj, bool propriu, bool dinNou, TZConnection* liber = nullptr)
{
    if (faraIntrebare > 0)
        return false;
    const QString schema = FirmaAsteptarii();
    liber = Libera(liber);
    const IntrebareLibera faraAsteptare(liber);
    TZConnection propria;
    if (!liber)
        PregatesteIntrebarea(db, propria);
    TZConnection& intrebare = liber ? *liber : propria;
    Ocupanti o;
    QString faraSesiune;
    try {
        try {
            intrebare.Connect();
        } catch (const Exception& e) {
            faraSesiune = FaraSesiune(e);
            throw;
        }
        o = CitesteOcupantii(intrebare.ExecuteParams(
            QStringLiteral("select descriere, pid, se_poate_inchide from public.ocupanti_blocare($1)") +
                (schema.isEmpty() ? QString() : QString::fromLatin1(kSiPregatite)),
            {ParametruSchema(schema)}));
        CeTin(intrebare, schema, o);
    } catch (const Exception&) {
        // Who it is cannot be told: the refusal names nobody.
    }
    if (!propriu)
        mesaj = EFirmaOcupata(o.descrieri).Message;
    if (!faraSesiune.isEmpty())
        mesaj += QStringLiteral("\nCine o foloseste nu a putut fi aflat: programul nu poate deschide o sesiune prin "
                                "care sa intrebe serverul.\n(serverul: %1)")
                     .arg(faraSesiune);
    if (!o.toti || !PeFirulFerestrelor() || !InchideSesiunile(o.descrieri))
        return false;
    try {
        intrebare.ExecuteParams(QStringLiteral("select public.inchide_sesiuni_firma($1, $2)"),
                                {ParametruSchema(schema), o.pid});
    } catch (const Exception& e) {
        mesaj = e.Message;
        return false;
    }
    if (dinNou)
        return true;
    mesaj = QStringLiteral("Sesiunile care tineau firma au fost inchise. Operatia nu a fost efectuata, reluati-o!");
    return false;
}

// A statement's wait for the server past a moment, in a program with
// windows: they stay painted; once the server says the statement waits for
// a lock another session holds, the wait window names who holds it (as
// ocupanti_blocare describes each of those the statement waits for) and
// lets the clerk give the wait up. Asked again every second, on a session
// of its own.
class AsteptareLaServer : public TServerWait {
public:
    // `aplicatie`: the wait is that of an outside program whose sessions
    // carry this application name (and the login of `db`), not one of
    // `db`'s statements; `liber`: the program's session that asks then,
    // idle while the program runs, so that watching the wait opens no
    // session of the login's.
    explicit AsteptareLaServer(const TZConnection& db, const QString& aplicatie = QString(),
                               TZConnection* liber = nullptr)
        : db_(db), aplicatie_(aplicatie), liber_(liber)
    {
    }

    void Begin(int pid) override
    {
        activa_ = PeFirulFerestrelor();
        if (!activa_)
            return;
        pid_ = pid;
        schema_ = FirmaAsteptarii();
        // The start of a change of the whole company: who keeps it from
        // starting, for as long as the change tries.
        schimbare_.reset();
        if (schimbareInAsteptare && aplicatie_.isEmpty())
            schimbare_ = *schimbareInAsteptare;
        inceput_.start();
        Intreaba();
    }

    bool Continue() override
    {
        if (!activa_)
            return true;
        if (intrebat_.elapsed() >= 1000)
            Intreaba();
        if (fAsteptareBlocare && fAsteptareBlocare->isVisible())
            fAsteptareBlocare->ArataTimpul(inceput_.elapsed());
        // The windows are painted; input reaches only the wait window.
        const bool fereastra = fAsteptareBlocare && fAsteptareBlocare->isVisible();
        QCoreApplication::processEvents(fereastra ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !(fereastra && fAsteptareBlocare->Renuntat());
    }

    void End() override
    {
        if (fAsteptareBlocare)
            fAsteptareBlocare->Ascunde();
        intrebare_.reset();
        activa_ = false;
    }

    // The outside program's sessions ended on the server (a wait given
    // up), each waited for until it is gone: nothing of them stays there.
    // False when the server could not be asked.
    bool InchideSesiunileProgramului()
    {
        const IntrebareLibera faraAsteptare(Libera(liber_));
        try {
            const TPgResult r = Intrebare().ExecuteParams(
                QStringLiteral("select count(*) filter (where not pg_catalog.pg_terminate_backend(a.pid, 5000)) "
                               "from pg_catalog.pg_stat_activity a where a.application_name = $1 "
                               "and a.usename = session_user and a.pid <> pg_catalog.pg_backend_pid()"),
                {aplicatie_.toUtf8()});
            return QByteArray(PQgetvalue(r.get(), 0, 0)) == "0";
        } catch (const Exception&) {
            intrebare_.reset();
            return false;
        }
    }

private:
    // The session that asks: the program's own when it is free, otherwise
    // one of its own, opened at the first question.
    TZConnection& Intrebare()
    {
        if (Libera(liber_))
            return *liber_;
        if (!intrebare_) {
            intrebare_ = std::make_unique<TZConnection>();
            PregatesteIntrebarea(db_, *intrebare_);
            intrebare_->Connect();
        }
        return *intrebare_;
    }

    // Whether the statement waits for a lock now, and for whom.
    void Intreaba()
    {
        intrebat_.start();
        bool blocat = false;
        QString cine;
        if (!Libera(liber_) && !intrebare_) {
            auto intrebare = std::make_unique<TZConnection>();
            PregatesteIntrebarea(db_, *intrebare);
            try {
                intrebare->Connect();
            } catch (const Exception& e) {
                // No session to ask through (the login has as many as he
                // may, say): the wait shows all the same, its cause untold,
                // and may be given up.
                if (!fAsteptareBlocare)
                    new TfAsteptareBlocare(nullptr);
                fAsteptareBlocare->ArataFaraIntrebare(FaraSesiune(e), inceput_.elapsed());
                return;
            }
            intrebare_ = std::move(intrebare);
        }
        const IntrebareLibera faraAsteptare(Libera(liber_));
        try {
            // Those the statement's session (or the program's sessions)
            // wait for; a prepared transaction among them is 0.
            const TPgResult r = Intrebare().ExecuteParams(
                QStringLiteral("select cardinality(b.pid) > 0, (select string_agg(o.descriere || E'\t' || "
                               "coalesce(o.pid, 0)::text, E'\n') from "
                               "(select o.descriere, o.pid from public.ocupanti_blocare($2) o where o.pid = any(b.pid) "
                               "union all select l.descriere, l.pid from public.legaturi_firma_sesiuni($2) l "
                               "where $2 is not null and 0 = any(b.pid) and l.pid is null) o) "
                               "from (select coalesce(array_agg(distinct x.pid), '{}') pid from pg_catalog.pg_stat_activity a "
                               "cross join lateral unnest(pg_catalog.pg_blocking_pids(a.pid)) x(pid) "
                               "where a.pid = $1 or ($3 <> '' and a.application_name = $3 and a.usename = session_user)) b"),
                {QByteArray::number(pid_), ParametruSchema(schema_), aplicatie_.toUtf8()});
            blocat = QByteArray(PQgetvalue(r.get(), 0, 0)) == "t";
            // Each one as "description<TAB>session", then what he holds.
            Ocupanti tin;
            for (const QString& linie : QString::fromUtf8(PQgetvalue(r.get(), 0, 1)).split(u'\n', Qt::SkipEmptyParts)) {
                tin.linii << linie.section(u'\t', 0, -2);
                tin.sesiuni << linie.section(u'\t', -1).toUtf8();
            }
            tin.descrieri = tin.linii.join(u'\n');
            CeTin(Intrebare(), schema_, tin);
            cine = tin.descrieri;
            if (!blocat && schimbare_) {
                // Those that keep the change from starting, the change's
                // own session left out (it holds the company for a moment
                // at each attempt).
                Ocupanti o = CitesteOcupantii(Intrebare().ExecuteParams(
                    QStringLiteral("select descriere, pid, se_poate_inchide from public.ocupanti_firma($1, $2) "
                                   "where pid <> $3") +
                        QLatin1String(kSiPregatite),
                    {schimbare_->schema.toUtf8(), schimbare_->golire ? QByteArray("true") : QByteArray("false"),
                     QByteArray::number(pid_)}));
                CeTin(Intrebare(), schimbare_->schema, o);
                blocat = !o.descrieri.isEmpty();
                cine = o.descrieri;
            }
        } catch (const Exception&) {
            // Who it is cannot be told now; the window shows what it knew.
            intrebare_.reset();
            return;
        }
        if (!blocat) {
            if (fAsteptareBlocare)
                fAsteptareBlocare->Ascunde();
            return;
        }
        if (!fAsteptareBlocare)
            new TfAsteptareBlocare(nullptr);
        fAsteptareBlocare->Arata(cine, inceput_.elapsed(), schimbare_ ? schimbare_->maximMs : db_.LockWaitMs);
    }

    const TZConnection& db_;
    const QString aplicatie_;
    TZConnection* const liber_;
    std::optional<SchimbareInAsteptare> schimbare_;
    bool activa_ = false;
    int pid_ = 0;
    QString schema_;
    QElapsedTimer inceput_, intrebat_;
    std::unique_ptr<TZConnection> intrebare_;
};

}  // namespace

struct AsteptareProgram::Stare {
    std::unique_ptr<TServerWait> asteptare;
    // Ends the program's sessions on the server.
    std::function<bool()> inchideSesiunile;
    QElapsedTimer inceput;
    bool inceputa = false;
};

namespace {

QString NumeAplicatie()
{
    static int numar = 0;
    return QStringLiteral("kelbo_program_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numar);
}

}  // namespace

AsteptareProgram::AsteptareProgram(TZConnection& db)
    : aplicatie_(NumeAplicatie()), stare_(std::make_unique<Stare>())
{
    auto asteptare = std::make_unique<AsteptareLaServer>(db, aplicatie_, &db);
    AsteptareLaServer* a = asteptare.get();
    stare_->inchideSesiunile = [a] { return a->InchideSesiunileProgramului(); };
    stare_->asteptare = std::move(asteptare);
    stare_->inceput.start();
}

AsteptareProgram::~AsteptareProgram() { Incheie(); }

void AsteptareProgram::Incheie()
{
    if (stare_->inceputa)
        stare_->asteptare->End();
    stare_->inceputa = false;
}

bool AsteptareProgram::Continua()
{
    // A moment first, as a statement's wait.
    if (!stare_->inceputa) {
        if (stare_->inceput.elapsed() < 500)
            return true;
        stare_->inceputa = true;
        stare_->asteptare->Begin(0);
    }
    if (stare_->asteptare->Continue())
        return true;
    renuntat_ = true;
    stare_->inchideSesiunile();
    return false;
}

void AsteaptaMarginit(TZConnection& db)
{
    db.LockWaitMs = kAsteptareBlocareMs;
    db.OnLockTimeout = [&db](QString& mesaj, bool propriu, bool dinNou) {
        return LaBlocare(db, mesaj, propriu, dinNou);
    };
    db.Wait = std::make_shared<AsteptareLaServer>(db);
}

QString FirmaOcupataDe(TZConnection& db, const QString& schema, bool* inchise)
{
    const FirmaInLucru inLucru(schema);
    QString mesaj;
    const bool dinNou = LaBlocare(db, mesaj, false, inchise != nullptr, &db);
    if (inchise)
        *inchise = dinNou;
    return mesaj;
}

QString SesiunileUtilizatorului(TZConnection& db)
{
    try {
        // The program's watch of a wait named as such.
        const TPgResult r = db.ExecuteParams(
            QStringLiteral(
                "select coalesce(a.client_hostname, host(a.client_addr), 'serverul insusi') || ', din ' || "
                "to_char(a.backend_start, 'DD.MM.YYYY HH24:MI:SS') || ', baza de date ' || coalesce(a.datname, '-') || "
                "coalesce(' (' || case when left(a.application_name, length($1)) = $1 then "
                "'sesiunea prin care programul urmareste o asteptare' else nullif(a.application_name, '') end || ')', '') "
                "from pg_catalog.pg_stat_activity a where a.usename = session_user and a.backend_type = 'client backend' "
                "order by a.backend_start"),
            {kAplicatieIntrebare.toUtf8()});
        QStringList linii;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            linii << QStringLiteral("calculatorul ") + QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        return linii.join(u'\n');
    } catch (const Exception&) {
        return QString();
    }
}

bool LegaturiFirma(TZConnection& db, const QString& schema, QString& mesaj)
{
    Ocupanti o;
    try {
        o = CitesteOcupantii(db.ExecuteParams(
            QStringLiteral("select descriere, pid, se_poate_inchide from public.legaturi_firma_sesiuni($1)"),
            {schema.toUtf8()}));
    } catch (const EConnectionLost&) {
        throw;
    } catch (const Exception&) {
        return false;
    }
    if (o.descrieri.isEmpty())
        return false;
    if (o.toti && PeFirulFerestrelor() && InchideSesiunile(o.descrieri)) {
        db.ExecuteParams(QStringLiteral("select public.inchide_legaturi_firma($1, $2)"), {schema.toUtf8(), o.pid});
        return true;
    }
    // The server's own words: what it could not change.
    const QString server = PrimaLinie(mesaj);
    mesaj = QStringLiteral("Tabelele firmei nu pot fi schimbate cat timp alt calculator le tine legate de el (nu se "
                           "inchid singure):\n%1\nCand acesta iese din program (sau un administrator al programului "
                           "ii inchide sesiunea), reluati operatia.\n(serverul: %2)")
                .arg(o.descrieri, server);
    return false;
}

FirmaInLucru::FirmaInLucru(const QString& schema) : inainte_(firmaInLucru) { firmaInLucru = schema; }

FirmaInLucru::~FirmaInLucru() { firmaInLucru = inainte_; }
