#pragma once
// A window of the program that stays on top (the please-wait windows, the
// update's strip) never covers a window the clerk must answer, and never
// tells him to wait while the program waits for him: a modal window that
// opens while it is up (a question, a message, a dialog, a file chooser)
// hides it, and it comes back once every modal window opened over it has
// gone, unless its own code showed or hid it meanwhile. With or without a
// window manager: without one nothing is stacked, with one the stay-on-top
// window stood over the question.
//
// Installed once for the application by every window (TForm), whose own
// show or hide (TForm::setVisible) tells it.
class QWidget;

void FerestreDeasupraSubIntrebari();
// `fereastra`'s own code showed or hid it: it no longer waits to come back.
void FereastraDeasupraMutata(const QWidget* fereastra);
