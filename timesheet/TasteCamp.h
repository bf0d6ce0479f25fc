#pragma once
// The keys of a data field in the dialogs of leave: Esc gives up the edit,
// Enter writes what was typed into the row and moves on.
#include <functional>

class QWidget;

namespace timesheet {

// `renunta` on Esc; on Enter the field's text goes into its row, then
// `inainte` (both under the error display). Other keys go to the field.
void TastaCamp(QWidget* camp, int& key, const std::function<void()>& renunta, const std::function<void()>& inainte);

}  // namespace timesheet
