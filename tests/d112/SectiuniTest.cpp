// The rules of the declaration's sections, on rows made here: each figure
// worked out by hand from the rule.
#include "d112/Sectiuni.h"

#include <gtest/gtest.h>

using namespace d112;

namespace {

struct Doc {
    QDomDocument doc;
    QDomElement radacina;
    QDomElement asigurat;
    Doc()
    {
        radacina = doc.createElement(QStringLiteral("declaratieUnica"));
        doc.appendChild(radacina);
        asigurat = doc.createElement(QStringLiteral("asigurat"));
        radacina.appendChild(asigurat);
    }
    // Finds direct children of asigurat alone, in document order. A block nested deeper, such as
    // asiguratB11 inside asiguratB1, is not found here and has to be reached from its parent.
    QList<QDomElement> copii(const QString& nume) const
    {
        QList<QDomElement> l;
        for (QDomElement e = asigurat.firstChildElement(nume); !e.isNull(); e = e.nextSiblingElement(nume))
            l << e;
        return l;
    }
    // Index al counts from 0 among the children of that name. The two marker texts keep "element
    // there, attribute not written" apart from "no such element", and both apart from an attribute
    // written empty, so a test can assert that something was left out.
    QString at(const QString& element, const QString& atribut, int al = 0) const
    {
        const auto l = copii(element);
        return al < l.size() ? l[al].attribute(atribut, QStringLiteral("<none>")) : QStringLiteral("<no element>");
    }
};

// A full-time employee of normal conditions (8 of 8 hours, 21 working days,
// 168 hours worked) paying everything on a gross of 2000.
RandPlata Angajat()
{
    // The baseline that the tests change field by field. Nothing here is derived: a test that
    // lowers salbrut still has cas 210, cass 110 and somaj 10 unless it sets them too, and some
    // expected sums below rest on that.
    RandPlata r;
    r.cnp = QStringLiteral("1800101226709");
    r.nume = QStringLiteral("POP");
    r.prenume = QStringLiteral("ION");
    r.tip_asigurat = 1;
    r.platestesomaj = r.platestecas = r.platestecass = r.plateste_cci = r.plateste_fambp = true;
    r.plateste_garantare = true;
    r.tasca = 1;
    r.grupamunca = 3;
    r.orepezi = 8;
    r.orenorma = 8;
    r.orenormale = 8;
    r.orelucrate = 168;
    r.norma_somaj = 168;
    r.salbrut = 2000;
    r.baza_somaj = 2000;
    r.baza_cas = 2000;
    r.baza_sanatate = 2000;
    r.somaj = 10;
    r.cas = 210;
    r.cass = 110;
    r.impozit = 240;
    return r;
}

// March 2012 by default, so din2012() holds and dinIulie2012() does not.
Context Ctx(int luna = 3, int anul = 2012)
{
    Context c;
    c.luna = {luna, anul};
    c.par.zilelucratoare = 21;
    // With 21 working days, 700 gives exact daily parts: 3 days make 3 x 700 / 21 = 100, with no
    // rounding to hide a wrong formula.
    c.par.salminim = 700;
    // Five times 2117 is 10585, above every pension base the tests use with this value, so the cap
    // stays out of the way. The test of the cap sets its own average.
    c.par.salmediu = 2117;
    c.par.garantare = 250;  // 0.25 %
    c.tipSectie = 1;
    return c;
}

}  // namespace

TEST(D112Valori, ConventiiDeScriere)
{
    EXPECT_EQ(Intreg(-12), "-12");
    EXPECT_EQ(Intreg(0), "0");
    EXPECT_EQ(Data(QDate(2012, 3, 5)), "05.03.2012");
    EXPECT_EQ(Real(24.0), "24");
    EXPECT_EQ(Real(22.5), "22.5");
    // A database number read as a whole number: halves to the even one.
    EXPECT_EQ(IntregDinText("2.5"), 2);
    EXPECT_EQ(IntregDinText("3.5"), 4);
    EXPECT_EQ(IntregDinText("-7"), -7);
    // An empty text counts as 0 and is not an error.
    EXPECT_EQ(IntregDinText(""), 0);
    // Thousandths as a whole number, the scale in which Procent takes its rate: "0.85" becomes
    // 850, and 850 means 0.85 %.
    EXPECT_EQ(MiimiDinText("10.500"), 10500);
    EXPECT_EQ(MiimiDinText("0.85"), 850);
    // The daily average: a written final 5 goes up.
    EXPECT_EQ(DouaZecimale("45.6750"), "45.68");
    // Half-to-even, the rule of IntregDinText above, would give 45.66 here; this conversion has to
    // give 45.67.
    EXPECT_EQ(DouaZecimale("45.6650"), "45.67");
    EXPECT_EQ(DouaZecimale("45.0000"), "45");
    // Drops the closing zeros but does not round, unlike DouaZecimale on the same text.
    EXPECT_EQ(ZecimaleScurte("45.6750"), "45.675");
    // tRisc: 0.85 and 0 whatever the locale.
    EXPECT_EQ(TextRisc("0.850"), "0.85");
    EXPECT_EQ(TextRisc("0.000"), "0");
    // 50 x 0.85 % = 0.425 -> 0; 100 x 0.5 % = 0.5 -> 1; -100 x 0.5 % = -0.5 -> 0 (truncated toward zero).
    EXPECT_EQ(Procent(50, 850), 0);
    EXPECT_EQ(Procent(100, 500), 1);
    EXPECT_EQ(Procent(-100, 500), 0);
    // 3 x 700 / 21, multiplied before dividing; the same figure is expected in B1_10 for three
    // zile_st.
    EXPECT_EQ(Proportie(3, 700, 21), 100);
}

