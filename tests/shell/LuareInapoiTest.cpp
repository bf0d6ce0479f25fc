// Every statement the program prints, and the one its documentation gives,
// for taking back a row a key set aside, run as printed through psql by
// the program's administrator, over the rows each key refuses
// (tests/support/DubluriChei.h), in a database of this release and in a
// database of an older release converted by this release's script: each
// row comes back whole in place of the row that stayed, which goes aside
// in turn with the rows that name it, and the rows that went aside with
// the row (a month row's meal tickets) come back with it; a meal ticket
// alone is refused while its month row is set aside, with the statement
// that brings both; and the statement each prints to undo it, run as
// printed, leaves the company as the keys left it. A split kept or taken
// back leaves its day on the sheet and the sheet's totals as the per-day
// editor leaves them when it saves it; a row of a month the company has
// closed stays set aside, its month named, and nothing changes.
#include "BazeServer.h"
#include "ShellDb.h"
#include "TabelDrepturi.h"

#include "shell/Legare.h"
#include "tests/support/DubluriChei.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <unistd.h>

using namespace tabel_drepturi;

namespace {

// A statement run by psql as the login `rol`, as the administrator runs it
// from a terminal.
struct Psql {
    int cod = -1;
    QString iesire, erori;
};

Psql RuleazaCuPsql(const QString& baza, const QString& rol, const QString& parola, const QString& sql)
{
    QProcess p;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("PGHOST"), QStringLiteral("127.0.0.1"));
    mediu.insert(QStringLiteral("PGPASSWORD"), parola);
    p.setProcessEnvironment(mediu);
    p.start(QStandardPaths::findExecutable(QStringLiteral("psql")),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), baza, QStringLiteral("-U"), rol,
             QStringLiteral("-c"), sql});
    Psql r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "psql did not end: " << sql.toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.cod = p.exitCode();
    r.iesire = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.erori = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

// The statements to take a row back that `text` prints, by the row's
// number in randuri_deoparte.
QMap<int, QString> Instructiuni(const QString& text)
{
    QMap<int, QString> m;
    static const QRegularExpression re(QStringLiteral("SELECT salarii0001\\.ia_inapoi_rand\\((\\d+)\\)"));
    for (auto i = re.globalMatch(text); i.hasNext();) {
        const QRegularExpressionMatch g = i.next();
        m.insert(g.captured(1).toInt(), g.captured(0));
    }
    return m;
}

// The statement docs/shell.md gives for taking back a row set aside, its
// schema and row's number filled in.
QString DinDocumentatie(int deoparte)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/docs/shell.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression re(QStringLiteral("\\n    (SELECT <schema>\\.ia_inapoi_rand\\(<id>\\))\\n"));
    const QRegularExpressionMatch g = re.match(QString::fromUtf8(f.readAll()));
    EXPECT_TRUE(g.hasMatch()) << "docs/shell.md gives no statement to take a row back";
    return g.captured(1)
        .replace(QStringLiteral("<schema>"), QStringLiteral("salarii0001"))
        .replace(QStringLiteral("<id>"), QString::number(deoparte));
}

// ALBU's sheet rows: his days 2 and 3 (code and hours), the time within the
// norm, overtime and worked of each row, then his splits (day, within the
// norm, overtime).
QString Foaie(testsupport::PgConn& db)
{
    return db.scalar("select string_agg('2:' || coalesce(causal_2, '') || coalesce(minute_2::text, '-') || ' 3:' || "
                     "coalesce(causal_3, '') || coalesce(minute_3::text, '-') || ' ' || "
                     "coalesce(total_lucrate_norma::text, '-') || '/' || coalesce(suplim1::text, '-') || '/' || "
                     "coalesce(total_lucrate::text, '-'), ', ' order by luna, id) from salarii0001.prezenta where idpers = 1") +
           QStringLiteral(" | ") +
           db.scalar("select string_agg(idpers || ':' || ziua || ':' || lucr || '/' || coalesce(suplim1, 0), ' ' order by ziua, id) "
                     "from salarii0001.justificari where idpers = 1");
}

