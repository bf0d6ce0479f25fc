#pragma once
// Creates the settlement menu and its reports, as the start-up does.
void CreeazaFerestreleLichidare();
