// The signature band of the statements (signatory cells or the
// certification text) and the window that chooses the signatories, the
// person responsible for declarations and the certification text.
#include "ParametriDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorGrid.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/DbGrid.h"
#include "shell/BandaSemnaturi.h"
#include "shell/uextra_dm.h"
#include "tests/support/TestFiles.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A statement's last band as the reports lay it out: the certification
// label above three stacked fixed-pitch lines.
class TqrSemnaturi : public TQuickRep {
public:
    // The parameters go straight to FillSignatureBand: W is the line width in characters that the
    // signatories share, sursa tells where the certification text comes from, and test tells how
    // long that text must be to replace them.
    TqrSemnaturi(int W, SursaCertificare sursa, TestCertificare test) : TQuickRep(nullptr, QStringLiteral("qrSemnaturi"))
    {
        Orientation = poLandscape;
        QRBand3 = new TQRBand(this, QStringLiteral("QRBand3"));
        QRBand3->BandType = rbDetail;
        QRBand3->Height = 30;
        certifica = eticheta("certifica", 0);
        certifica->Caption = QStringLiteral("Certificam corectitudinea si exactitatea datelor,");
        QRLabel12 = eticheta("QRLabel12", 8);
        QRLabel13 = eticheta("QRLabel13", 12);
        QRLabel14 = eticheta("QRLabel14", 16);
        // W, sursa and test are captured by copy because the constructor's parameters are gone
        // when the band prints; the labels are reached through this. The handler runs at printing
        // time, so the captions stay as the constructor left them until the report is prepared.
        QRBand3->BeforePrint = [=, this](TQRBand&, bool&) {
            FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, W, sursa, test);
        };
    }
    // What the prepared page shows for a label (nothing: empty).
    QString Tiparit(const char* nume)
    {
        // The report is prepared again at each call, so the band is filled from the data as it
        // stands then. A test may change the file, the rows or a field between two calls and see
        // the new result on the same report.
        Prepare();
        const TQRPageItem* i = Page(1).ItemNamed(QString::fromLatin1(nume));
        return i ? i->Text : QString();
    }
    TQRBand* QRBand3;
    TQRLabel *certifica, *QRLabel12, *QRLabel13, *QRLabel14;

private:
    // Places a label on QRBand3, so the band must be created first. The font is fixed-pitch
    // because the lines are columns padded with spaces, which line up only when each character has
    // the same width.
    TQRLabel* eticheta(const char* nume, double sus)
    {
        auto* l = new TQRLabel(QRBand3, QString::fromLatin1(nume));
        l->Top = sus;
        l->Font = QFont(QStringLiteral("Courier New"), 6, QFont::Bold);
        return l;
    }
};

}  // namespace

// Gives the tests seven employees to name as signatories by id: 1 and 2 in section 1, 3 to 7 in
// section 2.
class Semnaturi : public ParametriDb {
protected:
    void SetUp() override
    {
        ParametriDb::SetUp();
        // The first employee's job title has 41 characters, so it is cut in cells of 30 or 12 and
        // fits whole in a cell of 45. The rows bypass the datasets, hence the reading again below.
        pg->exec("insert into salarii0001.sectii(id, denumire) values (1, 'Productie'), (2, 'Birou');"
                 "insert into salarii0001.personal(id, nume, prenume, functia, idsectie) values"
                 " (1, 'POPESCU', 'ION', 'DIRECTOR GENERAL AL SOCIETATII COMERCIALE', 1),"
                 " (2, 'IONESCU', 'ANA', 'CONTABIL SEF', 1),"
                 " (3, 'GEORGESCU', 'DAN', 'ECONOMIST', 2),"
                 " (4, 'A', 'B', 'F4', 2), (5, 'C', 'D', 'F5', 2), (6, 'E', 'F', 'F6', 2), (7, 'G', 'H', 'F7', 2)");
        Reciteste();
    }
    // Takes the tuples (idpers, declaratie) as SQL text: 0 marks a signatory, 1 the person
    // responsible for declarations. Rows are added to those already there, so a test that wants a
    // new list must delete the old one first.
    void Semnatari(const QString& valori)
    {
        pg->exec("insert into salarii0001.responsabili(idpers, declaratie) values " + valori);
        Reciteste();
    }
    static void Reciteste()
    {
        for (TDataSet* t : std::initializer_list<TDataSet*>{dm->tSectii, dm->tPersonal, dm->tresponsabili})
            t->Refresh();
    }
    // Builds the expected line: each text is cut or padded to latime characters and the cells are
    // joined without a separator. {"F7"} with 45 gives F7 and 43 spaces, so the trailing spaces
    // count in the comparison.
    static QString Celule(std::initializer_list<QString> texte, int latime)
    {
        QString s;
        for (const QString& t : texte)
            s += t.left(latime).leftJustified(latime, u' ');
        return s;
    }
};

