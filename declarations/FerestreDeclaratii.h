#pragma once
// The windows of the declarations, created at start-up; the reports go
// with them.
void CreeazaFerestreleDeclaratii();
void DistrugeFerestreleDeclaratii();
