// The database schema: the public script and the script of one company schema,
// run against the real server.
#include "shell/Functii.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <unistd.h>

using testsupport::DbSuite;
using testsupport::PgConn;

namespace {

// The company tables that the restore empties before it replays a backup, in
// the order of its statement.
const QStringList TabeleFirma = {
    "nationalitate", "cetatenii", "a11", "a12", "a3a", "a3b", "a3c", "acord", "ajutor_social",
    "coasigurati_sociali", "banci", "bazacalcul", "bazelasporuri", "bazesporuri", "cap1", "cap2",
    "casesanatate", "cm1", "cm2", "coasigurati", "concediimedicale", "conturi", "conturilabanci", "d100",
    "d102", "functii", "judete", "localitati", "note_cont", "obligatii", "operatii", "opeuri", "opsanatate",
    "parametri", "persoaneretineri", "persoanesporuri", "personal", "rectificari", "responsabili", "retineri",
    "salarizare", "personal_decizii", "sectii", "sporuri", "studii", "stat_social", "statii", "tari",
    "tichete", "transev", "causale", "justificari", "centre_cost", "repartizare_centre", "arhiva",
    "cercetare", "contracte_cercetare", "trepte_ierarhice", "punctelucru", "criterii", "perseval", "evaluari",
    "posturi", "personal_recrutat", "categorii", "cumulsialtele", "prezenta", "compartimente", "formatii",
    "export", "tip_act_identitate", "directoare", "corespondente", "note_bugetare", "ff",
    "personal_acte_aditionale", "dda", "sdda", "sectii_conventii", "note", "persoane_note"};

// Emptied by the same statement without having their triggers switched off.
const QStringList TabeleDeclaratie112 = {"asigurata", "asiguratb", "asiguratc", "asiguratd"};

// The columns that the insert of a new employee writes.
const QStringList ColoanePersonalNou = {
    "idsectie", "nume", "prenume", "seriabi", "numarulbi", "idlocalitate", "strada", "nr", "bloc", "scara",
    "etaj", "ap", "sector", "telefon", "email", "codpostal", "marca", "functia", "ordine", "idcasaasigurari",
    "pensionar", "platestesomaj", "platestecas", "platestecass", "platesteimpozit", "arefunctiedebaza",
    "orepezi", "orenormale", "dataangajarii", "dataplecarii", "efunctionarpublic", "venitdela", "plecatla",
    "cnp", "starecivila", "nrcopii", "permisa", "permisb", "permisc", "permisd", "permise", "engleza",
    "franceza", "germana", "italiana", "rusa", "poza", "grupamunca", "handicapat", "indcs", "vechime_ll",
    "vechime_aa", "initiala", "tipvenitff2", "cor", "id_functie", "elibde", "elibla", "nr_carte",
    "serie_carte", "nr_contract", "serie_contract", "tarifarlamedie", "idcategorie", "normaprescolar",
    "normaprimar", "normagimnazial", "normaliceal", "normaprofesional", "normapostliceal", "tipcadru",
    "integrare", "vechime_invatamant_ll", "vechima_invatamant_aa", "vechime_munca_ll", "vechime_munca_aa",
    "angajatperioadadeterminata", "angajatextern", "functieconducere", "datafunctieconducere",
    "numar_vestiar", "numar_cartela", "inacord", "postocupat", "postplora", "postcumul", "postvacant",
    "idcompartiment", "idformatie", "sedepuneff", "bonus_dublu", "tasca", "tip_asigurat", "id_centru_cost",
    "plateste_cci", "plateste_fambp", "plateste_garantare", "norma_inegala"};

// The columns of the new employee's month row that the same insert sets to 0.
const QStringList ColoaneSalarizareZero = {
    "orelucrate", "oreinvoire", "orenemotivate", "orenoapte", "orestopproductie", "zileco", "zilecmu",
    "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs", "tarifar", "zilecmriscu", "primabruta",
    "primaneta", "salariul13", "salariul13net", "diferente", "avans", "zi_avans", "avansco", "cardlichidare",
    "cardavans", "cardavansco", "cardprime", "cardsalariul13", "sumaacord", "numartichete",
    "participarelaprofit", "primaneimpozabila", "ajutordeces", "ajutorunitate", "pensiiocupationale",
    "diferentediurna", "ziledelegatie", "sumaco", "suma_cmu", "suma_cma", "suma_cmr", "salbrut", "somaj", "cas",
    "cass", "venitnet", "deducere", "venitdebaza", "impozit", "salnet", "sporuri", "retineri", "restplata",
    "seflucrat", "salbaza", "oresup1", "oresup2", "oresd", "sumaoresuplimentare", "sumaoresd",
    "zilecmneplatit", "zilecmfarasomaj", "drepturibrute", "zilenel", "cassperantd", "cassperantv", "suma_cmru",
    "stimulente", "zile_cml", "suma_cml", "oreplora", "sumaplora", "bazaplora", "orecumul", "sumacumul",
    "bazacumul", "proccumul", "sumanoapte", "spor1", "spor2", "sumastopproducetie", "oregarda1", "oregarda2",
    "sumagarda1", "sumagarda2", "sumacercetare", "oremasterat", "sumamasterat", "orepsiho", "sumapsiho",
    "venituriproprii", "indprofconsultanti", "valoarecuponpensie", "prima8", "prima10", "sumacursuri",
    "sumacercetareacordata", "sumacursuriacordata", "debit_urmator", "debit_anterior", "baza2009",
    "altededuceri", "scutireog6"};

// The company script as the program carries it: the tables and the
// calculation functions.
QString ScriptFirma(const QString& schema)
{
    // The script names its schema by the placeholder :schema, which is filled in here as text
    // before anything reaches the server. The same script can therefore make salarii0002 beside
    // salarii0001.
    const QString script = testsupport::DbScript(QStringLiteral("company.sql"));
    return InlocuiesteText(script, QStringLiteral(":schema"), schema, false);
}

// A database of its own for a test that needs one without any schema of ours;
// dropped when the object goes.
class BazaGoala {
public:
    // The process id keeps test programs running at the same time apart: the suffix firma in
    // process 4711 gives t_schema_firma_4711. The suffix has to differ between objects alive
    // together in one process, because the constructor first drops any database of that name.
    explicit BazaGoala(const QString& sufix)
        : nume_(QStringLiteral("t_schema_%1_%2").arg(sufix).arg(getpid()))
    {
        // A database can't be dropped or created from a connection to itself, so the work is done
        // from the postgres database. Each statement is sent by itself, as neither may run inside
        // a transaction block.
        PgConn admin(QStringLiteral("postgres"));
        // Clears what an earlier run that was cut short may have left under the same name; FORCE
        // also ends sessions still connected to it.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(nume_));
        // template0 holds only what the server itself provides, so nothing added locally to
        // template1 gets into the counts, and it also permits an encoding other than that of the
        // template.
        admin.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(nume_));
    }
    ~BazaGoala()
    {
        // An exception leaving a destructor would end the whole test program, so a failed drop is
        // swallowed and the database merely stays behind.
        try {
            PgConn admin(QStringLiteral("postgres"));
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(nume_));
        } catch (...) {
        }
    }
    const QString& nume() const { return nume_; }

