// The bank files of the sixteen formats, written for a few persons (one
// with diacritics, one with a long name) with the employer bearing a 1 %
// commission, and read back independently: the text files byte for byte
// against files written out here (Windows-1250, CR LF), the dBase files
// with shapelib's own reader and with dbfdump.
#include "payments/FisiereBanca.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

using namespace payments;

namespace {

// "ȘTEFĂNESCU ȚUȚU" in Windows-1250: the comma-below letters become the
// cedilla letters Ş (AA) and Ţ (DE); Ă is C3.
const QByteArray kStefanescu = QByteArray("\xAA") + "TEF" + "\xC3" + "NESCU " + "\xDE" + "U" + "\xDE" + "U";
const char* kLung = "CONSTANTINESCU-POPOVICI ALEXANDRU MIHAI";  // 39 characters

std::vector<RandBanca> Randuri()
{
    return {
        {QStringLiteral("POPESCU ION"), QStringLiteral("1800101123456"), QStringLiteral("12"),
         QStringLiteral("RO49RNCB0082004531230001"), QStringLiteral("ID001"), QStringLiteral("CONV7"), 1,
         Currency(1234)},
        {QStringLiteral("ȘTEFĂNESCU ȚUȚU"), QStringLiteral("2850505123457"), QStringLiteral("7"),
         QStringLiteral("RO12BRDE450SV12345674500"), QStringLiteral("ID002"), QStringLiteral("CONV7"), 1,
         Currency(800)},
        {QString::fromLatin1(kLung), QStringLiteral("1700707123458"), QStringLiteral("105"),
         QStringLiteral("RO98BTRL01301201234567XX"), QStringLiteral("ID003"), QStringLiteral("CONV7"), 2,
         Currency(2500)},
    };
}

ContextBanca Context(int tip)
{
    ContextBanca c;
    c.tip_raportare = tip;
    c.cont_banca = QStringLiteral("RO11BANK0000000000000001");
    c.codois = QStringLiteral("AB");
    c.comision = Currency(1);
    c.cuComision = true;
    c.TextPlata = QStringLiteral("Plata lichidare");
    c.numeLuna = QStringLiteral("Martie");
    c.luna = 3;
    c.anul = 2012;
    c.dataAlimentarii = QDate(2012, 3, 15);
    c.cui = QStringLiteral("12345678");
    c.ziuaLichidarii = 20;
    return c;
}

// With 1 % borne by the employer: 1234 -> 1246, 800 -> 808, 2500 -> 2525;
// together 4579.
const QByteArray Colector = "RO11BANK0000000000000001";
const QByteArray K1 = "RO49RNCB0082004531230001", K2 = "RO12BRDE450SV12345674500", K3 = "RO98BTRL01301201234567XX";

struct FormatText {
    int tip;
    const char* fisier;
    QByteArray continut;
};

std::vector<FormatText> FormateText()
{
    const QByteArray L = kLung;
    return {
        {1, "carduri.txt",
         "Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2\r\n" + Colector + "\t" + K1 +
             "\t1246\tPOPESCU ION\tPlata lichidare\tMartie\r\n" + Colector + "\t" + K2 + "\t808\t" + kStefanescu +
             "\tPlata lichidare\tMartie\r\n" + Colector + "\t" + K3 + "\t2525\t" + L + "\tPlata lichidare\tMartie\r\n"},
        {2, "cec.txt",
         "1;1;" + Colector + ";" + K1 + ";1246;1800101123456;Plata lichidare\r\n" + "2;2;" + Colector + ";" + K2 +
             ";808;2850505123457;Plata lichidare\r\n" + "3;3;" + Colector + ";" + K3 +
             ";2525;1700707123458;Plata lichidare\r\n"},
        // BRD keeps bani: 1234 + 12.34, 800 + 8, 2500 + 25.
        {3, "zz.txt", K1 + ",1246.34\r\n" + K2 + ",808.00\r\n" + K3 + ",2525.00\r\n"},
        {8, "carduri.txt",
         K1 + ";1246;POPESCU ION;Plata lichidare;1800101123456;\r\n" + K2 + ";808;" + kStefanescu +
             ";Plata lichidare;2850505123457;\r\n" + K3 + ";2525;" + L + ";Plata lichidare;1700707123458;\r\n"},
        // Name in 25, CNP in 13, account in 20 (longer values widen).
        {12, "banca.txt",
         "\"POPESCU ION              \" \"1800101123456   \"  \"" + K1 + "\" \"1246\"\r\n" + "\"" + kStefanescu +
             "          \" \"2850505123457   \"  \"" + K2 + "\" \"808\"\r\n" + "\"" + L +
             "\" \"1700707123458   \"  \"" + K3 + "\" \"2525\"\r\n"},
        {13, "almalpha.txt",
         Colector + K1 + "     1246.00POPESCU ION              \r\n" + Colector + K2 + "      808.00" + kStefanescu + "          \r\n" +
             Colector + K3 + "     2525.00" + L + "\r\n"},
        // Header, rows, then the count of rows plus one and the total.
        {14, "banca.txt",
         "\"HEADER\" \"12345678\" \"" + Colector + "\" \"15/3/2012\"\r\n" + "\"POPESCU ION\" \"1800101123456\" \"" + K1 +
             "\" 1246\r\n" + "\"" + kStefanescu + "\" \"2850505123457\" \"" + K2 + "\" 808\r\n" + "\"" + L +
             "\" \"1700707123458\" \"" + K3 + "\" 2525\r\n" + "\"Nr.inregistrari\" 4 \"TOTAL\" 4579\r\n"},
        // Amount in bani on 14 digits; date month, day, year.
        {15, "banca.txt",
         "0001; AB;" + K1 + ";RON;00000000124600;C;03152012;salariu POPESCU ION Martie 2012;\r\n" + "0002; AB;" + K2 +
             ";RON;00000000080800;C;03152012;salariu " + kStefanescu + " Martie 2012;\r\n" + "0003; AB;" + K3 +
             ";RON;00000000252500;C;03152012;salariu " + L + " Martie 2012;\r\n"},
        {16, "banca.txt",
         "\"POPESCU ION                   \" \"1800101123456\"  \"" + K1 + "\" 1246\r\n" + "\"" + kStefanescu +
             "               \" \"2850505123457\"  \"" + K2 + "\" 808\r\n" + "\"" + L + "\" \"1700707123458\"  \"" +
             K3 + "\" 2525\r\n"},
        {17, "salarii.txt",
         "ID001~" + K1 + "~~RON~1246.00~15-MAR-2012~15-MAR-2012~KELBO~C~POPESCU ION\r\n" + "ID002~" + K2 +
             "~~RON~808.00~15-MAR-2012~15-MAR-2012~KELBO~C~" + kStefanescu + "\r\n" + "ID003~" + K3 +
             "~~RON~2525.00~15-MAR-2012~15-MAR-2012~KELBO~C~" + L + "\r\n" + "AB~" + Colector +
             "~~RON~4579.00~15-MAR-2012~15-MAR-2012~KELBO~D~" + Colector + "\r\n"},
    };
}

}  // namespace

