// The obligation rows of declaration 112 rebuilt from the list of the
// month: which rows, their ticks and amounts, and a rebuild that fails
// leaving the rows as they were.
#include "D112Db.h"

#include "d112/ObligatiiD100.h"
#include "d112/Sectiuni.h"
#include "platform/core/Exceptions.h"
#include "shell/udm.h"

using namespace d112;

namespace {

QStringList Interval(int de, int pana)
{
    QStringList l;
    for (int i = de; i <= pana; ++i)
        l << QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
    return l;
}

}  // namespace

class ObligatiiD100 : public D112Db {
protected:
    QStringList Randuri(const QString& unde = QStringLiteral("true"))
    {
        QStringList r;
        for (const QStringList& rand :
             pg->rows("select rand from salarii0001.d100 where " + unde + " order by rand, id"))
            r << rand.value(0);
        return r;
    }
};

TEST_F(ObligatiiD100, ListaDupaPerioada)
{
    // Before July 2012: "01" to "29"; from July 2012: without "25" and "26",
    // then up to "41".
    const QStringList inainte = Interval(1, 29);
    const QStringList din = Interval(1, 24) + Interval(27, 41);
    struct Caz {
        int luna, anul;
        const QStringList& randuri;
    };
    for (const Caz& c : {Caz{6, 2012, inainte}, Caz{7, 2012, din}, Caz{1, 2013, din}, Caz{12, 2013, din},
                         Caz{12, 2011, inainte}, Caz{3, 2012, inainte}}) {
        InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), c.luna, c.anul);
        EXPECT_EQ(Randuri(), c.randuri) << c.luna << "/" << c.anul;
        // Every amount 0, never empty; the period "0".
        EXPECT_EQ(Randuri("suma_datorata = 0 and suma_deductibila = 0 and suma_plata = 0 and suma_recuperat = 0 "
                          "and perioada = '0'"),
                  c.randuri);
        // The same rows are ticked in both lists.
        EXPECT_EQ(Randuri("val_nul"), (QStringList{"01", "02", "05", "06", "07", "13", "16", "17", "18"}));
    }
}

TEST_F(ObligatiiD100, CodurileSiDenumirileCaInLista)
{
    InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 6, 2012);
    EXPECT_EQ(pg->scalar("select cod || '|' || denumire from salarii0001.d100 where rand = '01'"),
              "20470101XX-602|Impozit pe venitul din salarii");
    // The texts as the list writes them, double blanks included.
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.d100 where rand = '10'"),
              "Contributia pentru  asigurari sociale de sanatate datorata pentru persoanele care executa o pedeapsa "
              "privativa de libertate sau se afla in arest preventiv");
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.d100 where rand = '11'"),
              pg->scalar("select denumire from salarii0001.d100 where rand = '10'"));
    EXPECT_EQ(pg->scalar("select cod from salarii0001.d100 where rand = '11'"), "5502XXXXXX-435");
    const QString vechi28 = pg->scalar("select denumire from salarii0001.d100 where rand = '28'");
    InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 7, 2012);
    EXPECT_EQ(pg->scalar("select denumire from salarii0001.d100 where rand = '28'"),
              "Impozit pe veniturile din drepturi de proprietate intelectuala");
    EXPECT_NE(vechi28, pg->scalar("select denumire from salarii0001.d100 where rand = '28'"));
    EXPECT_EQ(pg->scalar("select cod from salarii0001.d100 where rand = '41'"), "20470101XX-613");
    // The generator finds the amounts of a row number by the same codes.
    for (const QStringList& r : pg->rows("select rand, cod from salarii0001.d100"))
        EXPECT_EQ(CodObligatie(r.value(0)), r.value(1)) << r.value(0).toStdString();
}

TEST_F(ObligatiiD100, ADouaInitializareRenuntaLaSumeSiOReusitaSauNimic)
{
    InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 3, 2012);
    pg->exec("update salarii0001.d100 set suma_datorata = 500, val_nul = not val_nul where rand = '03'");
    InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 3, 2012);
    EXPECT_EQ(pg->scalar("select suma_datorata || '/' || val_nul from salarii0001.d100 where rand = '03'"), "0/false");
    EXPECT_EQ(Randuri().size(), 29);

    // A row the server refuses half way: the earlier rows stay as they were.
    pg->exec(
        "update salarii0001.d100 set suma_datorata = 77 where rand = '01';"
        "alter table salarii0001.d100 add constraint fara_39 check (rand <> '39')");
    EXPECT_ANY_THROW(InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 7, 2012));
    EXPECT_EQ(Randuri(), Interval(1, 29));
    EXPECT_EQ(pg->scalar("select suma_datorata from salarii0001.d100 where rand = '01'"), "77");
}
