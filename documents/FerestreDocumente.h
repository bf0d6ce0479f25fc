#pragma once
// The windows and reports of the employee documents, created at start-up.
void CreeazaFerestreleDocumente();
void DistrugeFerestreleDocumente();
