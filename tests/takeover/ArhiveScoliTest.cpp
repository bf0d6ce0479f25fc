// The school edition's archives through the takeover window ("F"): the
// questions, the folder, the month dialog, the month rows checked column by
// column against the fixture's figures; a declined month, a month without
// its archive, files cut short, missing or not the program's, and a row the
// database refuses leave every row as it was.
#include "PreluariDb.h"

#include "shell/PreluareInCurs.h"
#include "shell/dialogs/uCereValoare.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace fisierdos;

namespace {

// Month m of POPA ANA (number 12, key 9012): base salary 2000 + 10·m,
// gross parts 100·m, 200, 30 and 4 (total 100·m + 234); net income
// 1500 + m, deduction 250, taxable base 1250 + m, tax 200 + m.
LunaArhivaScoli ArhivaPopa(int m) { return {2000 + 10 * m, {100 * m, 200, 30, 4}}; }
std::array<FiscalScoli, 12> FiscalPopa()
{
    std::array<FiscalScoli, 12> f{};
    for (int m = 1; m <= 12; ++m)
        f[size_t(m - 1)] = {1500 + m, 250, 1250 + m, 200 + m};
    return f;
}
// Every month the same figure: a record that must not be read.
std::array<FiscalScoli, 12> Fiscal(int32_t v)
{
    std::array<FiscalScoli, 12> f{};
    f.fill({v, v, v, v});
    return f;
}

// The folder of a school:
//   personal.dat: 99 (not a company employee), 12 -> key 9012, a second 12
//   (key 7777, not the first: never read), 13 -> 9013, 4464 -> 9464 (what
//   70000 leaves in 16 bits), -1 -> 9001 (what a number that is no number
//   was compared as);
//   ff1.dat: 7777, 9012, a second 9012 (4444: not the first), 9464, 9001;
//   no record of RADU (9013);
//   arhiva01..12: 7777 (6666), 9012, 9013 (3000 + m, parts 1 each), 9464,
//   9001.
void ScrieScoala(const QString& d)
{
    Scrie(d, "personal.dat",
          {PersonalScoli(99, 9099), PersonalScoli(12, 9012), PersonalScoli(12, 7777), PersonalScoli(13, 9013),
           PersonalScoli(4464, 9464), PersonalScoli(-1, 9001)});
    Scrie(d, "ff1.dat",
          {Ff1Scoli(7777, Fiscal(5555)), Ff1Scoli(9012, FiscalPopa()), Ff1Scoli(9012, Fiscal(4444)),
           Ff1Scoli(9464, Fiscal(4464)), Ff1Scoli(9001, Fiscal(1111))});
    for (int m = 1; m <= 12; ++m)
        Scrie(d, QStringLiteral("arhiva%1.dat").arg(m, 2, 10, QLatin1Char('0')),
              {ArhivaScoli(7777, {6666, {6, 6, 6, 6}}), ArhivaScoli(9012, ArhivaPopa(m)),
               ArhivaScoli(9013, {3000 + m, {1, 1, 1, 1}}), ArhivaScoli(9464, {4464, {4, 4, 4, 4}}),
               ArhivaScoli(9001, {1111, {1, 1, 1, 1}})});
}

const char* const kIntrebare = "Doriti PRELUAREA arhivalor si a fiselor fiscale din KELBO scoli-QUIRNA - Brevanta (DOS)?";
const char* const kStergere = "Se vor sterge datele arhivelor din schema curenta !!!";

// The month rows of 2012, person by person and month by month.
const char* const kRanduri =
    "select idpers, luna, salbaza, salbazalucrat, tb, venitnet, deducere, venitdebaza, impozit, tarifar "
    "from salarii0001.salarizare where anul = 2012 order by idpers, luna";

}  // namespace

