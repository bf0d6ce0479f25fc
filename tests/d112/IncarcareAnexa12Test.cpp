// Annex 1.2 read back from a declaration into asigurata..asiguratd: where
// each person goes, the section-B presets, the co-insured slots, the
// certificates; a file that fails a check is refused whole and changes
// nothing; and the tables loaded from a generated declaration against the
// calculation functions, person by person.
#include "FirmaD112.h"

#include "d112/IncarcareAnexa12.h"
#include "platform/core/Exceptions.h"
#include "shell/udm.h"

#include <QDir>

using namespace d112;

namespace {

const char* const kCnp1 = "1800101226709";
const char* const kCnp2 = "2750505226700";

// A declaration file of the test: an employer and the persons given.
QString DeclaratieDeMana(const QString& persoane)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<declaratieUnica luna_r=\"3\" an_r=\"2012\">"
               "<angajator cif=\"18547290\"/>%1</declaratieUnica>\n")
        .arg(persoane);
}

// A person element with its identity and the children given.
QString Persoana(int id, const char* cnp, const QString& copii, const QString& extra = {})
{
    return QStringLiteral(
               "<asigurat idAsig=\"%1\" cnpAsig=\"%2\" numeAsig=\"NUME%1\" prenAsig=\"PREN%1\"%3>%4</asigurat>")
        .arg(id)
        .arg(QString::fromLatin1(cnp), extra, copii);
}

}  // namespace

class Anexa12Incarcare : public D112Db {
protected:
    void Incarca(const QString& xml)
    {
        const QString cale = work->file(QStringLiteral("d112_18547290_2012_03.xml"));
        testsupport::WriteFile(cale, xml.toUtf8());
        IncarcaAnexa12(*dm->db, QStringLiteral("salarii0001."), cale);
    }
    std::vector<Rand> Tabel(const char* tabel)
    {
        return Randuri(*pg, QStringLiteral("select * from salarii0001.%1 order by id").arg(QString::fromLatin1(tabel)));
    }
    int Numar(const char* tabel) { return int(Tabel(tabel).size()); }
};

TEST_F(Anexa12Incarcare, FiecarePersoanaIntrUnSingurTabel)
{
    Incarca(DeclaratieDeMana(
        // Section C wins over A and B, and its certificates are not read.
        Persoana(1, kCnp1,
                 "<asiguratA A_1=\"1\"/><asiguratC C_1=\"17\" C_19=\"900\"/><asiguratB1 B1_1=\"1\"/>"
                 "<asiguratD D_1=\"CCMAM\"/>")
        +
        // Section A, a certificate under it is not read either.
        Persoana(2, kCnp2, "<asiguratA A_1=\"1\" A_9=\"2100\"/><asiguratD D_1=\"CCMAM\"/>") +
        // Neither A nor C, no section-B element: a section-B row all "0".
        Persoana(3, kCnp1, QString()) +
        // Not a person: another case of the name.
        QStringLiteral("<Asigurat idAsig=\"9\" cnpAsig=\"%1\"/>").arg(QString::fromLatin1(kCnp1))));
    const std::vector<Rand> c = Tabel("asiguratc");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Text("idasig"), "1");
    EXPECT_EQ(c[0].Text("c_1"), "17");
    EXPECT_EQ(c[0].Text("c_19"), "900");
    EXPECT_TRUE(c[0].nule[c[0].coloane.indexOf("c_2")]);  // omitted: empty
    const std::vector<Rand> a = Tabel("asigurata");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Text("numeasig"), "NUME2");
    EXPECT_EQ(a[0].Text("a_9"), "2100");
    const std::vector<Rand> b = Tabel("asiguratb");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].Text("idasig"), "3");
    for (const QString& col : ColoaneAsiguratb().mid(21))
        EXPECT_EQ(b[0].Text(col), "0") << col.toStdString();
    EXPECT_EQ(Numar("asiguratd"), 0);
}

