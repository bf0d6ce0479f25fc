// The D100/D102 window: the fixed starting lists, the declaration files
// against files written out by hand, the treasury orders with their IBAN,
// the amount in words, the hand-off to the printers and the payment-day
// list.
#include "PlatiDb.h"

#include "components/uQuenorGrid.h"
#include "payments/ObligatiiBugetare.h"
#include "payments/uOpeuri.h"
#include "payments/ud100.h"
#include "platform/sys/System.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Setari.h"
#include "shell/TiparirePlati.h"
#include "tests/support/AltaStatie.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ValoriOstile.h"
#include "platform/core/TextCodec.h"
#include "rules/ValoriFisiere.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace payments;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Windows-1250 text with CR LF after every line, as written out by hand.
QByteArray Crlf(std::initializer_list<const char*> linii)
{
    // The literals passed in are plain ASCII, so their bytes are the same in Windows-1250 and no
    // conversion is needed. An empty literal still gives a bare CR LF, which is how the blank
    // lines of the printing file are written out.
    QByteArray b;
    for (const char* l : linii)
        b += QByteArray(l) + "\r\n";
    return b;
}

// ISO 13616 as a bank checks an IBAN: the first four characters moved to
// the end, letters as 10..35, the whole number modulo 97 must be 1. The
// number is reduced nine digits at a time (not digit by digit, as the
// program does).
int Mod97(const QString& iban)
{
    // For RO49RNCB0089000000000001 this gives RNCB0089000000000001RO49, so the check digits 49 end
    // up as the last two digits of the number.
    const QString r = iban.mid(4) + iban.left(4);
    QString cifre;
    // R is 82 - 65 + 10 = 27 and adds two digits, while a digit adds itself. The letters have to
    // be capitals A to Z; another character would give a number outside 10 to 35.
    for (QChar c : r)
        cifre += c.isDigit() ? QString(c) : QString::number(c.unicode() - 'A' + 10);
    // The remainder is at most 96, so two digits in front of nine make a number of up to eleven
    // digits. That does not fit in 32 bits, hence long long.
    long long rest = 0;
    while (!cifre.isEmpty()) {
        const QString bucata = QString::number(rest) + cifre.left(9);
        // The last piece may be shorter than nine digits. Removing nine then just empties the
        // string, which ends the loop.
        cifre.remove(0, 9);
        rest = bucata.toLongLong() % 97;
    }
    return int(rest);
}

}  // namespace

// The tests of the window share one company, ALFA, in schema salarii0001 with October 2012 as the
// month, and a temporary working folder where the printing files are looked for. The expected
// files further down are derived from the values set here, so a change in SetUp moves them too.
class D100 : public PlatiDb {
protected:
    void SetUp() override
    {
        // The base comes first: the lines after it already use the database connection and the
        // data objects that it prepares.
        PlatiDb::SetUp();
        lucru = std::make_unique<testsupport::TempWorkDir>();
        // The pay day is the 10th with lichidareainluna false, which is why documents of October
        // are expected with the date 10 November. Person 1 becomes the signatory with the function
        // DIRECTOR, printed at the end of the form. Treasury 901 has code 7, whose three-digit
        // form 007 shows in the IBANs.
        pg->exec("update scheme_salarii set numefirma = 'ALFA', prefix = 1, sufix = 1, cui = '1234567', "
                 "judet = 'Cluj', localitate = 'Cluj-Napoca', strada = 'Unirii', nr = '3', bloc = '', scara = '', "
                 "apartament = '', sector = 0, codpostal = '400001', telefon = '0264123456', email = '', b1 = 'BCR', "
                 "f1 = 'Cluj', c1 = 'RO49RNCB0089000000000001', lichidareainluna = false, ziualichidarii = 10 "
                 "where nume = 'salarii0001';"
                 "update salarii0001.personal set functia = 'DIRECTOR' where id = 1;"
                 "insert into salarii0001.responsabili(idpers, declaratie) values (1, 1);"
                 "insert into public.trezorerii(id, cod, denumire) values (901, 7, 'Trezoreria Cluj'), "
                 "(902, 216, 'Trezoreria Sibiu') on conflict (id) do nothing");
        // The company's row was changed by plain SQL, so tMonitor is refreshed before the company
        // is opened. The tests that change this row themselves do the same before they call the
        // window.
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tParametrii});
    }
    // The windows are deleted while the data objects and the working folder still exist, then the
    // folder goes, and the base is taken down last.
    void TearDown() override
    {
        // The hook is static and outlives the test, while the lambdas put into it hold a reference
        // to a QTemporaryDir local to the test. Left in place, the next call would reach a folder
        // object that is gone.
        TBrowseForFolderDialog::DialogHook = nullptr;
        delete fd100;
        delete fOpeuri;
        delete fSelData;
        lucru.reset();
        PlatiDb::TearDown();
    }
    // The cast is not checked, so fd100 has to point to a Tfd100. The pointer is read again at
    // each call, so the result follows the current window.
    Tfd100* w() { return static_cast<Tfd100*>(fd100); }

    // The fixture month's amounts: October 2012, after both initialisations.
    void Sume()
    {
        // Each initialisation asks for one confirmation, so two answers are queued before the two
        // clicks.
        mesaje->Answer(mrOk).Answer(mrOk);
        w()->Button2Click();
        w()->Button1Click();
        // The rows are chosen to differ. Row 06 is due 100 under a minimum of 150, row 07 is a
        // plain 1200, row 10 is nil but reported, and row 13 has only 25 to recover. In d102, row
        // 01 has an amount due, row 04 only a deductible one, and row 19 has 40 both due and to
        // pay. The updates need the rows that the initialisations have just made.
        pg->exec("update salarii0001.d100 set suma_datorata = 100, suma_deductibila = 150 where rand = '06';"
                 "update salarii0001.d100 set suma_datorata = 1200 where rand = '07';"
                 "update salarii0001.d100 set val_nul = true where rand = '10';"
                 "update salarii0001.d100 set suma_recuperat = 25 where rand = '13';"
                 "update salarii0001.d102 set suma_datorata = 500 where rand = '01';"
                 "update salarii0001.d102 set suma_deductibila = 20 where rand = '04';"
                 "update salarii0001.d102 set suma_datorata = 40, suma_plata = 40 where rand = '19'");
        // The reductions' total is typed in the window and is not a row of d100. It comes out as
        // obligation 960, the first line of the saved D100 file and a printed form of its own.
        w()->ve1->setText(QStringLiteral("300"));
    }

    // Held by pointer so that SetUp can create it after the base is ready and TearDown can remove
    // it before the base is taken down.
    std::unique_ptr<testsupport::TempWorkDir> lucru;
};

