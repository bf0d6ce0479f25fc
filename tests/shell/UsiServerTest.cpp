// The server's own doors, on a server that holds two databases of this
// release (A, B), one of the previous release (O) and one of the previous
// release converted by this release's script (C), after logins of C had
// been planted inside each other while they were still the server's
// superusers. Each database's users window made users of every kind; A, O
// and C also have a first administrator without a row, as ./run.sh makes
// him. Whatever client a login uses, it gets into the databases whose users
// window made it, and no function of the program runs as its owner on what
// the login chose.
#include "BazeServer.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "platform/db/SqlText.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>
#include <unistd.h>

using namespace tabel_drepturi;

namespace {

enum Baza { A, B, O, C, kBaze };
const char* const kNumeBaza[kBaze] = {"a", "b", "o", "c"};
// The kinds the users window makes, then the first administrator.
constexpr int kPrimul = kFeluri;
constexpr int kLoginuri = kFeluri + 1;

struct Server {
    QString baza[kBaze];
    QString rol[kBaze][kLoginuri];
    QString parola[kBaze][kLoginuri];
    // The groups this release's script made for A, B and C.
    QStringList grupuri;
    // What C's conversion warned of.
    QStringList avertismenteC;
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
                if (b == B && f == kPrimul)
                    continue;
                s->rol[b][f] = QStringLiteral("usi_%1_%2_%3")
                                   .arg(QLatin1String(kNumeBaza[b]),
                                        f == kPrimul ? QStringLiteral("primul") : QLatin1String(kNumeFel[f]))
                                   .arg(pid);
                s->parola[b][f] = QStringLiteral("Usa%1%2x").arg(b).arg(f);
            }
        }
        const QString precedent = baze_server::ScriptPrecedent();
        const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
        // O and C, of the previous release, with the users their own users
        // window made and the first administrator its ./run.sh made.
        for (int b : {O, C}) {
            baze_server::BazaDinScript(s->baza[b], precedent);
            testsupport::PgConn db(s->baza[b]);
            Utilizatori(db, b);
            baze_server::PrimulAdministrator(db, s->rol[b][kPrimul], s->parola[b][kPrimul], true);
        }
        // Planted in C while its users were the server's superusers: the
        // guest inside the payroll clerk and starting as him, the login with
        // nothing ticked inside the personnel clerk, able to pass him on.
        testsupport::PgConn(s->baza[C])
            .exec(QStringLiteral("grant %1 to %2; alter role %2 set role = %1; grant %3 to %4 with admin option")
                      .arg(QuoteIdent(s->rol[C][Salarizare]), QuoteIdent(s->rol[C][Vizitator]),
                           QuoteIdent(s->rol[C][Personal]), QuoteIdent(s->rol[C][Nimic])));
        // C converted as ./run.sh converts its database: the script, told
        // the program's first user, then the first user made its user.
        s->avertismenteC = baze_server::RuleazaScriptul(s->baza[C], actual, s->rol[C][kPrimul]);
        testsupport::PgConn(s->baza[C]).scalar(QStringLiteral("select public.grupuri_utilizator($1)"),
                                               {s->rol[C][kPrimul]});
        // A and B, this release's.
        for (int b : {A, B}) {
            baze_server::BazaDinScript(s->baza[b], actual);
            testsupport::PgConn db(s->baza[b]);
            Utilizatori(db, b);
            if (b == A)
                baze_server::PrimulAdministrator(db, s->rol[b][kPrimul], s->parola[b][kPrimul], false);
        }
        for (int b : {A, B, C}) {
            testsupport::PgConn db(s->baza[b]);
            for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
                s->grupuri << db.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru)));
        }
    }

    static void TearDownTestSuite()
    {
        if (!s)
            return;
        testsupport::PgConn server(QStringLiteral("postgres"));
        for (const QString& b : s->baza)
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
        for (const QString& r : ToateLoginurile() + s->grupuri)
            UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
        delete s;
        s = nullptr;
    }

protected:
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
};

