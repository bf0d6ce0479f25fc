// A company made before the calculation functions, or with older ones, gets
// the program's functions when it is chosen.
#include "tests/shell/ShellDb.h"

#include "db/ScriptCalcul.h"
#include "platform/core/Exceptions.h"
#include "shell/Actualizari.h"

class ActualizareCalcul : public ShellDb {
protected:
    QString Versiune()
    {
        return pg->scalar("select case when to_regprocedure('salarii0001.versiune_calcul()') is null then '' "
                          "else salarii0001.versiune_calcul() end");
    }
    bool AreCalculStat()
    {
        return pg->scalar("select to_regprocedure('salarii0001.calcul_stat(integer,integer,integer,integer,"
                          "integer,integer)') is not null") == QStringLiteral("t");
    }
};

TEST_F(ActualizareCalcul, ACompanyWithoutTheFunctionsGetsThemOnceAndOnlyOnce)
{
    ASSERT_EQ(Versiune(), VersiuneFunctiiCalcul());
    pg->exec("drop function salarii0001.calcul_stat(integer,integer,integer,integer,integer,integer);"
             "drop function salarii0001.versiune_calcul()");
    Firma("salarii0001");
    ActualizeazaSchema();
    EXPECT_TRUE(AreCalculStat());
    EXPECT_EQ(Versiune(), VersiuneFunctiiCalcul());
    // Of the right version already: nothing is replaced.
    pg->exec("create or replace function salarii0001.rotunjire(x numeric) returns numeric language sql immutable "
             "return 7");
    ActualizeazaSchema();
    EXPECT_EQ(pg->scalar("select salarii0001.rotunjire(2.4)"), QStringLiteral("7"));
}

TEST_F(ActualizareCalcul, OlderFunctionsAreReplaced)
{
    pg->exec("create or replace function salarii0001.versiune_calcul() returns text language sql immutable "
             "return 'veche';"
             "create or replace function salarii0001.rotunjire(x numeric) returns numeric language sql immutable "
             "return 7");
    Firma("salarii0001");
    ActualizeazaSchema();
    EXPECT_EQ(Versiune(), VersiuneFunctiiCalcul());
    EXPECT_EQ(pg->scalar("select salarii0001.rotunjire(2.5)"), QStringLiteral("3"));
}

TEST_F(ActualizareCalcul, AFailedUpgradeIsReportedStopsTheChoiceAndLeavesTheOldFunctions)
{
    // A view over the old calculation keeps it from being dropped.
    pg->exec("create or replace function salarii0001.versiune_calcul() returns text language sql immutable "
             "return 'veche';"
             "create view salarii0001.stat_vechi as select * from salarii0001.calcul_stat(0, 1, 2012, 0, 0, 1)");
    Firma("salarii0001");
    MessageScript mesaje;
    try {
        ActualizeazaSchema();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("A intervenit o eroare la actualizarea functiilor de calcul:\n")))
            << e.Message.toStdString();
    }
    ASSERT_EQ(mesaje.Texts().size(), 1);
    EXPECT_TRUE(mesaje.Texts()[0].startsWith(QStringLiteral("A intervenit o eroare la actualizarea functiilor de calcul:\n")))
        << mesaje.Texts()[0].toStdString();
    EXPECT_EQ(Versiune(), QStringLiteral("veche"));
    EXPECT_TRUE(AreCalculStat());
}

// Another workstation choosing the company holds the functions' lock for the
// length of its check (or of its upgrade). A company whose functions are of
// this release is opened without waiting for it; one whose functions are
// older waits for the lock before it replaces them (here, until the lock
// timeout given to this workstation).
TEST_F(ActualizareCalcul, OnlyAnUpgradeWaitsForAnotherWorkstationsLockOnTheFunctions)
{
    struct Caz {
        const char* versiune;  // what salarii0001.versiune_calcul() gives; null: this release's
        bool asteapta;
    };
    for (const Caz& caz : {Caz{nullptr, false}, Caz{"veche", true}}) {
        SCOPED_TRACE(caz.versiune ? caz.versiune : "this release");
        if (caz.versiune)
            pg->exec(QStringLiteral("create or replace function salarii0001.versiune_calcul() returns text "
                                    "language sql immutable return '%1'")
                         .arg(QLatin1String(caz.versiune)));
        testsupport::PgConn alta(DatabaseName());
        alta.exec("begin");
        alta.exec("select public.asteapta_lucrarea('salarii0001', 'functii_calcul', 0)");
        dm->db->ExecuteDirect(QStringLiteral("set lock_timeout = '2s'"));
        Firma("salarii0001");
        MessageScript mesaje;
        bool refuzat = false;
        try {
            ActualizeazaSchema();
        } catch (const Exception& e) {
            refuzat = true;
            // Who holds the upgrade is named: the server's superuser here,
            // whose session the database does not read (his login alone).
            EXPECT_TRUE(e.Message.startsWith(
                QStringLiteral("A intervenit o eroare la actualizarea functiilor de calcul:\nAceasta lucrare "
                               "(functii_calcul) este facuta chiar acum pe alt calculator de %1 (administratorul "
                               "serverului de baze de date)!")
                    .arg(qEnvironmentVariable("PGUSER"))))
                << e.Message.toStdString();
        }
        dm->db->ExecuteDirect(QStringLiteral("reset lock_timeout"));
        EXPECT_EQ(refuzat, caz.asteapta);
        EXPECT_EQ(Versiune(), caz.versiune ? QString::fromLatin1(caz.versiune) : VersiuneFunctiiCalcul());
        alta.exec("rollback");
    }
}