// Cancel has to leave the one old row alone, and Ok has to replace it. Had row 99 stayed beside
// the thirty fixed ones, the count would be 31.
TEST_F(D100, InitialisationAsksFirstAndLeavesExactlyTheFixedRows)
{
    pg->exec("insert into salarii0001.d100(rand, cod, denumire, suma_datorata) values ('99', 'x', 'vechi', 5)");
    mesaje->Answer(mrCancel);
    w()->Button2Click();
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.d100"), QStringLiteral("1"));
    mesaje->Answer(mrOk).Answer(mrOk);
    w()->Button2Click();
    w()->Button1Click();
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.d100"), QStringLiteral("30"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.d102"), QStringLiteral("28"));
    // The query counts the rows that are not blank: marked nil, with a period other than 0, or
    // with amounts that do not add up to zero. Zero such rows means both tables start empty of
    // figures.
    for (const char* t : {"d100", "d102"})
        EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) from salarii0001.%1 where val_nul or perioada <> '0' or "
                                            "suma_datorata + suma_deductibila + suma_plata + suma_recuperat <> 0")
                                 .arg(QString::fromLatin1(t))),
                  QStringLiteral("0"));
    // Rows picked out of the list by number, compared whole. Rows 19 and 20 share their name and
    // differ in the code, so comparing names alone would not tell them apart.
    EXPECT_EQ(pg->rows("select rand, cod, denumire from salarii0001.d100 where rand in ('19', '20', '29') order by rand"),
              (QList<QStringList>{
                  {"19", "20030118XX-620", "Imp.pe ven.din transferul propriet.imobiliare din patrimoniul personal"},
                  {"20", "20470101XX-613", "Imp.pe ven.din transferul propriet.imobiliare din patrimoniul personal"},
                  {"29", "XXXXXXXXXX-111", "Impozit pe profit scutit - art.38 (1) din Codul fiscal"}}));
    EXPECT_EQ(pg->rows("select rand, cod, denumire from salarii0001.d102 where rand in ('11', '26') order by rand"),
              (QList<QStringList>{{"11", "26420523XX-435", "CAS Sanatate  - detinuti"},
                                  {"26", "51141012XX-944", "CAS Sanatate - ajutor social familie (venit minim garantat)"}}));
    // The window's own data set has to show the new rows as well, without the test reading it
    // again.
    EXPECT_EQ(dm->td100->RecordCount(), 30);
}

// The constraint makes the insertion of row 28 fail after the confirmation. The old row is then
// still there with its amount, so clearing the table and filling it have to be undone together.
TEST_F(D100, AnInitialisationThatFailsHalfWayLeavesTheTableAsItWas)
{
    // The old row has number 01 so that it meets the constraint itself; otherwise adding the
    // constraint would already fail.
    pg->exec("insert into salarii0001.d102(rand, cod, denumire, suma_datorata) values ('01', 'x', 'vechi', 5);"
             "alter table salarii0001.d102 add constraint fara28 check (rand <> '28')");
    mesaje->Answer(mrOk);
    EXPECT_ANY_THROW(w()->Button1Click());
    EXPECT_EQ(pg->rows("select rand, denumire, suma_datorata from salarii0001.d102"),
              (QList<QStringList>{{"01", "vechi", "5"}}));
}

// The rules are called directly, without a database or a window. The minimum travels in the field
// deductibila, the same column that row 06 uses in the table.
TEST(D100Reguli, TheMinimumTaxAndTheAmountToPay)
{
    // due, minimum, typed payable -> minimum declared, payable declared
    struct Caz {
        int64_t datorat, minim, plata, minimDeclarat, plataDeclarata;
    } cazuri[] = {
        {100, 150, 0, 150, 150},   // due under the minimum: the minimum is paid
        {200, 150, 0, 0, 200},     // due above it: no minimum, the due is paid
        {150, 150, 0, 0, 150},     // equal: not under it
        {100, 150, 120, 150, 120}, // a typed amount to pay stands
        {0, 0, 0, 0, 0},
    };
    // The failure text gives due and minimum, which tells the cases apart except the first and the
    // fourth. Those two differ only in the typed payable.
    for (const Caz& c : cazuri) {
        RandObligatie r;
        r.datorata = c.datorat;
        r.deductibila = c.minim;
        r.plata = c.plata;
        EXPECT_EQ(MinimD100(r), c.minimDeclarat) << c.datorat << "/" << c.minim;
        EXPECT_EQ(PlataD100(r), c.plataDeclarata) << c.datorat << "/" << c.minim;
    }
}

// A code is built from 10, the obligation, 01, month and year, then the 25th of the following
// month with its year, and a four-digit suffix. The control number is the sum of its digits kept
// to two places, so 31 is appended as 31 and 105 comes down to 5.
TEST(D100Reguli, IdentificationCodesAndTheirControlNumbers)
{
    // March 2012, obligation 602: 10 602 01 03 12 25 04 12 1000; digits
    // 1+6+2+1+3+1+2+2+5+4+1+2+1 = 31.
    EXPECT_EQ(CuNumarControl(CodIdentificare(QStringLiteral("602"), 3, 2012, QStringLiteral("1000"))),
              QStringLiteral("10602010312250412100031"));
    // December: the next month is January of the next year.
    EXPECT_EQ(CodIdentificare(QStringLiteral("412"), 12, 2012, QStringLiteral("2000")),
              QStringLiteral("104120112122501132000"));
    // A digit sum of 105 gives 5: 1+0 + 11 nines (99) + 5 = 105.
    EXPECT_EQ(NumarControl(QStringLiteral("10") + QString(11, u'9') + QStringLiteral("5")), 5);
    // A letter in the code has no digit value, so it has to raise an error and not be left out of
    // the sum.
    EXPECT_THROW(NumarControl(QStringLiteral("10X2")), EConvertError);
}

// The program's check digits are verified by Mod97 above, which reduces the number in another way,
// so that a slip in one method is not repeated in the other.
TEST(D100Reguli, TreasuryAccountsPassTheBanksCheck)
{
    // 0 and 999 are the ends of the three-digit range, and 7 needs zeros in front. 7 and 216 are
    // also the codes of the two treasuries the fixture adds.
    for (int cod : {0, 7, 216, 999})
        for (const QString& cont : {ContBugetStat, ContBugetAsigurari}) {
            const QString iban = IbanTrezorerie(cod, cont);
            // Twenty-four characters are RO, two check digits, TREZ, three digits of treasury
            // code, ten of account and XXX: 2 + 2 + 4 + 3 + 10 + 3.
            EXPECT_EQ(iban.size(), 24) << iban.toStdString();
            EXPECT_EQ(Mod97(iban), 1) << iban.toStdString();
            EXPECT_EQ(iban.mid(4), QStringLiteral("TREZ%1%2XXX").arg(cod, 3, 10, QChar(u'0')).arg(cont));
            // The check digits as the standard makes them: 98 minus the
            // remainder of the account with "00" in their place.
            const QString zero = iban.left(2) + QStringLiteral("00") + iban.mid(4);
            // The remainder test alone does not settle the digits: 02 and 99 differ by 97, so if
            // one passes, the other does too. 98 minus a remainder of 0 to 96 lies between 2 and
            // 98, which leaves a single pair. It also needs two places, as with 02.
            EXPECT_EQ(iban.mid(2, 2).toInt(), 98 - Mod97(zero)) << iban.toStdString();
        }
}

