// The backup archive and its restore against the real server, as a clerk:
// the round trip into the same and into another company, the refusals that
// change nothing, a connection lost half way, and the failures of the dump.
#include "BancaDateFixture.h"
#include "monthchange/ListaArhiva.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/Asteapta.h"
#include "tests/support/DubluriChei.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

using namespace banca_test;

namespace {

QString Schema2(testsupport::PgConn& pg) { return pg.scalar(QStringLiteral("select public.firma_noua(1, 2011)")); }

// What the restore tells of a company's two deduction lines whose deduction
// the archive does not hold (the server's words).
const QString kLiniiFaraRetinere = QStringLiteral(
    "Firma cu schema salarii0001 are 2 linii de retineri ale unor retineri care nu mai exista (calculul nu le "
    "foloseste): raman asa cum sunt; fiecare linie scrisa de acum inainte are retinerea ei.");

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

// The lines of the COPY block of `tabel` in the archive's text, each with
// its line break.
QByteArrayList BlocCopy(const QByteArray& text, const QString& schema, const QString& tabel)
{
    const QByteArray antet = "\nCOPY " + schema.toUtf8() + '.' + tabel.toUtf8() + " (";
    qsizetype i = text.indexOf(antet);
    if (i < 0)
        return {};
    i = text.indexOf('\n', i + 1) + 1;
    QByteArrayList linii;
    for (;;) {
        const qsizetype j = text.indexOf('\n', i);
        const QByteArray l = text.mid(i, j - i + 1);
        if (l == "\\.\n")
            return linii;
        linii << l;
        i = j + 1;
    }
}

// The list at the end of an archive's text, its table lines sorted.
QStringList ListaDinText(const QByteArray& text)
{
    QStringList l;
    for (const QByteArray& linie : text.split('\n'))
        if (linie.startsWith("--kelbo tabela "))
            l << QString::fromUtf8(linie);
    l.sort();
    return l;
}

// The list as it must be: each table of the schema with the rows the
// server counts and the SHA-256 of its lines in the text.
QStringList ListaDupaServer(testsupport::PgConn& pg, const QByteArray& text, const QString& schema)
{
    QStringList l;
    for (const QStringList& t :
         pg.rows(QStringLiteral("select tablename from pg_tables where schemaname = $1"), {schema})) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QByteArray& linie : BlocCopy(text, schema, t[0]))
            h.addData(linie);
        l << QStringLiteral("--kelbo tabela \"%1\" %2 %3")
                 .arg(t[0], pg.scalar(QStringLiteral("select count(*) from %1.%2").arg(schema, t[0])),
                      QString::fromLatin1(h.result().toHex()));
    }
    l.sort();
    return l;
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

TEST(AntetArhiva, QuotesAndBackslashesAreDoubledAnEmptyValueIsEmptyQuotesAndNullIsNull)
{
    QList<std::optional<QString>> v;
    for (int i = 0; i < 33; ++i)
        v << QStringLiteral("v%1").arg(i);
    v[0] = QStringLiteral("ALFA 'X' SRL");
    v[1] = QStringLiteral("C:\\dir");
    v[12] = QString();  // email
    v[14] = std::nullopt;  // registrucomertului
    const QByteArray a = monthchange::AntetArhiva(QStringLiteral("salarii0002"), v);
    const QList<QByteArray> linii = a.split('\n');
    ASSERT_EQ(linii.size(), 3);
    EXPECT_EQ(linii[0], "--salarii0002\r");
    EXPECT_TRUE(linii[1].startsWith("update scheme_salarii set numefirma ='ALFA ''X'' SRL', directorgeneral = "
                                    "'C:\\\\dir', contabilsef = 'v2'"));
    EXPECT_TRUE(linii[1].contains(", email = '', localitate = 'v13', registrucomertului = NULL, cui = 'v15'"));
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
    // A NULL stays NULL (sufix has none).
    EXPECT_TRUE(linii[1].endsWith(", sufix = NULL where id = \r"));
    EXPECT_TRUE(linii[1].contains(", email = '', localitate = NULL, "));
    EXPECT_TRUE(linii[2].startsWith("--"));
    EXPECT_FALSE(text.contains("pg_dump:"));  // nothing of standard error
    // The three rows of a table in one COPY block, one row a line.
    EXPECT_TRUE(text.contains("\nCOPY salarii0001.sectii (id, denumire"));
    EXPECT_TRUE(text.contains("\n1007\t"));
    EXPECT_TRUE(text.contains("\n2007\trand 2\t"));
    // Last, the list of what it holds: every table of the company with its
    // rows as the server counts them and the SHA-256 of its lines, read
    // here from the text; every sequence with its value; and how many.
    EXPECT_EQ(ListaDinText(text), ListaDupaServer(*pg, text, QStringLiteral("salarii0001")));
    EXPECT_TRUE(text.contains("\n--kelbo secventa \"sectii_id_seq\" 3012 true\n"));
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("--kelbo sfarsit %1 %2\n")
            .arg(pg->scalar("select count(*) from pg_tables where schemaname = 'salarii0001'"),
                 pg->scalar("select count(*) from pg_sequences where schemaname = 'salarii0001'"))
            .toUtf8()));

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

// An archive of the time before the list (rows as INSERTs): every line
// still one of the dump's own, every statement whole.
TEST_F(BancaDateDb, AnArchiveThatIsNotWholeOrHoldsOtherStatementsChangesNothing)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    const QString bun = dir.file(QStringLiteral("bun.kelbo"));
    ArhivaVeche(bun);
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
    EXPECT_EQ(Restaureaza(dir.file(QStringLiteral("drop.kelbo"))).mesaj,
              QStringLiteral("Linia %1 a arhivei nu este permisa: o linie care incepe cu \"DROP\" nu este a unei "
                             "salvari.")
                  .arg(linie));
    // In an INSERT of several rows, the line of the row (a quoted line break
    // in the first row: the bad row is three lines below the INSERT), and
    // the lines after it still counted.
    Comprima(cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a\nb'),\n\t(10, now());"),
             dir.file(QStringLiteral("rand.kelbo")));
    EXPECT_EQ(Restaureaza(dir.file(QStringLiteral("rand.kelbo"))).mesaj,
              QStringLiteral("Linia %1 a arhivei nu este permisa: randul 2 al tabelei sectii nu este scris cum il "
                             "scrie o salvare.")
                  .arg(linie + 3));
    Comprima(cuLinie("INSERT INTO salarii0001.sectii (id, denumire) VALUES\n\t(9, 'a\nb'),\n\t(10, 'c');\nDROP "
                     "TABLE salarii0001.personal;"),
             dir.file(QStringLiteral("dupa.kelbo")));
    EXPECT_EQ(Restaureaza(dir.file(QStringLiteral("dupa.kelbo"))).mesaj,
              QStringLiteral("Linia %1 a arhivei nu este permisa: o linie care incepe cu \"DROP\" nu este a unei "
                             "salvari.")
                  .arg(linie + 4));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
}

// Without the bzip2 library the restore says so (not that the archive is
// corrupt) and touches neither the company nor its row.
TEST_F(BancaDateDb, WithoutTheBzip2LibraryTheRestoreSaysSoAndChangesNothing)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    pg->exec("delete from salarii0001.sectii where id = 2007");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));

    const auto loader = Tbzip2::LibraryLoader;
    Tbzip2::LibraryLoader = [] { return std::optional<TBzip2Api>(); };
    std::unique_ptr<Tbzip2> fara;
    {
        MessageScript mesaje;
        fara = std::make_unique<Tbzip2>(nullptr);
    }
    Tbzip2::LibraryLoader = loader;
    const monthchange::RezultatRestaurare r =
        monthchange::RestaureazaArhiva(*db, QStringLiteral("salarii0001"), IdFirma(QStringLiteral("salarii0001")),
                                       arhiva, *fara, {});
    EXPECT_FALSE(r.reusit);
    EXPECT_TRUE(r.refuzata);
    EXPECT_EQ(r.mesaj, QStringLiteral("Lipseste biblioteca bzip2 (libbz2) !!!"));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    // Nothing of the restore is left open on the clerk's connection.
    EXPECT_FALSE(db->InTransaction());
}

// Archives written before the rows went to COPY (one row an INSERT, or a
// thousand) restore as they did.
TEST_F(BancaDateDb, AnArchiveOfOneRowInsertsStillRestores)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    testsupport::TempWorkDir dir;
    for (const bool unRand : {true, false}) {
        SCOPED_TRACE(unRand);
        const QString arhiva = dir.file(QStringLiteral("vechi.kelbo"));
        ArhivaVeche(arhiva, unRand);
        const QByteArray text = Decomprima(arhiva);
        EXPECT_TRUE(text.contains("INSERT INTO salarii0001.sectii (id, denumire"));
        EXPECT_EQ(text.contains("VALUES\n"), !unRand);
        pg->exec("delete from salarii0001.personal where id = 1007; update scheme_salarii set luna = 7 where nume = "
                 "'salarii0001'");
        const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
        ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
        // Without the list it could not be checked whole: the clerk is told,
        // and of the company's two lines whose deduction it does not hold.
        EXPECT_EQ(r.avertisment, QStringLiteral("Arhiva a fost scrisa de o versiune mai veche a programului, fara "
                                                "lista continutului ei: s-a verificat doar ca are datele fiecarei "
                                                "tabele a firmei si ca fiecare bloc de date este incheiat. Nu s-a "
                                                "putut verifica ca arhiva este intreaga.\n") +
                                     kLiniiFaraRetinere);
    }
    // A new archive is checked whole: only the lines to tell.
    ASSERT_EQ(Salveaza(dir.file(QStringLiteral("nou.kelbo"))), QString());
    const monthchange::RezultatRestaurare r = Restaureaza(dir.file(QStringLiteral("nou.kelbo")));
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(r.avertisment, kLiniiFaraRetinere);
}

// An archive whose deduction lines name deductions it does not hold (an
// older version let a race leave them; the calculation passes them by):
// the restore keeps them as they are and tells the administrator, in the
// server's words, how many there are; a line written afterwards has its
// deduction.
TEST_F(BancaDateDb, AnArchivesLinesOfAGoneDeductionAreKeptAndTheAdministratorIsTold)
{
    pg->exec("alter table salarii0001.persoaneretineri drop constraint persoaneretineri_idretinere_fkey; "
             "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) "
             "values (1, 998, 1, 2012, 10), (1, 999, 1, 2012, 20)");
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("orfane.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(r.avertisment, kLiniiFaraRetinere);
    EXPECT_EQ(pg->scalar("select string_agg(idretinere || ' ' || suma, ',' order by idretinere) "
                         "from salarii0001.persoaneretineri where idretinere > 900"),
              QStringLiteral("998 10,999 20"));
    try {
        pg->exec("insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, suma) "
                 "values (1, 997, 1, 2012, 30)");
        ADD_FAILURE() << "a line of a deduction that is not there was written";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("persoaneretineri_idretinere_fkey")))
            << e.what();
    }
}

