// The conversion of a database of an older release, company by company, as
// ./run.sh runs the public script (psql, by the server's superuser), on
// what the older release's logins could leave in it through its hole: a
// program's table moved into a schema of theirs comes home with its rows
// and ids when no other table could be it, and no id is handed out twice;
// a company whose table cannot be told waits, named; a company whose key
// cannot be made again is named and passed, the others go on; a company
// that cannot be converted now (a clerk holds it) is left as it was,
// named, refused by the program with why and what to do, and converted at
// the next run; and the record of what a run measured is nobody's to
// write but a superuser's.
#include "BazeServer.h"
#include "SesiuneRol.h"
#include "TabelDrepturi.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace tabel_drepturi;

// Named apart from the other tests' helpers, which a unity batch may put
// beside these.
namespace conversie_pe_rand {

// What psql said of a run of a script: its exit code, its warnings and
// the lines of how far it is.
struct Rulare {
    int cod = -1;
    QStringList avertismente, progres;
    QString eroare;
};

// The script `script` run on `baza` as ./run.sh runs it: psql, by the
// server's superuser, stopping at the first error, with the settings
// `optiuni` (PGOPTIONS) besides its own.
Rulare PrinPsql(const QString& baza, const QString& script, const QString& optiuni = {})
{
    QTemporaryFile fisier;
    if (!fisier.open())
        throw std::runtime_error("cannot write the script");
    fisier.write(script.toUtf8());
    fisier.flush();
    QProcess psql;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("PGOPTIONS"), (QStringLiteral("-c client_min_messages=warning ") + optiuni).trimmed());
    psql.setProcessEnvironment(mediu);
    psql.start(QStandardPaths::findExecutable(QStringLiteral("psql")),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), baza, QStringLiteral("-f"), fisier.fileName()});
    Rulare r;
    if (!psql.waitForFinished(600000) || psql.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("psql did not end");
    r.cod = psql.exitCode();
    static const QRegularExpression linie(QStringLiteral("^psql:[^:]*:[0-9]+: (WARNING|INFO|ERROR):  (.*)$"));
    for (const QString& l : QString::fromUtf8(psql.readAllStandardError()).split(u'\n')) {
        const QRegularExpressionMatch m = linie.match(l);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == QLatin1String("WARNING"))
            r.avertismente << m.captured(2);
        else if (m.captured(1) == QLatin1String("INFO"))
            r.progres << m.captured(2);
        else
            r.eroare += m.captured(2);
    }
    return r;
}

QString ScriptulAcesteiVersiuni() { return testsupport::DbScript(QStringLiteral("public.sql")); }

// The warnings that hold `text`.
QStringList Cu(const QStringList& avertismente, const QString& text) { return avertismente.filter(text); }

}  // namespace conversie_pe_rand

using namespace conversie_pe_rand;

class ConversiePeRand : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int pid = getpid();
        for (int f = 0; f < kFeluri; ++f) {
            rol[f] = QStringLiteral("cpr_%1_%2").arg(QLatin1String(kNumeFel[f])).arg(pid);
            parola[f] = QStringLiteral("Cpr%1x").arg(f);
        }
    }

    void TearDown() override
    {
        baze_server::BazeDeSters sterse;
        for (const QString& b : baze) {
            try {
                sterse.RoluriDin(b);
            } catch (const std::runtime_error&) {
            }
            sterse.baze << b;
        }
        for (const QString& r : rol)
            sterse.roluri << r;
        sterse.roluri << alteRoluri;
    }

    // A database of the previous release (e2f6340), or of the release whose
    // public script is `script`, with `firme` companies, each with two
    // deductions (CAR, id 1; POPRIRE, id 2) and its person's line of the
    // first, and the program's users of each kind.
    // A test that makes several has users of its own in each (rol names
    // the last one's).
    QString BazaPrecedenta(const QString& nume, int firme, const QString& script = baze_server::ScriptPazaReferintei())
    {
        const QString baza = QStringLiteral("t_cpr_%1_%2").arg(nume).arg(getpid());
        if (!baze.isEmpty())
            for (int f = 0; f < kFeluri; ++f) {
                alteRoluri << rol[f];
                rol[f] = QStringLiteral("cpr_%1_%2_%3").arg(QLatin1String(kNumeFel[f])).arg(getpid()).arg(baze.size());
            }
        baze << baza;
        {
            // The previous release's script runs while no script of this
            // release changes the roles; a later release's takes that lock
            // itself (and would wait for this one).
            std::optional<baze_server::RoluriNeschimbate> neschimbate;
            if (script == baze_server::ScriptPazaReferintei())
                neschimbate.emplace();
            baze_server::BazaDinScript(baza, script);
        }
        testsupport::PgConn db(baza);
        for (int i = 2; i <= firme; ++i)
            db.scalar(QStringLiteral("select public.firma_noua(1, 2012)"));
        for (int i = 1; i <= firme; ++i) {
            const QString s = QStringLiteral("salarii%1").arg(i, 4, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("insert into %1.retineri (denumire) values ('CAR'), ('POPRIRE');").arg(s));
            if (i > 1)
                db.exec(QStringLiteral("insert into %1.personal (id, nume, prenume, marca) values (1, 'ION', 'A', '1')")
                            .arg(s));
            db.exec(QStringLiteral("insert into %1.persoaneretineri (idpers, luna, anul, idretinere, suma) "
                                   "values (1, 1, 2012, 1, 100)")
                        .arg(s));
        }
        for (int f = 0; f < kFeluri; ++f)
            AdaugaUtilizator(db, rol[f], parola[f], f == Administrator, f == Salarizare, f == Personal, f == Vizitator);
        return baza;
    }

    // A database of this release, its script run again as at a start, with
    // a user with nothing ticked.
    void BazaCuUnUtilizatorFaraDrepturi(const QString& baza)
    {
        baze << baza;
        baze_server::BazaDinScript(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(PrinPsql(baza, ScriptulAcesteiVersiuni()).cod, 0);
        testsupport::PgConn db(baza);
        AdaugaUtilizator(db, rol[Nimic], parola[Nimic], false, false, false, false);
    }

    // A clerk of database `baza` is let into its first company and refused
    // the second, which is not converted.
    void DoarADouaInchisa(const QString& baza)
    {
        Sesiune clerk(baza, rol[Salarizare], parola[Salarizare]);
        ASSERT_TRUE(clerk.Conectata()) << clerk.Eroare().toStdString();
        EXPECT_EQ(clerk.Valoare("select public.schema_firma('salarii0001')"), QStringLiteral("salarii0001"));
        const QString refuz = clerk.Mesaj("select public.schema_firma('salarii0002')");
        EXPECT_TRUE(refuz.startsWith(QStringLiteral("Firma cu schema salarii0002 nu a fost inca adusa la aceasta versiune "
                                                    "a programului")))
            << refuz.toStdString();
    }

    // `cod` run by the login with nothing ticked, through the previous
    // release's hole, as the owner its databases shared.
    void PrinGaura(const QString& baza, const QString& cod)
    {
        Sesiune nimic(baza, rol[Nimic], parola[Nimic]);
        ASSERT_TRUE(nimic.Conectata()) << nimic.Eroare().toStdString();
        const QString m = nimic.Mesaj(baze_server::PrinPazaReferintei(QStringLiteral("execute $c$") + cod + "$c$;"));
        ASSERT_EQ(m, QString()) << cod.toStdString();
    }

    QStringList baze;
    // Roles of the server a test made besides the users (dropped after its
    // databases).
    QStringList alteRoluri;
    QString rol[kFeluri];
    QString parola[kFeluri];
};

// A program's table that a login of the previous release moved into a
// schema of his comes home with its rows and their ids: the deduction line
// still counts under its deduction, and the next deduction gets the next
// id, not one a row holds.
TEST_F(ConversiePeRand, AMovedTableComesHomeWithItsRowsAndItsIdsAreNotHandedOutAgain)
{
    const QString baza = BazaPrecedenta(QStringLiteral("mutata"), 1);
    PrinGaura(baza, QStringLiteral("create schema depozit; alter table salarii0001.retineri set schema depozit"));
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    std::printf("%s\n", qPrintable(Cu(r.avertismente, QStringLiteral("retineri")).join(u'\n')));
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("tabela salarii0001.retineri, pe care cineva o mutase sau o redenumise "
                                                "(era depozit.retineri), a fost adusa inapoi in firma, cu toate randurile "
                                                "ei (2) si cu id-urile lor."))
                  .size(),
              1)
        << r.avertismente.join(u'\n').toStdString();
    testsupport::PgConn db(baza);
    EXPECT_EQ(db.scalar("select string_agg(id || ':' || denumire, ' ' order by id) from salarii0001.retineri"),
              QStringLiteral("1:CAR 2:POPRIRE"));
    EXPECT_EQ(db.scalar("select to_regnamespace('depozit') is null"), QStringLiteral("t"));
    // The administrator's next deduction, and a clerk's line of it.
    Sesiune admin(baza, rol[Administrator], parola[Administrator]);
    ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
    EXPECT_EQ(admin.Valoare("insert into salarii0001.retineri (denumire) values ('CAR NOUA') returning id"),
              QStringLiteral("3"));
    EXPECT_EQ(admin.Mesaj("insert into salarii0001.persoaneretineri (idpers, luna, anul, idretinere, suma) "
                          "values (1, 1, 2012, 3, 50)"),
              QString());
    EXPECT_EQ(db.scalar("select string_agg(r.denumire || '=' || l.suma, ' ' order by l.id) "
                        "from salarii0001.persoaneretineri l join salarii0001.retineri r on r.id = l.idretinere"),
              QStringLiteral("CAR=100 CAR NOUA=50"));
}