// The texts are compared to the letter, spaces included. Words inside a group of three digits are
// joined, as in treisutepatruzecisicinci for 345. When the last three digits are zero, the word
// for thousands or millions is followed by two spaces.
TEST(D100Reguli, AmountsInWords)
{
    struct Caz {
        // Amounts with bani are built from text. A value such as 12.29 has no exact binary form,
        // so going through a floating-point literal could bring in a rounding of its own.
        Currency suma;
        const char* litere;
    } cazuri[] = {
        {Currency(1), "un lei"},
        {Currency(11), "unsprezece lei"},
        {Currency(19), "nouasprezece lei"},
        {Currency(20), "douazeci lei"},
        {Currency(21), "douazecisiunu lei"},
        {Currency(100), "unasuta lei"},
        {Currency(101), "unasutaun lei"},
        {Currency(1000), "una mie  lei"},
        {Currency(2022), "doua mii douazecisidoi lei"},
        {Currency(12345), "doisprezece mii treisutepatruzecisicinci lei"},
        {Currency(1000000), "un milion  lei"},
        {Currency(1001000), "un milion una mie  lei"},
        {Currency(2500000), "doua milioane cincisute mii  lei"},
        {Currency::FromString(QStringLiteral("0.50")), " lei si cincizeci bani"},
        {Currency::FromString(QStringLiteral("12.29")), "doisprezece lei si douazecisinoua bani"},
        {Currency::FromString(QStringLiteral("1234.56")),
         "una mie douasutetreizecisipatru lei si cincizecisisase bani"},
        // Past the 32-bit count of bani.
        {Currency::FromString(QStringLiteral("21474836.48")),
         "douazecisiunu milioane patrusutesaptezecisipatru mii optsutetreizecisisase lei si patruzecisiopt bani"},
        {Currency::FromString(QStringLiteral("987654321.05")),
         "nouasuteoptzecisisapte milioane sasesutecincizecisipatru mii treisutedouazecisiunu lei si cinci bani"},
        {Currency(3000000000LL), "trei miliarde  lei"},
        // Nothing is not said as " lei", and a sign is never dropped.
        {Currency(0), "zero lei"},
        {Currency(-5), "minus cinci lei"},
        {Currency::FromString(QStringLiteral("-12.29")), "minus doisprezece lei si douazecisinoua bani"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(SumaInLitere(c.suma), QString::fromLatin1(c.litere)) << c.suma.ToString().toStdString();
}

// The same month is saved twice, argument 1 giving D100 and 0 giving D102. The two names differ in
// the form number, so both files can stay in one folder: 100 or 102, then 10 for the month and 12
// for the year, then J and the fiscal code.
TEST_F(D100, TheDeclarationFilesAreTheFilesWrittenOutByHand)
{
    Sume();
    QTemporaryDir dosar;
    // The hook stands in for the folder dialog: it puts the chosen path into its argument and
    // returns true for a choice made. Returning false is a cancelled dialog.
    TBrowseForFolderDialog::DialogHook = [&](QString& d) {
        d = dosar.path();
        return true;
    };
    w()->SalvareDeclaratie(1);
    w()->SalvareDeclaratie(0);
    // October 2012: MM 10, YY 12, next month 11/12. The digits after the
    // obligation add up to 0+1+1+0+1+2+2+5+1+1+1+2 = 17, plus the suffix's
    // 1 (D100) or 2 (D102) or 0 (960), plus "10" and the obligation's own.
    // 960: 1+9+6+0+17 = 33; 710: 1+7+1+0+17+1 = 27; 602: 1+6+2+17+1 = 27;
    // 616: 1+6+1+6+17+1 = 32. Row 13 (605) has only an amount to recover
    // and is not in the file.
    EXPECT_EQ(ReadFile(QDir(dosar.path()).filePath("100_1012_J1234567.txt")),
              Crlf({"100,1234567,10,2012,960,10960011012251112000033,300,0,300,0",
                    "100,1234567,10,2012,710,10710011012251112100027,100,150,150,0",
                    "100,1234567,10,2012,602,10602011012251112100027,1200,0,1200,0",
                    "100,1234567,10,2012,616,10616011012251112100032,,0,0,0"}));
    // 412: 1+4+1+2+17+2 = 27; 421: 1+4+2+1+17+2 = 27. Row 04 has only a
    // deductible amount and is not in the file; D102 pays what was typed.
    EXPECT_EQ(ReadFile(QDir(dosar.path()).filePath("102_1012_J1234567.txt")),
              Crlf({"102,1234567,10,2012,412,10412011012251112200027,500,0,0,0",
                    "102,1234567,10,2012,421,10421011012251112200027,40,0,40,0"}));
    // The clerk also has to be told the name of the file that was written.
    EXPECT_TRUE(mesaje->Texts().join(u'\n').contains(QStringLiteral("100_1012_J1234567.txt")));
}

TEST_F(D100, AFiscalCodeOnlyLettersAndDigitsAsideBlanksGoesIntoTheFile)
{
    Sume();
    QTemporaryDir dosar;
    TBrowseForFolderDialog::DialogHook = [&](QString& d) {
        d = dosar.path();
        return true;
    };
    // With the reductions' box empty there is no 960 line, so the accepted file at the end starts
    // with obligation 710.
    w()->ve1->setText(QString());
    // A code that would add a field ("12,34"), split the line or reach
    // another folder: refused by field, nothing written.
    const std::pair<const char*, const char*> cazuri[] = {
        {"12,34", "poate avea doar litere si cifre"},
        {"RO 12/../3", "poate avea doar litere si cifre"},
        {"123\\r\\n456", "contine un sfarsit de rand"},
        {"123\\t456", "contine un tab"},
        {"12345678901234", "are 14 caractere, campul primeste cel mult 13"},
        {"", "lipseste"},
    };
    // Each refusal has to leave the folder empty, so the cases can share one folder without
    // clearing it in between.
    for (const auto& [cui, motiv] : cazuri) {
        // The table holds backslash sequences as text, and the E prefix makes PostgreSQL turn them
        // into real characters. The value 123\\r\\n456 thus reaches the column with a true CR LF
        // inside.
        pg->exec(QStringLiteral("update scheme_salarii set cui = E'%1' where nume = 'salarii0001'").arg(QLatin1String(cui)));
        dm->tMonitor->Refresh();
        // A fresh script holds the messages of this case alone; without it the count below would
        // grow with each round.
        mesaje = std::make_unique<MessageScript>();
        w()->SalvareDeclaratie(1);
        // An assertion, because the lines after it read the first message and must not run on an
        // empty list.
        ASSERT_EQ(mesaje->Texts().size(), 1) << cui;
        EXPECT_TRUE(mesaje->Texts()[0].startsWith(QStringLiteral("Fisierul 100_1012_")));
        // The beginning and the end are compared and the middle is passed over, since the file
        // name there contains the fiscal code that is being refused.
        EXPECT_TRUE(mesaje->Texts()[0].endsWith(QStringLiteral(" nu a fost scris. Valori care nu pot intra in el:\n"
                                                               "firma - campul cui: ") +
                                                QLatin1String(motiv)))
            << mesaje->Texts()[0].toStdString();
        // Hidden files are listed too, so that a partly written or temporary file under a dotted
        // name would also be noticed.
        EXPECT_TRUE(QDir(dosar.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << cui;
    }
    // Blanks go from the lines, as the tax authority reads them.
    pg->exec("update scheme_salarii set cui = ' RO 123 ' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    w()->SalvareDeclaratie(1);
    const QStringList fisiere = QDir(dosar.path()).entryList(QDir::Files);
    // The blanks inside the code go as well as those around it: ' RO 123 ' becomes RO123 both in
    // the file name and in the second field of the line.
    ASSERT_EQ(fisiere, QStringList{QStringLiteral("100_1012_JRO123.txt")});
    EXPECT_TRUE(ReadFile(QDir(dosar.path()).filePath(fisiere.value(0)))
                    .startsWith("100,RO123,10,2012,710,10710011012251112100027,100,150,150,0\r\n"));
}

TEST_F(D100, AnObligationCodeThatIsNotThreeDigitsStopsBothFiles)
{
    // A code typed by hand in d100: between commas, and the digits of the
    // identification code.
    Sume();
    // The obligation is the part after the dash. The value 6,2 is three characters long like 602,
    // so a check of the length alone would let it through, and its comma would add a field to the
    // line.
    pg->exec("update salarii0001.d100 set cod = '20030102XX-6,2' where rand = '07'");
    QTemporaryDir dosar;
    TBrowseForFolderDialog::DialogHook = [&](QString& d) {
        d = dosar.path();
        return true;
    };
    // No printer is configured. Had the printing file been written, the message about the missing
    // program would appear as a third text beside the two refusals.
    ScrieConfigurare(QStringLiteral("ulvadrem"), QString());
    // Started anew so that whatever Sume caused to be shown does not count among the texts
    // compared below.
    mesaje = std::make_unique<MessageScript>();
    w()->SalvareDeclaratie(1);
    w()->ListareDeclaratie(1);
    const QString linie = QStringLiteral("obligatia 07 (Imp.pe ven.din salarii) - campul cod: poate avea doar cifre");
    // The whole list is compared: one message for each attempt, in the order of the calls, with
    // the same line naming row 07 and its field.
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{QStringLiteral("Fisierul 100_1012_J1234567.txt nu a fost scris. Valori care nu pot intra in "
                                          "el:\n") + linie,
                           QStringLiteral("Fisierul decl100.txt nu a fost scris. Valori care nu pot intra in el:\n") +
                               linie}));
    EXPECT_TRUE(QDir(dosar.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The saved declaration goes to the chosen folder and decl100.txt to the working folder, so
    // both places are checked.
    EXPECT_FALSE(QFile::exists(lucru->file("decl100.txt")));
}

// An amount owed below zero is no declaration: D100's file would leave its
// field empty, as though nothing were owed; refused, naming the obligation
// and the field, in both forms, and nothing written.
TEST_F(D100, ANegativeAmountOwedStopsTheFileNamingTheObligation)
{
    Sume();
    // The values replace the 1200 of row 07 and the 40 of row 19 set by Sume. Row 19 still has 40
    // to pay, so an amount to pay does not excuse a negative amount due.
    pg->exec("update salarii0001.d100 set suma_datorata = -5 where rand = '07';"
             "update salarii0001.d102 set suma_datorata = -1 where rand = '19'");
    QTemporaryDir dosar;
    TBrowseForFolderDialog::DialogHook = [&](QString& d) {
        d = dosar.path();
        return true;
    };
    mesaje = std::make_unique<MessageScript>();
    w()->SalvareDeclaratie(1);
    w()->SalvareDeclaratie(0);
    // The amount itself is in the message, so the clerk sees which figure to look for.
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{QStringLiteral("Fisierul 100_1012_J1234567.txt nu a fost scris. Valori care nu pot intra in "
                                          "el:\nobligatia 07 (Imp.pe ven.din salarii) - campul suma datorata: este "
                                          "negativa (-5 lei)"),
                           QStringLiteral("Fisierul 102_1012_J1234567.txt nu a fost scris. Valori care nu pot intra in "
                                          "el:\nobligatia 19 (Contrib.de asig.pt.somaj - angajator) - campul suma "
                                          "datorata: este negativa (-1 lei)")}));
    EXPECT_TRUE(QDir(dosar.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(D100, ThePrintingFileTakesOneValueALineOrIsNotWritten)
{
    // decl100.txt is read a line a value: a value with a line end of any
    // kind, a control character or a character Windows-1250 lacks would
    // shift or garble every later line of the form. Each is refused by
    // field, in the company's street, the signatory's function and an
    // obligation's name, and the printer is not started.
    Sume();
    QTemporaryDir program;
    const QString fals = QDir(program.path()).filePath("ulvadrem");
    WriteFile(fals, "#!/bin/sh\ntouch '" + program.path().toUtf8() + "/pornit'\n");
    // A file written by WriteFile is not relied on to be executable, so the owner's right to run
    // it is added to the rights it already has.
    QFile::setPermissions(fals, QFile::permissions(fals) | QFile::ExeOwner);
    ScrieConfigurare(QStringLiteral("ulvadrem"), fals);
    // Counted so that the test cannot pass by going through no values at all. The total is
    // compared with three fields times the number of values.
    int refuzuri = 0;
    // Each field comes with the statement that sets it, the beginning of the line that must name
    // it, and the statement that puts a good value back. Without the last, the refusal of one
    // field would carry over into the messages expected for the next.
    PentruFiecareValoare(
        *pg,
        {{"update scheme_salarii set strada = $1 where nume = 'salarii0001'", "firma - campul strada: ",
          "update scheme_salarii set strada = 'Unirii' where nume = 'salarii0001'"},
         {"update salarii0001.personal set functia = $1 where id = 1", "semnatarul declaratiei - campul functia: ",
          "update salarii0001.personal set functia = 'DIRECTOR' where id = 1"},
         {"update salarii0001.d100 set denumire = $1 where rand = '07'", "obligatia 07 (%1) - campul denumire: ",
          "update salarii0001.d100 set denumire = 'Imp.pe ven.din salarii' where rand = '07'"}},
        ValoriOstileDinBaza(), [&](const CampOstil& c, const ValoareOstila& o) {
            // The street belongs to the company's row, changed here by plain SQL, so tMonitor is
            // refreshed as in SetUp. It is done for the other two fields as well, which keeps a
            // single path for the three.
            dm->tMonitor->Refresh();
            // A file left from an earlier round would be taken for one written now.
            QFile::remove(lucru->file("decl100.txt"));
            mesaje = std::make_unique<MessageScript>();
            w()->ListareDeclaratie(1);
            // Comparing with a list of one text also makes certain that a single field is refused
            // and nothing else is shown.
            EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Fisierul decl100.txt nu a fost scris. Valori care nu "
                                                                  "pot intra in el:\n") + c.Cine(o.valoare) + o.motiv})
                << c.sql << " " << o.ce;
            refuzuri += int(mesaje->Texts().size());
            EXPECT_FALSE(QFile::exists(lucru->file("decl100.txt"))) << o.ce;
            EXPECT_FALSE(QFile::exists(QDir(program.path()).filePath("pornit"))) << o.ce;
        });
    EXPECT_EQ(refuzuri, 3 * int(ValoriOstileDinBaza().size()));

    // Separators and quotes of other files, diacritics and a line as long
    // as the printer reads go through, each read back exactly: the bytes
    // decoded from Windows-1250 by iconv, split at CR LF.
    const QString strada = QStringLiteral("Str. \"Unirii\", nr. 3; bl. #A1 ~ \u0218TEF\u0102NESCU");
    // 510 is the longest line accepted; the same text with one F more is used at the end to show
    // the refusal at 511.
    const QString functie = QString(510, u'F');
    // The value goes as a parameter, so its quotes, semicolon and diacritics need no escaping in
    // the statement.
    pg->scalar("update scheme_salarii set strada = $1 where nume = 'salarii0001'", {strada});
    pg->scalar("update salarii0001.personal set functia = $1 where id = 1", {functie});
    pg->exec("update salarii0001.d100 set denumire = 'Imp.pe ven.din salarii' where rand = '07'");
    dm->tMonitor->Refresh();
    mesaje = std::make_unique<MessageScript>();
    w()->ListareDeclaratie(1);
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
    // The marker was absent after each refusal, so its presence now comes from this run.
    EXPECT_TRUE(QFile::exists(QDir(program.path()).filePath("pornit")));
    bool ok = false;
    const QString text = QString::fromUtf8(ConvertBytes(ReadFile(lucru->file("decl100.txt")), QStringLiteral("UTF-8"),
                                                        QStringLiteral("WINDOWS-1250"), &ok));
    // Checked before the text is used: if the conversion failed, the lines taken from it would
    // mean nothing.
    ASSERT_TRUE(ok);
    const QStringList linii = text.split(QStringLiteral("\r\n"));
    // 18 head lines, four obligations of seven, 9 tail lines, then the
    // empty rest after the last line end.
    ASSERT_EQ(linii.size(), 18 + 4 * 7 + 9 + 1);
    // The street is the eighth line of the head, index 7. Windows-1250 has no S with comma below,
    // U+0218, so the letter comes back with a cedilla, U+015E, and the expected text is changed in
    // the same way.
    EXPECT_EQ(linii[7], QString(strada).replace(QChar(0x0218), QChar(0x015E)));
    // The tail starts at index 18 + 28 = 46 with the signatory's name, and his function follows at
    // 47.
    EXPECT_EQ(linii[18 + 4 * 7 + 1], functie);
    // One character more than the printer reads is refused.
    pg->scalar("update salarii0001.personal set functia = $1 where id = 1", {functie + u'F'});
    // The earlier script is replaced so that the list compared below holds this refusal alone.
    mesaje = std::make_unique<MessageScript>();
    w()->ListareDeclaratie(1);
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Fisierul decl100.txt nu a fost scris. Valori care nu pot "
                                                          "intra in el:\nsemnatarul declaratiei - campul functia: are "
                                                          "511 caractere, campul primeste cel mult 510")});
}

