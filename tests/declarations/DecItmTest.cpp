// The labour-inspectorate declaration on the fixture company: the amounts
// computed when the screen shows, the record byte for byte, the form filled
// from the validated record, and the refusals that stop both the print and
// the save.
#include "DeclaratiiDb.h"
#include "declarations/LinieItm.h"
#include "declarations/qlunff.h"
#include "declarations/uDecItm.h"

#include "platform/core/TextCodec.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ValoriOstile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QTemporaryDir>

using namespace declarations;

// The base fixture creates the declaration windows in SetUp and destroys them in TearDown, so the
// window's pointer is read at each call and never kept across tests.
class DecItm : public DeclaratiiDb {
protected:
    TfDecItm* e() { return fDecItm; }
};

TEST(ComisionItm, RoundedAndAtLeastOneLeu)
{
    // The rate stays text until Currency parses it, so the product with the fund starts from the
    // exact decimal and a half such as 76.5 really is a half.
    struct Caz {
        qint64 fond;
        const char* rata;
        qint64 comision;
    };
    // Halves round up, and the one-leu minimum holds only when both the fund and the rate are
    // above zero: 150 at 0.25 % gives 1, but 150 at 0 % and 0 at 0.25 % both give 0.
    const Caz cazuri[] = {
        {100000, "0.75", 750},  // 750 exactly
        {10200, "0.75", 77},    // 76.5 + 0.5 -> 77
        {150, "0.25", 1},       // 0.375 + 0.5 -> 0, raised to 1
        {0, "0.25", 0},
        {150, "0", 0},          // no rate, nothing owed
        {9714, "0.75", 73},     // 72.855 -> 73
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ComisionItm(c.fond, Currency::FromString(QString::fromLatin1(c.rata))), c.comision) << c.fond;
}

TEST_F(DecItm, AmountsOfTheSectionsOfEmployeesAndTheRecordByteForByte)
{
    // Filled while the screen is shown and compared after Pe returns.
    QString linie;
    Pe(e(), [&] {
        // Employees of PRODUCTIE and BIROU: ALBU, BADEA, DUMA, ENE twice,
        // CAZAN. Fund 2100 + 714 + (1100 + 700 of technical unemployment) +
        // 1500 + 600 + 3000 = 9714; 0.75 % = 72.855 -> 73.
        EXPECT_EQ(e()->m1->text(), QStringLiteral("6"));
        // Only sections of type 1 count: FILIP's 800 (type 2) and GHEORGHE's 1000 (type 0) stay
        // out, and so does ALBU's death aid of 500. BADEA's part is 1000 × 60 / 84 = 714; DUMA's
        // is 2100 × 88 / 168 = 1100, plus the allowance of 700.
        EXPECT_EQ(e()->m2->text(), QStringLiteral("9714"));
        EXPECT_EQ(e()->m3->text(), QStringLiteral("73"));
        // The amount paid starts equal to the amount due, until the user types another.
        EXPECT_EQ(e()->m4->text(), QStringLiteral("73"));
        // Made different from the 73 due, so that fields 24 and 25 of the record cannot be swapped
        // unnoticed; the line must take what the box holds, not a fresh calculation.
        e()->m4->setText(QStringLiteral("50"));
        linie = e()->LinieDeclaratieItm();
    });
    // Written by hand: October 2012, the tax code without its blanks,
    // S.C. (1) and S.R.L. (1), Bucharest's code 40, sector 3, the rate 0.75
    // (com25 0), 6 employees, 9714, 73 due, 50 paid, the signatory.
    EXPECT_EQ(linie,
              QStringLiteral("\"10\",\"2012\",1234567,1,\"FIRMA TEST\",1,\"40\",\"BUCURESTI\",3,\"Str. Lunga\",\"10\","
                             "\"A1\",\"2\",\"14\",\"030167\",\"0213456789\",\"office@firma.ro\",\"BCR\","
                             "\"RO49RNCB0082004530120001\",0,0,6,9714,73,50,0,0,\"ALBU\",\"ANA\",\"DIRECTOR\",0,0,\" \","
                             "\"\",\" \",0,\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \",0,0,0"));
}