TEST_F(Anexa12Incarcare, SectiuneaBCopiazaCeEsteSiLasaRestul)
{
    Incarca(DeclaratieDeMana(
        Persoana(4, kCnp1,
                 // B11 counts only under B1; a later B4 overwrites an earlier one's
                 // attributes, the rest stays; an empty attribute stores empty.
                 QStringLiteral("<asiguratB11 B11_1=\"9\"/>"
                                "<asiguratB1 B1_1=\"1\" B1_3=\"P3\" B1_4=\"\"><asiguratB11 B11_2=\"55\"/></asiguratB1>"
                                "<asiguratB4 B4_1=\"20\" B4_4=\"21\"/><asiguratB4 B4_4=\"22\"/>"
                                "<asiguratB2 B2_5=\"100\"/><asiguratB3 B3_8=\"3\"/>"
                                "<asiguratD D_1=\"A\" D_9=\"01\" D_21=\"150\"/><asiguratD D_1=\"B\" D_9=\"08\"/>"),
                 QStringLiteral(" dataAng=\"01.02.2010\" asigCI=\"1\""))));
    const std::vector<Rand> b = Tabel("asiguratb");
    ASSERT_EQ(b.size(), 1u);
    const Rand& r = b[0];
    const std::pair<const char*, const char*> asteptate[] = {
        {"b11_1", "0"},           {"b11_2", "55"}, {"b1_1", "1"},   {"b1_3", "P3"}, {"b1_4", ""},
        {"b4_1", "20"},           {"b4_4", "22"},  {"b2_5", "100"}, {"b3_8", "3"},  {"asigci", "1"},
        {"dataang", "01.02.2010"}};
    for (const auto& [coloana, text] : asteptate)
        EXPECT_EQ(r.Text(coloana), text) << coloana;
    EXPECT_FALSE(r.nule[r.coloane.indexOf("b1_4")]);
    EXPECT_TRUE(r.nule[r.coloane.indexOf("asigso")]);
    // Two certificates, two rows of the same person, in file order.
    const std::vector<Rand> d = Tabel("asiguratd");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].Text("idasig"), "4");
    EXPECT_EQ(d[1].Text("idasig"), "4");
    EXPECT_EQ(d[0].Text("d_1"), "A");
    EXPECT_EQ(d[0].Text("d_21"), "150");
    EXPECT_EQ(d[1].Text("d_9"), "08");
    EXPECT_TRUE(d[1].nule[d[1].coloane.indexOf("d_21")]);

    // Loaded again: the same rows, not twice as many.
    Incarca(DeclaratieDeMana(Persoana(4, kCnp1, QStringLiteral("<asiguratD D_1=\"A\"/><asiguratD D_1=\"B\"/>"))));
    EXPECT_EQ(Numar("asiguratb"), 1);
    EXPECT_EQ(Numar("asiguratd"), 2);
}

TEST_F(Anexa12Incarcare, CoasiguratiiIntraInCeleTreiLocuri)
{
    const auto co = [](const char* tip, int i) {
        return QStringLiteral("<coAsigurati tip=\"%1\" cnp=\"50001012267%2\" nume=\"CO%2\" prenume=\"P%2\"/>")
            .arg(QString::fromLatin1(tip))
            .arg(i, 2, 10, QChar(u'0'));
    };
    struct Caz {
        QString copii;
        QStringList sot, parinte1, parinte2;  // nume of each slot ("" empty)
    };
    const Caz cazuri[] = {
        {co("S", 1) + co("P", 2) + co("P", 3), {"CO01"}, {"CO02"}, {"CO03"}},
        // A third parent overwrites the second.
        {co("P", 1) + co("P", 2) + co("P", 3), {""}, {"CO01"}, {"CO03"}},
        // Only three elements are examined.
        {co("P", 1) + co("S", 2) + co("P", 3) + co("P", 4) + co("S", 5), {"CO02"}, {"CO01"}, {"CO03"}},
        // The element after the first coAsigurati uses up an examination.
        {co("P", 1) + QStringLiteral("<asiguratB1 B1_1=\"1\"/>") + co("P", 2) + co("P", 3), {""}, {"CO01"}, {"CO02"}},
        // "s" in lower case is a parent; a later spouse overwrites the first.
        {co("s", 1) + co("S", 2) + co("S", 3), {"CO03"}, {"CO01"}, {""}},
        // Without tip: passed over, yet counted.
        {QStringLiteral("<coAsigurati cnp=\"5000101226700\" nume=\"FARA\"/>") + co("S", 1) + co("P", 2) + co("P", 3),
         {"CO01"},
         {"CO02"},
         {""}},
    };
    for (const Caz& c : cazuri) {
        Incarca(DeclaratieDeMana(Persoana(1, kCnp1, c.copii)));
        const std::vector<Rand> b = Tabel("asiguratb");
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].Text("sot_nume"), c.sot.value(0)) << c.copii.toStdString();
        EXPECT_EQ(b[0].Text("parinte1_nume"), c.parinte1.value(0)) << c.copii.toStdString();
        EXPECT_EQ(b[0].Text("parinte2_nume"), c.parinte2.value(0)) << c.copii.toStdString();
        if (!c.sot.value(0).isEmpty()) {
            EXPECT_EQ(b[0].Text("sot_cnp").right(2), c.sot.value(0).right(2));
        }
    }
}