TEST_F(D100, ACancelledFolderWritesNothing)
{
    Sume();
    // False means that the dialog was closed without a choice, and the path argument is left as it
    // was.
    TBrowseForFolderDialog::DialogHook = [](QString&) { return false; };
    // Sume has already caused entries in the log, so the comparison is with its length at this
    // point and not with zero.
    const size_t inainte = mesaje->Log().size();
    w()->SalvareDeclaratie(1);
    // An unchanged log means that giving up is quiet: neither a confirmation that something was
    // saved nor an error.
    EXPECT_EQ(mesaje->Log().size(), inainte);
}

TEST_F(D100, ThePrintingFileAndTheFormPrinter)
{
    Sume();
    QTemporaryDir program;
    const QString fals = QDir(program.path()).filePath("ulvadrem");
    // The script notes the number of its arguments, the arguments themselves and the folder it was
    // started in. It writes the count first, so a start without arguments leaves a clear 0 and not
    // an empty line.
    WriteFile(fals, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + program.path().toUtf8() +
                        "/argv.txt'\npwd -P > '" + program.path().toUtf8() + "/cwd.txt'\n");
    QFile::setPermissions(fals, QFile::permissions(fals) | QFile::ExeOwner);
    ScrieConfigurare(QStringLiteral("ulvadrem"), fals);
    // The head is the same for the three forms below, so it is written once. Empty block,
    // staircase and flat print as a single blank, and so does sector 0. One other line stays
    // wholly empty, and the two kinds must not be mixed up, since the form is read by position.
    const QByteArray antet = Crlf({"10", "2012", "RO", "1234567", "S.C. ALFA S.R.L.", "Cluj", "Cluj-Napoca", "Unirii",
                                   "3", " ", " ", " ", "400001", "0264123456", "", " ", "BCR",
                                   "RO49RNCB0089000000000001"});
    const size_t inainte = mesaje->Log().size();
    w()->ListareDeclaratie(1);
    // Printing that succeeds shows nothing, so the log has to keep its length.
    EXPECT_EQ(mesaje->Log().size(), inainte) << mesaje->Texts().join(u'\n').toStdString();
    // The script's notes are read right after the call, which counts on the printer having
    // finished by the time ListareDeclaratie returns.
    EXPECT_EQ(ReadFile(QDir(program.path()).filePath("argv.txt")), QByteArray("0\n"));  // no argument
    // The form printer gets no path, so it has to be started in the folder that holds decl100.txt.
    // pwd -P gives the path with links resolved, and canonicalPath brings the expected one to the
    // same form.
    EXPECT_EQ(QString::fromUtf8(ReadFile(QDir(program.path()).filePath("cwd.txt"))).trimmed(),
              QDir(lucru->path()).canonicalPath());
    // Declared: rows 06, 07, 10 (nil but reported) and 13 (to recover).
    // Control total 100+150+150 + 1200+0+1200 + 0 + 0 = 2800; to pay
    // 150+1200 = 1350. Row 13: 1+6+5+17+1 = 30.
    EXPECT_EQ(ReadFile(lucru->file("decl100.txt")),
              antet + Crlf({"##710--Imp.la titeiul din prod.interna", "100", "150", "150", "0", "20120101XX",
                            "10710011012251112100027", "##602--Imp.pe ven.din salarii", "1200", "0", "1200", "0",
                            "20030102XX", "10602011012251112100027",
                            "##616--Imp.pe ven.din activ.in baza contractelor/conventiilor civile", "0", "0", "0", "0",
                            "20030116XX", "10616011012251112100032", "##605--Imp.pe ven.din dobanzi", "0", "0", "0",
                            "25", "20030105XX", "10605011012251112100030", "ALBU ANA", "DIRECTOR", "2800", "0", "0",
                            "0", "0", "1350", "100"}));
    // D102: rows 01, 04 (deductible only) and 19; 500 + 20 + 40+40 = 600,
    // to pay 40. Row 04: 1+4+1+1+17+2 = 26.
    w()->ListareDeclaratie(0);
    // The printed form takes in more than the saved file: row 04, with a deductible amount and
    // nothing else, has its seven lines here but no line in 102_1012_J1234567.txt. Each call
    // replaces decl100.txt, so this compares the second form alone. The last line is the form's
    // number.
    EXPECT_EQ(ReadFile(lucru->file("decl100.txt")),
              antet + Crlf({"##412--CAS individ. - asigurati", "500", "0", "0", "0", "22210301XX",
                            "10412011012251112200027", "##411--CAS - angajator", "0", "20", "0", "0", "2220030101",
                            "10411011012251112200026", "##421--Contrib.de asig.pt.somaj - angajator", "40", "0", "40",
                            "0", "2820040201", "10421011012251112200027", "ALBU ANA", "DIRECTOR", "600", "0", "0", "0",
                            "0", "40", "102"}));
    // The reductions: 300 twice in the control total.
    w()->ListareDeclaratie(2);
    // Argument 2 prints the reductions as a form with the single obligation 960 and the number 109
    // at the end. The 300 typed in the window appears as due and as payable, so the control total
    // is 600 and the amount to pay 300.
    EXPECT_EQ(ReadFile(lucru->file("decl100.txt")),
              antet + Crlf({"##960--Varsaminte din reducerea drepturilor salariale", "300", "0", "300", "0",
                            "20360120XX", "10960011012251112000033", "ALBU ANA", "DIRECTOR", "600", "0", "0", "0", "0",
                            "300", "109"}));
}

