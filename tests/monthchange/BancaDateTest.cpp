// The backup archive and its restore against the real server, as a clerk:
// the round trip into the same and into another company, the refusals that
// change nothing, a connection lost half way, and the failures of the dump.
#include "BancaDateFixture.h"
#include "tests/support/Asteapta.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace banca_test;

namespace {

QString Schema2(testsupport::PgConn& pg) { return pg.scalar(QStringLiteral("select public.firma_noua(1, 2011)")); }

// The bzip2 command's standard output (it must end well).
QByteArray Bzip2Comanda(const QStringList& argumente)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("bzip2")), argumente);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(testsupport::WaitDeadlineMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

}  // namespace

TEST(NumeArhiva, TheCompanyNameCannotLeaveTheFolder)
{
    struct Caz {
        const char* firma;
        int luna, anul;
        const char* nume;
    } cazuri[] = {
        {"ALFA SRL", 3, 2012, "salarizare-ALFA SRL-03-2012.kelbo"},
        {"../../etc/x", 12, 2011, "salarizare-.._.._etc_x-12-2011.kelbo"},
        {"A\\B\tC\nD", 1, 2013, "salarizare-A_B_C_D-01-2013.kelbo"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(monthchange::NumeArhiva(QString::fromUtf8(c.firma), c.luna, c.anul), QString::fromUtf8(c.nume));
}

TEST(AntetArhiva, QuotesAndBackslashesAreDoubledAndAnEmptyValueIsEmptyQuotes)
{
    QStringList v;
    for (int i = 0; i < 33; ++i)
        v << QStringLiteral("v%1").arg(i);
    v[0] = QStringLiteral("ALFA 'X' SRL");
    v[1] = QStringLiteral("C:\\dir");
    v[12] = QString();  // email
    const QByteArray a = monthchange::AntetArhiva(QStringLiteral("salarii0002"), v);
    const QList<QByteArray> linii = a.split('\n');
    ASSERT_EQ(linii.size(), 3);
    EXPECT_EQ(linii[0], "--salarii0002\r");
    EXPECT_TRUE(linii[1].startsWith("update scheme_salarii set numefirma ='ALFA ''X'' SRL', directorgeneral = "
                                    "'C:\\\\dir', contabilsef = 'v2'"));
    EXPECT_TRUE(linii[1].contains(", email = '', localitate = 'v13'"));
    EXPECT_TRUE(linii[1].endsWith(", prefix = 'v31', sufix = 'v32' where id = \r"));
    EXPECT_EQ(linii[2], "--");
}

TEST_F(BancaDateDb, ACompanyComesBackRowForRowIntoItselfAndIntoAnother)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    ASSERT_TRUE(inainte.contains(QStringLiteral("personal=3:")));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());

    // Line 1 the schema, line 2 the company row, line 3 the dump.
    const QByteArray text = Decomprima(arhiva);
    EXPECT_TRUE(text.startsWith("--salarii0001\r\nupdate scheme_salarii set numefirma ='ALFA ''X'' \\\\SRL\\\\\\\\ "));
    const QList<QByteArray> linii = text.left(20000).split('\n');
    EXPECT_TRUE(linii[1].endsWith("' where id = \r"));
    EXPECT_TRUE(linii[2].startsWith("--"));
    EXPECT_FALSE(text.contains("pg_dump:"));  // nothing of standard error
    // The three rows of a table in one INSERT, one row a line.
    EXPECT_TRUE(text.contains("INSERT INTO salarii0001.sectii (id, denumire"));
    EXPECT_TRUE(text.contains("VALUES\n\t(1007, "));
    EXPECT_TRUE(text.contains("),\n\t(2007, "));

    // Changed after the backup: rows gone, rows added, the company row.
    pg->exec("delete from salarii0001.personal where id = 1007; insert into salarii0001.sectii(denumire) values "
             "('NOUA'); update scheme_salarii set numefirma = 'ALTA', luna = 7 where nume = 'salarii0001'");
    ASSERT_NE(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    const int id1 = IdFirma(QStringLiteral("salarii0001"));
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(r.luna, 3);
    EXPECT_EQ(r.anul, 2012);
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    EXPECT_EQ(IdFirma(QStringLiteral("salarii0001")), id1);
    EXPECT_EQ(pg->scalar("select numefirma || '|' || email || '|' || strada from scheme_salarii where nume = "
                         "'salarii0001'"),
              QString::fromUtf8("ALFA 'X' \\SRL\\\\ Ș||Str. C:\\Temp\\nou"));

    // Into another company: its id kept, its tables the same row for row
    // (the schema's name inside the data not rewritten).
    const QString s2 = Schema2(*pg);
    const int id2 = IdFirma(s2);
    const monthchange::RezultatRestaurare r2 = Restaureaza(arhiva, s2);
    ASSERT_TRUE(r2.reusit) << r2.mesaj.toStdString();
    EXPECT_EQ(Amprenta(*pg, s2), inainte);
    EXPECT_EQ(IdFirma(s2), id2);
    EXPECT_EQ(pg->scalar(QStringLiteral("select count(*) from %1.personal where prenume like '%salarii0001.personal%'")
                             .arg(s2)),
              QStringLiteral("1"));
    // A new row takes the next number after the archive's sequence (3012).
    EXPECT_EQ(pg->scalar(QStringLiteral("insert into %1.sectii(denumire) values ('X') returning id").arg(s2)),
              QStringLiteral("3013"));
}

TEST_F(BancaDateDb, AnArchiveOfAnotherCompanyKeepsTheTargetsIdAndName)
{
    // A backup of the second company restored into the first.
    const QString s2 = Schema2(*pg);
    pg->exec(QStringLiteral("insert into %1.sectii(id, denumire) values (5, 'DIN A DOUA'); "
                            "update scheme_salarii set numefirma = 'BETA' where nume = '%1'")
                 .arg(s2));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("beta.kelbo"));
    ASSERT_EQ(Salveaza(arhiva, s2), QString());
    const int id1 = IdFirma(QStringLiteral("salarii0001"));
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(pg->scalar("select string_agg(id || ' ' || denumire, ',') from salarii0001.sectii"),
              QStringLiteral("5 DIN A DOUA"));
    EXPECT_EQ(pg->scalar(QStringLiteral("select id || ' ' || nume || ' ' || numefirma || ' ' || luna || ' ' || anul "
                                        "from scheme_salarii where id = %1")
                             .arg(id1)),
              QStringLiteral("%1 salarii0001 BETA 1 2011").arg(id1));
    EXPECT_EQ(pg->scalar(QStringLiteral("select numefirma from scheme_salarii where nume = '%1'").arg(s2)),
              QStringLiteral("BETA"));
}