TEST_F(Anexa12Incarcare, FisierCuValoriGresiteNuSchimbaNimic)
{
    // What the tables held before: a row each.
    pg->exec(
        "insert into salarii0001.asigurata(idasig) values ('70'); insert into salarii0001.asiguratb(idasig) "
        "values ('71'); insert into salarii0001.asiguratc(idasig) values ('72'); insert into "
        "salarii0001.asiguratd(idasig) values ('71')");
    const auto refuzat = [&](const QString& xml, const QStringList& numite) {
        try {
            Incarca(xml);
            ADD_FAILURE() << "accepted " << xml.toStdString();
        } catch (const Exception& e) {
            for (const QString& n : numite)
                EXPECT_TRUE(e.Message.contains(n)) << n.toStdString() << " not in " << e.Message.toStdString();
        }
        for (const char* t : {"asigurata", "asiguratb", "asiguratc", "asiguratd"})
            EXPECT_EQ(Numar(t), 1) << t;
        EXPECT_EQ(Tabel("asiguratb")[0].Text("idasig"), "71");
    };
    // A quote in idAsig, a person without idAsig, a CNP of 12 digits, a
    // dependant's CNP with a letter, a child's CNP too short: every one named.
    refuzat(DeclaratieDeMana(
                Persoana(1, kCnp1, QString())
                    .replace(QStringLiteral("idAsig=\"1\""), QStringLiteral("idAsig=\"1' or '1'='1\""))
                + QStringLiteral("<asigurat cnpAsig=\"%1\" numeAsig=\"FARA\" prenAsig=\"ID\"/>")
                      .arg(QString::fromLatin1(kCnp2))
                + Persoana(3, "180010122670", QString())
                + Persoana(4, kCnp2, QStringLiteral("<coAsigurati tip=\"P\" cnp=\"50001012267X0\" nume=\"C\"/>"))
                + Persoana(5, kCnp2, QStringLiteral("<asiguratD D_1=\"A\" D_8=\"123\"/>"))),
            {QStringLiteral("asigurat nr. 1 din fisier (NUME1 PREN1): atributul idAsig are valoarea \"1' or '1'='1\""),
             QStringLiteral("asigurat nr. 2 din fisier (FARA ID): lipseste atributul idAsig"),
             QStringLiteral("asigurat nr. 3 din fisier (NUME3 PREN3): atributul cnpAsig are valoarea \"180010122670\""),
             QStringLiteral("asigurat nr. 4 din fisier (NUME4 PREN4), elementul coAsigurati (al 1-lea): atributul cnp"),
             QStringLiteral("asigurat nr. 5 din fisier (NUME5 PREN5), certificatul asiguratD nr. 1: atributul D_8")});
    // The employer element missing: not a declaration.
    refuzat(QStringLiteral("<declaratieUnica>%1</declaratieUnica>").arg(Persoana(1, kCnp1, QString())),
            {QStringLiteral("angajator")});
    // A person without a CNP.
    refuzat(DeclaratieDeMana(QStringLiteral("<asigurat idAsig=\"1\" numeAsig=\"X\"/>")),
            {QStringLiteral("lipseste atributul cnpAsig")});
    // Not well formed.
    refuzat(QStringLiteral("<declaratieUnica><angajator></declaratieUnica>"), {QStringLiteral("linia")});
}

class Anexa12DinDeclaratie : public D112Generator {};