TEST_F(D100, BeforeTwoThousandNineTheCodesHaveNoControlNumberAndAPersonalCodeNoRo)
{
    // Thirteen digits make a personal code, where the other tests have a seven-digit company code.
    pg->exec("update scheme_salarii set cui = '1800101123456' where nume = 'salarii0001'");
    dm->tMonitor->Refresh();
    Firma("salarii0001");
    Sume();
    // Set after Sume, so the amounts are entered for the fixture's year and the declaration alone
    // is made as for 2008. The month stays October.
    dm->AnulCurent = 2008;
    ScrieConfigurare(QStringLiteral("ulvadrem"), QString());
    w()->ListareDeclaratie(1);
    // Not configured: the file is written and the clerk told where.
    EXPECT_TRUE(mesaje->Texts().join(u'\n').contains(QStringLiteral("Nu gasesc executabilul pentru tiparire!")));
    // Splitting at LF leaves the CR at the end of each piece, which is why the expected values
    // below end in it.
    const QList<QByteArray> l = ReadFile(lucru->file("decl100.txt")).split('\n');
    EXPECT_EQ(l.value(2), QByteArray("\r"));  // no "RO" for a personal code
    // October 2008, obligation 710: 10 710 01 10 08 25 11 08 0000, no control.
    EXPECT_EQ(l.value(24), QByteArray("107100110082511080000\r"));
    // The checks above are EXPECTs, which let the function go on, so the year is put back even
    // when one of them fails.
    dm->AnulCurent = 2012;
}