TEST(FisiereBanca, TextFormatsByteForByteWithTheirCopyUnderRez)
{
    for (const FormatText& f : FormateText()) {
        QTemporaryDir dir;
        ASSERT_EQ(FelFisierBanca(f.tip), FelFisier::Text) << f.tip;
        ScrieFisierText(dir.path(), Context(f.tip), Randuri());
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QString::fromLatin1(f.fisier))), f.continut) << f.tip;
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("rez/") + QString::fromLatin1(f.fisier))),
                  f.continut)
            << f.tip;
        // Nothing but the file and the rez folder is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2)
            << f.tip;
    }
}

TEST(FisiereBanca, EmptyListWritesOnlyTheFixedLines)
{
    struct Caz { int tip; QByteArray continut; };
    const Caz cazuri[] = {
        {1, "Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2\r\n"},
        {14, "\"HEADER\" \"12345678\" \"" + Colector + "\" \"15/3/2012\"\r\n\"Nr.inregistrari\" 1 \"TOTAL\"    0\r\n"},
        {17, "AB~" + Colector + "~~RON~0.00~15-MAR-2012~15-MAR-2012~KELBO~D~" + Colector + "\r\n"},
        {2, ""}, {3, ""}, {8, ""}, {12, ""}, {13, ""}, {15, ""}, {16, ""},
    };
    for (const Caz& c : cazuri) {
        QTemporaryDir dir;
        ScrieFisierText(dir.path(), Context(c.tip), {});
        const QString nume = NumeFisierBanca(Context(c.tip));
        ASSERT_TRUE(QFile::exists(dir.filePath(nume))) << c.tip;
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(nume)), c.continut) << c.tip;
    }
}