namespace conversie_pe_rand {

// How the warning of a company the script leaves as it is ends, telling
// the administrator to do `face` first.
QString SfarsitLasata(const QString& face)
{
    return QStringLiteral(". A ramas asa cum era si programul nu o deschide pana atunci; administratorul serverului %1, "
                          "apoi ruleaza din nou public.sql (./run.sh il ruleaza la fiecare pornire).")
        .arg(face);
}

// The warning of a company the script leaves as it is, not knowing which
// table is its table `tabela`, for `cauza`.
QString Lasata(const QString& baza, const QString& schema, const QString& tabela, const QString& cauza)
{
    return QStringLiteral("Baza de date %1: firma %2 nu a putut fi adusa la aceasta versiune a programului: nu are "
                          "tabela %3 a programului, iar %4")
               .arg(baza, schema, tabela, cauza) +
           SfarsitLasata(QStringLiteral("aduce in firma, ca %1.%2, tabela care este a ei").arg(schema, tabela));
}

// What a login of the previous release did to the deductions of company 1
// (CAR id 1, POPRIRE id 2, a line of CAR), and what the conversion makes
// of it: the table brought home from `era`, or, when `cauza` is given, the
// company left as it was and refused, named with that; `inapoi`, run then
// by the server's administrator, brings the right table home by hand for
// the next run.
struct Retineri {
    const char* fel;
    const char* gaura;
    const char* era;
    const char* cauza;
    const char* inapoi;
    const char* id_nou = "3";
    const char* tabela = "retineri";  // the one the company waits for
};
const Retineri kRetineri[] = {
    {"moved with its sequence renamed", "create schema depozit; alter sequence salarii0001.retineri_id_seq rename to s1; "
     "alter table salarii0001.retineri set schema depozit", "depozit.retineri", nullptr, nullptr},
    {"renamed in the company", "alter table salarii0001.retineri rename to retineri_x", "salarii0001.retineri_x", nullptr,
     nullptr},
    {"renamed in the company, its sequence too",
     "alter sequence salarii0001.retineri_id_seq rename to s1; alter table salarii0001.retineri rename to retineri_x",
     "salarii0001.retineri_x", nullptr, nullptr},
    {"moved into a schema of a company's name", "create schema salarii0099; "
     "alter table salarii0001.retineri set schema salarii0099", "salarii0099.retineri", nullptr, nullptr},
    {"moved, with a table of other columns beside it", "create schema depozit; create table depozit.x (id serial, y text); "
     "insert into depozit.x (y) values ('A'), ('B'); alter table salarii0001.retineri set schema depozit",
     "depozit.retineri", nullptr, nullptr},
    {"moved with its sequence renamed, and a look-alike",
     "create schema altul; create table altul.retineri (like salarii0001.retineri); "
     "alter table altul.retineri drop column id; alter table altul.retineri add column id serial primary key; "
     "insert into altul.retineri (denumire) values ('EVIL1'), ('EVIL2'); create schema depozit; "
     "alter sequence salarii0001.retineri_id_seq rename to s1; alter table salarii0001.retineri set schema depozit",
     nullptr,
     "2 tabele ar putea fi a ei si nu se poate spune care: altul.retineri (2 randuri), depozit.retineri (2 randuri)",
     "alter table kelbo_deoparte.depozit__retineri set schema salarii0001; "
     "alter table salarii0001.depozit__retineri rename to retineri"},
    {"moved, and another holding id 2147483646",
     "create schema depozit; alter table salarii0001.retineri set schema depozit; "
     "create table salarii0001.copie (like depozit.retineri); "
     "insert into salarii0001.copie (id, denumire) values (1, 'X'), (2147483646, 'MARE')",
     nullptr,
     "2 tabele ar putea fi a ei si nu se poate spune care: depozit.retineri (2 randuri), salarii0001.copie (2 randuri)",
     "alter table kelbo_deoparte.depozit__retineri set schema salarii0001; "
     "alter table salarii0001.depozit__retineri rename to retineri; drop table salarii0001.copie"},
    {"moved, a row it holds gone", "create schema depozit; alter table salarii0001.retineri set schema depozit; "
     "delete from depozit.retineri where id = 1",
     nullptr,
     "randurile ei numesc id-uri ale acestei tabele, pe care nu le tine nici o tabela care ar putea fi a ei: "
     "depozit.retineri (1 randuri, fara unele dintre id-urile pe care le numesc randurile firmei)",
     "alter table kelbo_deoparte.depozit__retineri set schema salarii0001; "
     "alter table salarii0001.depozit__retineri rename to retineri; "
     "insert into salarii0001.retineri (id, denumire) values (1, 'CAR')"},
    {"dropped, its lines left", "drop table salarii0001.retineri cascade", nullptr,
     "randurile ei numesc id-uri ale acestei tabele, pe care nu le tine nici o tabela care ar putea fi a ei",
     "delete from salarii0001.persoaneretineri", "1"},
    {"moved, and the sections' table its persons name dropped",
     "create schema depozit; alter table salarii0001.retineri set schema depozit; drop table salarii0001.sectii cascade",
     nullptr,
     "randurile ei numesc id-uri ale acestei tabele, pe care nu le tine nici o tabela care ar putea fi a ei",
     "alter table kelbo_deoparte.depozit__retineri set schema salarii0001; "
     "alter table salarii0001.depozit__retineri rename to retineri; update salarii0001.personal set idsectie = null",
     "3", "sectii"},
};

}  // namespace conversie_pe_rand

// The conversion never chooses between tables it cannot tell apart. A
// deductions' table that company 1 lacks comes home, with its rows, ids
// and sequence, only when exactly one table anywhere has its columns and
// holds every deduction its lines name, whatever it and its sequence are
// called and wherever it stands: then the line counts under its deduction
// and the next deduction gets an id past every id named. Otherwise nothing
// of the company is converted: it is left as it was, recorded with what
// was found, and refused with it; once the administrator brings the right
// table home the next run converts it.
TEST_F(ConversiePeRand, ATableTheCompanyLacksComesHomeOnlyWhenNoOtherCouldBeIt)
{
    int n = 0;
    for (const Retineri& c : kRetineri) {
        SCOPED_TRACE(c.fel);
        const QString baza = BazaPrecedenta(QStringLiteral("lipsa%1").arg(++n), 1);
        PrinGaura(baza, QString::fromLatin1(c.gaura));
        testsupport::PgConn db(baza);
        const char* kLinii = "select md5(string_agg(l::text, '|' order by l.id)) from salarii0001.persoaneretineri l";
        const QString linii = db.scalar(kLinii);
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        std::printf("%s:\n  %s\n", c.fel,
                    qPrintable(Cu(r.avertismente, QStringLiteral("retineri")).join(QStringLiteral("\n  "))));
        Sesiune admin(baza, rol[Administrator], parola[Administrator]);
        ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
        if (c.cauza != nullptr) {
            const QString cauza = QString::fromUtf8(c.cauza);
            EXPECT_EQ(Cu(r.avertismente, QStringLiteral("firma salarii0001 nu a putut fi adusa")),
                      QStringList{Lasata(baza, QStringLiteral("salarii0001"), QLatin1String(c.tabela), cauza)})
                << r.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(Cu(r.avertismente, QStringLiteral("a fost adusa inapoi in firma")), QStringList());
            EXPECT_EQ(db.scalar("select c.cauza from public.firme_neconvertite c join pg_namespace n on n.oid = c.schema "
                                "where n.nspname = 'salarii0001'"),
                      QStringLiteral("nu are tabela %1 a programului, iar %2").arg(QLatin1String(c.tabela), cauza));
            EXPECT_EQ(admin.Mesaj("select public.schema_firma('salarii0001')"),
                      QStringLiteral("Firma cu schema salarii0001 nu a fost inca adusa la aceasta versiune a programului "
                                     "(ultima incercare nu a reusit: nu are tabela %1 a programului, iar %2): "
                                     "administratorul serverului ruleaza din nou, ca superuser, scriptul public.sql al "
                                     "acestei versiuni (./run.sh il ruleaza la fiecare pornire); pana atunci programul nu "
                                     "o deschide.")
                          .arg(QLatin1String(c.tabela), cauza));
            // Left as it was: no deductions' table made again or brought
            // home, its lines as they were.
            EXPECT_EQ(db.scalar("select to_regclass('salarii0001.retineri') is null"), QStringLiteral("t"));
            EXPECT_EQ(db.scalar(kLinii), linii);
            const QString progres =
                QStringLiteral("Baza de date %1: firma salarii0001 a ramas asa cum era (1 din 1).").arg(baza);
            EXPECT_EQ(r.progres.filter(QStringLiteral("firma salarii0001")), QStringList{progres})
                << r.progres.join(u'\n').toStdString();
            // A start with nothing changed refuses it again, and names every
            // candidate the first named, where that one set it aside.
            const Rulare iar = PrinPsql(baza, ScriptulAcesteiVersiuni());
            ASSERT_EQ(iar.cod, 0) << iar.eroare.toStdString();
            EXPECT_EQ(iar.progres.filter(QStringLiteral("firma salarii0001")), QStringList{progres})
                << iar.progres.join(u'\n').toStdString();
            const QString cauza_iar =
                db.scalar("select c.cauza from public.firme_neconvertite c join pg_namespace n on n.oid = c.schema "
                          "where n.nspname = 'salarii0001'");
            static const QRegularExpression kCandidat(QStringLiteral("(\\w+)\\.(\\w+) \\((\\d+) randuri"));
            for (auto m = kCandidat.globalMatch(cauza); m.hasNext();) {
                const QRegularExpressionMatch c = m.next();
                EXPECT_TRUE(cauza_iar.contains(c.captured(0)) ||
                            cauza_iar.contains(QStringLiteral("kelbo_deoparte.%1__%2 (%3 randuri)")
                                                   .arg(c.captured(1), c.captured(2), c.captured(3))))
                    << c.captured(0).toStdString() << " in: " << cauza_iar.toStdString();
            }
            // The administrator decides; the next run converts it.
            if (*c.inapoi != '\0')
                db.exec(QString::fromLatin1(c.inapoi));
            const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
            ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
            EXPECT_EQ(Cu(a_doua.avertismente, QStringLiteral("nu a putut fi adusa")), QStringList())
                << a_doua.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(admin.Valoare("select public.schema_firma('salarii0001')"), QStringLiteral("salarii0001"));
        } else {
            EXPECT_EQ(Cu(r.avertismente, QStringLiteral("tabela salarii0001.retineri, pe care cineva o mutase sau o "
                                                        "redenumise (era %1), a fost adusa inapoi in firma, cu toate "
                                                        "randurile ei (2) si cu id-urile lor.")
                                             .arg(QLatin1String(c.era)))
                          .size(),
                      1)
                << r.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(Cu(r.avertismente, QStringLiteral("nu a putut fi adusa")), QStringList())
                << r.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(admin.Valoare("select public.schema_firma('salarii0001')"), QStringLiteral("salarii0001"));
            EXPECT_EQ(db.scalar("select string_agg(id || ':' || denumire, ' ' order by id) from salarii0001.retineri"),
                      QStringLiteral("1:CAR 2:POPRIRE"));
            EXPECT_EQ(db.scalar("select pg_get_serial_sequence('salarii0001.retineri', 'id')"),
                      QStringLiteral("salarii0001.retineri_id_seq"));
        }
        EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
        // The administrator's next deduction, and a clerk's line of it.
        const QString id = admin.Valoare("insert into salarii0001.retineri (denumire) values ('CAR NOUA') returning id");
        EXPECT_EQ(id, QLatin1String(c.id_nou));
        EXPECT_EQ(admin.Mesaj(QStringLiteral("insert into salarii0001.persoaneretineri (idpers, luna, anul, idretinere, suma) "
                                             "values (1, 2, 2012, %1, 50)")
                                  .arg(id)),
                  QString());
        EXPECT_EQ(db.scalar("select string_agg(coalesce(r.denumire, 'NICI UNA') || '=' || l.suma, ' ' order by l.id) "
                            "from salarii0001.persoaneretineri l left join salarii0001.retineri r on r.id = l.idretinere"),
                  QLatin1String(c.id_nou == QLatin1String("1") ? "CAR NOUA=50" : "CAR=100 CAR NOUA=50"));
    }
}

