// A company that the release before this one made and used, whose
// attendance sheet holds days split twice, as that release let it keep
// them, chosen by this release: the upgrade step that makes the key takes
// them by its rule and is made, so that the administrator is told and
// every clerk goes on working in the company. The split that stays is the
// one the clerk meant, as far as the rows tell it: the one that matches the
// day on the sheet, else the one written last; where nothing tells, the
// message says so.
#include "BazeServer.h"
#include "ShellDb.h"
#include "TabelDrepturi.h"

#include "db/PasiFirma.h"
#include "shell/ActualizareTabele.h"
#include "shell/Legare.h"
#include "tests/support/TestFiles.h"

#include <unistd.h>

using namespace tabel_drepturi;

namespace {

// The splits of the sheet, "person:day:hours/overtime/unexcused" in order.
QString Defalcari(testsupport::PgConn& db, const QString& unde = QStringLiteral("true"))
{
    return db.scalar(QStringLiteral("select string_agg(idpers || ':' || ziua || ':' || lucr || '/' || suplim1 || '/' || "
                                    "nem, ' ' order by idpers, ziua, id) from salarii0001.justificari where %1")
                         .arg(unde));
}

// The sheet of January 2012 as the month's preparation writes it (21
// working days of 8 hours, the 2nd a holiday), within the norm and worked
// 168: a row for each person `unde` chooses in each month of `luni`
// ("(luna, anul), ..."), and the splits of the days worked, 8 within the
// norm each, of the persons `cuDefalcari` chooses.
void FoaiePregatita(testsupport::PgConn& db, const QString& unde, const QString& luni, const QString& cuDefalcari)
{
    db.exec("create temporary table if not exists zile as select d, case when extract(isodow from "
            "make_date(2012, 1, d)) = 7 then 'D' when extract(isodow from make_date(2012, 1, d)) = 6 then 'S' when "
            "d = 2 then 'SL' else 'LUC' end as cod from generate_series(1, 31) d;");
    QStringList coloane, valori;
    for (int d = 1; d <= 31; ++d) {
        coloane << QStringLiteral("minute_%1, causal_%1").arg(d);
        valori << QStringLiteral("(select case when cod = 'LUC' then 8 else 0 end from zile where d = %1), "
                                 "(select cod from zile where d = %1)")
                      .arg(d);
    }
    db.exec(QStringLiteral("insert into salarii0001.prezenta(idpers, idsect, nume, prenume, marca, luna, anul, %1, "
                           "noapte, invoire_retribuita, invoire_neretribuita, suplim1, oresd, suplim2, orenel, "
                           "orenemotivate, suplimneplatite, stopproductie, co, bo, lehuzie, cc, total_nelucrate, "
                           "total_lucrate, total_lucrate_norma, gresit) select p.id, 1, p.nume, p.prenume, p.marca, "
                           "l.luna, l.anul, %2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 168, 168, false from "
                           "salarii0001.personal p, (values %3) l(luna, anul) where %4 order by l.anul, l.luna, "
                           "p.nume, p.prenume, p.id;"
                           "insert into salarii0001.justificari(idpers, ziua, lucr, suplim1, suplim2, nem, noapte, "
                           "ivr, stp) select p.id, z.d, 8, 0, 0, 0, 0, 0, 0 from salarii0001.personal p, zile z "
                           "where z.cod = 'LUC' and %5 order by p.id, z.d")
                .arg(coloane.join(u','), valori.join(u','), luni, unde, cuDefalcari));
}

// Every person's sheet totals, and his time within the norm and worked by
// the rule worked out over his days here: the hours of the days coded
// worked less the overtime the row holds (suplim1, suplim2), then with the
// night, time off, overtime, production stop and weekend hours; the rows
// of the sheets `unde` takes, "person:norm/overtime/worked=norm/worked".
QString TotaluriDupaRegula(testsupport::PgConn& db, const QString& unde = QStringLiteral("true"))
{
    QStringList luc;
    for (int d = 1; d <= 31; ++d)
        luc << QStringLiteral("case when causal_%1 = 'LUC' then coalesce(minute_%1, 0) else 0 end").arg(d);
    return db.scalar(QStringLiteral("select string_agg(idpers || ':' || total_lucrate_norma || '/' || suplim1 || '/' || "
                                    "total_lucrate || '=' || n || '/' || (n + noapte + invoire_retribuita + "
                                    "invoire_neretribuita + suplim1 + stopproductie + oresd + suplim2), ' ' order by "
                                    "idpers) from (select *, %1 - coalesce(suplim1, 0) - coalesce(suplim2, 0) as n "
                                    "from salarii0001.prezenta where %2) x")
                         .arg(luc.join(QStringLiteral(" + ")), unde));
}

// Whether each person's totals in `totaluri` (TotaluriDupaRegula) are those
// of the rule.
void DupaRegula(const QString& totaluri)
{
    EXPECT_FALSE(totaluri.isEmpty());
    for (const QString& t : totaluri.split(u' '))
        EXPECT_EQ(t.section(u'/', 0, 0).section(u':', 1) + u'/' + t.section(u'/', 2, 2).section(u'=', 0, 0),
                  t.section(u'=', 1).section(u'/', 0, 0) + u'/' + t.section(u'=', 1).section(u'/', 1))
            << t.toStdString();
}

}  // namespace

