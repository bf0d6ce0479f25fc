#pragma once
// A company as the releases before its unique keys left it, holding rows
// that each key refuses (and rows each key lets by: empty employee numbers,
// months and parents left empty, which a key never compares), and what the
// one rule makes of them, worked out by hand: of the rows a key holds to
// one, the one the rest of the company agrees with stays, else (every row
// here written in one transaction, so that none was written after another)
// the highest id, and the message says that which was meant could not be
// told; the others are set aside whole in randuri_deoparte with the rows
// that name them, a person keeps his row without the employee number, a
// department or work team keeps its row under a name of its own. The
// upgrade steps on a live company and the restore of an archive written
// before the keys meet the same rows and must leave the same company.
#include "tests/support/PgTest.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace dubluri_chei {

// The company salarii0001 in the month `luna` of 2012, the month of the
// rows a test holds, where they go back.
inline QString InLuna(int luna)
{
    return QStringLiteral("update public.scheme_salarii set luna = %1, anul = 2012 where nume = 'salarii0001';").arg(luna);
}

// The keys the upgrade steps add, with the checks of names and the table
// of the rows set aside that came with them, dropped from the company
// `schema` (those it has: a company of an older release lacks the later
// ones): a company of a release before them.
inline QString FaraChei(const QString& schema)
{
    QString sql;
    for (const char* cheie :
         {"salarizare_idpers_luna_anul_key", "personal_marca_key", "compartimente_idsectie_denumire_key",
          "formatii_idcompartiment_denumire_key", "persoanesporuri_idpers_luna_anul_idspor_key",
          "persoaneretineri_idpers_luna_anul_idretinere_key", "prezenta_idpers_luna_anul_key",
          "tichete_idsalarizare_serie_key", "justificari_idpers_ziua_key"})
        sql += QStringLiteral("drop index if exists %1.%2;").arg(schema, QLatin1String(cheie));
    for (const char* tabela : {"compartimente", "formatii"})
        sql += QStringLiteral("alter table %1.%2 drop constraint if exists %2_denumire_check, alter column denumire "
                              "drop not null;")
                   .arg(schema, QLatin1String(tabela));
    return sql + QStringLiteral("drop table if exists %1.randuri_deoparte;").arg(schema);
}