private:
    QString nume_;
};

// Everything a schema can hold, counted in the catalogues.
QString NumarObiecte(PgConn& db)
{
    // Six counts joined by slashes, so that two states can be compared as one string and a failure
    // shows which count moved. The catalogues belong to the connected database, so work in other
    // databases does not disturb them. Functions and triggers have no count of their own; those of
    // a company show through their rows in pg_depend. The figures are only meaningful when
    // compared on the same database, before and after a change.
    return db.scalar(QStringLiteral(
        "select (select count(*) from pg_namespace) || '/' || (select count(*) from pg_class) || '/' ||"
        " (select count(*) from pg_type) || '/' || (select count(*) from pg_attrdef) || '/' ||"
        " (select count(*) from pg_constraint) || '/' || (select count(*) from pg_depend)"));
}

// Sorted by name, so that the lists of two schemas can be compared directly. Views would be listed
// as well, since information_schema.tables contains them.
QStringList TabeleSchema(PgConn& db, const QString& schema)
{
    QStringList tabele;
    for (const QStringList& r : db.rows(QStringLiteral("select table_name from information_schema.tables"
                                                       " where table_schema = $1 order by table_name"),
                                        {schema}))
        tabele << r.value(0);
    return tabele;
}

// Returns the names that were not found, in the order given, so that a failed comparison with an
// empty list prints exactly what is missing. Names are compared as the catalogue stores them,
// which for unquoted names means lower case.
QStringList ColoaneLipsa(PgConn& db, const QString& schema, const QString& tabel, const QStringList& coloane)
{
    QStringList lipsa;
    for (const QString& c : coloane) {
        const QString n = db.scalar(QStringLiteral("select count(*) from information_schema.columns"
                                                   " where table_schema = $1 and table_name = $2 and column_name = $3"),
                                    {schema, tabel, c});
        if (n != QStringLiteral("1"))
            lipsa << c;
    }
    return lipsa;
}

}  // namespace

