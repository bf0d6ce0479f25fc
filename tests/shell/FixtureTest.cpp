#include "tests/support/PgTest.h"

using testsupport::DbSuite;
using testsupport::PgConn;

class TemplateCopy : public DbSuite {};

TEST_F(TemplateCopy, HoldsThePublicSchemaAndOneCompany)
{
    PgConn db(DatabaseName());
    EXPECT_EQ(db.scalar(QStringLiteral("select nume from public.scheme_salarii")), QStringLiteral("salarii0001"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from information_schema.schemata where schema_name = $1"),
                        {QStringLiteral("salarii0001")}),
              QStringLiteral("1"));
}

TEST_F(TemplateCopy, ChangesStayInTheSuitesOwnCopy)
{
    PgConn db(DatabaseName());
    db.exec(QStringLiteral("insert into salarii0001.sectii(denumire) values ('PRODUCTIE')"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salarii0001.sectii")), QStringLiteral("1"));
}

// The next suite starts from the template again: a row written in one
// suite's copy is in no copy made after it.
class TemplateCopyAgain : public DbSuite {};

TEST_F(TemplateCopyAgain, DoesNotSeeTheRowsOfThePreviousSuite)
{
    const QString primul = DatabaseName();
    PgConn(primul).exec(QStringLiteral("insert into salarii0001.sectii(denumire) values ('PRODUCTIE')"));
    EXPECT_EQ(PgConn(primul).scalar(QStringLiteral("select count(*) from salarii0001.sectii")), QStringLiteral("1"));
    // The suite ends and the next one starts, as the runner does it.
    DbSuite::TearDownTestSuite();
    DbSuite::SetUpTestSuite();
    ASSERT_NE(DatabaseName(), primul);
    EXPECT_EQ(PgConn(DatabaseName()).scalar(QStringLiteral("select count(*) from salarii0001.sectii")),
              QStringLiteral("0"));
    EXPECT_EQ(PgConn(QStringLiteral("postgres"))
                  .scalar(QStringLiteral("select count(*) from pg_database where datname = $1"), {primul}),
              QStringLiteral("0"));
}
