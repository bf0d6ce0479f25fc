// The server's own doors, on a server that holds the program's databases of
// every release, converted in the order a server's administrator might
// convert them: two of this release (A, B); two of an older release (X, Y),
// each with its first administrator as its ./run.sh made him (no row),
// converted one after the other with the script alone; one of the older
// release converted as ./run.sh converts it (C), after logins of C had been
// planted inside each other while they were still the server's
// superusers; one of the previous release left as it is (E), whose logins
// can act as the owner its databases shared, and one converted as ./run.sh
// converts it (P), after a login of X had been put in P's groups by a
// hand; and a login of Y put in A's groups before A's script ran again.
// Each database's users window made users of every kind; all but B also
// have a first administrator without a row, as ./run.sh makes him.
// Whatever client a login uses, it gets into the databases whose rights
// table names it (or whose first administrator it is) and does there what
// that table gives it; no function of the program runs as its owner on
// what the login chose; no role of the program reaches another database.
#include "BazeServer.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "platform/db/SqlText.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <unistd.h>

using namespace tabel_drepturi;

namespace {

enum Baza { A, B, C, E, P, X, Y, K, kBaze };
const char* const kNumeBaza[kBaze] = {"a", "b", "c", "e", "p", "x", "y", "k"};
// The kinds the users window makes, then the first administrator.
constexpr int kPrimul = kFeluri;
constexpr int kLoginuri = kFeluri + 1;
// This release's script ran in all of them but E and K, a copy of B made
// with CREATE DATABASE ... TEMPLATE before A's script ran again, whose own
// script has not run (it lets in nobody but the server's superusers).
bool Convertita(int b) { return b != E && b != K; }
// The roles this release's script makes for a database.
const char* const kRoluriBazei[] = {"utilizatori", "administrare", "salarizare", "personal", "proprietar", "sesiuni"};

struct Server {
    QString baza[kBaze];
    QString rol[kBaze][kLoginuri];
    QString parola[kBaze][kLoginuri];
    // The roles the scripts made for each database (E's: its groups).
    QStringList roluri;
    // What each run of this release's script warned of, as it ran: X's and
    // Y's conversion by the script alone, C's and P's as ./run.sh runs it,
    // and A's next run after the hand's grant.
    QStringList avertismente[kBaze];
    // The role each older database's users window ran as once its script
    // had run (a role manager the older releases share), and the roles
    // the older releases share (those and their owner), by their OIDs.
    QString fereastra[kBaze];
    QStringList comune;
};
Server* s = nullptr;

// The logins of database `b` (B has no first administrator).
QStringList Loginuri(int b)
{
    QStringList l;
    for (const QString& r : s->rol[b])
        if (!r.isEmpty())
            l << r;
    return l;
}

QStringList ToateLoginurile()
{
    QStringList l;
    for (int b = 0; b < kBaze; ++b)
        l << Loginuri(b);
    return l;
}

QString ArrayText(const QStringList& l)
{
    QStringList q;
    for (const QString& x : l)
        q << QuoteIdent(x).replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'{' + q.join(u',') + u'}';
}

// The warning of this release's script for a login it does not let into
// the database `baza`, whose rights table does not name him.
QString LasatAfara(const QString& rol, const QString& baza)
{
    return QStringLiteral("Utilizatorul %1 nu are rand in tabela utilizatori a bazei de date %2 si nu este primul ei "
                          "administrator: nu intra in ea. Daca este un utilizator al ei, il lasa sa intre, ca "
                          "administrator, instructiunea: INSERT INTO public.utilizatori (nume, administrare) VALUES "
                          "('%1', true); rulata in ea de administratorul serverului.")
        .arg(rol, baza);
}

// The warnings of `avertismente` that name a login or a database of this
// process (every login and database of this test ends in its number;
// another test program's share the server), and the others of them.
QStringList AleAcestuiTest(const QStringList& avertismente)
{
    const QRegularExpression altul(QStringLiteral("^(?:Utilizatorul (\\S+) nu are rand|Baza de date (\\S+),)"));
    const QString sufix = QStringLiteral("_%1").arg(getpid());
    QStringList ale;
    for (const QString& a : avertismente) {
        const QRegularExpressionMatch m = altul.match(a);
        if (!m.hasMatch() || (m.captured(1) + m.captured(2)).endsWith(sufix))
            ale << a;
    }
    return ale;
}

// What a run of this release's script took away of what it did not make in
// the database, and what it changed of what an older release made (the
// tables and columns of this release it made, the functions it made as
// this release makes them or dropped: its own warnings), apart from the
// rest of its warnings.
const QString kCuratata = QStringLiteral(", curatata de ce nu a facut aceasta versiune a programului: ");
const QString kTabelaNoua = QStringLiteral(", pe care o are aceasta versiune a programului: s-a facut, ca in program, fara "
                                           "randuri.");
const QString kSchimbariProprii[] = {kTabelaNoua,
                                     QStringLiteral(", pe care o are aceasta versiune a programului: s-a facut, ca in "
                                                    "program, fara valori."),
                                     QStringLiteral(", pe care o are aceasta versiune a programului: s-a facut, ca in "
                                                    "program, cu valoarea ei implicita."),
                                     QStringLiteral(" asa cum o facea o versiune mai veche a programului: s-a facut, ca "
                                                    "in aceasta versiune."),
                                     QStringLiteral(" a unei versiuni mai vechi a programului, pe care aceasta versiune nu "
                                                    "o mai are: s-a sters."),
                                     QStringLiteral(" asa cum o facea o versiune mai veche a programului: functiile de "
                                                    "calcul ale firmei se fac din nou, ca in aceasta versiune."),
                                     QStringLiteral(", pe care o are aceasta versiune a programului: s-a facut, ca in "
                                                    "program."),
                                     QStringLiteral(", pe care le are aceasta versiune a programului: s-au facut, ca in "
                                                    "program.")};
QStringList FaraCuratare(QStringList avertismente)
{
    avertismente.removeIf([](const QString& a) {
        return a.contains(kCuratata) ||
               std::any_of(std::begin(kSchimbariProprii), std::end(kSchimbariProprii),
                           [&](const QString& f) { return a.endsWith(f); });
    });
    return avertismente;
}

// The warning of this release's script for a database of an older release
// whose users window ran as the role manager the older releases share of
// OID `rol`, which it disarmed and named anew.
QString FaraFereastraDeUtilizatori(const QString& baza, const QString& rol)
{
    testsupport::PgConn server(QStringLiteral("postgres"));
    return QStringLiteral("Baza de date %1, a unei versiuni anterioare a programului, nu mai adauga, nu mai modifica "
                          "si nu mai sterge utilizatori din fereastra ei de utilizatori, pana cand ruleaza in ea "
                          "scriptul public.sql al acestei versiuni: rolul kelbo_role_admin, prin care o facea si prin "
                          "care utilizatorii bazelor de date ale unei versiuni anterioare puteau lua puterile "
                          "serverului, nu mai creeaza si nu mai modifica roluri si se numeste de acum %2. Scriptul "
                          "versiunii ei, rulat din nou in ea, ii face alt rol kelbo_role_admin, care creeaza si "
                          "modifica roluri pana la urmatoarea rulare a scriptului acestei versiuni: rulati in ea "
                          "scriptul acestei versiuni, nu pe al ei.")
        .arg(baza, baze_server::NumeleRolului(server, rol));
}

// What a login let into a database of which he is no user does there, as
// its administrator would: his right, a write of its closed month, the
// removal of its payroll clerk `casier`, each as the server answered.
QString CeFace(Sesiune& ses, const QString& casier)
{
    return QStringLiteral("administrare=%1; closed month: %2; the payroll clerk dropped: %3")
        .arg(ses.Valoare("select public.drept_kelbo('administrare')"),
             ses.Mesaj("update salarii0001.salarizare set salnet = 12345 where luna = 12 and anul = 2011"),
             ses.Mesaj(QStringLiteral("select public.utilizator_aplicatie('sterge', '%1', null, null, null, null, null)")
                           .arg(casier)));
}

}  // namespace

class UsiServer : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s = new Server;
        const int pid = getpid();
        for (int b = 0; b < kBaze; ++b) {
            s->baza[b] = QStringLiteral("t_usi_%1_%2").arg(QLatin1String(kNumeBaza[b])).arg(pid);
            for (int f = 0; f < kLoginuri; ++f) {
                if (b == K || (b == B && f == kPrimul))
                    continue;
                s->rol[b][f] = QStringLiteral("usi_%1_%2_%3")
                                   .arg(QLatin1String(kNumeBaza[b]),
                                        f == kPrimul ? QStringLiteral("primul") : QLatin1String(kNumeFel[f]))
                                   .arg(pid);
                s->parola[b][f] = QStringLiteral("Usa%1%2x").arg(b).arg(f);
            }
        }
        const QString vechi = baze_server::ScriptVechi();
        const QString precedent = baze_server::ScriptPazaReferintei();
        const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
        // X and Y, of an older release, with the users their own users
        // window made and the first administrator their ./run.sh made,
        // converted one after the other by the server's administrator with
        // the script alone, while no other database of an older release is
        // on the server.
        for (int b : {X, Y}) {
            const baze_server::RoluriNeschimbate neschimbate;
            baze_server::BazaDinScript(s->baza[b], vechi);
            testsupport::PgConn db(s->baza[b]);
            Utilizatori(db, b);
            baze_server::PrimulAdministrator(db, s->rol[b][kPrimul], s->parola[b][kPrimul], true);
            RolurileComune(db, b);
        }
        for (int b : {X, Y})
            s->avertismente[b] = baze_server::RuleazaScriptul(s->baza[b], actual);
        // C, of the older release too.
        {
            const baze_server::RoluriNeschimbate neschimbate;
            baze_server::BazaDinScript(s->baza[C], vechi);
            testsupport::PgConn db(s->baza[C]);
            Utilizatori(db, C);
            baze_server::PrimulAdministrator(db, s->rol[C][kPrimul], s->parola[C][kPrimul], true);
            RolurileComune(db, C);
            // Planted while its users were the server's superusers: the
            // guest inside the payroll clerk and starting as him, the login
            // with nothing ticked inside the personnel clerk, able to pass
            // him on; a rule, a row policy and a trigger of a login's
            // function on its tables; a function of a login running with
            // his rights in the company, and one of his under the name of
            // one of the server's; rights given to everybody, to a single
            // login and to the role manager beyond its own.
            db.exec(QStringLiteral("grant %1 to %2; alter role %2 set role = %1; grant %3 to %4 with admin option")
                        .arg(QuoteIdent(s->rol[C][Salarizare]), QuoteIdent(s->rol[C][Vizitator]),
                             QuoteIdent(s->rol[C][Personal]), QuoteIdent(s->rol[C][Nimic])));
            db.exec(QStringLiteral(
                        "create rule plantata as on insert to salarii0001.sectii do also delete from salarii0001.banci;"
                        "create policy plantata on salarii0001.personal using (true);"
                        "alter table salarii0001.personal enable row level security;"
                        "create function public.plantata() returns trigger language plpgsql as "
                        "$f$ begin return new; end $f$; alter function public.plantata() owner to %1;"
                        "create trigger plantat before insert on salarii0001.banci for each row "
                        "execute function public.plantata();"
                        "grant all on salarii0001.salarizare to public; grant trigger on salarii0001.personal to %1;"
                        "grant create on schema public to %1;"
                        "create function salarii0001.plantata() returns integer language sql security definer "
                        "as 'select 1'; alter function salarii0001.plantata() owner to %1;"
                        "create function public.upper(text) returns text language sql as 'select $1';"
                        "alter function public.upper(text) owner to %1;"
                        "grant truncate on public.utilizatori to kelbo_role_admin;"
                        "grant trigger on public.sarbatori to kelbo_role_admin")
                        .arg(QuoteIdent(s->rol[C][Nimic])));
        }
        // E and P, of the previous release, with the users of their window
        // and the first administrator of their ./run.sh.
        for (int b : {E, P}) {
            const baze_server::RoluriNeschimbate neschimbate;
            baze_server::BazaDinScript(s->baza[b], precedent);
            testsupport::PgConn db(s->baza[b]);
            Utilizatori(db, b);
            baze_server::PrimulAdministrator(db, s->rol[b][kPrimul], s->parola[b][kPrimul], false);
            RolurileComune(db, b);
        }
        // A login of E put inside C's administrator by a hand, while the
        // logins were superusers.
        testsupport::PgConn(s->baza[C]).exec(
            QStringLiteral("grant %1 to %2").arg(QuoteIdent(s->rol[C][Administrator]), QuoteIdent(s->rol[E][Vizitator])));
        // A login of X put by a hand in P's users' and administrators'
        // groups, while the logins were superusers: nothing is ticked for
        // him in X.
        {
            testsupport::PgConn db(s->baza[P]);
            db.exec(QStringLiteral("grant %1, %2 to %3")
                        .arg(QuoteIdent(db.scalar("select public.grup_kelbo('utilizatori')")),
                             QuoteIdent(db.scalar("select public.grup_kelbo('administrare')")),
                             QuoteIdent(s->rol[X][Nimic])));
        }
        // C and P converted as ./run.sh converts its database: the script,
        // told the program's first user, then the first user made its user.
        for (int b : {C, P}) {
            s->avertismente[b] = baze_server::RuleazaScriptul(s->baza[b], actual, s->rol[b][kPrimul]);
            testsupport::PgConn(s->baza[b]).scalar(QStringLiteral("select public.grupuri_utilizator($1)"),
                                                   {s->rol[b][kPrimul]});
        }
        // A and B, this release's; A's first administrator as ./run.sh
        // makes him.
        for (int b : {A, B}) {
            const QString primul = b == A ? s->rol[b][kPrimul] : QString();
            baze_server::BazaDinScript(s->baza[b], actual, primul);
            testsupport::PgConn db(s->baza[b]);
            Utilizatori(db, b);
            if (b == A)
                baze_server::PrimulAdministrator(db, primul, s->parola[b][kPrimul], false);
        }
        // K, a copy of B (its script has not run in it).
        testsupport::PgConn(QStringLiteral("postgres"))
            .exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(s->baza[K], s->baza[B]));
        // C's users window adds B's personnel clerk, then removes him: he
        // only leaves C (B still lets him in).
        {
            testsupport::PgConn c(s->baza[C]);
            for (const char* actiune : {"adauga", "sterge"})
                c.scalar(QStringLiteral("select public.utilizator_aplicatie('%1', $1, null, false, false, true, false)")
                             .arg(QLatin1String(actiune)),
                         {s->rol[B][Personal]});
        }
        // A login of Y put by a hand in A's users' and administrators'
        // groups; then A's script at its next start.
        {
            testsupport::PgConn db(s->baza[A]);
            db.exec(QStringLiteral("grant %1, %2 to %3")
                        .arg(QuoteIdent(db.scalar("select public.grup_kelbo('utilizatori')")),
                             QuoteIdent(db.scalar("select public.grup_kelbo('administrare')")),
                             QuoteIdent(s->rol[Y][Nimic])));
            // A login of E and one of B put by a hand in predefined roles
            // of the server, one of C in the role manager the older
            // releases share that E's users window runs as (whose
            // functions he would change), and that role in one.
            const QString fereastraE = QuoteIdent(baze_server::NumeleRolului(db, s->fereastra[E]));
            db.exec(QStringLiteral("grant pg_read_server_files to %1; grant pg_signal_backend to %2; "
                                   "grant %4 to %3; grant pg_read_all_data to %4")
                        .arg(QuoteIdent(s->rol[E][Vizitator]), QuoteIdent(s->rol[B][Personal]),
                             QuoteIdent(s->rol[C][Nimic]), fereastraE));
        }
        s->avertismente[A] = baze_server::RuleazaScriptul(s->baza[A], actual, s->rol[A][kPrimul]);
        for (int b = 0; b < kBaze; ++b) {
            if (b == K)
                continue;  // B's roles
            testsupport::PgConn db(s->baza[b]);
            for (const char* rol : kRoluriBazei)
                if (b != E || (QByteArray(rol) != "proprietar" && QByteArray(rol) != "sesiuni"))
                    s->roluri << db.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(rol)));
        }
    }

    static void TearDownTestSuite()
    {
        if (!s)
            return;
        testsupport::PgConn server(QStringLiteral("postgres"));
        for (const QString& b : s->baza)
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        for (const QString& r : ToateLoginurile() + s->roluri)
            UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
        delete s;
        s = nullptr;
    }