class ArhiveScoli : public PreluariDb {
protected:
    void SetUp() override
    {
        PreluariDb::SetUp();
        // Besides VECHI ION (50, number 7, October's row): POPA ANA with a
        // January row of 2012 (and one of 2011), RADU DAN (" 13") with a
        // February row, MARE ION (70000), FARA DOC (14, not in the files),
        // LITERA X ("A1").
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
                 "(60, 'POPA', 'ANA', '12', 50), (61, 'RADU', 'DAN', ' 13', 50), (62, 'MARE', 'ION', '70000', 50), "
                 "(63, 'FARA', 'DOC', '14', 50), (64, 'LITERA', 'X', 'A1', 50);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, salbaza, salbazalucrat, tb, venitnet) "
                 "values (60, 1, 2012, 500, 111, 111, 5, 6), (60, 1, 2011, 0, 333, 333, 0, 0), "
                 "(61, 2, 2012, 0, 222, 222, 77, 88)");
        new TfCereValoare(nullptr);
        ScrieScoala(dosar.path());
    }

    void TearDown() override
    {
        delete fCereValoare;
        PreluariDb::TearDown();
    }

    // Key F with both questions answered OK, the folder chosen and `luna`
    // typed in the month dialog ("" closes it with Esc); `apoi` answers the
    // questions after the dialog. The dialog must show; what it showed is
    // kept.
    void Ruleaza(const QString& luna, std::initializer_list<int> apoi = {})
    {
        Dosar(dosar.path());
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(mrOk).Answer(mrOk);
        for (int r : apoi)
            mesaje->Answer(r);
        int dialoguri = 0;
        Tasta(QKeySequence(Qt::Key_F), {}, [&](TForm& f) {
            ASSERT_EQ(&f, fCereValoare) << f.Name.toStdString();
            ++dialoguri;
            eticheta = fCereValoare->Label1->text();
            propusa = fCereValoare->Edit1->text();
            int tasta = Qt::Key_Escape;
            if (!luna.isEmpty()) {
                fCereValoare->Edit1->setText(luna);
                tasta = Qt::Key_Return;
            }
            fCereValoare->Edit1KeyDown(tasta, 0);
        });
        EXPECT_EQ(dialoguri, 1) << "the month dialog did not show";
    }

    QString eticheta, propusa;
};

TEST_F(ArhiveScoli, TheMonthsDownToJanuaryComeFromTheArchivesAndTheFiscalSheet)
{
    // The progress as it moves: the employee at hand in the label, the
    // tiles disabled and the takeover flag set meanwhile.
    QStringList progres;
    QObject::connect(fereastra->pb, &QProgressBar::valueChanged, fereastra, [&](int v) {
        progres << QStringLiteral("%1/%2 %3 %4 %5")
                       .arg(v)
                       .arg(fereastra->pb->maximum())
                       .arg(fereastra->nume->text())
                       .arg(fereastra->QuenorButton[16]->isEnabled() ? "activ" : "inactiv")
                       .arg(PreluareInDesfasurare() ? "preluare" : "-");
    });
    Ruleaza(QStringLiteral("3"));
    // The bar shown empty; then six employees by name: FARA, LITERA, MARE,
    // POPA, RADU, VECHI; each step is one done, the last clears the label.
    EXPECT_EQ(progres, (QStringList{"0/1  inactiv preluare", "1/6 LITERA X inactiv preluare", "2/6 MARE ION inactiv preluare",
                                    "3/6 POPA ANA inactiv preluare", "4/6 RADU DAN inactiv preluare",
                                    "5/6 VECHI ION inactiv preluare", "6/6  inactiv preluare"}));

    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 4) << texte.join("\n").toStdString();
    EXPECT_EQ(texte[0], kIntrebare);
    EXPECT_EQ(texte[1], kStergere);
    EXPECT_EQ(mesaje->Log()[0].caption, "ATENTIE!");
    EXPECT_EQ(mesaje->Log()[1].caption, "ATENTIE!");
    // Two employees taken; the other four named, none silently missed.
    EXPECT_TRUE(texte[2].startsWith("Preluarea s-a incheiat: 2 salariati, lunile 1 - 3 din 2012.")) << texte[2].toStdString();
    EXPECT_TRUE(texte[2].contains("MARE ION (marca 70000): marca nu incape in fisierele DOS (cel mult 32767)"))
        << texte[2].toStdString();
    EXPECT_TRUE(texte[2].contains("LITERA X (marca \"A1\"): marca nu este un numar")) << texte[2].toStdString();
    EXPECT_TRUE(texte[2].contains("FARA DOC (marca 14): nu este in ")) << texte[2].toStdString();
    EXPECT_TRUE(texte[2].contains("VECHI ION (marca 7): nu este in ")) << texte[2].toStdString();
    EXPECT_EQ(texte[3], "Aplicatia trebuie repornita.");
    EXPECT_EQ(sfarsit, 1);
    // The dialog in month mode, offering the month before October; its
    // modes given back; the folder offered the first time is the home one.
    EXPECT_EQ(eticheta, "Luna pana la care se face preluare");
    EXPECT_EQ(propusa, "9");
    EXPECT_EQ(fCereValoare->LunaPreluare, 0);
    EXPECT_EQ(oferit, QDir::homePath());
    EXPECT_FALSE(PreluareInDesfasurare());
    EXPECT_TRUE(fereastra->nume->text().isEmpty());
    EXPECT_TRUE(fereastra->pb->isHidden());

    // idpers, month, salbaza, salbazalucrat, tb, venitnet, deducere, venitdebaza, impozit, tarifar.
    // POPA (60), month m: base 2000 + 10m; tb 100m + 200 + 30 + 4; net 1500 + m,
    //   deduction 250, taxable 1250 + m, tax 200 + m. January's row is the
    //   one there was (tarifar 500 kept), no April.
    // RADU (61), no fiscal sheet: base 3000 + m only; February's tb 77 and
    //   net 88 as they were; January and March new (zeros).
    // VECHI (50): October as it was.
    EXPECT_EQ(pg->rows(kRanduri), (QList<QStringList>{
                                      {"50", "10", "0", "0", "0", "0", "0", "0", "0", "900"},
                                      {"60", "1", "2010", "2010", "334", "1501", "250", "1251", "201", "500"},
                                      {"60", "2", "2020", "2020", "434", "1502", "250", "1252", "202", "0"},
                                      {"60", "3", "2030", "2030", "534", "1503", "250", "1253", "203", "0"},
                                      {"61", "1", "3001", "3001", "0", "0", "0", "0", "0", "0"},
                                      {"61", "2", "3002", "3002", "77", "88", "0", "0", "0", "0"},
                                      {"61", "3", "3003", "3003", "0", "0", "0", "0", "0", "0"},
                                  }));
    // The year before untouched.
    EXPECT_EQ(Rand("select salbaza, count(*) over () from salarii0001.salarizare where anul = 2011"),
              (QStringList{"333", "1"}));
}