TEST(D112Valori, PerioadeleLunii)
{
    struct Caz {
        int luna, anul;
        bool din2012, iulie2012, iulie2011;
    };
    // Each flag is a threshold that stays on afterwards. June 2012 is the telling case: its month
    // is below 7, yet dinIulie2011 must hold, so the year has to be weighed before the month.
    for (const Caz& c : {Caz{7, 2012, true, true, true}, Caz{6, 2012, true, false, true},
                         Caz{7, 2011, false, false, true}, Caz{6, 2011, false, false, false}}) {
        const Luna l{c.luna, c.anul};
        EXPECT_EQ(l.din2012(), c.din2012) << c.luna << "/" << c.anul;
        EXPECT_EQ(l.dinIulie2012(), c.iulie2012) << c.luna << "/" << c.anul;
        EXPECT_EQ(l.dinIulie2011(), c.iulie2011) << c.luna << "/" << c.anul;
    }
}

TEST(D112SectiuneaA, NormaSiZile)
{
    struct Caz {
        double orepezi;
        long long orenorma;
        const char* a3;
    };
    // The full norm gives "N", a shorter day "P" and its hours. Half an hour must come out as P1,
    // not P0.
    for (const Caz& c : {Caz{8, 8, "N"}, Caz{4, 8, "P4"}, Caz{0.5, 8, "P1"}}) {
        // A new document for each case, because at() reads the first asiguratA and would meet the
        // one of an earlier case.
        Doc d;
        RandPlata r = Angajat();
        r.orepezi = c.orepezi;
        r.orenorma = c.orenorma;
        Totaluri t;
        ScrieSectiuneaA(d.asigurat, r, Ctx(), t);
        EXPECT_EQ(d.at("asiguratA", "A_3"), c.a3) << c.orepezi;
    }
    Doc d;
    RandPlata r = Angajat();
    // This flag selects how A_6 is made: without it the value is norma_somaj, while the next test
    // leaves it set and gets A_6 from the hours.
    r.plateste_garantare = false;  // the norm rule
    r.norma_somaj = 144;
    r.zilecfs = 1;
    r.orenemotivate = 12;
    Totaluri t;
    ScrieSectiuneaA(d.asigurat, r, Ctx(), t);
    // A_6 = norma_somaj; A_7 = trunc(21 x 8 + 0.5) - 144 = 24.
    EXPECT_EQ(d.at("asiguratA", "A_6"), "144");
    EXPECT_EQ(d.at("asiguratA", "A_7"), "24");
    // A_8 = 21 - 0 - 1 - 0 - trunc(12 / 8 + 0.5) = 18.
    EXPECT_EQ(d.at("asiguratA", "A_8"), "18");
    // No guarantee fund for the row from 2012: no A_5, nothing added.
    EXPECT_EQ(d.at("asiguratA", "A_5"), "<none>");
    // The running total must agree with the element: where A_5 is left out, the guarantee base
    // stays untouched as well.
    EXPECT_EQ(t.bazaGarantare, 0);
    EXPECT_EQ(d.at("asiguratA", "A_9"), "2000");
    EXPECT_EQ(d.at("asiguratA", "A_11"), "2000");
    EXPECT_EQ(d.at("asiguratA", "A_14"), "210");
}

TEST(D112SectiuneaA, OreLucrateDinGarantareSiProfesorConsultant)
{
    Doc d;
    RandPlata r = Angajat();
    r.orelucrate = 120;
    // Five days at 8 hours add 40 to the 120 hours worked, which is how A_6 reaches 160.
    r.zileco = 5;
    r.prima8 = 100;
    Totaluri t;
    ScrieSectiuneaA(d.asigurat, r, Ctx(), t);
    // From 2012 and paying the guarantee fund: A_6 = trunc(8 x 5 + 120) = 160, A_7 = 168 - 160 = 8;
    // A_5 = 2000 - 100 (prima8) = 1900, added to the guarantee base.
    EXPECT_EQ(d.at("asiguratA", "A_6"), "160");
    EXPECT_EQ(d.at("asiguratA", "A_7"), "8");
    EXPECT_EQ(d.at("asiguratA", "A_5"), "1900");
    EXPECT_EQ(t.bazaGarantare, 1900);

    // The row keeps zileco = 5 from above, yet A_6 is now the plain 120 hours worked, without the
    // 40 of those days. A_7 is measured against orenormale: 150 - 120 = 30, not 168 - 120.
    Doc p;
    r.profesorconsultant = true;
    r.orenormale = 150;
    ScrieSectiuneaA(p.asigurat, r, Ctx(), t);
    EXPECT_EQ(p.at("asiguratA", "A_6"), "120");
    EXPECT_EQ(p.at("asiguratA", "A_7"), "30");
}