TEST(BandaSemnaturi, CellsAndTheCutOfTheText)
{
    EXPECT_EQ(CelulaFixa("ABCDEF", 4), QStringLiteral("ABCD"));
    EXPECT_EQ(CelulaFixa("AB", 4), QStringLiteral("AB  "));
    EXPECT_EQ(CelulaFixa("AB", 0), QString());
    using L = std::array<QString, 4>;
    // A line keeps the carriage return before its line feed.
    EXPECT_EQ(ImparteCertificare("C\r\nL1\r\nL2\r\nL3\r\nL4\r\n"), (L{"C\r", "L1\r", "L2\r", "L3\r"}));
    // Lines that the text does not have come back as empty strings, and a final line feed does not
    // add one.
    EXPECT_EQ(ImparteCertificare("C\r\nL1\r\n"), (L{"C\r", "L1\r", "", ""}));
    EXPECT_EQ(ImparteCertificare("\r\n"), (L{"\r", "", "", ""}));
    EXPECT_EQ(ImparteCertificare("C\nL1\nL2\nL3"), (L{"C", "L1", "L2", "L3"}));
    // Without a line feed the text waits for the last line, as it always did.
    EXPECT_EQ(ImparteCertificare("Doar un rand"), (L{"", "", "", "Doar un rand"}));
}

// Four rows but three signatories, so a cell has 90 / 3 = 30 characters. The last signatory's own
// title, ECONOMIST, gives way to "Intocmit", while the name below it stays.
TEST_F(Semnaturi, ThreeSignatoriesInCellsOfThirtyTheLastHeadedIntocmit)
{
    Semnatari("(1, 0), (2, 1), (2, 0), (3, 0)");  // the declarations' row is not a signatory
    const int persoana = dm->tPersonal->FieldByName("id").AsInteger();
    TqrSemnaturi r(90, SursaCertificare::FisierTextStat, TestCertificare::NeGol);
    EXPECT_EQ(r.Tiparit("QRLabel12"),
              Celule({"DIRECTOR GENERAL AL SOCIETATII COMERCIALE", "CONTABIL SEF", "Intocmit"}, 30));
    // Checked against a literal too, so that the cut at 30 does not rest on the helper alone.
    EXPECT_EQ(r.Tiparit("QRLabel12").left(30), QStringLiteral("DIRECTOR GENERAL AL SOCIETATII"));
    EXPECT_EQ(r.Tiparit("QRLabel13"), Celule({"POPESCU ION", "IONESCU ANA", "GEORGESCU DAN"}, 30));
    // The dotted line under a name is as long as the name: 11 for "POPESCU ION", 13 for "GEORGESCU
    // DAN".
    EXPECT_EQ(r.Tiparit("QRLabel14"), Celule({QString(11, u'.'), QString(11, u'.'), QString(13, u'.')}, 30));
    EXPECT_EQ(r.Tiparit("certifica"), QStringLiteral("Certificam corectitudinea si exactitatea datelor,"));
    // The signatories' filter is gone whole, its text too.
    EXPECT_FALSE(dm->tresponsabili->Filtered());
    EXPECT_TRUE(dm->tresponsabili->Filter().isEmpty());
    EXPECT_EQ(dm->tPersonal->FieldByName("id").AsInteger(), persoana);  // the print moved nobody
}

