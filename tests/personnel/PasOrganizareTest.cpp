// The upgrade that makes department and work-team names unique in their
// parent and never empty: an empty name and a name repeated in its parent
// each get a name of their own (of two departments of a name, the one
// work teams are in keeps it), the administrator is told which and why,
// and from then on the tables refuse such names.
#include "tests/shell/ShellDb.h"

#include "db/PasiFirma.h"
#include "shell/ActualizareTabele.h"
#include "shell/Actualizari.h"

class PasOrganizare : public ShellDb {
protected:
    // The company as it was before the step: no keys, no constraints.
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("drop index salarii0001.compartimente_idsectie_denumire_key;"
                 "drop index salarii0001.formatii_idcompartiment_denumire_key;"
                 "alter table salarii0001.compartimente drop constraint compartimente_denumire_check,"
                 " alter column denumire drop not null;"
                 "alter table salarii0001.formatii drop constraint formatii_denumire_check,"
                 " alter column denumire drop not null;"
                 "create or replace function salarii0001.versiune_tabele() returns integer language sql return 4;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1);"
                 "insert into salarii0001.compartimente(id, idsectie, denumire) values (1, 1, 'MONTAJ'),"
                 " (2, 1, 'MONTAJ'), (3, 2, 'MONTAJ'), (4, 2, ' ');"
                 "insert into salarii0001.formatii(id, idcompartiment, denumire) values (1, 1, 'E1'), (2, 1, null),"
                 " (3, 3, 'E1')");
        Firma("salarii0001");
    }
    // The message of the step, the version the company records.
    QString Alege()
    {
        MessageScript mesaje;
        ActualizeazaSchema();
        return mesaje.Texts().join(u'|') + QStringLiteral(" @") +
               QString::number(VersiuneTabeleFirma(QStringLiteral("salarii0001")));
    }
};

TEST_F(PasOrganizare, EmptyAndRepeatedNamesGetNamesOfTheirOwnAndAreNamed)
{
    EXPECT_EQ(Alege(), QStringLiteral("Actualizarea tabelelor firmei (pasul 5):\n"
                                      "Compartimente fara denumire sau cu aceeasi denumire in aceeasi sectie. Fara "
                                      "denumire: BIROU: (fara denumire) -> (fara denumire 4). Denumirea a ramas la cel "
                                      "care are salariati sau formatii, ceilalti au numarul lor in denumire: PRODUCTIE: "
                                      "MONTAJ -> MONTAJ (2). Fiecare are acum o denumire a lui.\n"
                                      "Formatii fara denumire sau cu aceeasi denumire in acelasi compartiment. Fara "
                                      "denumire: MONTAJ: (fara denumire) -> (fara denumire 2). Fiecare are acum o "
                                      "denumire a lui. @") +
                           QString::number(PasiFirma().last().numar));
    EXPECT_EQ(pg->scalar("select string_agg(id || ':' || denumire, ', ' order by id) from salarii0001.compartimente"),
              QStringLiteral("1:MONTAJ, 2:MONTAJ (2), 3:MONTAJ, 4:(fara denumire 4)"));
    EXPECT_EQ(pg->scalar("select string_agg(id || ':' || denumire, ', ' order by id) from salarii0001.formatii"),
              QStringLiteral("1:E1, 2:(fara denumire 2), 3:E1"));
    // The same name under another parent is still allowed; in the same one,
    // or empty, it is refused.
    EXPECT_NO_THROW(pg->exec("insert into salarii0001.formatii(id, idcompartiment, denumire) values (4, 2, 'E1')"));
    for (const char* sql : {"insert into salarii0001.compartimente(id, idsectie, denumire) values (5, 1, 'MONTAJ')",
                            "insert into salarii0001.compartimente(id, idsectie, denumire) values (6, 1, '')",
                            "insert into salarii0001.formatii(id, idcompartiment, denumire) values (5, 1, null)",
                            "update salarii0001.formatii set denumire = 'E1' where id = 2"})
        EXPECT_THROW(pg->exec(QString::fromLatin1(sql)), std::exception) << sql;
    // Chosen again, nothing more is done or said.
    EXPECT_EQ(Alege(), QStringLiteral(" @") + QString::number(PasiFirma().last().numar));
}
