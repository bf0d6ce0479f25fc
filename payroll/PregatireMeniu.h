#pragma once
// The month's preparation as the settlement menu starts it: the questions,
// the pickers and the run, for the timesheet initialisation, the bonus
// calculation, the penalties and the attendance sheet of a group.
#include <QString>

// The dialogs of these runs (penalty values, site picker) and the May
// 2011 sheet.
void CreeazaFerestrelePregatire();

// "Initializare pontaj".
void InitializarePontaj();
// "Calcul prime".
void CalculPrime();
// "Initializare penalizari/diminuari".
void InitializarePenalizari();
// "Pontaj prezenta": the daily attendance sheet of a section (or, for the
// customer's piece-work, of a site) for the current month.
void PontajPrezentaLichidare();

// The attendance sheet's filter of a group and the current month; the
// customer's sites leave out the employees who left.
QString FiltruPrezentaLuna(int idgrup, bool trelmax);
