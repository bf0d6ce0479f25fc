// The declaration of a company of March 2012 with a cumulated second company,
// read back from the saved file by an independent reader and checked against
// the calculation functions' own sums.
#include "FirmaD112.h"

#include "d112/RulareD112.h"
#include "platform/core/Exceptions.h"
#include "rules/ValoriFisiere.h"
#include "shell/udm.h"
#include "tests/support/ValoriOstile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace d112;

namespace {

long long Lei(testsupport::PgConn& pg, const QString& sql) { return pg.scalar(sql).toLongLong(); }

// The codes of the angajatorA elements of a file, by obligation code.
QHash<QString, long long> Datorat(const FisierXml& f)
{
    QHash<QString, long long> d;
    for (int i : f.Toate(QStringLiteral("angajatorA")))
        d.insert(f.elemente[i].At("A_codOblig"), f.elemente[i].Lei("A_datorat"));
    return d;
}

}  // namespace

TEST_F(D112Generator, FiecarePersoanaSiFiecareTotal)
{
    const RezultatRulare rez = Ruleaza();
    ASSERT_TRUE(rez.rulat);
    EXPECT_EQ(QFileInfo(rez.fisier).fileName(), "d112_18547290_2012_03.xml");
    // No validator configured: saved, with a message naming the setting.
    EXPECT_EQ(rez.validare.stare, RezultatValidare::Neconfigurat);
    EXPECT_TRUE(rez.validare.mesaj.contains("ver_du"));

    const FisierXml f = CitesteXml(rez.fisier);
    ASSERT_TRUE(f.eroare.isEmpty()) << f.eroare.toStdString();
    EXPECT_EQ(f.declaratie, "UTF-8");
    const ElementXml& radacina = f.elemente[0];
    EXPECT_EQ(radacina.nume, "declaratieUnica");
    EXPECT_EQ(radacina.At("luna_r"), "3");
    EXPECT_EQ(radacina.At("an_r"), "2012");
    EXPECT_EQ(radacina.At("d_rec"), "0");
    EXPECT_EQ(radacina.At("nume_declar"), "SEMNATAR");
    EXPECT_EQ(radacina.At("functie_declar"), "DIRECTOR");
    const ElementXml& ang = f.Primul("angajator");
    EXPECT_EQ(ang.At("cif"), "18547290");
    EXPECT_EQ(ang.At("rgCom"), "J12/1/2000");
    EXPECT_EQ(ang.At("caen"), "6201");
    EXPECT_EQ(ang.At("adrSoc"), "Cluj-Napoca, Str. Memorandumului, nr. 28, Judet: CLUJ");
    EXPECT_EQ(ang.At("casaAng"), "CJ");
    EXPECT_EQ(ang.At("tRisc"), "0.5");
    EXPECT_EQ(ang.At("dat"), "1");
    EXPECT_EQ(ang.At("mailSoc"), "<none>");

    // One person per CNP: six of the payroll, one agreement.
    const QList<int> asigurati = f.Toate("asigurat");
    ASSERT_EQ(asigurati.size(), 7);
    QHash<QString, int> dupaCnp;
    for (int i : asigurati)
        dupaCnp.insert(f.elemente[i].At("cnpAsig"), i);
    for (const char* cnp : {CnpPop, CnpEne, CnpPensionar, CnpScutit, CnpBolnav, CnpDoar2, CnpConventie})
        EXPECT_TRUE(dupaCnp.contains(QString::fromLatin1(cnp))) << cnp;
    auto copii = [&f](int parinte, const QString& nume) { return f.Toate(nume, parinte); };
    // POP had section A in his company; his row in the second turned it into B.
    const int pop = dupaCnp.value(CnpPop);
    EXPECT_TRUE(copii(pop, "asiguratA").isEmpty());
    EXPECT_EQ(copii(pop, "asiguratB1").size(), 2);
    EXPECT_EQ(copii(pop, "asiguratB2").size(), 1);
    // ENE has two contracts: section B, one element.
    EXPECT_EQ(copii(dupaCnp.value(CnpEne), "asiguratB1").size(), 2);
    // Four dependants reported for health: the first three written.
    EXPECT_EQ(copii(dupaCnp.value(CnpScutit), "coAsigurati").size(), 3);
    EXPECT_EQ(copii(dupaCnp.value(CnpScutit), "asiguratA").size(), 1);
    // The sick person: codes 01 and 08 declared, 02 passed over.
    const QList<int> d = copii(dupaCnp.value(CnpBolnav), "asiguratD");
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(f.elemente[d[0]].At("D_9"), "01");
    EXPECT_EQ(f.elemente[d[0]].At("D_19"), "45.68");
    EXPECT_EQ(f.elemente[d[1]].At("D_9"), "08");
    EXPECT_EQ(f.elemente[d[1]].At("D_5"), "<none>");  // no date: left out, and reported
    EXPECT_FALSE(rez.avertismente.filter("BOLNAV").isEmpty());
    // A certificate without series and number is named by its code.
    const QStringList faraSerie = rez.avertismente.filter("certificatul fara serie si numar (cod 08");
    ASSERT_EQ(faraSerie.size(), 1) << rez.avertismente.join('\n').toStdString();
    EXPECT_TRUE(faraSerie[0].startsWith(QStringLiteral("BOLNAV ION (CNP %1): ").arg(QLatin1String(CnpBolnav))))
        << faraSerie[0].toStdString();
    EXPECT_TRUE(rez.avertismente.filter("certificatul  ").isEmpty()) << rez.avertismente.join('\n').toStdString();
    const int conv = dupaCnp.value(CnpConventie);
    EXPECT_EQ(f.elemente[conv].At("idAsig"), "7");
    EXPECT_EQ(f.elemente[conv].At("casaSn"), "<none>");  // an agreement's house is declared from July 2012
    ASSERT_EQ(copii(conv, "asiguratC").size(), 1);
    EXPECT_EQ(f.elemente[copii(conv, "asiguratC")[0]].At("C_1"), "18");

    // Each person of section A as his payroll row.
    for (int i : f.Toate("asiguratA")) {
        const QString cnp = f.elemente[f.elemente[i].parinte].At("cnpAsig");
        const QString unde = QStringLiteral(" from %1 where cnp = '%2'").arg(Stat(), cnp);
        EXPECT_EQ(f.elemente[i].Lei("A_9"), Lei(*pg, "select sum(baza_somaj)" + unde)) << cnp.toStdString();
        EXPECT_EQ(f.elemente[i].Lei("A_10"), Lei(*pg, "select sum(somaj)" + unde)) << cnp.toStdString();
        EXPECT_EQ(f.elemente[i].Lei("A_12"), Lei(*pg, "select sum(cass)" + unde)) << cnp.toStdString();
        EXPECT_EQ(f.elemente[i].Lei("A_14"), Lei(*pg, "select sum(cas)" + unde)) << cnp.toStdString();
    }

    // The employer's totals recomputed from the persons' elements ...
    auto suma = [&f](const QString& element, const QString& atribut) {
        long long s = 0;
        for (int i : f.Toate(element))
            s += f.elemente[i].Lei(atribut);
        return s;
    };
    const long long cas = suma("asiguratA", "A_14") + suma("asiguratB4", "B4_8");
    const long long cass = suma("asiguratA", "A_12") + suma("asiguratB4", "B4_6");
    const long long somaj = suma("asiguratA", "A_10") + suma("asiguratB4", "B4_4");
    const long long bazaSomaj = suma("asiguratA", "A_9") + suma("asiguratB4", "B4_3");
    const long long bazaPensie = suma("asiguratA", "A_13") + suma("asiguratB4", "B4_5");
    long long cuSomaj = 0, cuPensie = 0;
    for (int i : asigurati)
        if (i != conv && f.elemente[i].At("asigSO") == "1")
            ++cuSomaj;
    for (int i : f.Toate("asiguratA"))
        cuPensie += f.elemente[i].Lei("A_14") > 0;
    for (int i : f.Toate("asiguratB4"))
        cuPensie += f.elemente[i].Lei("B4_8") > 0;
    // ... against the calculation functions' sums ...
    EXPECT_EQ(cas, Lei(*pg, "select sum(cas) from " + Stat()));
    EXPECT_EQ(cass, Lei(*pg, "select sum(cass) from " + Stat()));
    EXPECT_EQ(somaj, Lei(*pg, "select sum(somaj) from " + Stat()));
    EXPECT_EQ(bazaSomaj, Lei(*pg, "select sum(baza_somaj) from " + Stat()));
    // The pension base is the gross less the sick pay, which calcul_stat's base takes back (plusbazacas).
    EXPECT_EQ(bazaPensie, Lei(*pg, "select sum(baza_cas - plusbazacas) from " + Stat() + " where platestecas"));
    // ... and against what the file states.
    const QHash<QString, long long> datorat = Datorat(f);
    EXPECT_EQ(datorat.value("412"), cas);
    EXPECT_EQ(datorat.value("432"), cass);
    EXPECT_EQ(datorat.value("422"), somaj);
    EXPECT_EQ(datorat.value("602"), Lei(*pg, "select sum(impozit) from " + Stat()));
    EXPECT_EQ(f.Primul("angajatorC6").Lei("C6_baza"), bazaSomaj);
    EXPECT_EQ(f.Primul("angajatorC1").Lei("C1_T1"), bazaPensie);
    EXPECT_EQ(f.Primul("angajatorB").Lei("B_cnp"), cuSomaj);
    EXPECT_EQ(f.Primul("angajatorB").Lei("B_pensie"), cuPensie);
    EXPECT_EQ(f.Primul("angajatorC7").Lei("C7_baza"), suma("asiguratA", "A_5") + suma("asiguratB4", "B4_14"));
    long long plata = 0;
    for (int i : f.Toate("angajatorA"))
        plata += f.elemente[i].Lei("A_plata");
    EXPECT_EQ(ang.Lei("totalPlata_A"), plata);
    // An obligation of no amount that may not be empty is not declared.
    EXPECT_FALSE(datorat.contains("452"));
    EXPECT_EQ(datorat.value("999"), 123);

    // The certificates by category: code 01 is category 1, 08 category 3.
    const ElementXml& c2 = f.Primul("angajatorC2");
    long long cat1[6] = {}, cat3[3] = {};
    for (int i : f.Toate("asiguratD")) {
        const ElementXml& e = f.elemente[i];
        if (e.At("D_9") == "01") {
            cat1[0] += 1;
            cat1[1] += e.Lei("D_16");
            cat1[2] += e.Lei("D_14");
            cat1[3] += e.Lei("D_15");
            cat1[4] += e.Lei("D_20");
            cat1[5] += e.Lei("D_21");
        } else if (e.At("D_9") == "08") {
            cat3[0] += 1;
            cat3[1] += e.Lei("D_16");
            cat3[2] += e.Lei("D_21");
        }
    }
    EXPECT_EQ(c2.Lei("C2_11"), cat1[0]);
    EXPECT_EQ(c2.Lei("C2_12"), cat1[1]);
    EXPECT_EQ(c2.Lei("C2_13"), cat1[2]);
    EXPECT_EQ(c2.Lei("C2_14"), cat1[3]);
    EXPECT_EQ(c2.Lei("C2_15"), cat1[4]);
    EXPECT_EQ(c2.Lei("C2_16"), cat1[5]);
    EXPECT_EQ(c2.Lei("C2_31"), cat3[0]);
    EXPECT_EQ(c2.Lei("C2_32"), cat3[1]);
    EXPECT_EQ(c2.Lei("C2_36"), cat3[2]);
    EXPECT_EQ(c2.Lei("C2_T6"), cat1[5] + cat3[2]);
    // The certificates as entered: 3 + 2 days, 300 by the employer and 200 by the fund; maternity 10 days, 1000.
    EXPECT_EQ(cat1[1], 5);
    EXPECT_EQ(cat1[4], 300);
    EXPECT_EQ(cat3[2], 1000);

    // The agreement: its base and contributions as calcul_stat_dda has them.
    const ElementXml& e1 = f.Primul("angajatorE1");
    EXPECT_EQ(e1.Lei("E1_venit"), Lei(*pg, "select sum(baza) from calcul_stat_dda(3, 2012) where platestepensie"));
    EXPECT_EQ(f.elemente[copii(conv, "asiguratC")[0]].Lei("C_19"), e1.Lei("E1_venit"));
    EXPECT_EQ(datorat.value("452"), 0);

    // The database: the obligations by code, the work points of the open company only.
    EXPECT_EQ(Lei(*pg, "select suma_datorata from d100 where cod = '20470101XX-602'"), datorat.value("602"));
    EXPECT_EQ(Lei(*pg, "select suma_datorata from d100 where cod = '5502XXXXXX-412'"), cas);
    EXPECT_EQ(Lei(*pg, "select suma_datorata from d100 where cod = '5502XXXXXX-999'"), 123);
    const long long impozit1 = Lei(*pg, "select sum(impozit) from calcul_stat(1, 3, 2012, 0, 0, 0)");
    const long long impozit2 = Lei(*pg, "select sum(impozit) from calcul_stat(2, 3, 2012, 0, 0, 0)");
    EXPECT_EQ(Lei(*pg, "select impozit from punctelucru where id = 1"), impozit1);
    EXPECT_EQ(Lei(*pg, "select impozit from punctelucru where id = 2"), impozit2);
    EXPECT_EQ(Lei(*pg, "select impozit from salarii0002.punctelucru where id = 1"), 999);
    // Two work points: F1 the company's own, F2 the other with its day labourers' tax.
    EXPECT_EQ(f.Primul("angajatorF1").Lei("F1_suma"), impozit1);
    ASSERT_EQ(f.Toate("angajatorF2").size(), 1);
    EXPECT_EQ(f.Primul("angajatorF2").At("F2_cif"), "RO999");
    EXPECT_EQ(f.Primul("angajatorF2").At("F2_id"), "1");
    EXPECT_EQ(f.Primul("angajatorF2").Lei("F2_suma"), impozit2 + 5);

    // Each payroll person's element, section A or the B4 that sums his
    // section-B rows, against his own rows of both companies.
    for (int i : asigurati) {
        if (i == conv)
            continue;
        const QString cnp = f.elemente[i].At("cnpAsig");
        const QString unde = QStringLiteral(" from %1 where cnp = '%2'").arg(Stat(), cnp);
        const QList<int> a = copii(i, "asiguratA");
        const QList<int> b4 = copii(i, "asiguratB4");
        // One of the two, never both; a B4 once per person.
        ASSERT_EQ(a.size() + b4.size(), 1) << cnp.toStdString();
        const ElementXml& e = f.elemente[a.isEmpty() ? b4[0] : a[0]];
        auto lei = [&](const char* inA, const char* inB4) { return e.Lei(a.isEmpty() ? inB4 : inA); };
        EXPECT_EQ(lei("A_14", "B4_8"), Lei(*pg, "select sum(cas)" + unde)) << cnp.toStdString();
        EXPECT_EQ(lei("A_12", "B4_6"), Lei(*pg, "select sum(cass)" + unde)) << cnp.toStdString();
        EXPECT_EQ(lei("A_10", "B4_4"), Lei(*pg, "select sum(somaj)" + unde)) << cnp.toStdString();
        EXPECT_EQ(lei("A_9", "B4_3"), Lei(*pg, "select sum(baza_somaj)" + unde)) << cnp.toStdString();
        EXPECT_EQ(lei("A_13", "B4_5"),
                  Lei(*pg, "select coalesce(sum(baza_cas - plusbazacas) filter (where platestecas), 0)" + unde))
            << cnp.toStdString();
    }

    // A second run gives the same work-point tax, not twice as much.
    Ruleaza();
    EXPECT_EQ(Lei(*pg, "select impozit from punctelucru where id = 1"), impozit1);
}