TEST(FisiereBanca, AmountsRoundHalfToEvenThenAddTheCommissionHalfUp)
{
    ContextBanca c = Context(1);
    c.cuComision = false;
    struct Caz { const char* suma; bool comision; int64_t lei; };
    const Caz cazuri[] = {
        {"100.5", false, 100}, {"101.5", false, 102}, {"1234", true, 1246},
        {"1250", true, 1263},  // 12.5 rounds up
        {"-1234", true, -1246 + 1},  // trunc(-12.34 + 0.5) = -11
    };
    for (const Caz& k : cazuri) {
        c.cuComision = k.comision;
        RandBanca r;
        r.suma = Currency::FromString(QString::fromLatin1(k.suma));
        EXPECT_EQ(SumaRand(r, c), k.lei) << k.suma;
    }
    c.cuComision = true;
    RandBanca r;
    r.suma = Currency::FromString(QStringLiteral("1234.56"));
    EXPECT_EQ(SumaRandBani(r, c).ToString(2), QStringLiteral("1246.91"));
}

TEST(FisiereBanca, FileNamesOfTheFormats)
{
    ContextBanca c = Context(11);
    EXPECT_EQ(NumeFisierBanca(c), QStringLiteral("RO11BANK0000000000000001.dbf"));
    c.cont_banca = QString();
    EXPECT_EQ(NumeFisierBanca(c), QStringLiteral("brd.dbf"));
    // An account that names a path stays in the chosen folder.
    c.cont_banca = QStringLiteral("../../etc/passwd");
    EXPECT_EQ(NumeFisierBanca(c), QStringLiteral("______etc_passwd.dbf"));
    c.cont_banca = QStringLiteral("//");
    EXPECT_EQ(NumeFisierBanca(c), QStringLiteral("brd.dbf"));
    for (int tip : {0, 9, 18, -1})
        EXPECT_EQ(FelFisierBanca(tip), FelFisier::Niciunul) << tip;
}

namespace {

// A dBase file as shapelib reads it, whatever wrote it.
struct CitireDbf {
    QStringList nume;
    QString tipuri;
    QList<int> latimi;
    QList<QStringList> inregistrari;
};

CitireDbf Citeste(const QString& cale)
{
    CitireDbf r;
    DBFHandle h = DBFOpen(QFile::encodeName(cale).constData(), "rb");
    if (!h)
        return r;
    const int n = DBFGetFieldCount(h);
    for (int i = 0; i < n; ++i) {
        char nume[12] = {};
        int w = 0, d = 0;
        const DBFFieldType t = DBFGetFieldInfo(h, i, nume, &w, &d);
        r.nume << QString::fromLatin1(nume);
        r.tipuri += t == FTString ? QLatin1Char('C') : t == FTDate ? QLatin1Char('D') : QLatin1Char('N');
        r.latimi << w;
    }
    for (int k = 0; k < DBFGetRecordCount(h); ++k) {
        QStringList rec;
        for (int i = 0; i < n; ++i)
            rec << QString::fromLatin1(DBFReadStringAttribute(h, k, i)).trimmed();
        r.inregistrari << rec;
    }
    DBFClose(h);
    return r;
}

QString Dbfdump(const QString& cale)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/dbfdump"), {cale});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("dbfdump failed");
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The Windows-1250 name as shapelib returns it (bytes as Latin-1).
QString St() { return QString::fromLatin1(kStefanescu); }

}  // namespace

