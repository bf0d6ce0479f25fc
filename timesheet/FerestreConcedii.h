#pragma once
// The windows of medical leave, the leave bases and the holidays calendar,
// created once at start-up, each setting its global pointer.

// Creates them in order; the data modules must exist.
void CreeazaFerestreleConcedii();
