// Annex 1.1 printed from the declaration file: every value of the
// employer's sections on the label the form gives it, read back from the
// prepared pages and checked against the file as an independent reader
// reads it; C.5 by its rows, F.2 over the secondary seats only.
#include "EcranD112.h"

#include "d112/quPagina1.h"
#include "d112/quPagina3.h"
#include "platform/sys/Process.h"
#include "platform/db/ZTable.h"

#include <QDir>

namespace {

// Lists annex 1.1 through the screen's button and compares the texts of the captured reports with
// the declaration XML. The XML comes either from a real run or from ListeazaDinFisier, which
// writes it by hand at the path the screen opens. The table maps an attribute of the file to a
// report and a label; Eticheta and Pagina turn those two numbers into a label name and a captured
// report. Values that are not printed as stored, or that repeat, such as dat, the C.5 rows and the
// work points, are checked outside the table. A listing must be captured before Pagina is used.
struct Loc {
    const char* element;
    const char* atribut;
    // Counts from 1, as Pagina expects, and means one of the three reports rather than a sheet
    // inside a report.
    int pagina;
    // Only the number of the label. Page 1 has no row for 8 and 33, and page 2 has none for 22 to
    // 41, which belong to the C.5 rows.
    int eticheta;
};

// Where the form prints each value (page, label), as the annex lays it out.
const Loc kLocuri[] = {
    {"angajator", "rgCom", 1, 1},
    {"angajator", "caen", 1, 2},
    {"angajator", "adrSoc", 1, 3},
    {"angajator", "telSoc", 1, 4},
    {"angajator", "tRisc", 1, 5},
    {"angajator", "mailFisc", 1, 6},
    {"angajator", "casaAng", 1, 7},
    {"angajatorB", "B_cnp", 1, 9},
    {"angajatorB", "B_sanatate", 1, 10},
    {"angajatorB", "B_pensie", 1, 11},
    {"angajatorB", "B_brutSalarii", 1, 12},
    {"angajatorC1", "C1_11", 1, 13},
    {"angajatorC1", "C1_21", 1, 14},
    {"angajatorC1", "C1_31", 1, 15},
    {"angajatorC1", "C1_T1", 1, 16},
    {"angajatorC1", "C1_12", 1, 17},
    {"angajatorC1", "C1_22", 1, 18},
    {"angajatorC1", "C1_32", 1, 19},
    {"angajatorC1", "C1_T2", 1, 20},
    {"angajatorC1", "C1_13", 1, 21},
    {"angajatorC1", "C1_23", 1, 22},
    {"angajatorC1", "C1_33", 1, 23},
    {"angajatorC1", "C1_T", 1, 24},
    {"angajatorC1", "C1_T3", 1, 25},
    {"angajatorC1", "C1_5", 1, 26},
    {"angajatorC1", "C1_6", 1, 27},
    {"angajatorC1", "C1_7", 1, 28},
    {"angajatorC2", "C2_11", 1, 29},
    {"angajatorC2", "C2_21", 1, 30},
    {"angajatorC2", "C2_31", 1, 31},
    {"angajatorC2", "C2_41", 1, 32},
    {"angajatorC2", "C2_51", 1, 34},
    {"angajatorC2", "C2_12", 1, 35},
    {"angajatorC2", "C2_22", 1, 36},
    {"angajatorC2", "C2_32", 1, 37},
    {"angajatorC2", "C2_42", 1, 38},
    {"angajatorC2", "C2_52", 1, 39},
    {"angajatorC2", "C2_13", 1, 40},
    {"angajatorC2", "C2_14", 1, 41},
    {"angajatorC2", "C2_24", 1, 42},
    {"angajatorC2", "C2_34", 1, 43},
    {"angajatorC2", "C2_44", 1, 44},
    {"angajatorC2", "C2_54", 1, 45},
    {"angajatorC2", "C2_15", 1, 46},
    {"angajatorC2", "C2_16", 1, 47},
    {"angajatorC2", "C2_26", 1, 48},
    {"angajatorC2", "C2_36", 1, 49},
    {"angajatorC2", "C2_46", 1, 50},
    {"angajatorC2", "C2_56", 1, 51},
    {"angajatorC2", "C2_T6", 1, 52},
    {"angajatorC2", "C2_7", 1, 53},
    {"angajatorC2", "C2_8", 1, 54},
    {"angajatorC2", "C2_9", 1, 55},
    {"angajatorC2", "C2_10", 1, 56},
    {"angajatorC2", "C2_110", 1, 57},
    {"angajatorC2", "C2_120", 1, 58},
    {"angajatorC2", "C2_130", 1, 59},
    {"angajatorC3", "C3_11", 2, 1},
    {"angajatorC3", "C3_21", 2, 2},
    {"angajatorC3", "C3_31", 2, 3},
    {"angajatorC3", "C3_41", 2, 4},
    {"angajatorC3", "C3_12", 2, 5},
    {"angajatorC3", "C3_22", 2, 6},
    {"angajatorC3", "C3_32", 2, 7},
    {"angajatorC3", "C3_42", 2, 8},
    {"angajatorC3", "C3_13", 2, 9},
    {"angajatorC3", "C3_23", 2, 10},
    {"angajatorC3", "C3_33", 2, 11},
    {"angajatorC3", "C3_43", 2, 12},
    {"angajatorC3", "C3_total", 2, 13},
    {"angajatorC3", "C3_14", 2, 14},
    {"angajatorC3", "C3_24", 2, 15},
    {"angajatorC3", "C3_34", 2, 16},
    {"angajatorC3", "C3_44", 2, 17},
    {"angajatorC3", "C3_suma", 2, 18},
    {"angajatorC3", "C3_aj_nr", 2, 19},
    {"angajatorC3", "C3_aj_suma", 2, 20},
    {"angajatorC4", "C4_scutitaSo", 2, 21},
    {"angajatorC6", "C6_baza", 2, 42},
    {"angajatorC6", "C6_ct", 2, 44},
    {"angajatorC7", "C7_baza", 2, 43},
    {"angajatorC7", "C7_ct", 2, 45},
    {"angajatorD", "D1", 2, 46},
    {"angajatorD", "D2", 2, 47},
    {"angajatorD", "D3", 2, 48},
    {"angajatorD", "D4", 2, 49},
    {"angajatorE1", "E1_venit", 2, 50},
    {"angajatorE1", "E1_baza", 2, 51},
    {"angajatorE1", "E1_ct", 2, 52},
};

// Label names are the letter l and the number, so 23 gives "l23".
QString Eticheta(int i) { return QStringLiteral("l%1").arg(i); }

}  // namespace