// What the server's catalogues say of every door, as one list of what is
// wrong: in the databases whose script of this release ran (A, B, C), a
// function of the owner that a login may run and that builds a statement
// from a name the caller chooses (a trigger's table or arguments), and a
// trigger's function that a login may run (it would put it on a table of
// his own); on the whole server, a login of the program that is inside
// another login or whose sessions start as another role, a database (the
// previous release's too) that lets in a login its users window did not
// make, and a login the server does not limit to a number of sessions.
TEST_F(UsiServer, TheServersCatalogueShowsNoDoorOfAnyKind)
{
    ASSERT_NE(s, nullptr);
    QStringList abateri;
    const QStringList toti = ToateLoginurile();
    for (int b = 0; b < kBaze; ++b) {
        testsupport::PgConn db(s->baza[b]);
        const QString ai = ArrayText(Loginuri(b));
        if (b != O) {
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
        }
        for (const QString& l : toti) {
            const bool intra = db.scalar("select has_database_privilege($1, $2, 'CONNECT')", {l, s->baza[b]}) == "t";
            if (intra != Loginuri(b).contains(l))
                abateri << QStringLiteral("%1 %2 %3").arg(s->baza[b], intra ? "lets in" : "keeps out", l);
        }
    }
    testsupport::PgConn server(QStringLiteral("postgres"));
    for (const QString& l : toti) {
        for (const QStringList& r : server.rows(
                 "select x.rolname from pg_roles x where x.rolcanlogin and x.rolname <> $1 "
                 "and pg_has_role($1, x.oid, 'MEMBER')",
                 {l}))
            abateri << QStringLiteral("%1 is inside the login %2").arg(l, r[0]);
        for (const QStringList& r : server.rows(
                 "select coalesce(d.datname, '*') || ' ' || x.setare from pg_db_role_setting s "
                 "cross join lateral unnest(s.setconfig) x(setare) left join pg_database d on d.oid = s.setdatabase "
                 "where s.setrole = $1::regrole and split_part(x.setare, '=', 1) in ('role', 'session_authorization')",
                 {l}))
            abateri << QStringLiteral("%1 starts with %2").arg(l, r[0]);
        if (server.scalar("select rolconnlimit from pg_roles where rolname = $1", {l}).toInt() < 0)
            abateri << QStringLiteral("%1 has no limit of sessions").arg(l);
    }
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
        for (const char* functie : {"paza_catalog_firma", "paza_luna_firma", "paza_cheie_firma", "paza_stare_firma"})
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
TEST_F(UsiServer, NoLoginOfThisVersionGetsIntoTheOlderDatabaseAndARemovedUserLeavesTheServer)
{
    ASSERT_NE(s, nullptr);
    const QString refuz =
        QStringLiteral("FATAL:  permission denied for database \"%1\"\nDETAIL:  User does not have CONNECT privilege.")
            .arg(s->baza[O]);
    for (int b : {A, B, C})
        for (int f = 0; f < kLoginuri; ++f) {
            if (s->rol[b][f].isEmpty())
                continue;
            auto ses = SesiuneCa(b, f, O);
            EXPECT_FALSE(ses->Conectata()) << s->rol[b][f].toStdString();
            EXPECT_TRUE(ses->Eroare().trimmed().endsWith(refuz)) << ses->Eroare().toStdString();
        }
    // O's users, the first administrator too, still get in and read (what
    // each may write there is O's script's, which has not run).
    for (int f = 0; f < kLoginuri; ++f) {
        auto ses = SesiuneCa(O, f);
        EXPECT_EQ(ses->Valoare("select count(*) from salarii0001.personal"), QStringLiteral("1"))
            << s->rol[O][f].toStdString() << ' ' << ses->Eroare().toStdString();
    }
    EXPECT_EQ(SesiuneCa(O, kPrimul)->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));

    // A user A's window makes and then removes.
    testsupport::PgConn a(s->baza[A]);
    const QString plecat = QStringLiteral("usi_a_plecat_%1").arg(getpid());
    AdaugaUtilizator(a, plecat, QStringLiteral("Plecat1x"), false, true, false, false);
    struct Sterge {
        QString rol;
        ~Sterge()
        {
            testsupport::PgConn server(QStringLiteral("postgres"));
            UtilizatoriFeluri::Sterge(server, QuoteIdent(rol));
        }
    } sterge{plecat};
    Sesiune admin(s->baza[A], s->rol[A][Administrator], s->parola[A][Administrator]);
    EXPECT_EQ(admin.Mesaj(QStringLiteral("select public.utilizator_aplicatie('sterge', '%1', null, null, null, null, "
                                         "null)")
                              .arg(plecat)),
              QString());
    EXPECT_EQ(a.scalar("select count(*) from pg_roles where rolname = $1", {plecat}), QStringLiteral("0"));
}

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