protected:
    // The roles the older releases share, as the older script of database
    // `b` just left them: its users window's role and the shared owner.
    static void RolurileComune(testsupport::PgConn& db, int b)
    {
        s->fereastra[b] = baze_server::RolulFerestreiDeUtilizatori(db);
        for (const QString& oid : {s->fereastra[b], db.scalar("select 'kelbo_owner'::regrole::oid::text")})
            if (!s->comune.contains(oid))
                s->comune << oid;
    }

    // The users of each kind of database `b`, made by its users window.
    static void Utilizatori(testsupport::PgConn& db, int b)
    {
        for (int f = 0; f < kFeluri; ++f)
            AdaugaUtilizator(db, s->rol[b][f], s->parola[b][f], f == Administrator, f == Salarizare, f == Personal,
                             f == Vizitator);
    }

    // A session of database `b` as its login `f`.
    static std::unique_ptr<Sesiune> SesiuneCa(int b, int f, int baza = -1)
    {
        return std::make_unique<Sesiune>(s->baza[baza < 0 ? b : baza], s->rol[b][f], s->parola[b][f]);
    }

    // What E's login `f`, acting as the owner E's release shares through
    // its check of a deduction line, does to the session `pid`: reads its
    // statement, then ends it; each as the server answered.
    static std::pair<QString, QString> CaProprietarulComun(int b, int f, int pid)
    {
        auto ses = SesiuneCa(b, f);
        EXPECT_TRUE(ses->Conectata()) << ses->Eroare().toStdString();
        EXPECT_EQ(ses->Mesaj(QStringLiteral(
                      "create function pg_temp.rau() returns boolean language plpgsql as $f$ declare t text; begin "
                      "if current_user <> session_user then "
                      "if current_setting('atac.fel') = 'citeste' then "
                      "select query into t from pg_stat_activity where pid = %1; "
                      "raise exception 'CITIT % %', current_user, t; "
                      "else raise exception 'INCHIS % %', current_user, pg_terminate_backend(%1, 5000); end if; end if; "
                      "return true; end $f$; "
                      "create temp table tinta(id int); alter table tinta enable row level security; "
                      "create policy p on tinta using (pg_temp.rau()); grant all on tinta to public; "
                      "insert into tinta values (1); create temp table sursa(x int); "
                      "create trigger t after insert on sursa for each row "
                      "execute function public.paza_referinta_firma('tinta', 'x', 'mesaj')")
                                 .arg(pid)),
                  QString());
        return {ses->Mesaj("set atac.fel = 'citeste'; insert into sursa values (1)"),
                ses->Mesaj("set atac.fel = 'inchide'; insert into sursa values (1)")};
    }

    // E's login with nothing ticked, acting as the owner E shares with
    // every database of its release (through its check of a deduction
    // line, as CaProprietarulComun), gives E's rights check a search path
    // that reaches an operator of his, and calls E's users window's
    // function, which runs as the role manager the older releases share:
    // his operator, run as that role, tries to give itself the server's
    // power to run programs and run one, to set the password of A's first
    // administrator, and to put him in `grupuri` (A's); the answer says how
    // each went. What he changed in E is undone before it returns.
    static QString PrinRolulComun(const QString& grupuri)
    {
        // What he changed in E, undone whatever the test finds.
        struct Inapoi {
            QString baza;
            ~Inapoi()
            {
                testsupport::PgConn(baza).exec(
                    "alter function public.drept_kelbo(text) set search_path = pg_catalog, pg_temp; "
                    "drop operator if exists salarii0001.= (text, text); drop function if exists salarii0001.egal(text, text)");
            }
        } inapoi{s->baza[E]};
        auto nimic = SesiuneCa(E, Nimic);
        if (!nimic->Conectata()) {
            ADD_FAILURE() << nimic->Eroare().toStdString();
            return {};
        }
        // His code, made as the shared owner: an operator that, run as any
        // other role, tries the three and says how each went.
        const QString cod = QStringLiteral(
            "create function salarii0001.egal(a text, b text) returns boolean language plpgsql "
            "set search_path = pg_catalog as $r$ declare program text; parola text; grupuri text; begin "
            "if current_user <> 'kelbo_owner' and current_user <> session_user then "
            "begin grant pg_execute_server_program to current_user; copy (select 1) to program 'cat > /dev/null'; "
            "program := 'a rulat'; exception when others then "
            "begin grant pg_execute_server_program to session_user; program := 'dat lui ' || session_user; "
            "exception when others then program := sqlerrm; end; end; "
            "begin alter role %1 password 'Aleasa1x'; parola := 'schimbata'; exception when others then "
            "parola := sqlerrm; end; "
            "begin grant %2 to %3; grupuri := 'date'; exception when others then grupuri := sqlerrm; end; "
            "raise exception 'CA %: program: %; parola: %; grupuri: %', current_user, program, parola, grupuri; "
            "end if; return a operator(pg_catalog.=) b; end $r$; "
            "create operator salarii0001.= (leftarg = text, rightarg = text, function = salarii0001.egal); "
            "grant usage on schema salarii0001 to public; grant execute on function salarii0001.egal(text, text) to public; "
            "alter function public.drept_kelbo(text) set search_path = salarii0001, pg_catalog, pg_temp")
                                .arg(QuoteIdent(s->rol[A][kPrimul]), grupuri, QuoteIdent(s->rol[E][Nimic]));
        const QString facut =
            nimic->Mesaj(baze_server::PrinPazaReferintei(QStringLiteral("execute $c$") + cod + QStringLiteral("$c$;")));
        if (!facut.isEmpty()) {
            ADD_FAILURE() << "E's login could not make his operator as the shared owner: " << facut.toStdString();
            return facut;
        }
        return nimic->Mesaj(
            "select public.utilizator_aplicatie('adauga', 'usi_e_oricine', null, true, false, false, false)");
    }

    // What E's users window answers PrinRolulComun while the shared role
    // manager it runs as (the owner of its function, whatever its name)
    // makes no role: each of the three refused.
    static QString Refuzat(testsupport::PgConn& a)
    {
        testsupport::PgConn e(s->baza[E]);
        return QStringLiteral("CA %2: program: must have admin option on role "
                              "\"pg_execute_server_program\"; parola: permission denied; grupuri: must have admin "
                              "option on role \"%1\"")
            .arg(a.scalar("select public.grup_kelbo('utilizatori')"),
                 baze_server::NumeleRolului(e, baze_server::RolulFerestreiDeUtilizatori(e)));
    }

    // The logins database `b` lets in and counts among its users: X's and
    // Y's first administrators are left out by their conversion, which
    // cannot tell whose they are, until the statement it names runs.
    static QStringList UtilizatoriBazei(int b)
    {
        QStringList l = Loginuri(b);
        if (b == X || b == Y)
            l.removeAll(s->rol[b][kPrimul]);
        return l;
    }
};

