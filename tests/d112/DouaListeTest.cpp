// The obligation amounts of the declaration land on d100 whichever of the
// two lists rebuilt it: the declaration screen's (budget account
// 20470101XX for the taxes) or the D100 window's (20030102XX, 20030116XX
// ...). Both files are read back by element and attribute.
#include "D112Db.h"

#include "d112/ObligatiiD100.h"
#include "d112/RulareD112.h"
#include "payments/ObligatiiBugetare.h"
#include "platform/core/Exceptions.h"
#include "shell/udm.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <ostream>

using namespace d112;

namespace {

struct Obligatie {
    QString codBugetar;
    long long datorat = 0, deductibil = 0, plata = 0;
    bool operator==(const Obligatie& o) const = default;
    friend void PrintTo(const Obligatie& o, std::ostream* os)
    {
        *os << o.codBugetar.toStdString() << " " << o.datorat << "/" << o.deductibil << "/" << o.plata;
    }
};

// The declared obligations of a file with an amount, by obligation code.
QMap<QString, Obligatie> CuSume(const FisierXml& f)
{
    QMap<QString, Obligatie> m;
    for (int i : f.Toate(QStringLiteral("angajatorA"))) {
        const ElementXml& e = f.elemente[i];
        const Obligatie o{e.At("A_codBugetar"), e.Lei("A_datorat"), e.Lei("A_deductibil"), e.Lei("A_plata")};
        if (o.datorat != 0 || o.deductibil != 0)
            m.insert(e.At("A_codOblig"), o);
    }
    return m;
}

}  // namespace

// March 2012: no employee; the day labourers' tax of the month (a12) and
// one civil-law agreement that pays no contribution, so every amount of
// the month is a tax both lists hold (602, 616).
class D112DouaListe : public D112Db {
protected:
    void SetUp() override
    {
        D112Db::SetUp();
        Parametri(3, 2012);
        pg->exec(
            "update parametri set caen = '6201' where luna = 3 and anul = 2012;"
            "insert into punctelucru(id, denumire, codfiscal, impozit, impozitzilieri) values "
            "(1, 'SEDIU', '18547290', 0, 0);"
            "insert into casesanatate(id, denumire, abreviere, sediu) values (1, 'CAS Cluj', 'CJ', true);"
            "update scheme_salarii set registrucomertului = 'J12/1/2000', localitate = 'Cluj-Napoca', "
            "strada = 'Memorandumului', nr = '28', judet = 'CLUJ' where nume = 'salarii0001';"
            "insert into a12(ln, an, impozitzilieri) values (3, 2012, 323);"
            "insert into dda(nume, prenume, cnp, tip, dataangajarii, platestesomaj, platestepensie, "
            "platestesanatate, deducere, procentimpozit, idcasaasigurari) values "
            "('COLAB', 'VASILE', '1660606226705', 1, '2012-01-10', false, false, false, 20, 16, 1);"
            "insert into sdda(idpers, luna, anul, zile, venit, suma_card) select max(id), 3, 2012, 5, 1000, 0 "
            "from dda;");
    }

    RezultatRulare Ruleaza()
    {
        OptiuniRulare o;
        o.folder = work->file(QStringLiteral("d112"));
        o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
        return RuleazaD112(o);
    }
    QString Fisier() const { return work->file(QStringLiteral("d112/d112_18547290_2012_03.xml")); }
};

