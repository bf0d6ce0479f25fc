// Names written into SQL text (schema, table, column) are checked on the
// whole text: a final newline, or anything after the name, is refused.
#include "ShellDb.h"

#include "platform/core/Exceptions.h"
#include "platform/db/SqlText.h"
#include "shell/Functii.h"
#include "shell/Legare.h"

namespace {

// The hostile names every check must refuse.
QStringList numeOstile()
{
    // The newline entries matter because in a regular expression $ also matches just before a
    // final newline, so a pattern ending in it would let "salarii0001\n" through. The entry with a
    // zero character would look valid to code that stops at the first zero. The empty name is
    // refused as well.
    return {QStringLiteral("salarii0001\n"), QStringLiteral("salarii0001;drop"), QString(),
            QStringLiteral("SALARII0001"),   QStringLiteral("a\nb"),             QStringLiteral("\nsalarii0001"),
            QStringLiteral("salarii0001\r"), QStringLiteral("salarii0001 "),     QStringLiteral("salarii0001\n\n"),
            QStringLiteral("salarii0001") + QChar(0),
            // Fullwidth digits are digits to Unicode, not to the server.
            QString::fromUtf8("salarii\uFF10\uFF10\uFF10\uFF11")};
}

}  // namespace

TEST(Identificatori, SchemaNamesAndPlainIdentifiersMatchTheWholeText)
{
    for (const char* bun : {"salarii0001", "salarii123456"})
        EXPECT_TRUE(IsValidSchemaName(QString::fromLatin1(bun))) << bun;
    for (const QString& rau : numeOstile())
        EXPECT_FALSE(IsValidSchemaName(rau)) << rau.toStdString();

    for (const char* bun : {"_Nume2", "personal", "SALARII0001"})
        EXPECT_TRUE(IsPlainIdentifier(QString::fromLatin1(bun))) << bun;
    for (const QString& rau : numeOstile()) {
        if (rau != QStringLiteral("SALARII0001")) {  // a plain name, though not a schema's
            EXPECT_FALSE(IsPlainIdentifier(rau)) << rau.toStdString();
        }
    }

    // A name that is not plain goes into SQL quoted, its newline inside.
    struct Caz {
        // sql is the text expected from QuoteIdent: a plain name comes back bare, others in double
        // quotes with their content unchanged.
        QString nume, sql;
    } cazuri[] = {
        {QStringLiteral("denumire"), QStringLiteral("denumire")},
        {QStringLiteral("denumire\n"), QStringLiteral("\"denumire\n\"")},
        {QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(QuoteIdent(c.nume), c.sql) << c.nume.toStdString();
    // TableNameToSql doesn't quote such a name but answers with an empty string, so a caller has
    // to check for that before building SQL.
    EXPECT_EQ(TableNameToSql(QStringLiteral("personal\n.nume")), QString());
}

class IdentificatoriDb : public ShellDb {};

TEST_F(IdentificatoriDb, ExistaValoareRefusesANameWithMoreAfterIt)
{
    pg->exec("insert into salarii0001.sectii(id, denumire) values (1, 'Atelier')");
    // The prefix carries its own dot, since it is put directly before the table name. The row
    // holds 'Atelier' and the search finds it as 'ATELIER', so the comparison ignores case.
    dm->PrefixSchema = QStringLiteral("salarii0001.");
    EXPECT_TRUE(ExistaValoare("sectii", "denumire", "ATELIER"));
    const QString mesaj = QStringLiteral("Nume de tabel sau coloana nepermis: \"%1.%2\"");
    for (const QString& rau : {QStringLiteral("sectii\n"), QStringLiteral("sec\ntii"), QStringLiteral("sectii;drop")}) {
        try {
            ExistaValoare(rau, "denumire", "ATELIER");
            // Not fatal, so the remaining names are still tried.
            ADD_FAILURE() << rau.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, mesaj.arg(rau, "denumire"));
        }
        // The same bad text as a column, with a good table, shows that both names are checked.
        EXPECT_THROW(ExistaValoare("sectii", rau, "ATELIER"), Exception) << rau.toStdString();
    }
    for (const QString& schema : numeOstile()) {
        // Table and column are valid here, so the refusal can come only from the schema in the
        // prefix; the empty name leaves a lone dot, refused too.
        dm->PrefixSchema = schema + u'.';
        EXPECT_THROW(ExistaValoare("sectii", "denumire", "ATELIER"), Exception) << schema.toStdString();
    }
}

TEST_F(IdentificatoriDb, ACompanyWhoseSchemaNameEndsInANewlineIsNotBound)
{
    // The E'' form makes the server read \n as a real newline, so the stored name matches the one
    // passed to Firma below.
    pg->exec("insert into scheme_salarii(id, nume, numefirma, luna, anul) values (2, E'salarii0001\\n', 'Alta', 10, 2012)");
    Firma(QStringLiteral("salarii0001\n"));
    try {
        AlegeFirma();
        FAIL() << "bound";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Numele schemei firmei nu este valid: \"salarii0001\n\""));
    }
    // An exception alone would not be enough: a prefix already set to the bad name would stay in
    // dm for later statements.
    EXPECT_NE(dm->PrefixSchema, QStringLiteral("salarii0001\n."));
}
