#pragma once
// The windows of the month change, created at start-up.
void CreeazaFerestreleLunii();
