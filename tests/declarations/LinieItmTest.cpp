// The labour-inspectorate record: the line as the builder writes it, the
// validator field by field with its messages, the check digits and the
// county codes, and the month's file that keeps the other companies' lines.
#include "declarations/LinieItm.h"
#include "platform/ui/Dialogs.h"
#include "rules/ScriereAtomica.h"
#include "rules/ValoriFisiere.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace declarations;

namespace {

// A company that fits every limit.
DateItm Firma()
{
    DateItm d;
    d.luna = 3;
    d.anul = 2012;
    d.cui = QStringLiteral("18547290");
    d.prefix = 1;
    d.denumire = QStringLiteral("ALFA");
    d.sufix = 1;
    d.codJudet = QStringLiteral("12");
    d.localitate = QStringLiteral("CLUJ-NAPOCA");
    d.sector = 0;
    d.strada = QStringLiteral("Memorandumului");
    d.nr = QStringLiteral("5");
    d.codpostal = QStringLiteral("400114");
    d.telefon = QStringLiteral("0264123456");
    d.email = QStringLiteral("a@alfa.ro");
    d.banca = QStringLiteral("BT");
    d.cont = QStringLiteral("RO12BTRL01301202925689XX");
    d.nrsalariati = 12;
    d.fondlunsal = 25000;
    d.comdat = 188;
    d.comac = 150;
    d.nrep = QStringLiteral("POP");
    d.prep = QStringLiteral("ANA");
    d.frep = QStringLiteral("ADMINISTRATOR");
    return d;
}

// The fields of a line (split at every comma: only for lines whose texts
// hold none).
QStringList Campuri(const QString& linie) { return linie.split(u','); }

}  // namespace

TEST(LinieItm, LineIsWrittenFieldByFieldAsTheFormatSays)
{
    DateItm d = Firma();
    d.rectificativa = true;
    // Written by hand: month and year quoted with leading zeros, the code
    // bare, texts quoted, the switches and amounts bare, 26 and 27 zero,
    // the signatory, then the empty liquidator block.
    const QString asteptat = QStringLiteral(
        "\"03\",\"2012\",18547290,1,\"ALFA\",1,\"12\",\"CLUJ-NAPOCA\",0,\"Memorandumului\",\"5\",\"\",\"\",\"\","
        "\"400114\",\"0264123456\",\"a@alfa.ro\",\"BT\",\"RO12BTRL01301202925689XX\",1,0,12,25000,188,150,0,0,"
        "\"POP\",\"ANA\",\"ADMINISTRATOR\",0,0,\" \",\"\",\" \",0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",0,0,0");
    EXPECT_EQ(LinieItm(d), asteptat);
    EXPECT_EQ(Campuri(asteptat).size(), 47);
    // Without a signatory each of the three is one blank between quotes.
    DateItm f = Firma();
    f.nrep = f.prep = f.frep = QStringLiteral(" ");
    f.com25 = true;
    const QStringList c = Campuri(LinieItm(f));
    EXPECT_EQ(c.mid(27, 3), (QStringList{"\" \"", "\" \"", "\" \""}));
    EXPECT_EQ(c[19], QStringLiteral("0"));
    EXPECT_EQ(c[20], QStringLiteral("1"));
}

TEST(LinieItm, TextsThatWouldBreakTheLineAreNamed)
{
    struct Caz {
        void (*strica)(DateItm&);
        const char* linie;
    };
    const Caz cazuri[] = {
        {[](DateItm& d) { d.strada = QStringLiteral("Lunga, 5"); },
         "firma - campul strada: contine \",\", separatorul fisierului"},
        {[](DateItm& d) { d.denumire = QStringLiteral("ALFA \"NOU\""); }, "firma - campul denumire: contine ghilimele"},
        {[](DateItm& d) { d.nr = QStringLiteral("5\r\n"); }, "firma - campul nr. strada: contine un sfarsit de rand"},
        {[](DateItm& d) { d.cui = QStringLiteral("1,2"); }, "firma - campul cui: poate avea doar cifre"},
        {[](DateItm& d) { d.frep = QStringLiteral("SEF, ADJUNCT"); },
         "semnatarul declaratiei - campul frep: contine \",\", separatorul fisierului"},
        {[](DateItm& d) { d.bloc = QStringLiteral("A\u2028B"); }, "firma - campul bloc: contine un sfarsit de rand"},
        {[](DateItm& d) { d.scara = QStringLiteral("A\u0085B"); }, "firma - campul scara: contine un sfarsit de rand"},
        {[](DateItm& d) { d.localitate = QStringLiteral("CLUJ\tNAPOCA"); }, "firma - campul localitate: contine un tab"},
        {[](DateItm& d) { d.banca = QStringLiteral("BT\vX"); }, "firma - campul banca: contine un caracter de control"},
    };
    EXPECT_NO_THROW(VerificaValoriItm(Firma()));
    for (const Caz& c : cazuri) {
        DateItm d = Firma();
        c.strica(d);
        try {
            VerificaValoriItm(d);
            ADD_FAILURE() << c.linie << ": accepted";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QString::fromUtf8(c.linie)});
        }
    }
}