// These tests work on salarii0001, and some add rows to it. The test that empties the company
// belongs to another suite, as the counts of built-in rows expected here would not survive it.
class CompanySchema : public DbSuite {};

TEST_F(CompanySchema, ScriptMakesASecondCompanyAndDropSchemaRemovesItWhole)
{
    PgConn db(DatabaseName());
    // Taken before the script runs, as the measure for what is left once the schema has been
    // dropped.
    const QString inainte = NumarObiecte(db);

    // The whole script runs in one transaction, so an error halfway leaves no partial salarii0002
    // behind.
    db.exec(QStringLiteral("BEGIN"));
    db.exec(ScriptFirma(QStringLiteral("salarii0002")));
    db.exec(QStringLiteral("COMMIT"));

    EXPECT_EQ(TabeleSchema(db, QStringLiteral("salarii0002")), TabeleSchema(db, QStringLiteral("salarii0001")));
    // These rows come from the script itself; nothing is copied over from the first company.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salarii0002.corespondente")), QStringLiteral("188"));
    // The new company's rows get their own ids.
    db.exec(QStringLiteral("insert into salarii0002.sectii (denumire, tip) values ('PRODUCTIE', 1)"));
    // The first row gets id 1 whatever salarii0001 holds, because the new table draws on a
    // sequence of its own.
    EXPECT_EQ(db.scalar(QStringLiteral("select max(id) from salarii0002.sectii")), QStringLiteral("1"));

    // CASCADE is needed because the schema still holds its tables, sequences and functions;
    // without it the server refuses the drop.
    db.exec(QStringLiteral("DROP SCHEMA salarii0002 CASCADE"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pg_namespace where nspname = 'salarii0002'")),
              QStringLiteral("0"));
    // Equal counts mean that the script created nothing outside its own schema, for instance in
    // public, that the drop would have missed.
    EXPECT_EQ(NumarObiecte(db), inainte);
    // 81 tables of the list and 7 more make 88. The 7 are the four declaration tables and three
    // that the restore statement does not touch. A table added to the company script changes this
    // sum, and the figures of 88 and 176 further down with it.
    EXPECT_EQ(TabeleSchema(db, QStringLiteral("salarii0001")).size(), TabeleFirma.size() + 7);
}

TEST_F(CompanySchema, ScriptNeedsNothingOfThePublicSchema)
{
    // Declared before the connection, so that the connection closes first and the database is
    // dropped after it.
    BazaGoala goala(QStringLiteral("firma"));
    PgConn db(goala.nume());
    const QString inainte = NumarObiecte(db);
    // No public script has run in this database, so any reference the company script needed to
    // resolve in public while being created would stop it here.
    db.exec(ScriptFirma(QStringLiteral("salarii0002")));
    EXPECT_EQ(TabeleSchema(db, QStringLiteral("salarii0002")).size(), TabeleFirma.size() + 7);
    db.exec(QStringLiteral("DROP SCHEMA salarii0002 CASCADE"));
    EXPECT_EQ(NumarObiecte(db), inainte);
}

TEST_F(CompanySchema, HoldsEveryTableThatTheRestoreEmpties)
{
    PgConn db(DatabaseName());
    const QStringList existente = TabeleSchema(db, QStringLiteral("salarii0001"));
    // Guards the list itself: an entry lost while editing would otherwise just mean one table
    // fewer to check, and the loop would still pass.
    ASSERT_EQ(TabeleFirma.size(), 81);
    for (const QString& t : TabeleFirma + TabeleDeclaratie112)
        EXPECT_TRUE(existente.contains(t)) << t.toStdString();
}

// The program's list of a company's tables and sequences, read from this
// release's company script when the program is built: exactly what a
// company made by the server's function holds (the template's, made so),
// and what the company script alone makes (every table its serial
// sequence, 88 of each), nothing more and nothing twice; its second form
// gives those of a schema that stand there.
TEST_F(CompanySchema, TheProgramsListIsExactlyWhatANewCompanyHolds)
{
    PgConn db(DatabaseName());
    // Folds the whole list into one string of name:kind pairs sorted by name, such as sectii:r and
    // sectii_id_seq:S, so that a single comparison finds a missing entry, an extra one or a wrong
    // kind.
    const QString lista = QStringLiteral("select string_agg(nume || ':' || fel::text, ',' order by nume) "
                                         "from public.relatii_firma()");
    // Builds the same string from the catalogue. It takes in tables, partitioned tables,
    // sequences, views, materialized views and foreign tables, so one of a kind the list lacks
    // would show as a difference. Indexes are left out. For a schema that does not exist,
    // to_regnamespace gives null instead of an error, and the result is then null too.
    const QString catalog = QStringLiteral("select string_agg(relname || ':' || relkind::text, ',' order by relname) "
                                           "from pg_class where relnamespace = to_regnamespace($1) "
                                           "and relkind in ('r', 'p', 'S', 'v', 'm', 'f')");
    EXPECT_EQ(db.scalar(lista), db.scalar(catalog, {QStringLiteral("salarii0001")}));
    // Total rows, different names, tables and sequences: 88 and 88 make 176, and as many different
    // names as rows means that no name is listed twice.
    EXPECT_EQ(db.scalar("select count(*) || ' ' || count(distinct nume) || ' ' || count(*) filter (where fel = 'r') "
                        "|| ' ' || count(*) filter (where fel = 'S') from public.relatii_firma()"),
              QStringLiteral("176 176 88 88"));
    // Each sequence must be called after a listed table, as the server names the one of a serial
    // column id: sectii gives sectii_id_seq.
    EXPECT_EQ(db.scalar("select count(*) from public.relatii_firma() where fel = 'S' and "
                        "nume not in (select r.nume || '_id_seq' from public.relatii_firma() r where r.fel = 'r')"),
              QStringLiteral("0"));
    // The second company exists only inside this transaction, and this connection sees it there
    // before any commit.
    db.exec(QStringLiteral("BEGIN"));
    db.exec(ScriptFirma(QStringLiteral("salarii0002")));
    EXPECT_EQ(db.scalar(lista), db.scalar(catalog, {QStringLiteral("salarii0002")}));
    // The form with a schema also gives the relation itself, whose text carries the schema, as in
    // sectii:r:salarii0002.sectii. The expected side is put together from the catalogue in the
    // same shape and order.
    EXPECT_EQ(db.scalar("select string_agg(nume || ':' || fel::text || ':' || relatie::text, ',' order by nume) "
                        "from public.relatii_firma('salarii0002')"),
              db.scalar("select string_agg(relname || ':' || relkind::text || ':salarii0002.' || relname, ',' "
                        "order by relname) from pg_class where relnamespace = 'salarii0002'::regnamespace "
                        "and relkind in ('r', 'S')"));
    // Takes salarii0002 away again; left in place, it would collide with the other test that
    // creates a schema of that name.
    db.exec(QStringLiteral("ROLLBACK"));
}

TEST_F(CompanySchema, NewEmployeeColumnsExist)
{
    PgConn db(DatabaseName());
    // As with the tables, the sizes are fixed so that a column dropped from either list by mistake
    // is noticed.
    ASSERT_EQ(ColoanePersonalNou.size(), 98);
    ASSERT_EQ(ColoaneSalarizareZero.size(), 101);
    EXPECT_EQ(ColoaneLipsa(db, QStringLiteral("salarii0001"), QStringLiteral("personal"), ColoanePersonalNou),
              QStringList());
    // The month row has four more columns that the insert fills with something other than the
    // plain 0 of the list: the person, the month, the year and a flag.
    EXPECT_EQ(ColoaneLipsa(db, QStringLiteral("salarii0001"), QStringLiteral("salarizare"),
                           ColoaneSalarizareZero + QStringList{"idpers", "luna", "anul", "profesorconsultant"}),
              QStringList());
}

TEST_F(CompanySchema, NewEmployeeInsertRunsAsTheProgramSendsIt)
{
    PgConn db(DatabaseName());
    // The three statements of a new employee, with the key of the month row
    // taken as the highest person id.
    QStringList valori;
    // Only the name gets a value and the other 97 columns are sent as null, so a NOT NULL on any
    // of them would make the insert fail.
    for (const QString& c : ColoanePersonalNou)
        valori << (c == QStringLiteral("nume") ? QStringLiteral("'POPESCU'") : QStringLiteral("null"));
    QStringList zero;
    // One 0 for each of the 101 columns; the insert is refused if it has more values than columns.
    for (int i = 0; i < ColoaneSalarizareZero.size(); ++i)
        zero << QStringLiteral("0");
    // The statements go out together and their order matters: max(id) has to find the person
    // inserted just before. The flag is sent as false because the server does not turn the number
    // 0 into a boolean by itself. All four texts are passed to a single arg call, so a % inside
    // one of them would not be taken for a placeholder.
    db.exec(QStringLiteral("insert into salarii0001.personal (%1) values (%2);"
                           "insert into salarii0001.salarizare (idpers, luna, anul, profesorconsultant, %3)"
                           " values ((select max(id) from salarii0001.personal), 1, 2012, false, %4);"
                           "insert into salarii0001.bazacalcul (idpers) values ((select max(id) from salarii0001.personal))")
                .arg(ColoanePersonalNou.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")),
                     ColoaneSalarizareZero.join(QStringLiteral(", ")), zero.join(QStringLiteral(", "))));
    // Looks the person up by name and not by the highest id, so the next check proves
    // independently that the month row was tied to the right person.
    const QString id = db.scalar(QStringLiteral("select id from salarii0001.personal where nume = 'POPESCU'"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salarii0001.salarizare where idpers = $1"), {id}),
              QStringLiteral("1"));
    // An empty slot of the calculation base reads 0.
    EXPECT_EQ(db.scalar(QStringLiteral("select luna1 + bazacm12 + bazaco3 from salarii0001.bazacalcul"
                                       " where idpers = $1"),
                        {id}),
              QStringLiteral("0"));
}

TEST_F(CompanySchema, MonthRowAppendedWithItsKeyReadsZero)
{
    PgConn db(DatabaseName());
    // Only the person, month and year are given; what the other columns hold is left to the table.
    db.exec(QStringLiteral("insert into salarii0001.salarizare (idpers, luna, anul) values (7, 2, 2012)"));
    QStringList suma;
    // abs keeps opposite signs from cancelling out: 5 and -5 would add up to 0, while their
    // absolute values give 10. So the sum is 0 only if each column is 0. A single null makes the
    // whole sum null, and the comparison then does not give t.
    for (const QString& c : ColoaneSalarizareZero)
        suma << QStringLiteral("abs(%1)").arg(c);
    EXPECT_EQ(db.scalar(QStringLiteral("select %1 = 0 from salarii0001.salarizare where idpers = 7")
                            .arg(suma.join(QStringLiteral(" + ")))),
              QStringLiteral("t"));
    // The flag can't join the sum, so it is read separately; f is the server's text for false.
    EXPECT_EQ(db.scalar(QStringLiteral("select profesorconsultant from salarii0001.salarizare where idpers = 7")),
              QStringLiteral("f"));
}

TEST_F(CompanySchema, BuiltInAttendanceCodesInTheirOrder)
{
    PgConn db(DatabaseName());
    // Sorted by id because the position of a code is what is being checked, not merely its
    // presence.
    const QList<QStringList> r =
        db.rows(QStringLiteral("select prescurtare from salarii0001.causale order by id"));
    // Has to stop the test if it fails, as reading the first, tenth and last rows below needs a
    // list of that length.
    ASSERT_EQ(r.size(), 24);
    EXPECT_EQ(r.first().value(0), QStringLiteral("LUC"));
    EXPECT_EQ(r.at(9).value(0), QStringLiteral("SRB"));
    EXPECT_EQ(r.last().value(0), QStringLiteral("N"));
}

TEST_F(CompanySchema, BuiltInPayslipLinesPerPayslip)
{
    PgConn db(DatabaseName());
    // Takes the lines of payslip 2 in the order of their ids. The names checked here end in the
    // number of the payslip, as in tarifar2 and restplata2.
    const QList<QStringList> r = db.rows(QStringLiteral(
        "select denumire, descriere from salarii0001.corespondente where fluturas = 2 order by id"));
    ASSERT_EQ(r.size(), 47);
    EXPECT_EQ(r.at(0), (QStringList{"tarifar2", "Salariu baza"}));
    // The texts are compared to the letter, including the double space here and the capitals of
    // the lines below; tidying them in the script would make this fail.
    EXPECT_EQ(r.at(4), (QStringList{"oresup22", "Ore suplim.  50%"}));
    EXPECT_EQ(r.at(8), (QStringList{"zilecmriscu2", "ORe accident"}));
    EXPECT_EQ(r.at(10), (QStringList{"zilecfs2", "ORe CFS"}));
    // Index 46 is the last of the 47 lines.
    EXPECT_EQ(r.at(46), (QStringList{"restplata2", "Rest plata"}));
    EXPECT_EQ(db.scalar(QStringLiteral("select descriere from salarii0001.corespondente"
                                       " where denumire = 'zilecmriscu3'")),
              QStringLiteral("Ore accident numca"));
}

// Its own copy of the template: it empties the company.
class RestoreOfACompany : public DbSuite {};

TEST_F(RestoreOfACompany, StatementOfTheRestoreEmptiesEveryTable)
{
    PgConn db(DatabaseName());
    // The statement of the restore, as the program sends it.
    QString sql = QStringLiteral("BEGIN TRANSACTION;");
    // Switching off all triggers also suspends the checks of foreign keys, so the tables can be
    // emptied in the order of the list without regard to which refers to which. The server allows
    // this only to a superuser, since those checks are internal triggers.
    for (const QString& t : TabeleFirma)
        sql += QStringLiteral("alter table salarii0001.%1 disable trigger all;").arg(t);
    // 85 deletes: the 81 tables whose triggers are off, then the four declaration tables with
    // theirs still active.
    for (const QString& t : TabeleFirma + TabeleDeclaratie112)
        sql += QStringLiteral("delete from salarii0001.%1;").arg(t);
    // Switched on again within the same transaction, so no committed state has them off. If a
    // delete fails, the rollback restores both the rows and the triggers.
    for (const QString& t : TabeleFirma)
        sql += QStringLiteral("alter table salarii0001.%1 enable trigger all;").arg(t);
    sql += QStringLiteral("COMMIT;");
    db.exec(sql);
    // These two tables are checked because a new company already has rows in them, so a count of 0
    // shows that the deletes really took effect.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salarii0001.causale")), QStringLiteral("0"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salarii0001.corespondente")), QStringLiteral("0"));
}

class PublicSchema : public DbSuite {};

TEST_F(PublicSchema, ScriptRunsTwiceOnTheSameDatabase)
{
    // A database with nothing of ours, so the first run has to create everything and the second
    // finds all of it in place.
    BazaGoala goala(QStringLiteral("public"));
    PgConn db(goala.nume());
    const QString script = testsupport::DbScript(QStringLiteral("public.sql"));
    db.exec(script);
    const QString dupaPrima = NumarObiecte(db);
    db.exec(script);
    // The second run must neither stop on what already exists nor add to it: a constraint or
    // default created again under another name would raise a count.
    EXPECT_EQ(NumarObiecte(db), dupaPrima);
}

TEST_F(PublicSchema, ScriptRunsAgainOnTheTemplateAndKeepsItsRows)
{
    PgConn db(DatabaseName());
    // Here the script meets a database already in use, with a company registered; its row must
    // still be there afterwards.
    db.exec(testsupport::DbScript(QStringLiteral("public.sql")));
    EXPECT_EQ(db.scalar(QStringLiteral("select nume from public.scheme_salarii")), QStringLiteral("salarii0001"));
}

TEST_F(PublicSchema, CompanyRowCarriesTheBackupColumns)
{
    PgConn db(DatabaseName());
    const QStringList coloane = {
        "numefirma", "directorgeneral", "contabilsef", "judet", "strada", "nr", "codpostal", "bloc", "scara",
        "etaj", "apartament", "telefon", "email", "localitate", "registrucomertului", "cui", "luna", "anul",
        "sector", "ziualichidarii", "lichidareainluna", "codtara", "b1", "f1", "c1", "b2", "c2", "b3", "f3", "c3",
        "f2", "prefix", "sufix", "coditm", "versiune_major", "versiune_minor", "versiune_text"};
    EXPECT_EQ(ColoaneLipsa(db, QStringLiteral("public"), QStringLiteral("scheme_salarii"), coloane), QStringList());
    // The backup writes every value as a quoted text, numbers and flags included.
    db.exec(QStringLiteral("update scheme_salarii set luna = '3', anul = '2012', sector = '2', prefix = '1',"
                           " lichidareainluna = 'false', ziualichidarii = '15' where id = 1"));
    // Month 3, sector 2 and prefix 1 add up to 6, which works only if the quoted texts were stored
    // as numbers; the server has no + for text columns.
    EXPECT_EQ(db.scalar(QStringLiteral("select luna + sector + prefix from scheme_salarii where id = 1")),
              QStringLiteral("6"));
}

TEST_F(PublicSchema, OlderPublicSchemaGainsTheMissingColumns)
{
    BazaGoala goala(QStringLiteral("vechi"));
    PgConn db(goala.nume());
    // A table of the same name with fewer columns is there before the script runs. Creating the
    // table only if it is missing would leave it as it is, so the script has to add the new
    // columns to it.
    db.exec(QStringLiteral("CREATE TABLE public.scheme_salarii (id integer PRIMARY KEY, nume varchar(40) NOT NULL UNIQUE,"
                           " numefirma text, cui text, luna integer, anul integer, ziualichidarii integer,"
                           " lichidareainluna boolean, sector integer, versiune_major integer DEFAULT 0,"
                           " versiune_minor integer DEFAULT 0, versiune_text text DEFAULT '')"));
    db.exec(testsupport::DbScript(QStringLiteral("public.sql")));
    // Six columns that the table above lacks, taken as a sample of what has to be added.
    EXPECT_EQ(ColoaneLipsa(db, QStringLiteral("public"), QStringLiteral("scheme_salarii"),
                           {"coditm", "codtara", "prefix", "sufix", "b3", "registrucomertului"}),
              QStringList());
}

TEST_F(PublicSchema, HolidaysCalendarIsShared)
{
    PgConn db(DatabaseName());
    EXPECT_EQ(db.scalar(QStringLiteral("select table_schema from information_schema.tables"
                                       " where table_name = 'sarbatori'")),
              QStringLiteral("public"));
    // The company comes first in the path, so a sarbatori of its own would be picked before the
    // shared one. The setting lasts as long as this connection.
    db.exec(QStringLiteral("set search_path to salarii0001, public"));
    db.exec(QStringLiteral("insert into sarbatori (data, sarbatoare) values ('2012-12-01', true)"));
    // The bounds are glued together from day, month and year: 1, 12 and 2012 give 1/12/2012, read
    // as day first, and the upper bound is 31/12/2012. Both ends are included, and the holiday
    // entered for 1 December lies exactly on the lower one, so its day comes back as 1.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT EXTRACT(day FROM data) as ziua from sarbatori where data >= "
                                       "to_date(1||'/'||12||'/'||2012,'DD/MM/YYYY') and data <= "
                                       "to_date(31||'/'||12||'/'||2012,'DD/MM/YYYY')")),
              QStringLiteral("1"));
}
