#pragma once
// A person's allowance and deduction lines of the month, kind by kind of the
// company's catalogues, as the payslips print them under the person's
// figures: the month's values of each kind from calcul_sporuri and
// calcul_retineri (extra_dm's qSporuri and qRetineri, opened and closed
// again), and the captions the statements give them.
#include "platform/core/Currency.h"

#include <QString>
#include <vector>

class TDataSet;

// One kind of a catalogue and the person's value of it.
struct LinieDetaliu {
    int id = 0;
    QString denumire;
    // The person has the kind this month.
    bool gasit = false;
    Currency procent;
    int modcalcul = 0;
    int nrore = 0;
    Currency sumastat;
    bool edesindicat = false;
};

// What calcul_sporuri is asked for one person.
struct CerereSporuri {
    int idpers = 0;
    Currency orepezi;
    int orelucrate = 0;
    Currency tarifar;
    Currency tipcadru;
    Currency sumaacord;
};

// What calcul_retineri is asked for one person.
struct CerereRetineri {
    int idpers = 0;
    Currency net, tarifar, salbaza, salbrut, salnet;
};

// The payroll sheet's and ordinary payslip's requests, from a row of
// calcul_stat: the hours are the whole part of orepezi x zlp + orelucrate,
// the tariff tarifarut; the net is what the settlement leaves for the
// deductions, the gross counts the technical unemployment when it bears no
// contributions.
CerereSporuri CerereSporuriStat(const TDataSet& rand, const QString& sufix = QString());
CerereRetineri CerereRetineriStat(const TDataSet& rand, const QString& sufix = QString());

// Every kind of the allowance catalogue (tSporuri, by name), with the
// person's value where he has it.
std::vector<LinieDetaliu> SporuriPersoana(const CerereSporuri& cerere);
// Every kind of the deduction catalogue (tRetineri, table order), likewise.
std::vector<LinieDetaliu> RetineriPersoana(const CerereRetineri& cerere);

// The caption of the sheet and the ordinary payslip: an allowance with a
// percent "name (7,5% pt. 20 ore)  150" (the hours for one computed by
// its own hours), without one "name  150"; a deduction "name (10%)  200"
// or "name  200"; a kind the person lacks, its name alone (printed in
// italics).
QString TextSpor(const LinieDetaliu& l);
QString TextRetinere(const LinieDetaliu& l);

// A percent in its shortest decimal form with the program's separator.
QString TextProcent(const Currency& procent);
