#pragma once
// The month change run straight on a connection of its own (no window, no
// data module), over a fresh copy of the template company per test; rows
// are set up and read back in SQL.
#include "monthchange/DeschidereLuna.h"
#include "platform/db/ZConnection.h"
#include "tests/support/PgTest.h"

#include <QStringList>
#include <memory>

// The company in that month, with the month's parameters row: 21 working
// days, the rates of 2012 and `extra` ("pastrareavans = true").
inline void PuneLuna(testsupport::PgConn& pg, int luna, int anul, const QString& extra = {})
{
    pg.exec(QStringLiteral("update scheme_salarii set luna = %1, anul = %2 where nume = 'salarii0001';"
                           "insert into salarii0001.parametri(luna, anul, zilelucratoare, salminim, salmediu, "
                           "procentsomajangajat, procentcasangajat, procentcassangajat, procentimpozit, "
                           "deducerepersonala, tipsalarizare) values (%1, %2, 21, 700, 2117, 0.5, 10.5, 5.5, 16, "
                           "250, 0)")
                .arg(luna)
                .arg(anul));
    if (!extra.isEmpty())
        pg.exec(QStringLiteral("update salarii0001.parametri set %1 where luna = %2 and anul = %3")
                    .arg(extra)
                    .arg(luna)
                    .arg(anul));
}

class LunaDb : public testsupport::DbPerTest {
protected:
    void SetUp() override
    {
        DbPerTest::SetUp();
        pg = std::make_unique<testsupport::PgConn>(DatabaseName());
        db = std::make_unique<TZConnection>();
        db->Database = DatabaseName();
        db->Connect();
        db->SetSessionParameter(QStringLiteral("search_path"), QStringLiteral("salarii0001, public"));
    }

    void TearDown() override
    {
        db.reset();
        pg.reset();
        DbPerTest::TearDown();
    }

    void Luna(int luna, int anul, const QString& extra = {}) { PuneLuna(*pg, luna, anul, extra); }

    // The request of the workstation that works in the company's month.
    monthchange::CerereDeschidere Cerere()
    {
        monthchange::CerereDeschidere c;
        c.schema = QStringLiteral("salarii0001");
        const QList<QStringList> r = pg->rows("select id, luna, anul from scheme_salarii where nume = 'salarii0001'");
        c.idFirma = r[0][0].toInt();
        c.lunaInchisa = r[0][1].toInt();
        c.anulInchis = r[0][2].toInt();
        c.initializarePontaj = true;
        c.trelmax = false;
        return c;
    }

    monthchange::RezultatDeschidere Deschide() { return Deschide(Cerere()); }
    monthchange::RezultatDeschidere Deschide(const monthchange::CerereDeschidere& c)
    {
        return monthchange::DeschidereLuna(*db, c).Ruleaza();
    }

    QString Val(const QString& sql) { return pg->scalar(sql); }

    // The columns of the rows a query gives, "a b c" a row, rows joined by ";".
    QString Randuri(const QString& sql)
    {
        QStringList r;
        for (const QStringList& rand : pg->rows(sql))
            r << rand.join(u' ');
        return r.join(u';');
    }

    // Every table of the company and the company's row, each as the digest
    // of its rows in a fixed order: what a dump of the data would hold
    // (sequences left out: a number drawn is not given back by a rollback).
    QString Amprenta()
    {
        QStringList a;
        for (const QStringList& t : pg->rows("select tablename from pg_tables where schemaname = 'salarii0001' "
                                             "order by tablename"))
            a << t[0] + u'=' +
                     Val(QStringLiteral("select count(*) || ':' || coalesce(md5(string_agg(x::text, '|' order by "
                                        "x::text)), '') from salarii0001.%1 x")
                             .arg(t[0]));
        a << Val("select x::text from scheme_salarii x where nume = 'salarii0001'");
        return a.join(u'\n');
    }

    std::unique_ptr<testsupport::PgConn> pg;
    std::unique_ptr<TZConnection> db;
};
