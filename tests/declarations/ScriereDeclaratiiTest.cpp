// The dBase files of the declarations as a set: every value checked against
// its field before anything is written, each refusal naming the field and
// the person; what fits read back with shapelib.
#include "shell/Declaratii.h"
#include "shell/DeclaratiiSanatate.h"
#include "shell/ValoriFisiere.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QHash<QString, QString> Persoana(const QString& nume, const QString& tc = QStringLiteral("1"))
{
    return {{QStringLiteral("ln"), QStringLiteral("10")}, {QStringLiteral("ad"), QStringLiteral("2012")},
            {QStringLiteral("nume"), nume},             {QStringLiteral("cnp"), QStringLiteral("2800101123456")},
            {QStringLiteral("tc"), tc},                 {QStringLiteral("bc"), QStringLiteral("2100")}};
}

QStringList Intrari(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

TEST(ScriereDeclaratii, EveryValueThatDoesNotFitItsFieldIsNamedAndNothingIsWritten)
{
    struct Caz {
        const char* ce;
        QHash<QString, QString> rand;
        QString linie;
    };
    const QChar nul(u'\0');
    const Caz cazuri[] = {
        {"line break", Persoana(QStringLiteral("ALBU\r\nANA")),
         QStringLiteral("campulNUME la ALBU ANA (cap1.dbf): contine un sfarsit de rand")},
        {"tab", Persoana(QStringLiteral("ALBU\tANA")), QStringLiteral("campulNUME la ALBU ANA (cap1.dbf): contine un tab")},
        {"NUL", Persoana(QStringLiteral("ALBU") + nul + QStringLiteral("ANA")),
         QStringLiteral("campulNUME la ALBU ANA (cap1.dbf): contine caracterul NUL")},
        {"not in Windows-1250", Persoana(QStringLiteral("ALBU \u674E")),
         QStringLiteral("campulNUME la ALBU \u674E (cap1.dbf): contine \"\u674E\", pe care fisierul nu il poate scrie")},
        // A code is never cut: TC holds two characters.
        {"code too long", Persoana(QStringLiteral("ALBU ANA"), QStringLiteral("123")),
         QStringLiteral("campulTC la ALBU ANA (cap1.dbf): are 3 caractere, campul primeste cel mult 2")},
        {"number too long", [] {
             auto r = Persoana(QStringLiteral("ALBU ANA"));
             r.insert(QStringLiteral("bc"), QStringLiteral("12345678901"));
             return r;
         }(),
         QStringLiteral("campulBC la ALBU ANA (cap1.dbf): 12345678901 nu incape in cele 10 pozitii ale campului")},
        {"not a number", [] {
             auto r = Persoana(QStringLiteral("ALBU ANA"));
             r.insert(QStringLiteral("cnp"), QStringLiteral("28001O1123456"));
             return r;
         }(),
         QStringLiteral("campulCNP la ALBU ANA (cap1.dbf): \"28001O1123456\" nu este un numar")},
    };
    for (const Caz& c : cazuri) {
        QTemporaryDir dir;
        testsupport::WriteFile(dir.filePath(QStringLiteral("cap1.dbf")), "old cap1");
        try {
            ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap2.dbf"), StructuraCap2(), {{{QStringLiteral("den"), QStringLiteral("FIRMA")}}}},
                                         {QStringLiteral("cap1.dbf"), StructuraCap1(), {Persoana(QStringLiteral("BADEA ION")), c.rand}}});
            ADD_FAILURE() << c.ce << ": written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{c.linie}) << c.ce;
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Declaratia nu a fost salvata. Nu pot fi copiate:\n"))) << c.ce;
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList{QStringLiteral("cap1.dbf")}) << c.ce;
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cap1.dbf"))), QByteArray("old cap1")) << c.ce;
    }
}

TEST(ScriereDeclaratii, NamesAndAddressesAreCutToTheirFieldCodesAreWhole)
{
    // The layouts hold 30 characters of a name, 13 of a street: the rest
    // is cut, as the authorities' programs read them.
    QTemporaryDir dir;
    const QString lung = QStringLiteral("CONSTANTINESCU-POPOVICI ALEXANDRU MIHAI");
    ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap1.dbf"), StructuraCap1(), {Persoana(lung)}},
                                 {QStringLiteral("cap2.dbf"), StructuraCap2(),
                                  {{{QStringLiteral("den"), QStringLiteral("FIRMA")},
                                    {QStringLiteral("str"), QStringLiteral("Strada Mihai Eminescu")},
                                    {QStringLiteral("iban"), QStringLiteral("RO49RNCB0082004531230001")}}}}});
    const CitireDbf c1 = CitesteDbf(dir.filePath(QStringLiteral("cap1.dbf")));
    EXPECT_EQ(c1.Valoare(0, QStringLiteral("NUME")), lung.left(30));
    EXPECT_EQ(c1.Valoare(0, QStringLiteral("TC")), QStringLiteral("1"));
    const CitireDbf c2 = CitesteDbf(dir.filePath(QStringLiteral("cap2.dbf")));
    // (the 13th character, a blank, reads as padding)
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("STR")), QStringLiteral("Strada Mihai"));
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("IBAN")), QStringLiteral("RO49RNCB0082004531230001"));
    // An IBAN one character longer than its field is refused, not cut.
    EXPECT_THROW(ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap2.dbf"), StructuraCap2(),
                                               {{{QStringLiteral("iban"), QStringLiteral("RO49RNCB0082004531230001X")}}}}}),
                 ValoriRefuzate);
    EXPECT_EQ(Intrari(dir.path()), (QStringList{QStringLiteral("cap1.dbf"), QStringLiteral("cap2.dbf")}));
}
