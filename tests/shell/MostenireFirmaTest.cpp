// A table of the server's superuser that inherits one of the program's
// tables, and the refusals met inside the program's functions, through the
// program as the administrator.
#include "FirmaCuFeluri.h"

#include "platform/db/DbErrors.h"
#include "shell/Legare.h"

namespace {

class MostenireFirma : public FirmaCuFeluri {
protected:
    // The message of what the program's connection is refused (empty: not
    // refused).
    QString Refuz(const QString& sql)
    {
        try {
            dm->db->Execute(sql);
        } catch (const EZSQLException& e) {
            return e.Message;
        }
        return QString();
    }

    // The rows of the program's tables and of his, each table apart.
    QString Randuri()
    {
        return pg->scalar(
            "select string_agg(t || '=' || n, ' ' order by t) from ("
            "select 'salarizare' t, count(*) || ':' || coalesce(sum(tarifar), 0) n from only salarii0001.salarizare "
            "union all select 'prezenta', count(*)::text from only salarii0001.prezenta "
            "union all select 'justificari', count(*)::text from only salarii0001.justificari "
            "union all select 'adm_salarizare', count(*) || ':' || coalesce(sum(tarifar), 0) from salarii0001.adm_salarizare "
            "union all select 'adm_prezenta', count(*)::text from salarii0001.adm_prezenta "
            "union all select 'adm_justificari', count(*)::text from salarii0001.adm_justificari) x");
    }
};

// While a table of his inherits a program's table (until the public
// script's next start undoes it), every statement of the program on the
// company would read, change or delete his rows with the program's: the
// company is refused, named, at its choice and at every write of a
// workstation that chose it before, in each place that reads or deletes
// whole tables; nothing of his nor of the company's changes. Once he undoes
// it, the company works again.
TEST_F(MostenireFirma, ACompanyWhoseTableAnotherInheritsIsRefusedNamedInEveryPlace)
{
    pg->exec(QStringLiteral("insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (1, %1, %2, 2100);"
                            "insert into salarii0001.prezenta(idpers, idsect, luna, anul) values (1, 1, %1, %2);"
                            "insert into salarii0001.justificari(idpers, ziua) values (1, 3)")
                 .arg(lunaFirmei, anulFirmei));
    ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(utilizatori->rol[tabel_drepturi::Administrator],
                                         utilizatori->parola[tabel_drepturi::Administrator]));
    // The superuser, after the clerk chose the company.
    pg->exec(QStringLiteral(
                 "create table salarii0001.adm_salarizare () inherits (salarii0001.salarizare);"
                 "insert into salarii0001.adm_salarizare(idpers, luna, anul, tarifar) values (1, %1, %2, 9999);"
                 "create table salarii0001.adm_prezenta () inherits (salarii0001.prezenta);"
                 "insert into salarii0001.adm_prezenta(idpers, idsect, luna, anul) values (1, 1, %1, %2);"
                 "create table salarii0001.adm_justificari () inherits (salarii0001.justificari);"
                 "insert into salarii0001.adm_justificari(idpers, ziua) values (1, 4)")
                 .arg(lunaFirmei, anulFirmei));
    const QString inainte = Randuri();
    const QString el = pg->scalar("select current_user");
    auto mosteneste = [&el](const char* a) {
        return QStringLiteral("tabela salarii0001.adm_%1 (a lui %2) mosteneste tabela salarii0001.%1 a programului "
                              "(ALTER TABLE salarii0001.adm_%1 NO INHERIT salarii0001.%1)")
            .arg(QLatin1String(a), el);
    };
    const QString refuz = QStringLiteral("Firma salarii0001 nu poate fi folosita: %1; %2; %3. Programul ar citi, ar "
                                         "scrie si ar sterge randurile tabelei mostenitoare odata cu ale firmei. "
                                         "Administratorul serverului desface intai mostenirea (sau o desface scriptul "
                                         "programului la urmatoarea pornire); nimic nu s-a scris.")
                              .arg(mosteneste("justificari"), mosteneste("prezenta"), mosteneste("salarizare"));