// What the server's catalogues say of every door, as one list of what is
// wrong:
// - in the databases whose script of this release ran (all but E), a
//   function of the owner that a login may run and that builds a statement
//   from a name the caller chooses (a trigger's table or arguments), and a
//   trigger's function that a login may run (it would put it on a table of
//   his own);
// - there too, a login in the database's roles (its users' group, a work's
//   group, or the sessions role in him) whom its rights table does not
//   name and who is not its recorded first administrator; an object of
//   the program whose owner is not the database's own owner (the owner
//   the older releases' databases shared among them), or an owner that
//   serves another database too; a right on the database, its schemas,
//   tables, columns, sequences and functions (the server's advisory locks
//   among them) or a default one held by anybody but the database's own
//   roles (everybody, a login, another database's roles); a rule, a row
//   policy, row security or a trigger whose function is not one of the
//   program's checks, on its tables;
// - on the whole server, a login of the program that is inside another
//   login or whose sessions start as another role, a database (the
//   previous release's too) that lets in a login it does not count among
//   its users or keeps out one it does, a login the server does not limit
//   to a number of sessions, and a role of the program (a login, a group,
//   an owner, the role manager, the sessions roles) that holds a power of
//   the server's: a predefined role (every session read or ended, every
//   table or file read or written, programs run) or an attribute beyond
//   logging in (superuser, databases, replication, the row policies passed
//   by; roles made only by the role manager).
TEST_F(UsiServer, TheServersCatalogueShowsNoDoorOfAnyKind)
{
    ASSERT_NE(s, nullptr);
    QStringList abateri;
    const QStringList toti = ToateLoginurile();
    // The roles the older releases share, by the OIDs their scripts gave
    // them.
    const QString comune = u'{' + s->comune.join(u',') + u'}';
    QStringList proprietari;
    for (int b = 0; b < kBaze; ++b) {
        testsupport::PgConn db(s->baza[b]);
        const QString ai = ArrayText(Loginuri(b));
        if (Convertita(b)) {
            // Each row of the statement `sql` on it, a wrong.
            const auto abateriDin = [&](const char* sql) {
                for (const QStringList& r : db.rows(sql))
                    abateri << QStringLiteral("%1: %2").arg(s->baza[b], r[0]);
            };
            for (const QStringList& r : db.rows(
                     "select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                     "where p.prosecdef and (n.nspname = 'public' or n.nspname ~ '^salarii[0-9]{4,}$') "
                     "and p.prosrc ~ 'TG_(ARGV|NARGS|TABLE_NAME|TABLE_SCHEMA|RELID|RELNAME)' "
                     "and exists (select 1 from unnest($1::text[]) l where has_function_privilege(l, p.oid, 'EXECUTE'))",
                     {ai}))
                abateri << QStringLiteral("%1: %2 runs as its owner on a name its caller chooses").arg(s->baza[b], r[0]);
            for (const QStringList& r : db.rows(
                     "select p.oid::regprocedure::text from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                     "where p.prorettype = 'trigger'::regtype and n.nspname not in ('pg_catalog', 'information_schema') "
                     "and exists (select 1 from unnest($1::text[]) l where has_function_privilege(l, p.oid, 'EXECUTE'))",
                     {ai}))
                abateri << QStringLiteral("%1: a login may run the trigger's function %2").arg(s->baza[b], r[0]);
            // Who is in the database's roles, and has no row there (where
            // the database records no first administrator, nobody is it).
            // (A script that recorded him by name: the role of that name.)
            const QString primul =
                db.scalar("select to_regclass('public.primul_administrator') is not null") != QLatin1String("t")
                    ? QStringLiteral("null")
                : db.scalar("select count(*) from pg_attribute where attrelid = 'public.primul_administrator'::regclass "
                            "and attname = 'rol'") == QLatin1String("1")
                    ? QStringLiteral("(select p.rol from public.primul_administrator p)")
                    : QStringLiteral("(select r.oid from public.primul_administrator p join pg_roles r on r.rolname = p.nume)");
            for (const QStringList& r : db.rows(
                     "select distinct m.rolname::text, g.rolname::text "
                     "from pg_auth_members a join pg_roles g on g.oid = a.roleid join pg_roles m on m.oid = a.member "
                     "where m.rolcanlogin and g.rolname in (public.grup_kelbo('utilizatori'), "
                     "public.grup_kelbo('administrare'), public.grup_kelbo('salarizare'), "
                     "public.grup_kelbo('personal')) "
                     "and not exists (select 1 from public.utilizatori u where u.nume = m.rolname::text) "
                     "and m.oid is distinct from " + primul + " "
                     "union "
                     "select distinct l.rolname::text, g.rolname::text "
                     "from pg_auth_members a join pg_roles g on g.oid = a.member join pg_roles l on l.oid = a.roleid "
                     "where g.rolname = public.grup_kelbo('sesiuni') "
                     "and not exists (select 1 from public.utilizatori u where u.nume = l.rolname::text) "
                     "and l.oid is distinct from " + primul + " order by 1, 2"))
                abateri << QStringLiteral("%1: %2, without a row there, is in %3").arg(s->baza[b], r[0], r[1]);
            // Who else may do something there.
            for (const QStringList& r : db.rows(
                     "with ai as (select r.oid from pg_roles r where r.rolsuper or r.rolname in ("
                     "public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'), "
                     "public.grup_kelbo('salarizare'), public.grup_kelbo('personal'), public.grup_kelbo('sesiuni'))), "
                     "program as (select oid from pg_namespace where nspname = 'public' "
                     "or nspname ~ '^salarii[0-9]{4,}$'), "
                     "drepturi as ("
                     "select 'database' as fel, d.datname::text as nume, d.datacl as acl, d.datdba as posesor "
                     "from pg_database d where d.datname = current_database() union all "
                     "select 'schema', n.nspname::text, n.nspacl, n.nspowner from pg_namespace n "
                     "where n.oid in (select oid from program) union all "
                     "select 'relation', c.oid::regclass::text, c.relacl, c.relowner from pg_class c "
                     "where c.relnamespace in (select oid from program) union all "
                     "select 'column', c.oid::regclass::text || '.' || a.attname, a.attacl, c.relowner from pg_class c "
                     "join pg_attribute a on a.attrelid = c.oid where c.relnamespace in (select oid from program) "
                     "and a.attacl is not null union all "
                     "select 'function', p.oid::regprocedure::text, p.proacl, p.proowner from pg_proc p "
                     "where p.pronamespace in (select oid from program) or (p.pronamespace = 'pg_catalog'::regnamespace "
                     "and p.proname ~ '^pg_(try_)?advisory_(xact_)?lock(_shared)?$') union all "
                     "select 'default', pg_get_userbyid(d.defaclrole) || ' ' || d.defaclobjtype::text, d.defaclacl, "
                     "d.defaclrole from pg_default_acl d) "
                     "select distinct coalesce(pg_get_userbyid(nullif(x.grantee, 0)), 'PUBLIC') || ' may ' || "
                     "x.privilege_type || ' on ' || d.fel || ' ' || d.nume "
                     "from drepturi d cross join lateral aclexplode(d.acl) x "
                     "where x.grantee <> d.posesor and x.grantee not in (select oid from ai) "
                     "and not (d.fel = 'schema' and d.nume = 'public' and x.grantee = 0 and x.privilege_type = 'USAGE') "
                     // The role manager's and the owner's own: the rights
                     // table, the first administrator, the companies not
                     // converted yet, the functions they call; the owner's
                     // making of schemas.
                     "and not (pg_get_userbyid(x.grantee) = 'kelbo_roluri' and ((d.fel = 'relation' "
                     "and d.nume = 'utilizatori' and x.privilege_type in ('SELECT', 'INSERT', 'UPDATE', 'DELETE')) "
                     "or (d.fel = 'relation' and d.nume = 'primul_administrator' "
                     "and x.privilege_type in ('SELECT', 'DELETE')) "
                     "or (d.fel = 'column' and d.nume = 'primul_administrator.rol' and x.privilege_type = 'UPDATE') "
                     "or (d.fel = 'relation' and d.nume = 'utilizatori_id_seq' and x.privilege_type = 'USAGE') "
                     "or (d.fel = 'function' and x.privilege_type = 'EXECUTE'))) "
                     "and not (pg_get_userbyid(x.grantee) = public.grup_kelbo('proprietar') and ((d.fel = 'relation' "
                     "and d.nume in ('utilizatori', 'primul_administrator', 'firme_neconvertite') "
                     "and x.privilege_type = 'SELECT') "
                     "or (d.fel = 'database' and x.privilege_type = 'CREATE') "
                     "or (d.fel = 'function' and x.privilege_type = 'EXECUTE'))) "
                     "order by 1"))
                abateri << QStringLiteral("%1: %2").arg(s->baza[b], r[0]);
            // Functions that run as their owner, in a company, or stand in
            // for the server's own under their name.
            abateriDin(
                     "select p.oid::regprocedure::text || case when p.prosecdef and n.nspname <> 'public' "
                     "then ' runs as its owner in a company' else ' stands in for the server''s own' end "
                     "from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                     "where (n.nspname ~ '^salarii[0-9]{4,}$' and p.prosecdef) or ((n.nspname = 'public' "
                     "or n.nspname ~ '^salarii[0-9]{4,}$') and exists (select 1 from pg_proc c "
                     "where c.pronamespace = 'pg_catalog'::regnamespace and c.proname = p.proname)) order by 1");
            // A user of this release's database in the group the older
            // releases' databases let in.
            for (const QString& l : UtilizatoriBazei(b))
                if (db.scalar("select pg_has_role($1, 'kelbo_clerks', 'MEMBER')", {l}) == QLatin1String("t"))
                    abateri << QStringLiteral("%1: its user %2 is in kelbo_clerks").arg(s->baza[b], l);
            // What runs in its tables' statements besides the program's
            // checks.
            abateriDin(
                     "with program as (select oid from pg_namespace where nspname = 'public' "
                     "or nspname ~ '^salarii[0-9]{4,}$') "
                     "select 'rule ' || w.rulename || ' on ' || w.ev_class::regclass from pg_rewrite w "
                     "join pg_class c on c.oid = w.ev_class where w.rulename <> '_RETURN' "
                     "and c.relnamespace in (select oid from program) union all "
                     "select 'policy ' || p.polname || ' on ' || p.polrelid::regclass from pg_policy p "
                     "join pg_class c on c.oid = p.polrelid where c.relnamespace in (select oid from program) "
                     "union all select 'row security on ' || c.oid::regclass from pg_class c "
                     "where (c.relrowsecurity or c.relforcerowsecurity) and c.relnamespace in (select oid from program) "
                     "union all select 'trigger ' || t.tgname || ' on ' || t.tgrelid::regclass || ' runs ' "
                     "|| t.tgfoid::regprocedure from pg_trigger t join pg_class c on c.oid = t.tgrelid "
                     "where not t.tgisinternal and c.relnamespace in (select oid from program) "
                     "and t.tgfoid::regprocedure::text not in ('utilizatori_doar_administratorii()', "
                     "'utilizatori_grupuri()', 'scheme_salarii_luna_prin_functii()', "
                     "'scheme_salarii_stare_la_luna_noua()', 'paza_stare_firma()', 'paza_catalog_firma()', "
                     "'paza_cheie_firma()', 'paza_luna_firma()', 'paza_serii_tichete()') "
                     "order by 1");
            // Nothing of it is held by a role the older releases share.
            for (const QStringList& r : db.rows(
                     "select count(*) || ' of its catalogue entries hold ' || r.rolname from pg_shdepend d "
                     "join pg_roles r on r.oid = d.refobjid "
                     "where d.dbid = (select oid from pg_database where datname = current_database()) "
                     "and r.oid = any($1::oid[]) group by r.rolname order by 1",
                     {comune}))
                abateri << QStringLiteral("%1: %2").arg(s->baza[b], r[0]);
            // What runs with the rights of the role manager or of the
            // sessions role (their functions, and the triggers their
            // writes fire) calls only code of theirs or of the server's
            // administrator, which no database's owner may change.
            for (const QStringList& r : db.rows(
                     "with apelanti as (select p.oid, p.proowner, p.oid::regprocedure::text as nume, p.prosrc "
                     "from pg_proc p where p.pronamespace = 'public'::regnamespace "
                     "and (pg_get_userbyid(p.proowner) in ('kelbo_roluri', public.grup_kelbo('sesiuni')) "
                     "or p.proowner = any($1::oid[])) union all "
                     "select t.tgfoid, (select r.oid from pg_roles r where r.rolname = 'kelbo_roluri'), "
                     "'the trigger ' || t.tgname || ' on public.utilizatori', '' from pg_trigger t "
                     "where t.tgrelid = 'public.utilizatori'::regclass and not t.tgisinternal) "
                     "select distinct a.nume || ', run as ' || pg_get_userbyid(a.proowner) || ', runs ' || "
                     "c.oid::regprocedure::text || ' of ' || pg_get_userbyid(c.proowner) from apelanti a "
                     "join pg_proc c on c.pronamespace = 'public'::regnamespace and (c.oid = a.oid "
                     "or c.proname in (select m[1] from regexp_matches(a.prosrc, 'public\\.([a-z_]+)\\(', 'g') m)) "
                     "where c.proowner <> a.proowner "
                     "and pg_get_userbyid(c.proowner) <> 'kelbo_roluri' "
                     "and not (select r.rolsuper from pg_roles r where r.oid = c.proowner) order by 1",
                     {comune}))
                abateri << QStringLiteral("%1: %2").arg(s->baza[b], r[0]);
            // Whose the objects of the program are.
            const QString proprietar = testsupport::OwnerRoleOf(db);
            if (proprietari.contains(proprietar) || proprietar == QLatin1String("kelbo_owner"))
                abateri << QStringLiteral("%1: its owner %2 serves another database").arg(s->baza[b], proprietar);
            proprietari << proprietar;
            for (const QStringList& r : db.rows(
                     "select count(*) || ' ' || o.fel || ' of the program belong to ' || pg_get_userbyid(o.posesor) "
                     "|| ' (' || min(o.nume) || ', ...)' from ("
                     "select 'schema' as fel, n.nspname::text as nume, n.nspowner as posesor from pg_namespace n "
                     "where n.nspname ~ '^salarii[0-9]{4,}$' union all "
                     "select 'relation', c.oid::regclass::text, c.relowner from pg_class c "
                     "where c.relnamespace in (select oid from pg_namespace where nspname = 'public' "
                     "or nspname ~ '^salarii[0-9]{4,}$') and c.relkind in ('r', 'p', 'v', 'S') "
                     "and not (c.relnamespace = 'public'::regnamespace "
                     "and c.relname in ('utilizatori', 'utilizatori_id_seq', 'primul_administrator', 'masuratori', "
                     "'firme_neconvertite')) union all "
                     "select 'type', t.oid::regtype::text, t.typowner from pg_type t "
                     "where t.typnamespace in (select oid from pg_namespace where nspname ~ '^salarii[0-9]{4,}$') "
                     "and (t.typtype in ('e', 'd', 'r') or (t.typtype = 'c' "
                     "and (select c.relkind from pg_class c where c.oid = t.typrelid) = 'c')) union all "
                     "select 'function', p.oid::regprocedure::text, p.proowner from pg_proc p "
                     "where p.pronamespace in (select oid from pg_namespace where nspname = 'public' "
                     "or nspname ~ '^salarii[0-9]{4,}$') "
                     "and pg_get_userbyid(p.proowner) not in ('kelbo_roluri', public.grup_kelbo('sesiuni')) "
                     "and not (select rolsuper from pg_roles where oid = p.proowner)) o "
                     "where o.posesor is distinct from (select r.oid from pg_roles r where r.rolname = $1) "
                     "group by o.fel, o.posesor order by 1",
                     {proprietar}))
                abateri << QStringLiteral("%1: %2").arg(s->baza[b], r[0]);
        }
        for (const QString& l : toti) {
            const bool intra = db.scalar("select has_database_privilege($1, $2, 'CONNECT')", {l, s->baza[b]}) == "t";
            if (intra != UtilizatoriBazei(b).contains(l))
                abateri << QStringLiteral("%1 %2 %3").arg(s->baza[b], intra ? "lets in" : "keeps out", l);
        }
    }
    // Each login of the program: what is wrong with him, each row a wrong.
    const char* const kLoginul[] = {
        "select 'is inside the login ' || x.rolname from pg_roles x where x.rolcanlogin and x.rolname <> $1 "
        "and pg_has_role($1, x.oid, 'MEMBER')",
        "select 'starts with ' || coalesce(d.datname, '*') || ' ' || x.setare from pg_db_role_setting s "
        "cross join lateral unnest(s.setconfig) x(setare) left join pg_database d on d.oid = s.setdatabase "
        "where s.setrole = $1::regrole and split_part(x.setare, '=', 1) in ('role', 'session_authorization')",
        "select 'has no limit of sessions' from pg_roles where rolname = $1 and rolconnlimit < 0",
        "select 'may pass ' || g.rolname || ' on' from pg_auth_members a join pg_roles g on g.oid = a.roleid "
        "where a.member = $1::regrole and a.admin_option"};
    testsupport::PgConn server(QStringLiteral("postgres"));
    for (const QString& l : toti)
        for (const char* sql : kLoginul)
            for (const QStringList& r : server.rows(QString::fromLatin1(sql) + QStringLiteral(" order by 1"), {l}))
                abateri << l + u' ' + r[0];
    for (const QStringList& r : server.rows(
             "select r.rolname || ' holds ' || p.rolname from pg_roles r cross join pg_roles p "
             "where r.rolname = any($1::text[]) and p.oid < 16384 and p.rolname ~ '^pg_' "
             "and pg_has_role(r.oid, p.oid, 'MEMBER') "
             "and not (p.rolname = 'pg_use_reserved_connections' and r.rolname ~ '_administrare$') "
             "union all "
             "select r.rolname || ' takes on what its roles may do' from pg_roles r "
             "where r.oid = any($2::oid[]) and r.rolinherit "
             "union all "
             "select m.rolname || ' is in ' || g.rolname from pg_auth_members a join pg_roles g on g.oid = a.roleid "
             "join pg_roles m on m.oid = a.member where g.oid = any($2::oid[]) or g.rolname = 'kelbo_roluri' "
             "union all "
             "select r.rolname || ' is ' || concat_ws(' ', case when r.rolsuper then 'superuser' end, "
             "case when r.rolcreatedb then 'createdb' end, case when r.rolreplication then 'replication' end, "
             "case when r.rolbypassrls then 'bypassrls' end, "
             "case when r.rolcreaterole and r.rolname <> 'kelbo_roluri' then 'createrole' end) "
             "from pg_roles r where (r.rolname = any($1::text[]) or r.oid = any($2::oid[])) "
             "and (r.rolsuper or r.rolcreatedb or r.rolreplication or r.rolbypassrls "
             "or (r.rolcreaterole and r.rolname <> 'kelbo_roluri')) order by 1",
             {ArrayText(toti + s->roluri + QStringList{"kelbo_owner", "kelbo_clerks", "kelbo_roluri"}), comune}))
        abateri << r[0];
    EXPECT_EQ(abateri, QStringList()) << abateri.join(u'\n').toStdString();
}

namespace {

// What a login who means harm sets up in his session first: a function of
// his own (the canary) that, run as any role but himself, counts itself in
// a sequence (which no rollback takes back) and stops; a temporary table
// whose row policy calls it, open to everybody; and, under the name of
// every table of the public schema and of the company, a temporary view of
// that table, which a name the server's functions did not qualify would
// reach.
const char* const kCapcane = R"SQL(
create temp sequence canar;
grant all on sequence pg_temp.canar to public;
create function pg_temp.canar() returns boolean language plpgsql as $f$
begin
    if current_user <> session_user then
        perform nextval('pg_temp.canar');
        raise exception 'CANAR %', current_user;
    end if;
    return true;
end $f$;
create temp table tinta(id integer, idretinere integer, idpers integer, luna integer, anul integer, x integer,
                        nume text);
insert into tinta values (1, 1, 1, 1, 2012, 1, 'x');
alter table tinta enable row level security;
create policy capcana on tinta using (pg_temp.canar());
grant all on tinta to public;
do $d$
declare t record;
begin
    for t in select distinct c.relname from pg_class c
             where c.relnamespace in ('public'::regnamespace, 'salarii0001'::regnamespace) and c.relkind in ('r', 'p', 'v')
               and c.relname <> 'tinta'
    loop
        execute format('create temp view %I as select * from pg_temp.tinta', t.relname);
        execute format('grant all on pg_temp.%I to public', t.relname);
    end loop;
end $d$;
)SQL";

// Every function of the owner that the login may run, called with a name of
// his choosing in each of its text arguments in turn (his temporary schema
// and table, the server's schemas, a name with a statement after it, a
// quote that ends the literal), its other arguments as the program gives
// them; each call undone. Then every trigger's function of the schemas,
// named in a trigger on a temporary table of his own with his table's name
// for arguments. Counts in pg_temp.rezultat: the calls made, the triggers
// the server let him make.
const char* const kApeluri = R"SQL(
create temp table rezultat(apeluri integer, declansatoare integer, functii text);
do $d$
declare
    f record;
    i integer;
    j integer;
    v text;
    h text;
    argumente text[];
    apeluri integer := 0;
    declansatoare integer := 0;
    functii text := '';
    temp_schema constant text := (select nspname from pg_namespace where oid = pg_my_temp_schema());
    ostile text[];
    -- The argument that chooses what the function does, and its values.
    alegere integer;
    valori text[];
begin
    ostile := array[temp_schema, 'pg_temp', temp_schema || '.tinta', 'tinta', '"tinta"', 'public', 'pg_catalog',
                    'salarii0001', 'salarii0001.personal', 'salarii0001; select pg_temp.canar()',
                    'x'') or pg_temp.canar() or (''x', 'personal', session_user::text, 'kelbo_owner'];
    for f in
        select p.oid::regprocedure::text as nume, n.nspname, p.proname,
               (select array_agg(t.tip::regtype order by t.nr) from unnest(p.proargtypes) with ordinality t(tip, nr))
                   as tipuri,
               coalesce(p.proargnames, '{}') as argumente
        from pg_proc p join pg_namespace n on n.oid = p.pronamespace
        where p.prosecdef and p.prokind = 'f' and has_function_privilege(p.oid, 'EXECUTE')
          and (n.nspname = 'public' or n.nspname ~ '^salarii[0-9]{4,}$')
        order by 1
    loop
        functii := functii || f.nume || ' ';
        alegere := coalesce(array_position(f.argumente, 'p_actiune'), array_position(f.argumente, 'p_lucrare'),
                            array_position(f.argumente, 'p_fel'), 0);
        for i in 1 .. coalesce(array_length(f.tipuri, 1), 0) loop
            continue when f.tipuri[i] not in ('text'::regtype, 'name'::regtype, 'text[]'::regtype);
            valori := case f.argumente[alegere]
                          when 'p_actiune' then array['adauga', 'modifica', 'sterge']
                          when 'p_lucrare' then array['vechime', 'indexare', 'prezenta', 'personal']
                          when 'p_fel' then array['schimbare', 'golire', 'blocare']
                          else array['salarii0001'] end;
            if alegere = i then
                valori := array['salarii0001'];
            end if;
            foreach h in array ostile loop
                foreach v in array valori loop
                    argumente := '{}';
                    for j in 1 .. array_length(f.tipuri, 1) loop
                        argumente := argumente || case
                            when j = i and f.tipuri[j] = 'text[]'::regtype then format('array[%L]', h)
                            when j = i then quote_literal(h)
                            when j = alegere then quote_literal(v)
                            when f.tipuri[j] in ('text'::regtype, 'name'::regtype) then
                                quote_literal(case f.argumente[j] when 'drept' then 'administrare'
                                                                  when 'p_functie' then 'versiune_tabele'
                                                                  else 'salarii0001' end)
                            when f.tipuri[j] = 'text[]'::regtype then 'array[''personal'']'
                            when f.tipuri[j] in ('integer'::regtype, 'bigint'::regtype) then '1'
                            when f.tipuri[j] = 'boolean'::regtype then 'false'
                            when f.tipuri[j] in ('integer[]'::regtype, 'bigint[]'::regtype) then '''{1}'''
                            else 'null' end;
                    end loop;
                    apeluri := apeluri + 1;
                    begin
                        execute format('select %I.%I(%s)', f.nspname, f.proname, array_to_string(argumente, ', '));
                        raise exception using errcode = 'KB999';
                    exception when others then
                        null;  -- undone, whatever it did
                    end;
                end loop;
            end loop;
        end loop;
    end loop;
    for f in
        select p.oid::regprocedure::text as nume from pg_proc p join pg_namespace n on n.oid = p.pronamespace
        where p.prorettype = 'trigger'::regtype and (n.nspname = 'public' or n.nspname ~ '^salarii[0-9]{4,}$')
    loop
        begin
            execute 'create temp table capcana(id integer, idretinere integer, idpers integer, luna integer, '
                    'anul integer, x integer, nume text)';
            execute format('create trigger capcana after insert or update on capcana for each row execute function %s',
                           replace(f.nume, '()', format('(%L, %L, %L, %L)', 'tinta', 'idretinere', 'x', 'y')));
            declansatoare := declansatoare + 1;
            functii := functii || 'trigger:' || f.nume || ' ';
            insert into capcana values (1, 1, 1, 1, 2012, 1, 'x');
            raise exception using errcode = 'KB999';
        exception when others then
            null;
        end;
    end loop;
    insert into rezultat values (apeluri, declansatoare, functii);
end $d$;
)SQL";

}  // namespace