// The rows, in the company `schema` (%1). ALBU ANA (1) and BALAN ION (2)
// share the employee number 7, both with a month row in the last month
// (9/2012); ENE IOANA (5), who has one, and FILIP RADU (6), who has none,
// share 9; CODRU DAN (3) and DINU EMIL (4) have none. Each key meets pairs
// it refuses: where the rest of the company agrees with one row, that one
// stays, whatever its id (BALAN's month row 12, which his meal ticket is
// on, against 15; ENE's employee number; the department MONTAJ (1), which
// has work teams, against its twin 2; ALBU's attendance row 40, whose days
// his splits agree with, against 41; his split 61, which matches his day 2
// on that sheet, against 60); elsewhere the second row of each, by id. ALBU's
// month rows 10 and 11 both have meal tickets: 10 goes aside with its
// ticket 52. And rows each key lets by: month rows and allowance lines
// without a month or an allowance, departments without a section, the same
// name in another parent. The justificari of id 99 are a person's who is
// no more: two splits of his day 5, one of his day 6.
inline QString Randuri(const QString& schema)
{
    return QStringLiteral(R"SQL(
insert into %1.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1);
insert into %1.sporuri(id, denumire) values (1, 'SPOR VECHIME');
insert into %1.retineri(id, denumire) values (1, 'CHIRIE');
insert into %1.personal(id, nume, prenume, marca, idsectie) values (1, 'ALBU', 'ANA', '7', 1),
    (2, 'BALAN', 'ION', '7', 1), (3, 'CODRU', 'DAN', '', 1), (4, 'DINU', 'EMIL', '', 2), (5, 'ENE', 'IOANA', '9', 2),
    (6, 'FILIP', 'RADU', '9', 2);
insert into %1.salarizare(id, idpers, luna, anul, salnet) values (10, 1, 9, 2012, 100), (11, 1, 9, 2012, 200),
    (12, 2, 9, 2012, 300), (13, 3, null, 2012, 0), (14, 3, null, 2012, 0), (15, 2, 9, 2012, 400), (16, 5, 9, 2012, 500);
insert into %1.compartimente(id, idsectie, denumire) values (1, 1, 'MONTAJ'), (2, 1, 'MONTAJ'), (3, 2, 'MONTAJ'),
    (4, 2, ' '), (5, null, 'X'), (6, null, 'X');
insert into %1.formatii(id, idcompartiment, denumire) values (1, 1, 'E1'), (2, 1, null), (3, 3, 'E1'), (4, 1, 'E1');
insert into %1.persoanesporuri(id, idpers, idspor, luna, anul, procent) values (20, 1, 1, 9, 2012, 10),
    (21, 1, 1, 9, 2012, 15), (22, 1, null, 9, 2012, 0), (23, 1, null, 9, 2012, 0);
insert into %1.persoaneretineri(id, idpers, idretinere, luna, anul, suma) values (30, 1, 1, 9, 2012, 50),
    (31, 1, 1, 9, 2012, 60);
insert into %1.prezenta(id, idpers, idsect, luna, anul, causal_2, minute_2, causal_3, minute_3) values
    (40, 1, 1, 9, 2012, 'LUC', 10, 'LUC', 8), (41, 1, 1, 9, 2012, null, null, null, null);
insert into %1.tichete(id, idsalarizare, serie) values (50, 11, 'A'), (51, 11, 'A'), (52, 10, 'B'), (53, 12, 'C');
insert into %1.justificari(id, idpers, ziua, lucr) values (60, 1, 2, 8), (61, 1, 2, 10), (62, 99, 5, 8), (63, 99, 5, 8),
    (64, 99, 6, 8), (65, 1, 3, 8);
)SQL")
        .arg(schema);
}