    // Each place as it sends its statements on the whole tables.
    const QString L = lunaFirmei, A = anulFirmei;
    const struct {
        const char* ce;
        QString sql;
    } locuri[] = {
        {"the sheet's initialisation (timesheet/FoaiePrezenta)",
         QStringLiteral("delete from salarii0001.prezenta where luna = %1 and anul = %2 and (idsect = 1 or idpers in "
                        "(select id from salarii0001.personal where idsectie = 1));"
                        "delete from salarii0001.justificari where idpers in "
                        "(select id from salarii0001.personal where idsectie = 1)")
             .arg(L, A)},
        {"the month's preparation (payroll/PregatireLuna)",
         QStringLiteral("delete from salarii0001.prezenta where (idsect = any('{1}'::integer[]) or idpers in (select id "
                        "from salarii0001.personal where idsectie = any('{1}'::integer[]))) and luna = %1 and anul = %2")
             .arg(L, A)},
        {"the month change's calculation (monthchange/DeschidereLuna)",
         QStringLiteral("UPDATE ONLY salarii0001.salarizare s SET tarifar = c.tarifar FROM "
                        "(select idpers, max(tarifar) tarifar from salarii0001.salarizare group by idpers) c "
                        "WHERE s.idpers = c.idpers AND s.luna = %1 AND s.anul = %2")
             .arg(L, A)},
        {"a save of the payroll's grid", QStringLiteral("update salarii0001.salarizare set tarifar = tarifar where idpers = 1")},
        {"a new row", QStringLiteral("insert into salarii0001.justificari(idpers, ziua) values (1, 5)")},
    };
    for (const auto& l : locuri) {
        SCOPED_TRACE(l.ce);
        EXPECT_EQ(Refuz(l.sql), refuz);
        EXPECT_EQ(Randuri(), inainte);
    }

    // Chosen again: refused, named, the company kept as it was.
    try {
        AlegeFirma();
        ADD_FAILURE() << "the company was chosen";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, refuz);
    }
    EXPECT_EQ(Randuri(), inainte);
    EXPECT_EQ(pg->scalar("select string_agg(inhrelid::regclass::text, ',' order by inhrelid::regclass::text) from pg_inherits"),
              QStringLiteral("salarii0001.adm_justificari,salarii0001.adm_prezenta,salarii0001.adm_salarizare"));

    // Undone by him: the company is chosen and its own rows alone written.
    pg->exec("alter table salarii0001.adm_salarizare no inherit salarii0001.salarizare;"
             "alter table salarii0001.adm_prezenta no inherit salarii0001.prezenta;"
             "alter table salarii0001.adm_justificari no inherit salarii0001.justificari");
    ASSERT_TRUE(AlegeFirma());
    EXPECT_EQ(Refuz(locuri[0].sql), QString());
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.adm_prezenta"), QStringLiteral("1"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.adm_justificari"), QStringLiteral("1"));
}

// A refusal met inside one of the program's functions is told in the
// program's sentence when what was refused is the program's (a table of
// the public schema the login may not write), in the server's words, which
// name it, when it is another's (his trigger on a program's table writing
// to a table of his).
TEST_F(MostenireFirma, ARefusalInsideAFunctionIsTheProgramsSentenceOnItsOwnObjectsTheServersOnAnothers)
{
    ASSERT_NO_FATAL_FAILURE(AlegeFirmaCa(utilizatori->rol[tabel_drepturi::Administrator],
                                         utilizatori->parola[tabel_drepturi::Administrator]));
    // Nobody but its owner writes the holiday calendar.
    pg->exec("do $$ declare g text; begin revoke all on public.sarbatori from public; "
             "for g in select r.rolname from pg_roles r where r.rolname = 'kelbo_clerks' or r.rolname in "
             "(select public.grup_kelbo(x) from unnest(array['utilizatori', 'administrare', 'salarizare', "
             "'personal']) x) loop execute format('revoke all on public.sarbatori from %I', g); end loop; end $$;"
             "grant select on public.sarbatori to public;"
             "create table salarii0001.adm_jurnal (ce text);"
             "create function salarii0001.adm_scrie() returns trigger language plpgsql as "
             "$$ begin insert into salarii0001.adm_jurnal values (tg_op); return null; end $$;"
             "create trigger adm_t after insert on salarii0001.sectii for each row "
             "execute function salarii0001.adm_scrie()");
    const struct {
        const char* ce;
        const char* sql;
        QString mesaj;
    } cazuri[] = {
        {"a table of the program inside the program's function", "select salarii0001.sarbatori('2030-12-31', 2)",
         QString::fromLatin1(kFaraDrepturi)},
        {"his table inside his trigger", "insert into salarii0001.sectii(id, denumire, tip) values (7, 'X', 1)",
         QStringLiteral("permission denied for table adm_jurnal")},
        {"a table of the program in the program's own statement", "insert into public.sarbatori(data) values ('2030-01-01')",
         QString::fromLatin1(kFaraDrepturi)},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        EXPECT_EQ(Refuz(QString::fromLatin1(c.sql)), c.mesaj);
    }
}

}  // namespace