// An archive written by a release before the company's unique keys (its
// company without them, and without the table of the rows set aside),
// holding rows each key refuses (tests/support/DubluriChei.h), as the
// backups wrote it with its list and as they wrote it before the list
// (rows as INSERTs): restored through the archive's path as an
// administrator's login, into a company made now, it comes back whole. The
// rows a key refuses meet the rule of the upgrade step that made the key
// (the row the rest of the company agrees with stays, else the one added
// last, the message saying so, the others set aside with the rows that name
// them, a person without his employee number, a department or work team
// under a name of its own),
// named in the restore's outcome as the steps name them; the keys are
// those of a company made now. The company, and so the archive, in the
// month of those rows (9/2012), where each goes back.
TEST_F(BancaDateDb, AnArchiveOfAReleaseBeforeTheKeysRestoresSettingAsideTheRowsTheyRefuse)
{
    pg->exec(dubluri_chei::FaraChei(QStringLiteral("salarii0001")) +
             dubluri_chei::Randuri(QStringLiteral("salarii0001")) + dubluri_chei::InLuna(9));
    const QString fara = QStringLiteral("Arhiva a fost scrisa de o versiune mai veche a programului, fara lista "
                                        "continutului ei: s-a verificat doar ca are datele fiecarei tabele a firmei si "
                                        "ca fiecare bloc de date este incheiat. Nu s-a putut verifica ca arhiva este "
                                        "intreaga.\n");
    testsupport::TempWorkDir dir;
    for (const bool cuLista : {true, false}) {
        SCOPED_TRACE(cuLista);
        const QString arhiva = dir.file(cuLista ? QStringLiteral("cu_lista.kelbo") : QStringLiteral("fara_lista.kelbo"));
        if (cuLista)
            ASSERT_EQ(Salveaza(arhiva), QString());
        else
            ArhivaVeche(arhiva);
        EXPECT_FALSE(Decomprima(arhiva).contains("randuri_deoparte"));
        const QString s2 = Schema2(*pg);
        const QString chei = dubluri_chei::Chei(*pg, s2);
        const monthchange::RezultatRestaurare r = Restaureaza(arhiva, s2);
        ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
        EXPECT_EQ(r.avertisment, (cuLista ? QString() : fara) + dubluri_chei::SpusLaRestaurare(s2).join(u'\n'));
        EXPECT_EQ(dubluri_chei::Stare(*pg, s2), dubluri_chei::StareDupaChei());
        EXPECT_EQ(dubluri_chei::Chei(*pg, s2), chei);
    }
}

// An archive written before the keys whose month row and attendance rows
// hold the year and month 2147483647 (the largest integer), beside rows
// the keys refuse whose rule reads the company's last month: ALBU's and
// BALAN's employee number 7, ALBU's sheet twice in that month (40 shows
// his day 2 as 8 hours worked, 41 nothing) and his day 2 split twice (8,
// then 5). The restore compares the months without overflowing and brings
// every row back as the archive holds it: the last month of the month rows
// is that one, in which ALBU has his month row (he keeps the number). A
// split is the company's month's, which that month is not: no sheet of the
// company's month tells which sheet or split was meant, the ones added
// last stay (41, the split of 5), and the sheet of that month is no
// company's month's to rewrite. The sheet set aside is of a month the
// company has not opened: the message gives it no statement.
TEST_F(BancaDateDb, AnArchiveWhoseRowsHoldTheLargestMonthRestoresWhole)
{
    pg->exec(dubluri_chei::FaraChei(QStringLiteral("salarii0001")) +
             QStringLiteral(
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (1, 'ALBU', 'ANA', '7', 1), "
                 "(2, 'BALAN', 'ION', '7', 1);"
                 "insert into salarii0001.salarizare(id, idpers, luna, anul) values (10, 1, 2147483647, 2147483647);"
                 "insert into salarii0001.prezenta(id, idpers, idsect, luna, anul, causal_2, minute_2) values "
                 "(40, 1, 1, 2147483647, 2147483647, 'LUC', 8), (41, 1, 1, 2147483647, 2147483647, null, null);"
                 "insert into salarii0001.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8), (61, 1, 2, 5)"));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("luna_mare.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const QString s2 = Schema2(*pg);
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva, s2);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    const QString inapoi =
        QStringLiteral(" a fost pus deoparte si se aduce inapoi in locul lui cu SELECT %1.ia_inapoi_rand(").arg(s2);
    EXPECT_EQ(r.avertisment,
              QStringLiteral("Marci folosite la mai multi salariati. Marca a ramas la salariatul care are rand de "
                             "salarizare in ultima luna a firmei, ceilalti au ramas fara ea: 7 (BALAN ION).\n"
                             "Salariati cu mai multe randuri de prezenta in aceeasi luna. Nu se poate sti care rand era "
                             "cel dorit; a ramas cel adaugat ultimul: ALBU ANA (2147483647/2147483647) - a ramas randul "
                             "cu id 41, randul cu id 40 a fost pus deoparte si ramane in tabela randuri_deoparte a "
                             "firmei, cu numarul 1: este din luna 2147483647/2147483647, pe care firma nu a deschis-o "
                             "inca, iar un rand se aduce inapoi doar in luna lui, cat timp ea este deschisa. 1 rand a "
                             "fost pus deoparte in tabela randuri_deoparte a firmei.\n"
                             "Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. Nu se poate sti "
                             "care rand era cel dorit; a ramas cel adaugat ultimul: ALBU ANA (ziua 2) - a ramas randul "
                             "cu id 61, randul cu id 60 a fost pus deoparte si se aduce inapoi in locul lui cu SELECT ") +
                  s2 + QStringLiteral(".ia_inapoi_rand(2). 1 rand a fost pus deoparte in tabela randuri_deoparte a "
                                      "firmei."));
    EXPECT_EQ(pg->scalar(QStringLiteral(
                  "select (select string_agg(id || ':' || marca, ' ' order by id) from %1.personal) || ' / ' || "
                  "(select string_agg(id || ':' || luna || '/' || anul, ' ' order by id) from %1.salarizare) || ' / ' || "
                  "(select string_agg(id || ':' || luna || '/' || anul || ':' || coalesce(total_lucrate_norma::text, "
                  "'-') || ':' || coalesce(total_lucrate::text, '-'), ' ' order by id) from %1.prezenta) || ' / ' || "
                  "(select string_agg(id || ':' || lucr, ' ' order by id) from %1.justificari) || ' / ' || "
                  "(select string_agg(tabela || ':' || (rand ->> 'id') || ':' || (rand ->> 'luna') || '/' || "
                  "(rand ->> 'anul'), ' ' order by id) from %1.randuri_deoparte where tabela = 'prezenta')")
                  .arg(s2)),
              QStringLiteral("1:7 2: / 10:2147483647/2147483647 / 41:2147483647/2147483647:-:- / 61:5 / "
                             "prezenta:40:2147483647/2147483647"));
}

// A guest who keeps the company read in a transaction left open (as psql
// would): the restore, which empties the company, names him (login,
// workstation, since when); answered no, it is refused naming him and his
// session goes on; answered yes, the administrator ends it and the restore
// is done.
TEST_F(BancaDateDb, AGuestHoldingTheCompanyIsNamedEndedAndTheRestoreIsDone)
{
    pg->exec(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'oaspete') then "
                            "create role oaspete login password 'parola oaspete'; end if; end $$; "
                            "insert into utilizatori(nume, guest) values ('oaspete', true) on conflict (nume) do nothing"));
    pg->exec(QStringLiteral("select public.grupuri_utilizator('oaspete')"));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("a.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const QString numit = QStringLiteral("oaspete (calculatorul 127.0.0.1, din ");
    for (const int raspuns : {mrNo, mrYes}) {
        SCOPED_TRACE(raspuns);
        TZConnection oaspete;
        oaspete.HostName = QStringLiteral("127.0.0.1");
        oaspete.Port = qEnvironmentVariableIntValue("PGPORT");
        oaspete.User = QStringLiteral("oaspete");
        oaspete.Password = QStringLiteral("parola oaspete");
        oaspete.Database = DatabaseName();
        oaspete.Connect();
        oaspete.ExecuteDirect(QStringLiteral("begin"));
        oaspete.Execute(QStringLiteral("select count(*) from salarii0001.personal"));
        const QString pid = QString::number(PQbackendPID(oaspete.Handle()));
        MessageScript mesaje;
        mesaje.Answer(raspuns);
        const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
        ASSERT_EQ(mesaje.Log().size(), 1u) << mesaje.Texts().join(u'|').toStdString();
        EXPECT_TRUE(mesaje.Log().front().text.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") + numit))
            << mesaje.Log().front().text.toStdString();
        const QString traieste = pg->scalar("select count(*) from pg_stat_activity where pid = $1", {pid});
        if (raspuns == mrYes) {
            EXPECT_TRUE(r.reusit) << r.mesaj.toStdString();
            EXPECT_EQ(traieste, QStringLiteral("0"));
        } else {
            EXPECT_FALSE(r.reusit);
            EXPECT_TRUE(r.mesaj.contains(QStringLiteral("\nO folosesc:\n") + numit)) << r.mesaj.toStdString();
            EXPECT_EQ(traieste, QStringLiteral("1"));
        }
    }
}

// A clerk who holds a table of the company (a lock left open through any
// client) keeps the backup waiting no longer than the program's wait for a
// lock: the dump gives up, the backup is refused naming him (the
// administrator, asked whether to end him, says no) and no archive is left.
TEST_F(BancaDateDb, ABackupWaitsForAHeldTableABoundedTimeAndNamesWhoHoldsIt)
{
    const QString tine = QStringLiteral("tinator_%1").arg(QCoreApplication::applicationPid());
    pg->exec(QStringLiteral("create role %1 login password 'parola tinator'; "
                            "insert into utilizatori(nume, salarizare) values ('%1', true); "
                            "select public.grupuri_utilizator('%1')")
                 .arg(tine));
    struct Sterge {
        QString rol;
        ~Sterge() { testsupport::PgConn(QStringLiteral("postgres")).exec("DROP ROLE IF EXISTS " + rol); }
    } sterge{tine};
    TZConnection tinator;
    tinator.HostName = QStringLiteral("127.0.0.1");
    tinator.Port = qEnvironmentVariableIntValue("PGPORT");
    tinator.User = tine;
    tinator.Password = QStringLiteral("parola tinator");
    tinator.Database = DatabaseName();
    tinator.Connect();
    tinator.ExecuteDirect(QStringLiteral("begin; lock table salarii0001.salarizare in access exclusive mode"));
    db->Disconnect();
    db->LockWaitMs = 300;
    db->Connect();
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("a.kelbo"));
    MessageScript mesaje;
    mesaje.Answer(mrNo);
    const QString eroare = Salveaza(arhiva);
    const QString numit = tine + QStringLiteral(" (calculatorul 127.0.0.1, din ");
    EXPECT_TRUE(eroare.startsWith(QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa se "
                                                 "termine si incercati din nou.\nO folosesc:\n") +
                                  numit))
        << eroare.toStdString();
    ASSERT_EQ(mesaje.Log().size(), 1u);
    EXPECT_TRUE(mesaje.Log().front().text.startsWith(QStringLiteral("Firma este folosita chiar acum de:\n") + numit))
        << mesaje.Log().front().text.toStdString();
    EXPECT_FALSE(QFile::exists(arhiva));
    EXPECT_EQ(QByteArray(PQgetvalue(tinator.Execute(QStringLiteral("select 1")).get(), 0, 0)), QByteArray("1"));
}