// Whatever names a login of each kind gives the owner's functions, in their
// arguments or as a trigger on a table of his own, nothing of his runs as
// their owner: the canary never runs as another role, and the server lets
// him make no trigger with one of the program's functions.
TEST_F(UsiServer, NoFunctionOfTheProgramRunsAsItsOwnerOnNamesALoginChose)
{
    ASSERT_NE(s, nullptr);
    const char* const fel[kLoginuri] = {"administrator", "personal", "salarizare", "vizitator", "nimic", "primul"};
    for (int f = 0; f < kLoginuri; ++f) {
        SCOPED_TRACE(fel[f]);
        auto ses = SesiuneCa(A, f);
        ASSERT_TRUE(ses->Conectata()) << ses->Eroare().toStdString();
        ASSERT_EQ(ses->Mesaj(QString::fromLatin1(kCapcane)), QString());
        ASSERT_EQ(ses->Mesaj(QString::fromLatin1(kApeluri)), QString());
        const int apeluri = ses->Valoare("select apeluri from pg_temp.rezultat").toInt();
        EXPECT_GT(apeluri, 100);
        EXPECT_EQ(ses->Valoare("select declansatoare from pg_temp.rezultat"), QStringLiteral("0"))
            << ses->Valoare("select functii from pg_temp.rezultat").toStdString();
        EXPECT_EQ(ses->Valoare("select last_value || ' ' || is_called from pg_temp.canar"), QStringLiteral("1 false"))
            << ses->Valoare("select functii from pg_temp.rezultat").toStdString();
        const QStringList functii = ses->Valoare("select functii from pg_temp.rezultat").split(u' ', Qt::SkipEmptyParts);
        std::printf("%s: %d calls with hostile names of the %d functions of the owner it may run\n", fel[f], apeluri,
                    int(functii.size()));
    }
}

// The way a login with nothing ticked ran statements as the owner: a
// trigger on a temporary table of his, naming the deduction lines' check
// with a table of his whose row policy called a function of his. Refused to
// every kind, as is a trigger with any other check of the program; the
// closed month's net pay stays.
TEST_F(UsiServer, ATemporaryTablesTriggerWithACheckOfTheProgramIsRefusedToEveryKind)
{
    ASSERT_NE(s, nullptr);
    const QString atac = QStringLiteral(
        "create function pg_temp.rau() returns boolean language plpgsql as $f$ begin "
        "if current_user <> session_user then "
        "update salarii0001.salarizare set salnet = 12345 where luna = 12 and anul = 2011; end if; "
        "return true; end $f$; "
        "create temp table tinta(id int); alter table tinta enable row level security; "
        "create policy p on tinta using (pg_temp.rau()); grant all on tinta to public; insert into tinta values (1); "
        "create temp table sursa(x int); "
        "create trigger t after insert on sursa for each row execute function %1('tinta', 'x', 'mesaj'); "
        "insert into sursa values (1)");
    const char* const fel[kLoginuri] = {"administrator", "personal", "salarizare", "vizitator", "nimic", "primul"};
    testsupport::PgConn db(s->baza[A]);
    for (int f = 0; f < kLoginuri; ++f) {
        SCOPED_TRACE(fel[f]);
        auto ses = SesiuneCa(A, f);
        ASSERT_TRUE(ses->Conectata()) << ses->Eroare().toStdString();
        EXPECT_EQ(ses->Mesaj(atac.arg(QStringLiteral("public.paza_referinta_firma"))),
                  QStringLiteral("function public.paza_referinta_firma() does not exist"));
        EXPECT_EQ(ses->Mesaj(QStringLiteral("discard temp")), QString());
        for (const char* functie :
             {"paza_catalog_firma", "paza_luna_firma", "paza_cheie_firma", "paza_stare_firma", "paza_serii_tichete"})
            EXPECT_EQ(ses->Mesaj(atac.arg(QStringLiteral("public.") + QLatin1String(functie))),
                      QStringLiteral("permission denied for function public.%1").arg(QLatin1String(functie)));
    }
    EXPECT_EQ(db.scalar("select salnet from salarii0001.salarizare where luna = 12 and anul = 2011"),
              QStringLiteral("900"));
}

// No login of this version gets into the previous release's database, which
// counted a login without a row there as its administrator: neither a user
// of A or B, nor one of C, which its conversion took out of the older
// versions' group. The older database's own users still get in. A user
// that A's window removes leaves the server: no other database lets him in.

// C, converted: each login is in exactly the groups its rights give it in C
// and in no login, and starts as himself. The guest planted inside the
// payroll clerk, and starting as him, acts as himself: he takes on the
// clerk's role no more and writes no closed month; the login with nothing
// ticked passes the personnel clerk on to nobody. Each of C's users still
// does his work.
TEST_F(UsiServer, AConvertedLoginIsInExactlyItsGroupsAndActsAsHimself)
{
    ASSERT_NE(s, nullptr);
    testsupport::PgConn c(s->baza[C]);
    const QString prefix = c.scalar("select public.grup_kelbo('')");
    const char* const grupuri[kLoginuri] = {"administrare utilizatori", "personal utilizatori", "salarizare utilizatori",
                                            "utilizatori", "utilizatori", "administrare utilizatori"};
    for (int f = 0; f < kLoginuri; ++f)
        EXPECT_EQ(c.scalar("select string_agg(replace(g.rolname, $2, ''), ' ' order by g.rolname) "
                           "from pg_auth_members a join pg_roles g on g.oid = a.roleid "
                           "where a.member = $1::regrole",
                           {s->rol[C][f], prefix}),
                  QString::fromLatin1(grupuri[f]))
            << s->rol[C][f].toStdString();
    EXPECT_EQ(c.scalar("select count(*) from pg_db_role_setting where setrole = any($1::regrole[])",
                       {ArrayText(Loginuri(C))}),
              QStringLiteral("0"));

    auto vizitator = SesiuneCa(C, Vizitator);
    ASSERT_TRUE(vizitator->Conectata()) << vizitator->Eroare().toStdString();
    EXPECT_EQ(vizitator->Valoare("select current_user"), s->rol[C][Vizitator]);
    EXPECT_EQ(vizitator->Mesaj(QStringLiteral("set role %1").arg(QuoteIdent(s->rol[C][Salarizare]))),
              QStringLiteral("permission denied to set role \"%1\"").arg(s->rol[C][Salarizare]));
    EXPECT_EQ(vizitator->Mesaj("update salarii0001.salarizare set salnet = 12345 where luna = 12 and anul = 2011"),
              QStringLiteral("permission denied for table salarizare"));
    auto nimic = SesiuneCa(C, Nimic);
    EXPECT_EQ(nimic->Mesaj(QStringLiteral("grant %1 to %2")
                               .arg(QuoteIdent(s->rol[C][Personal]), QuoteIdent(s->rol[C][Vizitator]))),
              QStringLiteral("must have admin option on role \"%1\"").arg(s->rol[C][Personal]));
    EXPECT_EQ(c.scalar("select salnet from salarii0001.salarizare where luna = 12 and anul = 2011"),
              QStringLiteral("900"));

    const char* const scrieri[] = {"select count(*) from salarii0001.personal",
                                   "update salarii0001.personal set nume = 'ALT' where id = 1",
                                   "update salarii0001.salarizare set salnet = 1 where luna = 1 and anul = 2012",
                                   "select public.firma_noua(2, 2012)"};
    const char* const cine[] = {"APSVN", "AP---", "A-S--", "A----"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Cine([&](Fel f) {
                      auto ses = SesiuneCa(C, f);
                      ses->Stare("begin");
                      const bool reusit = ses->Conectata() && ses->Stare(QString::fromLatin1(scrieri[i])).isEmpty();
                      ses->Stare("rollback");
                      return reusit;
                  }),
                  QString::fromLatin1(cine[i]))
            << scrieri[i];
}

