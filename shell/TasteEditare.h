#pragma once
// The keys of the fields of a person's panel in the month screens: Enter
// moves to the next field (and presses a button), Esc drops the edit.
#include <QPushButton>
#include <functional>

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