TEST_F(D112DouaListe, TheSameAmountsAfterEitherList)
{
    // 602: the day labourers' 323 lei. 616 (agreements of kind 1): tax
    // R(1000 x 16 / 100) = 160 on the whole income. Nothing deductible;
    // 323 + 160 = 483 to pay.
    const QMap<QString, Obligatie> asteptat{{"602", {{}, 323, 0, 323}}, {"616", {{}, 160, 0, 160}}};
    const auto faraConturi = [](QMap<QString, Obligatie> m) {
        for (Obligatie& o : m)
            o.codBugetar.clear();
        return m;
    };

    InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 3, 2012);
    ASSERT_TRUE(Ruleaza().rulat);
    const FisierXml ecran = CitesteXml(Fisier());
    ASSERT_TRUE(ecran.eroare.isEmpty()) << ecran.eroare.toStdString();

    payments::InitializeazaObligatii(payments::DeclaratieD100);
    ASSERT_TRUE(Ruleaza().rulat);
    const FisierXml fereastra = CitesteXml(Fisier());
    ASSERT_TRUE(fereastra.eroare.isEmpty()) << fereastra.eroare.toStdString();

    EXPECT_EQ(faraConturi(CuSume(ecran)), asteptat);
    EXPECT_EQ(faraConturi(CuSume(fereastra)), asteptat);
    EXPECT_EQ(ecran.Primul("angajator").At("totalPlata_A"), QStringLiteral("483"));
    EXPECT_EQ(fereastra.Primul("angajator").At("totalPlata_A"), QStringLiteral("483"));
    // Each file names the budget account of the row that received it.
    EXPECT_EQ(CuSume(ecran).value("602").codBugetar, QStringLiteral("20470101XX"));
    EXPECT_EQ(CuSume(fereastra).value("602").codBugetar, QStringLiteral("20030102XX"));
    EXPECT_EQ(CuSume(fereastra).value("616").codBugetar, QStringLiteral("20030116XX"));
    EXPECT_EQ(pg->rows("select rand, suma_datorata::text from salarii0001.d100 where suma_datorata <> 0 order by rand"),
              (QList<QStringList>{{"07", "323"}, {"10", "160"}}));
}

TEST_F(D112DouaListe, AnAmountWithoutItsRowStopsTheRunAndWritesNothing)
{
    struct Caz {
        const char* denumire;
        std::function<void()> pregateste;
        QStringList inMesaj;
    };
    const std::vector<Caz> cazuri = {
        // The D100 window's list has no contribution rows: the agreement's
        // pension contribution (419) finds none.
        {"fara rand",
         [&] {
             payments::InitializeazaObligatii(payments::DeclaratieD100);
             pg->exec("update salarii0001.dda set platestepensie = true");
         },
         {"419", "Contributia individuala de asigurari sociale datorata de persoanele care realizeaza venituri de "
                 "natura profesionala, altele decat cele de natura salariala",
          "nu are rand"}},
        // Two rows of one code: which one the amount belongs to is unknown.
        {"doua randuri",
         [&] {
             InitializeazaD100(*dm->db, QStringLiteral("salarii0001."), 3, 2012);
             pg->exec("insert into salarii0001.d100(rand, cod, val_nul, suma_datorata, suma_deductibila) values "
                      "('42', '20030102XX-602', false, 0, 0)");
         },
         {"602", "Impozit pe venitul din salarii", "are 2 randuri"}},
    };
    for (const Caz& c : cazuri) {
        c.pregateste();
        pg->exec("update salarii0001.d100 set suma_datorata = 7; update salarii0001.punctelucru set impozit = 9");
        QString mesaj;
        try {
            Ruleaza();
        } catch (const Exception& e) {
            mesaj = e.Message;
        }
        for (const QString& t : c.inMesaj)
            EXPECT_TRUE(mesaj.contains(t)) << c.denumire << ": " << mesaj.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Fisier())) << c.denumire;
        // Nothing written: the earlier amounts and the work point's tax stand.
        EXPECT_EQ(pg->scalar("select string_agg(distinct suma_datorata::text, ',') from salarii0001.d100"),
                  QStringLiteral("7"))
            << c.denumire;
        EXPECT_EQ(pg->scalar("select impozit::text from salarii0001.punctelucru"), QStringLiteral("9")) << c.denumire;
        pg->exec("update salarii0001.dda set platestepensie = false");
    }
}