TEST_F(DecItm, CompanyWithoutSectionsOfEmployeesOwesNothing)
{
    // PRODUCTIE and BIROU are the fixture's only sections of type 1; after this no person is left
    // to count.
    pg->exec("update salarii0001.sectii set tip = 2 where tip = 1");
    Pe(e(), [&] {
        EXPECT_EQ(e()->m1->text(), QStringLiteral("0"));
        EXPECT_EQ(e()->m2->text(), QStringLiteral("0"));
        // An empty fund gives 0, not the one-leu minimum, and the boxes show "0" rather than
        // nothing.
        EXPECT_EQ(e()->m3->text(), QStringLiteral("0"));
    });
}

TEST_F(DecItm, FormFilledFromTheValidatedRecord)
{
    std::vector<Previzualizare> p = Pe(e(), [&] {
        // Ticked after the screen is shown and before the print, because the button builds the
        // record from the state of the controls at the click.
        e()->cb->setChecked(true);
        e()->JvXPButton1Click();
    });
    ASSERT_EQ(p.size(), 1u);
    const Previzualizare& f = p[0];
    EXPECT_EQ(f.raport, QStringLiteral("rLunff"));
    // "S.C. " + " " + name + " " + " S.R.L.": two blanks on each side.
    EXPECT_EQ(f.Text(QStringLiteral("densus")), QStringLiteral("S.C.  FIRMA TEST  S.R.L."));
    EXPECT_EQ(f.Text(QStringLiteral("den")), QStringLiteral("S.C.  FIRMA TEST  S.R.L."));
    EXPECT_EQ(f.Text(QStringLiteral("initiala")), QStringLiteral("Rectificativa"));
    EXPECT_EQ(f.Text(QStringLiteral("luna")), QStringLiteral("luna Octombrie anul 2012"));
    EXPECT_EQ(f.Text(QStringLiteral("lunajos")), QStringLiteral("Octombrie 2012"));
    // The fixture stores the code as " 1234567 "; the form gets it without the blanks, as the
    // record does.
    EXPECT_EQ(f.Text(QStringLiteral("cui")), QStringLiteral("1234567"));
    EXPECT_EQ(f.Text(QStringLiteral("judet")), QStringLiteral("BUCURESTI"));
    // This box does not hold the company's name, which goes to densus and den. The fixture's
    // county and town are both BUCURESTI, so this value does not tell which of them is printed.
    EXPECT_EQ(f.Text(QStringLiteral("denumire")), QStringLiteral("BUCURESTI"));
    EXPECT_EQ(f.Text(QStringLiteral("sect")), QStringLiteral("3"));
    EXPECT_EQ(f.Text(QStringLiteral("c75")), QStringLiteral("X"));
    // The unmarked box differs between the two rates: c25 reads as empty here, while c75 holds one
    // blank when the rate is 0.25.
    EXPECT_EQ(f.Text(QStringLiteral("c25")), QString());
    EXPECT_EQ(f.Text(QStringLiteral("nrsal")), QStringLiteral("6"));
    EXPECT_EQ(f.Text(QStringLiteral("fondlunsal")), QStringLiteral("9714"));
    // Nothing was typed over the amounts, so 73 are due and 73 paid.
    EXPECT_EQ(f.Text(QStringLiteral("comdat_comac")), QStringLiteral("0"));
    EXPECT_EQ(f.Text(QStringLiteral("numerep")), QStringLiteral("ALBU"));
    EXPECT_EQ(f.Text(QStringLiteral("funcrep")), QStringLiteral("DIRECTOR"));
    EXPECT_EQ(f.Text(QStringLiteral("fal")), QStringLiteral("Nu"));
}

TEST_F(DecItm, OtherRateMarksTheSecondBoxAndSectorZeroPrintsNone)
{
    pg->exec("update salarii0001.parametri set procentcomisionitm = 0.25 where luna = 10 and anul = 2012");
    // Sector 0 stands for a company without a sector; the fixture's own value is 3.
    SchimbaFirma(QStringLiteral("sector = 0"));
    std::vector<Previzualizare> p = Pe(e(), [&] {
        // 9714 × 0.25 % = 24.285 -> 24.
        EXPECT_EQ(e()->m3->text(), QStringLiteral("24"));
        e()->JvXPButton1Click();
    });
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text(QStringLiteral("c25")), QStringLiteral("X"));
    EXPECT_EQ(p[0].Text(QStringLiteral("c75")), QStringLiteral(" "));
    EXPECT_EQ(p[0].Text(QStringLiteral("initiala")), QStringLiteral("Initiala"));
    EXPECT_TRUE(p[0].Texte(QStringLiteral("sect")).isEmpty());
}