TEST_F(BancaDateDb, AnArchiveThatIsNotWholeOrHoldsOtherStatementsChangesNothing)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    const QString bun = dir.file(QStringLiteral("bun.kelbo"));
    ASSERT_EQ(Salveaza(bun), QString());
    const QByteArray text = Decomprima(bun);
    const QByteArray arhivaBuna = testsupport::ReadFile(bun);
    // The company as it stands now, different from the archive's.
    pg->exec("delete from salarii0001.sectii where id = 2007; update scheme_salarii set luna = 9 where nume = "
             "'salarii0001'");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));

    // Before the first INSERT line of sectii, a line of the case's text.
    const qsizetype dupa = text.indexOf("INSERT INTO salarii0001.sectii ");
    auto cuLinie = [&](const QByteArray& linie) { return text.left(dupa) + linie + '\n' + text.mid(dupa); };
    QByteArray corupt = arhivaBuna;
    corupt[corupt.size() / 2] = char(corupt[corupt.size() / 2] ^ 0x55);
    corupt[corupt.size() / 2 + 1] = char(corupt[corupt.size() / 2 + 1] ^ 0x55);
    struct Caz {
        const char* nume;
        QByteArray arhiva;  // compressed as it stands
        QByteArray text;    // compressed here
        const char* mesaj;  // the start of the refusal
    } cazuri[] = {
        {"truncated archive", arhivaBuna.left(arhivaBuna.size() * 2 / 3), {}, "Baza de date este corupta !"},
        {"corrupt bzip2", corupt, {}, "Baza de date este corupta !"},
        {"text cut short", {}, text.left(text.size() * 2 / 3), "Baza  de date este corupta!!"},
        {"not an archive", {}, "--salarii0001\r\nceva\r\n", "Baza  de date este corupta!!"},
        {"DROP", {}, cuLinie("DROP TABLE salarii0001.personal;"), "Linia "},
        {"UPDATE", {}, cuLinie("UPDATE salarii0001.salarizare SET tarifar = 0;"), "Linia "},
        {"COPY PROGRAM", {}, cuLinie("COPY salarii0001.sectii FROM PROGRAM 'touch /tmp/x';"), "Linia "},
        {"a second statement", {},
         cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES (9, 'a'); DELETE FROM salarii0001.personal;"),
         "Linia "},
        {"a call", {}, cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES (9, pg_sleep(1)::text);"),
         "Linia "},
        {"public table", {}, cuLinie("INSERT INTO public.scheme_salarii (id, nume) VALUES (99, 'x');"),
         "Linia "},
        {"a table the company lacks", {}, cuLinie("INSERT INTO salarii0001.alta (id) VALUES (1);"),
         "Arhiva are tabela alta"},
        {"a column the company lacks", {}, cuLinie("INSERT INTO salarii0001.sectii (id, culoare) VALUES (9, 'r');"),
         "Arhiva are coloana sectii.culoare"},
        {"a foreign sequence", {}, cuLinie("SELECT pg_catalog.setval('public.scheme_salarii_id_seq', 1, true);"),
         "Linia "},
        {"strings read otherwise", {}, cuLinie("SET standard_conforming_strings = off;"), "Linia "},
        // INSERTs of several rows: a call in a later row, a statement after
        // the last row, a row short of a value.
        {"a call in the second row", {},
         cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a'),\n\t(10, pg_sleep(1)::text);"),
         "Linia "},
        {"a statement after the rows", {},
         cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a'),\n\t(10, 'b'); DELETE FROM "
                 "salarii0001.personal;"),
         "Linia "},
        {"a row short of a value", {},
         cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a'),\n\t(10);"), "Linia "},
    };
    int k = 0;
    for (const Caz& c : cazuri) {
        const QString cale = dir.file(QStringLiteral("caz%1.kelbo").arg(k++));
        if (c.text.isEmpty())
            testsupport::WriteFile(cale, c.arhiva);
        else
            Comprima(c.text, cale);
        const monthchange::RezultatRestaurare r = Restaureaza(cale);
        EXPECT_FALSE(r.reusit) << c.nume;
        EXPECT_TRUE(r.refuzata) << c.nume;
        EXPECT_TRUE(r.mesaj.startsWith(QString::fromUtf8(c.mesaj))) << c.nume << ": " << r.mesaj.toStdString();
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte) << c.nume;
    }
    // The line is named by its number.
    Comprima(cuLinie("DROP TABLE salarii0001.personal;"), dir.file(QStringLiteral("drop.kelbo")));
    const int linie = int(text.left(dupa).count('\n')) + 1;
    EXPECT_TRUE(Restaureaza(dir.file(QStringLiteral("drop.kelbo")))
                    .mesaj.startsWith(QStringLiteral("Linia %1 a arhivei nu este permisa: DROP TABLE").arg(linie)));
    // In an INSERT of several rows, the line of the row (a quoted line break
    // in the first row: the bad row is three lines below the INSERT), and
    // the lines after it still counted.
    Comprima(cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a\nb'),\n\t(10, now());"),
             dir.file(QStringLiteral("rand.kelbo")));
    EXPECT_EQ(Restaureaza(dir.file(QStringLiteral("rand.kelbo"))).mesaj,
              QStringLiteral("Linia %1 a arhivei nu este permisa: (10, now());").arg(linie + 3));
    Comprima(cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a\nb'),\n\t(10, 'c');\nDROP "
                     "TABLE salarii0001.personal;"),
             dir.file(QStringLiteral("dupa.kelbo")));
    EXPECT_TRUE(Restaureaza(dir.file(QStringLiteral("dupa.kelbo")))
                    .mesaj.startsWith(QStringLiteral("Linia %1 a arhivei nu este permisa: DROP TABLE").arg(linie + 4)));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
}

