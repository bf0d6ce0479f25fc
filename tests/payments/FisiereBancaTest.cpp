// The bank files of every format of the table (rules/FormateBanca.h),
// written for a few persons (one with diacritics, one with a long name)
// with the employer bearing a 1 % commission, and read back independently:
// the text files byte for byte against files written out here
// (Windows-1250, CR LF), the dBase files with shapelib's own reader and
// with dbfdump. Each format has its expected file here, once; every other
// test takes the formats from the table.
#include "payments/FisiereBanca.h"

#include "platform/sys/FolderPrivat.h"
#include "platform/sys/ScriereFisiere.h"
#include "rules/FormateBanca.h"
#include "rules/ValoriFisiere.h"
#include "tests/payments/BancaProba.h"
#include "tests/support/CitireDbf.h"
#include "tests/support/Copil.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ValoriOstile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

using namespace payments;

// A value of a format's layout by its number, in a failure's message.
static void PrintTo(ValoareBanca v, std::ostream* os) { *os << int(v); }

namespace {

using bancaproba::kStefanescu;
const char* kLung = "CONSTANTINESCU-POPOVICI ALEXANDRU MIHAI";  // 39 characters

// The two persons and one with a long name.
std::vector<RandBanca> Randuri()
{
    std::vector<RandBanca> r = bancaproba::DouaPersoane();
    r.push_back({QString::fromLatin1(kLung), QStringLiteral("1700707123458"), QStringLiteral("105"),
                 QStringLiteral("RO98BTRL01301201234567XX"), QStringLiteral("ID003"), QStringLiteral("CONV7"), 2,
                 Currency(2500)});
    return r;
}

// The employer bears a 1 % commission.
ContextBanca Context(int tip)
{
    ContextBanca c = bancaproba::Context(tip);
    c.comision = Currency(1);
    c.cuComision = true;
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

// The Windows-1250 name as shapelib returns it (bytes as Latin-1).
QString St() { return QString::fromLatin1(kStefanescu); }

struct FormatDbf {
    int tip;
    const char* fisier;
    QStringList campuri;
    QString tipuri;
    QList<QStringList> inregistrari;
};

std::vector<FormatDbf> FormateDbf()
{
    const QString a1 = QString::fromLatin1(K1), a2 = QString::fromLatin1(K2), a3 = QString::fromLatin1(K3);
    const QString lung = QString::fromLatin1(kLung);
    const QString expl = QStringLiteral("Plata lichidare  Martie 2012");
    return {
        // BCR: the total record first (the total query's sum), then persons.
        {4, "fcard.dbf", {"CODOIS", "CONTAP", "SUMA", "DBCR", "MARCA", "CNP", "DATVAL", "CONTPE"}, "CCNCCCCC",
         // The company line pays from the company's own account.
         {{"AB", "RO49RNCB0089000000000001", "4579", "C", "", "", "20120315", ""},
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
}

// What a format writes of the person is what its expected file holds.
bool AsteptatContine(int tip, const char* valoare)
{
    for (const FormatText& f : FormateText())
        if (f.tip == tip)
            return f.continut.contains(valoare);
    for (const FormatDbf& f : FormateDbf())
        if (f.tip == tip)
            for (const QStringList& r : f.inregistrari)
                if (r.contains(QLatin1String(valoare)))
                    return true;
    return false;
}
bool ScrieNumele(int tip) { return AsteptatContine(tip, "POPESCU ION"); }
bool ScrieCnp(int tip) { return AsteptatContine(tip, "1800101123456"); }

using bancaproba::FormateCuFisier;

}  // namespace

TEST(FisiereBanca, EachFormatOfTheTableHasItsExpectedFileAndChecksWhatItWrites)
{
    std::set<int> coduri;
    std::set<QString> denumiri;
    for (const FormatBanca& f : FormateBanca()) {
        EXPECT_TRUE(coduri.insert(f.cod).second) << f.cod;
        EXPECT_TRUE(denumiri.insert(QLatin1String(f.denumire)).second) << f.denumire;
    }
    for (const FormatBanca* f : FormateCuFisier()) {
        const int tip = f->cod;
        // Its expected bytes are written out above, as the kind it is.
        int asteptate = 0;
        for (const FormatText& t : FormateText())
            if (t.tip == tip) {
                ++asteptate;
                EXPECT_EQ(f->fel, FelFisier::Text) << tip;
            }
        for (const FormatDbf& d : FormateDbf())
            if (d.tip == tip) {
                ++asteptate;
                EXPECT_EQ(f->fel, FelFisier::Dbf) << tip;
            }
        EXPECT_EQ(asteptate, 1) << tip << " " << f->denumire << ": its expected file, once";
        // The values a refusal names are the ones its file holds: the
        // other tests ask the table which formats write a name or a code.
        EXPECT_EQ(bancaproba::Scrie(*f, ValoareBanca::Nume), ScrieNumele(tip)) << tip;
        EXPECT_EQ(bancaproba::Scrie(*f, ValoareBanca::Cnp), ScrieCnp(tip)) << tip;
        // Every value of the person, the bank and the company that its
        // lines or records write is checked, and only those (BRD's dBase
        // file checks the account that names it).
        using V = ValoareBanca;
        const std::set<V> aleCuiva{V::Nume,      V::Cnp,       V::Marca,  V::Cont, V::NrCont,
                                   V::Conventie, V::ContBanca, V::Codois, V::Cui,  V::ContFirma};
        std::set<V> scrise;
        auto scrie = [&](const BucataBanca& b) {
            if (aleCuiva.count(b.valoare))
                scrise.insert(b.valoare);
        };
        for (const auto* bucati : {&f->antet.bucati, &f->rand, &f->final.bucati})
            for (const BucataBanca& b : *bucati)
                scrie(b);
        for (const CampDbfBanca& k : f->dbf)
            scrie(k.valoare);
        for (const ValoareDbfBanca& k : f->inregistrareFirma)
            scrie(k.valoare);
        std::set<ValoareBanca> verificate(f->campuri.begin(), f->campuri.end());
        verificate.insert(f->campuriBanca.begin(), f->campuriBanca.end());
        EXPECT_EQ(verificate.size(), f->campuri.size() + f->campuriBanca.size()) << tip << ": a value checked twice";
        EXPECT_EQ(scrise, verificate) << tip;
        // A text format lays out its rows, a dBase format its fields.
        EXPECT_EQ(f->rand.empty(), f->fel == FelFisier::Dbf) << tip;
        EXPECT_EQ(f->dbf.empty(), f->fel == FelFisier::Text) << tip;
    }
}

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
    // The formats with a header or a closing line; every other text format
    // writes an empty file.
    const Caz cazuri[] = {
        {1, "Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2\r\n"},
        {14, "\"HEADER\" \"12345678\" \"" + Colector + "\" \"15/3/2012\"\r\n\"Nr.inregistrari\" 1 \"TOTAL\"    0\r\n"},
        {17, "AB~" + Colector + "~~RON~0.00~15-MAR-2012~15-MAR-2012~KELBO~D~" + Colector + "\r\n"},
    };
    for (const FormatBanca* f : FormateCuFisier()) {
        if (f->fel != FelFisier::Text)
            continue;
        Caz c{f->cod, {}};
        for (const Caz& k : cazuri)
            if (k.tip == f->cod)
                c = k;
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
    // Romexterra is listed without a file; a code beyond the table has none.
    int celMaiMare = 0;
    for (const FormatBanca& f : FormateBanca())
        celMaiMare = std::max(celMaiMare, f.cod);
    for (int tip : {0, 9, celMaiMare + 1, -1})
        EXPECT_EQ(FelFisierBanca(tip), FelFisier::Niciunul) << tip;
}

TEST(FisiereBanca, DbaseFormatsReadBackWithShapelibAndDbfdump)
{
    for (const FormatDbf& c : FormateDbf()) {
        QTemporaryDir dir;
        ASSERT_EQ(FelFisierBanca(c.tip), FelFisier::Dbf);
        ScrieFisierDbf(dir.path(), Context(c.tip), Randuri(), 4579);
        const QString cale = dir.filePath(QString::fromLatin1(c.fisier));
        ASSERT_TRUE(QFile::exists(cale)) << c.tip;
        const CitireDbf r = CitesteDbf(cale);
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
                if (c.tipuri.at(i) != QLatin1Char('D')) {
                    EXPECT_TRUE(dump.contains(rec[i])) << c.tip << " " << rec[i].toStdString() << "\n" << dump.toStdString();
                }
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
        r.cnp = QStringLiteral("1800101123456");
        r.suma = Currency(-50);
        ScrieFisierDbf(dir.path(), c, {r}, -50);
        const CitireDbf d = CitesteDbf(dir.filePath(QStringLiteral("fcard.dbf")));
        ASSERT_EQ(d.inregistrari.size(), 2);
        EXPECT_EQ(d.inregistrari[0][2], QStringLiteral("-50"));
        EXPECT_EQ(d.inregistrari[0][3], QStringLiteral("D"));
        EXPECT_EQ(d.inregistrari[1][3], QStringLiteral("D"));
        ScrieFisierDbf(dir.path(), c, {}, 0);
        const CitireDbf g = CitesteDbf(dir.filePath(QStringLiteral("fcard.dbf")));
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

// ---- values that do not fit their field ------------------------------------------------------

namespace {

enum class Camp { Nume, Cont, Cnp };

struct Ostil {
    const char* ce;
    Camp camp;
    QString valoare;
    QString aratat;  // the person as the message names him
};

// A name with a line break once wrote into carduri.txt (format 8) a payment
// line of its own: an account, an amount and a name.
std::vector<Ostil> Ostile(int tip)
{
    const QString popescu = QStringLiteral("POPESCU ION");
    const QChar nul(u'\0');
    std::vector<Ostil> v = {
        {"line break", Camp::Nume, QStringLiteral("POPESCU ION;\r\nRO99BANK0000000000000666;5000;HACKER;Plata lichidare;1;"),
         QStringLiteral("POPESCU ION; RO99BANK0000000000000666;5000;HACKER;Plata lichidare;1;")},
        {"line feed", Camp::Nume, QStringLiteral("POPESCU\nION"), popescu},
        {"tab", Camp::Nume, QStringLiteral("POPESCU\tION"), popescu},
        {"NUL", Camp::Nume, QStringLiteral("POPESCU") + nul + QStringLiteral("ION"), popescu},
        {"quote", Camp::Nume, QStringLiteral("POPESCU \"ION\""), QStringLiteral("POPESCU \"ION\"")},
        {"over-long", Camp::Nume, QString(81, u'A'), QString(81, u'A')},
        {"not in Windows-1250", Camp::Nume, QStringLiteral("POPESCU \u674E"), QStringLiteral("POPESCU \u674E")},
        {"account line break", Camp::Cont, QStringLiteral("RO49RNCB\r\n0082004531230001"), popescu},
        {"account separator", Camp::Cont, QStringLiteral("RO49RNCB;0082004531230001"), popescu},
        {"account blank inside", Camp::Cont, QStringLiteral("RO49 RNCB 0082 0045 3123 0001"), popescu},
        {"account over-long", Camp::Cont, QStringLiteral("RO49RNCB008200453123000100000000000"), popescu},
        {"account missing", Camp::Cont, QString(), popescu},
        {"code line break", Camp::Cnp, QStringLiteral("180010112345\n6"), popescu},
        {"code letters", Camp::Cnp, QStringLiteral("18001O1123456"), popescu},
        {"code over-long", Camp::Cnp, QStringLiteral("18001011234567"), popescu},
    };
    // The format's own separator in a name (a tab is a control character).
    const char separator = FormatBancaDupaCod(tip)->separator;
    if (separator != 0 && separator != '\t') {
        const QString nume = QStringLiteral("POPESCU") + QLatin1Char(separator) + QStringLiteral("ION");
        v.push_back({"separator", Camp::Nume, nume, nume});
    }
    return v;
}

// Which of the person's values each format writes, as its expected file
// holds them.
bool Scrie(int tip, Camp camp)
{
    switch (camp) {
    case Camp::Nume: return ScrieNumele(tip);
    case Camp::Cnp: return ScrieCnp(tip);
    case Camp::Cont: return true;
    }
    return false;
}

const char* NumeCamp(Camp c) { return c == Camp::Nume ? "nume" : c == Camp::Cont ? "cont" : "cnp"; }

void ScrieFormat(const QString& folder, const ContextBanca& c, const std::vector<RandBanca>& r)
{
    if (FelFisierBanca(c.tip_raportare) == FelFisier::Text)
        ScrieFisierText(folder, c, r);
    else
        ScrieFisierDbf(folder, c, r, 4579);
}

QStringList Intrari(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace

TEST(FisiereBanca, EveryValueThatDoesNotFitItsFieldStopsTheFileNamingThePersonAndTheField)
{
    for (const FormatBanca* f : FormateCuFisier())
        for (const Ostil& o : Ostile(f->cod)) {
            const int tip = f->cod;
            const std::string caz = std::to_string(tip) + " " + o.ce;
            std::vector<RandBanca> r = Randuri();
            QString& v = o.camp == Camp::Nume ? r[0].nume : o.camp == Camp::Cont ? r[0].cont : r[0].cnp;
            v = o.valoare;
            QTemporaryDir dir;
            const QString fisier = dir.filePath(NumeFisierBanca(Context(tip)));
            if (!Scrie(tip, o.camp)) {
                // A value the format does not write lets the file be made,
                // each person a line (a record) of his own.
                ScrieFormat(dir.path(), Context(tip), r);
                if (FelFisierBanca(tip) == FelFisier::Dbf) {
                    // BCR's company record before the persons'.
                    EXPECT_EQ(CitesteDbf(fisier).inregistrari.size(), 3 + (f->inregistrareFirma.empty() ? 0 : 1)) << caz;
                } else {
                    // The header of ING, the closing line of Alphabank Craiova.
                    const int linii = 3 + (f->antet.bucati.empty() ? 0 : 1) + (f->final.bucati.empty() ? 0 : 1);
                    const QByteArray b = testsupport::ReadFile(fisier);
                    EXPECT_EQ(b.count("\r\n"), linii) << caz;
                    EXPECT_EQ(b.count('\n'), linii) << caz;
                    EXPECT_EQ(b.count('\r'), linii) << caz;
                    EXPECT_FALSE(b.contains('\0')) << caz;
                }
                continue;
            }
            try {
                ScrieFormat(dir.path(), Context(tip), r);
                ADD_FAILURE() << caz << ": written";
            } catch (const ValoriRefuzate& e) {
                ASSERT_EQ(e.Linii.size(), 1) << caz << "\n" << e.Message.toStdString();
                const QString inceput =
                    QStringLiteral("%1 (marca 12) - campul %2: ").arg(o.aratat, QLatin1String(NumeCamp(o.camp)));
                EXPECT_TRUE(e.Linii[0].startsWith(inceput)) << caz << "\n" << e.Message.toStdString();
                EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Fisierul %1 nu a fost scris.")
                                                     .arg(NumeFisierBanca(Context(tip)))))
                    << caz;
            }
            // Nothing written: no file, no copy under rez, no temporary.
            EXPECT_EQ(Intrari(dir.path()), QStringList()) << caz;
        }
}

TEST(FisiereBanca, EachValueOfTheHostileTableInANameStopsEveryFormatThatWritesIt)
{
    // Line ends of every kind, control characters, code points no encoding
    // writes, characters Windows-1250 lacks: one refusal each, naming the
    // person and the field, and nothing in the folder.
    int refuzuri = 0;
    int scriuNumele = 0;
    for (const FormatBanca* f : FormateCuFisier()) {
        const int tip = f->cod;
        if (!Scrie(tip, Camp::Nume))
            continue;
        ++scriuNumele;
        for (const ValoareOstila& o : ValoriOstile()) {
            const std::string caz = std::to_string(tip) + " " + o.ce;
            std::vector<RandBanca> r = Randuri();
            r[0].nume = o.valoare;
            QTemporaryDir dir;
            try {
                ScrieFormat(dir.path(), Context(tip), r);
                ADD_FAILURE() << caz << ": written";
            } catch (const ValoriRefuzate& e) {
                ++refuzuri;
                EXPECT_EQ(e.Linii, QStringList{QStringLiteral("%1 (marca 12) - campul nume: %2")
                                                   .arg(NumeInMesaj(o.valoare), o.motiv)})
                    << caz;
            }
            EXPECT_EQ(Intrari(dir.path()), QStringList()) << caz;
        }
    }
    // Every format whose file holds the name refuses every value.
    EXPECT_EQ(refuzuri, scriuNumele * int(ValoriOstile().size()));
}

TEST(FisiereBanca, APayBelowZeroOrWiderThanItsFieldStopsTheFileNamingThePerson)
{
    // A pay left at -500 lei after deductions: no format but BCR's (whose
    // lines carry their own debit sign) pays it; the person is named and
    // nothing is written.
    for (const FormatBanca* f : FormateCuFisier()) {
        const int tip = f->cod;
        if (f->debit)
            continue;
        std::vector<RandBanca> r = Randuri();
        r[1].suma = Currency(-500);
        ContextBanca c = Context(tip);
        c.cuComision = false;
        QTemporaryDir dir;
        try {
            ScrieFormat(dir.path(), c, r);
            ADD_FAILURE() << tip << ": written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QString::fromUtf8("ȘTEFĂNESCU ȚUȚU (marca 7) - campul suma: este negativa "
                                                             "(%1 lei), nu se poate plati")
                                               .arg(f->suma == SumaBanca::LeiSiBani ? QStringLiteral("-500.00") : QStringLiteral("-500"))})
                << tip;
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList()) << tip;
    }
    // BCR writes it as a debit line.
    {
        std::vector<RandBanca> r = Randuri();
        r[1].suma = Currency(-500);
        ContextBanca c = Context(4);
        c.cuComision = false;
        QTemporaryDir dir;
        ScrieFisierDbf(dir.path(), c, r, 1234 - 500 + 2500);
        const CitireDbf d = CitesteDbf(dir.filePath(QStringLiteral("fcard.dbf")));
        ASSERT_EQ(d.inregistrari.size(), 4);
        EXPECT_EQ(d.inregistrari[0][2], QStringLiteral("3234"));
        EXPECT_EQ(d.inregistrari[2][2], QStringLiteral("-500"));
        EXPECT_EQ(d.inregistrari[2][3], QStringLiteral("D"));
    }
    // Volksbank's amount is bani on 14 digits: a million lei is 10^8 bani,
    // 00000100000000; a thousand billion lei would need 15. Alphabank's is
    // lei on 9; -0.40 rounds to 0, which is no pay below zero.
    {
        std::vector<RandBanca> r = Randuri();
        r.resize(1);
        r[0].suma = Currency(1000000);
        ContextBanca c = Context(15);
        c.cuComision = false;
        QTemporaryDir dir;
        ScrieFisierText(dir.path(), c, r);
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("banca.txt"))),
                  "0001; AB;" + K1 + ";RON;00000100000000;C;03152012;salariu POPESCU ION Martie 2012;\r\n");
        c = Context(8);
        c.cuComision = false;
        r[0].suma = Currency::FromString(QStringLiteral("-0.40"));
        ScrieFisierText(dir.path(), c, r);
        EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("carduri.txt"))),
                  K1 + ";0;POPESCU ION;Plata lichidare;1800101123456;\r\n");
    }
    struct Lat {
        int tip;
        long long lei;
        const char* scris;
        int latime;
    };
    for (const Lat& l : {Lat{15, 1000000000000LL, "100000000000000", 14}, Lat{13, 1000000000LL, "1000000000", 9}}) {
        std::vector<RandBanca> r = Randuri();
        r[0].suma = Currency(l.lei);
        ContextBanca c = Context(l.tip);
        c.cuComision = false;
        QTemporaryDir dir;
        try {
            ScrieFisierText(dir.path(), c, r);
            ADD_FAILURE() << l.tip << ": written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("POPESCU ION (marca 12) - campul suma: %1 are %2 caractere, "
                                                          "campul primeste cel mult %3")
                                               .arg(QLatin1String(l.scris))
                                               .arg(qstrlen(l.scris))
                                               .arg(l.latime)});
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList()) << l.tip;
    }
    // One lei less fits each: 99999999999900 bani, 999999999 lei.
    std::vector<RandBanca> r = Randuri();
    r.resize(1);
    r[0].suma = Currency(999999999999LL);
    ContextBanca c = Context(15);
    c.cuComision = false;
    QTemporaryDir dir;
    ScrieFisierText(dir.path(), c, r);
    EXPECT_TRUE(testsupport::ReadFile(dir.filePath(QStringLiteral("banca.txt"))).contains(";RON;99999999999900;C;"));
    c = Context(13);
    c.cuComision = false;
    r[0].suma = Currency(999999999);
    ScrieFisierText(dir.path(), c, r);
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("almalpha.txt"))),
              Colector + K1 + "999999999.00POPESCU ION              \r\n");
}