TEST_F(D112Generator, DeclaratiaRectificativaScrieIdentitateaVeche)
{
    pg->exec(QStringLiteral("insert into rectificari(idpers, numevechi) select id, ' IONESCU ' from personal "
                            "where cnp = '%1'")
                 .arg(QString::fromLatin1(CnpScutit)));
    const FisierXml f = CitesteXml(Ruleaza(true).fisier);
    EXPECT_EQ(f.elemente[0].At("d_rec"), "1");
    for (int i : f.Toate("asigurat")) {
        const ElementXml& e = f.elemente[i];
        EXPECT_EQ(e.At("numeAnt"), e.At("cnpAsig") == CnpScutit ? "IONESCU" : "<none>");
        EXPECT_EQ(e.At("cnpAnt"), "<none>");
    }
}

TEST_F(D112Generator, OraPeZiZeroOpresteRulareaInainteDeOriceScriere)
{
    pg->exec(QStringLiteral("update personal set orepezi = 0 where cnp = '%1'").arg(QString::fromLatin1(CnpPensionar)));
    try {
        Ruleaza();
        FAIL() << "the run went on";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains("VECHI")) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(CnpPensionar)) << e.Message.toStdString();
    }
    EXPECT_EQ(Lei(*pg, "select impozit from punctelucru where id = 1"), 55);
    EXPECT_EQ(Lei(*pg, "select sum(suma_datorata) from d100"), 123);
    EXPECT_FALSE(QDir(work->file("d112")).exists());
    // The guard is free again.
    EXPECT_FALSE(RulareInCurs());
}