// A database of the release without the key on a person's day (its company
// records step 15), converted by this release's public script when the
// test says.
class BazaFaraCheiaZilei : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        baza = QStringLiteral("t_defalcari_duble_%1").arg(getpid());
        curata.baze << baza;
        // Its script, as this release's, holds the server's roles still
        // itself while it runs.
        ASSERT_NO_THROW(baze_server::BazaDinScript(baza, Script()));
        curata.RoluriDin(baza);
        db = std::make_unique<testsupport::PgConn>(baza);
    }

    void TearDown() override
    {
        utilizatori.reset();
        db.reset();
        ShellDb::TearDown();
    }

    // The release's script, and the last step its companies had.
    virtual QString Script() { return baze_server::ScriptFaraCheiaZilei(); }
    virtual QString UltimulPas() { return QStringLiteral("15"); }

    // This release's script, as ./run.sh runs it at its next start; then
    // the program's users of each kind.
    void Converteste()
    {
        EXPECT_EQ(db->scalar("select salarii0001.versiune_tabele()"), UltimulPas());
        baze_server::RuleazaScriptul(baza, testsupport::DbScript(QStringLiteral("public.sql")));
        utilizatori = std::make_unique<UtilizatoriFeluri>(*db);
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

class FirmaCuDefalcariDuble : public BazaFaraCheiaZilei {
protected:
    void SetUp() override
    {
        BazaFaraCheiaZilei::SetUp();
        // The month as that release kept it: the month's preparation split
        // each working day of the section at the norm (8 hours); then,
        // typed on a workstation that had not read those splits, ALBU's
        // day 2 (6 hours and 2 unexcused), ALBU's day 3 (8 and 1 overtime)
        // and BALAN's day 2 (unexcused all day) each got a second split
        // beside the first. A person deleted left two splits of his day 4.
        // No sheet is left of the month, and every split was written in one
        // transaction: nothing tells which of two the clerk meant.
        db->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
                 "(2, 'ALBU', 'ANA', '2', 1), (3, 'BALAN', 'ION', '3', 1);"
                 "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
                 "select 10 * p + z, p, z, 8, 0, 0, 0, 0, 0, 0 from generate_series(1, 3) p, generate_series(2, 4) z;"
                 "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
                 "values (100, 2, 2, 6, 0, 0, 2, 0, 0, 0), (101, 2, 3, 8, 1, 0, 0, 0, 0, 0), "
                 "(102, 3, 2, 0, 0, 0, 8, 0, 0, 0), (103, 99, 4, 8, 0, 0, 0, 0, 0, 0), "
                 "(104, 99, 4, 8, 0, 0, 0, 0, 0, 0)");
        Converteste();
    }
};