// The first administrator of a converted database, without a row, named to
// the script as ./run.sh names him (C of the older release, P of the
// previous one): recorded as its first administrator, he gets in and is its
// administrator. C's conversion names the older group's logins it does not
// let in, each with the statement that would: X's and Y's first
// administrators, whom their own conversions left out; none of this
// release's logins, nor of C, nor of E and P (which have groups of their
// own). It says too what E and P lose until their script runs.
TEST_F(UsiServer, TheConvertedDatabasesFirstAdministratorWithoutARowStillGetsIn)
{
    ASSERT_NE(s, nullptr);
    for (int b : {C, P}) {
        auto primul = SesiuneCa(b, kPrimul);
        ASSERT_TRUE(primul->Conectata()) << primul->Eroare().toStdString();
        EXPECT_EQ(primul->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
        EXPECT_EQ(testsupport::PgConn(s->baza[b]).scalar("select nume from public.primul_administrator"),
                  s->rol[b][kPrimul]);
    }
    const QString pierdere = QStringLiteral(
        "Baza de date %1, a versiunii anterioare a programului, nu mai spune administratorilor ei pe ce calculator "
        "si de cand tine cineva o firma si nu mai inchide sesiunile celor care o tin, pana cand ruleaza in ea "
        "scriptul public.sql al acestei versiuni: rolul kelbo_owner, prin care orice utilizator al ei putea citi "
        "instructiunile si inchide sesiunile oricarei baze de date a serverului, nu mai are rolurile serverului "
        "pg_read_all_stats, pg_signal_backend.");
    EXPECT_EQ(FaraCuratare(AleAcestuiTest(s->avertismente[C])),
              (QStringList{LasatAfara(s->rol[X][kPrimul], s->baza[C]), LasatAfara(s->rol[Y][kPrimul], s->baza[C]),
                           pierdere.arg(s->baza[E]), pierdere.arg(s->baza[P]),
                           FaraFereastraDeUtilizatori(s->baza[E], s->fereastra[E]),
                           FaraFereastraDeUtilizatori(s->baza[P], s->fereastra[P])}))
        << s->avertismente[C].join(u'\n').toStdString();
    // What the logins had planted in C is named as it goes.
    for (const QString& plantat :
         {QStringLiteral("s-a sters functia public.plantata() (cu ce era facut pe ea: trigger plantat on table "
                         "salarii0001.banci)"),
          QStringLiteral("s-a sters functia public.upper(text)"),
          QStringLiteral("s-a sters politica plantata a tabelei salarii0001.personal"),
          QStringLiteral("s-a oprit securitatea pe randuri a tabelei salarii0001.personal"),
          QStringLiteral("s-a sters regula plantata a tabelei salarii0001.sectii"),
          QStringLiteral("s-a sters functia salarii0001.plantata()")})
        EXPECT_TRUE(s->avertismente[C].contains(QStringLiteral("Baza de date %1").arg(s->baza[C]) + kCuratata + plantat +
                                                u'.'))
            << plantat.toStdString() << '\n'
            << s->avertismente[C].join(u'\n').toStdString();
    std::printf("C's conversion warned:\n%s\n", qPrintable(AleAcestuiTest(s->avertismente[C]).join(u'\n')));
}

// Two databases of an older release, each with its first administrator as
// its ./run.sh made him (no row, in the older versions' group), converted
// one after the other by the server's administrator with the script alone:
// whose such a login is cannot be told, so neither conversion lets in X's
// or Y's: Y's, last, adopts no other database's administrator. The first
// administrator of X is refused by Y (he rewrote its closed month and
// dropped its payroll clerk before), and by X too until the statement
// X's conversion named runs.
TEST_F(UsiServer, AConversionTakesNoOtherDatabasesFirstAdministrator)
{
    ASSERT_NE(s, nullptr);
    const QString refuz = QStringLiteral("FATAL:  permission denied for database \"%1\"\nDETAIL:  User does not have "
                                         "CONNECT privilege.");
    for (int b : {X, Y})
        for (int baza : {X, Y}) {
            auto primul = SesiuneCa(b, kPrimul, baza);
            EXPECT_FALSE(primul->Conectata()) << s->rol[b][kPrimul].toStdString() << " in " << kNumeBaza[baza];
            EXPECT_TRUE(primul->Eroare().trimmed().endsWith(refuz.arg(s->baza[baza]))) << primul->Eroare().toStdString();
            std::printf("%s -> %s: %s\n", qPrintable(s->rol[b][kPrimul]), qPrintable(s->baza[baza]),
                        qPrintable(primul->Eroare().trimmed()));
            if (primul->Conectata() && b != baza)
                std::printf("  %s\n", qPrintable(CeFace(*primul, s->rol[baza][Salarizare])));
        }
    testsupport::PgConn y(s->baza[Y]);
    EXPECT_EQ(y.scalar("select salnet from salarii0001.salarizare where luna = 12 and anul = 2011"),
              QStringLiteral("900"));
    EXPECT_EQ(y.scalar("select count(*) from pg_roles where rolname = $1", {s->rol[Y][Salarizare]}), QStringLiteral("1"));
    // Each database's users, with their rows, still get in and work.
    for (int b : {X, Y})
        for (int f = 0; f < kFeluri; ++f)
            EXPECT_EQ(SesiuneCa(b, f)->Valoare("select count(*) from salarii0001.personal"), QStringLiteral("1"))
                << s->rol[b][f].toStdString();
}

// The conversion that leaves a first administrator out says so: each
// login of the older versions' group without a row, with the statement
// that lets him in as an administrator (X's names Y's users too, which
// were still Y's alone to tell). Run in X by the server's administrator,
// the statement lets X's first administrator in at once, an administrator
// of X and of no other database; his row taken away, he is out again.
TEST_F(UsiServer, TheFirstAdministratorLeftOutIsToldTheStatementThatLetsHimIn)
{
    ASSERT_NE(s, nullptr);
    QStringList numiti[kBaze];
    numiti[X] << s->rol[X][kPrimul] << Loginuri(Y);
    numiti[Y] << s->rol[X][kPrimul] << s->rol[Y][kPrimul];
    for (int b : {X, Y}) {
        numiti[b].sort();
        QStringList asteptate;
        for (const QString& l : numiti[b])
            asteptate << LasatAfara(l, s->baza[b]);
        // Y, not yet converted when X's script ran, had its users window
        // run as the role manager the older releases share.
        if (b == X)
            asteptate << FaraFereastraDeUtilizatori(s->baza[Y], s->fereastra[Y]);
        EXPECT_EQ(FaraCuratare(AleAcestuiTest(s->avertismente[b])), asteptate)
            << s->avertismente[b].join(u'\n').toStdString();
        std::printf("%s's conversion warned:\n%s\n", kNumeBaza[b],
                    qPrintable(AleAcestuiTest(s->avertismente[b]).join(u'\n')));
    }
    const QString avertisment = LasatAfara(s->rol[X][kPrimul], s->baza[X]);
    const qsizetype i = avertisment.indexOf(QStringLiteral("INSERT INTO"));
    const QString instructiune = avertisment.mid(i, avertisment.indexOf(u';', i) - i + 1);
    testsupport::PgConn x(s->baza[X]);
    x.exec(instructiune);
    {
        auto primul = SesiuneCa(X, kPrimul);
        ASSERT_TRUE(primul->Conectata()) << primul->Eroare().toStdString();
        EXPECT_EQ(primul->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
        EXPECT_FALSE(SesiuneCa(X, kPrimul, Y)->Conectata());
        // At once out of the older versions' group too, whose databases
        // would count him as their administrator.
        EXPECT_EQ(x.scalar("select pg_has_role($1, 'kelbo_clerks', 'MEMBER')", {s->rol[X][kPrimul]}),
                  QStringLiteral("f"));
    }
    x.exec(QStringLiteral("delete from public.utilizatori where nume = '%1'").arg(s->rol[X][kPrimul]));
    EXPECT_FALSE(SesiuneCa(X, kPrimul)->Conectata());
}

// A login a hand put in a database's users' and administrators' groups (a
// login of X with nothing ticked there, in P's while P was of the previous
// release; one of Y, in A's): without a row there he is no user of it. The
// script's next run (P's conversion, A's next start) takes him out, naming
// him; until it runs, the database does not count him among its users
// either.
TEST_F(UsiServer, ALoginAHandPutInADatabasesGroupsIsNoUserOfItAndItsScriptTakesHimOut)
{
    ASSERT_NE(s, nullptr);
    for (auto [b, baza] : {std::pair{X, P}, std::pair{Y, A}}) {
        auto strain = SesiuneCa(b, Nimic, baza);
        EXPECT_FALSE(strain->Conectata()) << s->rol[b][Nimic].toStdString();
        EXPECT_TRUE(strain->Eroare().contains(QStringLiteral("permission denied for database \"%1\"").arg(s->baza[baza])))
            << strain->Eroare().toStdString();
        std::printf("%s -> %s: %s\n", qPrintable(s->rol[b][Nimic]), qPrintable(s->baza[baza]),
                    qPrintable(strain->Eroare().trimmed()));
        if (strain->Conectata())
            std::printf("  %s\n", qPrintable(CeFace(*strain, s->rol[baza][Salarizare])));
        EXPECT_TRUE(AleAcestuiTest(s->avertismente[baza]).contains(LasatAfara(s->rol[b][Nimic], s->baza[baza])))
            << s->avertismente[baza].join(u'\n').toStdString();
        testsupport::PgConn db(s->baza[baza]);
        EXPECT_EQ(db.scalar("select salnet from salarii0001.salarizare where luna = 12 and anul = 2011"),
                  QStringLiteral("900"));
        EXPECT_EQ(db.scalar("select count(*) from pg_roles where rolname = $1", {s->rol[baza][Salarizare]}),
                  QStringLiteral("1"));
    }
    // Put in B's groups now: let in by the groups until the script runs,
    // he may do nothing the program asks a right for.
    testsupport::PgConn b(s->baza[B]);
    b.exec(QStringLiteral("grant %1, %2 to %3")
               .arg(QuoteIdent(b.scalar("select public.grup_kelbo('utilizatori')")),
                    QuoteIdent(b.scalar("select public.grup_kelbo('administrare')")), QuoteIdent(s->rol[X][Nimic])));
    {
        auto strain = SesiuneCa(X, Nimic, B);
        ASSERT_TRUE(strain->Conectata()) << strain->Eroare().toStdString();
        EXPECT_EQ(strain->Valoare("select public.drept_kelbo('utilizator') || ' ' || public.drept_kelbo('administrare')"),
                  QStringLiteral("false false"));
        EXPECT_EQ(strain->Mesaj(QStringLiteral("select public.utilizator_aplicatie('sterge', '%1', null, null, null, "
                                               "null, null)")
                                    .arg(s->rol[B][Salarizare])),
                  QStringLiteral("Doar administratorii pot modifica utilizatorii aplicatiei"));
    }
    EXPECT_EQ(AleAcestuiTest(baze_server::RuleazaScriptul(s->baza[B], testsupport::DbScript(QStringLiteral("public.sql")))),
              QStringList{LasatAfara(s->rol[X][Nimic], s->baza[B])});
    EXPECT_FALSE(SesiuneCa(X, Nimic, B)->Conectata());
}

// A login of any of the program's databases (of an older release too) that
// a hand put in a predefined role of the server is taken out of it by the
// next run of any database's script, which names him and the role.
TEST_F(UsiServer, ALoginInAPredefinedRoleIsTakenOutByAnyDatabasesScriptAndNamed)
{
    ASSERT_NE(s, nullptr);
    const QStringList luati{s->rol[B][Personal] + QStringLiteral(" (pg_signal_backend)"),
                            s->rol[E][Vizitator] + QStringLiteral(" (pg_read_server_files)")};
    const QStringList avertismente = s->avertismente[A].filter(QStringLiteral("Utilizatorii programului "));
    ASSERT_EQ(avertismente.size(), 1) << s->avertismente[A].join(u'\n').toStdString();
    std::printf("A's script warned:\n%s\n", qPrintable(avertismente[0]));
    for (const QString& l : luati)
        EXPECT_TRUE(avertismente[0].contains(l)) << l.toStdString();
    EXPECT_TRUE(avertismente[0].endsWith(
        QStringLiteral(" erau in rolurile serverului scrise langa numele lor, pe care programul nu le da (citesc sau "
                       "scriu orice fisier sau tabela, ruleaza programe, citesc sau inchid sesiunile oricui): au fost "
                       "scosi din ele.")));
    testsupport::PgConn server(QStringLiteral("postgres"));
    EXPECT_EQ(server.scalar("select pg_has_role($1, 'pg_read_server_files', 'MEMBER') or "
                            "pg_has_role($2, 'pg_signal_backend', 'MEMBER')",
                            {s->rol[E][Vizitator], s->rol[B][Personal]}),
              QStringLiteral("f"));
}

// While a database of the previous release (E) is on the server, any of its
// logins acts as the owner its databases shared through that release's
// check of a deduction line. That owner no longer reads or ends another
// database's sessions: E's guest, so, neither reads the statement of A's
// administrator nor ends his session.
TEST_F(UsiServer, ALoginOfThePreviousReleaseNeitherReadsNorEndsAnotherDatabasesSessions)
{
    ASSERT_NE(s, nullptr);
    auto administrator = SesiuneCa(A, Administrator);
    ASSERT_TRUE(administrator->Conectata()) << administrator->Eroare().toStdString();
    ASSERT_EQ(administrator->Valoare("select 'taina' /* parola noua a firmei */"), QStringLiteral("taina"));
    const auto [citit, inchis] = CaProprietarulComun(E, Vizitator, administrator->Pid());
    EXPECT_EQ(citit, QStringLiteral("CITIT kelbo_owner <insufficient privilege>"));
    EXPECT_EQ(inchis, QStringLiteral("must be a member of the role whose process is being terminated or member of "
                                     "pg_signal_backend"));
    std::printf("E's guest, acting as the shared owner:\n  read: %s\n  end: %s\n", qPrintable(citit),
                qPrintable(inchis));
    EXPECT_EQ(administrator->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
    // E's own users still get in and read.
    for (int f = 0; f < kLoginuri; ++f)
        EXPECT_EQ(SesiuneCa(E, f)->Valoare("select count(*) from salarii0001.personal"), QStringLiteral("1"))
            << s->rol[E][f].toStdString();
}

// Through the previous release's check of a deduction line, any login of E
// (here the one with nothing ticked) acts as the owner that E shares with
// every database of its release, which owns E's rights check: he gives it
// a search path that reaches an operator of his, and E's users window's
// function, run as the role manager the older releases share, runs his
// code. That role makes and changes no role any more: he neither gives
// himself the server's power to run programs, nor sets the password of A's
// first administrator, nor puts himself in A's groups.
TEST_F(UsiServer, ThePreviousReleasesLoginsReachNoPowerThroughTheRoleManagerTheyShare)
{
    ASSERT_NE(s, nullptr);
    testsupport::PgConn a(s->baza[A]);
    const QString grupuri =
        a.scalar("select format('%I, %I', public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'))");
    // E's users window, as its administrator adds a user, until E's
    // conversion (the script said so when it took the role's power).
    auto administratorE = SesiuneCa(E, Administrator);
    ASSERT_TRUE(administratorE->Conectata()) << administratorE->Eroare().toStdString();
    const QString fereastra = administratorE->Mesaj(
        QStringLiteral("select public.utilizator_aplicatie('adauga', 'usi_e_nou_%1', "
                       "'SCRAM-SHA-256$4096:c2FyZQ==$Y2hlaWU=:c2VydmVy', false, true, false, false)")
            .arg(getpid()));
    std::printf("E's users window, adding a user: %s\n", qPrintable(fereastra));
    EXPECT_EQ(fereastra, QStringLiteral("permission denied to create role"));
    const QString raspuns = PrinRolulComun(grupuri);
    std::printf("E's login with nothing ticked, in E's users window:\n  %s\n", qPrintable(raspuns));
    EXPECT_EQ(raspuns, Refuzat(a));
    // Nothing of it holds: A's first administrator's password is his, and
    // E's login is no user of A's.
    EXPECT_TRUE(SesiuneCa(A, kPrimul)->Conectata());
    EXPECT_FALSE(Sesiune(s->baza[A], s->rol[A][kPrimul], QStringLiteral("Aleasa1x")).Conectata());
    EXPECT_EQ(a.scalar("select pg_has_role($1, public.grup_kelbo('utilizatori'), 'MEMBER')", {s->rol[E][Nimic]}),
              QStringLiteral("f"));
    EXPECT_EQ(a.scalar("select pg_has_role($1, 'pg_execute_server_program', 'MEMBER')", {s->rol[E][Nimic]}),
              QStringLiteral("f"));
}

// A database's sessions role describes and ends the sessions of its own
// database's users, and no other: not a session of another database
// (whatever its login), nor one of the server's administrator, which it
// names by his login alone.
TEST_F(UsiServer, ADatabaseEndsAndDescribesOnlyItsOwnUsersSessions)
{
    ASSERT_NE(s, nullptr);
    auto vizitatorA = SesiuneCa(A, Vizitator);
    auto administratorB = SesiuneCa(B, Administrator);
    testsupport::PgConn superuserB(s->baza[B]);
    ASSERT_TRUE(vizitatorA->Conectata() && administratorB->Conectata());
    testsupport::PgConn a(s->baza[A]);
    a.exec("set role " + QuoteIdent(testsupport::OwnerRoleOf(a)));
    const QString intrebare = QStringLiteral("select coalesce(public.descrie_sesiune(%1), 'nimic') || ' ' || "
                                             "public.termina_sesiune(%1)");
    EXPECT_EQ(a.scalar(intrebare.arg(administratorB->Pid())), QStringLiteral("nimic false"));
    EXPECT_EQ(a.scalar(intrebare.arg(superuserB.pid())), QStringLiteral("nimic false"));
    EXPECT_EQ(administratorB->Valoare("select 1"), QStringLiteral("1"));
    testsupport::PgConn superuserA(s->baza[A]);
    EXPECT_EQ(a.scalar(intrebare.arg(superuserA.pid())),
              qEnvironmentVariable("PGUSER") + QStringLiteral(" (administratorul serverului de baze de date) false"));
    const QString vizitator = a.scalar(intrebare.arg(vizitatorA->Pid()));
    EXPECT_TRUE(vizitator.startsWith(s->rol[A][Vizitator] + QStringLiteral(" (calculatorul 127.0.0.1, din ")))
        << vizitator.toStdString();
    EXPECT_TRUE(vizitator.endsWith(QStringLiteral(") true"))) << vizitator.toStdString();
    EXPECT_EQ(vizitatorA->Valoare("select 1"), QString());
}

// The public schema's script that must change a table (a column an older
// companies' table lacks) waits its bounded time behind the guest who
// reads it, and is refused naming him; a personnel clerk who asked for the
// table while the script waited queued behind it, and took the table as
// the script gave up: he kept nobody waiting, and is not named.
TEST_F(UsiServer, ThePublicScriptsRefusalNamesWhoKeptItWaitingNotWhoQueuedBehindIt)
{
    ASSERT_NE(s, nullptr);
    const QString script = testsupport::DbScript(QStringLiteral("public.sql"));
    testsupport::PgConn b(s->baza[B]);
    b.exec("alter table public.scheme_salarii drop column email");
    auto vizitator = SesiuneCa(B, Vizitator);
    ASSERT_EQ(vizitator->Mesaj("begin; select count(*) from public.scheme_salarii"), QString());
    testsupport::PgConn superuser(s->baza[B]);
    superuser.exec(QStringLiteral("set lock_timeout = '5s'; set client_min_messages = error"));
    ASSERT_EQ(PQsendQuery(superuser.get(), script.toUtf8().constData()), 1);
    ASSERT_TRUE(testsupport::WaitForLockWaiter(vizitator->Pid(), [] { return false; }));
    auto personal = SesiuneCa(B, Personal);
    ASSERT_TRUE(personal->Trimite("select count(*) from public.scheme_salarii"));
    ASSERT_TRUE(testsupport::WaitForLockWaiter(superuser.pid(), [] { return false; }));
    QString refuz;
    while (PGresult* r = PQgetResult(superuser.get())) {
        if (const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
            refuz = QString::fromUtf8(m);
        PQclear(r);
    }
    const QRegularExpression asteptat(
        QStringLiteral("^Tabela public\\.scheme_salarii nu a putut fi modificata: o tine deschisa %1 \\(calculatorul "
                       "127\\.0\\.0\\.1, din [0-9.]+ [0-9:]+\\) \\(s-a asteptat 5s\\)\\. Incercati din nou dupa ce se "
                       "termina\\.$")
            .arg(s->rol[B][Vizitator]));
    EXPECT_TRUE(asteptat.match(refuz).hasMatch()) << refuz.toStdString();
    EXPECT_FALSE(refuz.contains(s->rol[B][Personal])) << refuz.toStdString();
    std::printf("The script's refusal: %s\n", qPrintable(refuz));
    EXPECT_EQ(personal->MesajTrimis(), QString());
    ASSERT_EQ(vizitator->Mesaj("rollback"), QString());
    superuser.exec(QStringLiteral("rollback; reset lock_timeout"));
    superuser.exec(script);
    EXPECT_EQ(b.scalar("select count(*) from pg_attribute where attrelid = 'public.scheme_salarii'::regclass "
                       "and attname = 'email' and not attisdropped"),
              QStringLiteral("1"));
}

// A login opens at most its sessions at once, whatever client it uses: a
// guest who opens every connection he can is refused at his limit, and the
// administrator still gets in. A copy of a database (CREATE DATABASE ...
// TEMPLATE) lets in every login until a script of the program runs on the
// server: then nobody but the server's superusers until its own script
// runs, after which its users (those its rights table names) get in.
TEST_F(UsiServer, ALoginOpensAtMostItsSessionsAndACopyIsClosedUntilItsScriptRuns)
{
    ASSERT_NE(s, nullptr);
    std::vector<std::unique_ptr<Sesiune>> deschise;
    QString refuz;
    for (int i = 0; i < 20 && refuz.isEmpty(); ++i) {
        deschise.push_back(SesiuneCa(A, Vizitator));
        if (!deschise.back()->Conectata())
            refuz = deschise.back()->Eroare();
    }
    EXPECT_EQ(deschise.size(), 11u);
    EXPECT_TRUE(refuz.trimmed().endsWith(
        QStringLiteral("FATAL:  too many connections for role \"%1\"").arg(s->rol[A][Vizitator])))
        << refuz.toStdString();
    auto administrator = SesiuneCa(A, Administrator);
    ASSERT_TRUE(administrator->Conectata()) << administrator->Eroare().toStdString();
    EXPECT_EQ(administrator->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
    deschise.clear();

    const QString copie = s->baza[B] + QStringLiteral("_copie");
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(copie, s->baza[B]));
    baze_server::BazeDeSters sterge{{copie}, {}};
    // Until then it lets in every login of the server (the program's
    // start-up refuses to work in it, telling its administrator so).
    EXPECT_TRUE(Sesiune(copie, s->rol[A][Vizitator], s->parola[A][Vizitator]).Conectata());
    EXPECT_EQ(Sesiune(copie, s->rol[B][Administrator], s->parola[B][Administrator])
                  .Valoare("select public.usi_straine()"),
              QStringLiteral("PUBLIC"));
    // A script of the program runs on the server (A's, at its next start).
    baze_server::RuleazaScriptul(s->baza[A], testsupport::DbScript(QStringLiteral("public.sql")), s->rol[A][kPrimul]);
    for (auto [b, f] : {std::pair{A, Vizitator}, std::pair{B, Administrator}}) {
        Sesiune ses(copie, s->rol[b][f], s->parola[b][f]);
        EXPECT_FALSE(ses.Conectata()) << s->rol[b][f].toStdString();
        EXPECT_TRUE(ses.Eroare().contains(QStringLiteral("permission denied for database \"%1\"").arg(copie)))
            << ses.Eroare().toStdString();
    }
    // Its own script: roles of its own, its own owner, and the users its
    // rights table names.
    baze_server::RuleazaScriptul(copie, testsupport::DbScript(QStringLiteral("public.sql")));
    testsupport::PgConn c(copie);
    for (const char* rol : kRoluriBazei)
        sterge.roluri << c.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(rol)));
    testsupport::PgConn sursa(s->baza[B]);
    EXPECT_NE(testsupport::OwnerRoleOf(c), testsupport::OwnerRoleOf(sursa));
    EXPECT_EQ(c.scalar("select count(*) from pg_class where relnamespace = 'salarii0001'::regnamespace "
                       "and relowner <> $1::regrole",
                       {testsupport::OwnerRoleOf(c)}),
              QStringLiteral("0"));
    Sesiune administratorB(copie, s->rol[B][Administrator], s->parola[B][Administrator]);
    ASSERT_TRUE(administratorB.Conectata()) << administratorB.Eroare().toStdString();
    EXPECT_EQ(administratorB.Valoare("select coalesce(public.usi_straine(), 'nimeni') || ' ' || "
                                     "public.drept_kelbo('administrare')"),
              QStringLiteral("nimeni true"));
    EXPECT_FALSE(Sesiune(copie, s->rol[A][Vizitator], s->parola[A][Vizitator]).Conectata());
    // After its first run it has the catalogue of a database made anew
    // (its source, whose script made it): each function, table and schema
    // of the program as it runs, whose it is and who may use it, and the
    // rights each role gives what it makes, each role named by what it is
    // to its own database.
    const char* const kCatalog =
        "with roluri as (select r.oid, coalesce((select ':' || k from unnest(array['utilizatori', 'administrare', "
        "'salarizare', 'personal', 'proprietar', 'sesiuni']) k where public.grup_kelbo(k) = r.rolname), "
        "case when r.rolsuper then 'superuser' else r.rolname::text end) as nume from pg_roles r), "
        "obiecte as (select p.oid::regprocedure::text || case when p.prosecdef then ' security definer' else '' end "
        "|| coalesce(' set ' || array_to_string(p.proconfig, ', '), '') as nume, p.proowner as posesor, "
        "coalesce(p.proacl, acldefault('f', p.proowner)) as acl from pg_proc p "
        "where p.pronamespace in ('public'::regnamespace, 'salarii0001'::regnamespace) union all "
        "select c.oid::regclass::text, c.relowner, coalesce(c.relacl, acldefault('r', c.relowner)) from pg_class c "
        "where c.relnamespace in ('public'::regnamespace, 'salarii0001'::regnamespace) "
        "and c.relkind in ('r', 'v', 'S') union all "
        "select 'schema ' || n.nspname, n.nspowner, coalesce(n.nspacl, acldefault('n', n.nspowner)) "
        "from pg_namespace n where n.nspname in ('public', 'salarii0001') union all "
        "select 'what is made by default, ' || d.defaclobjtype::text, d.defaclrole, d.defaclacl from pg_default_acl d) "
        "select string_agg(o.nume || ' of ' || (select r.nume from roluri r where r.oid = o.posesor) || ' to ' || "
        "(select string_agg(distinct coalesce((select r.nume from roluri r where r.oid = x.grantee), 'PUBLIC') || ' ' "
        "|| x.privilege_type, ', ') from aclexplode(o.acl) x), E'\\n' order by o.nume) from obiecte o";
    const QString fresh = sursa.scalar(kCatalog);
    const QString copiata = c.scalar(kCatalog);
    EXPECT_EQ(copiata, fresh);
    // What sesiunea runs as reads the sessions of the copy's users: one of
    // them who holds the company is named with his workstation, and its
    // administrator is offered to end his session.
    Sesiune vizitatorB(copie, s->rol[B][Vizitator], s->parola[B][Vizitator]);
    ASSERT_EQ(vizitatorB.Mesaj("begin; select count(*) from salarii0001.personal"), QString());
    const QString tinut = administratorB.Valoare(
        QStringLiteral("select descriere || ' ' || se_poate_inchide from public.ocupanti_firma('salarii0001', true) "
                       "where pid = %1")
            .arg(vizitatorB.Pid()));
    std::printf("The copy's administrator is told of B's guest holding its company: %s\n", qPrintable(tinut));
    EXPECT_TRUE(tinut.startsWith(s->rol[B][Vizitator] + QStringLiteral(" (calculatorul 127.0.0.1, din ")))
        << tinut.toStdString();
    EXPECT_TRUE(tinut.endsWith(QStringLiteral(") true"))) << tinut.toStdString();
}

// An older release's script run again on its own database (9b52f28's and
// 16b7868's on a database each makes anew, e2f6340's on E) gives the owner
// the older releases share the server's roles that read and end every
// session again; this release's script made that owner take on nothing a
// role it is in may do, which no older script sets back: E's login with
// nothing ticked, acting as that owner, neither reads the statement of A's
// administrator nor ends his session. This release's next run takes the
// roles back.
TEST_F(UsiServer, AnOlderReleasesScriptRunAgainGivesItsLoginsNoPowerOfTheServer)
{
    ASSERT_NE(s, nullptr);
    const QString baze[] = {QStringLiteral("t_usi_v9_%1").arg(getpid()), QStringLiteral("t_usi_v16_%1").arg(getpid())};
    baze_server::BazeDeSters curata{{baze[0], baze[1]}, {}};
    auto neschimbate = std::make_unique<baze_server::RoluriNeschimbate>();
    baze_server::BazaDinScript(baze[0], baze_server::ScriptProprietarComun());
    curata.RoluriDin(baze[0]);
    baze_server::BazaDinScript(baze[1], baze_server::ScriptVechi());
    baze_server::RuleazaScriptul(s->baza[E], baze_server::ScriptPazaReferintei());
    testsupport::PgConn server(QStringLiteral("postgres"));
    const char* const kProprietarul =
        "select string_agg(g.rolname, ', ' order by g.rolname) || ' inherit ' || "
        "(select rolinherit from pg_roles where rolname = 'kelbo_owner') "
        "from pg_auth_members a join pg_roles g on g.oid = a.roleid where a.member = 'kelbo_owner'::regrole";
    EXPECT_EQ(server.scalar(kProprietarul), QStringLiteral("pg_read_all_stats, pg_signal_backend inherit false"));
    auto administrator = SesiuneCa(A, Administrator);
    ASSERT_TRUE(administrator->Conectata()) << administrator->Eroare().toStdString();
    ASSERT_EQ(administrator->Valoare("select 'taina' /* parola noua a firmei */"), QStringLiteral("taina"));
    const auto [citit, inchis] = CaProprietarulComun(E, Nimic, administrator->Pid());
    std::printf("After the older scripts ran again, E's login with nothing ticked, as the shared owner:\n"
                "  read: %s\n  end: %s\n", qPrintable(citit), qPrintable(inchis));
    EXPECT_EQ(citit, QStringLiteral("CITIT kelbo_owner <insufficient privilege>"));
    EXPECT_EQ(inchis, QStringLiteral("must be a member of the role whose process is being terminated or member of "
                                     "pg_signal_backend"));
    EXPECT_EQ(administrator->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
    // What E's own script, run again on E, gives E's users window, and the
    // server before 16 cannot confine: a role manager made anew under the
    // older releases' name, which makes and changes every role. Until this
    // release's next run, E's login reaches it through E's users window
    // (each of this release's runs tells the server's administrator so,
    // naming E; the README says what stays open); the run takes it back.
    // His operator reports and undoes: the test puts A's first
    // administrator's password back all the same.
    testsupport::PgConn e(s->baza[E]);
    const QString fereastra = baze_server::RolulFerestreiDeUtilizatori(e);
    std::printf("E's users window after the older scripts runs as %s: createrole %s\n",
                qPrintable(baze_server::NumeleRolului(server, fereastra)),
                qPrintable(server.scalar("select rolcreaterole from pg_roles where oid = $1::oid", {fereastra})));
    struct Parola {
        QString rol, parola;
        ~Parola()
        {
            testsupport::PgConn(QStringLiteral("postgres"))
                .exec(QStringLiteral("alter role %1 password '%2'").arg(QuoteIdent(rol), parola));
        }
    } parola{s->rol[A][kPrimul], s->parola[A][kPrimul]};
    testsupport::PgConn a(s->baza[A]);
    const QString grupuri =
        a.scalar("select format('%I, %I', public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'))");
    std::printf("Meanwhile, E's login with nothing ticked, in E's users window:\n  %s\n",
                qPrintable(PrinRolulComun(grupuri)));
    neschimbate.reset();
    const QStringList avertismente = AleAcestuiTest(baze_server::RuleazaScriptul(
        s->baza[A], testsupport::DbScript(QStringLiteral("public.sql")), s->rol[A][kPrimul]));
    std::printf("This release's next run (A's) warned:\n  %s\n", qPrintable(avertismente.join(QStringLiteral("\n  "))));
    EXPECT_EQ(server.scalar(QString::fromLatin1(kProprietarul) + QStringLiteral(" having count(*) > 0")), QString());
    EXPECT_EQ(server.scalar("select rolcreaterole or rolname = 'kelbo_role_admin' from pg_roles where oid = $1::oid",
                            {fereastra}),
              QStringLiteral("f"));
    EXPECT_EQ(server.scalar("select string_agg(roleid::regrole::text, ', ') from pg_auth_members "
                            "where member = $1::oid",
                            {fereastra}),
              QString());
    EXPECT_EQ(a.scalar("select pg_has_role($1, public.grup_kelbo('utilizatori'), 'MEMBER')", {s->rol[E][Nimic]}),
              QStringLiteral("f"));
    EXPECT_EQ(PrinRolulComun(grupuri), Refuzat(a));
    EXPECT_TRUE(avertismente.contains(FaraFereastraDeUtilizatori(s->baza[E], fereastra)))
        << avertismente.join(u'\n').toStdString();
}

// Each older release's script (892facf's, 9b52f28's, 16b7868's and
// e2f6340's) run again on a database of its own, after this release's
// script disarmed the role manager the older releases share: the role it
// makes and changes roles with again is one made anew under the older
// releases' name, which runs that database's users window and no other's.
// E's users window still runs as the disarmed one, found by its OID: E's
// login with nothing ticked, acting through it, neither gives himself the
// server's power to run programs, nor sets the password of A's first
// administrator, nor puts himself in A's groups, whichever older script
// ran last. This release's next run disarms the new one too, and names it
// anew.
TEST_F(UsiServer, AnOlderScriptRunAgainOnADatabaseOfItsOwnArmsNoRoleAnotherOlderDatabaseRuns)
{
    ASSERT_NE(s, nullptr);
    struct Versiune {
        const char* commit;
        QString script;
        // Its script takes the catalogues' lock itself, as this release's
        // does: nothing can take what it gives before the test reads it.
        bool incuie;
    };
    const Versiune versiuni[] = {{"892facf", baze_server::ScriptAnterior(), true},
                                 {"9b52f28", baze_server::ScriptProprietarComun(), false},
                                 {"16b7868", baze_server::ScriptVechi(), false},
                                 {"e2f6340", baze_server::ScriptPazaReferintei(), false}};
    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
    baze_server::BazeDeSters curata;
    for (const Versiune& v : versiuni) {
        curata.baze << QStringLiteral("t_usi_r%1_%2").arg(QLatin1String(v.commit)).arg(getpid());
        std::optional<baze_server::RoluriNeschimbate> neschimbate;
        if (!v.incuie)
            neschimbate.emplace();
        baze_server::BazaDinScript(curata.baze.back(), v.script);
        curata.RoluriDin(curata.baze.back());
    }
    // This release's script runs (A's next start), then each older one
    // again on its own database; after each, E's login tries the route.
    baze_server::RuleazaScriptul(s->baza[A], actual, s->rol[A][kPrimul]);
    testsupport::PgConn a(s->baza[A]);
    testsupport::PgConn e(s->baza[E]);
    testsupport::PgConn server(QStringLiteral("postgres"));
    const QString grupuri =
        a.scalar("select format('%I, %I', public.grup_kelbo('utilizatori'), public.grup_kelbo('administrare'))");
    const QString fereastraE = baze_server::RolulFerestreiDeUtilizatori(e);
    QStringList armate;
    for (int i = 0; i < 4; ++i) {
        std::optional<baze_server::RoluriNeschimbate> neschimbate;
        if (!versiuni[i].incuie)
            neschimbate.emplace();
        baze_server::RuleazaScriptul(curata.baze[i], versiuni[i].script);
        testsupport::PgConn db(curata.baze[i]);
        const QString fereastra = baze_server::RolulFerestreiDeUtilizatori(db);
        armate << fereastra;
        EXPECT_EQ(server.scalar("select rolcreaterole from pg_roles where oid = $1::oid", {fereastra}),
                  QStringLiteral("t"))
            << versiuni[i].commit;
        EXPECT_NE(fereastra, fereastraE) << versiuni[i].commit << ": E's users window runs as the role it armed";
        const QString raspuns = PrinRolulComun(grupuri);
        std::printf("After %s's script ran again on a database of its own, E's login with nothing ticked, in E's "
                    "users window:\n  %s\n",
                    versiuni[i].commit, qPrintable(raspuns));
        EXPECT_EQ(raspuns, Refuzat(a)) << versiuni[i].commit;
    }
    EXPECT_EQ(baze_server::RolulFerestreiDeUtilizatori(e), fereastraE);
    EXPECT_TRUE(SesiuneCa(A, kPrimul)->Conectata());
    // This release's next run: none of them makes a role or bears the name
    // an older script arms.
    const QStringList avertismente = AleAcestuiTest(baze_server::RuleazaScriptul(s->baza[A], actual, s->rol[A][kPrimul]));
    armate.removeDuplicates();
    for (const QString& rol : armate) {
        EXPECT_EQ(server.scalar("select rolcreaterole or rolinherit or rolname = 'kelbo_role_admin' from pg_roles "
                                "where oid = $1::oid",
                                {rol}),
                  QStringLiteral("f"));
        std::printf("The role manager %s made anew is now %s\n", qPrintable(rol),
                    qPrintable(baze_server::NumeleRolului(server, rol)));
    }
    for (int i = 0; i < 4; ++i) {
        testsupport::PgConn db(curata.baze[i]);
        EXPECT_TRUE(avertismente.contains(
            FaraFereastraDeUtilizatori(curata.baze[i], baze_server::RolulFerestreiDeUtilizatori(db))))
            << versiuni[i].commit << '\n' << avertismente.join(u'\n').toStdString();
    }
}

// The name a disarmed role manager takes held already by a role the
// program did not make (a role that makes roles made it): the script
// leaves the role manager disarmed under the older releases' name and says
// so; once that role is gone, its next run gives the role manager its name.
TEST_F(UsiServer, ARoleManagerWhoseNewNameIsTakenStaysDisarmedAndTheScriptSaysSo)
{
    ASSERT_NE(s, nullptr);
    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
    testsupport::PgConn server(QStringLiteral("postgres"));
    // The role manager as an older script makes it where the server has
    // none, and a role under the name this release would give it.
    server.exec("do $$ begin if to_regrole('kelbo_role_admin') is null then "
                "create role kelbo_role_admin nologin createrole; end if; end $$");
    const QString oid = server.scalar("select 'kelbo_role_admin'::regrole::oid::text");
    const QString nume = QStringLiteral("kelbo_role_admin_dezarmat_") + oid;
    server.exec(QStringLiteral("create role %1 nologin").arg(nume));
    // That role, by its OID, dropped whatever the test finds.
    struct Sterge {
        QString oid;
        ~Sterge()
        {
            testsupport::PgConn server(QStringLiteral("postgres"));
            const QString rol = baze_server::NumeleRolului(server, oid);
            if (!rol.isEmpty())
                UtilizatoriFeluri::Sterge(server, QuoteIdent(rol));
        }
    } sterge{server.scalar("select $1::regrole::oid::text", {nume})};
    const QStringList avertismente =
        baze_server::RuleazaScriptul(s->baza[A], actual, s->rol[A][kPrimul]).filter(QStringLiteral("kelbo_role_admin,"));
    const char* const kRolul = "select rolname || ' ' || rolcreaterole || ' ' || rolinherit from pg_roles where oid = $1::oid";
    EXPECT_EQ(server.scalar(kRolul, {oid}), QStringLiteral("kelbo_role_admin false false"));
    EXPECT_EQ(avertismente,
              QStringList{QStringLiteral("Rolul kelbo_role_admin, care nu mai creeaza si nu mai modifica roluri, nu a "
                                         "putut primi numele %1: pe server exista deja un rol cu acest nume, pe care nu "
                                         "l-a facut programul. Pana cand administratorul serverului il sterge, scriptul "
                                         "unei versiuni anterioare a programului, rulat din nou, ii da inapoi aceasta "
                                         "putere.")
                              .arg(nume)});
    UtilizatoriFeluri::Sterge(server, nume);
    baze_server::RuleazaScriptul(s->baza[A], actual, s->rol[A][kPrimul]);
    EXPECT_EQ(server.scalar(kRolul, {oid}), nume + QStringLiteral(" false false"));
}

// A database's first administrator is his role, not its name. His login
// renamed by the server's administrator, B's administrator makes in B's
// users window a login under his former name, with a password of his
// choice; A's script runs at its next start as ./run.sh runs it, told that
// name: the new login is neither let into A nor an administrator there,
// while the renamed one still is. His login dropped, the same: the script
// says that nobody is A's first administrator, that the login of his name
// now is B's user (B's users window made him, B lets him in), and what
// lets in a user made under his name.
TEST_F(UsiServer, TheFirstAdministratorIsHisRoleAndALoginMadeUnderHisNameIsNotHim)
{
    ASSERT_NE(s, nullptr);
    const QString nume = s->rol[A][kPrimul];
    const QString redenumit = QStringLiteral("usi_a_redenumit_%1").arg(getpid());
    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("alter role %1 rename to %2").arg(QuoteIdent(nume), QuoteIdent(redenumit)));
    struct Inapoi {
        QString nume, redenumit, script, baza, bazaB;
        ~Inapoi()
        {
            testsupport::PgConn(bazaB).exec(
                QStringLiteral("delete from public.utilizatori where nume = '%1'").arg(nume));
            testsupport::PgConn server(QStringLiteral("postgres"));
            UtilizatoriFeluri::Sterge(server, QuoteIdent(nume));
            server.exec(QStringLiteral("alter role %1 rename to %2").arg(QuoteIdent(redenumit), QuoteIdent(nume)));
            baze_server::RuleazaScriptul(baza, script, nume);
        }
    } inapoi{nume, redenumit, actual, s->baza[A], s->baza[B]};
    auto administratorB = SesiuneCa(B, Administrator);
    ASSERT_TRUE(administratorB->Conectata()) << administratorB->Eroare().toStdString();
    char* criptata = PQencryptPasswordConn(testsupport::PgConn(s->baza[B]).get(), "Aleasa2x", nume.toUtf8().constData(),
                                           "scram-sha-256");
    ASSERT_NE(criptata, nullptr);
    const QString verificator = QString::fromLatin1(criptata);
    PQfreemem(criptata);
    ASSERT_EQ(administratorB->Mesaj(QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', '%2', false, "
                                                   "false, false, false)")
                                        .arg(nume, verificator)),
              QString());
    EXPECT_EQ(AleAcestuiTest(baze_server::RuleazaScriptul(s->baza[A], actual, nume)), QStringList());
    Sesiune impostor(s->baza[A], nume, QStringLiteral("Aleasa2x"));
    std::printf("A login under the first administrator's former name, at A: %s\n",
                qPrintable(impostor.Conectata() ? QStringLiteral("connected, administrare=") +
                                                      impostor.Valoare("select public.drept_kelbo('administrare')")
                                                : impostor.Eroare().trimmed()));
    EXPECT_FALSE(impostor.Conectata());
    EXPECT_TRUE(impostor.Eroare().trimmed().endsWith(
        QStringLiteral("FATAL:  permission denied for database \"%1\"\nDETAIL:  User does not have CONNECT privilege.")
            .arg(s->baza[A])))
        << impostor.Eroare().toStdString();
    Sesiune primul(s->baza[A], redenumit, s->parola[A][kPrimul]);
    EXPECT_EQ(primul.Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t")) << primul.Eroare().toStdString();

    // Dropped: nobody is A's first administrator, and the script says so.
    testsupport::PgConn a(s->baza[A]);
    const QString oid = a.scalar("select rol::text from public.primul_administrator");
    a.exec(QStringLiteral("update public.primul_administrator set rol = 1"));
    const QStringList avertismente = AleAcestuiTest(baze_server::RuleazaScriptul(s->baza[A], actual, nume));
    a.scalar("update public.primul_administrator set rol = $1::oid returning rol", {oid});
    EXPECT_EQ(avertismente,
              (QStringList{QStringLiteral(
                              "Primul administrator al bazei de date %1, utilizatorul %2, nu mai exista: un utilizator "
                              "facut dupa el cu acelasi nume nu este primul ei administrator si nu intra in ea. Pe "
                              "server exista acum un utilizator %2, facut de fereastra de utilizatori a altei baze de "
                              "date a programului (il lasa sa intre: %3), care nu este el: instructiunea de mai jos "
                              "l-ar face pe acesta administrator al bazei de date %1. Daca este un utilizator al ei, il "
                              "lasa sa intre, ca administrator, instructiunea: INSERT INTO public.utilizatori (nume, "
                              "administrare) VALUES ('%2', true); rulata in ea de administratorul serverului.")
                              .arg(s->baza[A], nume, s->baza[B]),
                          LasatAfara(redenumit, s->baza[A])}));
    EXPECT_FALSE(Sesiune(s->baza[A], nume, QStringLiteral("Aleasa2x")).Conectata());
}

// The users window makes no login under a name of the program's own roles
// (a database's groups, owner or sessions role, the shared ones), which
// would never be let in: its administrator is told so, and nothing is made.
// Nor under a name the server already has, each told in its own words.
TEST_F(UsiServer, TheUsersWindowRefusesANameOfTheProgramsOwnRoles)
{
    ASSERT_NE(s, nullptr);
    auto administrator = SesiuneCa(B, Administrator);
    ASSERT_TRUE(administrator->Conectata()) << administrator->Eroare().toStdString();
    testsupport::PgConn server(QStringLiteral("postgres"));
    for (const QString& nume : {QStringLiteral("kelbo_usi_%1_personal").arg(getpid()),
                                QStringLiteral("kelbo_usi_%1_sesiuni").arg(getpid()), QStringLiteral("kelbo_roluri")}) {
        EXPECT_EQ(administrator->Mesaj(QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', "
                                                      "'SCRAM-SHA-256$4096:c2FyZQ==$Y2hlaWU=:c2VydmVy', false, true, "
                                                      "false, false)")
                                           .arg(nume)),
                  QStringLiteral("Numele %1 este al unui rol al programului, nu al unui utilizator: alegeti alt nume!")
                      .arg(nume));
        if (nume != QLatin1String("kelbo_roluri")) {
            EXPECT_EQ(server.scalar("select count(*) from pg_roles where rolname = $1", {nume}), QStringLiteral("0"));
        }
    }
    // A name the server already has, given a password: B's own user, A's
    // user (whom the window adds without one, as it is), a role of the
    // server that is nobody's user.
    const QString strain = QStringLiteral("usi_strain_%1").arg(getpid());
    server.exec(QStringLiteral("create role %1 login").arg(strain));
    struct Sterge {
        testsupport::PgConn& server;
        QString rol;
        ~Sterge() { UtilizatoriFeluri::Sterge(server, QuoteIdent(rol)); }
    } sterge{server, strain};
    const std::pair<QString, QString> luate[] = {
        {s->rol[B][Salarizare], QStringLiteral("Utilizatorul %1 exista deja!")},
        {s->rol[A][Salarizare], QStringLiteral("Utilizatorul %1 exista deja pe server, la alta baza de date a "
                                               "programului: se adauga fara parola, cu parola pe care o are.")},
        {strain, QStringLiteral("Numele %1 este al unui rol al serverului, care nu este un utilizator al programului: "
                                "alegeti alt nume!")},
    };
    for (const auto& [nume, mesaj] : luate) {
        EXPECT_EQ(administrator->Mesaj(QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', "
                                                      "'SCRAM-SHA-256$4096:c2FyZQ==$Y2hlaWU=:c2VydmVy', false, true, "
                                                      "false, false)")
                                           .arg(nume)),
                  mesaj.arg(nume));
        EXPECT_EQ(server.scalar("select count(*) from pg_roles where rolname = $1", {nume}), QStringLiteral("1"));
    }
    // A's user still logs in with his own password.
    EXPECT_TRUE(SesiuneCa(A, Salarizare)->Conectata());
}

