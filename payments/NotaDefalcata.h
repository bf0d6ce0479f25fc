#pragma once
// The accounting note split by note kind: every person counts in a kind
// with his share of it (persoane_note, percent), each sum taken × share,
// and the kind's contributions worked out from those sums. A plain
// function over the month's rows, like the transfers.
#include "payments/Viramente.h"

#include <map>
#include <vector>

namespace payments {

struct RandNota {
    RandViramente r;
    int tipSectie = 1;
    // The person's share of each note kind, in percent.
    std::map<int, Currency> cote;
};

// The amounts of one note kind by identificator (1..19).
using SumeNota = std::map<int, int64_t>;

// One entry per kind of `note` (empty when the month has no working days).
std::map<int, SumeNota> CalculNotaDefalcata(const ParametriViramente& p, int luna, int anul,
                                            const std::vector<RandNota>& randuri, const std::vector<int>& note);

}  // namespace payments