TEST(FisiereBanca, TheBrdDbaseFileIsNamedOnlyAfterAnAccountThatCanNameIt)
{
    // Its name is the bank's account: one the account field cannot take is
    // refused by field before the folder is touched; an empty one names
    // the file brd.dbf.
    const std::pair<QString, QString> cazuri[] = {
        {QString(500, u'1'), QStringLiteral("are 500 caractere, campul primeste cel mult 34")},
        {QStringLiteral("RO11/../BANK"), QStringLiteral("poate avea doar litere si cifre")},
        {QStringLiteral("RO11\nBANK"), QStringLiteral("contine un sfarsit de rand")},
    };
    for (const auto& [cont, motiv] : cazuri) {
        QTemporaryDir dir;
        ContextBanca c = Context(11);
        c.cont_banca = cont;
        std::vector<RandBanca> r = Randuri();
        for (RandBanca& x : r)
            x.conventie = QStringLiteral("CONV7");
        try {
            ScrieFisierDbf(dir.path(), c, r, 0);
            ADD_FAILURE() << cont.left(20).toStdString() << ": written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("banca - campul cont_banca: ") + motiv});
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList());
    }
    QTemporaryDir dir;
    ContextBanca c = Context(11);
    c.cont_banca.clear();
    ScrieFisierDbf(dir.path(), c, Randuri(), 0);
    EXPECT_EQ(Intrari(dir.path()), QStringList{QStringLiteral("brd.dbf")});
    EXPECT_EQ(CitesteDbf(dir.filePath(QStringLiteral("brd.dbf"))).inregistrari.size(), 3);
}

