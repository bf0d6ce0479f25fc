/*
 * Handles Esc and Enter for a field, clearing the key before any callback runs so that it stays
 * consumed even if the callback fails.
 */
#include "timesheet/TasteCamp.h"

#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"

namespace timesheet {

void TastaCamp(QWidget* camp, int& key, const std::function<void()>& renunta, const std::function<void()>& inainte)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        TApplication::Guard(renunta);
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    key = 0;
    TApplication::Guard([&] {
        // Must precede inainte; if the write throws, the move is skipped.
        if (auto* e = dynamic_cast<TDBEdit*>(camp))
            e->UpdateRecord();
        inainte();
    });
}

}  // namespace timesheet