// The rows of the company the keys cover, and the rows set aside by their
// table and id (not by their numbers, which each taking back moves on).
QString Continut(testsupport::PgConn& db)
{
    QStringList linii = dubluri_chei::Stare(db, QStringLiteral("salarii0001")).split(u'\n');
    linii.removeLast();
    return linii.join(u'\n') + QStringLiteral("\ndeoparte ") +
           db.scalar("select string_agg(tabela || ':' || (rand ->> 'id'), ' ' order by tabela, (rand ->> 'id')::integer) "
                     "from salarii0001.randuri_deoparte");
}

// A fingerprint of every row of the company's sheets, splits, persons and
// rows set aside, to tell that nothing changed.
QString Amprenta(testsupport::PgConn& db)
{
    QStringList m;
    for (const char* t : {"prezenta", "justificari", "personal", "randuri_deoparte"})
        m << db.scalar(QStringLiteral("select md5(coalesce(string_agg(to_jsonb(t)::text, ',' order by t.id), '')) "
                                      "from salarii0001.%1 t")
                           .arg(QLatin1String(t)));
    return m.join(u' ');
}

}  // namespace


class LuareInapoi : public ShellDb {
protected:
    void TearDown() override
    {
        utilizatori.reset();
        db.reset();
        ShellDb::TearDown();
    }

    // The company of this release, holding `randuri` without the keys and
    // their table, as a release before them left it; the database's name.
    QString DeAceastaVersiune(const QString& randuri)
    {
        db = std::make_unique<testsupport::PgConn>(DatabaseName());
        db->exec(dubluri_chei::FaraChei(QStringLiteral("salarii0001")) + randuri +
                 "drop function salarii0001.versiune_tabele();");
        return DatabaseName();
    }

    // A database of the release before the key on a person's day, its
    // company holding `randuri` in place of its own, converted by this
    // release's public script; the database's name.
    QString Convertita(const QString& randuri)
    {
        const QString baza = DeLaVersiunea(QStringLiteral("t_luare_inapoi"), baze_server::ScriptFaraCheiaZilei(),
                                           dubluri_chei::FaraChei(QStringLiteral("salarii0001")) + randuri +
                                               "drop function salarii0001.versiune_tabele();");
        baze_server::RuleazaScriptul(baza, testsupport::DbScript(QStringLiteral("public.sql")));
        return baza;
    }

    // A database `nume` made by an earlier release's public script
    // `script`, its company emptied of its person and month rows and then
    // given `sql`; its name.
    QString DeLaVersiunea(const QString& nume, const QString& script, const QString& sql)
    {
        const QString baza = QStringLiteral("%1_%2").arg(nume).arg(getpid());
        curata.baze << baza;
        EXPECT_NO_THROW(baze_server::BazaDinScript(baza, script));
        curata.RoluriDin(baza);
        db = std::make_unique<testsupport::PgConn>(baza);
        db->exec(QStringLiteral("delete from salarii0001.salarizare; delete from salarii0001.personal; "
                                "delete from salarii0001.sectii;") +
                 sql);
        return baza;
    }

    // The rows each key refuses, in the company of `baza`, which then comes
    // to the keys of this release as its administrator chooses it; what the
    // steps said.
    QString Alege(const QString& baza)
    {
        utilizatori = std::make_unique<UtilizatoriFeluri>(*db);
        ModuleNoi(baza);
        ConecteazaProgramulCa(*db, utilizatori->rol[Administrator], utilizatori->parola[Administrator]);
        Firma(QStringLiteral("salarii0001"));
        MessageScript mesaje;
        EXPECT_TRUE(AlegeFirma());
        return mesaje.Texts().join(u'\n');
    }