// A table that could be the moved table of two companies (both lack it, and
// it holds the deductions the lines of each name) is neither's: both are
// left as they were, each named with the table and the other company.
TEST_F(ConversiePeRand, ATableTwoCompaniesCouldOwnIsNeithersAndBothWaitNamed)
{
    const QString baza = BazaPrecedenta(QStringLiteral("doua"), 2);
    PrinGaura(baza, QStringLiteral("create schema depozit; alter table salarii0001.retineri set schema depozit; "
                                   "drop table salarii0002.retineri cascade"));
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    for (const auto& [firma, alta] : {std::pair{"salarii0001", "salarii0002"}, std::pair{"salarii0002", "salarii0001"}})
        EXPECT_EQ(Cu(r.avertismente, QStringLiteral("firma %1 nu a putut fi adusa").arg(QLatin1String(firma))),
                  QStringList{Lasata(baza, QLatin1String(firma), QStringLiteral("retineri"),
                                     QStringLiteral("tabela care ar putea fi a ei ar putea fi si a firmei %1: "
                                                    "depozit.retineri (2 randuri)")
                                         .arg(QLatin1String(alta)))})
            << r.avertismente.join(u'\n').toStdString();
    testsupport::PgConn db(baza);
    EXPECT_EQ(db.scalar("select string_agg(n.nspname, ' ' order by n.nspname) from public.firme_neconvertite c "
                        "join pg_namespace n on n.oid = c.schema"),
              QStringLiteral("salarii0001 salarii0002"));
    EXPECT_EQ(db.scalar("select string_agg(id || ':' || denumire, ' ' order by id) from kelbo_deoparte.depozit__retineri"),
              QStringLiteral("1:CAR 2:POPRIRE"));
    EXPECT_EQ(db.scalar("select count(*) from pg_class where relname = 'retineri' and relnamespace::regnamespace::text "
                        "~ '^salarii'"),
              QStringLiteral("0"));
}

// A sequence the script corrects goes on past every id the company's rows
// name of its table, not only past the rows the table holds: a login of
// the previous release deleted deduction 2, which a line still names, and
// made the deductions' sequence cycle from 1; the administrator's next
// deduction is not given id 2, under which that line would count.
TEST_F(ConversiePeRand, ASequenceTheScriptCorrectsGoesOnPastTheIdsTheCompanysRowsName)
{
    const QString baza = BazaPrecedenta(QStringLiteral("numite"), 1);
    PrinGaura(baza, QStringLiteral("insert into salarii0001.persoaneretineri (idpers, luna, anul, idretinere, suma) "
                                   "values (1, 2, 2012, 2, 30); "
                                   "delete from salarii0001.retineri where id = 2; "
                                   "alter sequence salarii0001.retineri_id_seq maxvalue 12 cycle; "
                                   "select setval('salarii0001.retineri_id_seq', 1)"));
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    std::printf("%s\n", qPrintable(Cu(r.avertismente, QStringLiteral("retineri_id_seq")).join(u'\n')));
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("secventa salarii0001.retineri_id_seq continua de la 2, cea mai mare "
                                                "valoare a coloanei salarii0001.retineri.id in randurile ei, in cele puse "
                                                "deoparte si in cele care o numesc (era la 1)."))
                  .size(),
              1)
        << r.avertismente.join(u'\n').toStdString();
    Sesiune admin(baza, rol[Administrator], parola[Administrator]);
    ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
    EXPECT_EQ(admin.Valoare("insert into salarii0001.retineri (denumire) values ('NOUA') returning id"),
              QStringLiteral("3"));
}

// A company whose deductions' key a login dropped, with two deductions of
// one id, stops nothing: the script names the rows and the lines that wait
// for the key, converts every company, and ends as ./run.sh needs it to.
TEST_F(ConversiePeRand, ACompanyWhoseKeyCannotBeMadeIsNamedAndTheOthersGoOn)
{
    const QString baza = BazaPrecedenta(QStringLiteral("cheie"), 2);
    PrinGaura(baza, QStringLiteral("alter table salarii0002.retineri drop constraint retineri_pkey cascade; "
                                   "insert into salarii0002.retineri (id, denumire) values (1, 'DUBLA')"));
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    std::printf("%s\n", qPrintable(Cu(r.avertismente, QStringLiteral("salarii0002.retineri")).join(u'\n')));
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("tabela salarii0002.retineri nu a putut fi adusa la forma pe care i-o da "
                                                "aceasta versiune a programului: constrangerea retineri_pkey"))
                  .filter(QStringLiteral("randurile care impiedica: (id) = (1) de 2 ori"))
                  .size(),
              1)
        << r.avertismente.join(u'\n').toStdString();
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("Firma cu schema salarii0002 nu are cheia tabelei retineri (id)")).size(), 1)
        << r.avertismente.join(u'\n').toStdString();
    EXPECT_EQ(r.progres.filter(QStringLiteral("a fost adusa la aceasta versiune a programului")).size(), 2)
        << r.progres.join(u'\n').toStdString();
    testsupport::PgConn db(baza);
    EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
    EXPECT_EQ(db.scalar("select count(*) from salarii0002.retineri"), QStringLiteral("3"));
    // The first company has its key to the deductions.
    EXPECT_EQ(db.scalar("select convalidated from pg_constraint where conname = 'persoaneretineri_idretinere_fkey' "
                        "and conrelid = 'salarii0001.persoaneretineri'::regclass"),
              QStringLiteral("t"));
    // Once the administrator gives the second deduction an id of its own,
    // the next run makes the key and the reference.
    db.exec("update salarii0002.retineri set id = 5 where denumire = 'DUBLA'");
    const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
    EXPECT_EQ(Cu(a_doua.avertismente, QStringLiteral("salarii0002.retineri")),
              QStringList{QStringLiteral("Baza de date %1, curatata de ce nu a facut aceasta versiune a programului: s-a "
                                         "facut din nou, ca in program, constrangerea retineri_pkey a tabelei "
                                         "salarii0002.retineri.")
                              .arg(baza)});
    EXPECT_EQ(db.scalar("select convalidated from pg_constraint where conname = 'persoaneretineri_idretinere_fkey' "
                        "and conrelid = 'salarii0002.persoaneretineri'::regclass"),
              QStringLiteral("t"));
}

// A company a clerk holds while the script runs is left as it was and
// named with who held it; the other company is converted, and its clerks
// work in it; the program refuses the one left, saying why and what the
// administrator does, until the next run converts it. So at the first
// start after an upgrade from any release, with every company's progress
// said: the previous release's, whose companies are all recorded as not
// converted yet before the run, and the later ones, whose are not. The
// script must change the persons' table of the company the clerk holds (as
// this release changes what an older one made): its id's default is gone.
TEST_F(ConversiePeRand, ACompanyThatCannotBeConvertedNowIsLeftAsItWasAndRefusedUntilTheNextRun)
{
    const struct {
        const char* fel;
        QString script;
    } kVersiuni[] = {{"e2f6340", baze_server::ScriptPazaReferintei()},
                     {"0a8c590", baze_server::ScriptInainteDeFirmePeRand()},
                     {"4e31bf7", baze_server::ScriptFaraCheiaZilei()}};
    for (const auto& v : kVersiuni) {
        SCOPED_TRACE(v.fel);
        const QString baza = BazaPrecedenta(QStringLiteral("tinuta_%1").arg(QLatin1String(v.fel)), 2, v.script);
        testsupport::PgConn db(baza);
        db.exec("alter table salarii0002.personal alter column id drop default");
        const QString inainte = db.scalar("select md5(string_agg(p::text, '|' order by p.id)) from salarii0002.personal p");
        const QString posesor =
            db.scalar("select pg_get_userbyid(relowner) from pg_class where oid = 'salarii0002.personal'::regclass");
        Sesiune clerk(baza, rol[Salarizare], parola[Salarizare]);
        ASSERT_TRUE(clerk.Conectata()) << clerk.Eroare().toStdString();
        ASSERT_EQ(clerk.Mesaj("begin; select count(*) from salarii0002.personal"), QString());
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni(), QStringLiteral("-c lock_timeout=2s"));
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        const QStringList lasata = Cu(r.avertismente, QStringLiteral("firma salarii0002 nu a putut fi adusa la aceasta "
                                                                     "versiune a programului: "));
        ASSERT_EQ(lasata.size(), 1) << r.avertismente.join(u'\n').toStdString();
        std::printf("%s: %s\n", v.fel, qPrintable(lasata[0]));
        EXPECT_TRUE(lasata[0].contains(rol[Salarizare])) << lasata[0].toStdString();
        EXPECT_TRUE(lasata[0].endsWith(SfarsitLasata(QStringLiteral("corecteaza ce o impiedica"))))
            << lasata[0].toStdString();
        EXPECT_EQ(r.progres,
                  (QStringList{QStringLiteral("Baza de date %1: firma salarii0001 a fost adusa la aceasta versiune a "
                                              "programului (1 din 2).")
                                   .arg(baza),
                               QStringLiteral("Baza de date %1: firma salarii0002 a ramas asa cum era (2 din 2).").arg(baza)}))
            << r.progres.join(u'\n').toStdString();
        clerk.Mesaj("rollback");
        // Left as it was: its rows, and its owner.
        EXPECT_EQ(db.scalar("select md5(string_agg(p::text, '|' order by p.id)) from salarii0002.personal p"), inainte);
        EXPECT_EQ(db.scalar("select pg_get_userbyid(relowner) from pg_class where oid = 'salarii0002.personal'::regclass"),
                  posesor);
        EXPECT_EQ(db.scalar("select string_agg(n.nspname, ' ' order by n.nspname) from public.firme_neconvertite c "
                            "join pg_namespace n on n.oid = c.schema"), QStringLiteral("salarii0002"));
        // The clerk works in the company converted; the one left is
        // refused, and its schema is nobody's but its owner's meanwhile.
        Sesiune clerk2(baza, rol[Salarizare], parola[Salarizare]);
        EXPECT_EQ(clerk2.Valoare("select public.schema_firma('salarii0001')"), QStringLiteral("salarii0001"));
        const QString refuz = clerk2.Mesaj("select public.schema_firma('salarii0002')");
        std::printf("%s: %s\n", v.fel, qPrintable(refuz));
        EXPECT_TRUE(refuz.startsWith(QStringLiteral("Firma cu schema salarii0002 nu a fost inca adusa la aceasta versiune "
                                                    "a programului (ultima incercare nu a reusit: ")))
            << refuz.toStdString();
        EXPECT_TRUE(refuz.endsWith(QStringLiteral("): administratorul serverului ruleaza din nou, ca superuser, scriptul "
                                                  "public.sql al acestei versiuni (./run.sh il ruleaza la fiecare "
                                                  "pornire); pana atunci programul nu o deschide.")))
            << refuz.toStdString();
        EXPECT_TRUE(clerk2.Mesaj("select count(*) from salarii0002.personal").contains(QStringLiteral("permission denied")));
        // The next run converts it.
        const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
        EXPECT_EQ(a_doua.progres.filter(QStringLiteral("firma salarii0002 a fost adusa")).size(), 1)
            << a_doua.progres.join(u'\n').toStdString();
        Sesiune clerk3(baza, rol[Salarizare], parola[Salarizare]);
        EXPECT_EQ(clerk3.Valoare("select public.schema_firma('salarii0002')"), QStringLiteral("salarii0002"));
        EXPECT_EQ(clerk3.Valoare("select count(*) from salarii0002.personal"), QStringLiteral("1"));
        EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
    }
}

