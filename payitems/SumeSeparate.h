#pragma once
// Bonuses and premiums paid on their own: what the person pays of the gross
// (the contributions and the tax, no personal deduction), and the gross
// premium that leaves a wanted net, straight from the rates when premiums
// go with the advance, otherwise searched against the person's whole month
// with the timesheet's rule of the month's net.
#include "platform/core/Currency.h"
#include "rules/NetBrut.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace payitems {

// The month's rates of the employee's contributions and of the tax, percent.
struct Cote {
    Currency somaj, cas, cass, impozit;
};

// Whether the person pays each contribution and the tax.
struct Comutatoare {
    bool somaj = true, cas = true, cass = true, impozit = true;
};

enum class FelSuma { Prima, Stimulente };

struct Retineri {
    int64_t somaj = 0, cas = 0, cass = 0, impozit = 0, neta = 0;
};

// The gross-to-net of a premium or a bonus: each contribution the person
// pays is R(gross x rate / 100), the tax R((gross - contributions) x rate /
// 100), the net what is left. A premium is taxed only when the person pays
// tax, and a premium above 0 pays at least 1 leu of every contribution and
// of the tax it owes at a rate above 0; a bonus is taxed whatever the
// switch says, with no minimum. As the server's sume_separate computes the
// statements.
Retineri BrutLaNet(FelSuma fel, int64_t brut, const Cote& cote, const Comutatoare& plateste);

// The gross premium of a wanted net when premiums go with the advance:
// R(net / ((1 - (somaj + cas + cass) / 100) x (1 - impozit / 100))), whoever
// the person is. Nothing when the rates leave nothing of a gross.
std::optional<int64_t> BrutPrimaAvans(int64_t net, const Cote& cote);

// What the search of a premium against the person's month reads: his row of
// the month's calculation (taken after his row was saved, so it holds the
// premium typed so far), his month row and the month's parameters.
struct LunaPrima {
    // A column of the calculation row, whole lei (0 when missing).
    std::function<int64_t(const char* coloana)> calcul;
    int64_t netDorit = 0;             // the net premium wanted
    bool csSt = false;                // cs_st: technical unemployment counted in the net
    bool cuRealizari = false;         // procrealizari above 0
    bool functieDeBaza = true;        // arefunctiedebaza
    bool platesteSomaj = true;        // only for the minimum of 1 leu
    int64_t debitImpozit = 0;
    int persoane = 0;                 // dependants in care
    int tipSalarizare = 0;
    bool acord = false;               // parametri.acord
    Cote cote;
    Currency deducerePersonala;
};

// The rule and the target of the search: the net of the month once the
// premium is in it is the month's net (without technical unemployment
// unless it counts) and the wanted net. The contributions are taken on the
// whole month's gross whatever the person's switches say, the tax always.
struct CautarePrima {
    DateNetBrut date;
    int64_t tinta = 0;
};
CautarePrima PregatesteCautarea(const LunaPrima& luna);

}  // namespace payitems
