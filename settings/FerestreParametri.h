#pragma once
// The windows of the company data, the monthly parameters, the signatures,
// the program settings, the looks, the working days and the seniority
// bands, created once at start-up, each setting its global pointer.

// Creates them in order; the data modules (dm, extra_dm) and the section
// picker must exist.
void CreeazaFerestreleParametri();