namespace conversie_pe_rand {

// What a login acting as a database's owner group does to its list of
// companies, by the rights of a table it owns, while company salarii0002
// is not converted (%1: the owner group); and whether the record of the
// companies not converted was first written by an earlier script of this
// release, by each company's name.
struct SchimbareLista {
    const char* fel;
    bool dupaNume;
    const char* sql;
};
const SchimbareLista kSchimbariLista[] = {
    {"two companies' names swapped", false,
     "alter table public.scheme_salarii disable trigger luna_prin_functii; "
     "update public.scheme_salarii set nume = 'salarii9999' where nume = 'salarii0001'; "
     "update public.scheme_salarii set nume = 'salarii0001' where nume = 'salarii0002'; "
     "update public.scheme_salarii set nume = 'salarii0002' where nume = 'salarii9999'"},
    {"the company's row deleted and made again", false,
     "with d as (delete from public.scheme_salarii where nume = 'salarii0002' returning *) "
     "insert into public.scheme_salarii select * from d"},
    {"two names swapped after a record written by name", true,
     "alter table public.scheme_salarii disable trigger luna_prin_functii; "
     "update public.scheme_salarii set nume = 'salarii9999' where nume = 'salarii0001'; "
     "update public.scheme_salarii set nume = 'salarii0001' where nume = 'salarii0002'; "
     "update public.scheme_salarii set nume = 'salarii0002' where nume = 'salarii9999'"},
};

}  // namespace conversie_pe_rand

// The record of a company not converted is its schema itself: a login
// acting as the owner group, who writes the list of companies, moves no
// company from one state to the other by swapping two names there or by
// deleting a company's row and making it again; a record an earlier script
// of this release wrote by the company's name is kept, each row now its
// schema's. The next run converts the company and forgets its record.
TEST_F(ConversiePeRand, NoWriteToTheListOfCompaniesOpensOrClosesACompany)
{
    int i = 0;
    for (const SchimbareLista& c : kSchimbariLista) {
        SCOPED_TRACE(c.fel);
        const QString baza = BazaPrecedenta(QStringLiteral("lista%1").arg(++i), 2);
        testsupport::PgConn db(baza);
        Sesiune clerk(baza, rol[Salarizare], parola[Salarizare]);
        ASSERT_TRUE(clerk.Conectata()) << clerk.Eroare().toStdString();
        ASSERT_EQ(clerk.Mesaj("begin; select count(*) from salarii0002.personal"), QString());
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni(), QStringLiteral("-c lock_timeout=2s"));
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        ASSERT_EQ(r.progres.filter(QStringLiteral("firma salarii0002 a ramas asa cum era (2 din 2)")).size(), 1)
            << r.progres.join(u'\n').toStdString();
        const QString proprietar = testsupport::OwnerRoleOf(db);
        if (c.dupaNume) {
            db.exec(QStringLiteral("drop table public.firme_neconvertite; "
                                   "create table public.firme_neconvertite (nume varchar(40) primary key references "
                                   "public.scheme_salarii (nume) on delete cascade on update cascade, cauza text); "
                                   "grant select on public.firme_neconvertite to %1; "
                                   "insert into public.firme_neconvertite values ('salarii0002', 'tinuta')")
                        .arg(QuoteIdent(proprietar)));
            const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni(), QStringLiteral("-c lock_timeout=2s"));
            ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
            EXPECT_EQ(Cu(a_doua.avertismente, QStringLiteral("firme_neconvertite")), QStringList());
            EXPECT_EQ(a_doua.progres.filter(QStringLiteral("firma salarii0002 a ramas asa cum era")).size(), 1)
                << a_doua.progres.join(u'\n').toStdString();
        }
        DoarADouaInchisa(baza);
        db.exec(QStringLiteral("GRANT %1 TO %2").arg(QuoteIdent(proprietar), QuoteIdent(rol[Nimic])));
        {
            Sesiune atacator(baza, rol[Nimic], parola[Nimic]);
            ASSERT_TRUE(atacator.Conectata()) << atacator.Eroare().toStdString();
            ASSERT_EQ(atacator.Mesaj(QStringLiteral("set role %1; %2").arg(QuoteIdent(proprietar),
                                                                             QLatin1String(c.sql))),
                      QString());
        }
        DoarADouaInchisa(baza);
        clerk.Mesaj("rollback");
        const Rulare ultima = PrinPsql(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(ultima.cod, 0) << ultima.eroare.toStdString();
        EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
        Sesiune clerk3(baza, rol[Salarizare], parola[Salarizare]);
        EXPECT_EQ(clerk3.Valoare("select public.schema_firma('salarii0001')"), QStringLiteral("salarii0001"));
        EXPECT_EQ(clerk3.Valoare("select public.schema_firma('salarii0002')"), QStringLiteral("salarii0002"));
        // The next case makes the database and its users anew.
        baze_server::BazeDeSters sterse;
        sterse.RoluriDin(baza);
        sterse.baze << baza;
        for (const QString& r : rol)
            sterse.roluri << r;
        baze.removeAll(baza);
    }
}

// A login who gave himself the server's pg_write_all_data (as the role
// manager could give it) deletes the record of a company not converted:
// the next run trusts nothing of that record, says who could write it, and
// records again every company it converts until it is converted, so the
// company it cannot convert is closed again.
TEST_F(ConversiePeRand, ARecordOfCompaniesNotConvertedThatALoginCouldWriteIsWrittenAgain)
{
    const QString baza = BazaPrecedenta(QStringLiteral("inchise"), 2);
    testsupport::PgConn db(baza);
    Sesiune clerk(baza, rol[Salarizare], parola[Salarizare]);
    ASSERT_TRUE(clerk.Conectata()) << clerk.Eroare().toStdString();
    ASSERT_EQ(clerk.Mesaj("begin; select count(*) from salarii0002.personal"), QString());
    ASSERT_EQ(PrinPsql(baza, ScriptulAcesteiVersiuni(), QStringLiteral("-c lock_timeout=2s")).cod, 0);
    db.exec(QStringLiteral("GRANT pg_write_all_data TO %1").arg(QuoteIdent(rol[Nimic])));
    {
        Sesiune atacator(baza, rol[Nimic], parola[Nimic]);
        ASSERT_TRUE(atacator.Conectata()) << atacator.Eroare().toStdString();
        ASSERT_EQ(atacator.Mesaj("delete from public.firme_neconvertite"), QString());
    }
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni(), QStringLiteral("-c lock_timeout=2s"));
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    const QString sesiuni = db.scalar("select public.grup_kelbo('sesiuni')");
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("Baza de date %1: tabela public.firme_neconvertite, pe care o scrie doar "
                                                "scriptul public.sql, poate fi scrisa si de %2: ce scrie in ea nu se ia de "
                                                "bun")
                                     .arg(baza, QStringList{rol[Nimic], sesiuni}.join(QStringLiteral(", "))))
                  .size(),
              1)
        << r.avertismente.join(u'\n').toStdString();
    EXPECT_EQ(r.progres.filter(QStringLiteral("firma salarii0002 a ramas asa cum era")).size(), 1)
        << r.progres.join(u'\n').toStdString();
    DoarADouaInchisa(baza);
    clerk.Mesaj("rollback");
}

// The digest of schema `schema` of `baza` as the public script computes it
// (anybody who reads the script computes the same): its functions made in
// a transaction that is then undone.
QString AmprentaCaScriptul(const QString& baza, const QString& schema)
{
    const QString script = ScriptulAcesteiVersiuni();
    static const QRegularExpression versiune(QStringLiteral("md5\\(concat_ws\\('\\|', '([0-9a-f]{32})'"));
    const QRegularExpressionMatch v = versiune.match(script);
    if (!v.hasMatch())
        throw std::runtime_error("the script names no version");
    testsupport::PgConn su(baza);
    su.exec(script.left(script.indexOf(QStringLiteral("RESET check_function_bodies;"))));
    su.scalar(QStringLiteral("insert into pg_temp.curatare_versiune (versiune, roluri) "
                             "select md5(concat_ws('|', $1::text, (select d.oid::text from pg_database d "
                             "where d.datname = current_database()))), pg_temp.roluri_bazei()"),
              {v.captured(1)});
    su.exec(QStringLiteral("insert into pg_temp.firme (schema) select nspname from pg_namespace "
                           "where nspname ~ '^salarii[0-9]{4,}$'"));
    const QString a = su.scalar(QStringLiteral("select a.amprenta from pg_temp.amprente(array[$1]) a"), {schema});
    su.exec(QStringLiteral("rollback"));
    return a;
}

