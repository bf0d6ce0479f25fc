#pragma once
// The keys of editing: Escape on a window that may be editing, and the keys
// of the fields of a person's panel in the month screens (Enter moves to
// the next field and presses a button, Esc drops the edit).
#include "platform/ui/Form.h"

#include <QPushButton>
#include <functional>

// Escape on a window, wherever the focus is: while something is being
// edited it gives the edit up (as the window's "Renunta" does; the window
// stays open and nothing typed is written); otherwise it closes the window
// at once. Any other key is left alone. True when the key was Escape.
inline bool EscapeRenuntaSauInchide(TForm& fereastra, int& key, bool inEditare = false,
                                    const std::function<void()>& renunta = nullptr)
{
    if (key != Qt::Key_Escape)
        return false;
    key = 0;
    if (inEditare && renunta)
        renunta();
    else
        fereastra.Close();
    return true;
}

inline void TastaCampPersoana(QWidget* camp, int& key, const std::function<void()>& urmatorul,
                              const std::function<void()>& renunta)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        renunta();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (auto* b = qobject_cast<QPushButton*>(camp))
            b->click();
        else
            urmatorul();
    }
}