    // Every row set aside taken back as printed, and put back as printed.
    void IaInapoiCaTiparit(const QString& baza, const QString& spus)
    {
        QString asteptat;
        for (const auto& [pas, linii] : dubluri_chei::SpusDePasi())
            asteptat += (asteptat.isEmpty() ? QString() : QStringLiteral("\n")) +
                        QStringLiteral("Actualizarea tabelelor firmei (pasul %1):\n").arg(pas) + linii.join(u'\n');
        ASSERT_EQ(spus, asteptat);
        ASSERT_EQ(dubluri_chei::Stare(*db, QStringLiteral("salarii0001")), dubluri_chei::StareDupaChei());
        const QString inainte = Continut(*db);
        const QMap<int, QString> tiparite = Instructiuni(spus);
        // Every row set aside is printed with the statement that takes it
        // back, but the meal ticket 52, which went aside with its month
        // row and comes back with it.
        EXPECT_EQ(tiparite.keys(), (QList<int>{1, 2, 4, 5, 6, 7, 8, 9}));
        const auto psql = [&](const QString& sql) {
            return RuleazaCuPsql(baza, utilizatori->rol[Administrator], utilizatori->parola[Administrator], sql);
        };

        // BALAN's meal ticket 52 alone, while its month row is set aside.
        const Psql refuz = psql(DinDocumentatie(3));
        EXPECT_NE(refuz.cod, 0);
        EXPECT_TRUE(refuz.erori.contains(QStringLiteral(
            "Randul cu id 52 din tichete numeste randul cu id 10 din salarizare, care este si el deoparte: se aduce "
            "inapoi odata cu acela, cu SELECT salarii0001.ia_inapoi_rand(1)")))
            << refuz.erori.toStdString();
        EXPECT_EQ(Continut(*db), inainte);
        EXPECT_EQ(Instructiuni(refuz.erori).value(1), tiparite.value(1));

        // Each row set aside: its number in randuri_deoparte, its table and
        // id, the row that stayed in its place; what taking it back says
        // (the row that stayed set aside under the next number, with the
        // rows that name it) and what undoing it says.
        const QString revenit = QStringLiteral("Randul cu id %1 a revenit in tabela %2");
        const QString locul = QStringLiteral("; randul cu id %1, care ii tinea locul, a fost pus deoparte");
        const QString cu = QStringLiteral(" (cu randurile care il numesc: 1)");
        const QString inapoi = QStringLiteral("; se aduce inapoi cu SELECT salarii0001.ia_inapoi_rand(%1)");
        const QString foaie = QStringLiteral("; totalurile foii de prezenta au fost facute din nou din defalcari");
        // ALBU's day 2 on the sheet is 10, the split that stayed 10 within
        // the norm; the split set aside holds 8: taken back, the day takes
        // its 8 hours, as the per-day editor writes a split it saves.
        const QString zi = QStringLiteral("; ziua din foaia de prezenta a luat orele defalcarii, ca la salvarea ei: "
                                          "ALBU ANA (ziua 2: %1)");
        const struct Caz {
            int deoparte;
            const char* tabela;
            int id, ramas;
            QString spus, anulare;
        } cazuri[] = {
            {1, "salarizare", 10, 11, revenit.arg(10).arg(QLatin1String("salarizare")) + cu + locul.arg(11) + cu + inapoi.arg(10) + u'.',
             revenit.arg(11).arg(QLatin1String("salarizare")) + cu + locul.arg(10) + cu + inapoi.arg(12) + u'.'},
            {2, "salarizare", 15, 12, revenit.arg(15).arg(QLatin1String("salarizare")) + locul.arg(12) + cu + inapoi.arg(14) + u'.',
             revenit.arg(12).arg(QLatin1String("salarizare")) + cu + locul.arg(15) + inapoi.arg(16) + u'.'},
            {4, "persoanesporuri", 20, 21, revenit.arg(20).arg(QLatin1String("persoanesporuri")) + locul.arg(21) + inapoi.arg(17) + u'.',
             revenit.arg(21).arg(QLatin1String("persoanesporuri")) + locul.arg(20) + inapoi.arg(18) + u'.'},
            {5, "persoaneretineri", 30, 31, revenit.arg(30).arg(QLatin1String("persoaneretineri")) + locul.arg(31) + inapoi.arg(19) + u'.',
             revenit.arg(31).arg(QLatin1String("persoaneretineri")) + locul.arg(30) + inapoi.arg(20) + u'.'},
            {6, "prezenta", 41, 40, revenit.arg(41).arg(QLatin1String("prezenta")) + locul.arg(40) + inapoi.arg(21) + u'.',
             revenit.arg(40).arg(QLatin1String("prezenta")) + locul.arg(41) + inapoi.arg(22) + u'.'},
            {7, "tichete", 50, 51, revenit.arg(50).arg(QLatin1String("tichete")) + locul.arg(51) + inapoi.arg(23) + u'.',
             revenit.arg(51).arg(QLatin1String("tichete")) + locul.arg(50) + inapoi.arg(24) + u'.'},
            {8, "justificari", 60, 61, revenit.arg(60).arg(QLatin1String("justificari")) + zi.arg(QLatin1String("10 -> 8")) + foaie + locul.arg(61) + inapoi.arg(25) + u'.',
             revenit.arg(61).arg(QLatin1String("justificari")) + zi.arg(QLatin1String("8 -> 10")) + foaie + locul.arg(60) + inapoi.arg(26) + u'.'},
            {9, "justificari", 62, 63, revenit.arg(62).arg(QLatin1String("justificari")) + locul.arg(63) + inapoi.arg(27) + u'.',
             revenit.arg(63).arg(QLatin1String("justificari")) + locul.arg(62) + inapoi.arg(28) + u'.'},
        };
        for (const Caz& c : cazuri) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.tabela)).arg(c.id).toStdString());
            const QString rand = db->scalar("select rand::text from salarii0001.randuri_deoparte where id = $1",
                                            {QString::number(c.deoparte)});
            const QString sql = tiparite.value(c.deoparte, DinDocumentatie(c.deoparte));
            const Psql luat = psql(sql);
            ASSERT_EQ(luat.cod, 0) << sql.toStdString() << ": " << luat.erori.toStdString();
            EXPECT_EQ(luat.iesire, c.spus);
            // The row whole in its table, the one that stayed set aside.
            EXPECT_EQ(db->scalar(QStringLiteral("select to_jsonb(r) = $1::jsonb from salarii0001.%1 r where id = %2")
                                     .arg(QLatin1String(c.tabela))
                                     .arg(c.id),
                                 {rand}),
                      QStringLiteral("t"));
            EXPECT_EQ(db->scalar(QStringLiteral("select (select count(*) from salarii0001.%1 where id = %2) || ' ' || "
                                                "(select count(*) from salarii0001.randuri_deoparte where tabela = '%1' "
                                                "and (rand ->> 'id')::integer = %2)")
                                     .arg(QLatin1String(c.tabela))
                                     .arg(c.ramas)),
                      QStringLiteral("0 1"));
            if (c.deoparte == 1) {
                // ALBU's month rows: ticket 52 came back with 10, ticket 51
                // went with 11; the twin 50 of 51, set aside by the
                // tickets' key, stays there.
                EXPECT_EQ(db->scalar("select string_agg(id || ':' || idsalarizare, ' ' order by id) from "
                                     "salarii0001.tichete"),
                          QStringLiteral("52:10 53:12"));
            }
            if (c.deoparte == 8) {
                // ALBU's sheet as the per-day editor leaves it: day 2 the
                // split's 8 hours, the split's day 2 and day 3 8 within the
                // norm each, and within the norm the days worked, 8 and 8.
                EXPECT_EQ(Foaie(*db), QStringLiteral("2:LUC8 3:LUC8 16/0/16 | 1:2:8/0 1:3:8/0"));
            }
            const QMap<int, QString> anulare = Instructiuni(luat.iesire);
            ASSERT_EQ(anulare.size(), 1);
            const Psql pusLaLoc = psql(anulare.first());
            ASSERT_EQ(pusLaLoc.cod, 0) << pusLaLoc.erori.toStdString();
            EXPECT_EQ(pusLaLoc.iesire, c.anulare);
            EXPECT_EQ(Continut(*db), inainte);
        }
        // Day 2 as typed, 10, in the sheet and its split: 18 within the norm.
        EXPECT_EQ(Foaie(*db), QStringLiteral("2:LUC10 3:LUC8 18/0/18 | 1:2:10/0 1:3:8/0"));
    }

    // The month closed: the company goes on to 10/2012, the month change
    // empties the splits, and the clerk types October's sheet for ALBU
    // (day 2 worked, 8 hours, its split 8 within the norm). No row of
    // September set aside comes back into it: each is refused, its month
    // named, and nothing changes; the rows of September stay set aside.
    void LunaInchisa(const QString& baza, const QString& spus)
    {
        ASSERT_EQ(dubluri_chei::Stare(*db, QStringLiteral("salarii0001")), dubluri_chei::StareDupaChei()) << spus.toStdString();
        db->exec("update public.scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001';"
                 "delete from salarii0001.justificari;"
                 "insert into salarii0001.prezenta(id, idpers, idsect, luna, anul, causal_2, minute_2, noapte, "
                 "invoire_retribuita, invoire_neretribuita, suplim1, oresd, suplim2, stopproductie, orenemotivate, "
                 "total_lucrate_norma, total_lucrate) values (42, 1, 1, 10, 2012, 'LUC', 8, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8);"
                 "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) "
                 "values (70, 1, 2, 8, 0, 0, 0, 0, 0, 0)");
        const auto tot = [&] {
            return Continut(*db) + u'\n' + Foaie(*db) + u'\n' +
                   db->scalar("select string_agg(to_jsonb(p)::text, ' ' order by id) from salarii0001.prezenta p") +
                   db->scalar("select string_agg(to_jsonb(d)::text, ' ' order by id) from salarii0001.randuri_deoparte d");
        };
        const QString inainte = tot();
        EXPECT_EQ(Foaie(*db), QStringLiteral("2:LUC10 3:LUC8 18/0/18, 2:LUC8 3:- 8/0/8 | 1:2:8/0"));
        const QString refuz = QStringLiteral(
            "Randul cu id %1 din %2 este din luna 9/2012, pe care firma a inchis-o (firma este in luna 10/2012): un rand "
            "se aduce inapoi doar in luna lui, cat timp ea este deschisa. Ramane in tabela randuri_deoparte a firmei, "
            "cu numarul %3; nu s-a schimbat nimic.");
        // September's split of ALBU's day 2 (8 hours), the split of a
        // person who is no more, a month row, a meal ticket whose month row
        // is in the company, an attendance row.
        const struct {
            int deoparte;
            const char* tabela;
            int id;
        } cazuri[] = {{8, "justificari", 60}, {9, "justificari", 62}, {1, "salarizare", 10}, {7, "tichete", 50},
                      {6, "prezenta", 41}};
        for (const auto& c : cazuri) {
            SCOPED_TRACE(c.tabela);
            const Psql luat = RuleazaCuPsql(baza, utilizatori->rol[Administrator], utilizatori->parola[Administrator],
                                            DinDocumentatie(c.deoparte));
            EXPECT_NE(luat.cod, 0);
            EXPECT_EQ(luat.erori.section(u'\n', 0, 0), QStringLiteral("ERROR:  ") +
                                      refuz.arg(c.id).arg(QLatin1String(c.tabela)).arg(c.deoparte));
            EXPECT_EQ(tot(), inainte);
        }
    }

    // ALBU's sheet of January 2012, the company's month: day 3 worked, 7
    // hours, day 4 worked, 8, day 5 on leave, 8; her day 3 split twice, 5
    // and 6 within the norm, neither the day's 7, both written in one
    // transaction: nothing tells which the clerk meant.
    static QString ZiFaraPotrivire()
    {
        return QStringLiteral(
            "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi) values (2, 'ALBU', 'ANA', "
            "'2', 1, 8);"
            "insert into salarii0001.prezenta(id, idpers, idsect, luna, anul, causal_3, minute_3, causal_4, minute_4, "
            "causal_5, minute_5, noapte, invoire_retribuita, invoire_neretribuita, suplim1, oresd, suplim2, "
            "stopproductie, orenemotivate, co, total_nelucrate, total_lucrate_norma, total_lucrate) values (50, 2, 1, 1, "
            "2012, 'LUC', 7, 'LUC', 8, 'CO', 8, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 15, 15);"
            "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) values "
            "(200, 2, 3, 5, 0, 0, 0, 0, 0, 0), (201, 2, 3, 6, 0, 0, 0, 0, 0, 0), (202, 2, 4, 8, 0, 0, 0, 0, 0, 0);");
    }

    // ALBU's day 3 on the sheet, the row's within the norm, overtime, worked,
    // leave and not worked, and her splits (day:within the norm).
    QString FoaieAlbu()
    {
        return db->scalar("select minute_3 || ' ' || total_lucrate_norma || '/' || suplim1 || '/' || total_lucrate || "
                          "' ' || co || '/' || total_nelucrate from salarii0001.prezenta where idpers = 2") +
               QStringLiteral(" | ") +
               db->scalar("select string_agg(ziua || ':' || lucr, ' ' order by ziua, id) from salarii0001.justificari "
                          "where idpers = 2");
    }

    // The step keeps the split added last, 6, and the sheet's day takes its
    // hours, as the per-day editor writes a split it saves: within the norm
    // the days worked, 6 and 8; the leave as it was. The split set aside,
    // taken back as printed, does the same with its 5 hours; taken back
    // again, the 6.
    void ZiuaDupaDefalcare(const QString& baza, const QString& spus)
    {
        const QString inapoi = QStringLiteral("SELECT salarii0001.ia_inapoi_rand(%1)");
        EXPECT_EQ(spus, QStringLiteral("Actualizarea tabelelor firmei (pasul 16):\n"
                                       "Salariati cu mai multe defalcari ale aceleiasi zile in foaia de prezenta. Nu se "
                                       "poate sti care rand era cel dorit; a ramas cel adaugat ultimul: ALBU ANA (ziua 3) "
                                       "- a ramas randul cu id 201, randul cu id 200 a fost pus deoparte si se aduce "
                                       "inapoi in locul lui cu ") +
                            inapoi.arg(1) +
                            QStringLiteral(". 1 rand a fost pus deoparte in tabela randuri_deoparte a firmei. Ziua din "
                                           "foaia de prezenta care nu se potrivea cu defalcarea ramasa a luat orele ei, ca "
                                           "la salvarea defalcarii: ALBU ANA (ziua 3: 7 -> 6). Totalurile foii de prezenta "
                                           "au fost facute din nou din defalcarile ramase, ca la salvarea unei defalcari: "
                                           "1 salariat."));
        EXPECT_EQ(FoaieAlbu(), QStringLiteral("6 14/0/14 8/8 | 3:6 4:8"));
        const auto psql = [&](const QString& sql) {
            return RuleazaCuPsql(baza, utilizatori->rol[Administrator], utilizatori->parola[Administrator], sql);
        };
        const QString luat = QStringLiteral(
            "Randul cu id %1 a revenit in tabela justificari; ziua din foaia de prezenta a luat orele defalcarii, ca la "
            "salvarea ei: ALBU ANA (ziua 3: %2); totalurile foii de prezenta au fost facute din nou din defalcari; randul "
            "cu id %3, care ii tinea locul, a fost pus deoparte; se aduce inapoi cu SELECT "
            "salarii0001.ia_inapoi_rand(%4).");
        const Psql cinci = psql(Instructiuni(spus).value(1));
        ASSERT_EQ(cinci.cod, 0) << cinci.erori.toStdString();
        EXPECT_EQ(cinci.iesire, luat.arg(200).arg(QLatin1String("6 -> 5")).arg(201).arg(2));
        EXPECT_EQ(FoaieAlbu(), QStringLiteral("5 13/0/13 8/8 | 3:5 4:8"));
        const Psql sase = psql(Instructiuni(cinci.iesire).value(2));
        ASSERT_EQ(sase.cod, 0) << sase.erori.toStdString();
        EXPECT_EQ(sase.iesire, luat.arg(201).arg(QLatin1String("5 -> 6")).arg(200).arg(3));
        EXPECT_EQ(FoaieAlbu(), QStringLiteral("6 14/0/14 8/8 | 3:6 4:8"));
    }

    baze_server::BazeDeSters curata;
    std::unique_ptr<testsupport::PgConn> db;
    std::unique_ptr<UtilizatoriFeluri> utilizatori;
};

