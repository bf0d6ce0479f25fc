// The upgrades of a company's tables: a company made before the unique
// keys gets them when chosen, unless its data keeps them from being made.
#include "tests/shell/ShellDb.h"

#include "db/PasiFirma.h"
#include "shell/ActualizareTabele.h"
#include "shell/Actualizari.h"

class ActualizareTabele : public ShellDb {
protected:
    // The company as it was before the steps: no unique keys, no record.
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("drop index salarii0001.salarizare_idpers_luna_anul_key; drop index salarii0001.personal_marca_key;"
                 "create index salarizare_idpers_luna_anul_idx on salarii0001.salarizare (idpers, luna, anul);"
                 "drop function salarii0001.versiune_tabele();"
                 "insert into salarii0001.personal(id, nume, prenume, marca) values (1, 'ALBU', 'ANA', '7'),"
                 " (2, 'BALAN', 'ION', '7'), (3, 'CODRU', 'DAN', '');"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 9, 2012), (1, 9, 2012), (2, 9, 2012)");
    }
    QString Indecsi()
    {
        return pg->scalar("select string_agg(indexname, ',' order by indexname) from pg_indexes where schemaname = "
                          "'salarii0001' and indexname in ('salarizare_idpers_luna_anul_key', 'personal_marca_key', "
                          "'salarizare_idpers_luna_anul_idx')");
    }
};

// A company made with the program's script has the keys and records the
// last step, so none runs for it.
TEST_F(ActualizareTabele, ANewCompanyRecordsTheLastStep)
{
    const QList<PasFirma> pasi = PasiFirma();
    ASSERT_GE(pasi.size(), 3);
    for (qsizetype i = 0; i < pasi.size(); ++i)
        EXPECT_EQ(pasi[i].numar, i + 1);
    EXPECT_TRUE(pasi[1].sql.contains(QStringLiteral("personal_marca_key")));
    const QString script = testsupport::DbScript(QStringLiteral("company.sql"));
    pg->exec(QString(script).replace(QStringLiteral(":schema"), QStringLiteral("salarii0002")));
    EXPECT_EQ(VersiuneTabeleFirma(QStringLiteral("salarii0002")), pasi.last().numar);
    EXPECT_EQ(pg->scalar("select count(*) from pg_indexes where schemaname = 'salarii0002' and indexname in "
                         "('salarizare_idpers_luna_anul_key', 'personal_marca_key')"),
              QStringLiteral("2"));
}

// The steps the server runs (written into the public schema's functions) are
// the program's own, one for one; a step it does not have is refused by name.
TEST_F(ActualizareTabele, TheServersStepsAreTheProgramsOwn)
{
    const QList<PasFirma> pasi = PasiFirma();
    const QList<QStringList> server = pg->rows("select numar::text as n, script from public.pasi_firma() order by numar");
    ASSERT_EQ(server.size(), pasi.size());
    for (qsizetype i = 0; i < pasi.size(); ++i) {
        EXPECT_EQ(server[i][0], QString::number(pasi[i].numar));
        EXPECT_EQ(server[i][1].trimmed(), pasi[i].sql.trimmed()) << pasi[i].numar;
    }
    const QString urmatorul = QString::number(pasi.last().numar + 1);
    try {
        pg->exec(QStringLiteral("select public.pas_firma('salarii0001', %1)").arg(urmatorul));
        ADD_FAILURE() << "an unknown step ran";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Serverul nu are pasul ") + urmatorul))
            << e.what();
    }
}

TEST_F(ActualizareTabele, DataThatKeepsAStepFromBeingMadeIsNamedAndTheCompanyStillOpens)

{
    Firma("salarii0001");
    {
        MessageScript mesaje;
        EXPECT_NO_THROW(ActualizeazaSchema());
        ASSERT_EQ(mesaje.Texts().size(), 1);
        EXPECT_TRUE(mesaje.Texts()[0].startsWith(
            QStringLiteral("A intervenit o eroare la actualizarea tabelelor firmei (pasul 1):\n")));
        EXPECT_TRUE(mesaje.Texts()[0].contains(
            QStringLiteral("Salariati cu mai multe randuri de salarizare in aceeasi luna: ALBU ANA (9/2012)")));
    }
    EXPECT_EQ(VersiuneTabeleFirma(QStringLiteral("salarii0001")), 0);
    EXPECT_EQ(Indecsi(), QStringLiteral("salarizare_idpers_luna_anul_idx"));  // the second step waits too

    // The month row corrected, the marca is next.
    pg->exec("delete from salarii0001.salarizare where ctid = (select max(ctid) from salarii0001.salarizare "
             "where idpers = 1)");
    {
        MessageScript mesaje;
        ActualizeazaSchema();
        ASSERT_EQ(mesaje.Texts().size(), 1);
        EXPECT_TRUE(mesaje.Texts()[0].contains(QStringLiteral("(pasul 2)")));
        EXPECT_TRUE(mesaje.Texts()[0].contains(QStringLiteral("Marci folosite la mai multi salariati: 7")));
    }
    EXPECT_EQ(VersiuneTabeleFirma(QStringLiteral("salarii0001")), 1);
    EXPECT_EQ(Indecsi(), QStringLiteral("salarizare_idpers_luna_anul_key"));

    // Every marca its own (an empty one is none): both keys are there.
    pg->exec("update salarii0001.personal set marca = '8', cnp = '' where id = 2;"
             "insert into salarii0001.personal(id, nume, marca) values (4, 'DINU', '')");
    {
        MessageScript mesaje;
        ActualizeazaSchema();
        EXPECT_EQ(mesaje.Texts(), QStringList());
    }
    EXPECT_EQ(VersiuneTabeleFirma(QStringLiteral("salarii0001")), PasiFirma().last().numar);
    EXPECT_EQ(Indecsi(), QStringLiteral("personal_marca_key,salarizare_idpers_luna_anul_key"));
    EXPECT_THROW(pg->exec("insert into salarii0001.personal(id, nume, marca) values (5, 'ENE', '8')"), std::exception);
    // A second choice runs nothing more.
    MessageScript mesaje;
    ActualizeazaSchema();
    EXPECT_EQ(mesaje.Texts(), QStringList());
}

// An older company without counties gets the 41 counties, Bucharest and its
// six sectors (48 rows); one that has counties of its own keeps them alone.
TEST_F(ActualizareTabele, AnOlderCompanyGetsTheCountiesUnlessItHasItsOwn)
{
    pg->exec("delete from salarii0001.salarizare; update salarii0001.personal set marca = id::text;"
             "delete from salarii0001.judete");
    Firma("salarii0001");
    {
        MessageScript mesaje;
        ActualizeazaSchema();
        EXPECT_EQ(mesaje.Texts(), QStringList());
    }
    EXPECT_EQ(pg->scalar("select count(*) || ' ' || count(*) filter (where nume like 'BUCURESTI%') "
                         "from salarii0001.judete"),
              QStringLiteral("48 7"));

    pg->exec("drop function salarii0001.versiune_tabele(); delete from salarii0001.judete;"
             "insert into salarii0001.judete(nume, idtara) values ('JUDETUL MEU', 1)");
    ActualizeazaSchema();
    EXPECT_EQ(pg->scalar("select string_agg(nume, ',') from salarii0001.judete"), QStringLiteral("JUDETUL MEU"));
}