namespace conversie_pe_rand {

// What a login acting as a company's owner plants: the month key dropped,
// the persons' ids cycling after 12.
const char* const kPlantele = "drop index salarii0001.salarizare_idpers_luna_anul_key; "
                              "alter sequence salarii0001.personal_id_seq maxvalue 12 cycle";

// Both undone: the key and the sequence as the program makes them, and a
// second month row of one person refused again.
void PlanteleDesfacute(testsupport::PgConn& db)
{
    EXPECT_EQ(db.scalar("select count(*) from pg_indexes where schemaname = 'salarii0001' "
                        "and indexname = 'salarizare_idpers_luna_anul_key'"),
              QStringLiteral("1"));
    EXPECT_EQ(db.scalar("select max_value || ' ' || cycle from pg_sequences where schemaname = 'salarii0001' "
                        "and sequencename = 'personal_id_seq'"),
              QStringLiteral("2147483647 false"));
    EXPECT_THROW(db.exec("insert into salarii0001.salarizare (idpers, luna, anul) values (1, 1, 2012)"),
                 std::runtime_error);
}

}  // namespace conversie_pe_rand

// A login who could act as the owner of a database of this release (as the
// previous release's hole let its logins act as this release's role
// manager, who could put him in its owner) drops the month key, makes the
// persons' ids cycle after 12 and writes the record of what the last run
// measured as the script would have written it for what he left. He cannot
// write it; the next run measures the company and undoes both.
TEST_F(ConversiePeRand, TheRecordOfWhatARunMeasuredIsNobodysButASuperusers)
{
    const QString baza = QStringLiteral("t_cpr_masurat_%1").arg(getpid());
    ASSERT_NO_FATAL_FAILURE(BazaCuUnUtilizatorFaraDrepturi(baza));
    testsupport::PgConn db(baza);
    const QString proprietar = testsupport::OwnerRoleOf(db);
    db.exec(QStringLiteral("GRANT %1 TO %2").arg(QuoteIdent(proprietar), QuoteIdent(rol[Nimic])));
    Sesiune atacator(baza, rol[Nimic], parola[Nimic]);
    ASSERT_TRUE(atacator.Conectata()) << atacator.Eroare().toStdString();
    ASSERT_EQ(atacator.Mesaj(QStringLiteral("set role %1; %2").arg(QuoteIdent(proprietar), QLatin1String(kPlantele))),
              QString());
    const QString falsa = AmprentaCaScriptul(baza, QStringLiteral("salarii0001"));
    ASSERT_FALSE(falsa.isEmpty());
    const QString scris = atacator.Mesaj(
        QStringLiteral("update public.masuratori set amprenta = '%1' where schema = 'salarii0001'").arg(falsa));
    std::printf("The owner writing the record: %s\n", qPrintable(scris));
    EXPECT_TRUE(scris.contains(QStringLiteral("permission denied for table masuratori"))) << scris.toStdString();
    EXPECT_EQ(db.scalar("select pg_get_userbyid(relowner) = current_user from pg_class "
                        "where oid = 'public.masuratori'::regclass"),
              QStringLiteral("t"));
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    std::printf("%s\n", qPrintable(Cu(r.avertismente, QStringLiteral("salarii0001")).join(u'\n')));
    PlanteleDesfacute(db);
}

// A login who could act as this release's role manager (as the previous
// release's hole, its own script run again, let its logins act as him)
// gives himself the server's pg_write_all_data and the database's owner
// group, drops the month key, makes the persons' ids cycle after 12 and
// writes the record of what the last run measured as the script would
// have written it for what he left. Nothing of the record's table changed,
// but he could write it: the next run does not take it, says who could
// write it, measures the company and undoes both.
TEST_F(ConversiePeRand, ARecordALoginCouldWriteThroughAPredefinedRoleIsNotTrusted)
{
    const QString baza = QStringLiteral("t_cpr_scris_%1").arg(getpid());
    ASSERT_NO_FATAL_FAILURE(BazaCuUnUtilizatorFaraDrepturi(baza));
    testsupport::PgConn db(baza);
    const QString proprietar = testsupport::OwnerRoleOf(db);
    const char* const tabela = "select pg_get_userbyid(relowner) || ' ' || coalesce(relacl::text, '-') || ' ' || "
                               "relrowsecurity || (select count(*) from pg_trigger where tgrelid = c.oid) || "
                               "(select count(*) from pg_rewrite where ev_class = c.oid) "
                               "from pg_class c where c.oid = 'public.masuratori'::regclass";
    const QString inainte = db.scalar(tabela);
    db.exec(QStringLiteral("GRANT kelbo_roluri TO %1").arg(QuoteIdent(rol[Nimic])));
    Sesiune atacator(baza, rol[Nimic], parola[Nimic]);
    ASSERT_TRUE(atacator.Conectata()) << atacator.Eroare().toStdString();
    ASSERT_EQ(atacator.Mesaj(QStringLiteral("set role kelbo_roluri; grant pg_write_all_data to %1; grant %2 to %1; "
                                            "reset role")
                                 .arg(QuoteIdent(rol[Nimic]), QuoteIdent(proprietar))),
              QString());
    ASSERT_EQ(atacator.Mesaj(QStringLiteral("set role %1; %2; reset role")
                                 .arg(QuoteIdent(proprietar), QLatin1String(kPlantele))),
              QString());
    const QString falsa = AmprentaCaScriptul(baza, QStringLiteral("salarii0001"));
    ASSERT_FALSE(falsa.isEmpty());
    ASSERT_EQ(atacator.Mesaj(
                  QStringLiteral("update public.masuratori set amprenta = '%1' where schema = 'salarii0001'").arg(falsa)),
              QString());
    // The table's owner, rights, triggers, rules and row security are as
    // the script left them.
    EXPECT_EQ(db.scalar(tabela), inainte);
    const QString sesiuni = db.scalar("select public.grup_kelbo('sesiuni')");
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    std::printf("%s\n", qPrintable(Cu(r.avertismente, QStringLiteral("public.masuratori")).join(u'\n')));
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("Baza de date %1: tabela public.masuratori, pe care o scrie doar scriptul "
                                                "public.sql, poate fi scrisa si de %2: ce scrie in ea nu se ia de bun, se "
                                                "masoara din nou toate schemele programului si fiecare firma ramane "
                                                "inchisa pana este adusa la aceasta versiune a programului.")
                                     .arg(baza, QStringList{rol[Nimic], sesiuni}.join(QStringLiteral(", "))))
                  .size(),
              1)
        << r.avertismente.join(u'\n').toStdString();
    PlanteleDesfacute(db);
    EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
    // A role that takes the predefined role's rights only by SET ROLE
    // (NOINHERIT) could write it too.
    const QString fara = QStringLiteral("cpr_fara_mostenire_%1").arg(getpid());
    alteRoluri << fara;
    db.exec(QStringLiteral("create role %1 noinherit; grant pg_write_all_data to %1").arg(fara));
    const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
    const QStringList spus = Cu(a_doua.avertismente, QStringLiteral("tabela public.masuratori, pe care o scrie doar "
                                                                    "scriptul public.sql, poate fi scrisa si de "));
    ASSERT_EQ(spus.size(), 1) << a_doua.avertismente.join(u'\n').toStdString();
    EXPECT_TRUE(spus[0].contains(QStringLiteral("poate fi scrisa si de %1:").arg(fara))) << spus[0].toStdString();
}

namespace conversie_pe_rand {

// The columns of every table of every company but `fara`, each as it
// stands (those whose rows are compared before and after a run).
QMap<QString, QString> ColoaneleFirmelor(testsupport::PgConn& db, const QString& fara = {})
{
    QMap<QString, QString> coloane;
    for (const QStringList& r :
         db.rows("select format('%I.%I', n.nspname, c.relname), string_agg(quote_ident(a.attname), ', ' order by a.attnum) "
                 "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                 "join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
                 "where n.nspname ~ '^salarii[0-9]{4,}$' and n.nspname <> $1 and c.relkind = 'r' group by 1",
                 {fara}))
        coloane.insert(r[0], r[1]);
    return coloane;
}

// The digest of the rows of every table of every company, each over the
// columns it had before (a column this release adds is not in the older
// rows), keyed by schema.table.
QMap<QString, QString> RanduriFirmelor(testsupport::PgConn& db, const QMap<QString, QString>& coloane)
{
    QMap<QString, QString> d;
    for (auto it = coloane.cbegin(); it != coloane.cend(); ++it)
        d.insert(it.key(), db.scalar(QStringLiteral("select coalesce(md5(string_agg(r::text, '|' order by r::text)), "
                                                    "'gol') from (select %1 from %2) r")
                                         .arg(it.value(), it.key())));
    return d;
}

}  // namespace conversie_pe_rand

// A database of the previous release with eighty companies, more than one
// transaction may hold the locks of at the server's default settings,
// converts whole: every company, every row of every table as it was.
TEST_F(ConversiePeRand, EightyCompaniesConvertAtTheServersDefaultSettingsEveryRowKept)
{
    testsupport::PgConn server(QStringLiteral("postgres"));
    ASSERT_EQ(server.scalar("show max_locks_per_transaction"), QStringLiteral("64"));
    const QString baza = BazaPrecedenta(QStringLiteral("optzeci"), 80);
    testsupport::PgConn db(baza);
    const QMap<QString, QString> coloane = ColoaneleFirmelor(db);
    const QMap<QString, QString> inainte = RanduriFirmelor(db, coloane);
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    EXPECT_EQ(r.progres.filter(QStringLiteral("a fost adusa la aceasta versiune a programului")).size(), 80);
    EXPECT_EQ(r.progres.filter(QStringLiteral("firma salarii0080 a fost adusa la aceasta versiune a programului (80 din "
                                              "80).")).size(),
              1)
        << r.progres.join(u'\n').toStdString();
    EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
    const QMap<QString, QString> dupa = RanduriFirmelor(db, coloane);
    int diferite = 0;
    for (auto it = inainte.cbegin(); it != inainte.cend(); ++it)
        if (dupa.value(it.key()) != it.value()) {
            ++diferite;
            ADD_FAILURE() << it.key().toStdString() << ": " << it.value().toStdString() << " -> "
                          << dupa.value(it.key()).toStdString();
        }
    std::printf("%lld tables of 80 companies, %d with other rows after the conversion\n",
                static_cast<long long>(inainte.size()), diferite);
}

