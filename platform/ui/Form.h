#pragma once
// The form base: a window created once, owned by the application (or by
// another component), shown modally and answering with a modal result.
//
// Tests act on a form without a real event loop through the modal-show
// hook: while a hook is installed, ShowModal runs the form's show and
// activate handlers, hands the form to the hook (which sets its fields,
// presses its buttons, or closes it with a result), runs the close handlers
// and returns the result.
//
// A modal show runs its own event loop, which only the form's closing ends
// (its close button, Escape or OK through its handlers, Close, a modal
// result): a form that hides its caller while it is in front (and shows it
// again on closing) leaves the caller's modal show running, so the caller
// comes back modal.
#include "platform/core/Component.h"
#include "platform/ui/Dialogs.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <vector>

class QEventLoop;
class QKeyEvent;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Keyboard state of a key event, as handlers test it.
enum TShiftFlag { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

class TForm : public QDialog, public TComponent {
    Q_OBJECT
public:
    explicit TForm(TComponent* owner = nullptr, const QString& name = QString(), QWidget* parent = nullptr);
    ~TForm() override;

    // Shows the form modally and returns the modal result (mrCancel when it
    // was closed without one).
    // mrCancel at once when the form is already being shown modally.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // A result other than mrNone ends the modal show.
    void SetModalResult(int result);
    // Closes the form: for a modal form, with mrCancel unless a result is set.
    void Close();
    bool Showing() const { return showing_; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // True for the form in front: the last of the forms being shown
    // modally (or the active window when none is).
    bool Active() const;
    static TForm* ActiveForm();

    // The form sees keys before its controls (FormKeyDown) when set.
    bool KeyPreview = false;
    // An Escape that reaches the form (no control and no key handler took
    // it) closes it as Cancel does; a window whose work must end before it
    // goes turns this off.
    bool EscapeCloses = true;
    // What the clerk typed here and did not save is dropped by the clerk's
    // Escape or the window's close button only when he says so
    // (DropTypedWork); a window that saves it as it closes sets this, and
    // its close asks nothing.
    bool SavesTypingOnClose = false;

    // Plain fields (no dataset behind them) whose values this window saves
    // by a button or a key of its own, each given alone or as a box of them
    // (the fields inside it then): what the clerk types, ticks or chooses in
    // them is his typing, held until the window saves it or puts the fields
    // back, and his Escape, the close button or a way out drops it only when
    // he says so, as a record's. Every showing starts with nothing held.
    void HoldsTyping(std::initializer_list<QWidget*> fields);
    bool TypingHeld() const { return typingHeld_; }
    // What was typed in them is saved (or shown again as it is stored).
    void TypingSaved() { typingHeld_ = false; }
    // The window's own step back that puts those fields back (its Escape out
    // of editing them, its "Renunta"): true when what was typed may go, asked
    // as a record's cancel asks (DropTypedWork); nothing is held afterwards.
    bool DropTyping();
    // A button of the window that takes the clerk out of it, as the close
    // button does (its own "X", "Inchide", "Iesire"): its press is his
    // leaving, and asks before dropping what he typed as his Escape does.
    void WayOut(QWidget* button);
    // The fields and the ways out given (tests).
    QList<QWidget*> TypingFields() const;
    QList<QWidget*> WaysOut() const;

    // Looks: the background colour, and the opacity a fade-in rises to
    // (255 = opaque, no blending).
    void SetColor(const QColor& c);
    bool AlphaBlend = false;
    int AlphaBlendValue = 255;
    // The fade of dialogs: up from the current value in steps of 15 with a
    // pass of the message loop and a 10 ms pause, or down to 0.
    void FadeIn(int target);
    void FadeOut();

    // The handlers a window overrides, run at the moments their names say.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose(TCloseAction& action) {}
    virtual void FormCloseQuery(bool& canClose) {}
    // Keys with KeyPreview (before the focused control); set key to 0 to
    // consume it.
    virtual void FormKeyDown(int& key, int shift) {}
    virtual void FormKeyPress(QChar& key) {}

    // Shown or hidden by the window's own code (see FerestreDeasupra.h).
    void setVisible(bool visible) override;

    // The test seam: see the comment at the top.
    using ModalHook = std::function<void(TForm&)>;
    static void SetModalHook(ModalHook hook);
    static bool HookInstalled();

    // Fades run only on a real screen with a real event loop.
    static bool FadesEnabled;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    void runModalLoop();
    void fillScreenIfMaximized();
    void runShowHandlers();
    void runCloseHandlers();

    void holdTyping() { typingHeld_ = true; }

    int modalResult_ = 0;
    bool typingHeld_ = false;
    QList<QPointer<QWidget>> typingFields_, waysOut_;
    QEventLoop* loop_ = nullptr;  // the modal show's own loop, while it runs
    bool showing_ = false;
    bool inShowModal_ = false;
    bool closing_ = false;
};

// Whether what the clerk typed in a record and did not save may be dropped
// now: true unless his own Escape, or a window's close button, is what
// drops it and he answers "Nu" to the question, which stands on "Nu" (the
// Escape may be one typed ahead, meant for a window already gone).
// `closing`: the window goes with it.
bool DropTypedWork(bool closing);

// Keeps a modal-show hook installed for its lifetime (tests).
class ModalHookScope {
public:
    explicit ModalHookScope(TForm::ModalHook hook);
    ~ModalHookScope();
    ModalHookScope(const ModalHookScope&) = delete;
    ModalHookScope& operator=(const ModalHookScope&) = delete;
    // Forms shown while the scope lived, in order, by name.
    const QStringList& Shown() const { return shown_; }

private:
    QStringList shown_;
    TForm::ModalHook previous_;
    QStringList* previousLog_;
};
