#pragma once
// A person's values of every kind of the allowance and deduction
// catalogues, as the payslips of corespondente print them (only the kinds
// he has, with their percents and amounts): calcul_sporuri and
// calcul_retineri through extra_dm's qSporuri and qRetineri, opened and
// closed again.
#include "platform/core/Currency.h"

#include <QString>
#include <vector>

namespace payroll {

// One kind of a catalogue and the person's value of it.
struct ValoareFel {
    int id = 0;
    QString denumire;
    // The person has the kind this month.
    bool gasit = false;
    Currency procent;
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

// Every kind of the allowance catalogue (tSporuri, by name), with the
// person's value where he has it.
std::vector<ValoareFel> ValoriSporuri(const CerereSporuri& cerere);
// Every kind of the deduction catalogue (tRetineri, table order), likewise.
std::vector<ValoareFel> ValoriRetineri(const CerereRetineri& cerere);

// A percent in its shortest decimal form with the program's separator.
QString TextProcent(const Currency& procent);

}  // namespace payroll
