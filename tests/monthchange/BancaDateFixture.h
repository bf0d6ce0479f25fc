#pragma once
// A company with every table filled (diacritics, quotes, backslashes, line
// breaks, NULLs, the largest numbers its columns hold), its sequences left
// past its rows as after deletions, a clerk's connection, and the digest of
// a company's data to compare two companies by.
#include "components/uBzip2.h"
#include "monthchange/BancaDate.h"
#include "platform/db/ZConnection.h"
#include "tests/support/PgTest.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

namespace banca_test {

// Three rows a table: row 1 the awkward values, row 2 plain ones, row 3
// NULL wherever a column allows it. Ids 1007, 2007, 3007. The deduction
// lines name deductions the company does not have, as a company of an
// older version may hold them: its foreign key, made again over them, holds
// only for the lines written afterwards (public.legaturi_firma).
inline const char* const kUmpleFirma = R"SQL(
ALTER TABLE salarii0001.persoaneretineri DROP CONSTRAINT persoaneretineri_idretinere_fkey;
DO $body$
DECLARE
    t record; c record; r integer; cols text; vals text; v text;
    txt text := 'Șțăîâ ȘȚĂÎÂ ''ghilimele'' \ backslash \\ dublu' || chr(10) ||
                'linie noua; utilizatori sarbatori -- nu e comentariu' || chr(13) || chr(10) ||
                '$$ :schema. salarii0001.personal );DROP TABLE x;--';
BEGIN
    FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'salarii0001' ORDER BY tablename LOOP
        FOR r IN 1..3 LOOP
            cols := ''; vals := '';
            FOR c IN SELECT a.attname, a.attnotnull, a.atttypid::regtype::text AS tip,
                            information_schema._pg_numeric_precision(a.atttypid, a.atttypmod) AS prec,
                            information_schema._pg_numeric_scale(a.atttypid, a.atttypmod) AS scale,
                            information_schema._pg_char_max_length(a.atttypid, a.atttypmod) AS lung
                     FROM pg_attribute a
                     WHERE a.attrelid = ('salarii0001.' || quote_ident(t.tablename))::regclass
                       AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''
                     ORDER BY a.attnum LOOP
                IF c.attname = 'id' THEN
                    v := (r * 1000 + 7)::text;
                ELSIF r = 3 AND NOT c.attnotnull THEN
                    v := 'NULL';
                ELSIF c.tip = 'integer' THEN
                    v := CASE r WHEN 1 THEN '2147483647' ELSE (-r)::text END;
                ELSIF c.tip = 'smallint' THEN
                    v := CASE r WHEN 1 THEN '32767' ELSE (-r)::text END;
                ELSIF c.tip = 'bigint' THEN
                    v := CASE r WHEN 1 THEN '9223372036854775807' ELSE (-r)::text END;
                ELSIF c.tip = 'numeric' THEN
                    v := CASE WHEN r <> 1 THEN '-' || r || '.5'
                              WHEN c.prec IS NULL THEN '123456789012345678901234567890.123456789'
                              WHEN coalesce(c.scale, 0) = 0 THEN repeat('9', c.prec)
                              WHEN c.prec = c.scale THEN '0.' || repeat('9', c.scale)
                              ELSE repeat('9', c.prec - c.scale) || '.' || repeat('9', c.scale) END;
                ELSIF c.tip IN ('double precision', 'real') THEN
                    v := CASE r WHEN 1 THEN '1.5e300' ELSE '-0.1' END;
                    IF c.tip = 'real' THEN v := CASE r WHEN 1 THEN '3.25' ELSE '-0.5' END; END IF;
                ELSIF c.tip = 'boolean' THEN
                    v := CASE r WHEN 1 THEN 'true' ELSE 'false' END;
                ELSIF c.tip = 'date' THEN
                    v := CASE r WHEN 1 THEN '''2012-02-29''' ELSE '''1900-01-01''' END;
                ELSIF c.tip LIKE 'timestamp%' THEN
                    v := '''2012-02-29 13:14:15.123456''';
                ELSIF c.tip IN ('text', 'character varying', 'character') THEN
                    v := quote_literal(left(CASE r WHEN 1 THEN txt ELSE 'rand ' || r END, coalesce(c.lung, 100000)));
                ELSIF c.tip = 'integer[]' THEN
                    v := '''{1,-2,NULL}''';
                ELSIF c.tip = 'bytea' THEN
                    v := '''\x00ff5c27''';
                ELSIF c.tip = 'jsonb' THEN
                    v := quote_literal(jsonb_build_object('id', r, 'text', txt)::text);
                ELSE
                    v := 'DEFAULT';
                END IF;
                cols := cols || ', ' || quote_ident(c.attname);
                vals := vals || ', ' || v;
            END LOOP;
            EXECUTE format('INSERT INTO salarii0001.%I (%s) VALUES (%s)', t.tablename, substr(cols, 3), substr(vals, 3));
        END LOOP;
    END LOOP;
    -- The sequences past the rows, as rows deleted leave them.
    FOR t IN SELECT k.relname FROM pg_class k JOIN pg_namespace ns ON ns.oid = k.relnamespace
             WHERE ns.nspname = 'salarii0001' AND k.relkind = 'S' LOOP
        PERFORM setval('salarii0001.' || quote_ident(t.relname), 3012, true);
    END LOOP;
END
$body$;
SET client_min_messages = error;
SELECT public.legaturi_firma('salarii0001');
SET client_min_messages = warning;
UPDATE public.scheme_salarii SET numefirma = 'ALFA ''X'' \SRL\\ Ș', email = '', directorgeneral = NULL,
    strada = 'Str. C:\Temp\nou', luna = 3, anul = 2012, lichidareainluna = true, sector = 6, prefix = 12
WHERE nume = 'salarii0001';
)SQL";

