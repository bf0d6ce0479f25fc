/*
 * Checks how a company's schema is brought up to date from the steps and scripts of update.xml. A
 * test writes that file into the work directory, names the company with Firma and then runs
 * ActualizeazaSchema, or ActualizeazaSchemaPublica for the public scripts. The scripts add rows to
 * a journal table in the company's schema, so what ran, and in which order, is read back from
 * there, while the version reached is read from scheme_salarii. Each test starts from an empty
 * journal and a company recorded at 8.3.
 */
#include "ShellDb.h"

#include "platform/sys/System.h"
#include "shell/Actualizari.h"
#include "shell/Legare.h"

namespace {

// update.xml with these steps (major, minor, text, sql) and extra elements.
QByteArray Update(const QList<std::tuple<int, int, const char*, const char*>>& pasi, const QByteArray& extra = {},
                  const QByteArray& mesaj = {})
{
    // The extra elements go beside inscheme, not inside it. Everything is pasted in without
    // escaping, so the texts and the SQL must not contain characters such as < or &.
    QByteArray x = "<u><sql><postgresql>" + extra + "<inscheme>";
    for (const auto& [ma, mi, text, sql] : pasi) {
        x += "<pas major=\"" + QByteArray::number(ma) + "\" minor=\"" + QByteArray::number(mi) + "\" text=\"" + text + "\"";
        // Only the step whose text is 9.0 carries the message, so a test can tell which step
        // showed it.
        if (!mesaj.isEmpty() && QByteArray(text) == "9.0")
            x += " mesaj=\"" + mesaj + "\"";
        x += ">" + QByteArray(sql) + "</pas>";
    }
    return x + "</inscheme></postgresql></sql></u>";
}

// The steps that left a row, in the order they ran. With no rows string_agg gives null, which
// coalesce turns into an empty text.
QString Jurnal(testsupport::PgConn& pg)
{
    return pg.scalar("select coalesce(string_agg(pas, ',' order by n), '') from salarii0001.jurnal");
}

}  // namespace

class Actualizari : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        // The table may already exist, so it is created only if needed and then emptied.
        pg->exec("create table if not exists salarii0001.jurnal(n serial, pas text); truncate salarii0001.jurnal;"
                 "update scheme_salarii set versiune_major = 8, versiune_minor = 3, versiune_text = '8.3' "
                 "where nume = 'salarii0001'");
    }
    // The numbers and the text are recorded separately and both are shown, so version 9.0 reads
    // "9.0 9.0".
    QString Versiune()
    {
        return pg->scalar("select versiune_major || '.' || versiune_minor || ' ' || versiune_text from scheme_salarii "
                          "where nume = 'salarii0001'");
    }
};

// From 8.3, the steps 8.1 and 8.3 are not newer and are skipped, then 8.4 and 9.0 run. Each step
// is compared with the version reached so far, so the order in the file matters.
TEST_F(Actualizari, OnlyNewerStepsRunInOrderAndAreRecorded)
{
    testsupport::WriteFile(work->file("update.xml"),
                           Update({{8, 1, "8.1", "insert into :schema.jurnal(pas) values ('8.1')"},
                                   {8, 3, "8.3", "insert into :schema.jurnal(pas) values ('8.3')"},
                                   {8, 4, "8.4", "insert into :schema.jurnal(pas) values ('8.4')"},
                                   {9, 0, "9.0", "insert into :schema.jurnal(pas) values ('9.0')"},
                                   {8, 5, "8.5", "insert into :schema.jurnal(pas) values ('8.5')"}}));
    Firma("salarii0001");
    ActualizeazaSchema();
    EXPECT_EQ(Jurnal(*pg), QStringLiteral("8.4,9.0"));  // 8.5 comes after 9.0 and never runs
    EXPECT_EQ(Versiune(), QStringLiteral("9.0 9.0"));
    EXPECT_EQ(dm->VersiuneText, QStringLiteral("9.0"));
    ActualizeazaSchema();  // a second choice runs nothing
    EXPECT_EQ(Jurnal(*pg), QStringLiteral("8.4,9.0"));
}

