// The upgrades of a company's tables: a company made before the unique
// keys gets them when chosen, the rows a key refuses taken by one rule.
#include "tests/shell/ShellDb.h"

#include "db/PasiFirma.h"
#include "shell/ActualizareTabele.h"
#include "shell/Actualizari.h"
#include "tests/support/DubluriChei.h"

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

// A company of a release before the unique keys, holding rows that each
// key refuses (tests/support/DubluriChei.h), chosen: every step that makes
// a key is made, the rows the key refuses taken by the one rule (the row
// the rest of the company agrees with stays, else the one added last, the
// others set aside with the rows that name them, a person kept without his
// employee number, a department or work team under a name of its own),
// and each step names them for the administrator; the company is then up
// to date, its keys those of a company made now, and they hold from then
// on. Every row set aside comes back whole through the statement the table
// is made for; a second choice runs and says nothing.
class CheiNoiPeFirmaVeche : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec(dubluri_chei::FaraChei(QStringLiteral("salarii0001")) +
                 dubluri_chei::Randuri(QStringLiteral("salarii0001")) + "drop function salarii0001.versiune_tabele();" +
                 // In the month of its rows, where its splits and sheets are told.
                 dubluri_chei::InLuna(9));
        Firma("salarii0001");
    }
};

TEST_F(CheiNoiPeFirmaVeche, EachStepMakesItsKeySettingAsideTheRowsItRefusesAndNamesThem)
{
    FirmaNoua(QStringLiteral("salarii0002"), 1, 2012);
    QStringList spuse;
    for (const auto& [pas, linii] : dubluri_chei::SpusDePasi())
        spuse << QStringLiteral("Actualizarea tabelelor firmei (pasul %1):\n").arg(pas) + linii.join(u'\n');
    {
        MessageScript mesaje;
        EXPECT_NO_THROW(ActualizeazaSchema());
        EXPECT_EQ(mesaje.Texts(), spuse);
    }
    EXPECT_EQ(VersiuneTabeleFirma(QStringLiteral("salarii0001")), PasiFirma().last().numar);
    EXPECT_EQ(dubluri_chei::Stare(*pg, QStringLiteral("salarii0001")), dubluri_chei::StareDupaChei());
    EXPECT_EQ(dubluri_chei::Chei(*pg, QStringLiteral("salarii0001")), dubluri_chei::Chei(*pg, QStringLiteral("salarii0002")));

    // The keys hold from now on, for the owner too.
    for (const char* sql : {"insert into salarii0001.salarizare(idpers, luna, anul) values (1, 9, 2012)",
                            "update salarii0001.personal set marca = '7' where id = 1",
                            "insert into salarii0001.compartimente(idsectie, denumire) values (1, 'MONTAJ')",
                            "insert into salarii0001.compartimente(idsectie, denumire) values (1, ' ')",
                            "insert into salarii0001.formatii(idcompartiment, denumire) values (1, null)",
                            "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul) values (1, 1, 9, 2012)",
                            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul) values (1, 1, 9, 2012)",
                            "insert into salarii0001.prezenta(idpers, luna, anul) values (1, 9, 2012)",
                            "insert into salarii0001.tichete(idsalarizare, serie) values (11, 'A')",
                            "insert into salarii0001.justificari(idpers, ziua) values (99, 6)"})
        EXPECT_THROW(pg->exec(QStringLiteral("set role %1; %2").arg(testsupport::OwnerRoleOf(*pg), QLatin1String(sql))),
                     std::exception)
            << sql;
    pg->exec("reset role");

    // Each row set aside comes back whole in place of the one that stayed.
    const struct {
        const char* tabela;
        int id, ramas;
    } deoparte[] = {{"salarizare", 10, 11},  {"salarizare", 15, 12}, {"persoanesporuri", 20, 21},
                    {"persoaneretineri", 30, 31}, {"prezenta", 41, 40},  {"tichete", 50, 51},
                    {"justificari", 60, 61},      {"justificari", 62, 63}};
    for (const auto& d : deoparte) {
        pg->exec(QStringLiteral("delete from salarii0001.%1 where id = %2;"
                                "insert into salarii0001.%1 select * from jsonb_populate_record(null::salarii0001.%1, "
                                "(select rand from salarii0001.randuri_deoparte where tabela = '%1' and "
                                "(rand ->> 'id')::integer = %3))")
                     .arg(QLatin1String(d.tabela))
                     .arg(d.ramas)
                     .arg(d.id));
        EXPECT_EQ(pg->scalar(QStringLiteral("select to_jsonb(r) = (select rand from salarii0001.randuri_deoparte where "
                                            "tabela = '%1' and (rand ->> 'id')::integer = %2) from salarii0001.%1 r "
                                            "where id = %2")
                                 .arg(QLatin1String(d.tabela))
                                 .arg(d.id)),
                  QStringLiteral("t"))
            << d.tabela << ' ' << d.id;
    }
    EXPECT_EQ(pg->scalar("select salnet from salarii0001.salarizare where idpers = 1 and luna = 9"), QStringLiteral("100"));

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
