#pragma once
// Creates, once at start-up, the dialogs and reports of the payslips, the
// summaries, the allowance breakdown and the deduction slips.
void CreeazaFerestreleCentralizatoare();

// Deletes them again (their global pointers go back to null), for a caller
// that creates them more than once.
void DistrugeFerestreleCentralizatoare();
