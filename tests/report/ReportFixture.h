/*
 * Builds a complete QuickReport in code and gives tests a database, an open query and helpers to
 * check what it drew. The table is made once per suite; each test then opens its rows in section
 * order, and that dataset is handed to the report's constructor. Bands and items get names there,
 * and the same names serve later to find the drawn items on the finished pages. The report's
 * grouping relies on the query's order, and its printed time on the clock the fixture fixes.
 */
#pragma once
// A small example report over a table of people in three sections, as the
// statements of the program are built: page header, title, column header,
// a group per section with its footer of sums, detail rows, a summary with
// a child band, and a page footer with "page N of M".
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/report/QRClock.h"
#include "platform/report/QuickRep.h"
#include "tests/support/PgTest.h"

#include <memory>
#include <utility>
#include <vector>

// Sections of 40, 35 and 25 people; sums are easy to check in SQL.
inline const char* const kExampleTable =
    "create table salarii0001.rp_persoane(id int primary key, idsectie int, sectie text, nume text, prenume text,"
    " suma numeric(12,2), sumastat numeric(12,2), ore float8, data date);"
    "insert into salarii0001.rp_persoane select g,"
    " case when g <= 40 then 1 when g <= 75 then 2 else 3 end,"
    " case when g <= 40 then 'Productie' when g <= 75 then 'Administrativ' else 'Transport' end,"
    " 'Nume' || lpad(g::text, 3, '0'), 'Prenume' || g, g * 10.5, g * 10, g * 0.5, date '2024-01-01' + g"
    " from generate_series(1, 100) g;";

class TqrExemplu : public TQuickRep {
public:
    // The rows pointer is kept in DataSet and in two data texts, and the footer handler reads
    // through it, so the dataset must stay alive while the report prints.
    explicit TqrExemplu(TDataSet* rows) : TQuickRep(nullptr, QStringLiteral("qrExemplu"))
    {
        DataSet = rows;
        ReportTitle = QStringLiteral("Lista de proba");

        QRBand1 = Band(rbPageHeader, "QRBand1", 12);
        Label(QRBand1, "antet", "Lista persoanelor", 0, 2);

        QRBand5 = Band(rbTitle, "QRBand5", 15);
        Label(QRBand5, "titlu", "Raport de proba", 60, 3);

        QRBand6 = Band(rbColumnHeader, "QRBand6", 7);
        Label(QRBand6, "capNume", "Nume si prenume", 15, 1);
        // Left 110 with right alignment is shared by the heading, the detail amounts and both
        // sums, so all of them stand in one column. Move them together.
        Label(QRBand6, "capSuma", "Suma", 110, 1)->Alignment = taRightJustify;
        linieCap = new TQRShape(QRBand6, QStringLiteral("linieCap"));
        linieCap->Shape = qrsHorLine;
        // Top 6 with height 1 fills the last unit of a band that is 7 high, so the line closes the
        // header.
        linieCap->Top = 6;
        linieCap->Height = 1;
        linieCap->Width = 190;

        QRGroup1 = new TQRGroup(this, QStringLiteral("QRGroup1"));
        // A new group starts when this value changes from one row to the next, so the rows must
        // come sorted by it. The example gives three groups, starting at ids 1, 41 and 76;
        // unsorted rows would split a section into several.
        QRGroup1->Expression = QStringLiteral("idsectie");
        QRGroup1->Height = 8;
        sect = new TQRDBText(QRGroup1, QStringLiteral("sect"));
        sect->DataSet = rows;
        sect->DataField = QStringLiteral("sectie");

        QRBand3 = Band(rbDetail, "QRBand3", 6);
        nrcrt = new TQRSysData(QRBand3, QStringLiteral("nrcrt"));
        nrcrt->Data = qrsDetailNo;
        // The qualifier qPersoane is the name the fixture gives its query, so the two have to
        // agree.
        numele = Expr(QRBand3, "numele", "qPersoane.nume + ' ' + qPersoane.prenume", 15, QString());
        suma = new TQRDBText(QRBand3, QStringLiteral("suma"));
        suma->DataSet = rows;
        suma->DataField = QStringLiteral("suma");
        suma->Mask = QStringLiteral("#,##0.00");
        suma->Left = 110;
        suma->Alignment = taRightJustify;
        // For a row with id g this is g * 10.5 - g * 10, so id 40 prints a difference of 20.
        Expr(QRBand3, "QRExpr5", "suma-sumastat", 150, QStringLiteral("#,##0.00"));

        grupfuter = Band(rbGroupFooter, "grupfuter", 8);
        totalsectie = Label(grupfuter, "totalsectie", "", 15, 1);
        // The ids 1 to 40 of the first section add up to 820, which makes its sum 820 * 10.5 =
        // 8610 and the difference beside it 820 * 0.5 = 410.
        Expr(grupfuter, "QRExpr7", "SUM(suma)", 110, QStringLiteral("#,##0.00"));
        Expr(grupfuter, "QRExpr8", "SUM(suma)-SUM(sumastat)", 150, QStringLiteral("#,##0.00"));
        QRGroup1->FooterBand = grupfuter;
        // The label is created empty and gets its caption just before each footer prints, from the
        // row the dataset stands on at that moment. The total names the right section only while
        // that row belongs to the group being closed.
        grupfuter->BeforePrint = [this](TQRBand&, bool&) {
            totalsectie->Caption = QStringLiteral("TOTAL ") + DataSet->FieldByName(QStringLiteral("sectie")).AsString();
        };

        QRBand4 = Band(rbSummary, "QRBand4", 10);
        QRBand4->Frame.DrawTop = true;
        Label(QRBand4, "totalgen", "TOTAL", 15, 1);
        // Over all 100 rows the ids add up to 5050, so the grand total is 5050 * 10.5 = 53025 and
        // the count beside it is 100.
        Expr(QRBand4, "QRExpr3", "SUM(suma)", 110, QStringLiteral("#,##0.00"));
        Expr(QRBand4, "QRExpr4", "COUNT", 150, QString());

        ChildBand1 = new TQRChildBand(this, QStringLiteral("ChildBand1"));
        // Tied to the summary, the band with the print time follows the totals.
        ChildBand1->ParentBand = QRBand4;
        ChildBand1->Height = 6;
        Datal = new TQRSysData(ChildBand1, QStringLiteral("Datal"));
        Datal->Data = qrsDateTime;
        Datal->Text = QStringLiteral("Listat la ");
        Datal->Left = 120;

        QRBand2 = Band(rbPageFooter, "QRBand2", 8);
        // Data is left at its default here, while the other three system items set theirs.
        pagina = new TQRSysData(QRBand2, QStringLiteral("pagina"));
        pagina->Text = QStringLiteral("Pagina: ");
        pagina->Left = 80;
        dinN = new TQRSysData(QRBand2, QStringLiteral("dinN"));
        dinN->Data = qrsPageNumberOfCount;
        dinN->Alignment = taRightJustify;
        // Left 150 plus width 40 ends at 190, the same as the width of the header line.
        dinN->Left = 150;
        dinN->Width = 40;
    }

