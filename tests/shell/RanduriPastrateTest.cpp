// The public script removes code, never a row. What the server's
// administrator made beside the program (his tables, a view, a column of
// a program's table, a check, an index, an audit trigger), a role's schema
// with rows, a table a login of an older release planted and a program's
// column he renamed: after three runs of the script every row of each is
// still there, where it stood when the server's administrator made it in a
// database of this release, and otherwise set aside (the schema
// kelbo_deoparte) with every row. And where the rows of a program's table
// cannot take the shape this release gives it, the script names the table,
// the rows and what the administrator does, keeps them, and makes the shape
// at a run after he has put them right.
#include "BazeServer.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include "platform/db/SqlText.h"

#include <cstdio>
#include <unistd.h>

using namespace tabel_drepturi;

// Named apart from the other tests' helpers, which a unity batch may put
// beside these.
namespace randuri_pastrate {

// What the script is run as in every case: the server's superuser, as
// ./run.sh runs it.
QStringList Ruleaza(const QString& baza)
{
    return baze_server::RuleazaScriptul(baza, testsupport::DbScript(QStringLiteral("public.sql")));
}

// The digest of the rows a query gives, in one order.
QString Md5(testsupport::PgConn& db, const QString& sql)
{
    return db.scalar(QStringLiteral("select coalesce(md5(string_agg(r::text, '|' order by r::text)), 'gol') from (%1) r")
                         .arg(sql));
}

// One thing that holds rows: how the server's administrator (or a role, or
// a login of an older release through its hole) made it, the query of its
// rows where it stood, and the query of its rows where it stands after the
// script, in a database of this release (`in_aceasta`) and in one of the
// previous release (`in_precedenta`): the same place, or the schema of
// what is set aside.
struct Obiect {
    const char* fel;
    const char* facut;
    const char* randuri;
    const char* in_aceasta;
    const char* in_precedenta;
};
// Made by the server's superuser in both databases (the role t_rap_<pid>
// is made by the test beforehand).
const Obiect kObiecte[] = {
    {"his table in public (5 rows)",
     "create table public.adm_jurnal (id integer primary key, text text); "
     "insert into public.adm_jurnal select i, 'intrarea ' || i from generate_series(1, 5) i",
     "select * from public.adm_jurnal", "select * from public.adm_jurnal", "select * from public.adm_jurnal"},
    {"his view in public", "create view public.adm_v as select id, text from public.adm_jurnal where id > 2",
     "select * from public.adm_v", "select * from public.adm_v", "select * from public.adm_v"},
    {"his table in a company",
     "create table salarii0001.adm_extra (id serial primary key, nota text); "
     "insert into salarii0001.adm_extra (nota) values ('a'), ('b'), ('c')",
     "select * from salarii0001.adm_extra", "select * from salarii0001.adm_extra", "select * from salarii0001.adm_extra"},
    {"his column of the program's personal",
     "alter table salarii0001.personal add column adm_nota text; update salarii0001.personal set adm_nota = 'nota ' || id",
     "select id, adm_nota from salarii0001.personal", "select id, adm_nota from salarii0001.personal",
     "select id, adm_nota from kelbo_deoparte.salarii0001__personal__adm_nota"},
    {"his column of the program's scheme_salarii",
     "alter table public.scheme_salarii add column adm_cod text; update public.scheme_salarii set adm_cod = 'C' || id",
     "select id, adm_cod from public.scheme_salarii", "select id, adm_cod from public.scheme_salarii",
     "select id, adm_cod from kelbo_deoparte.public__scheme_salarii__adm_cod"},
    {"his audit table and its trigger on personal",
     "create table public.adm_audit (id serial primary key, idpers integer, cand text); "
     "insert into public.adm_audit (idpers, cand) values (1, 'ieri'), (1, 'azi'); "
     "create function public.adm_audit_personal() returns trigger language plpgsql as $f$ begin "
     "insert into public.adm_audit (idpers, cand) values (new.id, 'acum'); return new; end $f$; "
     "create trigger adm_audit after update on salarii0001.personal for each row "
     "execute function public.adm_audit_personal()",
     "select * from public.adm_audit", "select * from public.adm_audit", "select * from public.adm_audit"},
    {"a schema a role made, with its table's 2 rows",
     "set role t_rap_%1; create schema rap; create table rap.t (id integer, x text); "
     "insert into rap.t values (1, 'unu'), (2, 'doi'); reset role",
     "select * from rap.t", "select * from kelbo_deoparte.rap__t", "select * from kelbo_deoparte.rap__t"},
};

// His check and his index on the program's personal: they stay in a
// database of this release; in one of an older release, whose logins
// could make the same, they are named with what they were.
const char* const kCheckSiIndex = "alter table salarii0001.personal add constraint adm_verificare check (length(nume) < 200); "
                                  "create index adm_nume on salarii0001.personal (lower(nume))";

// Made by the login of the previous release's database that has nothing
// ticked, through that release's hole, as the owner its databases shared.
const Obiect kPlantate[] = {
    {"a table a login planted, with rows",
     "create table salarii0001.plantata (id integer, x text); insert into salarii0001.plantata values (1, 'a'), (2, 'b'), (3, 'c')",
     "select * from salarii0001.plantata", nullptr, "select * from kelbo_deoparte.salarii0001__plantata"},
    {"the program's personal.cnp renamed cnp_vechi",
     "alter table salarii0001.personal rename column cnp to cnp_vechi",
     "select id, cnp_vechi from salarii0001.personal", nullptr,
     "select id, cnp_vechi from kelbo_deoparte.salarii0001__personal__cnp_vechi"},
};

struct Stare {
    QString f, e, rap;
    QString rol[kFeluri];
    QString parola[kFeluri];
    // The digest of each object's rows before the script and after each
    // of its three runs, in F then in E.
    QStringList inainte_f, inainte_e;
    QList<QStringList> dupa_f, dupa_e;
    QStringList avertismente_e;
    bool check_si_index_f = false, check_si_index_e = true;
};
Stare* stare = nullptr;

}  // namespace randuri_pastrate