// The amounts to pay are added up for each budget: 1000 + 500 of d100 make the order of 1500 to
// the state budget, and the 900 of d102 makes the one to the insurance budget. With 4 as the last
// number they become orders 5 and 6.
TEST_F(D100, GenerationMakesTheTwoTreasuryOrdersInOneGo)
{
    mesaje->Answer(mrOk).Answer(mrOk);
    w()->Button2Click();
    w()->Button1Click();
    // The number is a text column, so the order called x is there to show that a number that is
    // not a whole one is passed over. Order 40 belongs to September and has to be ignored.
    pg->exec("update salarii0001.d100 set suma_plata = 1000 where rand = '07';"
             "update salarii0001.d100 set suma_plata = 500 where rand = '24';"
             "update salarii0001.d102 set suma_plata = 900 where rand = '04';"
             "insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('3', 1, 10, 2012, 1), "
             "('4', 1, 10, 2012, 1), ('x', 1, 10, 2012, 1), ('40', 1, 9, 2012, 1)");
    Pe(fd100, [&] {
        // The largest number of the month; another month's is not counted.
        EXPECT_EQ(w()->Edit1->text(), QStringLiteral("4"));
        // The day typed here becomes the day of both new orders.
        w()->Edit2->setText(QStringLiteral("25"));
        // The treasury is found by its id in the item's data, so the test does not depend on the
        // order of the list.
        w()->DBLookupComboBox1->setCurrentIndex(w()->DBLookupComboBox1->findData(901));
        w()->generareClick();
        // The box moves on to the last number used, ready for a further generation.
        EXPECT_EQ(w()->Edit1->text(), QStringLiteral("6"));
    });
    const QString ibanStat = IbanTrezorerie(7, ContBugetStat), ibanAsig = IbanTrezorerie(7, ContBugetAsigurari);
    // The rows are compared whole: bank code, the treasury's name as bank, the fixed texts of the
    // two budgets and the day from the window. The second order must not take over the account of
    // the first.
    EXPECT_EQ(pg->rows("select numar, zi, luna, an, suma, beneficiar, iban, bic, banca, explicatie, fv from "
                       "salarii0001.opeuri where numar in ('5', '6') order by numar"),
              (QList<QStringList>{{"5", "25", "10", "2012", "1500.00", "Bugetul de Stat", ibanStat, "TREZROBU",
                                   "Trezoreria Cluj", "Sume incasate pt.BS in contul unic in curs de distribuire", "f"},
                                  {"6", "25", "10", "2012", "900.00", "BUG.ASIG.SOC.DE STAT SI FD.SPE", ibanAsig,
                                   "TREZROBU", "Trezoreria Cluj", "Disponibil al BAS si BFS in curs de distribuire",
                                   "f"}}));
    // The treasury's code 7 stands as 007 right after TREZ, followed by the ten characters of the
    // account and XXX.
    EXPECT_TRUE(ibanStat.startsWith(QStringLiteral("RO")) && ibanStat.contains(QStringLiteral("TREZ00720470101XXXXX")));
    // The choice of treasury stays with the month.
    EXPECT_EQ(pg->scalar("select idtrez from salarii0001.parametri where luna = 10 and anul = 2012"),
              QStringLiteral("901"));
}

// Both stations start from last number 4. If the second one trusted the number it was given, it
// would make 5 and 6 again. It has to wait for the first and then look at the highest number in
// the table.
TEST_F(D100, TwoWorkstationsGeneratingFromTheSameLastNumberNeverShareANumber)
{
    mesaje->Answer(mrOk).Answer(mrOk);
    w()->Button2Click();
    w()->Button1Click();
    pg->exec("update salarii0001.d100 set suma_plata = 1000 where rand = '07';"
             "update salarii0001.d102 set suma_plata = 900 where rand = '04';"
             "insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('4', 1, 10, 2012, 1)");
    // The treasury is passed directly, as code and name, because the generation is called here
    // without going through the window.
    const Trezorerie cluj{7, QStringLiteral("Trezoreria Cluj")};
    // Both read "Ultimul OP" 4 before either generated. The other one's
    // orders stay unsaved until this one waits for them.
    testsupport::AltaStatie alta(DatabaseName());
    int aAltuia = 0, aAcesteia = 0;
    alta.Lucreaza([&] { aAltuia = GenereazaOrdineTrezorerie(4, 25, cluj); });
    // The result is the last number given, not the count of orders.
    EXPECT_EQ(aAltuia, 6);  // 5 and 6
    // True means that the second generation really was held up until the other station's work was
    // saved. Numbers that happen to be right without the wait would still fail here.
    EXPECT_TRUE(alta.DupaCeAsteapta([&] { aAcesteia = GenereazaOrdineTrezorerie(4, 26, cluj); }))
        << "the second generation did not wait for the first";
    // This one continues after the other's 6: 7 and 8.
    EXPECT_EQ(aAcesteia, 8);
    // The number is a text column, so the sorting casts it; as text, 10 would come before 5. The
    // day tells who made an order: 25 for the other station, 26 for this one.
    EXPECT_EQ(pg->rows("select numar, zi, suma from salarii0001.opeuri order by numar::int"),
              (QList<QStringList>{{"4", "1", "1.00"},
                                  {"5", "25", "1000.00"},
                                  {"6", "25", "900.00"},
                                  {"7", "26", "1000.00"},
                                  {"8", "26", "900.00"}}));
    // A last number typed above the month's highest is kept: 20 gives 21, 22.
    EXPECT_EQ(GenereazaOrdineTrezorerie(20, 27, cluj), 22);
}

// Two things keep orders from being made: a day that is not a whole number, which is told to the
// clerk, and amounts to pay that are all zero.
TEST_F(D100, AMonthWithNothingToPayGeneratesNothing)
{
    // Only the D100 list is initialised, so one answer is enough; its rows have no amounts yet.
    mesaje->Answer(mrOk);
    w()->Button2Click();
    Pe(fd100, [&] {
        w()->DBLookupComboBox1->setCurrentIndex(w()->DBLookupComboBox1->findData(901));
        w()->Edit2->setText(QStringLiteral("x"));
        w()->generareClick();
        EXPECT_TRUE(mesaje->Shown(QStringLiteral("Indroduceti doar valori intregi!")));
        w()->Edit2->setText(QStringLiteral("25"));
        w()->generareClick();
        // A month without orders shows 1 in the box. Had the two orders been made, the box would
        // have moved on and the table would not be empty.
        EXPECT_EQ(w()->Edit1->text(), QStringLiteral("1"));
    });
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opeuri"), QStringLiteral("0"));
}

// The three tries are Ok then Cancel, Cancel at once, and Ok twice. Only the last may remove the
// order.
TEST_F(D100, DeletingAnOrderNeedsOkTwice)
{
    pg->exec("insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('1', 5, 10, 2012, 10)");
    Pe(fd100, [&] {
        mesaje->Answer(mrOk).Answer(mrCancel);
        w()->j8Click();
        // A single answer is queued, because a Cancel at the first question has to end the matter
        // without a second one.
        mesaje->Answer(mrCancel);
        w()->j8Click();
        EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opeuri"), QStringLiteral("1"));
        mesaje->Answer(mrOk).Answer(mrOk);
        w()->j8Click();
    });
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opeuri"), QStringLiteral("0"));
}

