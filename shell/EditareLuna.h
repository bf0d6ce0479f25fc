#pragma once
// What the screens over the month rows of one section (dm's qSalarizare:
// the timesheet, other rights, bonuses, premiums) do with the row they
// edit.
#include <functional>

// The row the employee hub chose, in edit, when the hub shows the screen
// (true); otherwise the first row, browsing (false).
bool IncepeRandLuna();
// Saves the row being edited, runs `dupaSalvare` on the saved row, then
// reads the rows again and stands on the same person.
void SalveazaRandLuna(const std::function<void()>& dupaSalvare = {});
// Drops what was typed in the row.
void RenuntaRandLuna();
