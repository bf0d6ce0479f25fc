#pragma once
// A connection to the suite's own copy of the template database, and direct
// libpq access for setting rows up and checking them behind the datasets.
#include "platform/db/DataSet.h"
#include "platform/db/ZConnection.h"
#include "tests/support/PgTest.h"

#include <memory>

class DbFixture : public testsupport::DbSuite {
protected:
    void SetUp() override
    {
        db.Database = DatabaseName();
        db.Connect();
        pg = std::make_unique<testsupport::PgConn>(DatabaseName());
    }

    // Runs statements directly (as another user of the database would).
    void Sql(const QString& sql) { pg->exec(sql); }
    QString Scalar(const QString& sql) { return pg->scalar(sql); }
    QList<QStringList> Rows(const QString& sql) { return pg->rows(sql); }

    // The values of one field over the dataset's visible records, in order.
    static QStringList Column(TDataSet& ds, const QString& field)
    {
        QStringList out;
        const TBookmark here = ds.GetBookmark();
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next())
            out << (ds.FieldByName(field).IsNull() ? QStringLiteral("<null>") : ds.FieldByName(field).AsString());
        if (ds.BookmarkValid(here))
            ds.GotoBookmark(here);
        ds.EnableControls();
        return out;
    }

    TZConnection db;
    std::unique_ptr<testsupport::PgConn> pg;
};
