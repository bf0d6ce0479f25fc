#pragma once
// Showing windows through the modal-show hook so that a test cannot pass
// without acting in them: a window the test expects and that never showed
// (or closed itself before the hook could act in it) fails the test, and so
// does a callback given for the windows it opens that never ran.
#include "platform/ui/Form.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <source_location>

// A modal hook the test relies on: when its scope ends and the hook never
// ran (no window was shown while it lived), the test fails at the line that
// made it.
class ModalAsteptat {
public:
    explicit ModalAsteptat(TForm::ModalHook hook, std::source_location unde = std::source_location::current())
        : unde_(unde), hook_([this, h = std::move(hook)](TForm& f) {
              ++apeluri_;
              h(f);
          })
    {
    }
    ~ModalAsteptat()
    {
        if (apeluri_ == 0)
            ADD_FAILURE_AT(unde_.file_name(), int(unde_.line())) << "no window was shown while the hook lived";
    }
    ModalAsteptat(const ModalAsteptat&) = delete;
    ModalAsteptat& operator=(const ModalAsteptat&) = delete;

    const QStringList& Shown() const { return hook_.Shown(); }
    int Apeluri() const { return apeluri_; }

private:
    std::source_location unde_;
    int apeluri_ = 0;
    ModalHookScope hook_;
};

// Shows a window as its opener does: `actiune` runs in it and `imbricate`
// acts on the windows it opens (closed with Cancel when it is not given).
// Gives back the names of the windows shown. Fails the test when the window
// never reached the point where `actiune` runs, and when `imbricate` was
// given and no window was opened for it.
inline QStringList ArataModal(TForm* ecran, const std::function<void()>& actiune,
                              const std::function<void(TForm&)>& imbricate = {},
                              std::source_location unde = std::source_location::current())
{
    int actiuni = 0, imbricari = 0;
    QStringList aratate;
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == ecran) {
                ++actiuni;
                actiune();
            } else if (imbricate) {
                ++imbricari;
                imbricate(f);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        ecran->ShowModal();
        aratate = hook.Shown();
    }
    if (actiuni == 0)
        ADD_FAILURE_AT(unde.file_name(), int(unde.line()))
            << ecran->Name.toStdString() << " closed before the test could act in it (windows shown: "
            << aratate.join(QStringLiteral(", ")).toStdString() << ")";
    if (imbricate && imbricari == 0)
        ADD_FAILURE_AT(unde.file_name(), int(unde.line()))
            << ecran->Name.toStdString() << " opened no window for the test to answer (windows shown: "
            << aratate.join(QStringLiteral(", ")).toStdString() << ")";
    return aratate;
}