TEST(D112SectiuneaB, ZileStLaSalariulMinim)
{
    Doc d;
    RandPlata r = Angajat();
    // Three such days move the base of the row to the minimum wage: B1_10 becomes 100 although the
    // gross is still 2000.
    r.zile_st = 3;
    Totaluri t;
    ScrieSectiuneaB(d.asigurat, r, Ctx(), t);
    // 3 x 700 / 21 = 100.
    EXPECT_EQ(d.at("asiguratB1", "B1_10"), "100");
    EXPECT_EQ(d.at("asiguratB1", "B1_8"), "24");  // 3 x 8
    EXPECT_EQ(d.at("asiguratB1", "B1_9"), "3");
    // The exemption block is a child of asiguratB1, so at() cannot see it.
    const QDomElement b11 = d.copii("asiguratB1")[0].firstChildElement("asiguratB11");
    EXPECT_EQ(b11.attribute("B11_1"), "1");
    EXPECT_EQ(b11.attribute("B11_3"), "100");
    EXPECT_EQ(b11.attribute("B11_5"), "100");
    EXPECT_EQ(b11.attribute("B11_6"), "100");
    EXPECT_EQ(b11.attribute("B11_41"), "0");
    EXPECT_EQ(d.at("asiguratB4", "B4_3"), "100");
    // Despite its name this total holds the amount, 100, and not the 3 days. The zileCmSalMinim of
    // the next test holds 21, equal to its number of days.
    EXPECT_EQ(t.zileStSalMinim, 100);
}

TEST(D112SectiuneaB, LunaIntreagaDeConcediuMedical)
{
    // 21 days paid by the fund in a month of 21, gross 1500 of which 1000 sick pay: pension base 500.
    RandPlata r = Angajat();
    // As many fund days as working days is what makes the writer split the row into two B1
    // elements.
    r.zilecmbfunass = 21;
    r.orelucrate = 0;
    r.salbrut = 1500;
    r.suma_cma = 1000;
    r.baza_somaj = 500;
    // Gives the exemption block its kind, the "2" expected in B11_1 below.
    r.tasca = 2;
    {
        Doc d;
        Totaluri t;
        ScrieSectiuneaB(d.asigurat, r, Ctx(), t);
        const auto b1 = d.copii("asiguratB1");
        // The first B1 keeps the row itself with a base of 0; the second, of type 3, carries the
        // pension base 1500 - 1000 = 500. The size is asserted first because both are then read by
        // index.
        ASSERT_EQ(b1.size(), 2);
        EXPECT_EQ(b1[0].attribute("B1_10"), "0");  // suma_cmu + suma_cmru
        EXPECT_EQ(b1[1].attribute("B1_1"), "3");
        EXPECT_EQ(b1[1].attribute("B1_4"), "8");
        EXPECT_EQ(b1[1].attribute("B1_6"), "1");
        EXPECT_EQ(b1[1].attribute("B1_10"), "500");
        // The exemption block nests in the second B1.
        EXPECT_TRUE(b1[0].firstChildElement("asiguratB11").isNull());
        EXPECT_EQ(b1[1].firstChildElement("asiguratB11").attribute("B11_1"), "2");
        EXPECT_EQ(d.at("asiguratB3", "B3_1"), "21");
        EXPECT_EQ(d.at("asiguratB3", "B3_6"), "21");
        EXPECT_EQ(d.at("asiguratB3", "B3_13"), "1000");
        EXPECT_EQ(t.zileCmSalMinim, 21);
        // One pension base of 500 feeds both bazaPensieScutit and scutit[2]; the 500 in
        // bazaSomajScutit matches the baza_somaj set above.
        EXPECT_EQ(t.bazaPensieScutit, 500);
        EXPECT_EQ(t.scutit[2], 500);
        EXPECT_EQ(t.bazaSomajScutit, 500);
    }
    {
        // Without the pension contribution the base is 0: one B1, B1_10 = baza_somaj.
        Doc d;
        Totaluri t;
        // Changes the row shared by both blocks, so this block has to come after the one that
        // needs the contribution paid.
        r.platestecas = false;
        ScrieSectiuneaB(d.asigurat, r, Ctx(), t);
        ASSERT_EQ(d.copii("asiguratB1").size(), 1);
        EXPECT_EQ(d.at("asiguratB1", "B1_10"), "500");
    }
}

TEST(D112SectiuneaB, DouaRanduriSeAdunaInB2SiB4)
{
    Doc d;
    Totaluri t;
    RandPlata r = Angajat();
    // The days come from the hours: 120 / 8 = 15, so two such rows make 30 and run into the cap of
    // 21.
    r.orelucrate = 120;  // 15 days of 8 hours
    r.salbrut = 1000;
    r.plusbazacas = 29000;  // with the pension base of 1000: 30000, capped at 5 x 2000
    Context c = Ctx();
    c.par.salmediu = 2000;
    ScrieSectiuneaB(d.asigurat, r, c, t);
    // The second call works on the same asigurat: it must find the B2 and B4 left by the first and
    // add to them, not append a second pair.
    ScrieSectiuneaB(d.asigurat, r, c, t);
    ASSERT_EQ(d.copii("asiguratB2").size(), 1);
    ASSERT_EQ(d.copii("asiguratB4").size(), 1);
    EXPECT_EQ(d.at("asiguratB2", "B2_2"), "21");    // min(15 + 15, 21)
    EXPECT_EQ(d.at("asiguratB2", "B2_5"), "2000");  // 1000 + 1000
    EXPECT_EQ(d.at("asiguratB4", "B4_1"), "21");
    // A cap on the joined sum would give 10000; capping each row at 5 x 2000 before adding gives
    // 10000 + 10000.
    EXPECT_EQ(d.at("asiguratB4", "B4_7"), "20000");  // 10000 per row: the cap is on each row's part
    EXPECT_EQ(d.at("asiguratB4", "B4_14"), "4000");  // baza_somaj 2000 twice
    EXPECT_EQ(t.bazaGarantare, 4000);
    // B2 and B4 were rewritten last.
    EXPECT_EQ(d.asigurat.lastChildElement().tagName(), "asiguratB4");
}