TEST_F(Semnaturi, SevenSignatoriesInCellsOfTwelveAndOneLeftOutByTheFilter)
{
    Semnatari("(1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (6, 0), (7, 0)");
    TqrSemnaturi r(90, SursaCertificare::FisierTextStat, TestCertificare::PesteDoi);
    const QString functii = r.Tiparit("QRLabel12");
    // The width is a whole division, 90 / 7 = 12, so seven cells fill 84 characters and the
    // remaining 6 are not padded.
    EXPECT_EQ(functii.length(), 84);
    EXPECT_EQ(functii, Celule({"DIRECTOR GENERAL", "CONTABIL SEF", "ECONOMIST", "F4", "F5", "F6", "Intocmit"}, 12));

    // The employees as filtered at printing time: the last row's person is
    // missing, so no cell reads "Intocmit".
    pg->exec("delete from salarii0001.responsabili");
    // Employee 1 is put last on purpose: he belongs to section 1 and the filter below hides him.
    // The rows are read again before the filter is set.
    Semnatari("(7, 0), (1, 0)");
    dm->tPersonal->SetFilter("idsectie = '2'");
    dm->tPersonal->SetFiltered(true);
    TqrSemnaturi filtrat(90, SursaCertificare::FisierTextStat, TestCertificare::NeGol);
    // The hidden signatory still counts for the width, 90 / 2 = 45, but gets no cell, so the line
    // is 45 characters long instead of 90.
    EXPECT_EQ(filtrat.Tiparit("QRLabel12"), Celule({"F7"}, 45));
    EXPECT_EQ(filtrat.Tiparit("QRLabel13"), Celule({"G H"}, 45));
    dm->tPersonal->SetFiltered(false);
}

TEST_F(Semnaturi, NoSignatoryAndNoTextLeaveTheBlockEmpty)
{
    // The only row is the one for declarations, which leaves zero signatories to divide the 130
    // characters by. The lines must come out empty and the certification label must keep its own
    // caption.
    Semnatari("(1, 1)");
    TqrSemnaturi r(130, SursaCertificare::FisierTextStat, TestCertificare::PesteDoi);
    for (const char* l : {"QRLabel12", "QRLabel13", "QRLabel14"})
        EXPECT_EQ(r.Tiparit(l), QString()) << l;
    EXPECT_EQ(r.Tiparit("certifica"), QStringLiteral("Certificam corectitudinea si exactitatea datelor,"));
    EXPECT_FALSE(dm->tresponsabili->Filtered());
}

TEST_F(Semnaturi, TheFileTextReplacesTheSignatoriesByTheReportsTest)
{
    Semnatari("(1, 0), (2, 0)");
    const QString fisier = work->file("text_stat.txt");
    // continut is written to the file byte for byte; c is the expected certification label and l1
    // to l3 the three lines below it. The file "\r\n" has two characters: enough for NeGol, which
    // prints four empty texts, but not more than two, so PesteDoi falls back to the signatories.
    struct Caz {
        QByteArray continut;
        TestCertificare test;
        QString c, l1, l2, l3;
    } cazuri[] = {
        // One empty line: text for the reports testing "not empty" only.
        {"\r\n", TestCertificare::NeGol, "", "", "", ""},
        {"\r\n", TestCertificare::PesteDoi, "Certificam corectitudinea si exactitatea datelor,",
         Celule({"DIRECTOR GENERAL AL SOCIETATII COMERCIALE", "Intocmit"}, 45), Celule({"POPESCU ION", "IONESCU ANA"}, 45),
         Celule({"...........", "..........."}, 45)},
        {"Certific datele\r\nSEF       CONTABIL\r\n", TestCertificare::PesteDoi, "Certific datele",
         "SEF       CONTABIL", "", ""},
        {"C\r\n1\r\n2\r\n3\r\n4\r\n", TestCertificare::NeGol, "C", "1", "2", "3"},
        {"", TestCertificare::NeGol, "Certificam corectitudinea si exactitatea datelor,",
         Celule({"DIRECTOR GENERAL AL SOCIETATII COMERCIALE", "Intocmit"}, 45), Celule({"POPESCU ION", "IONESCU ANA"}, 45),
         Celule({"...........", "..........."}, 45)},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.continut.toStdString());
        testsupport::WriteFile(fisier, c.continut);
        // A new report for each case starts from the constructor's caption, so a case that falls
        // back to the signatories cannot show the certification text of the case before it.
        TqrSemnaturi r(90, SursaCertificare::FisierTextStat, c.test);
        EXPECT_EQ(r.Tiparit("certifica"), c.c);
        EXPECT_EQ(r.Tiparit("QRLabel12"), c.l1);
        EXPECT_EQ(r.Tiparit("QRLabel13"), c.l2);
        EXPECT_EQ(r.Tiparit("QRLabel14"), c.l3);
    }
    QFile::remove(fisier);  // a missing file counts as empty
    TqrSemnaturi r(90, SursaCertificare::FisierTextStat, TestCertificare::NeGol);
    EXPECT_TRUE(r.Tiparit("QRLabel12").startsWith("DIRECTOR GENERAL"));
}