TEST_F(LuareInapoi, EveryRowSetAsideComesBackAsPrintedInADatabaseOfThisRelease)
{
    const QString baza = DeAceastaVersiune(dubluri_chei::Randuri(QStringLiteral("salarii0001")));
    db->exec(dubluri_chei::InLuna(9));
    IaInapoiCaTiparit(baza, Alege(baza));
}

TEST_F(LuareInapoi, EveryRowSetAsideComesBackAsPrintedInAConvertedDatabase)
{
    const QString baza = Convertita(dubluri_chei::Randuri(QStringLiteral("salarii0001")));
    db->exec(dubluri_chei::InLuna(9));
    IaInapoiCaTiparit(baza, Alege(baza));
}

// The same in a database of this release and in one converted from the
// release before the key on a person's day.
class LuareInapoiInBaze : public LuareInapoi, public ::testing::WithParamInterface<bool> {
protected:
    QString Baza(const QString& randuri, int luna)
    {
        const QString baza = GetParam() ? Convertita(randuri) : DeAceastaVersiune(randuri);
        db->exec(dubluri_chei::InLuna(luna));
        return baza;
    }
};

TEST_P(LuareInapoiInBaze, ARowOfAMonthClosedStaysAside)
{
    const QString baza = Baza(dubluri_chei::Randuri(QStringLiteral("salarii0001")), 9);
    LunaInchisa(baza, Alege(baza));
}

