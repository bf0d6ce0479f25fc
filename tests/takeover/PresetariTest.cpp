// The preset bonus schemes: each catalogue as the scheme's tables give it,
// the next ids after them, the search path left alone, the refusals (full
// catalogue, a base already there, another kind of unit) leaving every row.
#include "AlteOperatiiDb.h"
#include "platform/db/ZConnection.h"
#include "takeover/LucruPreluare.h"
#include "takeover/Presetari.h"

#include <algorithm>

namespace {

// Booleans are written as PostgreSQL prints them in text, so the expected strings can be compared
// directly with what a query gives back.
QString B(bool b) { return b ? QStringLiteral("t") : QStringLiteral("f"); }

}  // namespace

// Checks the loaders by turning both sides into one text form: Asteptat renders the catalogue held
// in the program, Citit the rows found in the database, with blanks between fields and ";" between
// rows. The two must list the same columns in the same order, so a column added to one has to be
// added to the other.
class Presetari : public AlteOperatiiDb {
protected:
    // Goes through the takeover's own query helper, so it shows the search path of the program's
    // session; pg->scalar shows that of the test's connection.
    static QString lucruCale() { return takeover::lucru::Scalar(QStringLiteral("show search_path"))->toString(); }

    // This is an update, so it relies on a parameter row for October 2012 being there already;
    // without one the unit type would silently stay unset.
    void Tip(int tip)
    {
        pg->exec(QStringLiteral("update salarii0001.parametri set tipsalarizare = %1 where luna = 10 and anul = 2012").arg(tip));
    }