TEST_F(D112Generator, LunaFaraZileLucratoare)
{
    pg->exec("update parametri set zilelucratoare = 0");
    try {
        Ruleaza();
        FAIL() << "the run went on";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains("3/2012")) << e.Message.toStdString();
    }
    EXPECT_EQ(Lei(*pg, "select impozit from punctelucru where id = 2"), 77);
}

// The month's parameters without the company's CAEN code: the declaration
// cannot pass the authority's validation with an empty caen; the clerk is
// told what to fill in, and with the code it goes out without a word.
TEST_F(D112Generator, FaraCodCaenFunctionarulEsteAnuntat)
{
    const QString mesaj = QStringLiteral("Codul CAEN al firmei nu este completat in parametrii de calcul ai lunii: "
                                         "declaratia are atributul caen gol si nu trece de validare. Completati-l si "
                                         "generati declaratia din nou.");
    EXPECT_FALSE(Ruleaza().avertismente.contains(mesaj));
    for (const char* caen : {"null", "''", "'   '"}) {
        SCOPED_TRACE(caen);
        pg->exec(QStringLiteral("update parametri set caen = %1").arg(QLatin1String(caen)));
        EXPECT_TRUE(Ruleaza().avertismente.contains(mesaj));
    }
}

TEST_F(D112Generator, FirmeCumulateFaraSchemaSauStraine)
{
    struct Caz {
        const char* denumire1;
        const char* mesaj;
    };
    for (const Caz& c : {Caz{"  ", "nu are schema"}, Caz{"public", "nu este a unei firme"},
                         Caz{"salarii0002; drop table personal", "nu este a unei firme"}}) {
        pg->exec("delete from directoare");
        pg->exec(QStringLiteral("insert into directoare(denumire, denumire1) values ('ALTA', $$%1$$)")
                     .arg(QString::fromLatin1(c.denumire1)));
        try {
            Ruleaza();
            ADD_FAILURE() << "accepted " << c.denumire1;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.contains(c.mesaj)) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains("ALTA")) << e.Message.toStdString();
        }
    }
    EXPECT_EQ(Lei(*pg, "select count(*) from personal"), 7);
}

