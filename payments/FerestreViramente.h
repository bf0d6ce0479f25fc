#pragma once
// The windows of the transfers, the cards and the bank report, created at
// start-up; the reports go with the data modules they print from.
void CreeazaFerestreleViramente();
void DistrugeRapoarteleViramente();