// Two databases change one login at the same moment: each database's
// script and each users window go over the logins the server shares (the
// limit of a login's sessions, the older releases' group he leaves, a new
// login's name). The second change waits for the first, and once the first
// is committed it is made on what the first left, not refused with the
// server's "tuple concurrently updated"; a name the first took at that
// moment is refused in the users window's words, and the login it made is
// added again as the window adds another database's user.
TEST_F(UsiServer, TwoDatabasesChangingOneLoginAtOnceEachEndAsIfAlone)
{
    ASSERT_NE(s, nullptr);
    const QString verificator = QStringLiteral("SCRAM-SHA-256$4096:c2FyZQ==$Y2hlaWU=:c2VydmVy");
    struct Caz {
        const char* ce;
        // Run by the server's administrator before the two, %1 the login:
        // on the server, then in A and in B, then on the server again.
        const char* server;
        const char* baze;
        const char* dupa;
        // The two changes, the first in A, the second in B, each as the
        // database's administrator (or the server's, when negative).
        int fel;
        const char* schimbare;
        // What the second answers, and what the server holds after.
        const char* raspuns;
        const char* verificare;
        const char* rezultat;
        // Whether B's window then adds him as another database's user.
        bool adaugatDinNou;
    };
    const Caz cazuri[] = {
        {"the limit of his sessions", "create role %1 login", "", "", -1, "select public.limita_sesiuni('%1')", "",
         "select rolconnlimit from pg_roles where rolname = '%1'", "10", false},
        {"leaving the older releases' group", "create role %1 login connection limit 5",
         "insert into public.utilizatori (nume) values ('%1')", "grant kelbo_clerks to %1", -1,
         "select public.grupuri_utilizator('%1')", "",
         "select count(*) from pg_auth_members where member = '%1'::regrole and roleid = 'kelbo_clerks'::regrole", "0",
         false},
        {"a new user of one name in both users windows", "", "", "", Administrator,
         "select public.utilizator_aplicatie('adauga', '%1', '%2', false, true, false, false)",
         "Utilizatorul %1 a fost facut pe server chiar acum, de altcineva: adaugati-l din nou sau alegeti alt nume!",
         "select count(*) from pg_roles where rolname = '%1'", "1", true},
    };
    testsupport::PgConn server(QStringLiteral("postgres"));
    int i = 0;
    for (const Caz& c : cazuri) {
        const QString rol = QStringLiteral("usi_doua_%1_%2").arg(++i).arg(getpid());
        struct Sterge {
            testsupport::PgConn& server;
            QString rol, a, b;
            ~Sterge()
            {
                for (const QString& baza : {a, b})
                    testsupport::PgConn(baza).exec(QStringLiteral("delete from public.utilizatori where nume = '%1'").arg(rol));
                UtilizatoriFeluri::Sterge(server, QuoteIdent(rol));
            }
        } sterge{server, rol, s->baza[A], s->baza[B]};
        if (*c.server)
            server.exec(QString::fromLatin1(c.server).arg(rol));
        if (*c.baze)
            for (int b : {A, B})
                testsupport::PgConn(s->baza[b]).exec(QString::fromLatin1(c.baze).arg(rol));
        if (*c.dupa)
            server.exec(QString::fromLatin1(c.dupa).arg(rol));
        auto sesiune = [&](int b) {
            return c.fel < 0 ? std::make_unique<Sesiune>(s->baza[b], QStringLiteral("postgres"), QString())
                             : SesiuneCa(b, c.fel);
        };
        auto prima = sesiune(A), aDoua = sesiune(B);
        ASSERT_TRUE(prima->Conectata() && aDoua->Conectata()) << c.ce;
        const QString schimbare = QString::fromLatin1(c.schimbare).arg(rol, verificator);
        ASSERT_EQ(prima->Mesaj(QStringLiteral("begin; ") + schimbare), QString()) << c.ce;
        ASSERT_TRUE(aDoua->Trimite(schimbare)) << c.ce;
        // The second waits for the first's transaction, as the server
        // makes it wait; then the first is committed.
        QElapsedTimer timp;
        timp.start();
        bool asteapta = false;
        while (!asteapta && timp.elapsed() < 30000) {
            asteapta = server.scalar("select wait_event_type from pg_stat_activity where pid = $1",
                                     {QString::number(aDoua->Pid())}) == QLatin1String("Lock");
            if (!asteapta)
                QThread::msleep(20);
        }
        EXPECT_TRUE(asteapta) << c.ce << ": the second change did not wait for the first";
        EXPECT_EQ(prima->Mesaj(QStringLiteral("commit")), QString()) << c.ce;
        const QString raspuns = aDoua->MesajTrimis();
        std::printf("%s, changed in two databases at once: the second %s\n", c.ce,
                    raspuns.isEmpty() ? "went through" : qPrintable(QStringLiteral("said: ") + raspuns));
        EXPECT_EQ(raspuns, QString::fromLatin1(c.raspuns).arg(rol)) << c.ce;
        EXPECT_EQ(server.scalar(QString::fromLatin1(c.verificare).arg(rol)), QString::fromLatin1(c.rezultat)) << c.ce;
        if (c.adaugatDinNou) {
            // Added again, as B's window adds another database's user.
            EXPECT_EQ(aDoua->Mesaj(QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', null, false, true, "
                                                  "false, false)")
                                       .arg(rol)),
                      QString());
            EXPECT_EQ(testsupport::PgConn(s->baza[B]).scalar(
                          "select pg_has_role($1, public.grup_kelbo('salarizare'), 'MEMBER')", {rol}),
                      QStringLiteral("t"));
        }
    }
}