TEST_F(FirmaCuDefalcariDuble, ItsAdministratorChoosesItTheStepSetsTheDoublesAsideAndEveryClerkWorks)
{
    const QString inapoi =
        QStringLiteral(" a fost pus deoparte si se aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(");
    EXPECT_EQ(AlegeCa(Administrator),
              QStringList{QStringLiteral("Actualizarea tabelelor firmei (pasul 16):\n"
                                         "Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. Nu se "
                                         "poate sti care rand era cel dorit; a ramas cel adaugat ultimul: ALBU ANA (ziua "
                                         "2) - a ramas randul cu id 100, randul cu id 22") +
                          inapoi + QStringLiteral("1); ALBU ANA (ziua 3) - a ramas randul cu id 101, randul cu id 23") +
                          inapoi + QStringLiteral("2); BALAN ION (ziua 2) - a ramas randul cu id 102, randul cu id 32") +
                          inapoi + QStringLiteral("3); id 99 (ziua 4) - a ramas randul cu id 104, randul cu id 103") +
                          inapoi +
                          QStringLiteral("4). 4 randuri au fost puse deoparte in tabela randuri_deoparte a firmei.")});
    EXPECT_EQ(db->scalar("select salarii0001.versiune_tabele()"), QString::number(PasiFirma().last().numar));
    // The split added last stays, as the message says; the one beside it
    // is set aside, and so is the first of the deleted person's.
    EXPECT_EQ(Defalcari(*db), QStringLiteral("1:2:8/0/0 1:3:8/0/0 1:4:8/0/0 2:2:6/0/2 2:3:8/1/0 2:4:8/0/0 3:2:0/0/8 "
                                             "3:3:8/0/0 3:4:8/0/0 99:4:8/0/0"));
    // Every clerk works in it; none is sent to an administrator.
    for (const Fel f : {Salarizare, Personal, Vizitator}) {
        EXPECT_EQ(AlegeCa(f), QStringList()) << kNumeFel[f];
        EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0001.")) << kNumeFel[f];
    }
    // The splits set aside, each naming the one that stayed.
    const QString nestiut = QStringLiteral(", adaugat ultimul (nu se poate sti care era cel dorit)");
    EXPECT_EQ(db->scalar("select string_agg((rand ->> 'id') || ' ' || motiv, ', ' order by id) from "
                         "salarii0001.randuri_deoparte"),
              QStringLiteral("22 cheia justificari_idpers_ziua_key: a ramas randul cu id 100") + nestiut +
                  QStringLiteral(", 23 cheia justificari_idpers_ziua_key: a ramas randul cu id 101") + nestiut +
                  QStringLiteral(", 32 cheia justificari_idpers_ziua_key: a ramas randul cu id 102") + nestiut +
                  QStringLiteral(", 103 cheia justificari_idpers_ziua_key: a ramas randul cu id 104") + nestiut);
    // Every clerk reads what was set aside (his backup holds it); the
    // administrators alone take it back.
    for (const Fel f : {Administrator, Salarizare, Personal, Vizitator}) {
        Sesiune s(baza, utilizatori->rol[f], utilizatori->parola[f]);
        EXPECT_EQ(s.Mesaj("select count(*) from salarii0001.randuri_deoparte"), QString()) << kNumeFel[f];
        EXPECT_EQ(s.Mesaj("begin; delete from salarii0001.randuri_deoparte; rollback").isEmpty(), f == Administrator)
            << kNumeFel[f];
        Sesiune inapoi(baza, utilizatori->rol[f], utilizatori->parola[f]);
        EXPECT_EQ(inapoi.Mesaj("begin; select salarii0001.ia_inapoi_rand(1); rollback"),
                  f == Administrator ? QString() : QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !"))
            << kNumeFel[f];
    }
}

// A company of 200 persons of that release, January 2012, its sheet
// prepared (21 working days of 8 hours: the 2nd a holiday), whose clerk
// typed three days of NUME98 on a workstation that had not read the
// preparation's splits (5, 4 and 7 hours on the 3rd, 4th and 5th: a second
// split of each, beside the preparation's), then, on a workstation that
// read them all, typed the three days again (7, 6 and 9 hours). Both times
// through the sheet's own code (Textra_dm::RecalculeazaPrezenta), which
// writes a day by finding the person's day among the splits the
// workstation read (Locate, in the order the server gives the table) and
// changing the one found, as that release's did line for line: with two
// splits of a day, the first found, the preparation's, the older one.
class FoaieRetastata : public BazaFaraCheiaZilei {
protected:
    void SetUp() override
    {
        BazaFaraCheiaZilei::SetUp();
        // The sheet's workstations, as the server's superuser, on the
        // company of that release.
        ModuleNoi(baza);
        dm->db->Connect();
        dm->PrefixSchema = QStringLiteral("salarii0001.");
        dm->LunaCurenta = 1;
        dm->AnulCurent = 2012;
        const auto deschide = [](TZTable* t) {
            t->SetTableName(t->TableName().replace(QStringLiteral(":schema."), dm->PrefixSchema));
            t->Open();
        };
        // The workstation that types first read the splits before the
        // month was prepared.
        deschide(dm->tJustificari);
        // 199 more persons in the section, with ION A 200; the sheet and
        // its splits as the preparation wrote them.
        db->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi) "
                 "select 10 + n, 'NUME' || n, 'PRENUME' || n, n + 1, 1, 8 from generate_series(1, 199) n;"
                 "update salarii0001.personal set orepezi = 8 where id = 1;");
        FoaiePregatita(*db, QStringLiteral("true"), QStringLiteral("(1, 2012)"), QStringLiteral("true"));
        deschide(dm->tPersonal);
        deschide(extra_dm->tPrezenta);
        // This release's sheet code reads a row's totals from the company's
        // rule (totaluri_foaie), where that release's computed the same
        // figures in the client: the rule alone comes to the company of
        // that release first, so that the code types as that release's did.
        const QString script = testsupport::DbScript(QStringLiteral("company.sql"));
        const qsizetype inceput = script.indexOf(QStringLiteral("CREATE OR REPLACE FUNCTION :schema.totaluri_foaie("));
        ASSERT_GE(inceput, 0);
        const qsizetype sfarsit = script.indexOf(QStringLiteral("$f$;"), script.indexOf(QStringLiteral("AS $f$"), inceput));
        ASSERT_GT(sfarsit, inceput);
        db->exec(script.mid(inceput, sfarsit + 4 - inceput).replace(QStringLiteral(":schema."), dm->PrefixSchema));
        TiparesteZilele({5, 4, 7});
        // The workstation that types them again read every split.
        dm->tJustificari->Refresh();
        TiparesteZilele({7, 6, 9});
        Converteste();
    }

    // NUME98's days 3, 4 and 5 typed on the sheet with these hours.
    void TiparesteZilele(const QList<int>& ore)
    {
        TZTable* p = extra_dm->tPrezenta;
        ASSERT_TRUE(p->Locate(QStringLiteral("idpers"), {108}));
        for (int i = 0; i < ore.size(); ++i) {
            const int zi = 3 + i;
            p->Edit();
            p->FieldByName(QStringLiteral("minute_%1").arg(zi)).SetAsInteger(ore[i]);
            p->Post();
            bool modificata = false;
            MessageScript mesaje;
            extra_dm->RecalculeazaPrezenta(2 * zi + 1, false, modificata);
        }
    }

    QString TotaluriTuturor() { return TotaluriDupaRegula(*db); }

    // The sheet's totals of a person.
    QString Totaluri(int idpers)
    {
        return db->scalar(QStringLiteral("select total_lucrate_norma || ' ' || suplim1 || ' ' || total_lucrate from "
                                         "salarii0001.prezenta where idpers = %1")
                              .arg(idpers));
    }
};