TEST(FisiereBanca, TheBcrCardFileNeedsTheCompanysOwnAccount)
{
    // Its company line pays from the company's account: without one (or
    // with one no account field takes) there is no file.
    for (const auto& [cont, motiv] : {std::pair<QString, QString>{QString(), QStringLiteral("lipseste")},
                                      {QStringLiteral("   "), QStringLiteral("lipseste")},
                                      {QStringLiteral("RO49 RNCB"), QStringLiteral("poate avea doar litere si cifre")}}) {
        QTemporaryDir dir;
        ContextBanca c = Context(4);
        c.contFirma = cont;
        try {
            ScrieFisierDbf(dir.path(), c, Randuri(), 4579);
            ADD_FAILURE() << "written";
        } catch (const ValoriRefuzate& e) {
            EXPECT_EQ(e.Linii, QStringList{QStringLiteral("firma - campul c1 (contul firmei, din Operatii speciale "
                                                          "(7) - Date Societate (1)): ") +
                                           motiv});
        }
        EXPECT_EQ(Intrari(dir.path()), QStringList());
    }
}

TEST(FisiereBanca, RefusedValuesAreEachNamedAndTheEarlierFilesStay)
{
    // Two persons and the bank: each value named; the earlier file and its
    // copy under rez stay as they were.
    QTemporaryDir dir;
    testsupport::WriteFile(dir.filePath(QStringLiteral("cec.txt")), "vechi");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rez")));
    testsupport::WriteFile(dir.filePath(QStringLiteral("rez/cec.txt")), "vechi rez");
    ContextBanca c = Context(2);
    c.cont_banca = QStringLiteral("RO11BANK;0001");
    std::vector<RandBanca> r = Randuri();
    r[1].cnp = QStringLiteral("2850505\r\n123457");
    r[2].cont = QStringLiteral("RO98BTRL01301201234567XX;9999;1");
    try {
        ScrieFisierText(dir.path(), c, r);
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii, (QStringList{
                               QStringLiteral("banca - campul cont_banca: poate avea doar litere si cifre"),
                               QString::fromUtf8("ȘTEFĂNESCU ȚUȚU (marca 7) - campul cnp: contine un sfarsit de rand"),
                               QStringLiteral("%1 (marca 105) - campul cont: poate avea doar litere si cifre")
                                   .arg(QString::fromLatin1(kLung))}));
    }
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("cec.txt"))), QByteArray("vechi"));
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("rez/cec.txt"))), QByteArray("vechi rez"));
    EXPECT_EQ(Intrari(dir.path()), (QStringList{"cec.txt", "rez"}));
}

