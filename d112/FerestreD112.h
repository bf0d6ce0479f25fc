#pragma once
// The windows and report pages of declaration 112, created at start-up.
void CreeazaFerestreleD112();
// They go with the data modules they print from (tests make both again for
// every case).
void DistrugeFerestreleD112();
