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
// printed, leaves the company as the keys left it.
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

}  // namespace

class LuareInapoi : public ShellDb {
protected:
    void TearDown() override
    {
        utilizatori.reset();
        db.reset();
        ShellDb::TearDown();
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
            {8, "justificari", 60, 61, revenit.arg(60).arg(QLatin1String("justificari")) + locul.arg(61) + inapoi.arg(25) + foaie + u'.',
             revenit.arg(61).arg(QLatin1String("justificari")) + locul.arg(60) + inapoi.arg(26) + foaie + u'.'},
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
                // ALBU's sheet: within the norm his splits 60 and 65, 8 each.
                EXPECT_EQ(db->scalar("select total_lucrate_norma from salarii0001.prezenta where id = 40"),
                          QStringLiteral("16"));
            }
            const QMap<int, QString> anulare = Instructiuni(luat.iesire);
            ASSERT_EQ(anulare.size(), 1);
            const Psql pusLaLoc = psql(anulare.first());
            ASSERT_EQ(pusLaLoc.cod, 0) << pusLaLoc.erori.toStdString();
            EXPECT_EQ(pusLaLoc.iesire, c.anulare);
            EXPECT_EQ(Continut(*db), inainte);
        }
        EXPECT_EQ(db->scalar("select total_lucrate_norma from salarii0001.prezenta where id = 40"), QStringLiteral("18"));
    }

    std::unique_ptr<testsupport::PgConn> db;
    std::unique_ptr<UtilizatoriFeluri> utilizatori;
};

TEST_F(LuareInapoi, EveryRowSetAsideComesBackAsPrintedInADatabaseOfThisRelease)
{
    db = std::make_unique<testsupport::PgConn>(DatabaseName());
    db->exec(dubluri_chei::FaraChei(QStringLiteral("salarii0001")) + dubluri_chei::Randuri(QStringLiteral("salarii0001")) +
             "drop function salarii0001.versiune_tabele();");
    IaInapoiCaTiparit(DatabaseName(), Alege(DatabaseName()));
}

TEST_F(LuareInapoi, EveryRowSetAsideComesBackAsPrintedInAConvertedDatabase)
{
    baze_server::BazeDeSters curata;
    const QString baza = QStringLiteral("t_luare_inapoi_%1").arg(getpid());
    curata.baze << baza;
    ASSERT_NO_THROW(baze_server::BazaDinScript(baza, baze_server::ScriptFaraCheiaZilei()));
    curata.RoluriDin(baza);
    db = std::make_unique<testsupport::PgConn>(baza);
    // The company of that release, its rows those of the keys' cases.
    db->exec(QStringLiteral("delete from salarii0001.salarizare; delete from salarii0001.personal; "
                            "delete from salarii0001.sectii;") +
             dubluri_chei::FaraChei(QStringLiteral("salarii0001")) + dubluri_chei::Randuri(QStringLiteral("salarii0001")) +
             "drop function salarii0001.versiune_tabele();");
    baze_server::RuleazaScriptul(baza, testsupport::DbScript(QStringLiteral("public.sql")));
    IaInapoiCaTiparit(baza, Alege(baza));
    utilizatori.reset();
    db.reset();
}