TEST(D112SectiuneaB, GarantareaPensionarului)
{
    Doc d;
    Totaluri t;
    RandPlata r = Angajat();
    r.pensionar = true;
    // baza_somaj is still 2000 here, so a guarantee base wrongly taken from it would show up as
    // 2000 in place of 1400.
    r.platestesomaj = false;
    r.salbrut = 1500;
    r.prima8 = 100;
    ScrieSectiuneaB(d.asigurat, r, Ctx(), t);
    // 1500 - 100 (prima8) = 1400, not baza_somaj.
    EXPECT_EQ(d.at("asiguratB1", "B1_5"), "1400");
    EXPECT_EQ(d.at("asiguratB4", "B4_14"), "1400");
    EXPECT_EQ(t.bazaGarantare, 1400);

    // A second row failing every case keeps the first's B4_14.
    RandPlata fara = Angajat();
    // This type takes the row out of every case that yields a guarantee base, although its other
    // fields are those of an ordinary employee.
    fara.tip_asigurat = 4;
    ScrieSectiuneaB(d.asigurat, fara, Ctx(), t);
    EXPECT_EQ(d.at("asiguratB4", "B4_14"), "1400");
    EXPECT_EQ(t.bazaGarantare, 1400);

    Doc z;
    ScrieSectiuneaB(z.asigurat, fara, Ctx(), t);
    ScrieSectiuneaB(z.asigurat, fara, Ctx(), t);
    // With no row that qualifies, the attribute is left out, not written as "0", and a second row
    // does not change that.
    EXPECT_EQ(z.at("asiguratB4", "B4_14"), "<none>");
}

TEST(D112SectiuneaB, TreiBlocuriDeScutireInOrdine)
{
    Doc d;
    Totaluri t;
    RandPlata r = Angajat();
    // Three separate sources, one block each: tasca gives kind 2, zile_st kind 1 and scutireog6
    // kind 3.
    r.tasca = 2;
    r.zile_st = 2;
    r.scutireog6 = 100;
    ScrieSectiuneaB(d.asigurat, r, Ctx(), t);
    QStringList feluri;
    for (QDomElement e = d.copii("asiguratB1")[0].firstChildElement("asiguratB11"); !e.isNull();
         e = e.nextSiblingElement("asiguratB11"))
        feluri << e.attribute("B11_1");
    // The order is that of writing, 2 before 1, and not sorted by kind.
    EXPECT_EQ(feluri, QStringList({"2", "1", "3"}));
    EXPECT_EQ(t.scutitTip3, 100);
    // The index is not the kind of exemption: the 100 of the kind-3 block lands in the same slot
    // as the 2000 of kind 2.
    EXPECT_EQ(t.scutit[2], 2000 + 100);  // the pension base of kind 2 and the kind-3 base
}

TEST(D112SectiuneaB, GrupeDiferitePastreazaValorileAnterioare)
{
    // A group-1 row, then a normal one: B2 keeps the group-1 days and base.
    Doc d;
    Totaluri t;
    RandPlata g1 = Angajat();
    g1.grupamunca = 1;
    // Goes to B2_1, which must survive the normal row that follows.
    g1.indcs = 7;
    g1.orelucrate = 80;  // 10 days
    g1.salbrut = 900;
    RandPlata g3 = Angajat();
    g3.orelucrate = 88;  // 11 days
    g3.salbrut = 1100;
    ScrieSectiuneaB(d.asigurat, g1, Ctx(), t);
    ScrieSectiuneaB(d.asigurat, g3, Ctx(), t);
    // The normal group fills B2_2 and B2_5, group 1 fills B2_4 and B2_7. Nothing is summed across
    // groups: 11 and 10 days stand side by side.
    EXPECT_EQ(d.at("asiguratB2", "B2_2"), "11");
    EXPECT_EQ(d.at("asiguratB2", "B2_5"), "1100");
    EXPECT_EQ(d.at("asiguratB2", "B2_1"), "7");
    EXPECT_EQ(d.at("asiguratB2", "B2_4"), "10");
    EXPECT_EQ(d.at("asiguratB2", "B2_7"), "900");
    // Neither row has sick leave, and no empty asiguratB3 is left behind.
    EXPECT_EQ(d.copii("asiguratB3").size(), 0);
    EXPECT_EQ(d.at("asiguratB1", "B1_1", 0), "1");
}