class Anexa11 : public D112Ecran {
protected:
    // Lists annex 1.1 of the file written by hand for the current period.
    void ListeazaDinFisier(const QString& angajator)
    {
        // The screen finds the declaration by this name, so the tax code, year and month in it
        // must match the fixture's company and current period.
        const QString cale = QDir(work->file("d112")).filePath("d112_18547290_2012_03.xml");
        QDir().mkpath(work->file("d112"));
        testsupport::WriteFile(
            cale, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><declaratieUnica>" + angajator + "</declaratieUnica>")
                      .toUtf8());
        // Pagina counts from the front of the list, so reports left by an earlier listing in the
        // same test would be read instead of the new ones.
        aratate.clear();
        Arata([] { ecran()->JvXPButton2->click(); });
    }
    // n runs from 1 to the number of reports shown, so Pagina(3) is the element at index 2. After
    // a refused listing there is nothing to index.
    const Previzualizare& Pagina(int n) { return aratate.at(size_t(n - 1)); }
};

TEST_F(Anexa11, FiecareValoareAFisieruluiLaLoculEi)
{
    // The declaration has to exist before the button is pressed, and the same file later supplies
    // the expected values.
    const d112::RezultatRulare rez = Ruleaza();
    Arata([] { ecran()->JvXPButton2->click(); });
    // Stops the test here, because the Pagina calls below need all three reports.
    ASSERT_EQ(aratate.size(), 3u);
    EXPECT_EQ(Pagina(1).raport, "qPagina1");
    EXPECT_EQ(Pagina(2).raport, "qPagina2");
    EXPECT_EQ(Pagina(3).raport, "qPagina3");
    EXPECT_EQ(Pagina(1).pagini.size(), 1u);
    EXPECT_EQ(Pagina(2).pagini.size(), 1u);
    EXPECT_TRUE(Pagina(1).Are("Anexa nr. 1.1 - Angajator"));

    const FisierXml f = CitesteXml(rez.fisier);
    ASSERT_TRUE(f.eroare.isEmpty());
    int scrise = 0;
    for (const Loc& l : kLocuri) {
        const ElementXml& e = f.Primul(QString::fromLatin1(l.element));
        const QString v = e.At(QString::fromLatin1(l.atribut));
        // What the file lacks prints a blank.
        EXPECT_EQ(Pagina(l.pagina).Text(Eticheta(l.eticheta)), v == "<none>" ? " " : v) << l.atribut;
        scrise += v != "<none>";
    }
    // Blank labels would match a nearly empty file too, so more than 40 of the table's 89 rows
    // must really carry a value.
    EXPECT_GT(scrise, 40);
    // dat "1": "D".
    EXPECT_EQ(f.Primul("angajator").At("dat"), "1");
    EXPECT_EQ(Pagina(1).Text("l8"), "D");
    // C.5: the subsidies recovered of the file's elements on their rows.
    for (int i : f.Toate("angajatorC5")) {
        // C5_subv is the row number. Row 2 prints its recovered amount on 21 + 2 = l23 and its
        // refunded amount on 31 + 2 = l33; rows 1 to 10 thus fill l22 to l31 and l32 to l41.
        const int k = f.elemente[i].At("C5_subv").toInt();
        EXPECT_EQ(Pagina(2).Text(Eticheta(21 + k)), f.elemente[i].At("C5_recuperat"));
        EXPECT_EQ(Pagina(2).Text(Eticheta(31 + k)), f.elemente[i].At("C5_restituit"));
    }
    // F.1 the main seat as declared; F.2 the other work point, with the tax
    // the file declares for it (its own and its day labourers').
    EXPECT_EQ(Pagina(3).Text("lF1"), f.Primul("angajatorF1").At("F1_suma"));
    // Texte gathers the texts of all printed copies of a label, so a list of one also proves that
    // the main seat got no row here.
    EXPECT_EQ(Pagina(3).Texte("codfiscal"), QStringList{"RO999"});
    EXPECT_EQ(Pagina(3).Texte("impozit"), QStringList{f.Primul("angajatorF2").At("F2_suma")});
    EXPECT_EQ(Pagina(3).Texte("NrCrt"), QStringList{"1"});
    // E.2 and E.3 are nil.
    EXPECT_TRUE(Pagina(3).Are("0"));
    // The work points are whole again afterwards.
    EXPECT_FALSE(dm->tPuncteLucru->Filtered());
    // Two records again, although just one was printed: the restriction to secondary seats must
    // not outlive the listing.
    EXPECT_EQ(dm->tPuncteLucru->RecordCount(), 2);
}

