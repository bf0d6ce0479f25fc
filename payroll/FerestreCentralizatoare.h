#pragma once
// Creates, once at start-up, the dialogs and reports of the payslips, the
// summaries, the allowance breakdown and the deduction slips.
void CreeazaFerestreleCentralizatoare();