TEST_F(FoaieRetastata, TheSplitsTheClerkRetypedStayAndTheSheetsTotalsAgreeWithThem)
{
    // What that release left: each day's older split holds what was typed
    // last, the newer one what was typed first; the sheet shows what was
    // typed last, its totals summing every split of the person.
    EXPECT_EQ(Defalcari(*db, QStringLiteral("idpers = 108 and ziua between 3 and 5")),
              QStringLiteral("108:3:7/0/0 108:3:5/0/0 108:4:6/0/0 108:4:4/0/0 108:5:8/1/0 108:5:7/0/0"));
    EXPECT_EQ(db->scalar("select minute_3 || ' ' || minute_4 || ' ' || minute_5 from salarii0001.prezenta "
                         "where idpers = 108"),
              QStringLiteral("7 6 9"));
    // The sheet's grid wrote his totals from his days: they add to 18 days
    // of 8, then 7, 6 and 9 (166), of which the 5th's 1 is overtime (its
    // split 8 and 1 over the norm): within the norm 165, worked 166. Every
    // other sheet has its 21 days of 8.
    EXPECT_EQ(Totaluri(108), QStringLiteral("165 1 166"));
    const QString inainte = TotaluriTuturor();
    DupaRegula(inainte);

    const QStringList spus = AlegeCa(Administrator);
    // Each day's split that stayed, the one set aside and its number there,
    // named with the statement that takes it back.
    QString zile;
    for (const int ziua : {3, 4, 5})
        zile += (zile.isEmpty() ? QString() : QStringLiteral("; ")) +
                db->scalar("select format('NUME98 PRENUME98 (ziua %s) - a ramas randul cu id %s, randul cu id %s a fost "
                           "pus deoparte si se aduce inapoi in locul lui cu SELECT salarii0001.ia_inapoi_rand(%s)', "
                           "$1::integer, j.id, d.rand ->> 'id', d.id) from salarii0001.justificari j "
                           "join salarii0001.randuri_deoparte d on (d.rand ->> 'idpers')::integer = j.idpers "
                           "and (d.rand ->> 'ziua')::integer = j.ziua where j.idpers = 108 and j.ziua = $1",
                           {QString::number(ziua)});
    EXPECT_EQ(spus, QStringList{QStringLiteral("Actualizarea tabelelor firmei (pasul 16):\n"
                                               "Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. "
                                               "A ramas randul care se potriveste cu ziua din foaia de prezenta: ") +
                                zile +
                                QStringLiteral(". 3 randuri au fost puse deoparte in tabela randuri_deoparte a firmei.")});
    // What was typed last stays; the splits of the first typing are set
    // aside.
    EXPECT_EQ(Defalcari(*db, QStringLiteral("idpers = 108 and ziua between 3 and 5")),
              QStringLiteral("108:3:7/0/0 108:4:6/0/0 108:5:8/1/0"));
    EXPECT_EQ(db->scalar("select string_agg((rand ->> 'lucr') || '/' || (rand ->> 'suplim1') || ' ' || motiv, ', ' "
                         "order by id) from salarii0001.randuri_deoparte"),
              QStringLiteral("5/0 cheia justificari_idpers_ziua_key: a ramas randul cu id %1, care se potriveste cu ziua "
                             "din foaia de prezenta, 4/0 cheia justificari_idpers_ziua_key: a ramas randul cu id %2, care "
                             "se potriveste cu ziua din foaia de prezenta, 7/0 cheia justificari_idpers_ziua_key: a ramas "
                             "randul cu id %3, care se potriveste cu ziua din foaia de prezenta")
                  .arg(db->scalar("select id from salarii0001.justificari where idpers = 108 and ziua = 3"),
                       db->scalar("select id from salarii0001.justificari where idpers = 108 and ziua = 4"),
                       db->scalar("select id from salarii0001.justificari where idpers = 108 and ziua = 5")));
    // The splits that stay are those his sheet was written with: no total
    // changes, his or anybody's, and the step says none did.
    EXPECT_EQ(Totaluri(108), QStringLiteral("165 1 166"));
    EXPECT_EQ(db->scalar("select sum(lucr) || ' ' || sum(suplim1) from salarii0001.justificari where idpers = 108"),
              QStringLiteral("165 1"));
    EXPECT_EQ(TotaluriTuturor(), inainte);
    EXPECT_EQ(db->scalar("select count(*) || ' ' || min(total_lucrate_norma) || ' ' || max(total_lucrate_norma) from "
                         "salarii0001.prezenta where idpers <> 108"),
              QStringLiteral("199 168 168"));
}

