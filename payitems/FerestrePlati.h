#pragma once
// The windows and reports of the advance, the meal tickets, the general
// lists, bonuses and premiums and social aid, created at start-up.
void CreeazaFerestreleAvans();
void CreeazaFerestreleTichete();
void CreeazaFerestreleListe();
void CreeazaFerestreleAjutorSocial();
// The bonuses and premiums screens of the settlement menu.
void CreeazaFerestreleSume();
// The civil-law agreements with their sections, the 13th salary, the other
// statements of education payrolls and the research windows.
void CreeazaFerestreleConventii();
void CreeazaFerestreleSal13();
void CreeazaFerestreleAlteState();
void CreeazaFerestreleCercetare();
// The reports go with the data modules they print from (tests make both
// again for every case).
void DistrugeRapoartelePlati();