// What each upgrade step that makes a key says of these rows, by step:
// a line a key, in the order of the keys. The rows set aside are numbered
// in randuri_deoparte in that order, each row before those that went with
// it; the statements they print name the company `schema`.
inline std::vector<std::pair<int, QStringList>> SpusDePasi(const QString& schema = QStringLiteral("salarii0001"))
{
    const QString nestiut = QStringLiteral("Nu se poate sti care rand era cel dorit; a ramas cel adaugat ultimul: ");
    const QString unul = QStringLiteral("1 rand a fost pus deoparte in tabela randuri_deoparte a firmei.");
    const QString inapoi =
        QStringLiteral(" a fost pus deoparte si se aduce inapoi in locul lui cu SELECT %1.ia_inapoi_rand(").arg(schema);
    return {
        {1, {QStringLiteral("Salariati cu mai multe randuri de salarizare in aceeasi luna. A ramas randul pe care sunt "
                            "tichetele de masa: BALAN ION (9/2012) - a ramas randul cu id 12, randul cu id 15") +
             inapoi + QStringLiteral("2). ") + nestiut + QStringLiteral("ALBU ANA (9/2012) - a ramas randul cu id 11, randul cu id 10") + inapoi +
             QStringLiteral("1). 2 randuri au fost puse deoparte in tabela randuri_deoparte a firmei. Cu ele au fost "
                            "puse deoparte si randurile din tichete care le numeau: 1.")}},
        {2, {QStringLiteral("Marci folosite la mai multi salariati. Marca a ramas la salariatul care are rand de "
                            "salarizare in ultima luna a firmei, ceilalti au ramas fara ea: 9 (FILIP RADU). Nu se poate "
                            "sti care salariat o are cu adevarat; a ramas la cel adaugat ultimul: 7 (ALBU ANA), id 1, a "
                            "ramas fara ea, o pastreaza 7 (BALAN ION), id 2.")}},
        {5, {QStringLiteral("Compartimente fara denumire sau cu aceeasi denumire in aceeasi sectie. Fara denumire: "
                            "BIROU: (fara denumire) -> (fara denumire 4). Denumirea a ramas la cel care are salariati sau "
                            "formatii, ceilalti au numarul lor in denumire: PRODUCTIE: MONTAJ -> MONTAJ (2). Fiecare are "
                            "acum o denumire a lui."),
             QStringLiteral("Formatii fara denumire sau cu aceeasi denumire in acelasi compartiment. Fara denumire: "
                            "MONTAJ: (fara denumire) -> (fara denumire 2). Nu se poate sti care era cel dorit; "
                            "denumirea a ramas la cel adaugat ultimul: MONTAJ: E1 -> E1 (1), denumirea a ramas la randul "
                            "cu id 4. Fiecare are acum o denumire a lui.")}},
        {6, {QStringLiteral("Linii de sporuri repetate in aceeasi luna. ") + nestiut +
                 QStringLiteral("ALBU ANA - spor SPOR VECHIME (9/2012) - a ramas randul cu id 21, randul cu id 20") +
                 inapoi + QStringLiteral("4). ") + unul,
             QStringLiteral("Linii de retineri repetate in aceeasi luna. ") + nestiut +
                 QStringLiteral("ALBU ANA - retinere CHIRIE (9/2012) - a ramas randul cu id 31, randul cu id 30") +
                 inapoi + QStringLiteral("5). ") + unul}},
        {9, {QStringLiteral("Salariati cu mai multe randuri de prezenta in aceeasi luna. A ramas randul pe care l-a "
                            "preluat salarizarea sau cu care se potrivesc defalcarile zilelor: ALBU ANA (9/2012) - a "
                            "ramas randul cu id 40, randul cu id 41") +
             inapoi + QStringLiteral("6). ") + unul}},
        {10, {QStringLiteral("Tichete de masa cu aceeasi serie de mai multe ori la acelasi salariat in aceeasi luna. ") +
              nestiut + QStringLiteral("ALBU ANA (9/2012) seria A - a ramas randul cu id 51, randul cu id 50") + inapoi +
              QStringLiteral("7). ") + unul}},
        {16, {QStringLiteral("Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. A ramas randul "
                             "care se potriveste cu ziua din foaia de prezenta: ALBU ANA (ziua 2) - a ramas randul cu id "
                             "61, randul cu id 60") +
              inapoi + QStringLiteral("8). ") + nestiut + QStringLiteral("id 99 (ziua 5) - a ramas randul cu id 63, randul cu id 62") + inapoi +
              QStringLiteral("9). 2 randuri au fost puse deoparte in tabela randuri_deoparte a firmei. Totalurile foii "
                             "de prezenta au fost facute din nou din defalcarile ramase, ca la salvarea unei defalcari: "
                             "1 salariat.")}},
    };
}

// Every line of SpusDePasi, in order: what the restore into the company
// `schema` says of them.
inline QStringList SpusLaRestaurare(const QString& schema)
{
    QStringList l;
    for (const auto& [pas, linii] : SpusDePasi(schema))
        l << linii;
    return l;
}

// The rows of the company the keys cover, a line a table, and the rows set
// aside (their number, table, why, and the id of the row that came), as
// the server holds them.
inline QString Stare(testsupport::PgConn& pg, const QString& schema)
{
    const char* const tabele[][2] = {
        {"personal", "id || ':' || marca"},
        {"salarizare", "id || ':' || idpers || ':' || coalesce(luna::text, '-') || ':' || salnet"},
        {"compartimente", "id || ':' || coalesce(idsectie::text, '-') || ':' || denumire"},
        {"formatii", "id || ':' || idcompartiment || ':' || denumire"},
        {"persoanesporuri", "id || ':' || coalesce(idspor::text, '-') || ':' || procent"},
        {"persoaneretineri", "id || ':' || idretinere || ':' || suma"},
        {"prezenta", "id || ':' || idpers || ':' || coalesce(total_lucrate_norma::text, '-')"},
        {"tichete", "id || ':' || idsalarizare || ':' || serie"},
        {"justificari", "id || ':' || idpers || ':' || ziua || ':' || lucr"},
        {"randuri_deoparte", "id || ':' || tabela || ':' || (rand ->> 'id') || ':' || motiv"},
    };
    QStringList s;
    for (const auto& t : tabele)
        s << QLatin1String(t[0]) + QStringLiteral(" ") +
                 pg.scalar(QStringLiteral("select string_agg(%3, ' ' order by id) from %1.%2")
                               .arg(schema, QLatin1String(t[0]), QLatin1String(t[1])));
    return s.join(u'\n');
}