TEST_F(BancaDateDb, AConnectionKilledHalfWayLeavesTheCompanyAsItWas)
{
    // Enough rows for several requests (each about 4 MB).
    testsupport::TempWorkDir dir;
    const QString arhiva = SalveazaFirmaMare(dir);
    // About 12 MB of text: pieces compressed apart, one bzip2 stream each
    // (a stream header and its first block's mark), which the bzip2 command
    // tests and reads whole.
    const QByteArray comprimat = testsupport::ReadFile(arhiva);
    EXPECT_GE(comprimat.count(InceputFlux()), 3);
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
            // Half way through the load (the check is the first half).
            if (facut > total / 2 && facut < total && apeluri++ == 0)
                altul.exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        });
    EXPECT_GE(apeluri, 1);
    EXPECT_FALSE(r.reusit);
    EXPECT_FALSE(r.refuzata);
    EXPECT_TRUE(r.mesaj.startsWith(QStringLiteral("Eroare !!!!"))) << r.mesaj.toStdString();
    EXPECT_FALSE(r.mesaj.contains(QStringLiteral("NUME")));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    // The connection is usable again.
    EXPECT_EQ(QByteArray(PQgetvalue(db->Execute(QStringLiteral("select count(*) from salarii0001.personal")).get(), 0, 0)),
              "10");
}

namespace {

// Where each bzip2 stream of an archive begins (`inceput`, a stream's
// header and its first block's mark).
std::vector<qsizetype> InceputuriFluxuri(const QByteArray& a, const QByteArray& inceput)
{
    std::vector<qsizetype> f;
    for (qsizetype i = a.indexOf(inceput); i >= 0; i = a.indexOf(inceput, i + 1))
        f.push_back(i);
    return f;
}

}  // namespace

// An archive of several bzip2 streams (one every 4 MB of text, then the
// list): a stream left out, with or without the list, is a cut archive,
// named so; a damaged stream is named by where it begins, with the
// library's reason.
TEST_F(BancaDateDb, AStreamMissingOrDamagedIsNamed)
{
    testsupport::TempWorkDir dir;
    const QByteArray a = testsupport::ReadFile(SalveazaFirmaMare(dir));
    const std::vector<qsizetype> f = InceputuriFluxuri(a, InceputFlux());
    // About 12 MB of text: a stream every 4 MB of it, and the list.
    ASSERT_GE(f.size(), 4u);
    const qsizetype n = qsizetype(f.size());
    pg->exec("delete from salarii0001.personal where id > 10");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    const QByteArray faraAlDoilea = a.left(f[1]) + a.mid(f[2]);
    QByteArray deteriorat = a;
    const qsizetype mijloc = (f[1] + f[2]) / 2;
    deteriorat[mijloc] = char(deteriorat[mijloc] ^ 0x5a);
    struct Caz {
        const char* nume;
        QByteArray arhiva;
        QString mesaj;  // its beginning
    } cazuri[] = {
        {"a stream left out", faraAlDoilea,
         QStringLiteral("Baza  de date este corupta!!\nArhiva nu este intreaga: are %1 fluxuri bzip2, iar la salvare "
                        "avea %2.\nNu se pot restaura datele !")
             .arg(n - 1)
             .arg(n)},
        {"a byte changed in a stream", deteriorat,
         QStringLiteral("Baza de date este corupta !\nEroare bzip2 la decomprimare: date deteriorate in fluxul bzip2 "
                        "care incepe la octetul %1 al arhivei (cod -4)\nNu se pot restaura datele !")
             .arg(f[1] + 1)},
    };
    for (const Caz& c : cazuri) {
        testsupport::WriteFile(dir.file(QStringLiteral("caz.kelbo")), c.arhiva);
        const monthchange::RezultatRestaurare r = Restaureaza(dir.file(QStringLiteral("caz.kelbo")));
        EXPECT_TRUE(r.refuzata) << c.nume;
        EXPECT_TRUE(r.mesaj.startsWith(c.mesaj)) << c.nume << ": " << r.mesaj.toStdString();
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte) << c.nume;
    }
}

// Streams out of the order the backup wrote them, or one more than it
// wrote, are named for what they are: not a cut, not only a damaged base.
TEST_F(BancaDateDb, StreamsSwappedOrOneAfterTheListAreNamedForWhatTheyAre)
{
    testsupport::TempWorkDir dir;
    const QByteArray a = testsupport::ReadFile(SalveazaFirmaMare(dir));
    const std::vector<qsizetype> f = InceputuriFluxuri(a, InceputFlux());
    ASSERT_GE(f.size(), 4u);
    const qsizetype n = qsizetype(f.size());
    const QByteArray text = Decomprima(dir.file(QStringLiteral("mare.kelbo")));
    pg->exec("delete from salarii0001.personal where id > 10");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    auto flux = [&](qsizetype i) { return a.mid(f[size_t(i)], i + 1 < n ? f[size_t(i) + 1] - f[size_t(i)] : -1); };
    const QByteArray insert = "INSERT INTO salarii0001.sectii (id, denumire) VALUES (9, 'a');\n";
    const QString nuSePot = QStringLiteral("\nNu se pot restaura datele !");
    struct Caz {
        const char* nume;
        QByteArray arhiva;
        QString mesaj;
        bool intreg;  // the whole message, or its beginning
    } cazuri[] = {
        {"the first two swapped", flux(1) + flux(0) + a.mid(f[2]),
         QStringLiteral("Baza  de date este corupta!!\nArhiva nu incepe cu antetul unei salvari (linia 1 nu numeste "
                        "firma).\nLista ei este intreaga: fluxurile ei bzip2 nu sunt in ordinea in care au fost scrise.") +
             nuSePot,
         true},
        {"two in the middle swapped", flux(0) + flux(2) + flux(1) + a.mid(f[3]),
         QStringLiteral("Baza  de date este corupta!!\nArhiva este deteriorata: fluxurile ei bzip2 nu sunt in ordinea "
                        "in care au fost scrise (linia "),
         false},
        // Rows after the list: the archive's last stream is no list.
        {"rows after the list", a + bz->ComprimaBloc(insert.constData(), insert.size()),
         QStringLiteral("Arhiva nu este cea scrisa la salvare: dupa lista continutului ei mai are date (linia %1).")
                 .arg(text.count('\n') + 1) +
             nuSePot,
         true},
        // The list twice: it is read first, and there is a stream too many.
        {"the list twice", a + flux(n - 1),
         QStringLiteral("Arhiva nu este cea scrisa la salvare: are %1 fluxuri bzip2, mai multe decat cele %2 scrise la "
                        "salvare.")
                 .arg(n + 1)
                 .arg(n) +
             nuSePot,
         true},
    };
    for (const Caz& c : cazuri) {
        testsupport::WriteFile(dir.file(QStringLiteral("caz.kelbo")), c.arhiva);
        const monthchange::RezultatRestaurare r = Restaureaza(dir.file(QStringLiteral("caz.kelbo")));
        EXPECT_TRUE(r.refuzata) << c.nume;
        if (c.intreg) {
            EXPECT_EQ(r.mesaj, c.mesaj) << c.nume;
        } else {
            EXPECT_TRUE(r.mesaj.startsWith(c.mesaj)) << c.nume << ": " << r.mesaj.toStdString();
        }
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte) << c.nume;
    }
}

// An archive whose list is not a stream of its own (as the version before
// wrote it): a stream left out is found where its neighbours' text does not
// join, and named as a cut archive. Three streams made here, cut inside two
// rows of different tables; the middle one left out.
TEST_F(BancaDateDb, AStreamLeftOutOfAnArchiveWithoutItsListFirstIsACut)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    ASSERT_EQ(Salveaza(dir.file(QStringLiteral("bun.kelbo"))), QString());
    const QByteArray text = Decomprima(dir.file(QStringLiteral("bun.kelbo")));
    pg->exec("delete from salarii0001.sectii where id = 2007");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    const qsizetype c1 = text.indexOf("\n2007\trand 2\t", text.indexOf("\nCOPY salarii0001.sectii (")) + 6;
    // sectii has 8 columns, tichete 4: the line joined has 5 fields.
    const qsizetype c2 = text.indexOf("\n2007\t", text.indexOf("\nCOPY salarii0001.tichete (")) + 3;
    ASSERT_GT(c1, 6);
    ASSERT_GT(c2, c1);
    const QByteArray primul = bz->ComprimaBloc(text.constData(), c1);
    const QByteArray fara = primul + bz->ComprimaBloc(text.constData() + c2, text.size() - c2);
    testsupport::WriteFile(dir.file(QStringLiteral("fara.kelbo")), fara);
    const monthchange::RezultatRestaurare r = Restaureaza(dir.file(QStringLiteral("fara.kelbo")));
    EXPECT_TRUE(r.refuzata);
    EXPECT_EQ(r.mesaj, QStringLiteral("Baza  de date este corupta!!\nArhiva nu este intreaga: dupa fluxul bzip2 care se "
                                      "termina la octetul %1 al arhivei lipsesc date (linia %2 se rupe acolo).\nNu se "
                                      "pot restaura datele !")
                           .arg(primul.size())
                           .arg(text.left(c1).count('\n') + 1))
        << r.mesaj.toStdString();
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
}