TEST_F(D100, AnOrderAddedByHandTakesTheNextNumberAndTheEditorsValues)
{
    pg->exec("insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('12', 5, 10, 2012, 10)");
    // Counts how often the editor was opened, which tells its handler whether to fill in the order
    // or to give it up.
    int adaugari = 0;
    Pe(
        fd100,
        [&] {
            // The new order takes its day from this box, as the generated ones do.
            w()->Edit2->setText(QStringLiteral("17"));
            w()->j7Click();
            // Abandoned: nothing stays.
            w()->j7Click();
            // The box still shows 12 although order 13 is now in the table: adding an order by
            // hand does not move it.
            EXPECT_EQ(w()->Edit1->text(), QStringLiteral("12"));
        },
        [&](TForm& f) {
            ASSERT_EQ(&f, fOpeuri);
            // With this variable set, a picture of the editor is saved in the folder it names.
            // Without it the test leaves no picture.
            if (qEnvironmentVariableIsSet("KELBO_TEST_SHOT_DIR"))
                f.grab().save(qEnvironmentVariable("KELBO_TEST_SHOT_DIR") + QStringLiteral("/fOpeuri.png"));
            // The first opening, with the count at 0, types the values and keeps the order; the
            // second, with the count at 1, abandons it.
            if (adaugari++ % 2 == 0) {
                fOpeuri->DBEdit3->setText(QStringLiteral("1234.50"));
                // Each value is set and then passed on with UpdateRecord before the button is
                // pressed, as leaving the box would do.
                fOpeuri->DBEdit3->UpdateRecord();
                fOpeuri->DBEdit4->setText(QStringLiteral("Primaria"));
                fOpeuri->DBEdit4->UpdateRecord();
                fOpeuri->JvXPButton1Click();
            } else {
                fOpeuri->JvXPButton2Click();
            }
        });
    // The new order has number 12 + 1 = 13, the day from the window and the fixture's month and
    // year. A third row would mean that the abandoned order had stayed.
    EXPECT_EQ(pg->rows("select numar, zi, luna, an, suma, beneficiar, fv from salarii0001.opeuri order by id"),
              (QList<QStringList>{{"12", "5", "10", "2012", "10.00", "", ""},
                                  {"13", "17", "10", "2012", "1234.50", "Primaria", "f"}}));
}

// The same order is printed first as a payment order and then as a slip. The column fv starts as
// true, so both changes can be seen: the order sets it to false, the slip sets it to true again.
TEST_F(D100, PrintingHandsTheCurrentOrderToItsPrinter)
{
    pg->exec("insert into salarii0001.opeuri(numar, zi, luna, an, suma, beneficiar, iban, bic, banca, explicatie, fv) "
             "values ('7', 10, 10, 2012, 1234.5, 'Bugetul de Stat', 'RO11TREZ0072047XXXXXXXXX', 'TREZROBU', '', "
             "'', true)");
    QTemporaryDir program;
    // These two printers are looked for by name in the program folder, unlike ulvadrem, whose path
    // comes from the configuration.
    SetProgramFolder(program.path());
    // One script serves for both: it writes its arguments and its folder into files named after
    // itself, so the two runs do not overwrite each other's notes.
    for (const QString& p : {ProgramTiparireOrdin, ProgramTiparireFoaie}) {
        const QString cale = QDir(program.path()).filePath(p);
        WriteFile(cale, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + cale.toUtf8() + ".argv'\npwd -P > '" + cale.toUtf8() +
                            ".cwd'\n");
        QFile::setPermissions(cale, QFile::permissions(cale) | QFile::ExeOwner);
    }
    Pe(fd100, [&] {
        // The box applies to the order, whose argument is expected to be 1. The slip has another
        // box, left alone here, so its argument stays 0.
        w()->exop->setChecked(true);
        w()->JvXPButton3Click();
        EXPECT_EQ(pg->scalar("select fv from salarii0001.opeuri"), QStringLiteral("f"));
        w()->JvXPButton4Click();
    });
    EXPECT_TRUE(mesaje->Texts().isEmpty()) << mesaje->Texts().join(u'\n').toStdString();
    const QString o = QDir(program.path()).filePath(ProgramTiparireOrdin);
    const QString v = QDir(program.path()).filePath(ProgramTiparireFoaie);
    EXPECT_EQ(ReadFile(o + ".argv"), QByteArray("1\n"));  // one copy
    EXPECT_EQ(ReadFile(v + ".argv"), QByteArray("0\n"));  // the slip's own box
    // op.txt is written in the working folder while the program lies elsewhere, so the printer has
    // to be started in the working folder.
    EXPECT_EQ(QString::fromUtf8(ReadFile(o + ".cwd")).trimmed(), QDir(lucru->path()).canonicalPath());
    // Pay after the month: the order is dated a month on, the slip not.
    // The amount keeps its bani on both, as the words say.
    const char* cuvinte = "una mie douasutetreizecisipatru lei si cincizeci bani";
    // The printer reads by position, so values that are missing still take a line: the empty bank
    // name goes as one blank and the empty explanation as an empty line. The date is day, month,
    // year, so 10/11/2012 is 10 November.
    EXPECT_EQ(ReadFile(lucru->file("op.txt")),
              Crlf({"7", "1234.50", cuvinte, "S.C. ALFA S.R.L.", "1234567", "Cluj-Napoca,str. Unirii,nr 3, Cluj",
                    "RO49RNCB0089000000000001", "RNCBROBU", "BCR - Cluj", "Bugetul de Stat", "1234567",
                    "RO11TREZ0072047XXXXXXXXX", "TREZROBU", " ", "", "", "10/11/2012"}));
    // The slip has twelve lines where the order has seventeen: it leaves out the payer's account
    // and bank and gives the company's bare name, ALFA, without the forms S.C. and S.R.L.
    EXPECT_EQ(ReadFile(lucru->file("fv.txt")),
              Crlf({"7", "1234.50", cuvinte, "ALFA", "1234567", "Cluj-Napoca,str. Unirii,nr 3, Cluj", "Bugetul de Stat",
                    "1234567", "RO11TREZ0072047XXXXXXXXX", " ", "", "10/10/2012"}));
    // The slip was printed last, so the order is now marked as one.
    EXPECT_EQ(pg->scalar("select fv from salarii0001.opeuri"), QStringLiteral("t"));
}

TEST_F(D100, AnEmptyListPrintsNothingAndAMissingPrinterIsTold)
{
    // The folder is empty, so neither printer can be found in it.
    QTemporaryDir program;
    SetProgramFolder(program.path());
    Pe(fd100, [&] {
        w()->JvXPButton3Click();
        w()->JvXPButton4Click();
    });
    // Pressing the printing buttons on an empty list must not bring a blank order into being.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.opeuri"), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(lucru->file("op.txt")));
    pg->exec("insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('1', 5, 10, 2012, 10)");
    Pe(fd100, [&] { w()->JvXPButton3Click(); });
    EXPECT_TRUE(mesaje->Texts().join(u'\n').contains(QStringLiteral("Nu gasesc executabilul pentru tiparire!")));
    // The file is written even though the program is missing, so the clerk is told about the
    // printer without losing the data prepared for it.
    EXPECT_TRUE(QFile::exists(lucru->file("op.txt")));
}