// One month, then the whole year: December's figures come from the
// block at 128 + 78·12 = 1064 and the December archive.
TEST_F(ArhiveScoli, TheChosenMonthBoundsTheRows)
{
    Ruleaza(QStringLiteral("1"));
    EXPECT_EQ(Q("select string_agg(luna::text, ',' order by luna) from salarii0001.salarizare "
                "where idpers = 60 and anul = 2012"),
              "1");
    EXPECT_EQ(sfarsit, 1);

    Ruleaza(QStringLiteral("12"));
    EXPECT_EQ(Q("select string_agg(luna::text, ',' order by luna) from salarii0001.salarizare "
                "where idpers = 60 and anul = 2012"),
              "1,2,3,4,5,6,7,8,9,10,11,12");
    // December: base 2000 + 120; tb 1200 + 234; net 1512, deduction 250,
    // taxable 1262, tax 212.
    EXPECT_EQ(Rand("select salbaza, tb, venitnet, deducere, venitdebaza, impozit from salarii0001.salarizare "
                   "where idpers = 60 and luna = 12 and anul = 2012"),
              (QStringList{"2120", "1434", "1512", "250", "1262", "212"}));
    // October: VECHI's row as it was, POPA's base 2000 + 100, RADU's 3000 + 10.
    EXPECT_EQ(Q("select string_agg(idpers || ':' || salbaza, ',' order by idpers) from salarii0001.salarizare "
                "where luna = 10 and anul = 2012"),
              "50:0,60:2100,61:3010");
    EXPECT_EQ(sfarsit, 2);
}

TEST_F(ArhiveScoli, AMonthDialogClosedWithoutAMonthChangesNothing)
{
    const QByteArray inainte = Copie();
    Ruleaza(QString());
    EXPECT_EQ(mesaje->Texts(), (QStringList{kIntrebare, kStergere}));
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);
    EXPECT_EQ(fCereValoare->LunaPreluare, 0);
}

// February's archive missing: named before anything changes; declined,
// nothing changes; accepted, February gets only the fiscal sheet's
// figures and January and March everything.
TEST_F(ArhiveScoli, AMonthWithoutItsArchiveIsNamedFirst)
{
    const QString arhiva = QDir(dosar.path()).filePath("arhiva02.dat");
    ASSERT_TRUE(QFile::remove(arhiva));
    const QByteArray inainte = Copie();
    Ruleaza(QStringLiteral("3"), {mrCancel});
    QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 3) << texte.join("\n").toStdString();
    EXPECT_TRUE(texte[2].startsWith("Lipsesc arhivele:\n" + arhiva + "\n")) << texte[2].toStdString();
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);

    Ruleaza(QStringLiteral("3"), {mrOk});
    texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 5) << texte.join("\n").toStdString();
    EXPECT_EQ(sfarsit, 1);
    // POPA's February: no base (0, new row), no gross total; net 1502,
    // deduction 250, taxable 1252, tax 202. RADU's February keeps its 222.
    EXPECT_EQ(pg->rows("select idpers, luna, salbaza, tb, venitnet, deducere, venitdebaza, impozit "
                       "from salarii0001.salarizare where anul = 2012 and idpers in (60, 61) order by idpers, luna"),
              (QList<QStringList>{{"60", "1", "2010", "334", "1501", "250", "1251", "201"},
                                  {"60", "2", "0", "0", "1502", "250", "1252", "202"},
                                  {"60", "3", "2030", "534", "1503", "250", "1253", "203"},
                                  {"61", "1", "3001", "0", "0", "0", "0", "0"},
                                  {"61", "2", "222", "77", "88", "0", "0", "0"},
                                  {"61", "3", "3003", "0", "0", "0", "0", "0"}}));
}