TEST_F(DecItm, ARefusedFieldStopsThePrintAndTheSave)
{
    QTemporaryDir dir;
    // Answers the folder choice in place of a dialog. The lambda holds dir by reference, so dir
    // must outlive every save made through it.
    e()->AlegeFolder = [&] { return dir.path(); };
    // A name of 51 characters.
    SchimbaFirma(QStringLiteral("numefirma = '%1'").arg(QString(51, u'N')));
    // Both buttons are pressed in one showing: a refused print must not let the save through, so
    // each one validates the record again.
    std::vector<Previzualizare> p = Pe(e(), [&] {
        e()->JvXPButton1Click();
        e()->JvXPButton2Click();
    });
    EXPECT_TRUE(p.empty());
    // Each button gives two messages, the validator's about the field (the limit is 50) and then
    // its own, print before save.
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Campul 'denumire' este pea mare"),
                                            QStringLiteral("Date incorecte"),
                                            QStringLiteral("Campul 'denumire' este pea mare"),
                                            QStringLiteral("Salvarea nu poate fi efectuata!.")}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DecItm, EveryValueThatWouldBreakTheRecordIsNamedAndNothingIsSaved)
{
    // The company's street and name, the signatory's function: a comma or a
    // double quote would end the field, a line end of any kind the record,
    // a control character or a letter Windows-1250 lacks would be misread.
    // Each is refused by field, before the print and before the save.
    QTemporaryDir dir;
    e()->AlegeFolder = [&] { return dir.path(); };
    std::vector<ValoareOstila> ostile = ValoriOstileDinBaza();
    // The comma and the quote are added to the shared list because they matter to this record's
    // format, where commas separate the fields and quotes enclose the texts.
    ostile.push_back({"comma", QStringLiteral("ION, POP"), QStringLiteral("contine \",\", separatorul fisierului")});
    ostile.push_back({"quote", QStringLiteral("ION \"POP\""), QStringLiteral("contine ghilimele")});
    // Counts the pairs of field and value that were refused, so the test cannot pass because the
    // loop ran too few of them.
    int refuzuri = 0;
    PentruFiecareValoare(
        *pg,
        {{"update scheme_salarii set strada = $1 where nume = 'salarii0001'", "firma - campul strada: ",
          "update scheme_salarii set strada = 'Str. Lunga' where nume = 'salarii0001'"},
         {"update scheme_salarii set numefirma = $1 where nume = 'salarii0001'", "firma - campul denumire: ",
          "update scheme_salarii set numefirma = 'FIRMA TEST' where nume = 'salarii0001'"},
         {"update salarii0001.personal set functia = $1 where id = 1", "semnatarul declaratiei - campul frep: ",
          "update salarii0001.personal set functia = 'DIRECTOR' where id = 1"}},
        ostile, [&](const CampOstil& c, const ValoareOstila& o) {
            // The statement changed the database directly; the company must be read again and
            // bound again before the screen can see the new value.
            dm->tMonitor->Refresh();
            Firma("salarii0001");
            // A fresh script for each pair, so that Texts holds this pair's messages alone.
            mesaje = std::make_unique<MessageScript>();
            std::vector<Previzualizare> p = Pe(e(), [&] {
                e()->JvXPButton1Click();
                e()->JvXPButton2Click();
            });
            EXPECT_TRUE(p.empty()) << o.ce;
            const QString refuz =
                QStringLiteral("Valori care nu pot intra in declaratie (IM201210.txt):\n") + c.Cine(o.valoare) + o.motiv;
            EXPECT_EQ(mesaje->Texts(), (QStringList{refuz, QStringLiteral("Date incorecte"), refuz,
                                                    QStringLiteral("Salvarea nu poate fi efectuata!.")}))
                << c.sql << " " << o.ce;
            // Four messages, two for each button, make one refusal; fewer would add 0 and the
            // total below would fall short.
            refuzuri += int(mesaje->Texts().size()) / 4;
            // Hidden files are listed too, so a temporary file left by a stopped save would also
            // be found.
            EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << o.ce;
        });
    EXPECT_EQ(refuzuri, 3 * int(ostile.size()));
    // A tax code with a letter is not the record's number.
    SchimbaFirma(QStringLiteral("cui = 'RO1234567'"));
    mesaje = std::make_unique<MessageScript>();
    Pe(e(), [&] { e()->JvXPButton2Click(); });
    // Only the save is pressed here, hence two messages and not four.
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Valori care nu pot intra in declaratie (IM201210.txt):\n"
                                                           "firma - campul cui: poate avea doar cifre"),
                                            QStringLiteral("Salvarea nu poate fi efectuata!.")}));

    // What fits is read back exactly: the bytes decoded from Windows-1250
    // by iconv, the fields split at the commas outside double quotes.
    SchimbaFirma(QStringLiteral("cui = '1234567', strada = $$O'Neill; #5 ~ \u0218TEF\u0102NESCU$$"));
    mesaje = std::make_unique<MessageScript>();
    Pe(e(), [&] { e()->JvXPButton2Click(); });
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Salvare incheiata cu succes!")});
    bool ok = false;
    const QString linie = QString::fromUtf8(ConvertBytes(testsupport::ReadFile(dir.filePath("IM201210.txt")),
                                                         QStringLiteral("UTF-8"), QStringLiteral("WINDOWS-1250"), &ok));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(linie.endsWith(QStringLiteral("\r\n")));
    QStringList f;
    QString camp;
    bool inGhilimele = false;
    // Quotes are kept in the field and only switch the state, so a comma between them does not
    // split. No escaped quote needs handling, since a text that contains one is refused before the
    // save.
    for (QChar ch : linie.chopped(2)) {
        if (ch == u'"')
            inGhilimele = !inGhilimele;
        if (ch == u',' && !inGhilimele) {
            f << camp;
            camp.clear();
        } else {
            camp += ch;
        }
    }
    // The last field has no comma after it: 46 commas make 47 fields.
    f << camp;
    ASSERT_EQ(f.size(), 47);
    // The tenth field is the street. Windows-1250 has no S with comma below (U+0218), so it is
    // written as S with cedilla (U+015E); the apostrophe, the semicolon, # and ~ pass unchanged.
    EXPECT_EQ(f[9], QStringLiteral("\"O'Neill; #5 ~ \u015ETEF\u0102NESCU\""));
}

