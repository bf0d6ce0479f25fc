#pragma once
// A bound company (salarii0001, October 2012: the sheets are those of
// 2012) for the fiscal sheets, with the section and employee pickers, the
// preview and the hub.
//
// Sections: 1 PRODUCTIE, 2 BIROU. Persons (all filing a sheet unless said):
//   1 ALBU ANA     PRODUCTIE main job, hired 1 May 2010; VOLUNTARI (ILFOV),
//                  str Pipera nr 5. 2012: twelve months, each salbrut 3000,
//                  stimulente 100, suma_cml 200, fiscal figures tb 2900,
//                  venitnet 2500, deducere 250, altededuceri 50, venitdebaza
//                  2200, impozit 352 (June's altededuceri empty). December
//                  2011 hand-set in a closed year: tb 999, venitnet 999,
//                  deducere 1, altededuceri 7, venitdebaza 998, impozit 160
//                  (salbrut 5000, stimulente empty). Dependants: one
//                  without dates, one in care from March 2011 to 15 June
//                  2012, one whose care ended in 2011, one from February
//                  2013. Signs the declarations (DIRECTOR).
//   2 BADEA ION    PRODUCTIE main job, hired 15 March 2012; January to
//                  March 2012: tb 1000, venitnet 800, deducere 100,
//                  altededuceri 10, venitdebaza 690, impozit 110 (January's
//                  stimulente empty, salbrut 1000); one dependant without
//                  dates; a rectification of his fiscal sheet.
//   3 CAZAN DAN    BIROU main job, hired 2009, leaves 10 September 2012;
//                  September to December 2012 as BADEA's rows; one
//                  dependant without dates.
//   4 DUMA EVA     BIROU no main job, type of income 3, hired 2011;
//                  January, February 2012 and December 2011 with
//                  altededuceri 40 (tb 600, venitdebaza 560, impozit 90);
//                  nine dependants without dates.
//   5 ENE GEO      PRODUCTIE main job, left 30 June 2011; January 2012
//                  tb 500 left behind.
//   6 FILIP RADU   PRODUCTIE files no sheet.
//   7 GHEORGHE IOANA BIROU personal code "29007" (not 13 digits).
//   8 POP"ESCU NR.1, ȘTEFĂNIȚĂ ... BIROU main job, hired 2000, a name of
//                  89 characters with quotes, commas and comma-below
//                  letters; January 2012 with a negative tax of -20.
#include "components/uQuenorPreview.h"
#include "fiscal/FerestreFiscale.h"
#include "fiscal/uFiseFiscale.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "tests/payroll/Previzualizare.h"
#include "tests/settings/SetariDb.h"
#include "tests/support/ArataModal.h"

// The months de..la.
inline QList<int> Luni(int de, int la)
{
    QList<int> l;
    for (int j = de; j <= la; ++j)
        l << j;
    return l;
}

