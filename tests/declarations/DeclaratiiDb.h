#pragma once
// A bound company for the declarations (salarii0001, October 2012, 21
// working days, minimum wage 700): S.C. FIRMA TEST S.R.L., tax code
// " 1234567 " (stored with blanks), J40/1234/2005, Bucharest sector 3,
// paying salaries on the 10th of the next month; two health houses.
//
// Sections by name: BIROU (4, employees), COLAB (2, no labour contract),
// PASIVI (3, passive), PRODUCTIE (1, employees). Persons, each with a full
// month row of October unless said:
//   1 ALBU ANA        PRODUCTIE  8/8 h, 2100 lei, 168 h; death aid 500;
//                     signs the declarations (DIRECTOR)
//   2 BADEA ION       PRODUCTIE  4/8 h, 1000 lei, 60 of 84 h (714 lei)
//   3 CAZAN DAN       BIROU      8/8 h, 3000 lei, public servant, employer
//                     exempt (tasca 2), work group 2
//   4 DUMA EVA        PRODUCTIE  8/8 h, 2100 lei, 88 h, 10 days of
//                     technical unemployment (allowance 700 apart)
//   5 ENE GEO         PRODUCTIE  8/8 h, 1500 lei        } one personal
//   6 ENE GEO         BIROU      4/8 h, 600 lei, 84 h   } numeric code
//   7 FILIP RADU      COLAB      8/8 h, 800 lei, no unemployment insurance
//   8 GHEORGHE IOANA  PASIVI     8/8 h, 1000 lei
// Agreements: IONESCU VLAD (civil code, 21 days, 1000 lei) and JIANU LIA
// (author's rights, 10 days, 2000 lei less 20 % deduction, no
// unemployment insurance).
// Rates: unemployment 0.5 (employer and employee), guarantee 0.25, CAS
// 10.5 employee / 20.8 employer / 25.8 group 2 / 30.8 group 1, FAMBP 0.15,
// CCI 0.85, health 5.5, ITM 0.75; CAEN 6201.
#include "components/uQuenorPreview.h"
#include "declarations/FerestreDeclaratii.h"
#include "declarations/uSomaj.h"
#include "rules/ScriereAtomica.h"
#include "rules/ValoriFisiere.h"
#include "tests/payroll/Previzualizare.h"
#include "tests/settings/SetariDb.h"

#include "tests/support/CitireDbf.h"

class DeclaratiiDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        new TfQuenorPreview(nullptr);
        CreeazaFerestreleDeclaratii();
        pg->exec(
            "update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
            "procentsomajangajator = 0.5, procentcasangajator = 20.8, procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, "
            "procentcassangajator = 5.2, procentcci = 0.85, procentgarantare = 0.25, procentfambp = 0.15, "
            "procentcomisionitm = 0.75, procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, "
            "procentimpozit = 16, deducerepersonala = 250, caen = '6201', cas_la_cadou = false, tipsalarizare = 0 "
            "where luna = 10 and anul = 2012;"
            "update scheme_salarii set numefirma = 'FIRMA TEST', cui = ' 1234567 ', prefix = 1, sufix = 1, "
            "registrucomertului = 'J40/1234/2005', judet = 'BUCURESTI', localitate = 'BUCURESTI', "
            "strada = 'Str. Lunga', nr = '10', bloc = 'A1', scara = '2', etaj = '3', apartament = '14', sector = 3, "
            "codpostal = '030167', telefon = '0213456789', email = 'office@firma.ro', b1 = 'BCR', "
            "c1 = 'RO49RNCB0082004530120001', codtara = 'RO', ziualichidarii = 10, lichidareainluna = false "
            "where nume = 'salarii0001';"
            "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'COLAB', 2), "
            "(3, 'PASIVI', 0), (4, 'BIROU', 1);"
            "insert into salarii0001.casesanatate(id, denumire, sediu) values (1, 'CAS MUNICIPIU', true), "
            "(2, 'CASA OPSNAJ', false);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca, efunctionarpublic, idcasaasigurari, "
            "functia) values "
            "(1, 'ALBU', 'ANA', '1', 1, '2800101123456', 8, 8, true, true, true, true, true, false, false, 3, true, true, "
            "true, 1, false, 1, 'DIRECTOR'),"
            "(2, 'BADEA', 'ION', '2', 1, '1790202123457', 4, 8, true, true, true, true, true, false, false, 3, true, true, "
            "true, 1, false, 2, ''),"
            "(3, 'CAZAN', 'DAN', '3', 4, '1750303123458', 8, 8, true, true, true, true, true, false, false, 2, true, true, "
            "true, 2, true, 1, ''),"
            "(4, 'DUMA', 'EVA', '4', 1, '2850404123459', 8, 8, true, true, true, true, true, false, false, 3, true, true, "
            "true, 1, false, 2, ''),"
            "(5, 'ENE', 'GEO', '5', 1, '1820505123450', 8, 8, true, true, true, true, true, false, false, 3, true, true, "
            "true, 1, false, 1, ''),"
            "(6, 'ENE', 'GEO', '6', 4, '1820505123450', 4, 8, true, true, true, true, false, false, false, 3, true, true, "
            "true, 1, false, 1, ''),"
            "(7, 'FILIP', 'RADU', '7', 2, '1700606123451', 8, 8, false, true, true, true, true, false, false, 3, true, "
            "true, true, 1, false, 2, ''),"
            "(8, 'GHEORGHE', 'IOANA', '8', 3, '2900707123452', 8, 8, true, true, true, true, true, false, false, 3, "
            "true, true, true, 1, false, 1, '');"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, zile_st, suma_st, ajutordeces) "
            "values (1, 10, 2012, 2100, 168, 0, 0, 500), (2, 10, 2012, 1000, 60, 0, 0, 0), "
            "(3, 10, 2012, 3000, 168, 0, 0, 0), (4, 10, 2012, 2100, 88, 10, 700, 0), (5, 10, 2012, 1500, 168, 0, 0, 0), "
            "(6, 10, 2012, 600, 84, 0, 0, 0), (7, 10, 2012, 800, 168, 0, 0, 0), (8, 10, 2012, 1000, 168, 0, 0, 0);"
            "insert into salarii0001.responsabili(idpers, declaratie) values (1, 1);"
            "insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, platestesanatate, "
            "deducere, procentimpozit) values (1, 'IONESCU', 'VLAD', '1600101123453', 1, true, true, true, 0, 16), "
            "(2, 'JIANU', 'LIA', '2650202123454', 2, false, true, true, 20, 16);"
            "insert into salarii0001.sdda(idpers, luna, anul, zile, venit) values (1, 10, 2012, 21, 1000), "
            "(2, 10, 2012, 10, 2000);"
            "select setval('salarii0001.personal_id_seq', 8); select setval('salarii0001.sectii_id_seq', 4);"
            "select setval('salarii0001.dda_id_seq', 2)");
        Firma("salarii0001");
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        InainteDeInlocuire = {};
        LaInlocuireFisier = {};
    }

    void TearDown() override
    {
        InainteDeInlocuire = {};
        LaInlocuireFisier = {};
        DistrugeFerestreleDeclaratii();
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        SetariDb::TearDown();
    }

    // Runs `actiune` on `ecran` shown; the previews it asks for; other
    // dialogs get `altele` (Cancel when none).
    std::vector<Previzualizare> Pe(TForm* ecran, const std::function<void()>& actiune,
                                   const std::function<void(TForm&)>& altele = {})
    {
        return ArataCuPrevizualizari(ecran, actiune, altele);
    }

    // A personal code a declaration refuses: the statement that makes it
    // and the refusal's lines.
    struct CodRefuzat {
        const char* ce;
        const char* sql;
        QStringList linii;
    };
    // Each case made in turn: `calcul` is refused with exactly its lines,
    // and the work table (`tabel`, a statement over it) stays as it was;
    // `inapoi` puts the codes back.
    void FiecareCodRefuzat(const std::function<void()>& calcul, const char* tabel,
                           const std::vector<CodRefuzat>& cazuri, const char* inapoi)
    {
        calcul();
        const QList<QStringList> inainte = pg->rows(QString::fromLatin1(tabel));
        for (const CodRefuzat& c : cazuri) {
            pg->exec(QString::fromLatin1(c.sql));
            try {
                calcul();
                ADD_FAILURE() << c.ce << ": calculated";
            } catch (const ValoriRefuzate& e) {
                EXPECT_EQ(e.Linii, c.linii) << c.ce;
            }
            EXPECT_EQ(pg->rows(QString::fromLatin1(tabel)), inainte) << c.ce;
            pg->exec(QString::fromLatin1(inapoi));
        }
    }

    // Changes the company's row ("cui = '1'") and reads it again.
    void SchimbaFirma(const QString& atribuiri)
    {
        pg->exec(QStringLiteral("update scheme_salarii set %1 where nume = 'salarii0001'").arg(atribuiri));
        dm->tMonitor->Refresh();
        Firma("salarii0001");
    }
};

// A row of texts.
inline QStringList R(std::initializer_list<const char*> v)
{
    QStringList l;
    for (const char* s : v)
        l << QString::fromLatin1(s);
    return l;
}