// What a restore records of a failure names lines, tables and columns, never
// what a row holds (what the server quoted goes too), and the record stays
// bounded: a full one is put aside and a new one begun.
TEST_F(BancaDateDb, TheRecordOfAFailedRestoreKeepsNoRowDataAndStaysBounded)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    const QString jurnal = monthchange::JurnalRestaurare();
    QDir().mkpath(QFileInfo(jurnal).absolutePath());
    QFile::remove(jurnal + QStringLiteral(".1"));
    const QByteArray vechi(300 << 10, 'v');
    testsupport::WriteFile(jurnal, vechi);

    // A row of the new kind that is no row: refused, its data not quoted.
    ASSERT_EQ(Salveaza(dir.file(QStringLiteral("nou.kelbo"))), QString());
    QByteArray text = Decomprima(dir.file(QStringLiteral("nou.kelbo")));
    const qsizetype rand = text.indexOf("\n2007\trand 2\t") + 1;
    ASSERT_GT(rand, 0);
    text.insert(rand + 5, "SECRET_DIN_RAND\t");
    Comprima(text, dir.file(QStringLiteral("rand.kelbo")));
    monthchange::RezultatRestaurare r = Restaureaza(dir.file(QStringLiteral("rand.kelbo")));
    EXPECT_TRUE(r.refuzata);
    EXPECT_FALSE(r.mesaj.contains(QStringLiteral("SECRET"))) << r.mesaj.toStdString();

    // A value the server refuses while loading: the clerk is told the
    // server's words, the record keeps them without the value.
    ArhivaVeche(dir.file(QStringLiteral("vechi.kelbo")));
    QByteArray insert = Decomprima(dir.file(QStringLiteral("vechi.kelbo")));
    const qsizetype valoare = insert.indexOf("(2007, ");
    ASSERT_GT(valoare, 0);
    insert.replace(valoare, 6, "('SECRET_DIN_VALOARE', ");
    Comprima(insert, dir.file(QStringLiteral("valoare.kelbo")));
    r = Restaureaza(dir.file(QStringLiteral("valoare.kelbo")));
    EXPECT_FALSE(r.reusit);
    EXPECT_TRUE(r.mesaj.contains(QStringLiteral("SECRET_DIN_VALOARE"))) << r.mesaj.toStdString();

    const QByteArray scris = testsupport::ReadFile(jurnal);
    EXPECT_FALSE(scris.contains("SECRET")) << scris.constData();
    EXPECT_EQ(scris.count('\n'), 2);
    EXPECT_TRUE(scris.contains("Linia ")) << scris.constData();
    EXPECT_TRUE(scris.contains("\"...\"")) << scris.constData();
    // The full record put aside whole, the new one begun.
    EXPECT_EQ(testsupport::ReadFile(jurnal + QStringLiteral(".1")), vechi);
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
    EXPECT_TRUE(argv.contains("--data-only --no-owner --no-password --encoding=UTF8 ")) << argv.toStdString();
    // The program's tables and sequences of the company, each by its name,
    // never the whole schema.
    EXPECT_FALSE(argv.contains("--schema")) << argv.toStdString();
    EXPECT_TRUE(argv.contains(" --table=\"salarii0001\".\"personal\" ")) << argv.toStdString();
    EXPECT_TRUE(argv.contains(" --table=\"salarii0001\".\"personal_id_seq\" ")) << argv.toStdString();
    EXPECT_EQ(QString::fromUtf8(argv).count(QStringLiteral(" --table=\"salarii0001\".")),
              pg->scalar("select count(*) from public.relatii_firma()").toInt());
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

// A dump the server refuses a session of its own because the login has
// as many open as it may (its CONNECTION LIMIT): the backup says so, naming
// the login, the server, and where his sessions are open, not that the
// server stopped; no archive is left.
TEST_F(BancaDateDb, ADumpRefusedByTheLoginsLimitOfSessionsSaysSoAndWhere)
{
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    testsupport::PgConn server(QStringLiteral("postgres"));
    // The program's own session is the only one he may have.
    server.exec(QStringLiteral("alter role functionar connection limit 1"));
    struct Reda {
        testsupport::PgConn& s;
        ~Reda() { s.exec(QStringLiteral("alter role functionar connection limit -1")); }
    } reda{server};
    const QString e = Salveaza(arhiva);
    EXPECT_TRUE(e.contains(QStringLiteral("Utilizatorul functionar are deschise la serverul de baze de date 127.0.0.1 "
                                          "(portul %1) toate sesiunile pe care serverul i le permite")
                               .arg(db->Port)))
        << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("\nSesiunile lui deschise acum:\ncalculatorul 127.0.0.1, din "))) << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral(", baza de date ") + DatabaseName())) << e.toStdString();
    EXPECT_FALSE(e.contains(QString::fromLatin1(kServerIndisponibil))) << e.toStdString();
    EXPECT_FALSE(QFile::exists(arhiva));
}

// An archive of COPY rows: a line that is no row of its table, a statement
// that is none of the dump's own, rows of another table or schema, a list
// that does not agree with the rows: each refused, naming what, before
// anything of the company changes.
TEST_F(BancaDateDb, AnArchiveOfCopyRowsIsCheckedLineByLineAndAgainstItsList)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    const QString bun = dir.file(QStringLiteral("bun.kelbo"));
    ASSERT_EQ(Salveaza(bun), QString());
    const QByteArray text = Decomprima(bun);
    pg->exec("delete from salarii0001.sectii where id = 2007; update scheme_salarii set luna = 9 where nume = "
             "'salarii0001'");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));

    // The block of sectii: its COPY line (number L), its three rows, its end.
    const qsizetype copy = text.indexOf("\nCOPY salarii0001.sectii (") + 1;
    const int L = int(text.left(copy).count('\n')) + 1;
    const qsizetype rand1 = text.indexOf('\n', copy) + 1;
    const qsizetype rand2 = text.indexOf('\n', rand1) + 1;
    const qsizetype sfarsitBloc = text.indexOf("\\.\n", rand2) + 3;
    const QByteArray primul = text.mid(rand1, rand2 - rand1 - 1);  // without its line break
    ASSERT_TRUE(primul.startsWith("1007\t"));
    const QByteArray bloc = text.mid(copy, sfarsitBloc - copy);
    auto cuRandul = [&](const QByteArray& rand) { return text.left(rand1) + rand + text.mid(rand2 - 1); };
    auto inainteDe = [&](qsizetype unde, const QByteArray& linii) { return text.left(unde) + linii + text.mid(unde); };
    const qsizetype complet = text.indexOf("-- PostgreSQL database dump complete\n");
    const int Lcomplet = int(text.left(complet).count('\n')) + 1;
    const qsizetype lista = text.indexOf("--kelbo continut");
    const qsizetype listaSectii = text.indexOf("--kelbo tabela \"sectii\" ");
    const QByteArray randListaSectii = text.mid(listaSectii, text.indexOf('\n', listaSectii) + 1 - listaSectii);
    const qsizetype sfarsitLista = text.indexOf("--kelbo sfarsit ");
    const int tabele = pg->scalar("select count(*) from pg_tables where schemaname = 'salarii0001'").toInt();
    const int secvente = pg->scalar("select count(*) from pg_sequences where schemaname = 'salarii0001'").toInt();
    const int Ltext = int(text.count('\n'));
    auto sfarsit = [](int t, int s) { return QStringLiteral("--kelbo sfarsit %1 %2\n").arg(t).arg(s).toUtf8(); };
    QByteArray faraSectii = text;
    faraSectii.replace(randListaSectii, "");
    faraSectii.replace(sfarsit(tabele, secvente), sfarsit(tabele - 1, secvente));
    // The whole table gone: its block and its line of the list.
    QByteArray faraTabelaSectii = faraSectii;
    faraTabelaSectii.replace(bloc, "");
    // A sequence's value gone, from the dump and from the list.
    const qsizetype setval = text.indexOf("SELECT pg_catalog.setval('salarii0001.sectii_id_seq'");
    const QByteArray linieSetval = text.mid(setval, text.indexOf('\n', setval) + 1 - setval);
    const QByteArray listaSetval = "--kelbo secventa \"sectii_id_seq\" 3012 true\n";
    QByteArray faraSecventa = text;
    faraSecventa.replace(linieSetval, "");
    faraSecventa.replace(listaSetval, "");
    faraSecventa.replace(sfarsit(tabele, secvente), sfarsit(tabele, secvente - 1));
    QByteArray altaSecventa = text;
    altaSecventa.replace(linieSetval, QByteArray(linieSetval).replace("3012", "3000"));
    // The company row changed (its name) and the text around the list.
    QByteArray altaFirma = text;
    altaFirma.replace("numefirma ='ALFA", "numefirma ='BETA");
    QByteArray maiMult = inainteDe(complet, "\n");
    QByteArray altaValoare = cuRandul("1008" + primul.mid(4));

    const QString randNepermis =
        QStringLiteral("Linia %1 a arhivei nu este permisa: randul 1 al tabelei sectii nu este scris cum il scrie o "
                       "salvare.")
            .arg(L + 1);
    struct Caz {
        const char* nume;
        QByteArray text;
        QString mesaj;
    } cazuri[] = {
        {"a field short", cuRandul(primul.left(primul.lastIndexOf('\t'))), randNepermis},
        {"a field too many", cuRandul(primul + "\tx"), randNepermis},
        {"an escape that makes bytes", cuRandul("1007\t\\x41" + primul.mid(5)), randNepermis},
        {"an octal escape", cuRandul("1007\t\\101" + primul.mid(5)), randNepermis},
        {"NULL inside a text", cuRandul("1007\tab\\Ncd" + primul.mid(5)), randNepermis},
        {"a carriage return", cuRandul(primul + "\r"), randNepermis},
        {"COPY FROM PROGRAM", inainteDe(copy, "COPY salarii0001.sectii (id, denumire) FROM PROGRAM 'touch /tmp/x';\n"),
         QStringLiteral("Linia %1 a arhivei nu este permisa: nu este o instructiune COPY a unei salvari.").arg(L)},
        {"COPY TO a file", inainteDe(copy, "COPY salarii0001.sectii TO '/tmp/x';\n"),
         QStringLiteral("Linia %1 a arhivei nu este permisa: nu este o instructiune COPY a unei salvari.").arg(L)},
        {"a public table", inainteDe(copy, "COPY public.scheme_salarii (id, nume) FROM stdin;\n99\tx\n\\.\n"),
         QStringLiteral("Linia %1 a arhivei scrie in alta schema (public).").arg(L)},
        // Not the program's: its rows would be left out, but the list
        // read first does not name it.
        {"a table that is not the program's nor in the list",
         inainteDe(copy, "COPY salarii0001.alta (id) FROM stdin;\n1\n\\.\n"),
         QStringLiteral("Arhiva este deteriorata: tabela alta nu este in lista continutului ei.\nNu se pot restaura "
                        "datele !")},
        {"a column the company lacks", inainteDe(copy, "COPY salarii0001.sectii (id, culoare) FROM stdin;\n\\.\n"),
         QStringLiteral("Arhiva are coloana sectii.culoare, pe care firma curenta nu o are (linia %1).").arg(L)},
        {"a table twice", inainteDe(sfarsitBloc, bloc),
         QStringLiteral("Linia %1 a arhivei aduce a doua oara randurile tabelei sectii.").arg(L + 5)},
        {"an INSERT among COPY blocks",
         inainteDe(copy, "INSERT INTO salarii0001.sectii (id, denumire) VALUES (9, 'a');\n"),
         QStringLiteral("Linia %1 a arhivei nu este permisa: o linie care incepe cu \"INSERT\" nu este a unei salvari.")
             .arg(L)},
        {"a statement after the dump", inainteDe(complet + 37, "SET search_path = public;\n"),
         QStringLiteral("Linia %1 a arhivei nu este permisa: o linie care incepe cu \"SET\" nu este a unei salvari.")
             .arg(Lcomplet + 1)},
        {"a statement after the list", text + "DROP TABLE salarii0001.personal;\n",
         QStringLiteral("Arhiva nu este cea scrisa la salvare: dupa lista continutului ei mai are date (linia %1).")
             .arg(Ltext + 1)},
        {"a row fewer than listed", text.left(rand1) + text.mid(rand2),
         QStringLiteral("Arhiva nu este intreaga: tabela sectii are in arhiva 2 randuri, iar la salvare avea 3.\nNu se "
                        "pot restaura datele !")},
        {"a value changed", altaValoare,
         QStringLiteral("Arhiva este deteriorata: randurile tabelei sectii nu mai sunt cele scrise la salvare.\nNu se "
                        "pot restaura datele !")},
        {"a table left out of the list", faraSectii,
         QStringLiteral("Arhiva este deteriorata: tabela sectii nu este in lista continutului ei.\nNu se pot restaura "
                        "datele !")},
        {"a table left out of the archive and of its list", faraTabelaSectii,
         QStringLiteral("Arhiva nu este intreaga: tabela sectii a firmei nu este in lista continutului ei.\nNu se pot "
                        "restaura datele !")},
        {"a sequence left out", faraSecventa,
         QStringLiteral("Arhiva nu este intreaga: secventa sectii_id_seq a firmei nu este in lista continutului ei.\nNu "
                        "se pot restaura datele !")},
        {"a sequence's value changed", altaSecventa,
         QStringLiteral("Arhiva este deteriorata: valoarea secventei sectii_id_seq nu mai este cea scrisa la salvare.\n"
                        "Nu se pot restaura datele !")},
        {"the company row changed", altaFirma,
         QStringLiteral("Arhiva este deteriorata: randul firmei (linia 2) nu mai este cel scris la salvare.\nNu se pot "
                        "restaura datele !")},
        {"a line more before the list", maiMult,
         QStringLiteral("Arhiva nu este cea scrisa la salvare: inainte de lista continutului ei are %1 octeti in %2 "
                        "linii, iar la salvare avea %3 octeti in %4 linii.\nNu se pot restaura datele !")
             .arg(lista + 1)
             .arg(text.left(lista).count('\n') + 1)
             .arg(lista)
             .arg(text.left(lista).count('\n'))},
        {"the list cut", text.left(sfarsitLista),
         QStringLiteral("Baza  de date este corupta!!\nArhiva nu este intreaga: lista continutului ei este taiata.")},
        {"no list", text.left(lista),
         QStringLiteral("Baza  de date este corupta!!\nArhiva nu are lista continutului ei: nu este intreaga.")},
        {"a list of other tables", text.left(sfarsitLista) + "--kelbo sfarsit 999\n",
         QStringLiteral("Linia %1 a arhivei nu este o linie a listei continutului.").arg(Ltext)},
        {"the text ends among rows", text.left(rand2),
         QStringLiteral("Baza  de date este corupta!!\nArhiva nu este intreaga: se termina inainte de sfarsitul "
                        "salvarii.")},
    };
    int k = 0;
    for (const Caz& c : cazuri) {
        const QString cale = dir.file(QStringLiteral("caz%1.kelbo").arg(k++));
        Comprima(c.text, cale);
        // The whole archive is checked (the first half of the progress)
        // before any of it is loaded (the second).
        bool incarcat = false;
        const monthchange::RezultatRestaurare r =
            Restaureaza(cale, QStringLiteral("salarii0001"),
                        [&](qint64 facut, qint64 total) { incarcat = incarcat || facut > total / 2; });
        EXPECT_FALSE(r.reusit) << c.nume;
        EXPECT_TRUE(r.refuzata) << c.nume;
        EXPECT_TRUE(r.mesaj.startsWith(c.mesaj)) << c.nume << ": " << r.mesaj.toStdString();
        EXPECT_FALSE(incarcat) << c.nume;
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte) << c.nume;
    }
}

