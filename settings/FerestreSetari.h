#pragma once
// The windows of the reference data and settings, created once at
// start-up, each setting its global pointer.

// Creates them in order; the data modules and the shared pickers must exist.
void CreeazaFerestreleSetari();