// A company of the release before the day's key, whose sheet holds a day
// split twice: the script leaves the key to the upgrade step that makes it
// at the administrator's choice (which takes the doubles by its own rule),
// neither refusing the table nor asking him to delete a typed row; and the
// next start does not measure the company again.
TEST_F(ConversiePeRand, AKeyAnUpgradeStepMakesIsLeftToTheStep)
{
    const QString baza = QStringLiteral("t_cpr_zi_%1").arg(getpid());
    baze << baza;
    baze_server::BazaDinScript(baza, baze_server::ScriptFaraCheiaZilei());
    testsupport::PgConn db(baza);
    db.exec("insert into salarii0001.justificari (idpers, ziua, lucr) values (1, 10, 8), (1, 10, 6)");
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("justificari")), QStringList()) << r.avertismente.join(u'\n').toStdString();
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("nu a putut fi adusa")), QStringList());
    EXPECT_EQ(db.scalar("select count(*) from pg_indexes where indexname = 'justificari_idpers_ziua_key'"),
              QStringLiteral("0"));
    EXPECT_EQ(db.scalar("select count(*) from salarii0001.justificari where idpers = 1 and ziua = 10"),
              QStringLiteral("2"));
    // Recorded as measured: the next start measures nothing again.
    EXPECT_EQ(db.scalar("select count(*) from public.masuratori where schema = 'salarii0001'"), QStringLiteral("1"));
    const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
    EXPECT_EQ(a_doua.avertismente, QStringList());
    EXPECT_EQ(a_doua.progres, QStringList());
    // The step makes the key when the company is chosen.
    EXPECT_EQ(db.scalar("select public.pas_firma('salarii0001', 16) is not null"), QStringLiteral("t"));
    EXPECT_EQ(db.scalar("select count(*) from pg_indexes where indexname = 'justificari_idpers_ziua_key'"),
              QStringLiteral("1"));
}

// What a login of the previous release left in a program's names is undone
// at the first run: a table standing in the name of the persons' key is
// set aside and the key made; a view standing in the name of the
// deductions' sequence goes, and the sequence is made again, its table's,
// past the ids its rows hold. A view of the server's administrator over a
// column the login narrowed is named as what keeps the column from its
// type, and stays; once he drops it, the next run gives the column its type.
TEST_F(ConversiePeRand, WhatStandsInAProgramsNameIsUndoneAtTheFirstRunAndAViewInTheWayIsNamed)
{
    const QString baza = BazaPrecedenta(QStringLiteral("nume"), 1);
    PrinGaura(baza, QStringLiteral("alter table salarii0001.personal drop constraint personal_pkey cascade; "
                                   "create table salarii0001.personal_pkey (x integer); "
                                   "alter table salarii0001.retineri alter id drop default; "
                                   "drop sequence salarii0001.retineri_id_seq; "
                                   "create view salarii0001.retineri_id_seq as select 1 as x; "
                                   "alter table salarii0001.personal alter orepezi type numeric(4,2)"));
    testsupport::PgConn db(baza);
    db.exec("create schema adm_vederi; create view adm_vederi.ore as select id, orepezi from salarii0001.personal");
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("s-a pus deoparte tabela salarii0001.personal_pkey")).size(), 1)
        << r.avertismente.join(u'\n').toStdString();
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("s-a sters vederea salarii0001.retineri_id_seq")).size(), 1)
        << r.avertismente.join(u'\n').toStdString();
    const QStringList piedici = Cu(r.avertismente, QStringLiteral("nu a putut fi adusa"));
    ASSERT_EQ(piedici.size(), 1) << piedici.join(u'\n').toStdString();
    EXPECT_TRUE(piedici[0].startsWith(QStringLiteral("Baza de date %1: tabela salarii0001.personal nu a putut fi adusa la "
                                                     "forma pe care i-o da aceasta versiune a programului: coloana orepezi "
                                                     "de tipul numeric(5,2)")
                                          .arg(baza)))
        << piedici[0].toStdString();
    EXPECT_TRUE(piedici[0].contains(QStringLiteral("view adm_vederi.ore"))) << piedici[0].toStdString();
    EXPECT_EQ(db.scalar("select contype from pg_constraint where conname = 'personal_pkey' "
                        "and conrelid = 'salarii0001.personal'::regclass"),
              QStringLiteral("p"));
    EXPECT_EQ(db.scalar("select (select s.relowner from pg_class s where s.oid = 'salarii0001.retineri_id_seq'::regclass) = "
                        "(select t.relowner from pg_class t where t.oid = 'salarii0001.retineri'::regclass) "
                        "and pg_get_serial_sequence('salarii0001.retineri', 'id') = 'salarii0001.retineri_id_seq'"),
              QStringLiteral("t"));
    Sesiune admin(baza, rol[Administrator], parola[Administrator]);
    ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
    EXPECT_EQ(admin.Valoare("insert into salarii0001.retineri (denumire) values ('NOUA') returning id"),
              QStringLiteral("3"));
    // The next run has only the administrator's view left to say.
    const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
    EXPECT_EQ(Cu(a_doua.avertismente, QStringLiteral("salarii0001")), piedici);
    db.exec("drop schema adm_vederi cascade");
    const Rulare a_treia = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(a_treia.cod, 0) << a_treia.eroare.toStdString();
    EXPECT_EQ(Cu(a_treia.avertismente, QStringLiteral("nu a putut fi adusa")), QStringList());
    EXPECT_EQ(db.scalar("select format_type(atttypid, atttypmod) from pg_attribute "
                        "where attrelid = 'salarii0001.personal'::regclass and attname = 'orepezi'"),
              QStringLiteral("numeric(5,2)"));
}

// The first start after an upgrade from the release just before this one
// says what this release changes of what that release made in neutral
// words, as it says a table a company lacks: a column its record's table
// lacks, a tool of the upgrade steps it makes otherwise or no longer
// makes. Nothing is said to be cleaned of what someone else made.
TEST_F(ConversiePeRand, TheFirstStartAfterAnUpgradeSaysTheReleasesOwnChangesInNeutralWords)
{
    const QString baza = QStringLiteral("t_cpr_dinainte_%1").arg(getpid());
    baze << baza;
    baze_server::BazaDinScript(baza, baze_server::ScriptVersiuneaDinainte());
    testsupport::PgConn db(baza);
    db.scalar(QStringLiteral("select public.firma_noua(1, 2012)"));
    ASSERT_EQ(db.scalar("select string_agg(nume, ',' order by nume) from public.scheme_salarii"),
              QStringLiteral("salarii0001,salarii0002"));
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    std::printf("%s\n", qPrintable(r.avertismente.join(u'\n')));
    QStringList asteptate{QStringLiteral("Baza de date %1: tabela public.masuratori nu avea coloana de_reincercat, pe care "
                                         "o are aceasta versiune a programului: s-a facut, ca in program, fara valori.")
                              .arg(baza)};
    for (const char* s : {"salarii0001", "salarii0002"})
        asteptate << QStringLiteral("Baza de date %1: tabela %2.randuri_deoparte nu avea coloana luna, pe care o are "
                                    "aceasta versiune a programului: s-a facut, ca in program, fara valori.")
                         .arg(baza, QLatin1String(s))
                  << QStringLiteral("Baza de date %1: tabela %2.randuri_deoparte nu avea coloana anul, pe care o are "
                                    "aceasta versiune a programului: s-a facut, ca in program, fara valori.")
                         .arg(baza, QLatin1String(s))
                  << QStringLiteral("Baza de date %1: firma %2 avea functia %2.chei_firma() asa cum o facea o versiune "
                                    "mai veche a programului: s-a facut, ca in aceasta versiune.")
                         .arg(baza, QLatin1String(s))
                  << QStringLiteral("Baza de date %1: firma %2 avea functia %2.randuri_refuzate(regclass,text[],text) a "
                                    "unei versiuni mai vechi a programului, pe care aceasta versiune nu o mai are: s-a "
                                    "sters.")
                         .arg(baza, QLatin1String(s))
                  << QStringLiteral("Baza de date %1: firma %2 avea functia %2.cheie_firma(text) asa cum o facea o "
                                    "versiune mai veche a programului: s-a facut, ca in aceasta versiune.")
                         .arg(baza, QLatin1String(s))
                  // The calculation functions, remade whole by the program.
                  << QStringLiteral("Baza de date %1: firma %2 avea functia %2.generare_serii_tichete(text,text,integer,"
                                    "integer,boolean,integer[],integer[],text) asa cum o facea o versiune mai veche a "
                                    "programului: functiile de calcul ale firmei se fac din nou, ca in aceasta versiune.")
                         .arg(baza, QLatin1String(s))
                  << QStringLiteral("Baza de date %1: firma %2 avea functia %2.versiune_calcul() asa cum o facea o "
                                    "versiune mai veche a programului: functiile de calcul ale firmei se fac din nou, ca "
                                    "in aceasta versiune.")
                         .arg(baza, QLatin1String(s))
                  // The tools of the upgrade steps it lacked, made now
                  // rather than by the steps at its choice.
                  << QStringLiteral("Baza de date %1: firma %2 nu avea functiile %2.defalcare_potrivita(jsonb,integer,"
                                    "integer,integer,integer,integer,integer), %2.foaie_din_defalcari(integer[]), "
                                    "%2.ia_inapoi_rand(integer), %2.luni_deoparte(integer[]), "
                                    "%2.motiv_cu_randul(text,integer,text), %2.pune_deoparte(text,integer[],text[]), "
                                    "%2.randuri_refuzate(regclass,text[],text,text), %2.totaluri_foaie(integer), "
                                    "pe care le are aceasta versiune a programului: "
                                    "s-au facut, ca in program.")
                         .arg(baza, QLatin1String(s));
    EXPECT_EQ(r.avertismente, asteptate);
    // A function of the program's name that no release made so is still
    // said to be cleaned.
    db.exec("create or replace function salarii0001.cheie_firma(p_cheie text) returns void language plpgsql "
            "as $f$ begin end $f$");
    const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
    EXPECT_EQ(Cu(a_doua.avertismente, QStringLiteral("curatata de ce nu a facut aceasta versiune a programului: s-a "
                                                     "facut din nou, ca in program, functia salarii0001.cheie_firma(text)."))
                  .size(),
              1)
        << a_doua.avertismente.join(u'\n').toStdString();
}