TEST(D112SectiuneaB, B2PastreazaToateCeleSaseValoriAleGrupelor)
{
    // Rows of one person in groups 1, 2, normal, then 1 and 2 again: each
    // row raises its own group's days and base; the other groups' pairs stay.
    struct Pas {
        int grupa;
        int indcs;
        long long ore;  // hours worked at 8 a day
        long long brut;
        // B2_1, B2_2 ... B2_7 after the row ("<none>": not written yet)
        std::array<const char*, 7> b2;
    };
    // The steps build on each other in one document, so their order matters. B2_1 changes with
    // group-1 rows alone: 7 stays through the rows of groups 2 and 3, whose indcs is 0, until the
    // second group-1 row writes 5.
    const Pas pasi[] = {
        {1, 7, 80, 900, {"7", "<none>", "<none>", "10", "<none>", "<none>", "900"}},
        {2, 0, 72, 700, {"7", "<none>", "9", "10", "<none>", "700", "900"}},
        {3, 0, 88, 1100, {"7", "11", "9", "10", "1100", "700", "900"}},
        // group 1 again: 10 + 5 days, 900 + 500; its own indcs
        {1, 5, 40, 500, {"5", "11", "9", "15", "1100", "700", "1400"}},
        // group 2 again: 9 + 15 days capped at 21, 700 + 1500
        {2, 0, 120, 1500, {"5", "11", "21", "15", "1100", "2200", "1400"}},
    };
    Doc d;
    Totaluri t;
    for (const Pas& p : pasi) {
        RandPlata r = Angajat();
        r.grupamunca = p.grupa;
        r.indcs = p.indcs;
        r.orelucrate = p.ore;
        r.salbrut = p.brut;
        ScrieSectiuneaB(d.asigurat, r, Ctx(), t);
        ASSERT_EQ(d.copii("asiguratB2").size(), 1);
        // All seven attributes are checked after each row, not just the pair that moved, so a row
        // that wipes another group's values fails at that step.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(d.at("asiguratB2", QStringLiteral("B2_%1").arg(i + 1)), p.b2[size_t(i)])
                << "group " << p.grupa << ", " << p.ore << " hours, B2_" << i + 1;
    }
    // B4 has no groups: days min(10 + 9 + 11 + 5 + 15, 21); pension bases
    // 900 + 700 + 1100 + 500 + 1500 = 4700.
    EXPECT_EQ(d.at("asiguratB4", "B4_1"), "21");
    // The cap on days does not touch the money: the days stop at 21 while the bases add up in
    // full.
    EXPECT_EQ(d.at("asiguratB4", "B4_5"), "4700");
}

TEST(D112SectiuneaB, ConversiaDinSectiuneaA)
{
    Doc d;
    Totaluri t;
    RandPlata a = Angajat();
    ScrieSectiuneaA(d.asigurat, a, Ctx(), t);
    // Read before the conversion, which removes asiguratA; the same 21 days must come back in
    // B1_15 and count in B2.
    const QString a8 = d.at("asiguratA", "A_8");
    ASSERT_EQ(a8, "21");
    // Turns a person already written under section A into the B form, so that a further row can be
    // added with ScrieSectiuneaB.
    ConvertesteA(d.asigurat);
    EXPECT_TRUE(d.copii("asiguratA").isEmpty());
    EXPECT_EQ(d.at("asiguratB1", "B1_3"), "N");
    // Hours and days come out as "0" for the converted row; the 21 days are carried by B1_15.
    EXPECT_EQ(d.at("asiguratB1", "B1_8"), "0");
    EXPECT_EQ(d.at("asiguratB1", "B1_9"), "0");
    EXPECT_EQ(d.at("asiguratB1", "B1_10"), "2000");
    EXPECT_EQ(d.at("asiguratB1", "B1_15"), "21");
    EXPECT_EQ(d.at("asiguratB4", "B4_14"), "2000");  // A_5: the guarantee base of 2012, the whole gross
    EXPECT_EQ(d.at("asiguratB4", "B4_8"), "210");

    RandPlata b = Angajat();
    b.orelucrate = 40;  // 5 days
    b.salbrut = 500;
    b.baza_somaj = 500;
    ScrieSectiuneaB(d.asigurat, b, Ctx(), t);
    // One B1 made by the conversion and one from the new row.
    EXPECT_EQ(d.copii("asiguratB1").size(), 2);
    // B2 sums both rows: days min(21 + 5, 21), base 2000 + 500.
    EXPECT_EQ(d.at("asiguratB2", "B2_2"), "21");
    EXPECT_EQ(d.at("asiguratB2", "B2_5"), "2500");
    EXPECT_EQ(d.at("asiguratB4", "B4_5"), "2500");
    // somaj was not lowered together with the base of the second row, so both rows bring the 10 of
    // Angajat().
    EXPECT_EQ(d.at("asiguratB4", "B4_4"), "20");  // 10 + 10
}

