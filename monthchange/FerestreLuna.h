#pragma once
// The windows of the month change, created at start-up.
void CreeazaFerestreleLunii();

namespace monthchange {
// After the company's period changed under the workstation (month change,
// restore): the parameters row of the period found again and the main
// window's company and month shown anew.
void ArataPerioadaFirmei();
}  // namespace monthchange
