#pragma once
// Message boxes as the program asks and tells: MessageDlg with its kinds
// and buttons, the captioned MessageBox ("ATENTIE!"), ShowMessage.
//
// Tests script the answers: while a MessageScript exists, no box is shown;
// each question takes the next scripted answer, and every text shown is
// logged.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>

enum TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes = 1 << 0, mbNo = 1 << 1, mbOK = 1 << 2, mbCancel = 1 << 3, mbAbort = 1 << 4,
    mbRetry = 1 << 5, mbIgnore = 1 << 6, mbAll = 1 << 7, mbNoToAll = 1 << 8, mbYesToAll = 1 << 9
};
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr int mbOKCancel = mbOK | mbCancel;

// Flags of MessageBox, as the old system API numbered them.
enum : int {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Asks with the buttons given; the result is the mr... of the button pressed
// (mrCancel when the box is closed otherwise). The box stands on the first
// button given, or on `defaultButton` (an mb... of them): a question that
// comes unasked (after a wait, at the end of a long run, on leaving a field)
// and whose "Da" ends someone's session or throws away typed or stored work
// stands on mbNo, so that an Enter typed ahead costs nothing.
int MessageDlg(const QString& message, TMsgDlgType type, int buttons, int helpContext = 0);
int MessageDlg(const QString& message, TMsgDlgType type, int buttons, int helpContext, TMsgDlgBtn defaultButton);
// The captioned box; the result is the ID... of the button pressed. It
// stands on its first button, or on the second (MB_DEFBUTTON2) or third.
int MessageBox(const QString& text, const QString& caption, int flags);
// Tells, with an OK button.
void ShowMessage(const QString& message);

// What a box shows of a text: the text, or, when it would push the buttons
// below the screen, the head of each of its paragraphs, a long list its
// first names and the count of the others ("si inca N"); the box keeps the
// whole text under "Detalii...".
QString TextInCutie(const QString& text);

// One shown message, as a test reads it back.
struct ShownMessage {
    QString caption;
    QString text;
    int buttons = 0;  // mb... flags
    int defaultButton = 0;  // the mb... flag of the button the box stands on
};

class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // Queues the answer to the next question (an mr... value).
    MessageScript& Answer(int modalResult);
    // Everything shown so far.
    const std::deque<ShownMessage>& Log() const { return log_; }
    QStringList Texts() const;
    bool Shown(const QString& text) const;
    // Questions that found no scripted answer (answered with the first
    // button offered).
    int Unanswered() const { return unanswered_; }
    int Pending() const { return int(answers_.size()); }

    static MessageScript* Current();
    int Take(const ShownMessage& shown);

private:
    std::deque<int> answers_;
    std::deque<ShownMessage> log_;
    int unanswered_ = 0;
};

// Gives the keys back, when it goes, to the window that had them when it
// was made (and the focus to the control that had it): after a box or a
// modal window closes, without a window manager nobody else does.
class ActiveWindowKeeper {
public:
    ActiveWindowKeeper();
    // `inFront` is the window in front when the keeper is made, whether or
    // not the activation it asked for has come yet (a modal window that
    // opens another one at once): it gets the keys back when it is visible
    // by then, otherwise the window active now does.
    explicit ActiveWindowKeeper(QWidget* inFront);
    ~ActiveWindowKeeper();
    ActiveWindowKeeper(const ActiveWindowKeeper&) = delete;
    ActiveWindowKeeper& operator=(const ActiveWindowKeeper&) = delete;

private:
    QPointer<QWidget> inFront_;
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// Uncaught errors are shown in a message box like every other message (and
// so logged by a MessageScript in tests).
void InstallExceptionDisplay();
