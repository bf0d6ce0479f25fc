#pragma once
// The windows of the fiscal sheets, created at start-up; the reports go
// with them.
void CreeazaFerestreleFiscale();
void DistrugeFerestreleFiscale();