using namespace randuri_pastrate;

class RanduriPastrate : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        stare = new Stare;
        const int pid = getpid();
        stare->f = QStringLiteral("t_randuri_f_%1").arg(pid);
        stare->e = QStringLiteral("t_randuri_e_%1").arg(pid);
        stare->rap = QStringLiteral("t_rap_%1").arg(pid);
        for (int f = 0; f < kFeluri; ++f) {
            stare->rol[f] = QStringLiteral("rp_%1_%2").arg(QLatin1String(kNumeFel[f])).arg(pid);
            stare->parola[f] = QStringLiteral("Rp%1x").arg(f);
        }
        testsupport::PgConn server(QStringLiteral("postgres"));
        server.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(stare->rap));
        baze_server::BazaDinScript(stare->f, testsupport::DbScript(QStringLiteral("public.sql")));
        {
            // The previous release's script and its users' window, which
            // give the roles its releases share what the tests use.
            const baze_server::RoluriNeschimbate neschimbate;
            baze_server::BazaDinScript(stare->e, baze_server::ScriptPazaReferintei());
            testsupport::PgConn e(stare->e);
            for (int f = 0; f < kFeluri; ++f)
                AdaugaUtilizator(e, stare->rol[f], stare->parola[f], f == Administrator, f == Salarizare, f == Personal,
                                 f == Vizitator);
            // The person's code, which the renamed column takes with it.
            e.exec("update salarii0001.personal set cnp = '1800101123456'");
        }
        for (const QString& b : {stare->f, stare->e}) {
            server.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(b, stare->rap));
            testsupport::PgConn db(b);
            for (const Obiect& o : kObiecte)
                db.exec(QString::fromLatin1(o.facut).replace(QStringLiteral("%1"), QString::number(pid)));
            db.exec(QString::fromLatin1(kCheckSiIndex));
        }
        for (const Obiect& o : kPlantate) {
            // A session each: the hole's objects are the session's.
            Sesiune nimic(stare->e, stare->rol[Nimic], stare->parola[Nimic]);
            {
                const QString m = nimic.Mesaj(
                    baze_server::PrinPazaReferintei(QStringLiteral("execute $c$") + QLatin1String(o.facut) + "$c$;"));
                if (!m.isEmpty())
                    throw std::runtime_error(std::string("could not plant ") + o.fel + ": " + m.toStdString());
            }
        }
        const auto digests = [](const QString& baza, bool precedenta, bool inainte) {
            testsupport::PgConn db(baza);
            QStringList d;
            for (const Obiect& o : kObiecte)
                d << Md5(db, QLatin1String(inainte ? o.randuri : precedenta ? o.in_precedenta : o.in_aceasta));
            if (precedenta)
                for (const Obiect& o : kPlantate)
                    d << Md5(db, QLatin1String(inainte ? o.randuri : o.in_precedenta));
            return d;
        };
        stare->inainte_f = digests(stare->f, false, true);
        stare->inainte_e = digests(stare->e, true, true);
        for (int runda = 0; runda < 3; ++runda) {
            Ruleaza(stare->f);
            const QStringList a = Ruleaza(stare->e);
            if (runda == 0)
                stare->avertismente_e = a;
            stare->dupa_f << digests(stare->f, false, false);
            stare->dupa_e << digests(stare->e, true, false);
        }
        const auto are_check_si_index = [](const QString& baza) {
            return testsupport::PgConn(baza).scalar(
                       "select count(*) from pg_constraint where conname = 'adm_verificare' and contype = 'c' "
                       "and conrelid = 'salarii0001.personal'::regclass") == QLatin1String("1") &&
                   testsupport::PgConn(baza).scalar("select count(*) from pg_indexes where indexname = 'adm_nume' "
                                                    "and indexdef like '%lower(nume)%'") == QLatin1String("1");
        };
        stare->check_si_index_f = are_check_si_index(stare->f);
        stare->check_si_index_e = are_check_si_index(stare->e);
    }

    static void TearDownTestSuite()
    {
        if (!stare)
            return;
        baze_server::BazeDeSters sterse;
        for (const QString& b : {stare->f, stare->e}) {
            try {
                sterse.RoluriDin(b);
            } catch (const std::runtime_error&) {
            }
            sterse.baze << b;
        }
        for (const QString& r : stare->rol)
            sterse.roluri << r;
        sterse.roluri << stare->rap;
        delete stare;
        stare = nullptr;
    }
};