// The captions keep the carriage return of the file's CR LF lines; the
// report prints it as nothing, each line whole on its own.
TEST_F(Semnaturi, TheTextsLinesKeepTheirCarriageReturnAndPrintWithoutIt)
{
    Semnatari("(1, 0)");
    testsupport::WriteFile(work->file("text_stat.txt"), "Certific datele\r\nSEF\r\nA\r\nB\r\n");
    TqrSemnaturi r(90, SursaCertificare::FisierTextStat, TestCertificare::NeGol);
    // This call must come before the captions are read, because preparing the report is what fills
    // them.
    EXPECT_EQ(r.Tiparit("certifica"), QStringLiteral("Certific datele"));
    EXPECT_EQ(r.certifica->Caption, QStringLiteral("Certific datele\r"));
    EXPECT_EQ(r.QRLabel12->Caption, QStringLiteral("SEF\r"));
    EXPECT_EQ(r.QRLabel13->Caption, QStringLiteral("A\r"));
    EXPECT_EQ(r.QRLabel14->Caption, QStringLiteral("B\r"));
    EXPECT_EQ(r.Tiparit("QRLabel12"), QStringLiteral("SEF"));
    EXPECT_EQ(r.Tiparit("QRLabel13"), QStringLiteral("A"));
    EXPECT_EQ(r.Tiparit("QRLabel14"), QStringLiteral("B"));
}

TEST_F(Semnaturi, ThreeReportsTakeTheTextOfTheMonthsRow)
{
    Semnatari("(1, 0)");
    // The file holds another text, which must not appear: with TextParametri only the month's row
    // counts.
    testsupport::WriteFile(work->file("text_stat.txt"), "Din fisier\r\nX\r\n");
    // The row is edited but not posted. The band reads the field's current value, and Cancel at
    // the end drops the change.
    dm->tParametrii->Edit();
    // Five lines for four labels: the last one, "C", is not printed.
    dm->tParametrii->FieldByName("text").SetAsString("Certificam, 'exact'\r\nDIRECTOR,  CONTABIL\r\nA\r\nB\r\nC");
    TqrSemnaturi r(90, SursaCertificare::TextParametri, TestCertificare::NeGol);
    EXPECT_EQ(r.Tiparit("certifica"), QStringLiteral("Certificam, 'exact'"));
    EXPECT_EQ(r.Tiparit("QRLabel12"), QStringLiteral("DIRECTOR,  CONTABIL"));
    EXPECT_EQ(r.Tiparit("QRLabel13"), QStringLiteral("A"));
    EXPECT_EQ(r.Tiparit("QRLabel14"), QStringLiteral("B"));
    dm->tParametrii->FieldByName("text").Clear();
    // With the field null the signatories come back, not the file's text. The single signatory is
    // also the last one, so "Intocmit" takes the whole 90 characters.
    EXPECT_EQ(r.Tiparit("QRLabel12"), Celule({"Intocmit"}, 90));
    dm->tParametrii->Cancel();
}

