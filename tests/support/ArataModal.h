#pragma once
// Shows a window as its opener does: `actiune` runs in it and `imbricate`
// acts on the windows it opens (closed with Cancel when it is not given).
// Gives back the names of the windows shown.
#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>

inline QStringList ArataModal(TForm* ecran, const std::function<void()>& actiune,
                              const std::function<void(TForm&)>& imbricate = {})
{
    ModalHookScope hook([&](TForm& f) {
        if (&f == ecran)
            actiune();
        else if (imbricate)
            imbricate(f);
        else
            f.SetModalResult(mrCancel);
    });
    ecran->ShowModal();
    return hook.Shown();
}