// Every row of every object is still there after each of three runs: in
// place in the database of this release, in place or set aside in the
// converted one.
TEST_F(RanduriPastrate, EveryRowStaysThroughThreeRunsOfTheScript)
{
    ASSERT_NE(stare, nullptr);
    for (int runda = 0; runda < 3; ++runda) {
        for (size_t i = 0; i < std::size(kObiecte); ++i) {
            EXPECT_EQ(stare->dupa_f[runda][i], stare->inainte_f[i]) << "this release, run " << runda + 1 << ": "
                                                                     << kObiecte[i].fel;
            EXPECT_EQ(stare->dupa_e[runda][i], stare->inainte_e[i]) << "previous release, run " << runda + 1 << ": "
                                                                     << kObiecte[i].fel;
        }
        for (size_t i = 0; i < std::size(kPlantate); ++i)
            EXPECT_EQ(stare->dupa_e[runda][std::size(kObiecte) + i], stare->inainte_e[std::size(kObiecte) + i])
                << "previous release, run " << runda + 1 << ": " << kPlantate[i].fel;
    }
    for (size_t i = 0; i < std::size(kObiecte); ++i)
        std::printf("%-45s this release %s -> %s; previous release %s -> %s\n", kObiecte[i].fel,
                    qPrintable(stare->inainte_f[i]), qPrintable(stare->dupa_f[2][i]), qPrintable(stare->inainte_e[i]),
                    qPrintable(stare->dupa_e[2][i]));
    for (size_t i = 0; i < std::size(kPlantate); ++i)
        std::printf("%-45s previous release %s -> %s\n", kPlantate[i].fel,
                    qPrintable(stare->inainte_e[std::size(kObiecte) + i]),
                    qPrintable(stare->dupa_e[2][std::size(kObiecte) + i]));
}