TEST(FisiereBanca, BlanksAroundAnAccountAreNotWritten)
{
    QTemporaryDir dir;
    std::vector<RandBanca> r = Randuri();
    r.resize(1);
    r[0].cont = QStringLiteral("  RO49RNCB0082004531230001 ");
    ScrieFisierText(dir.path(), Context(8), r);
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("carduri.txt"))),
              "RO49RNCB0082004531230001;1246;POPESCU ION;Plata lichidare;1800101123456;\r\n");
}

TEST(FisiereBanca, TheFileAndItsCopyUnderRezAreReplacedTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("carduri.txt")), rez = dir.filePath(QStringLiteral("rez/carduri.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("rez")));
    testsupport::WriteFile(f, "vechi");
    testsupport::WriteFile(rez, "vechi rez");
    // The copy fails as it replaces its target, then the file itself.
    for (const QString& oprire : {rez, f}) {
        LaInlocuireFisier = [&](const QString& tinta) {
            if (tinta == oprire)
                throw std::runtime_error("disc plin");
        };
        EXPECT_THROW(ScrieFisierText(dir.path(), Context(8), Randuri()), std::runtime_error);
        LaInlocuireFisier = {};
        EXPECT_EQ(testsupport::ReadFile(f), QByteArray("vechi"));
        EXPECT_EQ(testsupport::ReadFile(rez), QByteArray("vechi rez"));
        EXPECT_EQ(Intrari(dir.path()), (QStringList{"carduri.txt", "rez"}));
        EXPECT_EQ(Intrari(dir.filePath(QStringLiteral("rez"))), QStringList{"carduri.txt"});
    }
    // A rez folder made for a copy that then fails is not left behind.
    QTemporaryDir gol;
    LaInlocuireFisier = [](const QString&) { throw std::runtime_error("disc plin"); };
    EXPECT_THROW(ScrieFisierText(gol.path(), Context(8), Randuri()), std::runtime_error);
    LaInlocuireFisier = {};
    EXPECT_EQ(Intrari(gol.path()), QStringList());
}

TEST(FisiereBanca, FilesTakeTheModeOfTheUmask)
{
    // Another account (or a shared folder) reads what the clerk's umask
    // lets it read, text and dBase alike.
    const mode_t inainte = umask(027);
    QTemporaryDir dir;
    ScrieFisierText(dir.path(), Context(1), Randuri());
    ScrieFisierDbf(dir.path(), Context(10), Randuri(), 0);
    umask(002);
    ScrieFisierDbf(dir.path(), Context(5), Randuri(), 0);
    umask(inainte);
    for (const auto& [nume, mod] : {std::pair{"carduri.txt", 0640}, {"rez/carduri.txt", 0640}, {"banca.dbf", 0640},
                                    {"tiriac.dbf", 0664}}) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(dir.filePath(QString::fromLatin1(nume))).constData(), &st), 0) << nume;
        EXPECT_EQ(int(st.st_mode & 0777), mod) << nume;
    }
}