TEST_F(DecItm, EmptyAmountOrSectorCannotBeSaved)
{
    QTemporaryDir dir;
    e()->AlegeFolder = [&] { return dir.path(); };
    Pe(e(), [&] {
        // Cleared inside the showing, because the amounts are computed when the screen shows and
        // would fill the box again.
        e()->m1->clear();
        e()->JvXPButton2Click();
    });
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Numar de salariati \"\" nu este un numar intreg."),
                                            QStringLiteral("Salvarea nu poate fi efectuata!.")}));
    SchimbaFirma(QStringLiteral("sector = null"));
    // This second showing computes the number of employees anew, so the missing sector is the only
    // thing left to refuse.
    Pe(e(), [&] { e()->JvXPButton2Click(); });
    // Shown searches all the messages so far; the script was not renewed and still holds the two
    // from the first save.
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Sectorul firmei \"\" nu este un numar intreg.")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DecItm, SaveReplacesTheCompanysLineInTheMonthsFile)
{
    QTemporaryDir dir;
    e()->AlegeFolder = [&] { return dir.path(); };
    const QString cale = dir.filePath(QStringLiteral("IM201210.txt"));
    // Another company's line stands first and this company's old line second; only the second,
    // with the same month, year and tax code, may change.
    testsupport::WriteFile(cale, "\"10\",\"2012\",999,other\r\n\"10\",\"2012\",1234567,old\r\n");
    QString linie;
    Pe(e(), [&] {
        linie = e()->LinieDeclaratieItm();
        // Saved twice on purpose: the second save must find the line written by the first and
        // replace it, not add another.
        e()->JvXPButton2Click();
        e()->JvXPButton2Click();
    });
    EXPECT_EQ(mesaje->Texts(), (QStringList{QStringLiteral("Salvare incheiata cu succes!"),
                                            QStringLiteral("Salvare incheiata cu succes!")}));
    // The fixture's texts are plain ASCII, so Latin-1 gives the same bytes as the file's
    // Windows-1250.
    EXPECT_EQ(testsupport::ReadFile(cale), "\"10\",\"2012\",999,other\r\n" + linie.toLatin1() + "\r\n");
}
