#pragma once
// The windows of the daily attendance sheet and of piece-work, and the data
// module of the outside time clock, created once at start-up, each setting
// its global pointer.

// Creates them in order; the data modules must exist.
void CreeazaFerestrelePrezenta();
