#pragma once
// The daily average of medical leave as the server computes it
// (calcul_mediecocm), over the employee's stored window or over a window
// moved in memory; the stored row is only read.
#include "timesheet/CertificatMedical.h"

#include <optional>

namespace timesheet {

struct MedieCm {
    // bazacm / zilecm, exactly; 0 while the contribution stage is
    // incomplete.
    Exact medie;
    int64_t baza = 0;   // bazacm
    int64_t zile = 0;   // zilecm
};

// Over the employee's base row as stored, for the current period.
MedieCm MedieCurenta(int idpers);
// Over a window given slot by slot, for the current period.
MedieCm MedieFereastra(const FereastraCm& fereastra);
// The employee's stored window; nothing when he has no base row.
std::optional<FereastraCm> CitesteFereastra(int idpers);

}  // namespace timesheet