TEST_F(Anexa11, DoarAngajatorulCuAtributeleSale)
{
    // The element has attributes but no children, so sections B to F are absent and their labels
    // must stay blank.
    ListeazaDinFisier(
        "<angajator rgCom=\"J12/1/2000\" caen=\"6201\" adrSoc=\"Cluj\" telSoc=\"0264\" "
        "mailFisc=\"a@b.ro\" casaAng=\"CJ\" tRisc=\"0.5\" dat=\"0\"/>");
    ASSERT_EQ(aratate.size(), 3u);
    EXPECT_EQ(Pagina(1).Text("l1"), "J12/1/2000");
    EXPECT_EQ(Pagina(1).Text("l2"), "6201");
    EXPECT_EQ(Pagina(1).Text("l3"), "Cluj");
    EXPECT_EQ(Pagina(1).Text("l4"), "0264");
    EXPECT_EQ(Pagina(1).Text("l5"), "0.5");
    EXPECT_EQ(Pagina(1).Text("l6"), "a@b.ro");
    EXPECT_EQ(Pagina(1).Text("l7"), "CJ");
    EXPECT_EQ(Pagina(1).Text("l8"), "N");
    for (int i = 9; i <= 59; ++i) {
        // No value of the table is printed on l33, so nothing is expected of it.
        if (i == 33)
            continue;
        EXPECT_EQ(Pagina(1).Text(Eticheta(i)), " ") << i;
    }
    // Covers the C.5 labels l22 to l41 as well, which the table leaves out.
    for (int i = 1; i <= 52; ++i)
        EXPECT_EQ(Pagina(2).Text(Eticheta(i)), " ") << i;
    // No F.1: neither its amount nor the secondary seats.
    EXPECT_TRUE(Pagina(3).Texte("lF1").isEmpty());
    EXPECT_TRUE(Pagina(3).Texte("codfiscal").isEmpty());
}

