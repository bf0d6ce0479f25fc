// The declaration of data that every check takes is the same, byte for
// byte, as the one the generator wrote before the checks of personal codes,
// required names and letter forms were added (kept in date/d112_reper.xml):
// the checks refuse, they never change what they let through.
#include "FirmaD112.h"

#include "d112/RulareD112.h"
#include "tests/support/TestFiles.h"

#include <QFile>

namespace {

QByteArray Reper()
{
    QFile f(QStringLiteral(KELBO_TESTS_D112_DIR "/date/d112_reper.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(D112Generator, AceleasiDateDauAceiasiOctetiCaInainteaVerificarilor)
{
    // Romanian letters in their composed form, in a name, a dependant's
    // name and the company's name; one person with two contracts here and
    // one more in the cumulated company, named alike in both (one code under
    // two names is told to the clerk, and nothing is written).
    for (const char* firma : {"salarii0001", "salarii0002"})
        pg->exec(QStringLiteral("update %1.personal set prenume = 'ȘTEFAN-ĂLIN' where cnp = '%2'")
                     .arg(QLatin1String(firma), QString::fromLatin1(CnpPop)));
    pg->exec(QStringLiteral("update personal set nume = 'ȚĂRAN' where cnp = '%1'").arg(QString::fromLatin1(CnpEne)));
    pg->exec("update coasigurati set prenume = 'ÎNGER' where nume = 'COPIL 1'");
    pg->exec("update scheme_salarii set numefirma = 'Țesătoria Șoimul' where nume = 'salarii0001'");
    const d112::RezultatRulare rez = Ruleaza();
    ASSERT_TRUE(rez.rulat);
    const QByteArray reper = Reper();
    ASSERT_FALSE(reper.isEmpty());
    EXPECT_EQ(testsupport::ReadFile(rez.fisier), reper);
}