TEST_F(Anexa12DinDeclaratie, TabeleleSuntCeSpuneCalculul)
{
    const RezultatRulare rez = Ruleaza();
    IncarcaAnexa12(*dm->db, QStringLiteral("salarii0001."), rez.fisier);

    // Each payroll person as calcul_stat says, over both companies.
    const auto stat = [this](const QString& cnp, const char* coloana) {
        return pg
            ->scalar(QStringLiteral("select sum(%1) from %2 where cnp = $1").arg(QString::fromLatin1(coloana), Stat()),
                     {cnp})
            .toLongLong();
    };
    const std::vector<Rand> a = Randuri(*pg, "select * from salarii0001.asigurata order by id");
    const std::vector<Rand> b = Randuri(*pg, "select * from salarii0001.asiguratb order by id");
    const QString cnpuri = pg->scalar("select count(distinct cnp) from " + Stat());
    EXPECT_EQ(QString::number(a.size() + b.size()), cnpuri);
    for (const Rand& r : a) {
        const QString cnp = r.Text("cnpasig");
        EXPECT_EQ(r.Text("numeasig"), pg->scalar("select min(trim(nume)) from " + Stat() + " where cnp = $1", {cnp}));
        EXPECT_EQ(r.Text("prenasig"),
                  pg->scalar("select min(trim(prenume)) from " + Stat() + " where cnp = $1", {cnp}));
        EXPECT_EQ(r.Lei("a_9"), stat(cnp, "baza_somaj")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("a_10"), stat(cnp, "somaj")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("a_12"), stat(cnp, "cass")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("a_13"), stat(cnp, "baza_cas")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("a_14"), stat(cnp, "cas")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("a_4"), stat(cnp, "orenorma")) << cnp.toStdString();
    }
    for (const Rand& r : b) {
        const QString cnp = r.Text("cnpasig");
        EXPECT_EQ(r.Text("numeasig"), pg->scalar("select min(trim(nume)) from " + Stat() + " where cnp = $1", {cnp}));
        // B.4 sums the person's contracts of both companies.
        EXPECT_EQ(r.Lei("b4_3"), stat(cnp, "baza_somaj")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("b4_4"), stat(cnp, "somaj")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("b4_6"), stat(cnp, "cass")) << cnp.toStdString();
        EXPECT_EQ(r.Lei("b4_8"), stat(cnp, "cas")) << cnp.toStdString();
    }
    // The agreement person as calcul_stat_dda says.
    const std::vector<Rand> c = Randuri(*pg, "select * from salarii0001.asiguratc order by id");
    ASSERT_EQ(c.size(), 1u);
    const std::vector<Rand> dda = Randuri(*pg, "select * from salarii0001.calcul_stat_dda(3, 2012)");
    ASSERT_EQ(dda.size(), 1u);
    EXPECT_EQ(c[0].Text("cnpasig"), dda[0].Text("cnp"));
    EXPECT_EQ(c[0].Lei("c_6"), dda[0].Lei("baza"));
    EXPECT_EQ(c[0].Lei("c_7"), dda[0].Lei("somaj"));
    EXPECT_EQ(c[0].Lei("c_8"), dda[0].Lei("baza_sanatate"));
    EXPECT_EQ(c[0].Lei("c_9"), dda[0].Lei("cass"));
    EXPECT_EQ(c[0].Lei("c_11"), dda[0].Lei("cas"));
    EXPECT_EQ(c[0].Lei("c_19"), dda[0].Lei("baza"));

    // The sick person's certificates of codes 01 and 08 (02 is not
    // declared), under her idasig, with the days and amounts entered.
    const QString idBolnav =
        pg->scalar("select idasig from salarii0001.asiguratb where cnpasig = $1", {QString::fromLatin1(CnpBolnav)});
    const std::vector<Rand> d = Randuri(*pg, "select * from salarii0001.asiguratd order by id");
    ASSERT_EQ(d.size(), 2u);
    const std::vector<Rand> cm = Randuri(*pg,
                                         "select * from salarii0001.concediimedicale where cod in ('01', '08') "
                                         "order by id");
    ASSERT_EQ(cm.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(d[i].Text("idasig"), idBolnav);
        EXPECT_EQ(d[i].Text("d_9"), cm[i].Text("cod"));
        EXPECT_EQ(d[i].Lei("d_14"), cm[i].Lei("zilecmu"));
        EXPECT_EQ(d[i].Lei("d_15"), cm[i].Lei("zilecma"));
        EXPECT_EQ(d[i].Lei("d_20"), cm[i].Lei("sumacmu"));
        EXPECT_EQ(d[i].Lei("d_21"), cm[i].Lei("sumacma"));
    }
}