TEST_P(LuareInapoiInBaze, ASplitKeptOrTakenBackLeavesTheDayAsTheEditorDoes)
{
    const QString baza = Baza(ZiFaraPotrivire(), 1);
    ZiuaDupaDefalcare(baza, Alege(baza));
}

// ALBU's sheet of December 2012, the company's month (day 3 worked, 7
// hours; day 4 worked, 8; day 5 on leave, 8), with her day 3 split twice
// (5 and 6 within the norm, neither the day's 7, both written in one
// transaction: nothing tells which was meant); and one odd sheet row of hers
// of June 2013 (day 3 worked, 8 hours), a month the company has not opened.
static QString DecembrieCuORandDin2013()
{
    return QStringLiteral(
        "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1);"
        "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi) values (2, 'ALBU', 'ANA', "
        "'2', 1, 8);"
        "insert into salarii0001.prezenta(id, idpers, idsect, luna, anul, causal_3, minute_3, causal_4, minute_4, "
        "causal_5, minute_5, noapte, invoire_retribuita, invoire_neretribuita, suplim1, oresd, suplim2, "
        "stopproductie, orenemotivate, co, total_nelucrate, total_lucrate_norma, total_lucrate) values "
        "(50, 2, 1, 12, 2012, 'LUC', 7, 'LUC', 8, 'CO', 8, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 15, 15), "
        "(51, 2, 1, 6, 2013, 'LUC', 8, null, null, null, null, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8);"
        "insert into salarii0001.justificari(id, idpers, ziua, lucr, suplim1, suplim2, nem, noapte, ivr, stp) values "
        "(200, 2, 3, 5, 0, 0, 0, 0, 0, 0), (201, 2, 3, 6, 0, 0, 0, 0, 0, 0), (202, 2, 4, 8, 0, 0, 0, 0, 0, 0);");
}