// The middle of an archive cut out and its end kept, as a damaged copy
// may be: refused, naming the first table whose rows are missing; an
// archive of the time before the list, cut so, is refused too.
TEST_F(BancaDateDb, AnArchiveWithItsMiddleCutOutIsRefusedNamingTheTable)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const QByteArray text = Decomprima(arhiva);
    // The counts at the backup, for the message.
    QHash<QString, QString> randuri;
    for (const QStringList& t : pg->rows("select tablename from pg_tables where schemaname = 'salarii0001'"))
        randuri.insert(t[0], pg->scalar(QStringLiteral("select count(*) from salarii0001.%1").arg(t[0])));
    pg->exec("delete from salarii0001.sectii where id = 2007; update scheme_salarii set luna = 9 where nume = "
             "'salarii0001'");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));

    // The first half of the lines, to the end of a table's rows, then the
    // end of the dump and the list.
    const QByteArrayList linii = text.split('\n');
    qsizetype jumatate = linii.size() / 2;
    while (linii[jumatate] != "\\.")
        ++jumatate;
    const qsizetype coada = linii.indexOf("-- PostgreSQL database dump complete") - 1;
    const QByteArray taiat = linii.mid(0, jumatate + 1).join('\n') + '\n' + linii.mid(coada).join('\n');
    // The first table cut out that had rows, in the order of the text.
    QString primaLipsa;
    for (qsizetype i = jumatate; i < coada && primaLipsa.isEmpty(); ++i)
        if (linii[i].startsWith("COPY salarii0001.")) {
            const QString t = QString::fromUtf8(linii[i].mid(17, linii[i].indexOf(' ', 17) - 17));
            if (randuri.value(t) != QLatin1String("0"))
                primaLipsa = t;
        }
    ASSERT_FALSE(primaLipsa.isEmpty());
    Comprima(taiat, dir.file(QStringLiteral("taiat.kelbo")));
    monthchange::RezultatRestaurare r = Restaureaza(dir.file(QStringLiteral("taiat.kelbo")));
    EXPECT_FALSE(r.reusit);
    EXPECT_TRUE(r.refuzata);
    EXPECT_EQ(r.mesaj, QStringLiteral("Arhiva nu este intreaga: tabela %1 are in arhiva 0 randuri, iar la salvare "
                                      "avea %2.\nNu se pot restaura datele !")
                           .arg(primaLipsa, randuri.value(primaLipsa)));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);

    // Before the list: the first half of the lines and the last six.
    const QString vechi = dir.file(QStringLiteral("vechi.kelbo"));
    pg->exec("update scheme_salarii set luna = 3 where nume = 'salarii0001'");
    ArhivaVeche(vechi);
    pg->exec("update scheme_salarii set luna = 9 where nume = 'salarii0001'");
    const QByteArrayList liniiVechi = Decomprima(vechi).split('\n');
    const QByteArray taiatVechi =
        liniiVechi.mid(0, liniiVechi.size() / 2).join('\n') + '\n' + liniiVechi.mid(liniiVechi.size() - 6).join('\n');
    Comprima(taiatVechi, vechi);
    r = Restaureaza(vechi);
    EXPECT_FALSE(r.reusit);
    EXPECT_TRUE(r.refuzata) << r.mesaj.toStdString();
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    // Cut between two tables: the first of the company's tables (by name)
    // that the rest of the archive does not name.
    qsizetype k = liniiVechi.size() / 2;
    while (!liniiVechi[k].startsWith("-- Data for Name: "))
        ++k;
    const QByteArray intreTabele = liniiVechi.mid(0, k).join('\n') + '\n' + liniiVechi.mid(liniiVechi.size() - 6).join('\n');
    QSet<QString> numite;
    for (const QByteArray& l : liniiVechi.mid(0, k))
        if (l.startsWith("-- Data for Name: "))
            numite.insert(QString::fromUtf8(l.mid(18, l.indexOf(';') - 18)));
    QString lipsa;
    for (const QStringList& t :
         pg->rows("select tablename from pg_tables where schemaname = 'salarii0001' order by tablename collate \"C\""))
        if (lipsa.isEmpty() && !numite.contains(t[0]))
            lipsa = t[0];
    Comprima(intreTabele, vechi);
    r = Restaureaza(vechi);
    EXPECT_EQ(r.mesaj, QStringLiteral("Arhiva nu este intreaga: lipsesc datele tabelei %1.\nNu se pot restaura datele !")
                           .arg(lipsa));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
}