TEST_F(Anexa11, DatDevineDSauN)
{
    struct Caz {
        const char* atribut;
        const char* tiparit;
    };
    // Only "1" gives D. Other text, even "da", gives N, and a missing attribute stays blank
    // instead of counting as N.
    for (const Caz& c : {Caz{" dat=\"1\"", "D"}, Caz{" dat=\"0\"", "N"}, Caz{" dat=\"da\"", "N"}, Caz{"", " "}}) {
        ListeazaDinFisier(QStringLiteral("<angajator%1/>").arg(QString::fromLatin1(c.atribut)));
        EXPECT_EQ(Pagina(1).Text("l8"), c.tiparit) << c.atribut;
    }
}

TEST_F(Anexa11, SubventiileC5PeRandurileLor)
{
    // Rows 2 and 9; 0 and 11 fill nothing; a later element of row 9 wins;
    // an absent amount counts 0.
    ListeazaDinFisier(
        "<angajator><angajatorC5 C5_subv=\"2\" C5_recuperat=\"120\" C5_restituit=\"30\"/>"
        "<angajatorC5 C5_subv=\"9\" C5_recuperat=\"1\" C5_restituit=\"1\"/>"
        "<angajatorC5 C5_subv=\"0\" C5_recuperat=\"5\"/><angajatorC5 C5_subv=\"11\" C5_recuperat=\"6\"/>"
        "<angajatorD D1=\"4\"/><angajatorC5 C5_subv=\"9\" C5_recuperat=\"77\"/></angajator>");
    // Stray rows would show up here: row 11 would land on 21 + 11 = l32, the refund of row 1, and
    // row 0 on 31 + 0 = l31, the recovered amount of row 10.
    for (int k = 1; k <= 10; ++k) {
        // Row 9 comes twice, with 1 and then 77. The later element replaces the earlier one, so 77
        // is expected and not the sum 78.
        const QString rec = k == 2 ? "120" : k == 9 ? "77" : " ";
        // The second element of row 9 has no C5_restituit, so its 0 overwrites the 1 of the first.
        const QString res = k == 2 ? "30" : k == 9 ? "0" : " ";
        EXPECT_EQ(Pagina(2).Text(Eticheta(21 + k)), rec) << k;
        EXPECT_EQ(Pagina(2).Text(Eticheta(31 + k)), res) << k;
    }
    // angajatorD stands between two C.5 elements, so neither section may depend on its elements
    // being adjacent.
    EXPECT_EQ(Pagina(2).Text("l46"), "4");

    // Listed again from another file: nothing of the first remains.
    ListeazaDinFisier("<angajator caen=\"1\"><angajatorC5 C5_subv=\"3\" C5_recuperat=\"9\"/></angajator>");
    // l23 and l30 held rows 2 and 9 of the first file; the new one fills only row 3, on 21 + 3 =
    // l24.
    EXPECT_EQ(Pagina(2).Text("l23"), " ");
    EXPECT_EQ(Pagina(2).Text("l30"), " ");
    EXPECT_EQ(Pagina(2).Text("l24"), "9");
    EXPECT_EQ(Pagina(2).Text("l46"), " ");
    EXPECT_EQ(Pagina(1).Text("l2"), "1");
}