// Every table of the schema (its rows as COPY writes them, sorted), its
// sequences and the 33 columns of its company row; a text equal for two
// companies holding the same data.
inline QString Amprenta(testsupport::PgConn& pg, const QString& schema)
{
    QStringList a;
    for (const QStringList& t :
         pg.rows(QStringLiteral("select tablename from pg_tables where schemaname = $1 order by tablename"), {schema}))
        a << t[0] + u'=' +
                 pg.scalar(QStringLiteral("select count(*) || ':' || coalesce(md5(string_agg(x::text, '|' order by "
                                          "x::text)), '') from %1.%2 x")
                               .arg(schema, t[0]));
    for (const QStringList& s : pg.rows(
             QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                            "where n.nspname = $1 and c.relkind = 'S' order by 1"),
             {schema}))
        a << s[0] + u'=' +
                 pg.scalar(QStringLiteral("select last_value || ' ' || is_called from %1.%2").arg(schema, s[0]));
    // The company row as the server keeps it: an empty text and NULL apart.
    QStringList coloane;
    for (const QString& c : monthchange::ColoaneFirmaArhiva())
        coloane << QStringLiteral("quote_nullable(%1::text)").arg(c);
    a << pg.scalar(QStringLiteral("select concat_ws('|', %1) from scheme_salarii where nume = $1")
                       .arg(coloane.join(u',')),
                   {schema});
    return a.join(u'\n');
}

// What the server's administrator made in the company, with his rights
// only (as the public script keeps it in a database of this release): a
// table of his with three rows (a serial column: a sequence of his too,
// at 3) and a sequence of his at 42.
inline const char* const kAleAdministratorului =
    "create table salarii0001.adm_extra (id serial primary key, nota text); "
    "insert into salarii0001.adm_extra (nota) values ('a'), ('b'), ('c'); "
    "create sequence salarii0001.adm_seq; select setval('salarii0001.adm_seq', 42)";

// His rows and his sequences' values: "1 a,2 b,3 c;42 true;3 true" as he
// made them.
inline QString AleAdministratorului(testsupport::PgConn& pg)
{
    return pg.scalar(QStringLiteral(
        "select (select string_agg(id || ' ' || nota, ',' order by id) from salarii0001.adm_extra) || ';' || "
        "(select last_value || ' ' || is_called from salarii0001.adm_seq) || ';' || "
        "(select last_value || ' ' || is_called from salarii0001.adm_extra_id_seq)"));
}

// The md5 of his table's rows, as a report shows them.
inline QString Md5AleAdministratorului(testsupport::PgConn& pg)
{
    return pg.scalar(QStringLiteral("select md5(string_agg(t::text, '|' order by t.id)) from salarii0001.adm_extra t"));
}

// What a backup says it left out of them: whose each is (`su`, the
// server's superuser who made them), in the order of their names.
inline QString NesalvateAleAdministratorului(const QString& su)
{
    return QStringLiteral("Tabela salarii0001.adm_extra nu este a programului (este a lui %1): nu a fost salvata.\n"
                          "Secventa salarii0001.adm_extra_id_seq nu este a programului (este a lui %1): nu a fost "
                          "salvata.\n"
                          "Secventa salarii0001.adm_seq nu este a programului (este a lui %1): nu a fost salvata.")
        .arg(su);
}

// The text of an archive, every stream of it.
inline QByteArray TextArhiva(const QString& cale)
{
    Tbzip2 bz(nullptr);
    QFile in(cale);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    bz.Decomprima(in, out);
    return out.data();
}

// `text` as one bzip2 stream into `cale`.
inline void ComprimaText(const QByteArray& text, const QString& cale)
{
    Tbzip2 bz(nullptr);
    bz.Numaratoare = false;
    QBuffer in;
    in.setData(text);
    in.open(QIODevice::ReadOnly);
    QFile out(cale);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    bz.Comprima(in, out);
}