class FiscalDb : public FirmaLegataDb {
protected:
    static QString NumeLung()
    {
        return QStringLiteral("POP\"ESCU NR.1, \u0218TEF\u0102NI\u021A\u0102-\u00CENV\u0102\u021A\u0102TOR");
    }
    static QString PrenumeLung()
    {
        return QStringLiteral("MARIA, MAGDALENA \"ALEXANDRA\" ECATERINA \u021A\u0102RANU NR.2 DIN PRAHOVA");
    }

    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        new TfQuenorPreview(nullptr);
        new TfCereSectii(nullptr);
        new TfCereSalariat(nullptr);
        CreeazaFerestreleFiscale();
        pg->exec(QStringLiteral(
            "update scheme_salarii set numefirma = 'FIRMA, TEST', cui = ' 1234567 ', judet = 'BUCURESTI', "
            "localitate = 'BUCURESTI', strada = 'Lunga', nr = '10', bloc = '', scara = '', etaj = '', apartament = '', "
            "codpostal = '030167', telefon = '0213456789', email = 'office@firma.ro' where nume = 'salarii0001';"
            "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1);"
            "insert into salarii0001.localitati(id, nume, idjudet) values (1, 'VOLUNTARI', "
            "(select min(id) from salarii0001.judete where nume = 'ILFOV'));"
            "insert into salarii0001.personal(id, nume, prenume, idsectie, cnp, arefunctiedebaza, sedepuneff, "
            "dataangajarii, dataplecarii, tipvenitff2, idlocalitate, strada, nr, functia) values "
            "(1, 'ALBU', 'ANA', 1, '1800101226709', true, true, '2010-05-01', null, null, 1, 'Pipera', '5', 'DIRECTOR'),"
            "(2, 'BADEA', 'ION', 1, '1790202123457', true, true, '2012-03-15', null, null, null, null, null, ''),"
            "(3, 'CAZAN', 'DAN', 2, '1750303123458', true, true, '2009-02-01', '2012-09-10', null, null, null, null, ''),"
            "(4, 'DUMA', 'EVA', 2, '2850404123459', false, true, '2011-01-10', null, 3, null, null, null, ''),"
            "(5, 'ENE', 'GEO', 1, '1820505123450', true, true, '2008-01-01', '2011-06-30', null, null, null, null, ''),"
            "(6, 'FILIP', 'RADU', 1, '1700606123451', true, false, '2008-01-01', null, null, null, null, null, ''),"
            "(7, 'GHEORGHE', 'IOANA', 2, '29007', true, true, '2008-01-01', null, null, null, null, null, ''),"
            "(8, '%1', '%2', 2, '2900707123452', true, true, '2000-01-01', null, null, null, 'Str. Noua', '1', '');"
            "select setval('salarii0001.personal_id_seq', 8);"
            // ALBU: twelve months of 2012 and December 2011.
            "insert into salarii0001.salarizare(idpers, luna, anul, salbrut, stimulente, suma_cml, tb, venitnet, "
            "deducere, altededuceri, venitdebaza, impozit) select 1, m, 2012, 3000, 100, 200, 2900, 2500, 250, "
            "case when m = 6 then null else 50 end, 2200, 352 from generate_series(1, 12) m;"
            "insert into salarii0001.salarizare(idpers, luna, anul, salbrut, stimulente, tb, venitnet, deducere, "
            "altededuceri, venitdebaza, impozit) values (1, 12, 2011, 5000, null, 999, 999, 1, 7, 998, 160);"
            // BADEA: January to March; CAZAN: September to December.
            "insert into salarii0001.salarizare(idpers, luna, anul, salbrut, stimulente, tb, venitnet, deducere, "
            "altededuceri, venitdebaza, impozit) select p, m, 2012, 1000, case when p = 2 and m = 1 then null else 0 "
            "end, 1000, 800, 100, 10, 690, 110 from (values (2, 1), (2, 2), (2, 3), (3, 9), (3, 10), (3, 11), (3, 12)) "
            "v(p, m);"
            // DUMA, ENE, the long name.
            "insert into salarii0001.salarizare(idpers, luna, anul, salbrut, tb, venitnet, deducere, altededuceri, "
            "venitdebaza, impozit) values (4, 1, 2012, 600, 600, 600, 0, 40, 560, 90), "
            "(4, 2, 2012, 600, 600, 600, 0, 40, 560, 90), (4, 12, 2011, 600, 600, 600, 0, 40, 560, 90), "
            "(5, 1, 2012, 500, 500, 500, 0, 0, 500, 80), (8, 1, 2012, 700, 700, 700, 0, 0, 700, -20);"
            "insert into salarii0001.coasigurati(idpers, cnp, startintretinere, stopintretinere) values "
            "(1, '5000101000001', null, null), (1, '5000101000002', '2011-03-01', '2012-06-15'), "
            "(1, '5000101000003', null, '2011-12-31'), (1, '5000101000004', '2013-02-01', null), "
            "(2, '5000101000005', null, null), (3, '5000101000006', null, null);"
            "insert into salarii0001.coasigurati(idpers, cnp) select 4, '60001010000' || lpad(i::text, 2, '0') "
            "from generate_series(1, 9) i;"
            "insert into salarii0001.rectificari(idpers, rectfiscala) values (2, true), (1, false);"
            "insert into salarii0001.responsabili(idpers, declaratie) values (1, 1)")
                     .arg(NumeLung(), PrenumeLung()));
        Firma("salarii0001");
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare});
    }

    void TearDown() override
    {
        DistrugeFerestreleFiscale();
        delete fCereSalariat;
        delete fCereSectii;
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        FirmaLegataDb::TearDown();
    }

    TfFiseFiscale* hub() { return static_cast<TfFiseFiscale*>(fFiseFiscale); }

    // The six fiscal columns of a person's month ("tb venitnet deducere
    // altededuceri venitdebaza impozit"), "-" for a missing row.
    QString Luna(int idpers, int luna, int anul)
    {
        const QString v = pg->scalar(QStringLiteral(
            "select concat_ws(' ', coalesce(tb::text, 'null'), coalesce(venitnet::text, 'null'), "
            "coalesce(deducere::text, 'null'), coalesce(altededuceri::text, 'null'), "
            "coalesce(venitdebaza::text, 'null'), coalesce(impozit::text, 'null')) from salarii0001.salarizare "
            "where idpers = %1 and luna = %2 and anul = %3").arg(idpers).arg(luna).arg(anul));
        return v.isEmpty() ? QStringLiteral("-") : v;
    }
    // Every pay row as text, to tell that nothing changed.
    QString TotulSalarizare()
    {
        return pg->scalar("select string_agg(s::text, '|' order by id) from salarii0001.salarizare s");
    }
};