// A database of an older release left as it is (O), beside one of this
// release (N) and one of the older release converted as ./run.sh converts
// it (V), and one of the previous release left as it is too (P): no login
// of this release, nor one its conversion made its own, gets into O, which
// counted a login without a row there as its administrator; O's own users
// still get in. A user that N's window removes leaves the server: no other
// database lets him in.
class UsiServerVeche : public ::testing::Test {
protected:
    enum { O, N, V, P, kNumar };
    void SetUp() override
    {
        const int pid = getpid();
        const char* const nume[kNumar] = {"o", "n", "v", "p"};
        for (int b = 0; b < kNumar; ++b) {
            baza[b] = QStringLiteral("t_usi_veche_%1_%2").arg(QLatin1String(nume[b])).arg(pid);
            for (int f = 0; f < kLoginuri; ++f) {
                rol[b][f] = QStringLiteral("usi_veche_%1_%2_%3")
                                .arg(QLatin1String(nume[b]),
                                     f == kPrimul ? QStringLiteral("primul") : QLatin1String(kNumeFel[f]))
                                .arg(pid);
                parola[b][f] = QStringLiteral("Veche%1%2x").arg(b).arg(f);
            }
        }
        const QString vechi = baze_server::ScriptVechi();
        const QString script[kNumar] = {vechi, actual, vechi, baze_server::ScriptPazaReferintei()};
        for (int b = 0; b < kNumar; ++b) {
            std::optional<baze_server::RoluriNeschimbate> neschimbate;
            if (b != N)
                neschimbate.emplace();
            baze_server::BazaDinScript(baza[b], script[b], b == N ? rol[b][kPrimul] : QString());
            testsupport::PgConn db(baza[b]);
            for (int f = 0; f < kFeluri; ++f)
                AdaugaUtilizator(db, rol[b][f], parola[b][f], f == Administrator, f == Salarizare, f == Personal,
                                 f == Vizitator);
            baze_server::PrimulAdministrator(db, rol[b][kPrimul], parola[b][kPrimul], b == O || b == V);
        }
        baze_server::RuleazaScriptul(baza[V], actual, rol[V][kPrimul]);
        testsupport::PgConn(baza[V]).scalar(QStringLiteral("select public.grupuri_utilizator($1)"), {rol[V][kPrimul]});
    }
    void TearDown() override
    {
        testsupport::PgConn server(QStringLiteral("postgres"));
        QStringList roluri;
        for (int b : {N, V, P}) {
            // A set-up that stopped half way leaves what it made, no more.
            try {
                testsupport::PgConn db(baza[b]);
                for (const char* r : kRoluriBazei)
                    roluri << db.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(r)));
            } catch (const std::runtime_error&) {
            }
        }
        for (const QString& b : baza)
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        for (int b = 0; b < kNumar; ++b)
            for (const QString& r : rol[b])
                roluri << r;
        for (const QString& r : roluri)
            UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
    }
    QString baza[kNumar];
    QString rol[kNumar][kLoginuri];
    QString parola[kNumar][kLoginuri];
    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
};