// The server's administrator's check and index on the program's personal,
// and his audit trigger, stay as he made them in the database of this
// release; the audit still writes.
TEST_F(RanduriPastrate, TheAdministratorsCheckIndexAndTriggerStayInADatabaseOfThisRelease)
{
    ASSERT_NE(stare, nullptr);
    EXPECT_TRUE(stare->check_si_index_f);
    testsupport::PgConn f(stare->f);
    f.exec("update salarii0001.personal set prenume = 'B' where id = 1");
    EXPECT_EQ(f.scalar("select count(*) from public.adm_audit where cand = 'acum'"), QStringLiteral("1"));
    // And the program's owner took nothing of his: they are still his.
    EXPECT_EQ(f.scalar("select string_agg(distinct pg_get_userbyid(c.relowner), ',') from pg_class c "
                       "where c.oid in ('public.adm_jurnal'::regclass, 'public.adm_v'::regclass, "
                       "'salarii0001.adm_extra'::regclass, 'public.adm_audit'::regclass)"),
              testsupport::PgConn(QStringLiteral("postgres")).scalar("select current_user"));
}

// His table in a company is his as he made it after three runs of the
// script, in both databases: none of the program's triggers (the check of
// the company's state goes on the program's tables only) and no right of
// the program's groups on it.
TEST_F(RanduriPastrate, TheScriptPutsNothingOfTheProgramsOnHisTableInACompany)
{
    ASSERT_NE(stare, nullptr);
    for (const QString& baza : {stare->f, stare->e}) {
        SCOPED_TRACE(baza.toStdString());
        testsupport::PgConn db(baza);
        EXPECT_EQ(db.scalar("select coalesce(string_agg(tgname, ','), '') from pg_trigger "
                            "where tgrelid = 'salarii0001.adm_extra'::regclass and not tgisinternal"),
                  QString());
        EXPECT_EQ(db.scalar("select coalesce(array_to_string(relacl, ','), '') from pg_class "
                            "where oid = 'salarii0001.adm_extra'::regclass"),
                  QString());
    }
}

// In the converted database of the previous release, whose logins could
// act as the owner of its tables, what stood on the program's tables is
// not taken for his: his column went aside with its values, his check and
// index went, each named with what it was, so that he can make them again;
// what the login planted is set aside, and the program's cnp is there
// again, empty, beside its values set aside.
TEST_F(RanduriPastrate, InAConvertedDatabaseWhatStoodOnTheProgramsTablesIsNamed)
{
    ASSERT_NE(stare, nullptr);
    EXPECT_FALSE(stare->check_si_index_e);
    const QString prefix = QStringLiteral("Baza de date %1, curatata de ce nu a facut aceasta versiune a programului: ")
                               .arg(stare->e);
    for (const char* numit :
         {"s-a sters constrangerea adm_verificare a tabelei salarii0001.personal (CHECK ((length(nume) < 200)))",
          "s-a sters indexul adm_nume (CREATE INDEX adm_nume ON salarii0001.personal USING btree (lower(nume)))",
          "s-a pus deoparte coloana adm_nota a tabelei salarii0001.personal",
          "s-a pus deoparte coloana cnp_vechi a tabelei salarii0001.personal",
          "s-a pus deoparte tabela salarii0001.plantata", "s-a facut din nou, ca in program, coloana cnp a tabelei "
                                                          "salarii0001.personal"})
        EXPECT_EQ(stare->avertismente_e.filter(prefix + QLatin1String(numit)).size(), 1)
            << numit << '\n'
            << stare->avertismente_e.join(u'\n').toStdString();
    testsupport::PgConn e(stare->e);
    EXPECT_EQ(e.scalar("select d.cnp_vechi || ' ' || coalesce(p.cnp, 'gol') from salarii0001.personal p "
                       "join kelbo_deoparte.salarii0001__personal__cnp_vechi d on d.id = p.id"),
              QStringLiteral("1800101123456 gol"));
    // What is set aside no login reads: only the server's superusers.
    EXPECT_EQ(e.scalar("select count(*) from pg_class c cross join lateral aclexplode(c.relacl) a "
                       "where c.relnamespace = 'kelbo_deoparte'::regnamespace and a.grantee <> c.relowner"),
              QStringLiteral("0"));
    EXPECT_EQ(e.scalar("select bool_and(r.rolsuper) from pg_class c join pg_roles r on r.oid = c.relowner "
                       "where c.relnamespace = 'kelbo_deoparte'::regnamespace"),
              QStringLiteral("t"));
    Sesiune admin(stare->e, stare->rol[Administrator], stare->parola[Administrator]);
    EXPECT_TRUE(admin.Mesaj("select count(*) from kelbo_deoparte.salarii0001__plantata").contains("permission denied"));
}

