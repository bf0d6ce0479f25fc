#pragma once
// The windows of the fiscal sheets and of the multi-company cumulation,
// created at start-up; the reports go with them.
void CreeazaFerestreleFiscale();
void DistrugeFerestreleFiscale();