TEST_F(Anexa11, C5CareNuEsteNumarNuListeazaNimic)
{
    ListeazaDinFisier("<angajator><angajatorC5 C5_subv=\"2\" C5_recuperat=\"12a\"/></angajator>");
    // One bad amount stops the whole listing, so not even page 1 is shown.
    EXPECT_TRUE(aratate.empty());
    // last() below needs at least one message.
    ASSERT_FALSE(mesaje->Texts().isEmpty());
    EXPECT_TRUE(mesaje->Texts().last().contains("angajatorC5")) << mesaje->Texts().last().toStdString();
    EXPECT_TRUE(mesaje->Texts().last().contains("C5_recuperat"));
    // A refused listing must leave the work points unfiltered too.
    EXPECT_FALSE(dm->tPuncteLucru->Filtered());
}

TEST_F(Anexa11, SediiSecundareDupaCodulFiscalCuApostrof)
{
    // A tax code with a quote: the filter compares it, nothing more.
    pg->exec(
        "update scheme_salarii set cui = ' 18''547 ' where nume = 'salarii0001';"
        "delete from punctelucru; insert into punctelucru(id, denumire, codfiscal, impozit, impozitzilieri) values "
        "(1, 'SEDIU', '18''547', 10, 0), (2, 'B', 'RO9', 20, 3), (3, 'C', '18''547 OR 1=1', 30, null), "
        "(4, 'FARA COD', null, 40, 0)");
    // The rows were changed by direct SQL, which an open data set does not notice until it is read
    // again.
    dm->tMonitor->Refresh();
    // The code is stored with blanks around it but stands in the file name without them; the quote
    // stays.
    const QString cale = QDir(work->file("d112")).filePath("d112_18'547_2012_03.xml");
    QDir().mkpath(work->file("d112"));
    testsupport::WriteFile(cale,
                           "<declaratieUnica><angajator><angajatorF1 F1_suma=\"10\"/></angajator></declaratieUnica>");
    Arata([] { ecran()->JvXPButton2->click(); });
    ASSERT_EQ(aratate.size(), 3u);
    EXPECT_EQ(Pagina(3).Text("lF1"), "10");
    // Work point 1 has the company's own code and counts as the main seat, and 4 has no code; both
    // are left out. The code of 3 merely begins like the company's, so it is a different seat.
    EXPECT_EQ(Pagina(3).Texte("codfiscal"), (QStringList{"RO9", "18'547 OR 1=1"}));
    // The tax is impozit plus impozitzilieri: 20 + 3 = 23 for B, and 30 for C, whose null counts
    // as 0.
    EXPECT_EQ(Pagina(3).Texte("impozit"), (QStringList{"23", "30"}));
    // Numbers the printed rows, not the records: ids 2 and 3 become 1 and 2.
    EXPECT_EQ(Pagina(3).Texte("NrCrt"), (QStringList{"1", "2"}));
    EXPECT_FALSE(dm->tPuncteLucru->Filtered());
    EXPECT_EQ(dm->tPuncteLucru->RecordCount(), 4);
}

TEST_F(Anexa11, PaginaUnuCaPdf)
{
    const d112::RezultatRulare rez = Ruleaza();
    Arata([] { ecran()->JvXPButton2->click(); });
    const QString pdf = work->file("anexa11.pdf");
    qPagina1->ExportToPdf(pdf);
    // Read back by poppler's pdftotext.
    const QString text = work->file("anexa11.txt");
    // Needs pdftotext installed at this path; -layout keeps the text placed as on the page.
    const ProcessResult r = RunProcess("/usr/bin/pdftotext", {"-layout", pdf, text});
    // Without a successful conversion there is no text file worth reading, so the test ends here.
    ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
    const QString t = QString::fromUtf8(testsupport::ReadFile(text));
    EXPECT_TRUE(t.contains("Anexa nr. 1.1 - Angajator"));
    EXPECT_TRUE(t.contains("SECTIUNEA A - ALTE DATE DE IDENTIFICARE A PLATITORULUI"));
    EXPECT_TRUE(t.contains("J12/1/2000"));
    // The expected amount is taken from the generated declaration, so it follows the fixture's
    // data.
    EXPECT_TRUE(t.contains(CitesteXml(rez.fisier).Primul("angajatorC1").At("C1_T1")));
}
