/*
 * Builds a two-company payroll month in the test database and runs the declaration over it. SetUp
 * fills the open company first, then points the connection's search path at the second schema,
 * fills that with the same helpers and switches back. Ruleaza then writes the declaration from
 * those rows, and Stat gives the SQL source with which tests recompute its sums. Since everything
 * goes through one connection, the search path in force decides which company a statement touches.
 */
#pragma once
// The company of the declaration tests: March 2012, two sections and two
// work points, persons of section A and of section B (two contracts, a
// pensioner, one exempt with four dependants, one sick with three
// certificates), an agreement person, and a cumulated second company with
// one person of its own and one also here. Ruleaza writes its declaration
// with the template the program ships, without the tax authority's tools.
#include "D112Db.h"

#include "d112/ObligatiiD100.h"
#include "d112/RulareD112.h"

// These codes are how tests match a person's database rows to the asigurat element in the file.
inline constexpr const char* CnpPop = "1800101226709";
inline constexpr const char* CnpEne = "2750505226700";
inline constexpr const char* CnpPensionar = "1500303226701";
inline constexpr const char* CnpScutit = "1850707226702";
inline constexpr const char* CnpBolnav = "2900909226703";
inline constexpr const char* CnpDoar2 = "1700202226704";
inline constexpr const char* CnpConventie = "1660606226705";

