#pragma once
// The fixture company of the declarations (DeclaratiiDb) made ready for the
// health declaration: house 1 "B" (the seat, the insured persons'
// contribution paid over) and house 2 "OPS" (not paid over); IONITA LIA
// (PRODUCTIE, 1000 lei) on a house that does not exist; certificates of
// ALBU (01, and an 03 never declared), BADEA (07), DUMA (08) and CAZAN
// (entered in another month); dependants of ALBU and BADEA; social aid for
// POP (house 2, with a spouse), RUS (no health) and TOMA (no house).
#include "DeclaratiiDb.h"
#include "declarations/Comune.h"
#include "platform/db/ZQuery.h"

using namespace declarations;

class Sanatate : public DeclaratiiDb {
protected:
    void SetUp() override
    {
        DeclaratiiDb::SetUp();
        // House 1 (the seat, "B") has the insured persons' contribution paid
        // over, house 2 ("OPS") not. IONITA has a house that does not exist.
        // Social aid is paid at its full amount (procent_social 100).
        pg->exec(
            "update salarii0001.casesanatate set abreviere = 'B', casigvirat = true, sdta = 0, svta = 0 where id = 1;"
            "update salarii0001.casesanatate set abreviere = 'OPS', casigvirat = false, sdta = 0, svta = 0 where id = 2;"
            "update salarii0001.parametri set procent_social = 100 where luna = 10 and anul = 2012;"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, tasca, efunctionarpublic, idcasaasigurari) values "
            "(9, 'IONITA', 'LIA', '9', 1, '2910909123450', 8, 8, true, true, true, true, true, false, false, 3, 1, false, 9);"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate) values (9, 10, 2012, 1000, 168);"
            // ALBU: an ordinary sick leave (code 01) paid 150 by the employer
            // and 100 by the fund, and a code 03 that is never declared.
            "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, cod, dela, panala, nrzile, "
            "zilecmu, zilecma, sumacmu, sumacma, loc_pres, data_acord, baza_calc, zi_bz_calc, medie, dinaltaluna, "
            "rectificare) values "
            "(1, 10, 2012, 'CCMAA', '111', '01', '2012-10-01', '2012-10-05', 5, 3, 2, 150, 100, 3, '2012-10-01', 12600, "
            "126, 100.5, false, false),"
            "(1, 10, 2012, 'CCMAA', '112', '03', '2012-10-20', '2012-10-21', 2, 0, 0, 0, 0, 1, null, 0, 0, 0, false, false),"
            // BADEA: prevention (07), 4 days from the fund, 200 lei.
            "(2, 10, 2012, 'CCMBB', '221', '07', '2012-10-08', '2012-10-11', 4, 0, 4, 0, 200, 1, null, 0, 0, 0, false, "
            "false),"
            // DUMA: maternity (08), 10 days, 500 lei.
            "(4, 10, 2012, 'CCMCC', '331', '08', '2012-10-15', '2012-10-24', 10, 0, 10, 0, 500, 2, null, 0, 0, 0, false, "
            "false),"
            // CAZAN: a certificate entered in another month for this one.
            "(3, 10, 2012, 'CCMDD', '441', '01', '2012-10-01', '2012-10-03', 3, 0, 3, 0, 300, 1, null, 0, 0, 0, true, "
            "false);"
            // ALBU: her husband reported to the house, a child that is not,
            // an aunt that is not; BADEA: a dependant reported.
            "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) values "
            "(1, 'ALBU', 'MIHAI', '1780101123451', 1, true), (1, 'ALBU', 'ALEX', '5100101123452', 2, false), "
            "(1, 'ZETA', 'ANA', '2500101123453', 0, false), (2, 'BADEA', 'IOANA', '2500202123454', 0, true);"
            // Social aid: POP pays health (house 2) and has a spouse; RUS
            // does not pay it; TOMA's house does not exist.
            "insert into salarii0001.ajutor_social(id, nume, prenume, cnp, suma, plateste_sanatate, procent_impozit, "
            "idcasaasigurari, date_angajarii) values "
            "(1, 'POP', 'MARIA', '2700101123455', 500, true, 0, 2, '2012-01-01'), "
            "(2, 'RUS', 'DAN', '1700101123456', 400, false, 0, 2, '2012-01-01'), "
            "(3, 'TOMA', 'GIL', '1700101123457', 300, true, 0, 9, '2012-01-01');"
            "insert into salarii0001.coasigurati_sociali(idpers, nume, prenume, cnp, tip) values "
            "(1, 'POP', 'ION', '1690101123458', 1);"
            "select setval('salarii0001.personal_id_seq', 9)");
        Reciteste({dm->tPersonal, dm->tParametrii});
    }

    QList<QStringList> Rows(const char* sql) { return pg->rows(QString::fromLatin1(sql)); }

    // The temporary tables live on the program's connection.
    QList<QStringList> Temporar(const char* sql)
    {
        QList<QStringList> r;
        auto q = Deschide(QString::fromLatin1(sql));
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList rand;
            for (int i = 0; i < q->FieldCount(); ++i)
                rand << q->Fields(i).AsString();
            r << rand;
        }
        return r;
    }
};