// A split is the company's month's: the step keeps the split added last (6)
// and December's day 3 takes its hours (7 -> 6; within the norm 6 + 8 =
// 14), June 2013's row left as it is; the split set aside, taken back as
// printed, gives December's day its 5 hours (5 + 8 = 13), and the split it
// displaces is recorded as December's, so that its own statement takes it
// back (6 again, 14).
TEST_P(LuareInapoiInBaze, ASplitGoesBackIntoTheCompanysMonthNotTheLastTheSheetHolds)
{
    const QString baza = Baza(DecembrieCuORandDin2013(), 12);
    const QString spus = Alege(baza);
    const auto foi = [&] {
        return db->scalar("select string_agg(luna || '/' || anul || ':' || minute_3 || ' ' || total_lucrate_norma, ', ' "
                          "order by anul, luna) from salarii0001.prezenta where idpers = 2");
    };
    EXPECT_TRUE(spus.contains(QStringLiteral("ALBU ANA (ziua 3: 7 -> 6)"))) << spus.toStdString();
    EXPECT_EQ(foi(), QStringLiteral("12/2012:6 14, 6/2013:8 8"));
    const auto psql = [&](const QString& sql) {
        return RuleazaCuPsql(baza, utilizatori->rol[Administrator], utilizatori->parola[Administrator], sql);
    };
    const Psql cinci = psql(Instructiuni(spus).value(1));
    ASSERT_EQ(cinci.cod, 0) << cinci.erori.toStdString();
    EXPECT_EQ(cinci.iesire,
              QStringLiteral("Randul cu id 200 a revenit in tabela justificari; ziua din foaia de prezenta a luat orele "
                             "defalcarii, ca la salvarea ei: ALBU ANA (ziua 3: 6 -> 5); totalurile foii de prezenta au "
                             "fost facute din nou din defalcari; randul cu id 201, care ii tinea locul, a fost pus "
                             "deoparte; se aduce inapoi cu SELECT salarii0001.ia_inapoi_rand(2)."));
    EXPECT_EQ(foi(), QStringLiteral("12/2012:5 13, 6/2013:8 8"));
    EXPECT_EQ(db->scalar("select luna || '/' || anul from salarii0001.randuri_deoparte where id = 2"),
              QStringLiteral("12/2012"));
    const Psql sase = psql(Instructiuni(cinci.iesire).value(2));
    ASSERT_EQ(sase.cod, 0) << sase.erori.toStdString();
    EXPECT_EQ(foi(), QStringLiteral("12/2012:6 14, 6/2013:8 8"));
}