// A company of the release before (0a8c590; its sheet's code is the same
// as 67c11e2's) in January 2012, 21 working days of 8 hours (the 2nd a
// holiday), whose sheets that release's windows wrote: its grid counted
// within the norm every hour of the days worked, overtime too; its per-day
// editor the splits' time within the norm alone, night hours left out.
// December's sheet, closed, was taken over and paid so.
class FoaieDinainte : public BazaFaraCheiaZilei {
protected:
    QString Script() override { return baze_server::ScriptVersiuneaDinainte(); }
    QString UltimulPas() override { return QStringLiteral("17"); }

    void SetUp() override
    {
        BazaFaraCheiaZilei::SetUp();
        db->exec("update public.scheme_salarii set luna = 1, anul = 2012 where nume = 'salarii0001';"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi) "
                 "select n, 'NUME' || n, 'PRENUME' || n, n, 1, 8 from generate_series(2, 6) n");
        // Every sheet of January and December as prepared (21 days of 8),
        // the splits of January's days worked.
        FoaiePregatita(*db, QStringLiteral("p.id between 2 and 6"), QStringLiteral("(1, 2012), (12, 2011)"),
                       QStringLiteral("p.id between 2 and 5"));
        // NUME2: 10 typed on the 3rd in the grid, split 8 and 2 overtime:
        // within the norm 170 (the days), worked 172. NUME3: the 3rd split
        // 8 + 2 overtime in the editor: within the norm its splits' 168,
        // the day 10, worked 170. NUME4: the 4th split 6 + 2 at night in
        // the editor: within the norm 166, worked 168. NUME5 as prepared.
        // NUME6's sheet the time clock's import wrote, without splits: its
        // 2 hours of overtime on the 3rd apart from its 168 within the norm.
        // December: NUME2's 10 on the 3rd in the grid, 170 within the norm,
        // taken over and paid so.
        db->exec("update salarii0001.prezenta set minute_3 = 10, suplim1 = 2, total_lucrate_norma = 170, "
                 "total_lucrate = 172 where idpers = 2;"
                 "update salarii0001.justificari set suplim1 = 2 where idpers in (2, 3) and ziua = 3;"
                 "update salarii0001.prezenta set minute_3 = 10, suplim1 = 2, total_lucrate = 170 where idpers = 3 "
                 "and luna = 1;"
                 "update salarii0001.justificari set lucr = 6, noapte = 2 where idpers = 4 and ziua = 4;"
                 "update salarii0001.prezenta set noapte = 2, total_lucrate_norma = 166 where idpers = 4 "
                 "and luna = 1;"
                 "update salarii0001.prezenta set minute_3 = 10, suplim1 = 2, total_lucrate = 170 where idpers = 6 "
                 "and luna = 1;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, oresup1) values "
                 "(2, 12, 2011, 1680, 170, 2)");
        Converteste();
    }
};

