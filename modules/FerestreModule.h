#pragma once
// The windows of the module hub, created at start-up.
void CreeazaFerestreleModule();
void DistrugeFerestreleModule();
