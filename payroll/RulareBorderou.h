#pragma once

namespace payroll {

// "Borderou-centralizat retineri": the slip of one deduction of the month,
// general, for ticked sections, by staff type, for the sections of one work
// point, or the part that falls on the insured leave.
void RuleazaBorderouRetineri();

}  // namespace payroll