    // The scheme's tables as text, written here from its rows.
    static QString Asteptat(const takeover::SchemaSporuri& s, const char* tabel)
    {
        // The multi-argument arg() below fills its places in one pass, so a "%" inside a bonus
        // name cannot be taken for another place.
        QStringList r;
        const QString t = QString::fromLatin1(tabel);
        // The fixed 0 is the expected modcalcul, which the catalogue does not carry. A bonus with
        // idbazacalcul 0 is written "-", matching the null that Citit turns into "-": 0 means no
        // base and must reach the table as null.
        if (t == u"sporuri")
            for (const auto& x : s.sporuri)
                r << QStringLiteral("%1 %2 %3 0 %4 %5 %6 %7")
                         .arg(x.id)
                         .arg(QString::fromUtf8(x.denumire), B(x.permanent),
                              x.idbazacalcul ? QString::number(x.idbazacalcul) : QStringLiteral("-"), B(x.intralaco),
                              B(x.intralaplora), B(x.intralacumul));
        else if (t == u"bazesporuri") {
            // Read back by id (education writes them 1, 4, 2, 3).
            auto baze = s.baze;
            // The sort works on a copy, so the catalogue keeps the order in which the loader
            // writes it.
            std::sort(baze.begin(), baze.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
            // The "-" expects prioritate to be left null for every base.
            for (const auto& x : baze)
                r << QStringLiteral("%1 - %2").arg(x.id).arg(QString::fromUtf8(x.denumire));
        }
        else
            for (const auto& x : s.sporuriInBaze)
                r << QStringLiteral("%1 %2 %3 %4").arg(x.id).arg(x.idbaza).arg(x.idspor).arg(QString::fromUtf8(x.denumire));
        return r.join(u';');
    }

    // Sorting by id makes the text independent of the order in which the rows were written.
    QString Citit(const char* tabel)
    {
        const QString t = QString::fromLatin1(tabel);
        if (t == u"sporuri")
            return Randuri("select id, denumire, permanent, modcalcul, coalesce(idbazacalcul::text, '-'), intralaco, "
                           "intralaplora, intralacumul from salarii0001.sporuri order by id");
        if (t == u"bazesporuri")
            return Randuri("select id, coalesce(prioritate::text, '-'), denumire from salarii0001.bazesporuri order by id");
        return Randuri("select id, idbaza, idspor, denumire from salarii0001.bazelasporuri order by id");
    }

    // The ids the sequences hand out next, in the order sporuri,
    // bazesporuri, bazelasporuri, retineri.
    QString UrmatoareleId()
    {
        // nextval uses up the ids it returns, so this can be asked only once after a load: a
        // second call would give each number one higher.
        return Randuri("select nextval('salarii0001.sporuri_id_seq'), nextval('salarii0001.bazesporuri_id_seq'), "
                       "nextval('salarii0001.bazelasporuri_id_seq'), nextval('salarii0001.retineri_id_seq')");
    }
};

TEST_F(Presetari, EachSchemeWritesItsTablesAndTheNextIdsFollowThem)
{
    // Each case pairs a loader with the catalogue it should write, the unit type it accepts and
    // the literal results.
    struct Caz {
        void (*incarca)(QWidget*);
        const takeover::SchemaSporuri& (*schema)();
        int tip;
        const char* intrebare;
        const char* urmatoare;  // next ids: the highest fixed id + 1 (retineri: 1 when unwritten)
        // The counts are literals because Asteptat follows the catalogue: a row lost from it would
        // be missing on both sides and go unnoticed. They also tie in with the next ids:
        // education's 14, 4 and 16 rows give 15, 5 and 17.
        int bonusuri, baze, inBaze;
    } cazuri[] = {
        {takeover::IncarcaSchemaInvatamant, takeover::SchemaInvatamant, 1,
         "Doriti configurarea automata a schemei de calcul sporuri invatamant?", "15 5 17 2", 14, 4, 16},
        {takeover::IncarcaSchemaCar, takeover::SchemaCar, 0, "Doriti configurarea automata a schemei de calcul sporuri CAR?",
         "8 2 2 1", 7, 1, 1},
        {takeover::IncarcaSchemaSpitale, takeover::SchemaSpitale, 2,
         "Doriti configurarea automata a schemei de calcul sporuri - spitale?", "9 3 4 1", 8, 2, 3},
        {takeover::IncarcaSchemaBuget, takeover::SchemaBuget, 0,
         "Doriti configurarea automata a schemei de calcul sporuri - buget?", "9 3 4 1", 8, 2, 3},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.intrebare);
        // A loader refuses when bonuses are already there, so each round starts from empty tables.
        // setval with false makes the next id 1 itself, which is why an unwritten retineri still
        // gives 1.
        pg->exec("delete from salarii0001.sporuri; delete from salarii0001.bazesporuri; "
                 "delete from salarii0001.bazelasporuri; delete from salarii0001.retineri;"
                 "select setval('salarii0001.sporuri_id_seq', 1, false), setval('salarii0001.bazesporuri_id_seq', 1, false), "
                 "setval('salarii0001.bazelasporuri_id_seq', 1, false), setval('salarii0001.retineri_id_seq', 1, false)");
        Tip(c.tip);
        const QString cale = pg->scalar("show search_path");
        const QString caleProgram = lucruCale();
        // A new script each round keeps the earlier questions out of Texts(), so the check below
        // proves that a successful load shows its question and nothing else.
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(mrOk);
        c.incarca(fereastra.get());
        EXPECT_EQ(mesaje->Texts(), QStringList{QString::fromUtf8(c.intrebare)});
        EXPECT_TRUE(fereastra->isEnabled());
        const auto& s = c.schema();
        EXPECT_EQ(int(s.sporuri.size()), c.bonusuri);
        EXPECT_EQ(int(s.baze.size()), c.baze);
        EXPECT_EQ(int(s.sporuriInBaze.size()), c.inBaze);
        EXPECT_EQ(Citit("sporuri"), Asteptat(s, "sporuri"));
        EXPECT_EQ(Citit("bazesporuri"), Asteptat(s, "bazesporuri"));
        EXPECT_EQ(Citit("bazelasporuri"), Asteptat(s, "bazelasporuri"));
        // The union deduction is expected only where the catalogue asks for it; otherwise the
        // table must be empty, which compares equal to a null QString.
        EXPECT_EQ(Randuri("select id, denumire, edesindicat, seaplicala, dreptnet, sepastreaza, apare, prioritate, dinavans "
                          "from salarii0001.retineri"),
                  s.sindicat ? QStringLiteral("1 Sindicat t 0 f t t 0 f") : QString());
        // The program's own session keeps its search path.
        EXPECT_EQ(lucruCale(), caleProgram);
        EXPECT_EQ(pg->scalar("show search_path"), cale);
        EXPECT_EQ(UrmatoareleId(), QString::fromLatin1(c.urmatoare));
        // The shared tables were read again.
        EXPECT_EQ(dm->tSporuri->RecordCount(), c.bonusuri);
    }
}

// The previous test takes its expected rows from the same catalogue the loader writes, so a wrong
// value there would pass; the literals here catch it.
TEST_F(Presetari, SomeRowsOfTheSchemesAsWrittenOut)
{
    // A few rows checked against the tables as printed, not the program's own.
    Tip(1);
    mesaje->Answer(mrOk);
    takeover::IncarcaSchemaInvatamant(fereastra.get());
    // The base numbers are ids of the bases checked next: 2 is "Baza dirigentie" and 3 is
    // "Salariul de baza".
    EXPECT_EQ(Randuri("select denumire, idbazacalcul, intralaco, intralaplora from salarii0001.sporuri where id in (5, 14) "
                      "order by id"),
              QStringLiteral("Indem dirig,educ 2 t f;Spor calculator 3 f f"));
    EXPECT_EQ(Randuri("select id, denumire from salarii0001.bazesporuri order by id"),
              QStringLiteral("1 Baza merit;2 Baza dirigentie;3 Salariul de baza;4 Baza stabilitate"));
    EXPECT_EQ(Randuri("select idbaza, idspor from salarii0001.bazelasporuri where id = 15"), QStringLiteral("3 12"));
}