TEST_F(FoaieDinainte, TheOpenMonthsSheetsFollowTheRuleAndTheClosedMonthStaysAsPaid)
{
    const QString unde = QStringLiteral("luna = 1 and idpers between 2 and 5");
    EXPECT_EQ(TotaluriDupaRegula(*db, unde), QStringLiteral("2:170/2/172=168/170 3:168/2/170=168/170 "
                                                            "4:166/0/168=168/170 5:168/0/168=168/168"));
    const char* const inchisa = "select md5(string_agg(x::text, ',' order by x::text)) from (select to_jsonb(p) x "
                                "from salarii0001.prezenta p where luna = 12 or idpers = 6 union all select "
                                "to_jsonb(s) from salarii0001.salarizare s) y";
    const QString inainte = db->scalar(inchisa);

    EXPECT_EQ(AlegeCa(Administrator), QStringList());
    EXPECT_EQ(db->scalar("select salarii0001.versiune_tabele()"), QString::number(PasiFirma().last().numar));
    // Within the norm the days worked less the overtime: NUME2 and NUME3
    // 170 - 2 = 168, NUME4 the 4th's 8 hours with its night ones (168),
    // worked that with the overtime and night hours (170).
    const QString dupa = TotaluriDupaRegula(*db, unde);
    EXPECT_EQ(dupa, QStringLiteral("2:168/2/170=168/170 3:168/2/170=168/170 4:168/0/170=168/170 "
                                   "5:168/0/168=168/168"));
    DupaRegula(dupa);
    // December's sheet and every month row as they were paid; the time
    // clock's sheet as its import wrote it.
    EXPECT_EQ(db->scalar(inchisa), inainte);
}