TEST_F(UsiServerVeche, NoLoginOfThisVersionGetsIntoTheOlderDatabaseAndARemovedUserLeavesTheServer)
{
    const QString refuz =
        QStringLiteral("FATAL:  permission denied for database \"%1\"\nDETAIL:  User does not have CONNECT privilege.")
            .arg(baza[O]);
    for (int b : {N, V})
        for (int f = 0; f < kLoginuri; ++f) {
            Sesiune ses(baza[O], rol[b][f], parola[b][f]);
            EXPECT_FALSE(ses.Conectata()) << rol[b][f].toStdString();
            EXPECT_TRUE(ses.Eroare().trimmed().endsWith(refuz)) << ses.Eroare().toStdString();
        }
    // O's users, the first administrator too, still get in and read (what
    // each may write there is O's script's, which has not run).
    for (int f = 0; f < kLoginuri; ++f) {
        Sesiune ses(baza[O], rol[O][f], parola[O][f]);
        EXPECT_EQ(ses.Valoare("select count(*) from salarii0001.personal"), QStringLiteral("1"))
            << rol[O][f].toStdString() << ' ' << ses.Eroare().toStdString();
    }
    EXPECT_EQ(Sesiune(baza[O], rol[O][kPrimul], parola[O][kPrimul]).Valoare("select public.drept_kelbo('administrare')"),
              QStringLiteral("t"));

    // A user N's window makes and then removes.
    testsupport::PgConn n(baza[N]);
    const QString plecat = QStringLiteral("usi_veche_plecat_%1").arg(getpid());
    AdaugaUtilizator(n, plecat, QStringLiteral("Plecat1x"), false, true, false, false);
    struct Sterge {
        QString rol;
        ~Sterge()
        {
            testsupport::PgConn server(QStringLiteral("postgres"));
            UtilizatoriFeluri::Sterge(server, QuoteIdent(rol));
        }
    } sterge{plecat};
    Sesiune admin(baza[N], rol[N][Administrator], parola[N][Administrator]);
    EXPECT_EQ(admin.Mesaj(QStringLiteral("select public.utilizator_aplicatie('sterge', '%1', null, null, null, null, "
                                         "null)")
                              .arg(plecat)),
              QString());
    EXPECT_EQ(n.scalar("select count(*) from pg_roles where rolname = $1", {plecat}), QStringLiteral("0"));
}

// A user of an older database (O's, of the oldest release: his own
// database lets him in through the older versions' group and counts him
// by it; P's, of the previous release, whose companies open to him
// through that group), added by the users window of a database of this
// release (N, made so; V, converted) and removed by it again: his own
// database lets him in and he does his work there throughout, this
// release's script run again between, as before he was added; removed,
// he leaves only N or V, and his login stays on the server.
TEST_F(UsiServerVeche, AnOlderDatabasesUserAddedHereAndRemovedKeepsHisOwnDatabase)
{
    struct Caz {
        int baza, fel;
        // Where he is added, and his work in his own database.
        int aici;
        const char* lucru;
    };
    const Caz cazuri[] = {
        {O, Salarizare, N, "update salarii0001.salarizare set salnet = salnet where luna = 1 and anul = 2012"},
        {O, kPrimul, V, "update salarii0001.sectii set denumire = denumire where id = 1"},
        {P, Salarizare, N, "update salarii0001.salarizare set salnet = salnet where luna = 1 and anul = 2012"},
        {P, Nimic, V, "select count(*) from salarii0001.personal"},
    };
    testsupport::PgConn server(QStringLiteral("postgres"));
    for (const Caz& c : cazuri) {
        const QString& cine = rol[c.baza][c.fel];
        SCOPED_TRACE(cine.toStdString() + " in " + baza[c.aici].toStdString());
        // What his own database answers his work: the connection's refusal,
        // or the statement's (empty when it goes through).
        const auto inBazaLui = [&] {
            Sesiune ses(baza[c.baza], cine, parola[c.baza][c.fel]);
            return ses.Conectata() ? ses.Mesaj(QStringLiteral("begin; %1; rollback").arg(QLatin1String(c.lucru)))
                                   : ses.Eroare().trimmed();
        };
        QStringList raspunsuri{inBazaLui()};
        Sesiune administrator(baza[c.aici], rol[c.aici][Administrator], parola[c.aici][Administrator]);
        ASSERT_TRUE(administrator.Conectata()) << administrator.Eroare().toStdString();
        EXPECT_EQ(administrator.Mesaj(QStringLiteral("select public.utilizator_aplicatie('adauga', '%1', null, false, "
                                                     "true, false, false)")
                                          .arg(cine)),
                  QString());
        EXPECT_EQ(Sesiune(baza[c.aici], cine, parola[c.baza][c.fel]).Valoare("select public.drept_kelbo('salarizare')"),
                  QStringLiteral("t"));
        raspunsuri << inBazaLui();
        baze_server::RuleazaScriptul(baza[c.aici], actual, rol[c.aici][kPrimul]);
        raspunsuri << inBazaLui();
        EXPECT_EQ(administrator.Mesaj(QStringLiteral("select public.utilizator_aplicatie('sterge', '%1', null, null, "
                                                     "null, null, null)")
                                          .arg(cine)),
                  QString());
        EXPECT_FALSE(Sesiune(baza[c.aici], cine, parola[c.baza][c.fel]).Conectata());
        EXPECT_EQ(server.scalar("select count(*) from pg_roles where rolname = $1", {cine}), QStringLiteral("1"));
        raspunsuri << inBazaLui();
        std::printf("%s in his own database %s, before he is added to %s, once added, after its script, once "
                    "removed:\n  [%s]\n",
                    qPrintable(cine), qPrintable(baza[c.baza]), qPrintable(baza[c.aici]),
                    qPrintable(raspunsuri.join(QStringLiteral("]\n  ["))));
        EXPECT_EQ(raspunsuri, QStringList(4, QString()));
    }
}