// Archives written before the rows went a thousand to an INSERT (one row
// each) restore as they did.
TEST_F(BancaDateDb, AnArchiveOfOneRowInsertsStillRestores)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    testsupport::TempWorkDir dir;
    // pg_dump as the earlier backup ran it: without --rows-per-insert.
    const QString vechi = dir.file(QStringLiteral("pg_dump_vechi"));
    testsupport::WriteFile(vechi, ("#!/bin/sh\nfor a; do shift; case \"$a\" in --rows-per-insert=*) ;; *) set -- \"$@\" "
                                   "\"$a\";; esac; done\nexec '" +
                                   QStandardPaths::findExecutable("pg_dump") + "' \"$@\"\n")
                                      .toUtf8());
    QFile::setPermissions(vechi, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString arhiva = dir.file(QStringLiteral("vechi.kelbo"));
    ASSERT_EQ(monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma(QStringLiteral("salarii0001")),
                                       Dump(vechi), arhiva, *bz),
              QString());
    const QByteArray text = Decomprima(arhiva);
    EXPECT_TRUE(text.contains("INSERT INTO salarii0001.sectii (id, denumire"));
    EXPECT_FALSE(text.contains("VALUES\n"));
    pg->exec("delete from salarii0001.personal where id = 1007; update scheme_salarii set luna = 7 where nume = "
             "'salarii0001'");
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
}