TEST(LinieItm, ValidatorStoresTheFieldsOfAGoodLine)
{
    MessageScript mesaje;
    ASSERT_TRUE(ValideazaLinieItm(LinieItm(Firma())));
    EXPECT_TRUE(mesaje.Texts().isEmpty());
    ASSERT_EQ(CampuriItm.size(), 47);
    EXPECT_EQ(CampuriItm[0], QStringLiteral("03"));
    EXPECT_EQ(CampuriItm[1], QStringLiteral("2012"));
    EXPECT_EQ(CampuriItm[2], QStringLiteral("18547290"));
    EXPECT_EQ(CampuriItm[4], QStringLiteral("ALFA"));
    EXPECT_EQ(CampuriItm[6], QStringLiteral("12"));
    EXPECT_EQ(CampuriItm[9], QStringLiteral("Memorandumului"));
    EXPECT_EQ(CampuriItm[22], QStringLiteral("25000"));
    EXPECT_EQ(CampuriItm[29], QStringLiteral("ADMINISTRATOR"));
    EXPECT_EQ(CampuriItm[46], QStringLiteral("0"));
}

TEST(LinieItm, ValidatorRefusesTheFirstBadFieldWithItsMessage)
{
    const QStringList bune = Campuri(LinieItm(Firma()));
    auto text = [](int n) { return u'"' + QString(n, u'x') + u'"'; };
    struct Caz {
        int camp;  // 1..47
        QString brut;
        const char* mesaj;  // nullptr: accepted
    };
    const Caz cazuri[] = {
        {1, QStringLiteral("\"3\""), "Campul 'luna' este incorect"},
        {1, QStringLiteral("\"a3\""), "Campul 'luna' este incorect"},
        {2, QStringLiteral("\"12\""), "Campul 'anul' este incorect"},
        // Letters are not a tax code; a "-" passes (no check digit here).
        {3, QStringLiteral("185A7290"), "Campul 'cui' este incorect"},
        {3, QStringLiteral("18-47"), nullptr},
        {3, QStringLiteral("12345678901234"), "Campul 'cui' este incorect"},
        {4, QStringLiteral("100"), "Campul 'prefix' este incorect"},
        // 50 characters fit between the quotes of denumire, 51 do not.
        {5, text(50), nullptr},
        {5, text(51), "Campul 'denumire' este pea mare"},
        {6, QStringLiteral("10"), "Campul 'sufix' este incorect"},
        {7, QStringLiteral("\"42\""), "Campul 'codJudet' este incorect"},
        {7, QStringLiteral("\"47\""), nullptr},
        {7, QStringLiteral("\"AB\""), "Campul 'codJudet' este incorect"},
        {8, text(31), "Campul 'localitate' este prea mare"},
        {9, QStringLiteral("12"), "Campul 'sector' este prea mare"},
        {15, text(11), "Campul 'codpsotal' este prea mare"},
        {16, text(11), "Campul 'telefon' este prea mare"},
        {16, text(10), nullptr},
        {19, text(25), "Campul 'cont' este prea mare"},
        {20, QStringLiteral("2"), "Campul 'rectificativa' este incorect"},
        {21, QStringLiteral("11"), "Campul 'com25' este incorect"},
        {22, QString(), "Campul 'nrsalariati' este incorect"},
        {22, QStringLiteral("123456"), "Campul 'nrsalariati' este incorect"},
        {23, QStringLiteral("12345678901"), "Campul 'fondlunsal' este incorect"},
        {26, QString(), "Campul 'comdec' este incorect"},
        {28, text(21), "Campul 'nrep' este prea mare"},
        {30, text(20), nullptr},
        {31, QStringLiteral("3"), "Campul 'faliment' este incorect"},
        {45, QStringLiteral("123"), "Campul 'lzi' este prea mare"},
        {47, QStringLiteral("12345"), "Campul 'lan' este prea mare"},
        // A line ending in a comma has an empty field 47.
        {47, QString(), nullptr},
    };
    for (const Caz& c : cazuri) {
        QStringList f = bune;
        f[c.camp - 1] = c.brut;
        MessageScript mesaje;
        const bool bun = ValideazaLinieItm(f.join(u','));
        const QString ce = QStringLiteral("field %1 = %2").arg(c.camp).arg(c.brut);
        if (!c.mesaj) {
            EXPECT_TRUE(bun) << ce.toStdString();
            EXPECT_TRUE(mesaje.Texts().isEmpty()) << ce.toStdString();
            continue;
        }
        EXPECT_FALSE(bun) << ce.toStdString();
        EXPECT_EQ(mesaje.Texts(), QStringList{QString::fromLatin1(c.mesaj)}) << ce.toStdString();
        // A refused record leaves nothing of the fields after it.
        EXPECT_EQ(CampuriItm.value(46), QString()) << ce.toStdString();
    }
}

