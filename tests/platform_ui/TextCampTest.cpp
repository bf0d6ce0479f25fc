// What a clerk types into a field: the decimal comma of the regional
// settings as well as the program's point, and a text the field cannot take
// refused with the program's own message naming the field.
#include "UiTest.h"

#include "platform/core/Exceptions.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "tests/platform_db/DbFixture.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace uitest;

// Runs typed text through a database column and back, once by setting the field directly and then
// through edit boxes on a shown window. Setup leaves a table with one row, id 1, opened as a
// dataset that the data source offers to the boxes. Accepted text is posted and read back with a
// separate SQL query, so the checks see what the database holds and not what the dataset
// remembers. Refused text has to produce an exact message, as an exception from the field or as an
// error recorded when the focus leaves a box.
class TextCamp : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The table may outlive a test, so its rows are deleted and the single row put back; its
        // other columns start as null.
        Sql(QStringLiteral("create table if not exists public.text_camp(id integer primary key, salariu numeric(15,2), "
                           "procent double precision, ore integer, data date);"
                           "delete from public.text_camp; insert into public.text_camp(id) values (1)"));
        table.Connection = &db;
        table.SetTableName(QStringLiteral("public.text_camp"));
        table.Open();
        // The label a window gives a column; the others keep their names.
        table.FieldByName(QStringLiteral("salariu")).DisplayLabel = QStringLiteral("Salariu");
        source.SetDataSet(&table);
    }

    // The cast shows a value as its column type writes it: -0.5 in numeric(15,2) reads "-0.50",
    // while a double precision 0.75 stays "0.75". A null becomes "<null>", distinct from an empty
    // text. The column name is pasted into the SQL, so pass only plain column names.
    QString Stored(const QString& column)
    {
        return Scalar(QStringLiteral("select coalesce(%1::text, '<null>') from public.text_camp where id = 1").arg(column));
    }

    TZTable table;
    TDataSource source;
};

TEST_F(TextCamp, ACommaOrAPointMakeTheSameNumber)
{
    // The cases share one row and run in order. The last one finds -0.50 in salariu, so reading
    // null proves that an empty text cleared the value.
    struct Caz { const char* coloana; const char* tastat; const char* stocat; } cazuri[] = {
        {"salariu", "1234,56", "1234.56"},
        {"salariu", "1234.56", "1234.56"},
        {"salariu", " -0,5 ", "-0.50"},
        {"procent", "0,75", "0.75"},
        {"procent", "12", "12"},
        {"ore", "8", "8"},
        {"salariu", "", "<null>"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.coloana) + " <- " + c.tastat);
        table.Edit();
        table.FieldByName(QString::fromLatin1(c.coloana)).SetText(QString::fromLatin1(c.tastat));
        table.Post();
        EXPECT_EQ(Stored(QString::fromLatin1(c.coloana)), QString::fromLatin1(c.stocat));
    }
}

TEST_F(TextCamp, ATextTheFieldCannotTakeIsRefusedNamingTheField)
{
    // This update bypasses the dataset, hence the Refresh before editing. The values are also what
    // must still be stored after the refusals.
    Sql(QStringLiteral("update public.text_camp set salariu = 10, procent = 1, ore = 2, data = '2012-01-31'"));
    table.Refresh();
    // A comma and a point together are refused, as are two commas; "7,5" fails only because ore is
    // an integer, and 31/2/2012 because February has no such day.
    struct Caz { const char* coloana; const char* tastat; const char* mesaj; } cazuri[] = {
        {"salariu", "abc", "Valoarea \"abc\" nu este un numar valid pentru campul \"Salariu\""},
        {"salariu", "1.234,56", "Valoarea \"1.234,56\" nu este un numar valid pentru campul \"Salariu\""},
        {"procent", "1,2,3", "Valoarea \"1,2,3\" nu este un numar valid pentru campul \"procent\""},
        {"ore", "7,5", "Valoarea \"7,5\" nu este un numar intreg valid pentru campul \"ore\""},
        {"data", "31/2/2012", "Valoarea \"31/2/2012\" nu este o data valida (zi/luna/an, de exemplu 31/01/2012) "
                              "pentru campul \"data\""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.coloana) + " <- " + c.tastat);
        table.Edit();
        try {
            table.FieldByName(QString::fromLatin1(c.coloana)).SetText(QString::fromLatin1(c.tastat));
            // Records the failure without leaving the loop, so Cancel still ends this edit before
            // the next case.
            ADD_FAILURE() << "taken";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, QString::fromUtf8(c.mesaj));
        }
        table.Cancel();
    }
    EXPECT_EQ(Stored(QStringLiteral("salariu")), QStringLiteral("10.00"));
    EXPECT_EQ(Stored(QStringLiteral("ore")), QStringLiteral("2"));
}