// A split the release before this one set aside, when the table of rows
// set aside kept no month (this release's script adds the column empty):
// its month cannot be told, and the take-back refuses it, naming the row,
// the person and the day and saying how to bring it back by hand, and
// changes nothing; done by hand as it says, it comes back.
TEST_F(LuareInapoi, ASplitAnEarlierReleaseSetAsideWithoutItsMonthIsRefusedAndNamed)
{
    // The company in January 2012, ALBU's day 3 split twice; that
    // release's own step 16 sets the split added first (200) aside.
    const QString baza = DeLaVersiunea(
        QStringLiteral("t_luare_fara_luna"), baze_server::ScriptVersiuneaDinainte(),
        QStringLiteral("drop index salarii0001.justificari_idpers_ziua_key;") + ZiFaraPotrivire() +
            "create or replace function salarii0001.versiune_tabele() returns integer language sql immutable return 15");
    db->scalar("select public.pas_firma('salarii0001', 16)");
    ASSERT_EQ(db->scalar("select string_agg(id || ':' || (rand ->> 'id'), ' ') from salarii0001.randuri_deoparte"),
              QStringLiteral("1:200"));
    baze_server::RuleazaScriptul(baza, testsupport::DbScript(QStringLiteral("public.sql")));
    Alege(baza);
    EXPECT_EQ(db->scalar("select coalesce(luna::text, '-') || '/' || coalesce(anul::text, '-') from "
                         "salarii0001.randuri_deoparte where id = 1"),
              QStringLiteral("-/-"));
    const auto psql = [&](const QString& sql) {
        return RuleazaCuPsql(baza, utilizatori->rol[Administrator], utilizatori->parola[Administrator], sql);
    };
    const QString inainte = Amprenta(*db);
    const Psql refuz = psql(DinDocumentatie(1));
    EXPECT_NE(refuz.cod, 0);
    EXPECT_EQ(refuz.erori.section(u'\n', 0, 0),
              QStringLiteral("ERROR:  Randul cu id 200 din justificari (ALBU ANA, ziua 3) a fost pus deoparte de o "
                             "versiune mai veche a programului, care nu a scris luna lui: nu se poate sti daca este din "
                             "luna firmei (1/2012). Ramane in tabela randuri_deoparte a firmei, cu numarul 1; nu s-a "
                             "schimbat nimic. Daca este din luna 1/2012, se aduce inapoi de mana: UPDATE "
                             "salarii0001.randuri_deoparte SET luna = 1, anul = 2012 WHERE id = 1; apoi SELECT "
                             "salarii0001.ia_inapoi_rand(1)"));
    EXPECT_EQ(Amprenta(*db), inainte);
    // By hand, as it says: the month the administrator knows, then the
    // statement.
    const Psql luna = psql(QStringLiteral("UPDATE salarii0001.randuri_deoparte SET luna = 1, anul = 2012 WHERE id = 1"));
    ASSERT_EQ(luna.cod, 0) << luna.erori.toStdString();
    const Psql luat = psql(DinDocumentatie(1));
    ASSERT_EQ(luat.cod, 0) << luat.erori.toStdString();
    EXPECT_TRUE(luat.iesire.startsWith(QStringLiteral("Randul cu id 200 a revenit in tabela justificari")))
        << luat.iesire.toStdString();
    EXPECT_EQ(db->scalar("select string_agg(ziua || ':' || lucr, ' ' order by ziua) from salarii0001.justificari "
                         "where idpers = 2"),
              QStringLiteral("3:5 4:8"));
}

INSTANTIATE_TEST_SUITE_P(Baze, LuareInapoiInBaze, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "Convertita" : "DeAceastaVersiune");
});