namespace conversie_pe_rand {

// The statements the warnings give for taking back what was set aside,
// each as it stands after "se ia inapoi cu ".
QStringList CaiInapoi(const QStringList& avertismente)
{
    QStringList c;
    const QString semn = QStringLiteral("; se ia inapoi cu ");
    for (const QString& a : avertismente)
        if (const qsizetype i = a.indexOf(semn); i >= 0)
            c << a.mid(i + semn.size());
    return c;
}

// One thing the script sets aside: made in `baza` by its maker (`sql`,
// with %1 for the test's role, %2 for the test's number), the query of its
// rows as they were, and the same after its way back ran as printed.
struct DeoparteInapoi {
    const char* fel;
    bool precedenta;  // in the database of the previous release (through its hole)
    const char* sql;
    const char* randuri;
};
const DeoparteInapoi kInapoi[] = {
    {"a schema a role made, with its table", false,
     "set role %1; create schema rap_%2; create table rap_%2.t (id integer, x text); "
     "insert into rap_%2.t values (1, 'unu'), (2, 'doi'); reset role",
     "select * from rap_%2.t"},
    {"a schema of a company's name no company owns", false,
     "set role %1; create schema salarii9%2; create table salarii9%2.t (id integer, x text); "
     "insert into salarii9%2.t values (7, 'sapte'); reset role",
     "select * from salarii9%2.t"},
    {"a large object a role made", false,
     "set role %1; select lo_from_bytea(0, 'continutul'::bytea); reset role",
     "select lo_get(l.oid) from pg_largeobject_metadata l where l.lomowner = '%1'::regrole"},
    {"a table a login planted in a company", true,
     "create table salarii0001.plantata (id integer, x text); insert into salarii0001.plantata values (1, 'a'), (2, 'b')",
     "select * from salarii0001.plantata"},
    {"a column a login added to a program's table", true,
     "alter table salarii0001.personal add column nota text; update salarii0001.personal set nota = 'n' || id",
     "select id, nota from salarii0001.personal"},
};

}  // namespace conversie_pe_rand

// Every statement the script prints for taking back what it set aside
// runs as printed (through psql, by the server's administrator), in a
// database of this release and in a converted one of the previous
// release, and gives back every row as it was.
TEST_F(ConversiePeRand, EveryWayBackTheScriptPrintsRunsAsPrinted)
{
    const int pid = getpid();
    const QString e = BazaPrecedenta(QStringLiteral("inapoi_e"), 1);
    const QString f = QStringLiteral("t_cpr_inapoi_f_%1").arg(pid);
    baze << f;
    baze_server::BazaDinScript(f, ScriptulAcesteiVersiuni());
    const QString rolul = QStringLiteral("cpr_rap_%1").arg(pid);
    testsupport::PgConn server(QStringLiteral("postgres"));
    server.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(rolul));
    alteRoluri << rolul;
    const auto cu = [&](const char* text) {
        return QString::fromLatin1(text).replace(QStringLiteral("%1"), rolul).replace(QStringLiteral("%2"),
                                                                                       QString::number(pid));
    };
    server.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(f, rolul));
    QMap<QString, QString> inainte;
    for (const DeoparteInapoi& d : kInapoi) {
        const QString baza = d.precedenta ? e : f;
        const QString sql = cu(d.sql);
        if (d.precedenta)
            PrinGaura(baza, sql);
        else
            ASSERT_EQ(PrinPsql(baza, sql).cod, 0) << d.fel;
        inainte.insert(QLatin1String(d.fel), testsupport::PgConn(baza).scalar(
                                                 QStringLiteral("select md5(string_agg(r::text, '|' order by r::text)) "
                                                                "from (%1) r")
                                                     .arg(cu(d.randuri))));
    }
    QStringList cai;
    for (const QString& baza : {f, e}) {
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        for (const QString& cale : CaiInapoi(r.avertismente)) {
            std::printf("%s: %s\n", qPrintable(baza), qPrintable(cale));
            cai << cale;
            const Rulare inapoi = PrinPsql(baza, cale);
            EXPECT_EQ(inapoi.cod, 0) << cale.toStdString() << ": " << inapoi.eroare.toStdString();
        }
    }
    EXPECT_EQ(cai.size(), static_cast<qsizetype>(std::size(kInapoi))) << cai.join(u'\n').toStdString();
    for (const DeoparteInapoi& d : kInapoi)
        EXPECT_EQ(testsupport::PgConn(d.precedenta ? e : f)
                      .scalar(QStringLiteral("select md5(string_agg(r::text, '|' order by r::text)) from (%1) r")
                                  .arg(cu(d.randuri))),
                  inainte.value(QLatin1String(d.fel)))
            << d.fel;
}

namespace conversie_pe_rand {

// What stands in the way of company 1's deductions coming home, in a
// database of the previous release with three companies: done through the
// hole (`gaura`), or, with `tinuta`, a clerk holding the table that would
// come home while the script runs. `cauza`: why the company is left as it
// was (its warning begins with it), or, none, the company converted;
// `face`: what the warning tells the administrator to do (the whole
// warning is then compared); `inapoi`, what he does before the next run,
// which converts it.
struct InCale {
    const char* fel;
    const char* gaura;
    const char* tinuta;
    const char* cauza;
    const char* face;
    const char* inapoi;
    const char* id_nou;
};
const InCale kInCale[] = {
    {"a sequence under the name of the moved table's key",
     "create schema plantat_t; alter table salarii0001.retineri set schema plantat_t; "
     "create sequence salarii0001.retineri_pkey",
     nullptr,
     "nu are tabela retineri a programului, iar tabela care ar putea fi a ei nu poate fi adusa inapoi, caci in firma sta "
     "deja, sub numele ei sau al unui index ori al unei secvente a ei, secventa salarii0001.retineri_pkey: "
     "plantat_t.retineri (2 randuri)",
     "muta din firma sau sterge secventa salarii0001.retineri_pkey",
     "drop sequence salarii0001.retineri_pkey; alter table kelbo_deoparte.plantat_t__retineri set schema salarii0001; "
     "alter table salarii0001.plantat_t__retineri rename to retineri",
     "3"},
    {"the table renamed in the company, held by a clerk", "alter table salarii0001.retineri rename to retineri_x",
     "select count(*) from salarii0001.retineri_x",
     "o tabela a ei, pe care cineva o mutase sau o redenumise, nu a putut fi adusa inapoi: Tabela salarii0001.retineri_x "
     "nu a putut fi modificata: o tine deschisa ",
     "corecteaza ce o impiedica", "", "3"},
    // Nothing names it: made anew, empty, with its key, the renamed one
    // (which took the key's name) set aside first; the program's sequence
    // it held stays, at 2, and goes on to 3.
    {"the table renamed in the company, a column dropped, nothing naming it",
     "alter table salarii0001.retineri rename to retineri_x; alter table salarii0001.retineri_x drop column total; "
     "delete from salarii0001.persoaneretineri",
     nullptr, nullptr, nullptr, nullptr, "3"},
};

}  // namespace conversie_pe_rand

// Nothing a login leaves in one company stops another's conversion, nor
// the script: a relation under a name the table that would come home
// needs there (its key's), or a clerk holding it, leaves that company as
// it was, refused and named with what stopped it; the other companies are
// converted, every row of theirs as it was, and the script ends as
// ./run.sh needs it to. Once the administrator has done what he is told,
// the next run converts it. A table renamed in the company, which kept its
// key's name, is set aside before the key is made again.
TEST_F(ConversiePeRand, WhatStandsInTheWayOfOneCompanyStopsOnlyThatCompany)
{
    int n = 0;
    for (const InCale& c : kInCale) {
        SCOPED_TRACE(c.fel);
        const QString baza = BazaPrecedenta(QStringLiteral("incale%1").arg(++n), 3);
        PrinGaura(baza, QString::fromLatin1(c.gaura));
        testsupport::PgConn db(baza);
        const QMap<QString, QString> coloane = ColoaneleFirmelor(db, QStringLiteral("salarii0001"));
        const QMap<QString, QString> inainte = RanduriFirmelor(db, coloane);
        std::optional<Sesiune> clerk;
        if (c.tinuta != nullptr) {
            clerk.emplace(baza, rol[Salarizare], parola[Salarizare]);
            ASSERT_TRUE(clerk->Conectata()) << clerk->Eroare().toStdString();
            ASSERT_EQ(clerk->Mesaj(QStringLiteral("begin; %1").arg(QLatin1String(c.tinuta))), QString());
        }
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni(), QStringLiteral("-c lock_timeout=2s"));
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        if (clerk)
            clerk->Mesaj("rollback");
        const QStringList lasata = Cu(r.avertismente, QStringLiteral("nu a putut fi adusa"));
        std::printf("%s:\n  %s\n", c.fel, qPrintable(lasata.join(QStringLiteral("\n  "))));
        // The other companies: converted, their rows as they were.
        for (const char* s : {"salarii0002", "salarii0003"})
            EXPECT_EQ(r.progres.filter(QStringLiteral("firma %1 a fost adusa la aceasta versiune a programului")
                                           .arg(QLatin1String(s)))
                          .size(),
                      1)
                << r.progres.join(u'\n').toStdString();
        EXPECT_EQ(RanduriFirmelor(db, coloane), inainte);
        Sesiune admin(baza, rol[Administrator], parola[Administrator]);
        ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
        if (c.cauza != nullptr) {
            ASSERT_EQ(lasata.size(), 1) << r.avertismente.join(u'\n').toStdString();
            const QString inceput = QStringLiteral("Baza de date %1: firma salarii0001 nu a putut fi adusa la aceasta "
                                                   "versiune a programului: %2")
                                        .arg(baza, QString::fromUtf8(c.cauza));
            const QString sfarsit = SfarsitLasata(QLatin1String(c.face));
            EXPECT_TRUE(lasata[0].startsWith(inceput)) << lasata[0].toStdString();
            EXPECT_TRUE(lasata[0].endsWith(sfarsit)) << lasata[0].toStdString();
            if (c.tinuta != nullptr)
                EXPECT_TRUE(lasata[0].contains(rol[Salarizare])) << lasata[0].toStdString();
            else
                EXPECT_EQ(lasata[0], inceput + sfarsit);
            EXPECT_EQ(r.progres.filter(QStringLiteral("firma salarii0001")),
                      QStringList{QStringLiteral("Baza de date %1: firma salarii0001 a ramas asa cum era (1 din 3).")
                                      .arg(baza)})
                << r.progres.join(u'\n').toStdString();
            EXPECT_EQ(db.scalar("select string_agg(n.nspname, ' ' order by n.nspname) from public.firme_neconvertite c "
                                "join pg_namespace n on n.oid = c.schema"),
                      QStringLiteral("salarii0001"));
            EXPECT_TRUE(admin.Mesaj("select public.schema_firma('salarii0001')")
                            .startsWith(QStringLiteral("Firma cu schema salarii0001 nu a fost inca adusa la aceasta "
                                                       "versiune a programului (ultima incercare nu a reusit: %1")
                                            .arg(QString::fromUtf8(c.cauza))));
            if (*c.inapoi != '\0')
                db.exec(QString::fromLatin1(c.inapoi));
            const Rulare a_doua = PrinPsql(baza, ScriptulAcesteiVersiuni());
            ASSERT_EQ(a_doua.cod, 0) << a_doua.eroare.toStdString();
            EXPECT_EQ(Cu(a_doua.avertismente, QStringLiteral("nu a putut fi adusa")), QStringList())
                << a_doua.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(db.scalar("select string_agg(id || ':' || denumire, ' ' order by id) from salarii0001.retineri"),
                      QStringLiteral("1:CAR 2:POPRIRE"));
        } else {
            EXPECT_EQ(lasata, QStringList()) << r.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(db.scalar("select count(*) from salarii0001.retineri"), QStringLiteral("0"));
            EXPECT_EQ(db.scalar("select count(*) from kelbo_deoparte.salarii0001__retineri_x"), QStringLiteral("2"));
        }
        EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
        EXPECT_EQ(db.scalar("select count(*) from pg_constraint where conname = 'retineri_pkey' and contype = 'p' "
                            "and conrelid = 'salarii0001.retineri'::regclass"),
                  QStringLiteral("1"));
        EXPECT_EQ(admin.Valoare("insert into salarii0001.retineri (denumire) values ('CAR NOUA') returning id"),
                  QLatin1String(c.id_nou));
    }
}

