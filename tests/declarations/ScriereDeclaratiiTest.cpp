// The dBase files of the declarations as a set: every value checked against
// its field before anything is written, each refusal naming the field and
// the person; what fits read back with shapelib.
#include "rules/DeclaratiiSanatate.h"
#include "rules/ValoriFisiere.h"
#include "shell/Declaratii.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ValoriOstile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults all fit their fields, so a case that changes one value can expect exactly one
// refusal. The keys are the field names in lower case, while the refusals and the files show them
// in upper case.
QHash<QString, QString> Persoana(const QString& nume, const QString& tc = QStringLiteral("1"),
                                 const QString& cnp = QStringLiteral("2800101123456"))
{
    return {{QStringLiteral("ln"), QStringLiteral("10")}, {QStringLiteral("ad"), QStringLiteral("2012")},
            {QStringLiteral("nume"), nume},             {QStringLiteral("cnp"), cnp},
            {QStringLiteral("tc"), tc},                 {QStringLiteral("bc"), QStringLiteral("2100")}};
}

// BADEA ION, the person written before each case's.
QHash<QString, QString> Badea() { return Persoana(QStringLiteral("BADEA ION"), QStringLiteral("1"), QStringLiteral("1790202123457")); }

// Hidden entries are listed too, so a temporary file left behind under a dot name would fail the
// comparison. QDir sorts by name unless told otherwise, which lets callers compare with a fixed
// list.
QStringList Intrari(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

// The bad value sits in the last row of the last file: cap2 and BADEA's row before it are good.
// Checking and writing row by row, or file by file, would therefore have left something in the
// folder by the time the refusal comes.
TEST(ScriereDeclaratii, EveryValueThatDoesNotFitItsFieldIsNamedAndNothingIsWritten)
{
    struct Caz {
        const char* ce;
        QHash<QString, QString> rand;
        // The whole refusal line, compared exactly, with the field, the person, the file and the
        // reason.
        QString linie;
    };
    // A QString keeps its own length, so the NUL joined in below stays inside the name and ANA
    // after it is not lost.
    const QChar nul(u'\0');
    // The message has to stay on one line, so the person is named with the offending characters
    // shown as a blank: "ALBU\r\nANA" gives ALBU ANA, the two characters of the break making a
    // single blank.
    const Caz cazuri[] = {
        {"line break", Persoana(QStringLiteral("ALBU\r\nANA")),
         QStringLiteral("campul NUME la ALBU ANA (cap1.dbf): contine un sfarsit de rand")},
        {"tab", Persoana(QStringLiteral("ALBU\tANA")), QStringLiteral("campul NUME la ALBU ANA (cap1.dbf): contine un tab")},
        {"NUL", Persoana(QStringLiteral("ALBU") + nul + QStringLiteral("ANA")),
         QStringLiteral("campul NUME la ALBU ANA (cap1.dbf): contine caracterul NUL")},
        {"not in Windows-1250", Persoana(QStringLiteral("ALBU \u674E")),
         QStringLiteral("campul NUME la ALBU \u674E (cap1.dbf): contine \"\u674E\", pe care fisierul nu il poate scrie")},
        // A code is never cut: TC holds two characters.
        {"code too long", Persoana(QStringLiteral("ALBU ANA"), QStringLiteral("123")),
         QStringLiteral("campul TC la ALBU ANA (cap1.dbf): are 3 caractere, campul primeste cel mult 2")},
        {"number too long", [] {
             auto r = Persoana(QStringLiteral("ALBU ANA"));
             // Eleven digits against the 10 positions of BC: a number is refused whole, since
             // cutting it would leave another amount.
             r.insert(QStringLiteral("bc"), QStringLiteral("12345678901"));
             return r;
         }(),
         QStringLiteral("campul BC la ALBU ANA (cap1.dbf): 12345678901 nu incape in cele 10 pozitii ale campului")},
        {"not a number", [] {
             auto r = Persoana(QStringLiteral("ALBU ANA"));
             // The sixth character is the letter O in place of a zero. The length is still 13, so
             // only the content can cause the refusal.
             r.insert(QStringLiteral("cnp"), QStringLiteral("28001O1123456"));
             return r;
         }(),
         QStringLiteral("campul CNP la ALBU ANA (cap1.dbf): \"28001O1123456\" nu este un numar")},
    };
    for (const Caz& c : cazuri) {
        QTemporaryDir dir;
        // With an old cap1 present and no cap2, the folder shows both kinds of damage: an old file
        // replaced and a new one added.
        testsupport::WriteFile(dir.filePath(QStringLiteral("cap1.dbf")), "old cap1");
        try {
            ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap2.dbf"), StructuraCap2(), {{{QStringLiteral("den"), QStringLiteral("FIRMA")}}}},
                                         {QStringLiteral("cap1.dbf"), StructuraCap1(), {Badea(), c.rand}}});
            // ADD_FAILURE does not end the test, so the folder is still compared and the remaining
            // cases run.
            ADD_FAILURE() << c.ce << ": written";
        } catch (const ValoriRefuzate& e) {
            // Equality with a list of one also proves that BADEA and the employer's row are not
            // named.
            EXPECT_EQ(e.Linii, QStringList{c.linie}) << c.ce;
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Declaratia nu a fost salvata. Valori care nu pot intra in ea:\n"))) << c.ce;
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList{QStringLiteral("cap1.dbf")}) << c.ce;
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cap1.dbf"))), QByteArray("old cap1")) << c.ce;
    }
}

