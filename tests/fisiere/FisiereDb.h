#pragma once
// What the tests of the files that leave the building add to the
// declarations' company (October 2012): every employee files his fiscal
// sheet, the two health houses have their abbreviations (B, paid over; OPS,
// not), a bank (format 1 to begin with) with the company's collecting
// account, the mutual-aid fund's deduction (CAR, id 1, no person's yet), the
// month's obligation rows declaration 112 writes its amounts into, and the
// bank report window. Each test adds its persons' accounts, attendance rows
// and deductions, then reads the tables again.
#include "tests/declarations/DeclaratiiDb.h"

#include "d112/ObligatiiD100.h"
#include "payments/uCareLaBanca.h"

class FisiereDb : public DeclaratiiDb {
protected:
    void SetUp() override
    {
        DeclaratiiDb::SetUp();
        pg->exec(
            "update salarii0001.personal set sedepuneff = true;"
            "update salarii0001.casesanatate set abreviere = 'B', casigvirat = true where id = 1;"
            "update salarii0001.casesanatate set abreviere = 'OPS', casigvirat = false where id = 2;"
            "insert into salarii0001.banci(id, denumire, tip_raportare, cont_banca, comision, codois) values "
            "(1, 'BANCA', 1, 'RO11BANK0000000000000001', 0, 'AB');"
            "insert into salarii0001.retineri(id, denumire, seaplicala, edesindicat, einprocent, prioritate, dreptnet, "
            "sepastreaza, apare, dinavans) values (1, 'CAR', 0, false, false, 1, false, true, true, false);"
            "select setval('salarii0001.retineri_id_seq', 1)");
        int rand = 1;
        for (const d112::ObligatieD100& o : d112::ListaD100(10, 2012))
            pg->exec(QStringLiteral("insert into salarii0001.d100(rand, cod, denumire, val_nul, suma_datorata, "
                                    "suma_deductibila, suma_plata, suma_recuperat) values ('%1', '%2', 'O%1', false, 0, "
                                    "0, 0, 0)")
                         .arg(rand++, 2, 10, QLatin1Char('0'))
                         .arg(QLatin1String(o.cod)));
        new TfCareLaBanca(nullptr);
    }

    void TearDown() override
    {
        delete fCareLaBanca;
        DeclaratiiDb::TearDown();
    }
};
