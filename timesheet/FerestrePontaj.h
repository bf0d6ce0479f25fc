#pragma once
// The windows of the timesheet, created once at start-up, each setting its
// global pointer.

// Creates them in order; the data modules must exist.
void CreeazaFerestrelePontaj();