// Tests count on these people: seven rows in the first company's personal (the signer, two for
// ENE, four others) and seven declared persons, since ENE's contracts merge and DOAR and COLAB
// join.
class D112Generator : public D112Db {
protected:
    void SetUp() override
    {
        D112Db::SetUp();
        Parametri(3, 2012);
        // The blanks around the CAEN and register numbers check trimming. Taxes 55 and 77 are
        // markers: finding them unchanged proves that a stopped run wrote nothing. The signer is
        // taken by max(id), so this must run before any employee is added.
        pg->exec(
            "update parametri set caen = ' 6201 ', salmediu = 2117 where luna = 3 and anul = 2012;"
            "insert into punctelucru(id, denumire, codfiscal, impozit, impozitzilieri) values "
            "(1, 'SEDIU', '18547290', 55, 0), (2, 'PUNCT 2', 'RO999', 77, 5);"
            "update sectii set id_punctlucru = id;"
            "insert into casesanatate(id, denumire, abreviere, sediu) values (1, 'CAS Cluj', 'CJ', true);"
            "update scheme_salarii set registrucomertului = ' J12/1/2000 ', localitate = 'Cluj-Napoca', "
            "strada = 'Memorandumului', nr = '28', judet = 'CLUJ', telefon = '0264' where nume = 'salarii0001';"
            "insert into personal(nume, prenume, functia) values ('SEMNATAR', 'DAN', 'DIRECTOR');"
            "insert into responsabili(idpers, declaratie) select max(id), 1 from personal;");
        // Obligation rows numbered as another list numbers them: the amounts
        // go by the obligation's code.
        pg->exec(
            "insert into d100(rand, cod, val_nul, suma_datorata, suma_deductibila) values "
            "('05', '20470101XX-602', true, 0, 0), ('01', '5502XXXXXX-412', true, 0, 0), "
            "('02', '5502XXXXXX-432', true, 0, 0), ('03', '5502XXXXXX-422', true, 0, 0), "
            "('04', '5502XXXXXX-411', true, 0, 0), ('06', '5502XXXXXX-452', false, 0, 0), "
            "('07', '5502XXXXXX-999', false, 123, 0)");
        // The rest of the month's list, numbered unlike it too: every
        // obligation with an amount finds its row.
        int rand = 50;
        // Characters 12 to 14 are the obligation's number: '20470101XX-602' gives 602, which
        // already has a row and is skipped. The counter advances on skipped entries too, leaving
        // gaps in rand.
        for (const d112::ObligatieD100& o : d112::ListaD100(3, 2012))
            pg->exec(QStringLiteral("insert into d100(rand, cod, val_nul, suma_datorata, suma_deductibila) "
                                    "select '%1', '%2', false, 0, 0 where not exists (select 1 from d100 where "
                                    "substr(cod, 12, 3) = substr('%2', 12, 3))")
                         .arg(rand++)
                         .arg(QLatin1String(o.cod)));

        // Adds a person and the month's hours in whichever company the search path selects. A
        // non-empty extra is appended to the column assignments after a comma, so it must not
        // start with one.
        const auto om = [this](const char* nume, const char* cnp, const QString& extra, const QString& luna) {
            const int id =
                Angajat(QString::fromLatin1(nume),
                        QStringLiteral("cnp = '%1', idcasaasigurari = 1%2")
                            .arg(QString::fromLatin1(cnp), extra.isEmpty() ? QString() : QStringLiteral(", ") + extra));
            Luna(id, 3, 2012, luna);
            return id;
        };
        om("POP", CnpPop, {}, "tarifar = 2100, orelucrate = 168");
        om("ENE", CnpEne, {}, "tarifar = 2000, orelucrate = 168");
        // Same CNP as the row above, so the two contracts must become one insured person; 84 hours
        // at 4 a day are 21 days.
        om("ENE", CnpEne, "idsectie = 2, orepezi = 4, arefunctiedebaza = false", "tarifar = 800, orelucrate = 84");
        om("VECHI", CnpPensionar, "idsectie = 2, pensionar = true", "tarifar = 1500, orelucrate = 168");
        const int scutit = om("SCUTIT", CnpScutit, "handicapat = true", "tarifar = 1800, orelucrate = 168");
        // Four dependants, one more than the declaration writes for a person.
        pg->exec(QStringLiteral("insert into coasigurati(idpers, nume, prenume, cnp, tip, seraporteazalacass) "
                                "select %1, 'COPIL ' || i, 'X', '500010122670' || i, 1, true "
                                "from generate_series(1, 4) i")
                     .arg(scutit));
        const int bolnav = om("BOLNAV", CnpBolnav, {}, "tarifar = 2100, orelucrate = 112");
        // Days and amount paid by the employer, then by the fund: 3 days and 300, 2 days and 200.
        Certificat(bolnav, 3, 2012, "01", 3, 300, 2, 200);
        Certificat(bolnav, 3, 2012, "08", 0, 0, 10, 1000);
        Certificat(bolnav, 3, 2012, "02", 0, 0, 1, 50);
        // Code 08 is left without series, number and date to provoke the warnings. The average
        // 45.675 must come out as 45.68.
        pg->exec(QStringLiteral("update concediimedicale set serie = 'CCMAM', numar = id::text, medie = 45.675, "
                                "dela = '2012-03-01', panala = '2012-03-05', data_acord = '2012-03-06', "
                                "loc_pres = 1 where idpers = %1 and cod <> '08'")
                     .arg(bolnav));
        pg->exec(
            "insert into dda(nume, prenume, cnp, tip, dataangajarii, platestesomaj, platestepensie, "
            "platestesanatate, deducere, procentimpozit, idcasaasigurari) values "
            "('COLAB', 'VASILE', '1660606226705', 1, '2012-01-10', true, true, true, 20, 16, 1);"
            "insert into sdda(idpers, luna, anul, zile, venit, suma_card) select max(id), 3, 2012, 5, 1000, 0 "
            "from dda;");

        // The cumulated company: one person also here, one only here.
        FirmaNoua(QStringLiteral("salarii0002"));
        // House 1 is BH here but CJ in the first company, so a lookup in the wrong schema shows.
        // The 999 must survive a run, which updates only the open company's work points.
        pg->exec(
            "set search_path to salarii0002, public;"
            "insert into sectii(id, denumire, tip, id_punctlucru) values (1, 'ATELIER', 1, 1);"
            "insert into punctelucru(id, denumire, codfiscal, impozit) values (1, 'ALTUL', 'RO1', 999);"
            "insert into casesanatate(id, denumire, abreviere, sediu) values (1, 'CAS Bihor', 'BH', true);");
        Parametri(3, 2012);
        om("POP", CnpPop, {}, "tarifar = 1000, orelucrate = 80");
        om("DOAR", CnpDoar2, {}, "tarifar = 1200, orelucrate = 168");
        // With the path restored, unqualified statements in tests reach the first company again.
        // The blanks around the schema name must be trimmed by the run.
        pg->exec(
            "set search_path to salarii0001, public;"
            "insert into directoare(denumire, denumire1) values ('FIRMA 2', ' salarii0002 ')");
    }

    d112::RezultatRulare Ruleaza(bool rectificativa = false)
    {
        // Every run uses the same folder, so a repeated run replaces the earlier file; exceptions
        // reach the calling test.
        d112::OptiuniRulare o;
        o.rectificativa = rectificativa;
        o.folder = work->file(QStringLiteral("d112"));
        o.sablon = QStringLiteral(KELBO_DATA_DIR "/DecUnica.xml");
        return d112::RuleazaD112(o);
    }

    // Both companies' payroll rows.
    static QString Stat()
    {
        // A plain union would drop identical rows and falsify the sums. Callers append their own
        // where clause after the alias.
        return QStringLiteral(
            "(select * from salarii0001.calcul_stat(0, 3, 2012, 0, 0, 0) union all "
            "select * from salarii0002.calcul_stat(0, 3, 2012, 0, 0, 0)) x");
    }
};