TEST(LinieItm, ValidatorRefusesABrokenStructure)
{
    const QStringList bune = Campuri(LinieItm(Firma()));
    {
        // A comma followed by a blank inside a text: told, false.
        QStringList f = bune;
        f[9] = QStringLiteral("\"Lunga, 5\"");
        MessageScript mesaje;
        EXPECT_FALSE(ValideazaLinieItm(f.join(u',')));
        EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Structura fisier incorecta")});
    }
    for (int virgule : {45, 47}) {
        QStringList f = bune;
        if (virgule == 45)
            f.removeLast();
        else
            f << QStringLiteral("0");
        MessageScript mesaje;
        EXPECT_FALSE(ValideazaLinieItm(f.join(u',')));
        EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Structura fisierului este incorecta")}) << virgule;
    }
    {
        // 608 characters or more: told, false.
        QStringList f = bune;
        f[4] = u'"' + QString(50, u'x') + u'"';
        QString linie = f.join(u',');
        linie += QString(608 - linie.size(), u' ');
        MessageScript mesaje;
        EXPECT_FALSE(ValideazaLinieItm(linie));
        EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Structura fisier incorecta")});
    }
    {
        // A "-" read as a digit of the liquidator's code ends the check
        // without a message.
        QStringList f = bune;
        f[30] = QStringLiteral("1");
        f[31] = QStringLiteral("1-2");
        MessageScript mesaje;
        EXPECT_FALSE(ValideazaLinieItm(f.join(u',')));
        EXPECT_TRUE(mesaje.Texts().isEmpty());
    }
    {
        // In bankruptcy the liquidator's code is checked: "0" has a valid
        // check digit, and the empty county code that follows does not pass.
        QStringList f = bune;
        f[30] = QStringLiteral("1");
        f[31] = QStringLiteral("0");
        MessageScript mesaje;
        EXPECT_FALSE(ValideazaLinieItm(f.join(u',')));
        EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Campul 'codjudetlic' este incorect")});
        // 123: 0000000123, 1 × 3 + 2 × 2 = 7, 70 mod 11 = 4, not 3.
        f[31] = QStringLiteral("123");
        MessageScript m2;
        EXPECT_FALSE(ValideazaLinieItm(f.join(u',')));
        EXPECT_EQ(m2.Texts(), QStringList{QStringLiteral("Campul 'cui lic.' este incorect")});
    }
}

TEST(LinieItm, ALineTooLongForTheFileNamesTheFieldThatMakesItSo)
{
    // A street of 600 characters: the line passes 608, and the validator
    // says which field is too long instead of a wrong structure.
    DateItm d = Firma();
    d.strada = QString(600, u'S');
    MessageScript mesaje;
    EXPECT_FALSE(ValideazaLinieItm(LinieItm(d)));
    EXPECT_EQ(mesaje.Texts(), QStringList{QStringLiteral("Campul 'strada' este prea mare")});
}

