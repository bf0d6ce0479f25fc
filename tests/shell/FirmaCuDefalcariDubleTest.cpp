// A company that the release before this one made and used, whose
// attendance sheet holds days split twice, as that release let it keep
// them, chosen by this release: the upgrade step that makes the key takes
// them by its rule and is made, so that the administrator is told and
// every clerk goes on working in the company.
#include "BazeServer.h"
#include "ShellDb.h"
#include "TabelDrepturi.h"

#include "db/PasiFirma.h"
#include "shell/ActualizareTabele.h"
#include "shell/Legare.h"

#include <unistd.h>

using namespace tabel_drepturi;

namespace {

// The splits of the sheet, "person:day:hours/overtime/unexcused" in order.
QString Defalcari(testsupport::PgConn& db)
{
    return db.scalar("select string_agg(idpers || ':' || ziua || ':' || lucr || '/' || suplim1 || '/' || nem, ' ' "
                     "order by idpers, ziua) from salarii0001.justificari");
}

}  // namespace

class FirmaCuDefalcariDuble : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        baza = QStringLiteral("t_defalcari_duble_%1").arg(getpid());
        curata.baze << baza;
        // Its script, as this release's, holds the server's roles still
        // itself while it runs.
        ASSERT_NO_THROW(baze_server::BazaDinScript(baza, baze_server::ScriptFaraCheiaZilei()));
        curata.RoluriDin(baza);
        db = std::make_unique<testsupport::PgConn>(baza);
        // The month as that release kept it: the month's preparation split
        // each working day of the section at the norm (8 hours); then,
        // typed on a workstation that had not read those splits, ALBU's
        // day 2 (6 hours and 2 unexcused), ALBU's day 3 (8 and 1 overtime)
        // and BALAN's day 2 (unexcused all day) each got a second split
        // beside the first. A person deleted left two splits of his day 4.
        db->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
                 "(2, 'ALBU', 'ANA', '2', 1), (3, 'BALAN', 'ION', '3', 1);"
                 "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
                 "select 10 * p + z, p, z, 8, 0, 0, 0, 0, 0, 0 from generate_series(1, 3) p, generate_series(2, 4) z;"
                 "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
                 "values (100, 2, 2, 6, 0, 0, 2, 0, 0, 0), (101, 2, 3, 8, 1, 0, 0, 0, 0, 0), "
                 "(102, 3, 2, 0, 0, 0, 8, 0, 0, 0), (103, 99, 4, 8, 0, 0, 0, 0, 0, 0), "
                 "(104, 99, 4, 8, 0, 0, 0, 0, 0, 0)");
        EXPECT_EQ(db->scalar("select salarii0001.versiune_tabele()"), QStringLiteral("15"));
        // This release's script, as ./run.sh runs it at its next start.
        baze_server::RuleazaScriptul(baza, testsupport::DbScript(QStringLiteral("public.sql")));
        utilizatori = std::make_unique<UtilizatoriFeluri>(*db);
    }

    void TearDown() override
    {
        utilizatori.reset();
        db.reset();
        ShellDb::TearDown();
    }

    // The program started on the company's database as the login of kind
    // `f`, the company chosen as the chooser chooses it; what it said.
    QStringList AlegeCa(Fel f)
    {
        ModuleNoi(baza);
        ConecteazaProgramulCa(*db, utilizatori->rol[f], utilizatori->parola[f]);
        Firma(QStringLiteral("salarii0001"));
        MessageScript mesaje;
        try {
            EXPECT_TRUE(AlegeFirma());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the choice of the company as " << kNumeFel[f] << " stopped: " << e.what();
        }
        return mesaje.Texts();
    }

    baze_server::BazeDeSters curata;
    QString baza;
    std::unique_ptr<testsupport::PgConn> db;
    std::unique_ptr<UtilizatoriFeluri> utilizatori;
};

TEST_F(FirmaCuDefalcariDuble, ItsAdministratorChoosesItTheStepSetsTheDoublesAsideAndEveryClerkWorks)
{
    EXPECT_EQ(AlegeCa(Administrator),
              QStringList{QStringLiteral(
                  "Actualizarea tabelelor firmei (pasul 16):\n"
                  "Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta: ALBU ANA (ziua 2), ALBU ANA "
                  "(ziua 3), BALAN ION (ziua 2), id 99 (ziua 4). A ramas de fiecare data randul scris ultimul; 4 "
                  "randuri au fost puse deoparte in tabela randuri_deoparte a firmei.")});
    EXPECT_EQ(db->scalar("select salarii0001.versiune_tabele()"), QString::number(PasiFirma().last().numar));
    // What was typed stays; the preparation's splits beside it are set
    // aside, and so is the first of the deleted person's.
    EXPECT_EQ(Defalcari(*db), QStringLiteral("1:2:8/0/0 1:3:8/0/0 1:4:8/0/0 2:2:6/0/2 2:3:8/1/0 2:4:8/0/0 3:2:0/0/8 "
                                             "3:3:8/0/0 3:4:8/0/0 99:4:8/0/0"));
    // Every clerk works in it; none is sent to an administrator.
    for (const Fel f : {Salarizare, Personal, Vizitator}) {
        EXPECT_EQ(AlegeCa(f), QStringList()) << kNumeFel[f];
        EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001.")) << kNumeFel[f];
    }
    // The splits set aside, each naming the one that stayed.
    EXPECT_EQ(db->scalar("select string_agg((rand ->> 'id') || ' ' || motiv, ', ' order by id) from "
                         "salarii0001.randuri_deoparte"),
              QStringLiteral("22 cheia justificari_idpers_ziua_key: a ramas randul cu id 100, "
                             "23 cheia justificari_idpers_ziua_key: a ramas randul cu id 101, "
                             "32 cheia justificari_idpers_ziua_key: a ramas randul cu id 102, "
                             "103 cheia justificari_idpers_ziua_key: a ramas randul cu id 104"));
    // Every clerk reads what was set aside (his backup holds it); the
    // administrators alone take it back.
    for (const Fel f : {Administrator, Salarizare, Personal, Vizitator}) {
        Sesiune s(baza, utilizatori->rol[f], utilizatori->parola[f]);
        EXPECT_EQ(s.Mesaj("select count(*) from salarii0001.randuri_deoparte"), QString()) << kNumeFel[f];
        EXPECT_EQ(s.Mesaj("begin; delete from salarii0001.randuri_deoparte; rollback").isEmpty(), f == Administrator)
            << kNumeFel[f];
    }
}
