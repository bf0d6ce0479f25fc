#pragma once
// A click outside an open drop-down list closes the list and reaches what
// it was aimed at, as a desktop with a window manager has it: without one,
// Qt only closed the list, and a clerk's first "De acord" under an open
// list did nothing. A click on the list's own box only closes it.
//
// Installed once for the application by every window (TForm); Qt's own
// repeat of the click, where it makes one, is turned off for the lists, so
// a click is never delivered twice.
void ClicDupaListaInchisa();
