// The insured person is his personal code as the files write it (composed,
// without blanks at its ends): the contracts of one code are one person
// however the code was typed after its digits, an agreement's code is taken
// as an employee's, and one code under two names is two persons the clerk
// is told of, by both names, before anything is written.
#include "FirmaD112.h"

#include "d112/RulareD112.h"
#include "rules/ValoriFisiere.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The codes of the file's insured persons, in their order.
QStringList Asigurati(const FisierXml& f)
{
    QStringList c;
    for (int i : f.Toate(QStringLiteral("asigurat")))
        c << f.elemente[i].At(QStringLiteral("cnpAsig"));
    return c;
}

}  // namespace

TEST_F(D112Generator, ACodeTypedWithABlankAfterItIsTheSamePersonAndTheSameFile)
{
    const d112::RezultatRulare curat = Ruleaza();
    ASSERT_TRUE(curat.rulat);
    const QByteArray asteptat = testsupport::ReadFile(curat.fisier);
    const QStringList coduri = Asigurati(CitesteXml(curat.fisier));
    // ENE's two contracts are one insured person; so are POP's here and in
    // the cumulated company.
    EXPECT_EQ(coduri.count(QString::fromLatin1(CnpEne)), 1);
    EXPECT_EQ(coduri.count(QString::fromLatin1(CnpPop)), 1);
    const struct {
        const char* ce;
        const char* sql;
        const char* inapoi;
    } cazuri[] = {
        {"ENE's second contract", "update personal set cnp = cnp || ' ' where nume = 'ENE' and idsectie = 2",
         "update personal set cnp = trim(cnp)"},
        {"POP in the cumulated company, a no-break space",
         "update salarii0002.personal set cnp = cnp || E'\\u00A0' where nume = 'POP'",
         "update salarii0002.personal set cnp = '1800101226709' where nume = 'POP'"},
        {"the agreement", "update dda set cnp = ' ' || cnp || ' '", "update dda set cnp = trim(cnp)"},
        // Letter case and blanks aside, a name is the same name.
        {"POP's name typed otherwise in the cumulated company",
         "update salarii0002.personal set nume = ' pop', prenume = 'Ion  ' where nume = 'POP'",
         "update salarii0002.personal set nume = 'POP', prenume = 'ION' where nume = ' pop'"},
    };
    for (const auto& c : cazuri) {
        pg->exec(c.sql);
        const d112::RezultatRulare rez = Ruleaza();
        EXPECT_TRUE(XmllintAccepta(rez.fisier)) << c.ce;
        EXPECT_EQ(Asigurati(CitesteXml(rez.fisier)), coduri) << c.ce;
        EXPECT_EQ(testsupport::ReadFile(rez.fisier), asteptat) << c.ce;
        pg->exec(c.inapoi);
    }
}

TEST_F(D112Generator, OneCodeUnderTwoNamesIsToldNamingBothAndNothingIsWritten)
{
    const d112::RezultatRulare prima = Ruleaza();
    ASSERT_TRUE(prima.rulat);
    const QByteArray inainte = testsupport::ReadFile(prima.fisier);
    // Another person typed with POP's code in the cumulated company, and a
    // third, with ENE's, here.
    pg->exec("update salarii0002.personal set nume = 'POPESCU', prenume = 'MARIA' where nume = 'POP';"
             "update personal set nume = 'ENESCU' where nume = 'ENE' and idsectie = 2");
    try {
        Ruleaza();
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        // The payroll rows by company, those paying unemployment first, by
        // name: ENE's and ENESCU's, then POPESCU's after POP's.
        EXPECT_EQ(e.Linii,
                  (QStringList{QStringLiteral("ENESCU ION (CNP %1) - campul cnpAsig: CNP-ul %1 este si al lui ENE ION, "
                                              "cu alt nume")
                                   .arg(QString::fromLatin1(CnpEne)),
                               QStringLiteral("POPESCU MARIA (CNP %1) - campul cnpAsig: CNP-ul %1 este si al lui POP "
                                              "ION, cu alt nume")
                                   .arg(QString::fromLatin1(CnpPop))}));
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Declaratia 112 nu a fost scrisa.")));
    }
    EXPECT_EQ(QDir(work->file(QStringLiteral("d112"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(prima.fisier).fileName()});
    EXPECT_EQ(testsupport::ReadFile(prima.fisier), inainte);
}

TEST_F(D112Generator, ALeadingZeroIsWrittenAsTyped)
{
    pg->exec("update personal set cnp = '0800101226709' where nume = 'POP';"
             "update salarii0002.personal set cnp = '0800101226709' where nume = 'POP'");
    const QStringList coduri = Asigurati(CitesteXml(Ruleaza().fisier));
    EXPECT_EQ(coduri.count(QStringLiteral("0800101226709")), 1);
    EXPECT_EQ(coduri.count(QString::fromLatin1(CnpPop)), 0);
}

// A person whose base contract is the cumulated company's is written by that
// card's name here too: his card of this company typed otherwise keeps his
// place among this company's persons, and every number after him.
TEST_F(D112Generator, ACardTypedOtherwiseThanItsPersonsBaseCardInTheCumulatedCompanyKeepsItsPlace)
{
    pg->exec("update personal set arefunctiedebaza = false where nume = 'POP';"
             "update salarii0002.personal set arefunctiedebaza = true where nume = 'POP'");
    const d112::RezultatRulare inainte = Ruleaza();
    ASSERT_TRUE(inainte.rulat);
    const QByteArray asteptat = testsupport::ReadFile(inainte.fisier);
    // This company's persons paying unemployment by name (BOLNAV, ENE, POP,
    // SCUTIT), then the pensioner VECHI; the cumulated company's DOAR; the
    // agreement.
    const QStringList coduri = Asigurati(CitesteXml(inainte.fisier));
    EXPECT_EQ(coduri, (QStringList{CnpBolnav, CnpEne, CnpPop, CnpScutit, CnpPensionar, CnpDoar2, CnpConventie}));
    pg->exec("update personal set nume = lower(nume), prenume = lower(prenume) where nume = 'POP'");
    const d112::RezultatRulare dupa = Ruleaza();
    ASSERT_TRUE(dupa.rulat);
    EXPECT_EQ(Asigurati(CitesteXml(dupa.fisier)), coduri);
    EXPECT_EQ(testsupport::ReadFile(dupa.fisier), asteptat);
}
