#pragma once
// The windows of the organisation structure, the cost centres, the
// transfer between sections, the employee hub and the personnel submenu,
// created once at start-up, each setting its global pointer.

// Creates them; the data modules, the catalogue editors and the personnel
// windows must exist.
void CreeazaFerestreleOrganizarii();