// Files cut short, missing, unreadable or of other bytes: a message naming
// the file, the company's rows as they were, the program running and the
// tiles enabled again.
TEST_F(ArhiveScoli, BadFilesAreNamedAndNothingChanges)
{
    enum Stricare { Taiat, Lipsa, Binar, Director };
    const struct {
        const char* fisier;
        Stricare stricare;
    } cazuri[] = {
        {"personal.dat", Taiat}, {"ff1.dat", Taiat},       {"arhiva02.dat", Taiat}, {"personal.dat", Lipsa},
        {"ff1.dat", Lipsa},      {"arhiva01.dat", Binar}, {"ff1.dat", Binar},      {"arhiva03.dat", Director},
    };
    const QByteArray inainte = Copie();
    for (const auto& c : cazuri) {
        SCOPED_TRACE(std::string(c.fisier) + " " + std::to_string(int(c.stricare)));
        ScrieScoala(dosar.path());
        const QString cale = QDir(dosar.path()).filePath(QString::fromLatin1(c.fisier));
        QFile f(cale);
        switch (c.stricare) {
        case Taiat: {
            // One record and 100 bytes: not whole records.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(c.fisier == std::string("ff1.dat") ? 1346 + 100 : 963 + 100));
            break;
        }
        case Lipsa: ASSERT_TRUE(f.remove()); break;
        case Binar: {
            // Bytes of every value, 5000 of them, as a picture or a program
            // would hold.
            QByteArray b;
            for (int i = 0; i < 5000; ++i)
                b += char((i * 131 + 7) & 0xFF);
            Scrie(dosar.path(), QString::fromLatin1(c.fisier), b);
            break;
        }
        case Director:
            ASSERT_TRUE(f.remove());
            ASSERT_TRUE(QDir().mkpath(cale));
            break;
        }
        Ruleaza(QStringLiteral("3"));
        const QStringList texte = mesaje->Texts();
        ASSERT_EQ(texte.size(), 3) << texte.join("\n").toStdString();
        EXPECT_TRUE(texte[2].contains(cale)) << texte[2].toStdString();
        EXPECT_EQ(mesaje->Log()[2].caption, "ATENTIE!");
        EXPECT_EQ(Copie(), inainte);
        EXPECT_EQ(sfarsit, 0);
        EXPECT_TRUE(fereastra->QuenorButton[16]->isEnabled());
        if (c.stricare == Director) {
            ASSERT_TRUE(QDir(cale).removeRecursively());
        }
    }
}

// The database refuses RADU's January after POPA's three months and RADU's
// March and February were written: all of them are undone, and the message
// names the employee and the month.
TEST_F(ArhiveScoli, ARowRefusedUndoesTheWholeRun)
{
    pg->exec("create function salarii0001.refuza() returns trigger language plpgsql as $$ begin "
             "if new.idpers = 61 and new.luna = 1 then raise exception 'rand refuzat'; end if; return new; end $$;"
             "create trigger refuza before insert or update on salarii0001.salarizare for each row "
             "execute function salarii0001.refuza()");
    const QByteArray inainte = Copie();
    Ruleaza(QStringLiteral("3"));
    const QStringList texte = mesaje->Texts();
    ASSERT_EQ(texte.size(), 3) << texte.join("\n").toStdString();
    EXPECT_TRUE(texte[2].startsWith("Preluarea s-a oprit la RADU DAN (marca 13), luna 1:")) << texte[2].toStdString();
    EXPECT_TRUE(texte[2].contains("rand refuzat"));
    EXPECT_TRUE(texte[2].endsWith("Nu s-a preluat nimic."));
    EXPECT_EQ(Copie(), inainte);
    EXPECT_EQ(sfarsit, 0);
    EXPECT_FALSE(PreluareInDesfasurare());
    EXPECT_TRUE(fereastra->pb->isHidden());
}