TEST_F(Actualizari, AFailedStepIsReportedRecordsThePreviousAndRunsAgainNextTime)
{
    // The 9.0 step writes its journal row before dividing by zero, so a missing row later shows
    // that the whole step was undone.
    testsupport::WriteFile(work->file("update.xml"),
                           Update({{8, 4, "8.4", "insert into :schema.jurnal(pas) values ('8.4')"},
                                   {8, 5, "8.5", "insert into :schema.jurnal(pas) values ('8.5')"},
                                   {9, 0, "9.0", "insert into :schema.jurnal(pas) values ('9.0'); select 1/0"}},
                                  {}, "Se trece la 9.0"));
    Firma("salarii0001");
    {
        MessageScript mesaje;
        try {
            ActualizeazaSchema();
            FAIL();
        } catch (const Exception& e) {
            // The message joins the step's numbers and its text, both 9.0 here, hence 9.0.9.0.
            EXPECT_EQ(e.Message, QStringLiteral("A intervenit o eroare in versiunea 9.0.9.0"));
        }
        // The step's own message comes before its SQL runs, so it is seen even though the step
        // then fails.
        EXPECT_EQ(mesaje.Texts(), (QStringList{"Se trece la 9.0", "A intervenit o eroare in versiunea 9.0.9.0"}));
    }
    EXPECT_EQ(Jurnal(*pg), QStringLiteral("8.4,8.5"));  // the failed step left nothing
    EXPECT_EQ(Versiune(), QStringLiteral("8.5 8.5"));
    // The record stopped at 8.5, so a corrected 9.0 still counts as newer and runs.
    testsupport::WriteFile(work->file("update.xml"),
                           Update({{9, 0, "9.0", "insert into :schema.jurnal(pas) values ('9.0')"}}));
    Firma("salarii0001");
    ActualizeazaSchema();
    EXPECT_EQ(Jurnal(*pg), QStringLiteral("8.4,8.5,9.0"));
}

TEST_F(Actualizari, TheParametersScriptRunsAtEveryChoiceAndItsFailureIsOnlyReported)
{
    testsupport::WriteFile(work->file("update.xml"),
                           Update({}, "<params>insert into :schema.jurnal(pas) values ('params')</params>"));
    Firma("salarii0001");
    ActualizeazaSchema();
    ActualizeazaSchema();
    EXPECT_EQ(Jurnal(*pg), QStringLiteral("params,params"));
    // There is no table lipsa, so the script fails. Unlike a failed step, this shows a message but
    // throws nothing.
    testsupport::WriteFile(work->file("update.xml"), Update({}, "<params>update :schema.lipsa set x = 1</params>"));
    MessageScript mesaje;
    EXPECT_NO_THROW(ActualizeazaSchema());
    EXPECT_EQ(mesaje.Texts(), QStringList{"A intervenit o eroare in modificarea procentelor de calcul!"});
}

TEST_F(Actualizari, ThePublicScriptsRunEachTimeAndTheirErrorsArePassedOver)
{
    // The first script is blank and causes no error. The second fails after its insert, which is
    // undone with it, and the third still runs, so the journal holds only p2.
    testsupport::WriteFile(work->file("update.xml"),
                           Update({}, "<principal>  </principal>"
                                      "<principal_1>insert into :schema.jurnal(pas) values ('p1'); select 1/0</principal_1>"
                                      "<principal_2>insert into :schema.jurnal(pas) values ('p2')</principal_2>"));
    MessageScript mesaje;
    ActualizeazaSchemaPublica();
    EXPECT_EQ(Jurnal(*pg), QStringLiteral("p2"));
    EXPECT_TRUE(mesaje.Texts().isEmpty());
    EXPECT_TRUE(dm->tMonitor->Active());
}

TEST_F(Actualizari, AProgramOlderThanTheCompanysRecordNeedsAnUpdate)
{
    // Built from the program's own version, so the cases stay right when it changes: one minor or
    // one major ahead needs an update, an equal or older record does not.
    struct Case { int major, minor; bool necesara; } cases[] = {
        {ProgramVersionMajor(), ProgramVersionMinor() + 1, true},
        {ProgramVersionMajor() + 1, 0, true},
        {ProgramVersionMajor(), ProgramVersionMinor(), false},
        {0, 0, false},
    };
    for (const auto& c : cases) {
        pg->exec(QStringLiteral("update scheme_salarii set versiune_major = %1, versiune_minor = %2 where nume = 'salarii0001'")
                     .arg(c.major)
                     .arg(c.minor));
        Firma("salarii0001");
        ActualizeazaSchema();
        EXPECT_EQ(dm->ActualizareNecesara, c.necesara) << c.major << "." << c.minor;
        // This holds the program's major version whatever the company's record says, even when
        // that is newer or 0.
        EXPECT_EQ(dm->VersiuneMajora, ProgramVersionMajor());
    }
}

// No update.xml is written here, so both calls must pass quietly and leave the record at 8.3.
TEST_F(Actualizari, WithoutUpdateXmlThereIsNothingToDo)
{
    Firma("salarii0001");
    EXPECT_NO_THROW(ActualizeazaSchema());
    EXPECT_NO_THROW(ActualizeazaSchemaPublica());
    EXPECT_EQ(Versiune(), QStringLiteral("8.3 8.3"));
}