TEST(LinieItm, CheckDigitsAndCountyCodes)
{
    // 18547290: 0018547290, weights 7,5,3,2,1,7,5,3,2 give 111, 1110 mod
    // 11 = 10 -> 0, the last digit.
    EXPECT_TRUE(CodFiscalItmValid(QStringLiteral("18547290")));
    // 1234567: 72, 720 mod 11 = 5, not 7.
    EXPECT_FALSE(CodFiscalItmValid(QStringLiteral("1234567")));
    EXPECT_TRUE(CodFiscalItmValid(QString()));
    EXPECT_TRUE(CodFiscalItmValid(QStringLiteral("0")));
    for (int n : {10, 11, 12, 14})
        EXPECT_FALSE(CodFiscalItmValid(QString(n, u'1'))) << n;
    // 180010112340: weights 2,7,9,1,4,6,3,5,8,2,7,9 give 120, mod 11 = 10:
    // the last digit must be 1.
    EXPECT_TRUE(CodFiscalItmValid(QStringLiteral("1800101123401")));
    EXPECT_FALSE(CodFiscalItmValid(QStringLiteral("1800101123400")));
    // 180010112345: 165, mod 11 = 0.
    EXPECT_TRUE(CodFiscalItmValid(QStringLiteral("1800101123450")));
    for (const char* c : {"00", "41", "47", "1", "40"})
        EXPECT_TRUE(CodJudetValid(QString::fromLatin1(c))) << c;
    for (const char* c : {"42", "43", "44", "45", "46", "48", "AB", "-1", ""})
        EXPECT_FALSE(CodJudetValid(QString::fromLatin1(c))) << c;
    EXPECT_TRUE(DoarCifreSauMinus(QString()));
    EXPECT_TRUE(DoarCifreSauMinus(QStringLiteral("12-3")));
    EXPECT_FALSE(DoarCifreSauMinus(QStringLiteral("12 3")));
}

TEST(LinieItm, MonthsFileReplacesTheCompanysLineInPlaceAndKeepsTheOthers)
{
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("IM201203.txt"));
    EXPECT_EQ(NumeFisierItm(2012, 3), QStringLiteral("IM201203.txt"));
    // Another company before, this company's earlier line, another month of
    // it after; one line with fewer than three commas.
    const QByteArray inainte = "\"03\",\"2012\",999,first\r\n"
                               "\"03\",\"2012\",18547290,old\r\n"
                               "\"02\",\"2012\",18547290,february\r\n"
                               "short,line\r\n";
    testsupport::WriteFile(cale, inainte);
    const QString linie = LinieItm(Firma());
    ScrieFisierItm(dir.path(), linie, 3, 2012, QStringLiteral(" 18547290 "));
    EXPECT_EQ(testsupport::ReadFile(cale), QByteArray("\"03\",\"2012\",999,first\r\n") + linie.toLatin1() +
                                               "\r\n\"02\",\"2012\",18547290,february\r\nshort,line\r\n");
    // Saved again: still one line of the company, in the same place.
    ScrieFisierItm(dir.path(), linie, 3, 2012, QStringLiteral("18547290"));
    EXPECT_EQ(testsupport::ReadFile(cale).count(QByteArray("18547290,1,\"ALFA\"")), 1);
    // Another company: added after the last line.
    DateItm b = Firma();
    b.cui = QStringLiteral("555");
    ScrieFisierItm(dir.path(), LinieItm(b), 3, 2012, b.cui);
    EXPECT_TRUE(testsupport::ReadFile(cale).endsWith(LinieItm(b).toLatin1() + "\r\n"));
    // A new month: its own file, the line alone in it.
    ScrieFisierItm(dir.path(), linie, 4, 2012, QStringLiteral("18547290"));
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("IM201204.txt"))), linie.toLatin1() + "\r\n");
}

TEST(LinieItm, AFailureHalfWayLeavesTheFileWhole)
{
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("IM201203.txt"));
    const QByteArray inainte = "\"03\",\"2012\",999,first\r\n\"03\",\"2012\",18547290,old\r\n";
    testsupport::WriteFile(cale, inainte);
    // The new file is complete but has not yet replaced the old one.
    InainteDeInlocuire = [] { throw std::runtime_error("disc plin"); };
    EXPECT_ANY_THROW(ScrieFisierItm(dir.path(), LinieItm(Firma()), 3, 2012, QStringLiteral("18547290")));
    InainteDeInlocuire = {};
    EXPECT_EQ(testsupport::ReadFile(cale), inainte);
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("IM201203.txt")});
}