TEST_F(BancaDateDb, AConnectionKilledHalfWayLeavesTheCompanyAsItWas)
{
    // Enough rows for several requests (each about 4 MB).
    pg->exec("insert into salarii0001.personal(id, nume, prenume, strada) select g, 'NUME' || g, 'P', "
             "repeat('x', 2000) from generate_series(1, 6000) g");
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("mare.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    // About 12 MB of text: pieces compressed apart, one bzip2 stream each
    // (a stream header and its first block's mark), which the bzip2 command
    // tests and reads whole.
    const QByteArray comprimat = testsupport::ReadFile(arhiva);
    EXPECT_GE(comprimat.count(QByteArray("BZh") + char('0' + bz->BlockSize()) + "\x31\x41\x59\x26\x53\x59"), 3);
    EXPECT_EQ(Bzip2Comanda({QStringLiteral("-t"), arhiva}), QByteArray());
    EXPECT_EQ(Bzip2Comanda({QStringLiteral("-dc"), arhiva}), Decomprima(arhiva));
    pg->exec("delete from salarii0001.personal where id > 10; update scheme_salarii set luna = 9 where nume = "
             "'salarii0001'");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    int apeluri = 0;
    const int pid = PQbackendPID(db->Handle());
    testsupport::PgConn altul(DatabaseName());
    const monthchange::RezultatRestaurare r =
        Restaureaza(arhiva, QStringLiteral("salarii0001"), [&](qint64 facut, qint64 total) {
            if (++apeluri == 1 && facut < total)
                altul.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        });
    EXPECT_FALSE(r.reusit);
    EXPECT_FALSE(r.refuzata);
    EXPECT_TRUE(r.mesaj.startsWith(QStringLiteral("Eroare !!!!"))) << r.mesaj.toStdString();
    EXPECT_FALSE(r.mesaj.contains(QStringLiteral("NUME")));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    // The connection is usable again.
    EXPECT_EQ(QByteArray(PQgetvalue(db->Execute(QStringLiteral("select count(*) from salarii0001.personal")).get(), 0, 0)),
              "10");
}

TEST_F(BancaDateDb, AFailedDumpLeavesNoArchiveAndKeepsAnEarlierOne)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    testsupport::WriteFile(arhiva, "ARHIVA VECHE");
    // Fake dump tools: one fails, one ends well but writes half a dump.
    const QString esuat = dir.file(QStringLiteral("pg_dump_esuat"));
    testsupport::WriteFile(esuat, "#!/bin/sh\necho 'INSERT INTO x VALUES (1);'\necho 'pg_dump: error: no password' >&2\n"
                                  "exit 1\n");
    const QString jumatate = dir.file(QStringLiteral("pg_dump_jumatate"));
    testsupport::WriteFile(jumatate, "#!/bin/sh\necho '-- PostgreSQL database dump'\necho \"$PGPASSWORD\" > "
                                     "\"$(dirname \"$0\")/parola\"\necho \"$@\" > \"$(dirname \"$0\")/argv\"\nexit 0\n");
    for (const QString& s : {esuat, jumatate})
        QFile::setPermissions(s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Caz {
        QString program;
        const char* mesaj;
    } cazuri[] = {
        {dir.file(QStringLiteral("lipsa")), "Programul "},
        {QStringLiteral("pg_dump"), "Programul pg_dump \"pg_dump\" nu este dat cu calea completa"},
        {esuat, "Programul "},
        {jumatate, "Programul "},
    };
    for (const Caz& c : cazuri) {
        const QString e = monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma("salarii0001"),
                                                   Dump(c.program), arhiva, *bz);
        EXPECT_TRUE(e.startsWith(QString::fromUtf8(c.mesaj))) << e.toStdString();
        EXPECT_EQ(testsupport::ReadFile(arhiva), QByteArray("ARHIVA VECHE")) << c.program.toStdString();
    }
    EXPECT_TRUE(monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma("salarii0001"), Dump(esuat),
                                         arhiva, *bz)
                    .contains(QStringLiteral("pg_dump: error: no password")));
    // The password only in the child's environment, never among its arguments.
    EXPECT_EQ(testsupport::ReadFile(dir.file(QStringLiteral("parola"))), QByteArray("parola functionar\n"));
    const QByteArray argv = testsupport::ReadFile(dir.file(QStringLiteral("argv")));
    EXPECT_FALSE(argv.contains("parola"));
    EXPECT_TRUE(argv.contains("--data-only --column-inserts --rows-per-insert=1000 --no-owner --no-password "
                              "--encoding=UTF8 --schema=salarii0001"));
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.kelbo*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("firma.kelbo")});
}

// A server that stops under the dump is told in the program's words, not in
// pg_dump's.
TEST_F(BancaDateDb, AServerLostUnderTheDumpIsToldInRomanian)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    const QString oprit = dir.file(QStringLiteral("pg_dump_oprit"));
    testsupport::WriteFile(oprit, "#!/bin/sh\necho 'pg_dump: error: query failed: server closed the connection "
                                  "unexpectedly' >&2\nprintf '\\tThis probably means the server terminated abnormally\\n' "
                                  ">&2\nexit 1\n");
    QFile::setPermissions(oprit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString e = monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma("salarii0001"), Dump(oprit),
                                               arhiva, *bz);
    EXPECT_TRUE(e.endsWith(QString::fromLatin1(kServerIndisponibil))) << e.toStdString();
    EXPECT_FALSE(e.contains(QStringLiteral("server closed"))) << e.toStdString();
    EXPECT_FALSE(QFile::exists(arhiva));
}