// Stare as it must be after the keys are made, worked out from the rule:
// ALBU's sheet's totals are made again from the splits that stay (10 and 8
// hours within the norm).
inline QString StareDupaChei()
{
    const QString nestiut = QStringLiteral(", adaugat ultimul (nu se poate sti care era cel dorit)");
    return QStringLiteral(
               "personal 1: 2:7 3: 4: 5:9 6:\n"
               "salarizare 11:1:9:200 12:2:9:300 13:3:-:0 14:3:-:0 16:5:9:500\n"
               "compartimente 1:1:MONTAJ 2:1:MONTAJ (2) 3:2:MONTAJ 4:2:(fara denumire 4) 5:-:X 6:-:X\n"
               "formatii 1:1:E1 (1) 2:1:(fara denumire 2) 3:3:E1 4:1:E1\n"
               "persoanesporuri 21:1:15.000 22:-:0.000 23:-:0.000\n"
               "persoaneretineri 31:1:60\n"
               "prezenta 40:1:18\n"
               "tichete 51:11:A 53:12:C\n"
               "justificari 61:1:2:10 63:99:5:8 64:99:6:8 65:1:3:8\n"
               "randuri_deoparte 1:salarizare:10:cheia salarizare_idpers_luna_anul_key: a ramas randul cu id 11") +
           nestiut +
           QStringLiteral(" 2:salarizare:15:cheia salarizare_idpers_luna_anul_key: a ramas randul cu id 12, pe care sunt "
                          "tichetele de masa "
                          "3:tichete:52:cheia salarizare_idpers_luna_anul_key: pus deoparte cu randul cu id 10 din "
                          "salarizare "
                          "4:persoanesporuri:20:cheia persoanesporuri_idpers_luna_anul_idspor_key: a ramas randul cu id "
                          "21") +
           nestiut +
           QStringLiteral(" 5:persoaneretineri:30:cheia persoaneretineri_idpers_luna_anul_idretinere_key: a ramas randul "
                          "cu id 31") +
           nestiut +
           QStringLiteral(" 6:prezenta:41:cheia prezenta_idpers_luna_anul_key: a ramas randul cu id 40, pe care l-a "
                          "preluat salarizarea sau cu care se potrivesc defalcarile zilelor "
                          "7:tichete:50:cheia tichete_idsalarizare_serie_key: a ramas randul cu id 51") +
           nestiut +
           QStringLiteral(" 8:justificari:60:cheia justificari_idpers_ziua_key: a ramas randul cu id 61, care se "
                          "potriveste cu ziua din foaia de prezenta "
                          "9:justificari:62:cheia justificari_idpers_ziua_key: a ramas randul cu id 63") +
           nestiut;
}

// The keys and checks of names of the company `schema` as the server
// writes them (the schema's name as "S"): equal to a company's made now.
inline QString Chei(testsupport::PgConn& pg, const QString& schema)
{
    return pg.scalar(
        "select string_agg(d, E'\\n' order by d) from ("
        "select replace(pg_get_indexdef(i.indexrelid), $1 || '.', 'S.') as d from pg_index i "
        "join pg_class c on c.oid = i.indrelid where c.relnamespace = $1::regnamespace and i.indisunique "
        "and not i.indisprimary "
        "union all select c.relname || ' ' || k.conname || ' ' || pg_get_constraintdef(k.oid) from pg_constraint k "
        "join pg_class c on c.oid = k.conrelid where c.relnamespace = $1::regnamespace and k.contype = 'c' "
        "union all select c.relname || '.' || a.attname || ' not null' from pg_attribute a "
        "join pg_class c on c.oid = a.attrelid where c.relnamespace = $1::regnamespace and c.relkind = 'r' "
        "and a.attnotnull and a.attname = 'denumire') x",
        {schema});
}

}  // namespace dubluri_chei
