#pragma once
// A question whose text names its buttons ("Apasati NO ...") gets buttons of
// those names: mb... flag -> text. The rest as MessageDlg.
#include "platform/ui/Dialogs.h"

#include <QMap>

int MessageDlg(const QString& message, TMsgDlgType type, int buttons, const QMap<int, QString>& buttonTexts);