TEST(D112SectiuneaC, Tip19SiConventii)
{
    Doc d;
    RandPlata r = Angajat();
    r.tip_asigurat = 19;
    // With this contribution off, C_19 is still written, as "0", unlike C_10, which is absent.
    r.platestecas = false;
    ScrieSectiuneaC19(d.asigurat, r);
    EXPECT_EQ(d.at("asiguratC", "C_1"), "19");
    EXPECT_EQ(d.at("asiguratC", "C_2"), "0");
    EXPECT_EQ(d.at("asiguratC", "C_19"), "0");
    EXPECT_EQ(d.at("asiguratC", "C_6"), "2000");
    EXPECT_EQ(d.at("asiguratC", "C_9"), "110");
    EXPECT_EQ(d.at("asiguratC", "C_10"), "<none>");

    struct Caz {
        int tip, luna, anul;
        const char* c1;
    };
    for (const Caz& c : {Caz{3, 7, 2012, "20"}, Caz{3, 6, 2012, "17"}, Caz{1, 6, 2012, "18"}, Caz{7, 7, 2012, "<none>"},
                         Caz{6, 1, 2013, "23"}}) {
        Doc x;
        Totaluri t;
        RandConventie rc;
        rc.tip = c.tip;
        rc.platestesomaj = true;
        rc.somaj = 0;  // pays, but nothing: asigSO "2" and still a payer
        rc.platestepensie = true;
        rc.baza = 1000;
        rc.cas = 105;
        const QString casa = QStringLiteral("CJ");
        ScrieConventie(x.asigurat, rc, Luna{c.luna, c.anul}, 9, &casa, t);
        EXPECT_EQ(x.at("asiguratC", "C_1"), c.c1) << c.tip << " " << c.luna << "/" << c.anul;
        EXPECT_EQ(x.asigurat.attribute("asigSO"), "2");
        EXPECT_EQ(x.asigurat.attribute("asigCI"), "2");
        EXPECT_EQ(x.at("asiguratC", "C_19"), "1000");
        EXPECT_EQ(x.at("asiguratC", "C_2"), "<none>");
        // Payers are counted by the flag, not by the amount, which is 0 here.
        EXPECT_EQ(t.convPlatitoriSomaj, 1);
        EXPECT_EQ(t.convBazaPensie, 1000);
        const bool dinIulie2012 = Luna{c.luna, c.anul}.dinIulie2012();
        // The casa is passed in every case but may appear on asigurat from July 2012 alone.
        EXPECT_EQ(x.asigurat.attribute("casaSn", "<none>"), dinIulie2012 ? "CJ" : "<none>");
    }
}

TEST(D112SectiuneaD, CertificateSiCategorii)
{
    // For a certificate that is not written, categorie is -1 and the remaining expectations go
    // unused.
    struct Caz {
        const char* cod;
        bool scris;
        int categorie;
        const char* d15;
        const char* d16;
        long long nrzile;  // what the category sums
    };
    // Code 10 is the odd one: it is written and its 400 is summed, but its days are "0" in D_15
    // and D_16 and add nothing to the category, although the certificate has 4 and 5.
    for (const Caz& c : {Caz{"01", true, 0, "4", "5", 5}, Caz{"02", false, -1, "", "", 0},
                         Caz{"11", false, -1, "", "", 0}, Caz{"10", true, 1, "0", "0", 0},
                         Caz{"07", true, 1, "4", "5", 5}, Caz{"08", true, 2, "4", "5", 5},
                         Caz{"15", true, 4, "4", "5", 5}}) {
        Doc d;
        Totaluri t;
        Certificat cm;
        cm.cod = QString::fromLatin1(c.cod);
        cm.zilecmu = 1;
        cm.zilecma = 4;
        cm.nrzile = 5;
        cm.sumacma = 400;
        cm.sumacmu = 100;
        // Blanks alone count as empty, so D_3 is left out; " A " below has content and is written
        // with its blanks kept.
        cm.seriei = QStringLiteral("   ");
        cm.codurgent = QStringLiteral(" A ");
        cm.medie = "45.6750";
        cm.dela = QDate(2012, 3, 1);
        QString eroare;
        EXPECT_EQ(ScrieCertificat(d.asigurat, cm, Luna{3, 2011}, t, eroare), c.scris) << c.cod;
        EXPECT_EQ(d.copii("asiguratD").size(), c.scris ? 1 : 0) << c.cod;
        // Must come before the category is looked up: -1 turned into a size_t would index far
        // outside the array.
        if (!c.scris)
            continue;
        const Categorie& k = t.categorii[size_t(c.categorie)];
        EXPECT_EQ(k.numar, 1) << c.cod;
        EXPECT_EQ(k.nrzile, c.nrzile) << c.cod;
        EXPECT_EQ(k.sumacma, 400) << c.cod;
        EXPECT_EQ(d.at("asiguratD", "D_15"), c.d15) << c.cod;
        EXPECT_EQ(d.at("asiguratD", "D_16"), c.d16) << c.cod;
        EXPECT_EQ(d.at("asiguratD", "D_3"), "<none>");
        EXPECT_EQ(d.at("asiguratD", "D_11"), " A ");
        EXPECT_EQ(d.at("asiguratD", "D_19"), "45.68");
        EXPECT_EQ(d.at("asiguratD", "D_6"), "01.03.2012");
        // An empty date is left out, never written as 30.12.1899.
        EXPECT_EQ(d.at("asiguratD", "D_5"), "<none>");
    }
    Doc ian;
    Totaluri t;
    Certificat cm;
    cm.cod = QStringLiteral("01");
    cm.medie = "45.6750";
    QString eroare;
    // The same average as above, but for January 2011: D_19 keeps its three decimals, where March
    // 2011 rounds it to 45.68.
    ScrieCertificat(ian.asigurat, cm, Luna{1, 2011}, t, eroare);
    EXPECT_EQ(ian.at("asiguratD", "D_19"), "45.675");
    cm.cod = QStringLiteral("X1");
    // An unknown code also returns false, and here a message must be left in eroare.
    EXPECT_FALSE(ScrieCertificat(ian.asigurat, cm, Luna{1, 2011}, t, eroare));
    EXPECT_FALSE(eroare.isEmpty());
}