TEST_F(TextCamp, AnEditTakesTheDecimalCommaAndReportsWhatItCannotTake)
{
    ActiveWindow win;
    ErrorRecorder errors;
    auto* salariu = new TDBEdit(&win.form);
    salariu->SetDataSource(&source);
    salariu->SetDataField(QStringLiteral("salariu"));
    auto* ore = new TDBEdit(&win.form);
    ore->SetDataSource(&source);
    ore->SetDataField(QStringLiteral("ore"));
    // No layout places these boxes, so the second is moved down to keep it off the first.
    ore->move(0, 40);
    win.Show();

    Focus(salariu);
    salariu->selectAll();
    Type(QStringLiteral("2500,75"));
    // Leaving the box comes before the Post, and must raise no error for a decimal comma.
    Focus(ore);
    EXPECT_EQ(errors.shown, QStringList());
    table.Post();
    EXPECT_EQ(Stored(QStringLiteral("salariu")), QStringLiteral("2500.75"));

    Focus(salariu);
    salariu->selectAll();
    Type(QStringLiteral("doua mii"));
    Focus(ore);
    // Focus(ore) returns once ore has the focus; the refusal sends it back afterwards, so this
    // second wait is needed.
    WaitUntil([&] { return Focused() == salariu; });
    EXPECT_EQ(errors.shown,
              QStringList{QStringLiteral("Valoarea \"doua mii\" nu este un numar valid pentru campul \"Salariu\"")});
    EXPECT_EQ(Focused(), salariu);  // kept for correction
    EXPECT_EQ(salariu->text(), QStringLiteral("doua mii"));
    salariu->Reset();
    table.Cancel();
    EXPECT_EQ(Stored(QStringLiteral("salariu")), QStringLiteral("2500.75"));
}

// A box refuses what it cannot take naming the field as the clerk sees it
// (the label beside it, in a grid of labels or a form), whatever the
// column is called, and a date says how it is written.
TEST_F(TextCamp, ABoxNamesTheFieldByItsLabelAndADateByItsForm)
{
    ActiveWindow win;
    ErrorRecorder errors;
    auto* grila = new QGridLayout;
    auto* forma = new QFormLayout;
    auto* v = new QVBoxLayout(&win.form);
    v->addLayout(grila);
    v->addLayout(forma);
    // Each box is a child of the form, which owns it; the layouts only place it.
    auto camp = [&](const char* coloana) {
        auto* e = new TDBEdit(&win.form);
        e->SetDataSource(&source);
        e->SetDataField(QString::fromLatin1(coloana));
        return e;
    };
    // A label and its box in a grid, as the record panels lay them out.
    TDBEdit* data = camp("data");
    auto* eticheta = new QLabel(QStringLiteral("Data angajarii"), &win.form);
    eticheta->setBuddy(data);
    grila->addWidget(eticheta, 0, 0);
    grila->addWidget(data, 0, 1);
    // A row of a form: its label without a buddy.
    TDBEdit* ore = camp("ore");
    // The expected message says "Ore lucrate": the colon of the label is left out.
    forma->addRow(QStringLiteral("Ore lucrate:"), ore);
    TDBEdit* procent = camp("procent");
    v->addWidget(procent);
    win.Show();
    struct Caz {
        TDBEdit* e;
        const char* tastat;
        const char* mesaj;
    } cazuri[] = {
        {data, "31.13.2012",
         "Valoarea \"31.13.2012\" nu este o data valida (zi/luna/an, de exemplu 31/01/2012) pentru campul \"Data "
         "angajarii\""},
        {ore, "opt", "Valoarea \"opt\" nu este un numar intreg valid pentru campul \"Ore lucrate\""},
        // No label at all: the column.
        {procent, "x", "Valoarea \"x\" nu este un numar valid pentru campul \"procent\""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.tastat);
        // The whole list is compared below, so messages from the previous case must go first.
        errors.shown.clear();
        Focus(c.e);
        c.e->selectAll();
        Type(QString::fromLatin1(c.tastat));
        // The focus must move to a different box for the text to be checked: data and ore hand it
        // to procent, and procent to data.
        Focus(c.e == procent ? data : procent);
        WaitUntil([&] { return !errors.shown.isEmpty(); });
        EXPECT_EQ(errors.shown, QStringList{QString::fromLatin1(c.mesaj)});
        EXPECT_EQ(c.e->text(), QString::fromLatin1(c.tastat));
        // Drops the refused text, so that the next change of focus does not meet it again.
        c.e->Reset();
    }
    table.Cancel();
}