// The first administrator of C, without a row, made by C's ./run.sh: the
// conversion, on a server that holds another database of the program of
// an older version (O) too, keeps him C's administrator; its warning names
// only the older group's logins that may be O's, not him, nor a login of
// this version.
TEST_F(UsiServer, TheConvertedDatabasesFirstAdministratorWithoutARowStillGetsIn)
{
    ASSERT_NE(s, nullptr);
    auto primul = SesiuneCa(C, kPrimul);
    ASSERT_TRUE(primul->Conectata()) << primul->Eroare().toStdString();
    EXPECT_EQ(primul->Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
    ASSERT_EQ(s->avertismenteC.size(), 1) << s->avertismenteC.join(u'\n').toStdString();
    const QString avertisment = s->avertismenteC[0];
    EXPECT_TRUE(avertisment.startsWith(QStringLiteral("Utilizatorii ")));
    EXPECT_TRUE(avertisment.endsWith(QStringLiteral(" nu sunt numiti in tabela utilizatori a acestei baze de date: ea "
                                                    "ii lasa sa intre doar dupa ce ii adauga fereastra ei de "
                                                    "utilizatori.")));
    const QStringList numiti = avertisment.mid(13, avertisment.indexOf(QStringLiteral(" nu sunt")) - 13)
                                   .split(QStringLiteral(", "));
    for (const QString& l : Loginuri(O))
        EXPECT_TRUE(numiti.contains(l)) << l.toStdString();
    for (int b : {A, B, C})
        for (const QString& l : Loginuri(b))
            EXPECT_FALSE(numiti.contains(l)) << l.toStdString();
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
    struct Sterge {
        QString baza;
        QStringList grupuri;
        ~Sterge()
        {
            testsupport::PgConn server(QStringLiteral("postgres"));
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(baza));
            for (const QString& g : grupuri)
                UtilizatoriFeluri::Sterge(server, QuoteIdent(g));
        }
    } sterge{copie, {}};
    // Until then it lets in every login of the server (the program's
    // start-up refuses to work in it, telling its administrator so).
    EXPECT_TRUE(Sesiune(copie, s->rol[A][Vizitator], s->parola[A][Vizitator]).Conectata());
    EXPECT_EQ(Sesiune(copie, s->rol[B][Administrator], s->parola[B][Administrator])
                  .Valoare("select public.usi_straine()"),
              QStringLiteral("PUBLIC"));
    // A script of the program runs on the server (A's, at its next start).
    baze_server::RuleazaScriptul(s->baza[A], testsupport::DbScript(QStringLiteral("public.sql")));
    for (auto [b, f] : {std::pair{A, Vizitator}, std::pair{B, Administrator}}) {
        Sesiune ses(copie, s->rol[b][f], s->parola[b][f]);
        EXPECT_FALSE(ses.Conectata()) << s->rol[b][f].toStdString();
        EXPECT_TRUE(ses.Eroare().contains(QStringLiteral("permission denied for database \"%1\"").arg(copie)))
            << ses.Eroare().toStdString();
    }
    // Its own script: groups of its own, and the users its rights table names.
    baze_server::RuleazaScriptul(copie, testsupport::DbScript(QStringLiteral("public.sql")));
    testsupport::PgConn c(copie);
    for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
        sterge.grupuri << c.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru)));
    Sesiune administratorB(copie, s->rol[B][Administrator], s->parola[B][Administrator]);
    ASSERT_TRUE(administratorB.Conectata()) << administratorB.Eroare().toStdString();
    EXPECT_EQ(administratorB.Valoare("select coalesce(public.usi_straine(), 'nimeni') || ' ' || "
                                     "public.drept_kelbo('administrare')"),
              QStringLiteral("nimeni true"));
    EXPECT_FALSE(Sesiune(copie, s->rol[A][Vizitator], s->parola[A][Vizitator]).Conectata());
}

// A database of an older version that is the only one of an older version
// on its server (the other is this version's), converted by the server's
// administrator with the script alone: its first administrator, whom its
// ./run.sh made without a row, was its administrator and stays one, and
// nothing is left to warn of.
TEST(UsiServerOVecheSingura, TheFirstAdministratorWithoutARowStillGetsInWithTheScriptAlone)
{
    const int pid = getpid();
    const QString veche = QStringLiteral("t_usi_veche_%1").arg(pid), noua = QStringLiteral("t_usi_noua_%1").arg(pid);
    const QString primul = QStringLiteral("usi_veche_primul_%1").arg(pid);
    struct Sterge {
        QStringList baze, roluri;
        ~Sterge()
        {
            testsupport::PgConn server(QStringLiteral("postgres"));
            for (const QString& b : baze)
                server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
            for (const QString& r : roluri)
                UtilizatoriFeluri::Sterge(server, QuoteIdent(r));
        }
    } sterge{{veche, noua}, {primul}};
    baze_server::BazaDinScript(veche, baze_server::ScriptPrecedent());
    {
        testsupport::PgConn v(veche);
        baze_server::PrimulAdministrator(v, primul, QStringLiteral("Primul1x"), true);
    }
    const QString actual = testsupport::DbScript(QStringLiteral("public.sql"));
    baze_server::BazaDinScript(noua, actual);
    {
        testsupport::PgConn n(noua);
        for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
            sterge.roluri << n.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru)));
    }
    EXPECT_EQ(baze_server::RuleazaScriptul(veche, actual), QStringList());
    {
        testsupport::PgConn v(veche);
        for (const char* lucru : {"utilizatori", "administrare", "salarizare", "personal"})
            sterge.roluri << v.scalar(QStringLiteral("select public.grup_kelbo('%1')").arg(QLatin1String(lucru)));
    }
    Sesiune ses(veche, primul, QStringLiteral("Primul1x"));
    ASSERT_TRUE(ses.Conectata()) << ses.Eroare().toStdString();
    EXPECT_EQ(ses.Valoare("select public.drept_kelbo('administrare')"), QStringLiteral("t"));
}
