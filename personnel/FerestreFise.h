#pragma once
// The windows of the employee sheets, the staff-position statements and the
// employee record as text, created once at start-up, each setting its
// global pointer.
void CreeazaFerestreleFise();