TEST(ScriereDeclaratii, EachValueOfTheHostileTableAndEachCodeOfTheWrongKindIsNamed)
{
    // A name, in every way a text can break a record or be misread.
    for (const ValoareOstila& o : ValoriOstile()) {
        QTemporaryDir dir;
        try {
            ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap1.dbf"), StructuraCap1(), {Persoana(o.valoare)}}});
            ADD_FAILURE() << o.ce << ": written";
        } catch (const ValoriRefuzate& e) {
            // Both texts go into a single arg call, which fills the places in one pass, so a
            // percent sign and digit inside a hostile name cannot be taken for a place to fill.
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul NUME la %1 (cap1.dbf): %2")
                                               .arg(NumeInMesaj(o.valoare), o.motiv)})
                << o.ce;
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList()) << o.ce;
    }
    // Codes in text fields of the health files: a personal code is digits,
    // a fiscal code letters and digits; a number field takes a number as
    // the server writes it.
    struct Caz {
        const char* camp;
        QString valoare;
        QString motiv;
    };
    // The code ending in a line break breaks two rules, having a character that is no digit as
    // well; the break is the reason expected, and the only one.
    const Caz cazuri[] = {
        {"cnp", QStringLiteral("28001O1123456"), QStringLiteral("poate avea doar cifre")},
        {"cnp", QStringLiteral("2800101 123456"), QStringLiteral("poate avea doar cifre")},
        {"cnp", QStringLiteral("2800101123456\n"), QStringLiteral("contine un sfarsit de rand")},
        {"cui", QStringLiteral("12/34"), QStringLiteral("poate avea doar litere si cifre")},
        {"cui", QStringLiteral("12,34"), QStringLiteral("poate avea doar litere si cifre")},
    };
    // Starts from a contract row that fits and replaces one value. The surname and first name stay
    // as they are, so each refusal names ALBU ANA.
    auto rand = [](const char* camp, const QString& v) {
        QHash<QString, QString> r = {{QStringLiteral("cui"), QStringLiteral("RO1234567")},
                                     {QStringLiteral("cnp"), QStringLiteral("2800101123456")},
                                     {QStringLiteral("nume"), QStringLiteral("ALBU")},
                                     {QStringLiteral("prenume"), QStringLiteral("ANA")}};
        r.insert(QString::fromLatin1(camp), v);
        return r;
    };
    for (const Caz& c : cazuri) {
        QTemporaryDir dir;
        try {
            ScrieFisiereDbf(dir.path(), {{QStringLiteral("ca1.dbf"), StructuraContractA1(), {rand(c.camp, c.valoare)}}});
            ADD_FAILURE() << c.camp << ": written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul %1 la ALBU ANA (ca1.dbf): %2")
                                               .arg(QString::fromLatin1(c.camp).toUpper(), c.motiv)});
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList());
    }
    // The C function strtod would accept each of these, and all are shorter than the 10 positions
    // of BC, so it is the notation that is refused, not the value or the width.
    for (const char* numar : {"1e5", "0x1A", "+5", "12.", "inf"}) {
        QTemporaryDir dir;
        auto r = Persoana(QStringLiteral("ALBU ANA"));
        r.insert(QStringLiteral("bc"), QString::fromLatin1(numar));
        try {
            ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap1.dbf"), StructuraCap1(), {r}}});
            ADD_FAILURE() << numar << ": written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("campul BC la ALBU ANA (cap1.dbf): \"%1\" nu este un numar")
                                               .arg(QLatin1String(numar))});
        }
    }
    // What fits is read back as it was given (a code's blanks before it
    // aside), by shapelib.
    QTemporaryDir dir;
    // The two blanks before the code are dropped and do not count as characters outside letters
    // and digits.
    ScrieFisiereDbf(dir.path(), {{QStringLiteral("ca1.dbf"), StructuraContractA1(), {rand("cui", QStringLiteral("  RO1234567"))}}});
    const CitireDbf c = CitesteDbf(dir.filePath(QStringLiteral("ca1.dbf")));
    EXPECT_EQ(c.Valoare(0, QStringLiteral("CUI")), QStringLiteral("RO1234567"));
    EXPECT_EQ(c.Valoare(0, QStringLiteral("CNP")), QStringLiteral("2800101123456"));
}

TEST(ScriereDeclaratii, NamesAndAddressesAreCutToTheirFieldCodesAreWhole)
{
    // The layouts hold 30 characters of a name, 13 of a street: the rest
    // is cut, as the authorities' programs read them.
    QTemporaryDir dir;
    // 39 characters, so the cut at 30 falls inside the second first name: CONSTANTINESCU-POPOVICI
    // ALEXAN is what remains.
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
    // These 24 characters fill the field exactly, so the longest code allowed comes back whole;
    // the X added below makes 25.
    EXPECT_EQ(c2.Valoare(0, QStringLiteral("IBAN")), QStringLiteral("RO49RNCB0082004531230001"));
    // An IBAN one character longer than its field is refused, not cut.
    EXPECT_THROW(ScrieFisiereDbf(dir.path(), {{QStringLiteral("cap2.dbf"), StructuraCap2(),
                                               {{{QStringLiteral("iban"), QStringLiteral("RO49RNCB0082004531230001X")}}}}}),
                 ValoriRefuzate);
    // The refused write went to the same folder, so the two files of the first write must still be
    // there, with nothing beside them.
    EXPECT_EQ(Intrari(dir.path()), (QStringList{QStringLiteral("cap1.dbf"), QStringLiteral("cap2.dbf")}));
}
