#pragma once
// The window a message box opens over: the one it speaks for. The active
// window; else the modal window the clerk works in, else the window he
// activated last. No window is active a moment after a file chooser closes
// under a window manager (which gives the activation back later), nor
// while the program is behind another program's window; a wait that stays
// on top (FerestreDeasupra.h) speaks for no one. A box without its window
// would open in the screen's corner, away from what it is about.
//
// The window activated last is noted by the application's filter of the
// windows that stay on top (FerestreDeasupra.cpp), which every window
// (TForm) installs.
class QWidget;

QWidget* FereastraCutiei();
