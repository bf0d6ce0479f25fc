// The month's deduction totals of the transfers list (into retineri.total,
// whole company or one cost centre) and of a note kind (the persons' shares),
// checked against the persons' own deduction lines (calcul_retineri).
// March 2012, the rates of CalculDb's Cote.
#include "CalculDb.h"

class TotaluriRetineri : public CalculDb {
protected:
    void SetUp() override
    {
        CalculDb::SetUp();
        Parametri(3, 2012);
    }
    long long Total(int idretinere)
    {
        return pg->scalar(QStringLiteral("select total from retineri where id = %1").arg(idretinere)).toLongLong();
    }
};

TEST_F(TotaluriRetineri, TransfersTotalsAgreeWithThePersonsLinesAndFilterByCostCentre)
{
    const int rata = Retinere("RATA", "prioritate = 1, apare = true, dinavans = false");
    const int chirie = Retinere("CHIRIE", "prioritate = 2, apare = true, dinavans = false");
    const int veche = Retinere("VECHE", "prioritate = 3");
    pg->exec(QStringLiteral("update retineri set total = 999 where id = %1").arg(veche));
    const int a = Angajat("A", "id_centru_cost = 5");
    const int b = Angajat("B", "id_centru_cost = 6");
    for (int id : {a, b})
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
    LinieRetinere(a, rata, 3, 2012, "0", 40);
    LinieRetinere(b, rata, 3, 2012, "0", 70);
    LinieRetinere(b, chirie, 3, 2012, "0", 300);
    // The whole company: 40 + 70 and 300; a deduction nobody owes is 0.
    pg->exec("select * from calcul_total_retinere_viramente(3, 2012, 0)");
    EXPECT_EQ(Total(rata), 110);
    EXPECT_EQ(Total(chirie), 300);
    EXPECT_EQ(Total(veche), 0);
    // The same as the persons' lines summed.
    const QString linii = QStringLiteral(
        "select coalesce(sum(l.sumastat), 0) from personal p, calcul_stat(0, 3, 2012, p.id, 0, 1) c, "
        "calcul_retineri(p.id, 3, 2012, c.salnet - c.avans, c.tarifar, c.salbaza, c.salbrut, c.salnet, 0, true, "
        "false) l where c.idpers = p.id and l.id = %1");
    EXPECT_EQ(pg->scalar(linii.arg(rata)).toLongLong(), 110);
    // Cost centre 6: only B's.
    pg->exec("select * from calcul_total_retinere_viramente(3, 2012, 6)");
    EXPECT_EQ(Total(rata), 70);
    EXPECT_EQ(Total(chirie), 300);
    pg->exec("select * from calcul_total_retinere_viramente(3, 2012, 5)");
    EXPECT_EQ(Total(rata), 40);
    EXPECT_EQ(Total(chirie), 0);
}

TEST_F(TotaluriRetineri, NoteKindTotalsTakeEachPersonsShare)
{
    const int rata = Retinere("RATA", "prioritate = 1");
    const int a = Angajat("A");
    const int b = Angajat("B");
    const int c = Angajat("C");
    for (int id : {a, b, c}) {
        Luna(id, 3, 2012, "tarifar = 2100, orelucrate = 168");
        LinieRetinere(id, rata, 3, 2012, "0", 101);
    }
    // Kind 1: A 60 %, B 100 %; kind 2: A 40 %; C in no kind.
    pg->exec(QStringLiteral("insert into note(id, cod, denumire) values (1, 'N1', 'Activitate 1'), (2, 'N2', 'A2'), "
                            "(3, 'N3', 'Nimeni');"
                            "insert into persoane_note(idpers, idnota, procent) values (%1, 1, 60), (%2, 1, 100), "
                            "(%1, 2, 40)")
                 .arg(a)
                 .arg(b));
    auto suma = [&](int nota) {
        const auto r = Randuri(*pg, QStringLiteral("select * from calcul_total_retineri_nota(3, 2012, %1)").arg(nota));
        return r.size() == 1 ? r[0].Lei("sumastat") : (r.empty() ? 0 : -1);
    };
    // 101 × 0.6 + 101 = 161.6 -> 162; 101 × 0.4 = 40.4 -> 40; nobody -> no row.
    EXPECT_EQ(suma(1), 162);
    EXPECT_EQ(suma(2), 40);
    EXPECT_EQ(suma(3), 0);
    const auto r = Randuri(*pg, "select * from calcul_total_retineri_nota(3, 2012, 1)");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text("idspor"), QString::number(rata));
}