// Rows of the program's tables that cannot take the shape this release
// gives the table, after a hand that acted as its owner let them in: each
// kind is named with the table, what it lacks and the rows, the rows stay
// as they are and the rest of the script goes on; once the administrator
// put them right, the next run makes the shape.
struct Piedica {
    const char* fel;
    const char* tabel;
    // As the company's owner: the shape let go, and the rows it lets in.
    const char* slabita;
    // The message's part that names what the table lacks and the rows.
    const char* lipsa;
    const char* randurile;
    // The rows put right, and what shows the shape made again.
    const char* indreptare;
    const char* refacuta;
};
const Piedica kPiedici[] = {
    {"two month rows of one person", "salarii0001.salarizare", "drop index salarii0001.salarizare_idpers_luna_anul_key; "
                                     "insert into salarii0001.salarizare (idpers, luna, anul, salnet) values (1, 1, 2012, 2000)",
     "indexul salarizare_idpers_luna_anul_key (CREATE UNIQUE INDEX salarizare_idpers_luna_anul_key ON "
     "salarii0001.salarizare USING btree (idpers, luna, anul))",
     "randurile care impiedica: (idpers, luna, anul) = (1, 1, 2012) de 2 ori",
     "delete from salarii0001.salarizare where salnet = 2000",
     "select count(*) from pg_indexes where indexname = 'salarizare_idpers_luna_anul_key'"},
    {"a value too large for the program's type", "salarii0001.persoanesporuri",
     "drop trigger if exists kelbo_luna on salarii0001.persoanesporuri; "
     "alter table salarii0001.persoanesporuri alter column procent type numeric(12,3); "
     "insert into salarii0001.persoanesporuri (id, idpers, luna, anul, procent) values (77, 1, 1, 2012, 123456.5)",
     "coloana procent de tipul numeric(7,3)", "randurile care impiedica: id 77",
     "update salarii0001.persoanesporuri set procent = 12.5 where id = 77",
     "select count(*) from pg_attribute where attrelid = 'salarii0001.persoanesporuri'::regclass "
     "and attname = 'procent' and format_type(atttypid, atttypmod) = 'numeric(7,3)'"},
    {"an empty name of a department", "salarii0001.compartimente",
     "alter table salarii0001.compartimente alter column denumire drop not null; "
     "insert into salarii0001.compartimente (id, idsectie, denumire) values (55, 1, null)",
     "coloana denumire NOT NULL", "randurile care impiedica: id 55",
     "update salarii0001.compartimente set denumire = 'CONTABILITATE' where id = 55",
     "select count(*) from pg_attribute where attrelid = 'salarii0001.compartimente'::regclass "
     "and attname = 'denumire' and attnotnull"},
};

class Piedici : public ::testing::TestWithParam<Piedica> {};