namespace conversie_pe_rand {

// The look-alike of the table of rows set aside, with the program's
// columns and one row, as a login of the previous release makes it.
const char* const kSosie =
    "create schema altul; create table altul.randuri_deoparte (id serial primary key, tabela text not null, "
    "motiv text not null, cand timestamptz not null default now(), rand jsonb not null, luna integer, anul integer); "
    "insert into altul.randuri_deoparte (tabela, motiv, rand) values ('retineri', 'strain', '{\"id\": 40}')";

}  // namespace conversie_pe_rand

// A table a company's release never had (the previous release's companies
// had no table of rows set aside) is made new for it, empty: a look-alike
// of it that a login left anywhere is never taken for it, whether one
// company or two could own it. It is set aside with its row as whatever
// else a login left in a schema of his. A table its release had that
// stands elsewhere (a company of this release whose table the server's
// administrator moved out) still comes home.
TEST_F(ConversiePeRand, ATableACompanysReleaseNeverHadIsMadeNewAndNeverLookedForElsewhere)
{
    for (int firme : {1, 2}) {
        SCOPED_TRACE(firme);
        const QString baza = BazaPrecedenta(QStringLiteral("sosie%1").arg(firme), firme);
        PrinGaura(baza, QLatin1String(kSosie));
        testsupport::PgConn db(baza);
        const QString rand = db.scalar("select md5(string_agg(r::text, '|')) from (select id, tabela, motiv, rand "
                                       "from altul.randuri_deoparte) r");
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        EXPECT_EQ(Cu(r.avertismente, QStringLiteral("nu a putut fi adusa")), QStringList())
            << r.avertismente.join(u'\n').toStdString();
        EXPECT_EQ(r.progres.filter(QStringLiteral("a fost adusa la aceasta versiune a programului")).size(), firme)
            << r.progres.join(u'\n').toStdString();
        EXPECT_EQ(db.scalar("select count(*) from public.firme_neconvertite"), QStringLiteral("0"));
        for (int i = 1; i <= firme; ++i) {
            const QString s = QStringLiteral("salarii%1").arg(i, 4, 10, QLatin1Char('0'));
            EXPECT_EQ(Cu(r.avertismente, QStringLiteral("Baza de date %1: firma %2 nu avea tabela %2.randuri_deoparte, pe "
                                                        "care o are aceasta versiune a programului: s-a facut, ca in "
                                                        "program, fara randuri.")
                                             .arg(baza, s))
                          .size(),
                      1)
                << r.avertismente.join(u'\n').toStdString();
            EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1.randuri_deoparte").arg(s)), QStringLiteral("0"));
        }
        EXPECT_EQ(db.scalar("select md5(string_agg(r::text, '|')) from (select id, tabela, motiv, rand "
                            "from kelbo_deoparte.altul__randuri_deoparte) r"),
                  rand);
    }
    // A company of this release: its table of rows set aside, moved out of
    // it, comes home with its row.
    const QString baza = QStringLiteral("t_cpr_sosie_acum_%1").arg(getpid());
    baze << baza;
    baze_server::BazaDinScript(baza, ScriptulAcesteiVersiuni());
    testsupport::PgConn db(baza);
    db.exec("insert into salarii0001.randuri_deoparte (tabela, motiv, rand) values ('retineri', 'x', '{\"id\": 7}'); "
            "create schema depozit; alter table salarii0001.randuri_deoparte set schema depozit");
    const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
    ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
    EXPECT_EQ(Cu(r.avertismente, QStringLiteral("tabela salarii0001.randuri_deoparte, pe care cineva o mutase sau o "
                                                "redenumise (era depozit.randuri_deoparte), a fost adusa inapoi in firma, "
                                                "cu toate randurile ei (1) si cu id-urile lor."))
                  .size(),
              1)
        << r.avertismente.join(u'\n').toStdString();
    EXPECT_EQ(db.scalar("select string_agg(rand::text, ' ') from salarii0001.randuri_deoparte"),
              QStringLiteral("{\"id\": 7}"));
}

namespace conversie_pe_rand {

// A deductions' sequence left behind ids while its table stands under the
// program's name, and where the highest id is: its rows, its rows set
// aside, or a line naming it. `era`: the sequence's value before; `de_la`,
// the highest id, which it goes on from; the next deduction gets the one
// after it.
struct InUrma {
    const char* fel;
    bool precedenta;  // in a database of the previous release (through its hole), else of 0a8c590
    const char* sql;
    const char* era;
    const char* de_la;
};
const InUrma kInUrma[] = {
    // Rows 1 and 2; set back to 1: it goes on from 2.
    {"set back", true, "select setval('salarii0001.retineri_id_seq', 1)", "1", "2"},
    // A table made anew with rows 1, 2 and 7; its sequence never called
    // (1): it goes on from 7.
    {"a table made anew under the program's name, with rows of its own", true,
     "drop table salarii0001.retineri cascade; "
     "create table salarii0001.retineri (id serial primary key, denumire text); "
     "insert into salarii0001.retineri (id, denumire) values (1, 'CAR'), (2, 'POPRIRE'), (7, 'ALTA')",
     "1", "7"},
    // Rows 1 and 2, the sequence at 2; a line names 9, whose deduction
    // was deleted: it goes on from 9.
    {"a line naming an id past its rows", true,
     "insert into salarii0001.retineri (id, denumire) values (9, 'STEARSA'); "
     "insert into salarii0001.persoaneretineri (idpers, luna, anul, idretinere, suma) values (1, 2, 2012, 9, 30); "
     "delete from salarii0001.retineri where id = 9",
     "2", "9"},
    // Rows 1 and 2, the sequence at 2; a row of it set aside holds 12:
    // it goes on from 12.
    {"a row of it set aside", false,
     "insert into salarii0001.randuri_deoparte (tabela, motiv, rand) "
     "values ('retineri', 'pus deoparte', '{\"id\": 12, \"denumire\": \"VECHE\"}')",
     "2", "12"},
};

}  // namespace conversie_pe_rand

// Every sequence of a program's table goes on past every id its rows, its
// rows set aside and the rows that name it hold, whatever it is: not only
// one the script makes, brings home or gives other parameters. The
// administrator's next deduction gets the next id, and a clerk's line of
// it is written.
TEST_F(ConversiePeRand, EverySequenceOfAProgramsTableGoesOnPastEveryIdItsRowsHold)
{
    int n = 0;
    for (const InUrma& c : kInUrma) {
        SCOPED_TRACE(c.fel);
        const QString baza =
            c.precedenta ? BazaPrecedenta(QStringLiteral("urma%1").arg(++n), 1)
                         : BazaPrecedenta(QStringLiteral("urma%1").arg(++n), 1, baze_server::ScriptVersiuneaDinainte());
        testsupport::PgConn db(baza);
        if (c.precedenta)
            PrinGaura(baza, QString::fromLatin1(c.sql));
        else
            db.exec(QString::fromLatin1(c.sql));
        const Rulare r = PrinPsql(baza, ScriptulAcesteiVersiuni());
        ASSERT_EQ(r.cod, 0) << r.eroare.toStdString();
        const QStringList spus = Cu(r.avertismente, QStringLiteral("secventa salarii0001.retineri_id_seq continua"));
        std::printf("%s: %s\n", c.fel, qPrintable(spus.join(u'\n')));
        EXPECT_EQ(spus, QStringList{QStringLiteral("Baza de date %1, curatata de ce nu a facut aceasta versiune a "
                                                   "programului: secventa salarii0001.retineri_id_seq continua de la %2, "
                                                   "cea mai mare valoare a coloanei salarii0001.retineri.id in randurile "
                                                   "ei, in cele puse deoparte si in cele care o numesc (era la %3).")
                                        .arg(baza, QLatin1String(c.de_la), QLatin1String(c.era))})
            << r.avertismente.join(u'\n').toStdString();
        Sesiune admin(baza, rol[Administrator], parola[Administrator]);
        ASSERT_TRUE(admin.Conectata()) << admin.Eroare().toStdString();
        const QString id = admin.Valoare("insert into salarii0001.retineri (denumire) values ('NOUA') returning id");
        EXPECT_EQ(id, QString::number(QString::fromLatin1(c.de_la).toInt() + 1));
        EXPECT_EQ(admin.Mesaj(QStringLiteral("insert into salarii0001.persoaneretineri (idpers, luna, anul, idretinere, "
                                             "suma) values (1, 3, 2012, %1, 50)")
                                  .arg(id)),
                  QString());
    }
}
