#pragma once
// The windows of the personnel records, created once at start-up, each
// setting its global pointer.

// Creates them in order; the data modules and the catalogue editors must
// exist.
void CreeazaFerestrelePersonal();