// Archives made to fill the disk: a line of a gigabyte in a few kilobytes,
// hundreds of megabytes of rows, of comments or of empty lines (a
// gigabyte of them in a kilobyte); each refused as soon as a bound is
// passed (the lines that hold no rows long before the size), nothing
// written anywhere.
TEST_F(BancaDateDb, AnArchiveThatWouldFillTheDiskIsRefusedAtItsBound)
{
    testsupport::TempWorkDir dir;
    const QByteArray antet = "--salarii0001\r\nupdate scheme_salarii set luna = '3', anul = '2012' where id = \r\n--";
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    auto flux = [&](const QByteArray& text) { return bz->ComprimaBloc(text.constData(), text.size()); };
    auto deLa = [&](const QByteArray& inceput, const QByteArray& text, int ori) {
        QByteArray a = flux(inceput);
        const QByteArray f = flux(text);
        for (int i = 0; i < ori; ++i)
            a += f;
        return a;
    };
    QByteArray comentarii, randuri;
    while (comentarii.size() < (16 << 20))
        comentarii += "--" + QByteArray(1000, 'c') + '\n';
    while (randuri.size() < (16 << 20))
        randuri += "1\tx\n";
    // A line of a gigabyte (the header's third line runs on).
    const QByteArray linie = deLa(antet, QByteArray(16 << 20, 'x'), 64);
    // 400 MB of rows of a table, of comments; 1 GB of empty lines.
    const QByteArray multeRanduri = deLa(antet + "\nCOPY salarii0001.sectii (id, denumire) FROM stdin;\n", randuri, 25);
    const QByteArray multeComentarii = deLa(antet + '\n', comentarii, 25);
    const QByteArray goale = deLa(antet + '\n', QByteArray(64 << 20, '\n'), 16);
    // A list read first that names 252 MB of empty lines, in as many
    // streams as a backup writes for them: the lines without rows are
    // bounded all the same.
    QByteArray goaleCuLista = deLa(antet + '\n', QByteArray(4 << 20, '\n'), 63);
    {
        monthchange::ListaArhiva l;
        l.octeti = antet.size() + 1 + 63 * qint64(4 << 20);
        l.linii = antet.count('\n') + 1 + 63 * qint64(4 << 20);
        l.firma = QByteArray(64, '0');
        goaleCuLista += flux(l.Text());
    }
    ASSERT_LT(goaleCuLista.size(), 16 * 1024);
    ASSERT_LT(linie.size(), 64 * 1024);
    ASSERT_LT(qint64(multeRanduri.size()) * 1000, qint64(256) << 20);
    ASSERT_LT(goale.size(), 16 * 1024);
    // A dump writes a few lines a table and a sequence besides its rows: 300
    // and 25 for each of them at most; the line after them is refused (the
    // third line of the archive is the first that holds no row).
    const int maxim = 300 + 25 * pg->scalar("select (select count(*) from pg_tables where schemaname = 'salarii0001') "
                                            "+ (select count(*) from pg_sequences where schemaname = 'salarii0001')")
                                     .toInt();
    const QString faraDate = QStringLiteral("Arhiva nu este o salvare a programului: are mai mult de %1 linii fara date "
                                            "(linia %2), mult peste cat scrie o salvare a firmei.\nNu se pot restaura "
                                            "datele !")
                                 .arg(maxim)
                                 .arg(maxim + 3);
    struct Caz {
        const char* nume;
        QByteArray arhiva;
        QString mesaj;
    } cazuri[] = {
        {"a line of a gigabyte", linie,
         QStringLiteral("Linia 3 a arhivei este mai lunga de 16 MB: nu este o linie a unei salvari.\nNu se pot "
                        "restaura datele !")},
        {"hundreds of megabytes of rows", multeRanduri,
         QStringLiteral("Arhiva nu este o salvare a programului: textul ei trece de 256 MB, mult peste cat poate tine "
                        "o arhiva de marimea ei.\nNu se pot restaura datele !")},
        {"hundreds of megabytes of comments", multeComentarii, faraDate},
        {"a gigabyte of empty lines", goale, faraDate},
        {"a list naming 252 MB of empty lines", goaleCuLista, faraDate},
    };
    const QString tmp = dir.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    for (const Caz& c : cazuri) {
        testsupport::WriteFile(dir.file(QStringLiteral("bomba.kelbo")), c.arhiva);
        // Nothing is written while it is read.
        bool scris = false;
        const monthchange::RezultatRestaurare r =
            Restaureaza(dir.file(QStringLiteral("bomba.kelbo")), QStringLiteral("salarii0001"), [&](qint64, qint64) {
                scris = scris || !QDir(tmp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            });
        EXPECT_TRUE(r.refuzata) << c.nume;
        EXPECT_EQ(r.mesaj, c.mesaj) << c.nume;
        EXPECT_FALSE(scris) << c.nume;
        EXPECT_TRUE(QDir(tmp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << c.nume;
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte) << c.nume;
    }
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

// Text that is not UTF-8 anywhere in an archive, of either kind, is
// refused naming its line: stored, it would come back changed.
TEST_F(BancaDateDb, TextThatIsNotUtf8IsRefusedNamingTheLine)
{
    pg->exec(QString::fromUtf8(kUmpleFirma));
    testsupport::TempWorkDir dir;
    ASSERT_EQ(Salveaza(dir.file(QStringLiteral("nou.kelbo"))), QString());
    ArhivaVeche(dir.file(QStringLiteral("vechi.kelbo")));
    const QByteArray nou = Decomprima(dir.file(QStringLiteral("nou.kelbo")));
    const QByteArray vechi = Decomprima(dir.file(QStringLiteral("vechi.kelbo")));
    pg->exec("delete from salarii0001.sectii where id = 2007");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    struct Caz {
        const char* nume;
        const QByteArray& text;
        QByteArray cauta;  // replaced at its first place
        QByteArray cu;
    } cazuri[] = {
        {"a byte FF in a COPY row", nou, "\trand 2\t", "\tr\xff" "nd 2\t"},
        {"a lone continuation byte", nou, "\trand 2\t", "\tr\x80" "nd 2\t"},
        {"an overlong slash", nou, "\trand 2\t", "\tr\xc0\xaf" "nd 2\t"},
        {"a surrogate", nou, "\trand 2\t", "\tr\xed\xa0\x80" "nd 2\t"},
        {"a letter cut short", nou, "\trand 2\t", "\tr\xc8" "nd 2\t"},
        {"a byte FF in a comment", nou, "-- PostgreSQL database dump complete", "-- PostgreSQL \xff"},
        {"a byte FF in an INSERT", vechi, "'rand 2'", "'r\xff" "nd 2'"},
        {"a NUL in an INSERT", vechi, "'rand 2'", QByteArray("'r\0nd 2'", 8)},
    };
    int k = 0;
    for (const Caz& c : cazuri) {
        QByteArray text = c.text;
        const qsizetype i = text.indexOf(c.cauta);
        ASSERT_GE(i, 0) << c.nume;
        text.replace(i, c.cauta.size(), c.cu);
        const int linie = int(text.left(i).count('\n')) + 1;
        const QString cale = dir.file(QStringLiteral("caz%1.kelbo").arg(k++));
        Comprima(text, cale);
        const monthchange::RezultatRestaurare r = Restaureaza(cale);
        EXPECT_TRUE(r.refuzata) << c.nume;
        EXPECT_EQ(r.mesaj, QStringLiteral("Linia %1 a arhivei nu este text UTF-8 (are octeti care nu sunt litere): "
                                          "arhiva este deteriorata.\nNu se pot restaura datele !")
                               .arg(linie))
            << c.nume;
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte) << c.nume;
    }
}

// The child of the next test: a backup whose pg_dump stops for good once
// it has written the company's data; the parent kills it there.
TEST(SalvareOprita, Copil)
{
    const QString baza = qEnvironmentVariable("KELBO_SALVARE_OPRITA");
    if (baza.isEmpty())
        GTEST_SKIP() << "started by AKilledBackupLeavesNoPlainCopyOfTheData";
    TZConnection db;
    db.Database = baza;
    db.Connect();
    Tbzip2 bz(nullptr);
    bz.Numaratoare = false;
    const int id = QByteArray(PQgetvalue(db.Execute("select id from scheme_salarii where nume = 'salarii0001'").get(), 0, 0)).toInt();
    monthchange::ScrieArhiva(db, QStringLiteral("salarii0001"), id,
                             {qEnvironmentVariable("KELBO_SALVARE_PGDUMP"), {}, 0, {}, {}, baza},
                             qEnvironmentVariable("KELBO_SALVARE_CALE"), bz);
    ADD_FAILURE() << "the backup was to be killed before it ended";
}

// A backup killed half way leaves no plain copy of the company's data, in
// the temporary folder or beside the archive.
TEST_F(BancaDateDb, AKilledBackupLeavesNoPlainCopyOfTheData)
{
    const QByteArray marcaj = "MARCAJ-SALVARE-OPRITA";
    pg->exec("insert into salarii0001.sectii(denumire) values ('" + QString::fromLatin1(marcaj) + "')");
    testsupport::TempWorkDir dir;
    for (const char* d : {"tmp", "arhive"})
        ASSERT_TRUE(QDir().mkpath(dir.file(QString::fromLatin1(d))));
    const QString pid = dir.file(QStringLiteral("pid"));
    const QString script = dir.file(QStringLiteral("pg_dump_oprit"));
    // After the dump a megabyte of comments: once they are written, the
    // backup has read the company's rows (a pipe holds far less).
    testsupport::WriteFile(script, ("#!/bin/sh\n'" + QStandardPaths::findExecutable("pg_dump") +
                                    "' \"$@\"\nyes -- | head -c 1048576\necho $$ > '" + pid + ".tmp'\nmv '" + pid +
                                    ".tmp' '" + pid + "'\nexec sleep 600\n")
                                       .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess copil;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELBO_SALVARE_OPRITA"), DatabaseName());
    env.insert(QStringLiteral("KELBO_SALVARE_PGDUMP"), script);
    env.insert(QStringLiteral("KELBO_SALVARE_CALE"), dir.file(QStringLiteral("arhive/firma.kelbo")));
    env.insert(QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp")));
    copil.setProcessEnvironment(env);
    copil.setProcessChannelMode(QProcess::ForwardedChannels);
    copil.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SalvareOprita.Copil")});
    ASSERT_TRUE(copil.waitForStarted(testsupport::WaitDeadlineMs));
    // The dump written whole, pg_dump waiting for ever: killed there.
    const bool scris = testsupport::WaitUntil([&] { return QFileInfo::exists(pid) || copil.state() == QProcess::NotRunning; });
    copil.kill();
    copil.waitForFinished(testsupport::WaitDeadlineMs);
    const int pidSleep = testsupport::ReadFile(pid).trimmed().toInt();
    if (pidSleep > 0)
        ::kill(pidSleep, SIGKILL);
    ASSERT_TRUE(scris && pidSleep > 0) << "pg_dump never ended";
    QStringList cuDate;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (testsupport::ReadFile(f).contains(marcaj))
            cuDate << f;
    }
    EXPECT_EQ(cuDate, QStringList());
}

// The server's administrator's table and sequences in the company, with his
// rights only: the first administrator's backup reads the program's tables
// and sequences alone and names what it left out, whose it is; his restore
// empties and writes the program's tables alone. His rows and his
// sequences' values stay as he left them throughout (the md5 of his rows is
// printed).
TEST_F(BancaDateDb, TheServerAdministratorsTableIsLeftOutOfTheBackupAndTheRestoreAndNamed)
{
    pg->exec(QString::fromLatin1(kAleAdministratorului));
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    const QString su = pg->scalar("select current_user");
    ASSERT_EQ(AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c;42 true;3 true"));
    const QString md5Inainte = Md5AleAdministratorului(*pg);
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    QString nesalvate = QStringLiteral("nimic");
    ASSERT_EQ(monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma(QStringLiteral("salarii0001")), Dump(),
                                       arhiva, *bz, {}, &nesalvate),
              QString());
    EXPECT_EQ(nesalvate, NesalvateAleAdministratorului(su));
    EXPECT_EQ(Md5AleAdministratorului(*pg), md5Inainte);
    const QByteArray text = Decomprima(arhiva);
    EXPECT_FALSE(text.contains("adm_"));
    EXPECT_EQ(BlocCopy(text, QStringLiteral("salarii0001"), QStringLiteral("sectii")).size(), 1);
    EXPECT_TRUE(text.contains("SELECT pg_catalog.setval('salarii0001.sectii_id_seq', 1, false);"));

    // Later work of the clerk and of the server's administrator.
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1);"
             "insert into salarii0001.adm_extra (nota) values ('d')");
    ASSERT_EQ(AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c,4 d;42 true;4 true"));
    const QString md5Dupa = Md5AleAdministratorului(*pg);
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(r.avertisment, QString());
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',' order by id) from salarii0001.sectii"), QStringLiteral("BIROU"));
    EXPECT_EQ(AleAdministratorului(*pg), QStringLiteral("1 a,2 b,3 c,4 d;42 true;4 true"));
    EXPECT_EQ(Md5AleAdministratorului(*pg), md5Dupa);
    std::printf("md5 of the server administrator's rows: %s before the backup, %s after it; %s before the restore, "
                "%s after it\n",
                qPrintable(md5Inainte), qPrintable(md5Inainte), qPrintable(md5Dupa),
                qPrintable(Md5AleAdministratorului(*pg)));
}

// An archive of an earlier version, whose backup read the whole schema (his
// table's rows and his sequences' values in it, read with a right given to
// the clerk by hand): restored, the program's rows come back, his table and
// sequences stay as they are now, and the outcome names what of the
// archive was not restored and whose it is.
TEST_F(BancaDateDb, AnEarlierVersionsArchiveOfTheWholeSchemaLeavesTheServerAdministratorsTableAsItIs)
{
    pg->exec(QString::fromLatin1(kAleAdministratorului));
    pg->exec("grant select on salarii0001.adm_extra, salarii0001.adm_extra_id_seq, salarii0001.adm_seq to functionar;"
             "insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    const QString su = pg->scalar("select current_user");
    testsupport::TempWorkDir dir;
    // The dump of those versions: the whole schema.
    const QString script = dir.file(QStringLiteral("pg_dump_schema"));
    testsupport::WriteFile(script, ("#!/bin/sh\nfor a do\n  shift\n  case \"$a\" in --table=*) ;; *) set -- \"$@\" \"$a\" ;; "
                                    "esac\ndone\nexec '" +
                                    QStandardPaths::findExecutable("pg_dump") + "' \"$@\" --schema=salarii0001\n")
                                       .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString arhiva = dir.file(QStringLiteral("vechi.kelbo"));
    ASSERT_EQ(monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma(QStringLiteral("salarii0001")),
                                       Dump(script), arhiva, *bz),
              QString());
    const QByteArray text = Decomprima(arhiva);
    ASSERT_EQ(BlocCopy(text, QStringLiteral("salarii0001"), QStringLiteral("adm_extra")).size(), 3);
    ASSERT_TRUE(text.contains("SELECT pg_catalog.setval('salarii0001.adm_seq', 42, true);"));

    pg->exec("delete from salarii0001.adm_extra where id = 1; select setval('salarii0001.adm_seq', 50);"
             "insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1)");
    ASSERT_EQ(AleAdministratorului(*pg), QStringLiteral("2 b,3 c;50 true;3 true"));
    const QString md5 = Md5AleAdministratorului(*pg);
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(r.avertisment,
              QStringLiteral("Tabela salarii0001.adm_extra nu este a programului (este a lui %1): randurile ei din "
                             "arhiva nu au fost restaurate.\n"
                             "Secventa salarii0001.adm_extra_id_seq nu este a programului (este a lui %1): valoarea ei "
                             "din arhiva nu a fost restaurata.\n"
                             "Secventa salarii0001.adm_seq nu este a programului (este a lui %1): valoarea ei din "
                             "arhiva nu a fost restaurata.")
                  .arg(su));
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',' order by id) from salarii0001.sectii"), QStringLiteral("BIROU"));
    EXPECT_EQ(AleAdministratorului(*pg), QStringLiteral("2 b,3 c;50 true;3 true"));
    EXPECT_EQ(Md5AleAdministratorului(*pg), md5);
}

// A table of the program that the server does not let the login read (its
// right taken away by hand): the backup says so, naming the table and
// whose it is, never that the clerk lacks a right of the program.
TEST_F(BancaDateDb, ADumpRefusedATableSaysTheServerRefusedItAndWhichTable)
{
    pg->exec("revoke select on salarii0001.sectii from " + QuoteIdent(pg->scalar("select public.grup_kelbo('utilizatori')")));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    EXPECT_EQ(Salveaza(arhiva),
              QStringLiteral("Programul %1 s-a terminat cu eroare (codul 1):\nServerul de baze de date nu ii permite "
                             "utilizatorului functionar sa citeasca tabela salarii0001.sectii (a lui %2), pe care o "
                             "salveaza salvarea firmei. Administratorul serverului ii da acest drept (public.sql il da "
                             "utilizatorilor programului pe tabelele programului).")
                  .arg(QStandardPaths::findExecutable("pg_dump"), testsupport::OwnerRoleOf(*pg)));
    EXPECT_FALSE(QFile::exists(arhiva));
}

// A table of the server's administrator that inherits one of the
// program's (a reading of the program's table without ONLY reads his rows
// too): the restore takes, empties and refills the program's table itself,
// and his rows stay as they were, whether or not he lets the program's
// owner write his table.
TEST_F(BancaDateDb, ATableThatInheritsAProgramsTableKeepsItsRowsThroughTheRestore)
{
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const QString proprietar = pg->scalar("select public.grup_kelbo('proprietar')");
    for (const bool scrieProprietarul : {false, true}) {
        SCOPED_TRACE(scrieProprietarul ? "his table written by the program's owner too" : "his table his alone");
        pg->exec("drop table if exists salarii0001.adm_copil;"
                 "create table salarii0001.adm_copil (nota text) inherits (salarii0001.sectii);"
                 "insert into salarii0001.adm_copil (id, denumire, tip, nota) values (501, 'A', 1, 'x'), "
                 "(502, 'B', 2, 'y');"
                 "delete from only salarii0001.sectii where id = 2;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1)");
        if (scrieProprietarul)
            pg->exec("grant all on salarii0001.adm_copil to " + QuoteIdent(proprietar));
        const QString md5 = pg->scalar("select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.adm_copil t");
        ASSERT_EQ(pg->scalar("select string_agg(id::text, ',' order by id) from salarii0001.sectii"),
                  QStringLiteral("1,2,501,502"));
        const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
        ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
        EXPECT_EQ(pg->scalar("select string_agg(denumire, ',' order by id) from only salarii0001.sectii"),
                  QStringLiteral("BIROU"));
        EXPECT_EQ(pg->scalar("select string_agg(id || ' ' || denumire || ' ' || nota, ',' order by id) "
                             "from salarii0001.adm_copil"),
                  QStringLiteral("501 A x,502 B y"));
        EXPECT_EQ(pg->scalar("select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.adm_copil t"), md5);
        std::printf("md5 of his child table's rows: %s before the restore, %s after it\n", qPrintable(md5),
                    qPrintable(pg->scalar("select md5(string_agg(t::text, '|' order by t.id)) "
                                          "from salarii0001.adm_copil t")));
    }
    // A backup beside his table: the program's rows only.
    const QString doua = dir.file(QStringLiteral("doua.kelbo"));
    ASSERT_EQ(Salveaza(doua), QString());
    const QByteArray text = Decomprima(doua);
    EXPECT_EQ(BlocCopy(text, QStringLiteral("salarii0001"), QStringLiteral("sectii")).size(), 1);
    EXPECT_FALSE(text.contains("adm_copil"));
}

// A refusal of the server is told in its own words, naming what it
// refused: his trigger on a program's table writing to a table of his the
// login may not write stops the restore with the server's words (the
// company as it was). A statement of the program refused on a table of the
// program is a right of the program the login lacks, and says so.
TEST_F(BancaDateDb, ARefusalOfTheServerIsToldInItsOwnWordsARightOfTheProgramAsSuch)
{
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const QByteArray text = Decomprima(arhiva);
    const qsizetype copy = text.indexOf("COPY salarii0001.sectii (");
    ASSERT_GT(copy, 0);
    const qsizetype linieSectii = text.left(copy).count('\n') + 1;
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1);"
             "create table salarii0001.adm_jurnal (ce text);"
             "create function salarii0001.adm_scrie() returns trigger language plpgsql as "
             "$$ begin insert into salarii0001.adm_jurnal values (tg_op); return null; end $$;"
             "create trigger adm_t after insert on salarii0001.sectii for each row "
             "execute function salarii0001.adm_scrie()");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));

    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    EXPECT_FALSE(r.reusit);
    EXPECT_EQ(r.mesaj, QStringLiteral("Eroare !!!!\nDatele nu au fost restaurate (lotul tabelei sectii care incepe la "
                                      "linia %1 a arhivei): permission denied for table adm_jurnal")
                           .arg(linieSectii));
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);

    // The same refusal of a statement of the program, and the program's
    // own: his trigger's write, and a table of the program the server does
    // not let the login read.
    struct Caz {
        const char* ce;
        const char* inainte;
        const char* sql;
        QString mesaj;
    } cazuri[] = {
        {"his trigger's write", "", "insert into salarii0001.sectii(id, denumire, tip) values (3, 'ALTA', 1)",
         QStringLiteral("permission denied for table adm_jurnal")},
        {"a table of the program", "revoke select on salarii0001.sectii from ",
         "select count(*) from salarii0001.sectii", QString::fromLatin1(kFaraDrepturi)},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        if (*c.inainte)
            pg->exec(QString::fromLatin1(c.inainte) +
                     QuoteIdent(pg->scalar("select public.grup_kelbo('utilizatori')")));
        try {
            db->Execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "not refused";
        } catch (const EZSQLException& e) {
            EXPECT_EQ(e.Message, c.mesaj);
            EXPECT_EQ(e.SQLState, QStringLiteral("42501"));
        }
    }
}