TEST_P(Piedici, RowsThatCannotTakeTheShapeAreNamedKeptAndTheShapeMadeOncePutRight)
{
    const Piedica& p = GetParam();
    const QString baza = QStringLiteral("t_piedici_%1").arg(getpid());
    baze_server::BazeDeSters sterse;
    sterse.baze << baza;
    baze_server::BazaDinScript(baza, testsupport::DbScript(QStringLiteral("public.sql")));
    sterse.RoluriDin(baza);
    Ruleaza(baza);
    testsupport::PgConn db(baza);
    const QString proprietar = QuoteIdent(db.scalar("select public.grup_kelbo('proprietar')"));
    db.exec(QStringLiteral("begin; set local role %1; %2; commit").arg(proprietar, QLatin1String(p.slabita)));
    const QString tot = QStringLiteral("select * from %1").arg(QLatin1String(p.tabel));
    const QString inainte = Md5(db, tot);
    const QStringList a = Ruleaza(baza);
    const QString mesaj = a.filter(QStringLiteral("nu a putut fi adusa la forma")).join(u'\n');
    EXPECT_TRUE(mesaj.contains(QLatin1String(p.lipsa))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QLatin1String(p.randurile))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QStringLiteral("Randurile ei raman asa cum sunt"))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QStringLiteral("Administratorul corecteaza sau sterge ce impiedica, apoi ruleaza din nou "
                                              "public.sql")))
        << mesaj.toStdString();
    EXPECT_EQ(Md5(db, tot), inainte);
    EXPECT_EQ(db.scalar(QLatin1String(p.refacuta)), QStringLiteral("0"));
    // The script went on with the rest: the database is this release's.
    EXPECT_EQ(db.scalar("select to_regprocedure('public.inchide_sesiuni_firma(text, integer[])') is not null"),
              QStringLiteral("t"));
    // Nothing more happens while the rows stand in the way, and the run
    // after they are put right makes the shape.
    EXPECT_FALSE(Ruleaza(baza).filter(QStringLiteral("nu a putut fi adusa la forma")).isEmpty());
    db.exec(QLatin1String(p.indreptare));
    const QStringList dupa = Ruleaza(baza);
    EXPECT_EQ(dupa.filter(QStringLiteral("nu a putut fi adusa la forma")), QStringList()) << dupa.join(u'\n').toStdString();
    EXPECT_EQ(db.scalar(QLatin1String(p.refacuta)), QStringLiteral("1"));
    std::printf("%s:\n%s\n", p.fel, qPrintable(mesaj));
}

INSTANTIATE_TEST_SUITE_P(RanduriPastrate, Piedici, ::testing::ValuesIn(kPiedici));

// A database of this release measured by its last run is not measured
// again until something changes; a change made since (here as its owner,
// as an older release's script let a login act for a moment) is measured
// and undone at the next run.
TEST(RanduriPastrateMasura, AChangeSinceTheLastRunIsMeasuredAtTheNext)
{
    const QString baza = QStringLiteral("t_masura_%1").arg(getpid());
    baze_server::BazeDeSters sterse;
    sterse.baze << baza;
    baze_server::BazaDinScript(baza, testsupport::DbScript(QStringLiteral("public.sql")));
    sterse.RoluriDin(baza);
    Ruleaza(baza);
    testsupport::PgConn db(baza);
    EXPECT_EQ(Ruleaza(baza).filter(QStringLiteral("curatata de ce nu a facut")), QStringList());
    const QString proprietar = QuoteIdent(db.scalar("select public.grup_kelbo('proprietar')"));
    db.exec(QStringLiteral("begin; set local role %1; alter table salarii0001.salarizare set unlogged; commit").arg(proprietar));
    const QStringList a = Ruleaza(baza);
    EXPECT_EQ(a.filter(QStringLiteral("tabela salarii0001.salarizare se pastreaza din nou si dupa o cadere a serverului"))
                  .size(),
              1)
        << a.join(u'\n').toStdString();
    EXPECT_EQ(db.scalar("select relpersistence from pg_class where oid = 'salarii0001.salarizare'::regclass"),
              QStringLiteral("p"));
    EXPECT_EQ(db.scalar("select string_agg(schema, ',' order by schema) from public.masuratori"),
              QStringLiteral("public,salarii0001"));
    // The record is written by the script alone: nobody is given a right
    // to write it.
    EXPECT_EQ(db.scalar("select count(*) from pg_class c cross join lateral aclexplode(c.relacl) a "
                        "where c.oid = 'public.masuratori'::regclass and a.privilege_type in ('INSERT', 'UPDATE', 'DELETE') "
                        "and a.grantee <> c.relowner"),
              QStringLiteral("0"));
}