    TQRBand* Band(TQRBandType type, const char* name, double height)
    {
        auto* b = new TQRBand(this, QString::fromLatin1(name));
        b->BandType = type;
        b->Height = height;
        return b;
    }
    // The name is what Drawn later searches for. It is read as Latin-1 but the caption as UTF-8,
    // so only the caption can carry Romanian letters such as ș.
    static TQRLabel* Label(TQRBand* band, const char* name, const char* caption, double left, double top)
    {
        auto* l = new TQRLabel(band, QString::fromLatin1(name));
        l->Caption = QString::fromUtf8(caption);
        l->Left = left;
        l->Top = top;
        return l;
    }
    static TQRExpr* Expr(TQRBand* band, const char* name, const char* expression, double left, const QString& mask)
    {
        auto* e = new TQRExpr(band, QString::fromLatin1(name));
        e->Expression = QString::fromUtf8(expression);
        e->Left = left;
        e->Mask = mask;
        // The mask also tells amounts from other values: the name and the count pass an empty one
        // and keep the default alignment.
        if (!mask.isEmpty())
            e->Alignment = taRightJustify;  // amounts line up on the right of their 20 mm box
        return e;
    }

    // None has an initialiser; the constructor assigns each of them, so a member added here needs
    // its line there too.
    TQRBand *QRBand1, *QRBand5, *QRBand6, *QRBand3, *grupfuter, *QRBand4, *QRBand2;
    TQRGroup* QRGroup1;
    TQRChildBand* ChildBand1;
    TQRDBText *sect, *suma;
    TQRSysData *nrcrt, *Datal, *pagina, *dinN;
    TQRShape* linieCap;
    TQRExpr* numele;
    TQRLabel* totalsectie;
};

// The moment the example reports run at: a day and a month of one digit
// and an hour of one, to see how each is printed.
inline const QDateTime kReportMoment(QDate(2024, 3, 5), QTime(7, 4, 9));

class ReportFixture : public testsupport::DbSuite {
protected:
    // The script creates only the table, so the schema must exist by then, and it would fail on a
    // second run. Tests share the table, so a change one of them commits is seen by the next.
    static void SetUpTestSuite()
    {
        DbSuite::SetUpTestSuite();
        testsupport::PgConn(DatabaseName()).exec(QString::fromLatin1(kExampleTable));
    }

    void SetUp() override
    {
        SetReportClock([] { return kReportMoment; });
        db.Database = DatabaseName();
        db.Connect();
        pg = std::make_unique<testsupport::PgConn>(DatabaseName());
        qPersoane.Connection = &db;
        // Sorting by idsectie keeps each section together for QRGroup1; id makes the order within
        // it fixed, so drawn texts can be compared as lists.
        qPersoane.SQL.SetText(QStringLiteral("select * from salarii0001.rp_persoane order by idsectie, id"));
        qPersoane.Open();
    }

    // The clock outlives the fixture object, so the fixed moment is taken away here and does not
    // reach later tests.
    void TearDown() override { SetReportClock({}); }

    QString Scalar(const QString& sql) { return pg->scalar(sql); }

    // Every item a printable drew, with the page it is on.
    static std::vector<std::pair<int, const TQRPageItem*>> Drawn(const TQuickRep& report, const QString& name)
    {
        // The items are borrowed from the report's pages, so use the result only while those pages
        // exist.
        std::vector<std::pair<int, const TQRPageItem*>> out;
        for (const TQRPage& page : report.Pages())
            for (const TQRPageItem* item : page.ItemsNamed(name))
                out.emplace_back(page.Number, item);
        return out;
    }
    static QStringList DrawnTexts(const TQuickRep& report, const QString& name)
    {
        QStringList out;
        for (const auto& [page, item] : Drawn(report, name))
            out << item->Text;
        return out;
    }

    // Members are destroyed in reverse order, so the query goes before the connection it points
    // to.
    TZConnection db;
    std::unique_ptr<testsupport::PgConn> pg;
    TZQuery qPersoane{nullptr, QStringLiteral("qPersoane")};
};