// An archive of an earlier version, whose backup read the whole schema,
// restored into a company where the server's administrator's table and
// sequence no longer stand (as in a company made now): their rows and
// values are named and left out, and the program's rows come back, with
// the archive's list or in the form before it.
TEST_F(BancaDateDb, AnEarlierArchivesTableThatIsNotTheProgramsIsNamedAndLeftOutWhereItDoesNotStand)
{
    pg->exec(QString::fromLatin1(kAleAdministratorului));
    pg->exec("grant select on salarii0001.adm_extra, salarii0001.adm_extra_id_seq, salarii0001.adm_seq to functionar;"
             "insert into salarii0001.sectii(id, denumire, tip) values (1, 'BIROU', 1)");
    testsupport::TempWorkDir dir;
    // The dump of those versions: the whole schema, its rows as COPY
    // writes them (with the list after them) or, before the list, as
    // INSERTs of a thousand rows.
    const auto arhivaSchemei = [&](const QString& nume, const QString& optiuni) {
        const QString script = dir.file(QStringLiteral("pg_dump_") + nume);
        testsupport::WriteFile(script, ("#!/bin/sh\nfor a do\n  shift\n  case \"$a\" in --table=*) ;; *) set -- \"$@\" "
                                        "\"$a\" ;; esac\ndone\nexec '" +
                                        QStandardPaths::findExecutable("pg_dump") + "' \"$@\" --schema=salarii0001" +
                                        optiuni + "\n")
                                           .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString cale = dir.file(nume + QStringLiteral(".kelbo"));
        EXPECT_EQ(monthchange::ScrieArhiva(*db, QStringLiteral("salarii0001"), IdFirma(QStringLiteral("salarii0001")),
                                           Dump(script), cale, *bz),
                  QString());
        return cale;
    };
    const QString cuLista = arhivaSchemei(QStringLiteral("cu_lista"), QString());
    ASSERT_EQ(BlocCopy(Decomprima(cuLista), QStringLiteral("salarii0001"), QStringLiteral("adm_extra")).size(), 3);
    const QString faraLista = arhivaSchemei(QStringLiteral("fara_lista"),
                                            QStringLiteral(" --column-inserts --rows-per-insert=1000"));
    QByteArray text = Decomprima(faraLista);
    text.truncate(text.indexOf("--kelbo continut"));
    ASSERT_TRUE(text.contains("INSERT INTO salarii0001.adm_extra (id, nota) VALUES"));
    Comprima(text, faraLista);
    pg->exec("drop table salarii0001.adm_extra; drop sequence salarii0001.adm_seq");

    const QString ocolite =
        QStringLiteral("Tabela salarii0001.adm_extra nu este a programului (nu este in firma): randurile ei din arhiva "
                       "nu au fost restaurate.\n"
                       "Secventa salarii0001.adm_extra_id_seq nu este a programului (nu este in firma): valoarea ei din "
                       "arhiva nu a fost restaurata.\n"
                       "Secventa salarii0001.adm_seq nu este a programului (nu este in firma): valoarea ei din arhiva nu "
                       "a fost restaurata.");
    struct Caz {
        const char* ce;
        QString arhiva;
        QString avertisment;
    } cazuri[] = {
        {"with its list", cuLista, ocolite},
        {"before the list", faraLista,
         QStringLiteral("Arhiva a fost scrisa de o versiune mai veche a programului, fara lista continutului ei: s-a "
                        "verificat doar ca are datele fiecarei tabele a firmei si ca fiecare bloc de date este "
                        "incheiat. Nu s-a putut verifica ca arhiva este intreaga.\n") +
             ocolite},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        pg->exec("delete from salarii0001.sectii where id = 2; "
                 "insert into salarii0001.sectii(id, denumire, tip) values (2, 'NOUA', 1)");
        const monthchange::RezultatRestaurare r = Restaureaza(c.arhiva);
        ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
        EXPECT_EQ(r.avertisment, c.avertisment);
        EXPECT_EQ(pg->scalar("select string_agg(denumire, ',' order by id) from salarii0001.sectii"),
                  QStringLiteral("BIROU"));
        EXPECT_EQ(pg->scalar("select concat_ws(',', to_regclass('salarii0001.adm_extra'), "
                             "to_regclass('salarii0001.adm_extra_id_seq'), to_regclass('salarii0001.adm_seq'))"),
                  QString());
    }
}

// What of the server's administrator stands in the way of the restore or
// the backup: his foreign key to a program's table (the restore empties the
// program's tables, which the server refuses while his table names them),
// his row security on a program's table (the backup reads and the restore
// writes the rows as the user, whom it filters). Each is named before
// anything is written, with whose it is and what he can do; the company
// and his objects stay as they were, and a backup writes no archive.
TEST_F(BancaDateDb, WhatOfTheServersAdministratorStandsInTheWayIsNamedBeforeAnythingIsWritten)
{
    pg->exec("insert into salarii0001.personal(id, nume, prenume) values (1, 'ALBU', 'ANA')");
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("firma.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    pg->exec("insert into salarii0001.personal(id, nume, prenume) values (2, 'BARBU', 'ION')");
    const QString el = pg->scalar("select current_user");
    // A policy is recorded with no owner: the server's first superuser.
    const QString primul = pg->scalar("select pg_get_userbyid(10)");
    const QString cheie = QStringLiteral("tabela salarii0001.adm_ref (a lui %1), care depinde de tabela "
                                         "salarii0001.personal (a lui %2)")
                              .arg(el, testsupport::OwnerRoleOf(*pg));
    const QString politica = QStringLiteral("securitatea pe randuri a tabelei salarii0001.personal, cu politica "
                                            "adm_pol on salarii0001.personal (a lui %1)")
                                 .arg(primul);
    const QString faraPolitica = QStringLiteral("securitatea pe randuri a tabelei salarii0001.sectii");
    const QString stergeCheia =
        QStringLiteral("sterge intai cheia straina a tabelei lui (ALTER TABLE ... DROP CONSTRAINT)");
    const QString oprestePolitica = QStringLiteral(
        "opreste intai securitatea pe randuri a tabelei programului (ALTER TABLE ... DISABLE ROW LEVEL SECURITY)");
    auto mesaj = [](bool restaurare, const QString& ce, const QString& face) {
        return QStringLiteral("Datele firmei salarii0001 nu au fost %1: ce nu este al programului sta pe tabelele ei si "
                              "nu le lasa %2: %3. Administratorul serverului %4; %5.")
            .arg(restaurare ? QStringLiteral("restaurate") : QStringLiteral("salvate"),
                 restaurare ? QStringLiteral("golite si scrise din nou") : QStringLiteral("citite intregi"), ce, face,
                 restaurare ? QStringLiteral("firma a ramas cum era") : QStringLiteral("nu s-a scris nicio arhiva"));
    };
    struct Caz {
        const char* ce;
        const char* planteaza;
        const char* desface;
        QString laSalvare;  // empty: the backup is not stopped
        QString laRestaurare;
    } cazuri[] = {
        {"his foreign key",
         "create table salarii0001.adm_ref (idpers integer references salarii0001.personal(id));"
         "insert into salarii0001.adm_ref values (2)",
         "drop table salarii0001.adm_ref", QString(), mesaj(true, cheie, stergeCheia)},
        {"his row policy",
         "create policy adm_pol on salarii0001.personal using (id < 2);"
         "alter table salarii0001.personal enable row level security",
         "drop policy adm_pol on salarii0001.personal;"
         "alter table salarii0001.personal disable row level security",
         mesaj(false, politica, oprestePolitica), mesaj(true, politica, oprestePolitica)},
        {"row security with no policy", "alter table salarii0001.sectii enable row level security",
         "alter table salarii0001.sectii disable row level security", mesaj(false, faraPolitica, oprestePolitica),
         mesaj(true, faraPolitica, oprestePolitica)},
        {"both",
         "create table salarii0001.adm_ref (idpers integer references salarii0001.personal(id));"
         "alter table salarii0001.sectii enable row level security",
         "drop table salarii0001.adm_ref; alter table salarii0001.sectii disable row level security",
         mesaj(false, faraPolitica, oprestePolitica),
         mesaj(true, cheie + QStringLiteral("; ") + faraPolitica, stergeCheia + QStringLiteral(" si ") + oprestePolitica)},
    };
    // His objects as the catalogue holds them (his rows are in the
    // company's digest).
    const QString ale_lui =
        QStringLiteral("select coalesce((select string_agg(conname || ' ' || pg_get_constraintdef(oid), ', ' order by 1) "
                       "from pg_constraint where conrelid = to_regclass('salarii0001.adm_ref')), '') || ' / ' || "
                       "coalesce((select string_agg(polname || ' ' || polrelid::regclass::text || ' ' || "
                       "pg_get_expr(polqual, polrelid), ', ' order by 1) from pg_policy), '') || ' / ' || "
                       "(select string_agg(relname || relrowsecurity::text, ',' order by relname) from pg_class "
                       "where relnamespace = 'salarii0001'::regnamespace and relkind = 'r')");
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        pg->exec(QString::fromLatin1(c.planteaza));
        const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
        const QString aleLuiInainte = pg->scalar(ale_lui);

        const QString alta = dir.file(QStringLiteral("alta.kelbo"));
        const QString salvare = Salveaza(alta);
        if (c.laSalvare.isEmpty()) {
            EXPECT_EQ(salvare, QString());
        } else {
            EXPECT_EQ(salvare, c.laSalvare);
            EXPECT_FALSE(QFile::exists(alta));
        }
        QFile::remove(alta);

        const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
        EXPECT_FALSE(r.reusit);
        EXPECT_TRUE(r.refuzata);
        EXPECT_EQ(r.mesaj, c.laRestaurare);
        EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
        EXPECT_EQ(pg->scalar(ale_lui), aleLuiInainte);
        pg->exec(QString::fromLatin1(c.desface));
    }
    // Nothing of his left: the archive restores.
    EXPECT_TRUE(Restaureaza(arhiva).reusit);
    EXPECT_EQ(pg->scalar("select string_agg(nume, ',' order by id) from salarii0001.personal"), QStringLiteral("ALBU"));
}

// An archive whose month holds the series 7001 for two persons (a release
// before the check of the month's series wrote them so) comes back as it
// stands; a series written after it is checked again: 7001 for a third
// person is refused naming the first who holds it, 7002 is written.
TEST_F(BancaDateDb, AnArchiveHoldingASeriesTwiceInTheMonthRestoresAndTheCheckHoldsAfterIt)
{
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca) values (1, 'ALBU', 'ANA', '1'), "
             "(2, 'BALAN', 'ION', '2'), (3, 'CODRU', 'DAN', '3');"
             "insert into salarii0001.salarizare(id, idpers, luna, anul) values (1, 1, 3, 2012), (2, 2, 3, 2012), "
             "(3, 3, 3, 2012);"
             "begin; set local session_replication_role = replica;"
             "insert into salarii0001.tichete(id, idsalarizare, serie, de_avans) values (1, 1, '7001', false), "
             "(2, 2, '7001', false); commit;"
             "select setval('salarii0001.personal_id_seq', 3), setval('salarii0001.salarizare_id_seq', 3), "
             "setval('salarii0001.tichete_id_seq', 2)");
    const QString inainte = Amprenta(*pg, QStringLiteral("salarii0001"));
    testsupport::TempWorkDir dir;
    const QString arhiva = dir.file(QStringLiteral("serii.kelbo"));
    ASSERT_EQ(Salveaza(arhiva), QString());
    const monthchange::RezultatRestaurare r = Restaureaza(arhiva);
    ASSERT_TRUE(r.reusit) << r.mesaj.toStdString();
    EXPECT_EQ(Amprenta(*pg, QStringLiteral("salarii0001")), inainte);
    try {
        pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) values (3, '7001', false)");
        ADD_FAILURE() << "7001 was written a third time in the month";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("Seria de tichet 7001 este deja in luna 3/2012, la ALBU ANA. O serie de tichet este a unui "
                           "singur salariat in luna: nu s-a scris nimic.")))
            << e.what();
    }
    pg->exec("insert into salarii0001.tichete(idsalarizare, serie, de_avans) values (3, '7002', false)");
    EXPECT_EQ(pg->scalar("select string_agg(idsalarizare || ':' || serie, ' ' order by id) from salarii0001.tichete"),
              QStringLiteral("1:7001 2:7001 3:7002"));
}
