#pragma once
// The data modules of the program over the suite's database: a working
// folder with a salarii.xml, dm, extra_dm and dmFluturas created as the
// start-up creates them, and the connection opened.
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "shell/Legare.h"
#include "shell/udm.h"
#include "shell/udmFluturas.h"
#include "shell/uextra_dm.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"
#include "tests/shell/SesiuneRol.h"

#include <memory>

class ShellDb : public testsupport::DbPerTest {
protected:
    void SetUp() override
    {
        DbPerTest::SetUp();
        work = std::make_unique<testsupport::TempWorkDir>();
        testsupport::WriteFile(work->file("salarii.xml"),
                               "<setari><aplicatie/><aspect><culori><fundal valoare=\"16777215\"/>"
                               "<alpha valoare=\"255\"/></culori></aspect><informatiiutilizator>"
                               "<gazda valoare=\"\"/><port valoare=\"0\"/><utilizator valoare=\"\"/>"
                               "<protocol valoare=\"postgresql-8.1\"/><bazadedate valoare=\"\"/>"
                               "</informatiiutilizator><sql><scheme/></sql></setari>");
        new Tdm(nullptr);
        new Textra_dm(nullptr);
        new TdmFluturas(nullptr);
        dm->db->Database = DatabaseName();
        dm->db->Connect();
        pg = std::make_unique<testsupport::PgConn>(DatabaseName());
    }

    void TearDown() override
    {
        delete dmFluturas;
        delete extra_dm;
        delete dm;
        pg.reset();
        work.reset();
        DbPerTest::TearDown();
    }

    // The data modules made again, as a new start of the program makes
    // them, over the database `baza` (not connected yet).
    void ModuleNoi(const QString& baza)
    {
        delete dmFluturas;
        delete extra_dm;
        delete dm;
        new Tdm(nullptr);
        new Textra_dm(nullptr);
        new TdmFluturas(nullptr);
        dm->db->Database = baza;
    }

    // Positions tMonitor on the company with that schema name.
    void Firma(const QString& schema)
    {
        if (!dm->tMonitor->Active())
            dm->tMonitor->Open();
        dm->tMonitor->Refresh();
        ASSERT_TRUE(dm->tMonitor->Locate(QStringLiteral("nume"), {schema})) << schema.toStdString();
    }

    // The program connected again as a user's role, with his rights, and
    // salarii0001 chosen again as the chooser does.
    void AlegeFirmaCa(const QString& rol, const QString& parola)
    {
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, rol, parola));
        Firma(QStringLiteral("salarii0001"));
        ASSERT_TRUE(AlegeFirma());
    }

    // A second company, made with the program's script and belonging to
    // the schemas' owner, as the chooser makes one.
    void FirmaNoua(const QString& schema, int luna, int anul)
    {
        const int id = schema.mid(7).toInt();
        pg->exec(QStringLiteral("insert into scheme_salarii(id, nume, numefirma, luna, anul) values (%1, '%2', 'Firma %1', %3, %4)")
                     .arg(id)
                     .arg(schema)
                     .arg(luna)
                     .arg(anul));
        const QString script = testsupport::DbScript(QStringLiteral("company.sql"));
        pg->exec(QStringLiteral("SET ROLE ") + QuoteIdent(testsupport::OwnerRoleOf(*pg)));
        pg->exec(QString(script).replace(QStringLiteral(":schema"), schema));
        pg->exec(QStringLiteral("RESET ROLE"));
    }

    std::unique_ptr<testsupport::TempWorkDir> work;
    std::unique_ptr<testsupport::PgConn> pg;
};