// Six thousand persons of two kilobytes each: an archive of several
// streams (one every 4 MB of text).
inline const char* const kFirmaMare =
    "insert into salarii0001.personal(id, nume, prenume, strada) select g, 'NUME' || g, 'P', repeat('x', 2000) "
    "from generate_series(1, 6000) g";

class BancaDateDb : public testsupport::DbPerTest {
protected:
    void SetUp() override
    {
        DbPerTest::SetUp();
        pg = std::make_unique<testsupport::PgConn>(DatabaseName());
        // A clerk of the program, never the server's administrator; without
        // a row of rights, the database's first administrator (as ./run.sh
        // makes its first user), he is the program's administrator, in that
        // group.
        pg->exec(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'functionar') then "
                                "create role functionar login password 'parola functionar'; "
                                "end if; end $$"));
        pg->exec(QStringLiteral("insert into public.primul_administrator(nume) values ('functionar') "
                                "on conflict (unic) do update set nume = excluded.nume, rol = null"));
        pg->exec(QStringLiteral("select public.grupuri_utilizator('functionar')"));
        db = std::make_unique<TZConnection>();
        db->HostName = QStringLiteral("127.0.0.1");
        db->Port = qEnvironmentVariableIntValue("PGPORT");
        db->User = QStringLiteral("functionar");
        db->Password = QStringLiteral("parola functionar");
        db->Database = DatabaseName();
        db->Connect();
        bz = std::make_unique<Tbzip2>(nullptr);
        bz->Numaratoare = false;
    }

    void TearDown() override
    {
        bz.reset();
        db.reset();
        pg.reset();
        DbPerTest::TearDown();
    }

    monthchange::ConexiuneDump Dump(const QString& pgDump = QStandardPaths::findExecutable("pg_dump")) const
    {
        return {pgDump, db->HostName, db->Port, db->User, db->Password, db->Database};
    }

    int IdFirma(const QString& schema)
    {
        return pg->scalar(QStringLiteral("select id from scheme_salarii where nume = $1"), {schema}).toInt();
    }

    QString Salveaza(const QString& cale, const QString& schema = QStringLiteral("salarii0001"))
    {
        return monthchange::ScrieArhiva(*db, schema, IdFirma(schema), Dump(), cale, *bz);
    }

    monthchange::RezultatRestaurare Restaureaza(const QString& cale, const QString& schema = QStringLiteral("salarii0001"),
                                                const std::function<void(qint64, qint64)>& progres = {})
    {
        return monthchange::RestaureazaArhiva(*db, schema, IdFirma(schema), cale, *bz, progres);
    }

    QByteArray Decomprima(const QString& cale) { return TextArhiva(cale); }

    // The company of kFirmaMare saved in `dir`; the archive's path.
    QString SalveazaFirmaMare(testsupport::TempWorkDir& dir)
    {
        pg->exec(kFirmaMare);
        const QString arhiva = dir.file(QStringLiteral("mare.kelbo"));
        EXPECT_EQ(Salveaza(arhiva), QString());
        return arhiva;
    }
    // How a stream begins: its header and its first block's mark.
    QByteArray InceputFlux() const { return QByteArray("BZh") + char('0' + bz->BlockSize()) + "\x31\x41\x59\x26\x53\x59"; }

    // The archive of `schema` as the backups wrote it before it carried
    // the list of what it holds: its rows as INSERTs, a thousand to a
    // statement (one each when `unRandPeInsert`).
    void ArhivaVeche(const QString& cale, bool unRandPeInsert = false,
                     const QString& schema = QStringLiteral("salarii0001"))
    {
        const QString script = QFileInfo(cale).absolutePath() + QStringLiteral("/pg_dump_vechi");
        testsupport::WriteFile(script, ("#!/bin/sh\nexec '" + QStandardPaths::findExecutable("pg_dump") +
                                        "' \"$@\" --column-inserts" +
                                        (unRandPeInsert ? QString() : QStringLiteral(" --rows-per-insert=1000")) + "\n")
                                           .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(monthchange::ScrieArhiva(*db, schema, IdFirma(schema), Dump(script), cale, *bz), QString());
        QByteArray text = Decomprima(cale);
        const qsizetype lista = text.indexOf("--kelbo continut");
        ASSERT_GT(lista, 0);
        text.truncate(lista);
        Comprima(text, cale);
    }

    void Comprima(const QByteArray& text, const QString& cale) { ComprimaText(text, cale); }

    std::unique_ptr<testsupport::PgConn> pg;
    std::unique_ptr<TZConnection> db;
    std::unique_ptr<Tbzip2> bz;
};

}  // namespace banca_test