TEST_F(D112Generator, ValoriOstileDauXmlCorectSiSqlLegat)
{
    // A quote in a CNP reaches the server only as a bound value: the run
    // reads every row and stops at the CNP's own field, naming the person
    // of each company's row (rows are joined only by a code that is one).
    const QString cnp = QStringLiteral("1800101'226709");
    const QString nume = QStringLiteral("ȘTEFĂNESCU & <FIUL> \"A\" ]]>");
    pg->exec(QStringLiteral("update personal set cnp = $$%1$$, nume = $$%2$$ where cnp = '%3'")
                 .arg(cnp, nume, QString::fromLatin1(CnpPop)));
    pg->exec(QStringLiteral("update salarii0002.personal set cnp = $$%1$$ where cnp = '%2'")
                 .arg(cnp, QString::fromLatin1(CnpPop)));
    pg->exec("update scheme_salarii set numefirma = 'A&B <\"Ţară\">', cui = ' 18547290 ' where nume = 'salarii0001'");
    try {
        Ruleaza();
        ADD_FAILURE() << "written";
    } catch (const ValoriRefuzate& e) {
        EXPECT_EQ(e.Linii,
                  (QStringList{QStringLiteral("%1 ION (CNP %2) - campul cnpAsig: poate avea doar cifre").arg(nume, cnp),
                               QStringLiteral("POP ION (CNP %1) - campul cnpAsig: poate avea doar cifre").arg(cnp)}));
    }
    EXPECT_TRUE(QDir(work->file(QStringLiteral("d112"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Lei(*pg, "select count(*) from personal"), 7);

    // The markup characters of XML in the names are escaped and read back
    // exactly by an independent reader. The person has the name in the
    // cumulated company too (one code under two names is refused).
    pg->exec(QStringLiteral("update personal set cnp = '%1' where cnp = $$%2$$").arg(QString::fromLatin1(CnpPop), cnp));
    pg->exec(QStringLiteral("update salarii0002.personal set cnp = '%1', nume = $$%3$$ where cnp = $$%2$$")
                 .arg(QString::fromLatin1(CnpPop), cnp, nume));
    const RezultatRulare rez = Ruleaza();
    EXPECT_EQ(QFileInfo(rez.fisier).fileName(), "d112_18547290_2012_03.xml");
    const FisierXml f = CitesteXml(rez.fisier);
    ASSERT_TRUE(f.eroare.isEmpty()) << f.eroare.toStdString();
    EXPECT_TRUE(XmllintAccepta(rez.fisier));
    EXPECT_EQ(f.Primul("angajator").At("den"), "A&B <\"Ţară\">");
    EXPECT_EQ(f.Primul("angajator").At("cif"), "18547290");
    int gasite = 0;
    for (int i : f.Toate("asigurat"))
        if (f.elemente[i].At("cnpAsig") == QLatin1String(CnpPop)) {
            ++gasite;
            EXPECT_EQ(f.elemente[i].At("numeAsig"), nume.trimmed());
            // The same CNP in the cumulated company merged into it.
            EXPECT_EQ(f.Toate("asiguratB1", i).size(), 2);
        }
    EXPECT_EQ(gasite, 1);
}

TEST_F(D112Generator, UnCaracterDeControlOpresteDeclaratiaNumindPersoanaSiCampul)
{
    // A person's first name, the company's name and a dependant's name in
    // every way a value can break XML 1.0 (U+0001 to U+001F are refused
    // even as references) or a reader's lines. Each run stops naming the
    // person and the field; no file is left, and an earlier declaration
    // stays. Characters Windows-1250 lacks are UTF-8 here: read back.
    const RezultatRulare prima = Ruleaza();
    QByteArray inainte = testsupport::ReadFile(prima.fisier);
    int refuzuri = 0, citite = 0;
    PentruFiecareValoare(
        *pg,
        // POP in both companies: one person, one name.
        {{"with c2 as (update salarii0002.personal set prenume = $1 where cnp = '1800101226709') "
          "update personal set prenume = $1 where cnp = '1800101226709'",
          "POP %1 (CNP 1800101226709) - campul prenAsig: "},
         {"update scheme_salarii set numefirma = $1 where nume = 'salarii0001'", "angajatorul - campul den: "},
         // The dependants: named by their insured person, checked below.
         {"update coasigurati set nume = $1, seraporteazalacass = true, tip = 1", nullptr}},
        ValoriOstileDinBaza(), [&](const CampOstil& c, const ValoareOstila& o) {
            if (o.doarOctet) {
                // UTF-8 holds it: the file is written and reads it back.
                const RezultatRulare rez = Ruleaza();
                const FisierXml f = CitesteXml(rez.fisier);
                ASSERT_TRUE(f.eroare.isEmpty()) << o.ce << f.eroare.toStdString();
                EXPECT_TRUE(XmllintAccepta(rez.fisier)) << o.ce;
                bool gasit = false;
                for (const ElementXml& e : f.elemente)
                    for (const QString& v : e.atribute)
                        gasit = gasit || v == o.valoare;
                EXPECT_TRUE(gasit) << c.sql << " " << o.ce;
                inainte = testsupport::ReadFile(prima.fisier);
                ++citite;
                return;
            }
            try {
                Ruleaza();
                ADD_FAILURE() << c.sql << " " << o.ce << ": written";
            } catch (const ValoriRefuzate& e) {
                ++refuzuri;
                ASSERT_FALSE(e.Linii.isEmpty());
                for (const QString& l : e.Linii)
                    EXPECT_TRUE(l.endsWith(QStringLiteral(": ") + o.motiv)) << l.toStdString();
                if (c.cine)
                    EXPECT_EQ(e.Linii, QStringList{c.Cine(o.valoare) + o.motiv}) << c.sql << " " << o.ce;
                else
                    EXPECT_TRUE(e.Linii[0].startsWith(QStringLiteral("SCUTIT")) &&
                                e.Linii[0].contains(QStringLiteral(" - campul nume (coAsigurati): ")))
                        << e.Linii[0].toStdString();
                EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Declaratia 112 nu a fost scrisa.")));
            }
            EXPECT_EQ(QDir(work->file(QStringLiteral("d112"))).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QFileInfo(prima.fisier).fileName()})
                << o.ce;
            EXPECT_EQ(testsupport::ReadFile(prima.fisier), inainte) << o.ce;
        });
    EXPECT_EQ(refuzuri + citite, 3 * int(ValoriOstileDinBaza().size()));
    EXPECT_EQ(citite, 3 * 2);
}

TEST(DocumentD112, UnCaracterPeCareXmlNuIlPrimesteNuEsteScrisNiciodata)
{
    // Whatever reaches the writer without the generator's check: no file
    // that a reader would refuse.
    for (char16_t c : {char16_t(0x01), char16_t(0x0B), char16_t(0x0C), char16_t(0x1F)}) {
        DocumentD112 d;
        d.FaRadacina(QStringLiteral("declaratieUnica")).setAttribute(QStringLiteral("den"), QStringLiteral("A") + QChar(c));
        EXPECT_THROW(d.Text(), Exception) << int(c);
    }
}

TEST_F(D112Generator, OADouaApasareInTimpulRulariiNuFaceNimic)
{
    OptiuniRulare o;
    o.folder = work->file(QStringLiteral("d112"));
    o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
    int incercari = 0;
    bool aDouaRulat = true;
    const RezultatRulare rez = RuleazaD112(o, [&](int, int) {
        if (incercari++ == 0)
            aDouaRulat = RuleazaD112(o).rulat;
    });
    EXPECT_TRUE(rez.rulat);
    EXPECT_GT(incercari, 0);
    EXPECT_FALSE(aDouaRulat);
    EXPECT_FALSE(RulareInCurs());
}

TEST_F(D112Generator, AnularileDosaruluiNuStricaDeclaratiaAnterioara)
{
    const RezultatRulare prima = Ruleaza();
    const QByteArray inainte = testsupport::ReadFile(prima.fisier);
    // A folder that cannot be written: the run says so and the earlier file stays whole.
    const QString fisier = work->file(QStringLiteral("blocat"));
    testsupport::WriteFile(fisier, "x");
    OptiuniRulare o;
    o.folder = fisier + QStringLiteral("/sub");
    o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
    EXPECT_THROW(RuleazaD112(o), Exception);
    EXPECT_EQ(testsupport::ReadFile(prima.fisier), inainte);
    EXPECT_EQ(QDir(work->file("d112")).entryList(QDir::Files | QDir::Hidden),
              QStringList({QFileInfo(prima.fisier).fileName()}));
}

TEST_F(D112Generator, CasaNegasitaLipsesteSiEsteSemnalata)
{
    // The pensioner's house is gone and no house is the company's seat: both
    // attributes are left out and the clerk is told, instead of taking the
    // row the table happens to stand on.
    pg->exec(QStringLiteral("update personal set idcasaasigurari = 99 where cnp = '%1'")
                 .arg(QString::fromLatin1(CnpPensionar)));
    pg->exec("update casesanatate set sediu = false");
    const RezultatRulare rez = Ruleaza();
    const FisierXml f = CitesteXml(rez.fisier);
    ASSERT_TRUE(f.eroare.isEmpty()) << f.eroare.toStdString();
    EXPECT_EQ(f.Primul("angajator").At("casaAng"), "<none>");
    for (int i : f.Toate("asigurat")) {
        const ElementXml& e = f.elemente[i];
        if (e.At("cnpAsig") == CnpPensionar)
            EXPECT_EQ(e.At("casaSn"), "<none>");
        else if (e.At("cnpAsig") == CnpDoar2)  // declared from the cumulated company, with its own house
            EXPECT_EQ(e.At("casaSn"), "BH");
        else if (e.At("cnpAsig") != CnpConventie) {
            EXPECT_EQ(e.At("casaSn"), "CJ") << e.At("cnpAsig").toStdString();
        }
    }
    const QStringList casa = rez.avertismente.filter("casa de sanatate 99 nu exista");
    ASSERT_EQ(casa.size(), 1) << rez.avertismente.join('\n').toStdString();
    EXPECT_TRUE(casa[0].contains("VECHI")) << casa[0].toStdString();
    EXPECT_TRUE(casa[0].contains(CnpPensionar)) << casa[0].toStdString();
    EXPECT_EQ(rez.avertismente.filter("casaAng").size(), 1) << rez.avertismente.join('\n').toStdString();
}
