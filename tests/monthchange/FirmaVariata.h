#pragma once
// A company of a few varied persons in October 2012, the month that closes:
//   1 ALBU Ana     BIROU, 8 h a day, seniority 4 years 11 months (band 5 %,
//                  10 % from 5 years), a seniority line at 5 % and a toxic
//                  allowance of 200, a rent deduction kept (300) and a fine
//                  dropped (100), an advance of 500, two card accounts;
//   2 BALAN Bogdan BIROU, a pensioner with two dependants, half a month
//                  worked, 7 years (10 %) and no allowance line, a health
//                  house that pays the contribution itself, a leave-base
//                  window already filled, a card account with a row of the
//                  new month already there;
//   3 CODRU Cezar  PASIVI (left), a toxic line of 150, a debt of 250 to the
//                  next month;
//   4 DOBRE Dana   BIROU, didactic-auxiliary with 9 years 11 months of
//                  teaching, no daily norm, 5 days of holiday, a row and an
//                  allowance line of November already there.
// Beside them: two social-aid beneficiaries (one with its November row),
// two agreement persons, D100/D102 rows and the work tables filled.
#include "LunaDb.h"

inline void PuneFirmaVariata(testsupport::PgConn& pg)
{
    PuneLuna(pg, 10, 2012,
             "pastrareavans = true, pastrezpensii = true, restplata_pozitiv = true, idsporvechime = 1, "
             "idsporfidelitate = 2, statinzero = true, statavansinzero = true, trec_co_pe_avans = true, "
             "limita_impozit_tichete = 150, sanatate_sase_virgula_cinci = true, schemacealalta = 'salarii0009', "
             "tichetbrut = 9, procentoresup1 = 175");
    pg.exec(
        "set search_path = salarii0001, public;"
        "insert into sectii(id, denumire, tip) values (1, 'BIROU', 1), (2, 'PASIVI', 0);"
        "insert into casesanatate(id, denumire, casigvirat) values (1, 'CAS CJ', false), (2, 'CAS AB', true);"
        "insert into sporuri(id, denumire, modcalcul, permanent, intralaco) values"
        " (1, 'Spor vechime', 0, true, false), (2, 'Spor stabilitate', 0, true, false),"
        " (3, 'Spor toxic', 2, false, false);"
        "insert into retineri(id, denumire, sepastreaza, einprocent, seaplicala, dinavans) values"
        " (1, 'Chirie', true, false, 3, false), (2, 'Amenda', false, false, 3, false);"
        "insert into transev(dela, panala, procvech) values (0, 3, 0), (3, 5, 5), (5, 10, 10), (10, 15, 15);"
        "insert into banci(id, denumire) values (1, 'BT'), (2, 'BCR');"
        "insert into public.zilelucratoare(luna, anul, zilelucratoare) values (11, 2012, 22);"
        "insert into personal(id, nume, prenume, idsectie, idcasaasigurari, orepezi, vechime_ll, vechime_aa,"
        " vechime_invatamant_ll, vechima_invatamant_aa, vechime_munca_ll, vechime_munca_aa, tipcadru, pensionar)"
        " values (1, 'ALBU', 'Ana', 1, 1, 8, 11, 4, 3, 2, null, null, 3, false),"
        " (2, 'BALAN', 'Bogdan', 1, 2, 8, 2, 7, 0, 0, 5, 30, 3, true),"
        " (3, 'CODRU', 'Cezar', 2, 1, 8, 11, 9, 11, 9, 11, 9, 2, false),"
        " (4, 'DOBRE', 'Dana', 1, 1, 0, null, null, 11, 9, null, null, 2, false);"
        "insert into coasigurati(idpers, nume, esteinintretinere) values (2, 'COPIL', true), (2, 'COPIL', true);"
        "insert into salarizare(idpers, luna, anul, tarifar, orelucrate, avans, cassperantd, baza2009, gratuitati,"
        " pensiiocupationale, zileco, debit_urmator) values"
        " (1, 10, 2012, 2100, 168, 500, 100, 1500, 30, 50, 0, 0),"
        " (2, 10, 2012, 1680, 84, 0, 70, 0, 0, 0, 0, 0),"
        " (3, 10, 2012, 1000, 0, 0, 0, 0, 0, 0, 0, 250),"
        " (4, 10, 2012, 1050, 40, 0, 0, 0, 0, 0, 5, 0),"
        " (4, 11, 2012, 7, 0, 0, 0, 0, 0, 0, 5, 0);"
        "update salarizare set sumaco = 1200, avansco = 300, salbrut = 999 where idpers = 4 and luna = 11;"
        "insert into persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values"
        " (1, 1, 10, 2012, 5, 0, 0), (1, 3, 10, 2012, 0, 200, 0), (3, 3, 10, 2012, 0, 150, 0),"
        " (4, 3, 11, 2012, 0, 99, 0);"
        "insert into persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values"
        " (1, 1, 10, 2012, 0, 300), (1, 2, 10, 2012, 0, 100);"
        "insert into bazacalcul(idpers, luna1, anul1, zc1, zl1, bazacm1, luna12, anul12, zc12, zl12, bazacm12,"
        " zco1, bazaco1, zco2, bazaco2, zco3, bazaco3) values"
        " (2, 9, 2012, 20, 20, 1600, 10, 2011, 21, 21, 1500, 20, 1900, 21, 1800, 22, 1700);"
        "insert into conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare, sumaavans,"
        " avansco) values (1, 10, 2012, 1, 'BTRL', 'RO01', 800, 500, 40), (1, 10, 2012, 2, 'RNCB', 'RO02', 0,"
        " 0, 0), (2, 10, 2012, 1, 'BTRL', 'RO03', 665, 0, 0), (99, 10, 2012, 1, 'X', 'RO99', 1, 1, 1);"
        "insert into conturilabanci(idpers, luna, anul, idbanca, simbol, nr_cont, sumalichidare, sumaavans,"
        " sumaprima, sumasal13, sumastimulent, avansco) values (2, 11, 2012, 1, 'OLD', 'OLD', 5, 6, 7, 8, 9, 77);"
        "insert into ajutor_social(id, nume, prenume) values (1, 'SOCIAL', 'Unu'), (2, 'SOCIAL', 'Doi');"
        "insert into stat_social(idpers, luna, anul, suma_calc) values (2, 11, 2012, 123);"
        "insert into d100(rand, cod, suma_datorata, suma_deductibila, suma_plata, suma_recuperat) values"
        " ('1', '602', 10, 11, 12, 13);"
        "insert into d102(rand, cod, suma_datorata, suma_deductibila, suma_plata, suma_recuperat) values"
        " ('1', '412', 20, 21, 22, 23);"
        "insert into justificari(idpers, ziua, lucr) values (1, 3, 8);"
        "insert into asigurata default values; insert into asiguratb default values;"
        "insert into asiguratc default values; insert into asiguratd default values;"
        "insert into dda(id, nume, prenume) values (1, 'POP', 'Ion'), (2, 'ZAHARIA', 'Ana');"
        "insert into sdda(idpers, luna, anul, zile, venit, suma_card) values (1, 11, 2012, 20, 500, 20);"
        "reset search_path");
}

class FirmaVariata : public LunaDb {
protected:
    void SetUp() override
    {
        LunaDb::SetUp();
        PuneFirmaVariata(*pg);
    }
};