TEST(D112Totaluri, ADouaTrecere)
{
    // The tree is built by hand, without the section writers, because this pass takes its counts
    // from the finished elements.
    Doc d;
    // A person of section A with A_1 5: counts in B_pensie, not in B_sanatate nor the gross.
    d.asigurat.setAttribute("asigCI", "1");
    QDomElement a = d.doc.createElement("asiguratA");
    a.setAttribute("A_1", "5");
    a.setAttribute("A_14", "210");
    a.setAttribute("A_20", "2000");
    d.asigurat.appendChild(a);
    // A person of section B whose second B1 is of type 5: what comes after it is not summed.
    QDomElement b = d.doc.createElement("asigurat");
    b.setAttribute("asigCI", "1");
    d.radacina.appendChild(b);
    // Appends to the second person in the order of the calls. That order is the point of the test:
    // asiguratB3 has to stand before the type-5 B1 and asiguratB4 after it.
    auto copil = [&](const QString& nume, std::initializer_list<std::pair<const char*, const char*>> at) {
        QDomElement e = d.doc.createElement(nume);
        for (const auto& [n, v] : at)
            e.setAttribute(n, v);
        b.appendChild(e);
        return e;
    };
    copil("asiguratB1", {{"B1_1", "1"}});
    copil("asiguratB3", {{"B3_12", "100"}, {"B3_10", "20"}});
    copil("asiguratB1", {{"B1_1", "5"}});
    copil("asiguratB4", {{"B4_5", "900"}, {"B4_8", "95"}});
    Totaluri t;
    ADouaTrecere(d.radacina, t);
    // Type 5 does not keep a person out of the pension count: both are in it, though neither is in
    // B_sanatate.
    EXPECT_EQ(t.B_pensie, 2);
    EXPECT_EQ(t.B_sanatate, 0);
    EXPECT_EQ(t.B_brutSalarii, 120);  // 100 + 20 before the type-5 B1
}

TEST(D112Totaluri, ContributiileAngajatorului)
{
    Parametri p;
    p.zilelucratoare = 21;
    p.salminim = 700;
    p.salmediu = 2000;
    p.casAngajator = 20800;
    p.cci = 850;
    {
        // The leave fund: 50 x 0.85 % = 0.425 -> 0 -> 1 by the minimum rule; a base of 0 stays 0.
        Totaluri t;
        t.B_brutSalarii = 50;
        // One insured person puts the cap on this base at 700 x 1 x 12 = 8400, far above 50, so
        // the minimum rule is tested alone.
        t.B_sanatate = 1;
        Contributii(Luna{3, 2012}, p, {}, t);
        EXPECT_EQ(t.cci, 1);
        Totaluri z;
        Contributii(Luna{3, 2012}, p, {}, z);
        EXPECT_EQ(z.cci, 0);
    }
    {
        // The leave-fund base capped at 700 x 3 x 12 = 25200.
        Totaluri t;
        t.B_brutSalarii = 30000;
        t.B_sanatate = 3;
        Contributii(Luna{3, 2012}, p, {}, t);
        EXPECT_EQ(t.bazaCci, 25200);
        EXPECT_EQ(t.cci, 214);  // 25200 x 0.85 % = 214.2
    }
    {
        // The pension cap: 2 insured x 2000 x 5 = 20000 against bases of 30000.
        Totaluri t;
        t.B_pensie = 2;
        t.bazaPensie[2] = 30000;
        Contributii(Luna{3, 2011}, p, {}, t);
        // 30000 x 20.8 % = 6240, scaled by 20000 / 30000 = 4160.
        EXPECT_EQ(t.casAngajator, 4160);
        // Runs again on totals that are already filled: the result must replace 4160, not add to
        // it, and for 2010 the cap does not apply, so the full 6240 stands.
        Totaluri v = t;
        Contributii(Luna{3, 2010}, p, {}, v);
        EXPECT_EQ(v.casAngajator, 6240);
    }
    {
        // The certificates against the fund: 100 + 10 against 150 and against 80.
        struct Caz {
            long long certificate, deductibil, recuperat, plata;
        };
        // Deducted is the smaller of the certificates and the 110 owed. Certificates of 150 leave
        // 150 - 110 = 40 to recover; certificates of 80 leave 110 - 80 = 30 to pay. One of the two
        // remainders is always 0.
        for (const Caz& c : {Caz{150, 110, 40, 0}, Caz{80, 80, 0, 30}}) {
            Totaluri t;
            p.cci = 1000;  // 1 %: a base of 10000 gives 100, 1000 of accident pay gives 10
            t.B_brutSalarii = 10000;
            // Ten insured put the cap at 700 x 10 x 12 = 84000, so the base of 10000 passes whole.
            t.B_sanatate = 10;
            t.sumaCmr = 1000;
            t.categorii[0].sumacma = c.certificate;
            Contributii(Luna{3, 2012}, p, {}, t);
            EXPECT_EQ(t.cci + t.cciCmr, 110);
            EXPECT_EQ(t.deductibilCertificate, c.deductibil);
            EXPECT_EQ(t.deRecuperat, c.recuperat);
            EXPECT_EQ(t.dePlata, c.plata);
            const auto sume = SumeObligatii(Luna{3, 2012}, {}, t);
            const auto r15 = std::find_if(sume.begin(), sume.end(), [](const SumaObligatie& s) { return s.rand == "15"; });
            ASSERT_NE(r15, sume.end());
            EXPECT_EQ(r15->datorat, 110);
            EXPECT_EQ(r15->deductibil, c.deductibil);
            EXPECT_EQ(r15->cod, "5502XXXXXX-439");
        }
    }
    {
        // Employer unemployment 50 against 70 on the exempted base: row 17 owes 0.
        Parametri s = p;
        // 500 is 0.5 %, which gives the 50 and 70 noted below.
        s.somajAngajator = 500;
        Totaluri t;
        t.bazaSomaj = 10000;          // 50
        t.bazaSomajScutit = 14000;    // 70
        Contributii(Luna{3, 2012}, s, {}, t);
        const auto sume = SumeObligatii(Luna{3, 2012}, {}, t);
        const auto r17 = std::find_if(sume.begin(), sume.end(), [](const SumaObligatie& x) { return x.rand == "17"; });
        // 50 - 70 would be -20; the amount owed stops at 0.
        EXPECT_EQ(r17->datorat, 0);
    }
}