TEST_F(Presetari, RefusalsLeaveEveryTableAsItWas)
{
    const QStringList tabele{"sporuri", "bazesporuri", "bazelasporuri", "retineri"};
    struct Caz {
        const char* pregatire;
        int tip;
        void (*incarca)(QWidget*);
        const char* mesaj;
    } cazuri[] = {
        // Education: a deduction alone is enough to refuse.
        {"insert into salarii0001.retineri(id, denumire) values (5, 'CAR')", 1, takeover::IncarcaSchemaInvatamant,
         "Daca doriti  configurarea trebuie sa stergeti sporurile si retinerile deja existente!!"},
        // The catalogue test comes before the unit type.
        {"insert into salarii0001.sporuri(id, denumire) values (5, 'X')", 1, takeover::IncarcaSchemaCar,
         "Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!"},
        {"", 1, takeover::IncarcaSchemaCar, "Alt tip de unitate!"},
        {"", 0, takeover::IncarcaSchemaInvatamant, "Alt tip de unitate!"},
        // A base already there would clash after the bonuses were written.
        {"insert into salarii0001.bazesporuri(id, denumire) values (2, 'B')", 2, takeover::IncarcaSchemaSpitale,
         "Daca doriti  configurarea trebuie sa stergeti bazele de calcul ale sporurilor deja existente!!"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        // Clearing first leaves only the case's own row, or the unit type, as the reason for the
        // refusal.
        pg->exec("delete from salarii0001.sporuri; delete from salarii0001.bazesporuri; "
                 "delete from salarii0001.bazelasporuri; delete from salarii0001.retineri;");
        if (*c.pregatire)
            pg->exec(c.pregatire);
        Tip(c.tip);
        // Taken after the preparation, so the planted row is part of the comparison and must
        // survive too.
        const QString inainte = Copie(tabele);
        mesaje = std::make_unique<MessageScript>();
        // OK is given so that the unchanged tables come from the refusal and not from a cancelled
        // question.
        mesaje->Answer(mrOk);
        c.incarca(fereastra.get());
        EXPECT_TRUE(mesaje->Shown(QString::fromUtf8(c.mesaj))) << mesaje->Texts().join(u'|').toStdString();
        EXPECT_EQ(Copie(tabele), inainte);
    }
}

TEST_F(Presetari, CancelWritesNothingAndASecondLoadIsRefused)
{
    Tip(2);
    mesaje->Answer(mrCancel);
    takeover::IncarcaSchemaSpitale(fereastra.get());
    EXPECT_EQ(mesaje->Texts().size(), 1);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sporuri"), "0");
    mesaje = std::make_unique<MessageScript>();
    // One OK for each of the two loads. The first succeeding also shows that the cancelled one
    // left nothing that would block it.
    mesaje->Answer(mrOk).Answer(mrOk);
    takeover::IncarcaSchemaSpitale(fereastra.get());
    takeover::IncarcaSchemaSpitale(fereastra.get());
    EXPECT_TRUE(mesaje->Shown("Daca doriti  configurarea trebuie  sa stergeti sporurile deja existente!!"));
    // Still the 8 rows of the first load: the refused one neither added nor removed any.
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.sporuri"), "8");
}

TEST_F(Presetari, ASequenceAlreadyPastTheFixedIdsIsNeverMovedBack)
{
    // Bonuses deleted by hand earlier left the sequence at 40: the next
    // bonus gets 41 (no id of a deleted row is handed out again); the
    // bases' sequences, at their start, move to 1 past the fixed ids.
    pg->exec("delete from salarii0001.sporuri; select setval('salarii0001.sporuri_id_seq', 40);"
             "select setval('salarii0001.bazesporuri_id_seq', 1, false), "
             "setval('salarii0001.bazelasporuri_id_seq', 1, false), setval('salarii0001.retineri_id_seq', 1, false)");
    Tip(0);
    mesaje->Answer(mrOk);
    takeover::IncarcaSchemaCar(fereastra.get());
    // CAR's highest bonus id is 7, which alone would lead to 8, but the sequence stood at 40 and
    // so gives 41. One base and one link were written, hence 2 and 2; no deduction was, hence 1.
    EXPECT_EQ(UrmatoareleId(), "41 2 2 1");
}
