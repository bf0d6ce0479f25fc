#pragma once
// The windows of a person's money rights and monthly deductions, created
// once at start-up, each setting its global pointer.

// Creates them; the data modules and the bank editor must exist.
void CreeazaFerestreleDrepturi();