TEST(FisiereBanca, DbaseFormatsReadBackWithShapelibAndDbfdump)
{
    struct Caz {
        int tip;
        const char* fisier;
        QStringList campuri;
        QString tipuri;
        QList<QStringList> inregistrari;
    };
    const QString a1 = QString::fromLatin1(K1), a2 = QString::fromLatin1(K2), a3 = QString::fromLatin1(K3);
    const QString lung = QString::fromLatin1(kLung);
    const QString expl = QStringLiteral("Plata lichidare  Martie 2012");
    const Caz cazuri[] = {
        // BCR: the total record first (the total query's sum), then persons.
        {4, "fcard.dbf", {"CODOIS", "CONTAP", "SUMA", "DBCR", "MARCA", "CNP", "DATVAL", "CONTPE"}, "CCNCCCCC",
         {{"AB", "000000000000", "4579", "C", "", "", "20120315", ""},
          {"AB", a1, "1246", "C", "12", "1800101123456", "20120315", "000000000000"},
          {"AB", a2, "808", "C", "7", "2850505123457", "20120315", "000000000000"},
          {"AB", a3, "2525", "C", "105", "1700707123458", "20120315", "000000000000"}}},
        {5, "tiriac.dbf", {"CONT_IBAN", "NUME", "SUMA", "EXPLICATIE", "CNP"}, "CCNCC",
         {{a1, "POPESCU ION", "1246", expl, "1800101123456"},
          {a2, St(), "808", expl, "2850505123457"},
          {a3, lung, "2525", expl, "1700707123458"}}},
        {6, "transilv.dbf", {"NUMEPREN", "CNP", "CONTCARD", "SUMA"}, "CCCN",
         {{"POPESCU ION", "1800101123456", a1, "1246"},
          {St(), "2850505123457", a2, "808"},
          {lung, "1700707123458", a3, "2525"}}},
        // The liquidation date: day 20 of the open month.
        {7, "bankpost.dbf", {"CONTCARD", "SUMA", "NUME", "CNP", "DATALICHID"}, "CNCCD",
         {{a1, "1246", "POPESCU ION", "1800101123456", "20120320"},
          {a2, "808", St(), "2850505123457", "20120320"},
          {a3, "2525", lung, "1700707123458", "20120320"}}},
        // Raiffeisen: bani.
        {10, "banca.dbf", {"CONT", "SUMA", "NUME"}, "CNC",
         {{a1, "124600", "POPESCU ION"}, {a2, "80800", St()}, {a3, "252500", lung}}},
        {11, "RO11BANK0000000000000001.dbf", {"ID_CONV", "CIBAN", "ID_CLIENT", "NUME_PREN", "CNP", "SUMA"}, "CCCCCN",
         {{"CONV7", a1, "ID001", "POPESCU ION", "1800101123456", "1246"},
          {"CONV7", a2, "ID002", St(), "2850505123457", "808"},
          {"CONV7", a3, "ID003", lung, "1700707123458", "2525"}}},
    };
    for (const Caz& c : cazuri) {
        QTemporaryDir dir;
        ASSERT_EQ(FelFisierBanca(c.tip), FelFisier::Dbf);
        ScrieFisierDbf(dir.path(), Context(c.tip), Randuri(), 4579);
        const QString cale = dir.filePath(QString::fromLatin1(c.fisier));
        ASSERT_TRUE(QFile::exists(cale)) << c.tip;
        const CitireDbf r = Citeste(cale);
        EXPECT_EQ(r.nume, c.campuri) << c.tip;
        EXPECT_EQ(r.tipuri, c.tipuri) << c.tip;
        EXPECT_EQ(r.inregistrari, c.inregistrari) << c.tip;
        for (int w : r.latimi)
            EXPECT_GT(w, 0);
        // Only the file is left in the folder: no temporary, no template.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QString::fromLatin1(c.fisier)});
        // dbfdump, a reader of its own, sees the same field names and values.
        const QString dump = Dbfdump(cale);
        for (const QString& camp : c.campuri)
            EXPECT_TRUE(dump.contains(camp)) << c.tip << " " << camp.toStdString() << "\n" << dump.toStdString();
        // (dbfdump prints no date fields: those are checked above only.)
        for (const QStringList& rec : c.inregistrari)
            for (int i = 0; i < rec.size(); ++i)
                if (c.tipuri.at(i) != QLatin1Char('D'))
                    for (const QString& v : {rec[i]})
                        EXPECT_TRUE(dump.contains(v)) << c.tip << " " << v.toStdString() << "\n" << dump.toStdString();
    }
}

TEST(FisiereBanca, DbaseEdgeCases)
{
    QTemporaryDir dir;
    // BCR with a negative total: "D" on the total record; an empty list
    // leaves the total record alone.
    {
        ContextBanca c = Context(4);
        c.cuComision = false;
        RandBanca r;
        r.cont = QString::fromLatin1(K1);
        r.suma = Currency(-50);
        ScrieFisierDbf(dir.path(), c, {r}, -50);
        const CitireDbf d = Citeste(dir.filePath(QStringLiteral("fcard.dbf")));
        ASSERT_EQ(d.inregistrari.size(), 2);
        EXPECT_EQ(d.inregistrari[0][2], QStringLiteral("-50"));
        EXPECT_EQ(d.inregistrari[0][3], QStringLiteral("D"));
        EXPECT_EQ(d.inregistrari[1][3], QStringLiteral("D"));
        ScrieFisierDbf(dir.path(), c, {}, 0);
        const CitireDbf g = Citeste(dir.filePath(QStringLiteral("fcard.dbf")));
        ASSERT_EQ(g.inregistrari.size(), 1);
        EXPECT_EQ(g.inregistrari[0][2], QStringLiteral("0"));
        EXPECT_EQ(g.inregistrari[0][3], QStringLiteral("C"));
    }
    // BancPost with a liquidation day the month does not have: refused, and
    // an earlier file stays as it was.
    {
        ContextBanca c = Context(7);
        ScrieFisierDbf(dir.path(), c, Randuri(), 0);
        const QByteArray inainte = testsupport::ReadFile(dir.filePath(QStringLiteral("bankpost.dbf")));
        c.luna = 4;
        c.ziuaLichidarii = 31;
        EXPECT_THROW(ScrieFisierDbf(dir.path(), c, Randuri(), 0), std::exception);
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("bankpost.dbf"))), inainte);
    }
}