// Two documents fall on 10 November, one of each kind, and the third a day later. The list has to
// hold the first two and leave the third out of both the rows and the total.
TEST_F(D100, ThePaymentDayListShowsTheDaysDocumentsWithTheirKind)
{
    pg->exec("insert into salarii0001.opeuri(numar, zi, luna, an, suma, iban, explicatie, fv) values "
             "('1', 10, 11, 2012, 100.5, 'RO01A', 'Impozit', true), ('2', 10, 11, 2012, 200, 'RO02B', 'CAS', false), "
             "('3', 11, 11, 2012, 7, 'RO03C', 'Alta zi', false)");
    // Set in the handler. Without it, a date window that never opened would leave the checks
    // inside the handler undone and unnoticed.
    bool ales = false;
    const auto p = Pe(fd100, [&] { w()->JvXPButton9Click(); },
                      [&](TForm& f) {
                          ASSERT_EQ(&f, fSelData);
                          // Pay after the month on the 10th: 10 November 2012.
                          EXPECT_EQ(fSelData->mc1->selectedDate(), QDate(2012, 11, 10));
                          ales = true;
                          // mrOk accepts the date proposed by the window, which is the pay day
                          // just checked.
                          f.SetModalResult(mrOk);
                      });
    EXPECT_TRUE(ales);
    // An assertion, because the lines below take the first entry.
    ASSERT_EQ(p.size(), 1u);
    // The prefix comes from fv: true gives FV and false gives OP, followed by the document's
    // number.
    EXPECT_EQ(p[0].Texte(QStringLiteral("felNumar")), (QStringList{"FV 1", "OP 2"}));
    EXPECT_EQ(p[0].Texte(QStringLiteral("explicatie")), (QStringList{"Impozit", "CAS"}));
    // 100.50 + 200 = 300.50
    EXPECT_EQ(p[0].Text(QStringLiteral("total")), QStringLiteral("300.5"));
    EXPECT_EQ(p[0].Text(QStringLiteral("QRLabel17")), QStringLiteral("Loc.Cluj-Napocastr. Unirii nr. 3"));
}

TEST(D100Reguli, ThePayDayOfTheDatePicker)
{
    // A fixed date stands for today, so the cases that fall back on it give the same result on
    // whatever day the tests run.
    const QDate azi(2013, 3, 3);
    // Paid after the month: the 10th of the month after December 2012 is in January 2013, so the
    // year moves as well.
    EXPECT_EQ(ZiuaLichidarii(10, false, 12, 2012, azi), QDate(2013, 1, 10));
    EXPECT_EQ(ZiuaLichidarii(10, true, 12, 2012, azi), QDate(2012, 12, 10));
    // November has no 31st and there is no day 0. Both give no valid date, and the result is then
    // today.
    EXPECT_EQ(ZiuaLichidarii(31, true, 11, 2012, azi), azi);
    EXPECT_EQ(ZiuaLichidarii(0, true, 11, 2012, azi), azi);
}

// The values are typed in one opening of the window and read in the next. The query in between
// shows that they went through the month's row in parametri and were not merely left in the
// controls.
TEST_F(D100, ClosingKeepsTheTreasuryAndTheReductionsForTheMonth)
{
    Pe(fd100, [&] {
        w()->DBLookupComboBox1->setCurrentIndex(w()->DBLookupComboBox1->findData(902));
        w()->ve1->setText(QStringLiteral("450"));
    });
    EXPECT_EQ(pg->rows("select idtrez, totaldiminuari from salarii0001.parametri where luna = 10 and anul = 2012"),
              (QList<QStringList>{{"902", "450"}}));
    Pe(fd100, [&] {
        EXPECT_EQ(w()->DBLookupComboBox1->currentData().toInt(), 902);
        EXPECT_EQ(w()->ve1->text(), QStringLiteral("450"));
    });
}

TEST_F(D100, RowSixPaysTheMinimumTaxWhenTheTaxDueIsBelowIt)
{
    mesaje->Answer(mrOk);
    w()->Button2Click();
    // Rows 02 and 06 get the same amount due and, below, the same minimum of 150, so the
    // difference in the result comes from the row alone.
    pg->exec("update salarii0001.d100 set suma_datorata = 100 where rand in ('02', '06')");
    Pe(fd100, [&] {
        for (const char* rand : {"02", "06"}) {
            // The row has to be the current one before the key is handled, since the edit works on
            // the current row.
            ASSERT_TRUE(dm->td100->Locate(QStringLiteral("rand"), {QString::fromLatin1(rand)}));
            int enter = Qt::Key_Return;
            w()->dbg->OnKeyDown(enter, 0);
            // isEnabledTo leaves the panel's own state out, so this asks about the box itself even
            // at a moment when the panel is disabled.
            EXPECT_TRUE(w()->DBEdit2->isEnabledTo(w()->panel));
            w()->DBEdit2->setText(QStringLiteral("150"));
            w()->DBEdit2->UpdateRecord();
            // The exit handler is called directly, since the focus does not move in the test. The
            // value is already in the record by then, so the handler can work out the payable from
            // it.
            w()->DBEdit2->OnExit();
            w()->ModEditare(false);
        }
        // Row 07 has no minimum tax, so the box that takes it is closed there.
        ASSERT_TRUE(dm->td100->Locate(QStringLiteral("rand"), {QStringLiteral("07")}));
        EXPECT_FALSE(w()->DBEdit2->isEnabledTo(w()->panel));
        // The second tab is D102, where the deductible amount may be typed but DBEdit16 is closed.
        w()->pc1->setCurrentIndex(1);
        EXPECT_TRUE(w()->DBEdit2->isEnabledTo(w()->panel));
        EXPECT_FALSE(w()->DBEdit16->isEnabledTo(w()->panel));
        w()->pc1->setCurrentIndex(0);
    });
    // 100 is under 150, so row 06 pays 150. Row 02 keeps 0 to pay although its figures are the
    // same, as the rule does not apply to it.
    EXPECT_EQ(pg->rows("select rand, suma_datorata, suma_deductibila, suma_plata from salarii0001.d100 "
                       "where rand in ('02', '06') order by rand"),
              (QList<QStringList>{{"02", "100", "150", "0"}, {"06", "100", "150", "150"}}));
}

// What the window keeps for the month is typed only by whoever writes the
// declarations: for a guest (or anyone else who only looks) the reductions'
// total, the treasury, the last order's number and the generation's day are
// read-only, and look it; the payroll clerk types them.
TEST_F(D100, WhatOnlyTheGenerationUsesIsReadOnlyForWhoeverOnlyLooks)
{
    // The third case has both rights and still may not type: being a guest outweighs the payroll
    // right.
    struct Caz {
        const char* cine;
        bool salarizare, guest;
        bool scrie;
    } cazuri[] = {{"vizitator", false, true, false}, {"salarizare", true, false, true},
                  {"salarizare si vizitator", true, true, false}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.cine);
        dm->Logat = true;
        // The other two rights are switched off, so the outcome depends on the payroll and guest
        // rights alone.
        dm->DreptAdministrare = false;
        dm->DreptPersonal = false;
        dm->DreptSalarizare = c.salarizare;
        dm->DreptGuest = c.guest;
        Pe(fd100, [&] {
            for (QLineEdit* e : {w()->ve1, w()->Edit1, w()->Edit2}) {
                EXPECT_EQ(e->isReadOnly(), !c.scrie) << e->objectName().toStdString();
                // Read-only looks read-only: the grey of a disabled box,
                // inside its frame.
                const QImage i = e->grab().toImage();
                // The grey is taken from the box's own palette and not written as a number, so the
                // test holds under other colour schemes.
                const QColor gri = e->palette().color(QPalette::Disabled, QPalette::Base);
                // The point lies eight pixels from the right edge at half height, away from the
                // frame and from short text on the left. The comparison works both ways: a box
                // that can be typed in must not be grey.
                EXPECT_EQ(i.pixelColor(i.width() - 8, i.height() / 2) == gri, !c.scrie) << e->objectName().toStdString();
            }
            // A combo box has no read-only state as a line edit has, so for the treasury the test
            // looks at whether it is enabled.
            EXPECT_EQ(w()->DBLookupComboBox1->isEnabled(), c.scrie);
        });
    }
    dm->Logat = false;
}
