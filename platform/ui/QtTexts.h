#pragma once
// Qt's own texts in Romanian, as the clerks read the program: the standard
// buttons of message boxes ("&Da", "&Nu", "Anulare"), the file, colour,
// print and page dialogs and the menus of the edit boxes. Qt ships no Romanian translation
// of them, so the program carries the texts a clerk meets.

// Installs the texts into the application (once; later calls do nothing).
void InstallRomanianQtTexts();