TEST(D112Angajator, ObligatiiSiSectiuni)
{
    QDomDocument doc;
    QDomElement ang = doc.createElement("angajator");
    doc.appendChild(ang);
    // Each entry holds the code, the amount owed, the deductible and a flag that keeps a row of
    // zeros. So 413 is written with 0 and 418 is dropped, leaving three elements.
    const long long total = ScrieObligatii(ang, {{"20470101XX-602", 100, 30, false},
                                                 {"5502XXXXXX-412", 30, 100, false},
                                                 {"5502XXXXXX-413", 0, 0, true},
                                                 {"5502XXXXXX-418", 0, 0, false}});
    QList<QDomElement> a;
    for (QDomElement e = ang.firstChildElement("angajatorA"); !e.isNull(); e = e.nextSiblingElement("angajatorA"))
        a << e;
    ASSERT_EQ(a.size(), 3);
    // The code is split at the dash: the part before it goes to A_codBugetar, the part after it to
    // A_codOblig.
    EXPECT_EQ(a[0].attribute("A_codOblig"), "602");
    EXPECT_EQ(a[0].attribute("A_codBugetar"), "20470101XX");
    EXPECT_EQ(a[0].attribute("A_plata"), "70");
    // The deductible is cut to what is owed, 100 down to 30, so the payment is 0 and not -70, and
    // the total stays 70 + 0 + 0.
    EXPECT_EQ(a[1].attribute("A_deductibil"), "30");
    EXPECT_EQ(a[1].attribute("A_plata"), "0");
    EXPECT_EQ(a[2].attribute("A_datorat"), "0");
    EXPECT_EQ(total, 70);
    EXPECT_EQ(ang.attribute("totalPlata_A"), "70");

    Totaluri t;
    t.ajutorDecesTotal = 500;
    t.casAngajator = 300;
    RandCap2 cap2{};
    cap2[2].second = 40;  // sub85res
    ScrieSectiuniAngajator(ang, t, {}, cap2);
    // The excess of the death aid over the employer's pension contribution: 500 - 300 = 200.
    EXPECT_EQ(ang.firstChildElement("angajatorC1").attribute("C1_6"), "200");
    const QDomElement c5 = ang.firstChildElement("angajatorC5");
    // The number is the position in cap2 plus one; pairs that are zero get no element, which is
    // why a single angajatorC5 is expected.
    EXPECT_EQ(c5.attribute("C5_subv"), "3");
    EXPECT_EQ(c5.attribute("C5_recuperat"), "0");
    EXPECT_EQ(c5.attribute("C5_restituit"), "40");
    EXPECT_TRUE(c5.nextSiblingElement("angajatorC5").isNull());
    // No agreement pension base: neither D nor E1.
    EXPECT_TRUE(ang.firstChildElement("angajatorD").isNull());
    EXPECT_TRUE(ang.firstChildElement("angajatorE1").isNull());

    QDomElement egal = doc.createElement("angajator");
    // Aid equal to the contribution leaves no excess, and then C1_6 is omitted, not written as 0.
    t.ajutorDecesTotal = 300;
    ScrieSectiuniAngajator(egal, t, {}, {});
    EXPECT_FALSE(egal.firstChildElement("angajatorC1").hasAttribute("C1_6"));
    EXPECT_TRUE(egal.firstChildElement("angajatorC5").isNull());
}

TEST(D112Validare, RescriereaLiniilor)
{
    QDomDocument doc;
    QDomElement r = doc.createElement("declaratieUnica");
    doc.appendChild(r);
    QDomElement a = doc.createElement("asigurat");
    a.setAttribute("idAsig", "12");
    a.setAttribute("numeAsig", "POPESCU");
    a.setAttribute("prenAsig", "ANA");
    r.appendChild(a);
    // Maps each idAsig to the surname and first name, which RescrieLinie puts into the messages.
    const auto nume = NumeAsigurati(r);
    // "E:" is replaced by the name, while the bracket and the text after it stay as they were.
    EXPECT_EQ(RescrieLinie("E:[idAsig =12] CNP invalid", nume), "Eroare la POPESCU ANA [idAsig =12] CNP invalid");
    EXPECT_EQ(RescrieLinie("E:[idAsig = 12 ] x", nume), "Eroare la POPESCU ANA [idAsig = 12 ] x");
    // An id that no insured person has leaves the line unchanged.
    EXPECT_EQ(RescrieLinie("E:[idAsig =13] x", nume), "E:[idAsig =13] x");
    // A closing bracket standing before the marker must not be taken as its end; such a line
    // passes through untouched.
    EXPECT_EQ(RescrieLinie("] E:[idAsig =12", nume), "] E:[idAsig =12");
    EXPECT_EQ(RescrieLinie("fara marcaj", nume), "fara marcaj");
}