// ---- a dBase write killed midway -------------------------------------------------------------

TEST(FisiereBancaCopil, ScrieSiMoare)
{
    if (testsupport::RolCopil() != QLatin1String("banca"))
        GTEST_SKIP() << "the part of a bank write killed midway, played by a child of the test below";
    SetBazaFolderPrivat(qEnvironmentVariable("KELBO_TEST_BAZA"));
    // Killed once the table is complete, before it replaces its target.
    InainteDeInlocuire = [] { raise(SIGKILL); };
    ScrieFisierDbf(qEnvironmentVariable("KELBO_TEST_FOLDER"), Context(5), Randuri(), 0);
}

TEST(FisiereBanca, AKilledDbaseWriteLeavesNoDataBesideTheBankFiles)
{
    QTemporaryDir dir, baza;
    const QString temporar = baza.filePath(QStringLiteral("temporar"));
    SetBazaFolderPrivat(temporar);
    ASSERT_FALSE(FolderPrivat().isEmpty());
    testsupport::WriteFile(dir.filePath(QStringLiteral("tiriac.dbf")), "vechi");
    QProcess p;
    ASSERT_TRUE(testsupport::RuleazaCopil(p, QStringLiteral("FisiereBancaCopil.ScrieSiMoare"), QStringLiteral("banca"),
                                          dir.path(), temporar));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    // The table was made in the private folder: beside the bank file there
    // is nothing but the earlier file.
    EXPECT_EQ(Intrari(dir.path()), QStringList{"tiriac.dbf"});
    EXPECT_EQ(testsupport::ReadFile(dir.filePath(QStringLiteral("tiriac.dbf"))), QByteArray("vechi"));
    EXPECT_EQ(QDir(temporar).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    // The next start removes the dead run's folder with its table.
    CurataFolderPrivat();
    EXPECT_EQ(QDir(temporar).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QFileInfo(FolderPrivat()).fileName()});
    SetBazaFolderPrivat(QString());
}