TEST_F(Semnaturi, ChosenFromTheParametersWindowForOneSectionWithTheTextKeptAsTyped)
{
    Semnatari("(99, 0), (null, 0), (3, 0)");  // two rows without an employee
    TfTextStat* t = fTextStat;
    // The hook is called for each window shown, and the calls nest: the first click in fParametrii
    // leads through the section picker to fTextStat, and the second click runs only after those
    // two have closed.
    ModalAsteptat hook([&](TForm& f) {
        if (&f == fParametrii) {
            fParametrii->JvXPButton2Click();
            fParametrii->JvXPButton1Click();
        } else if (&f == fSelSectie) {
            dm->tSectii->Locate("id", {1});
            fSelSectie->dbgDblClick();
        } else if (&f == t) {
            // The rows without an existing employee, 99 and null, are already gone when the window
            // shows; only employee 3 is left.
            EXPECT_EQ(pg->scalar("select string_agg(coalesce(idpers::text, '-'), ',') from salarii0001.responsabili"),
                      QStringLiteral("3"));
            EXPECT_EQ(t->PentruDeclaratii, 0);
            EXPECT_EQ(t->titlu->text(),
                      QStringLiteral("Persoanele selectate mai jos apar la sfarsitul statelor si centralizatoarelor"));
            EXPECT_EQ(dm->tPersonal->RecordCount(), 2);  // the section's employees
            EXPECT_TRUE(QFile::exists(work->file("text_stat.txt")));
            EXPECT_EQ(t->text->toPlainText(), QString());
            // The section filter narrows the employees to choose from, not those already chosen:
            // employee 3 of section 2 is still listed.
            EXPECT_EQ(extra_dm->qTextStat->RecordCount(), 1);
            // The button adds the current employee of tPersonal, so the cursor must be placed
            // first.
            dm->tPersonal->Locate("id", {2});
            t->adaugaClick();
            EXPECT_EQ(extra_dm->qTextStat->RecordCount(), 2);
            EXPECT_TRUE(t->scoate->isEnabled());
            t->text->setPlainText("Certificam, 'corect' si exact\nDIRECTOR, CONTABIL");
            t->inchideClick();
        }
    });
    EXPECT_EQ(fParametrii->ShowModal(), mrOk);
    EXPECT_EQ(hook.Shown(), QStringList({"fParametrii", "fSelSectie", "fTextStat"}));
    EXPECT_FALSE(dm->tPersonal->Filtered());
    EXPECT_EQ(dm->tPersonal->Filter(), QString());
    EXPECT_EQ(pg->scalar("select string_agg(idpers::text, ',' order by id) from salarii0001.responsabili"),
              QStringLiteral("3,2"));
    // The file ends its last line with CR LF, while the column checked below holds the same text
    // without that ending.
    EXPECT_EQ(testsupport::ReadFile(work->file("text_stat.txt")),
              QByteArray("Certificam, 'corect' si exact\r\nDIRECTOR, CONTABIL\r\n"));
    // Bound when saved: commas and quotes stay.
    EXPECT_EQ(Parametru("text"), QStringLiteral("Certificam, 'corect' si exact\r\nDIRECTOR, CONTABIL"));
}

TEST_F(Semnaturi, ThePersonResponsibleForDeclarationsIsReplacedAndEscKeepsTheColumn)
{
    Semnatari("(2, 0)");
    testsupport::WriteFile(work->file("text_stat.txt"), "Vechi\r\n");
    TfTextStat* t = fTextStat;
    // Set before the window is shown, since the title and the list already depend on it when the
    // hook runs.
    t->PentruDeclaratii = 1;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_EQ(t->titlu->text(), QStringLiteral("Responsabil declaratii"));
        EXPECT_EQ(t->text->toPlainText(), QStringLiteral("Vechi"));
        // Employee 2 is a signatory, yet the button is disabled: in this mode the list holds only
        // the row with declaratie 1, and there is none.
        EXPECT_FALSE(t->scoate->isEnabled());
        // The second addition replaces the first, so employee 1 leaves no row. The signatory row
        // 2:0 stays beside 2:1, because one person may hold both roles.
        for (int id : {1, 2}) {
            dm->tPersonal->Locate("id", {id});
            t->adaugaClick();
        }
        EXPECT_EQ(pg->scalar("select string_agg(idpers || ':' || declaratie, ',' order by id) from "
                             "salarii0001.responsabili"),
                  QStringLiteral("2:0,2:1"));
        // ">>" acts only when the left list was the last under the pointer.
        TfTextStat::UltimaListaStanga = false;
        dm->tPersonal->Locate("id", {3});
        t->adaugaClick();
        // Still one row: the click was ignored, so employee 3 did not replace employee 2.
        EXPECT_EQ(extra_dm->qTextStat->RecordCount(), 1);
        // "<<" removes the declarations' row only.
        ParametriDb::Tasta([&](int& k, int s) { t->selectatiKeyDown(k, s); }, Qt::Key_Delete);
        EXPECT_EQ(pg->scalar("select string_agg(idpers || ':' || declaratie, ',') from salarii0001.responsabili"),
                  QStringLiteral("2:0"));
        EXPECT_FALSE(t->scoate->isEnabled());
        t->text->setPlainText("Nou, 'x'");
        ParametriDb::Tasta([&](int& k, int s) { t->selectatiKeyDown(k, s); }, Qt::Key_Escape);
    });
    t->ShowModal();
    // Leaving with Esc still writes the typed text to the file; only the month's column is left
    // alone, null as before.
    EXPECT_EQ(testsupport::ReadFile(work->file("text_stat.txt")), QByteArray("Nou, 'x'\r\n"));
    EXPECT_TRUE(dm->tParametrii->FieldByName("text").IsNull());
    EXPECT_FALSE(extra_dm->qTextStat->Active());
}
