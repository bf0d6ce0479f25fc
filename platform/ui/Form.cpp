#include "platform/ui/Form.h"

#include "platform/core/Application.h"
#include "platform/ui/ClicDupaLista.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/FerestreDeasupra.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QThread>
#include <algorithm>

namespace {
std::vector<TForm*> g_modalStack;
TForm::ModalHook g_hook;
QStringList* g_shownLog = nullptr;

int shiftOf(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}
}  // namespace

bool TForm::FadesEnabled = true;

bool DropTypedWork(bool closing)
{
    if (!ClerkLeaving::Now() || ClerkLeaving::Agreed())
        return true;
    // A "Da" marks the clerk's word for the rest of his leaving.
    return MessageDlg(QStringLiteral("Modificarile facute nu sunt salvate.\n") +
                          (closing ? QStringLiteral("Inchideti fara salvare?") : QStringLiteral("Renuntati la ele?")),
                      mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}

TForm::TForm(TComponent* owner, const QString& name, QWidget* parent)
    : QDialog(parent), TComponent(owner ? owner : static_cast<TComponent*>(Application), name)
{
    // A record that holds what the clerk typed is cancelled by his Escape
    // only when he says so, whichever window's key handler cancels it.
    static const bool intreaba = [] {
        TDataSet::OnDropTyped() = [](TDataSet&) { return DropTypedWork(ClerkLeaving::Closing()); };
        return true;
    }();
    (void)intreaba;
    setObjectName(name);
    // Reopened where it was and as large as it was, never below the screen.
    WindowPlacement::Keep(this);
    ClicDupaListaInchisa();
    FerestreDeasupraSubIntrebari();
}

TForm::~TForm()
{
    auto it = std::find(g_modalStack.begin(), g_modalStack.end(), this);
    if (it != g_modalStack.end())
        g_modalStack.erase(it);
}

void TForm::HoldsTyping(std::initializer_list<QWidget*> fields)
{
    for (QWidget* camp : fields) {
        if (!camp)
            continue;
        typingFields_ << camp;
        // Only the clerk's own changes: a text the window writes, a tick or
        // a choice it sets, is no typing.
        QList<QWidget*> controale = camp->findChildren<QWidget*>();
        controale.prepend(camp);
        for (QWidget* c : controale) {
            if (auto* e = qobject_cast<QLineEdit*>(c))
                connect(e, &QLineEdit::textEdited, this, [this] { holdTyping(); });
            else if (auto* t = qobject_cast<QPlainTextEdit*>(c))
                connect(t->document(), &QTextDocument::undoCommandAdded, this, [this] { holdTyping(); });
            else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable())
                connect(b, &QAbstractButton::clicked, this, [this] { holdTyping(); });
            else if (auto* l = qobject_cast<QComboBox*>(c))
                connect(l, &QComboBox::activated, this, [this] { holdTyping(); });
        }
    }
}

bool TForm::DropTyping()
{
    if (typingHeld_ && !DropTypedWork(false))
        return false;
    typingHeld_ = false;
    return true;
}

void TForm::WayOut(QWidget* button)
{
    if (!button)
        return;
    ClerkLeaving::MarkWayOut(button);
    waysOut_ << button;
}

namespace {
QList<QWidget*> alive(const QList<QPointer<QWidget>>& widgets)
{
    QList<QWidget*> r;
    for (const QPointer<QWidget>& w : widgets)
        if (w)
            r << w;
    return r;
}
}  // namespace

QList<QWidget*> TForm::TypingFields() const { return alive(typingFields_); }

QList<QWidget*> TForm::WaysOut() const { return alive(waysOut_); }

void TForm::SetModalHook(ModalHook hook) { g_hook = std::move(hook); }
bool TForm::HookInstalled() { return bool(g_hook); }

TForm* TForm::ActiveForm()
{
    if (!g_modalStack.empty())
        return g_modalStack.back();
    return dynamic_cast<TForm*>(QApplication::activeWindow());
}

bool TForm::Active() const { return ActiveForm() == this; }

void TForm::SetColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::runShowHandlers()
{
    showing_ = true;
    typingHeld_ = false;
    FormShow();
    FormActivate();
}

void TForm::runCloseHandlers()
{
    TCloseAction action = caHide;
    FormClose(action);
    showing_ = false;
}

int TForm::ShowModal()
{
    // A window already showing modally cannot be shown again from inside
    // its own show: the inner show would share its state and never end.
    if (inShowModal_)
        return mrCancel;
    modalResult_ = mrNone;
    closing_ = false;
    g_modalStack.push_back(this);
    inShowModal_ = true;
    struct Pop {
        TForm* f;
        ~Pop()
        {
            auto it = std::find(g_modalStack.begin(), g_modalStack.end(), f);
            if (it != g_modalStack.end())
                g_modalStack.erase(it);
            f->inShowModal_ = false;
        }
    } pop{this};
    if (g_hook) {
        if (g_shownLog)
            g_shownLog->append(Name);
        runShowHandlers();
        if (modalResult_ == mrNone && showing_) {
            ModalHook hook = g_hook;
            hook(*this);
        }
        if (showing_)
            runCloseHandlers();
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        return modalResult_;
    }
    runModalLoop();
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::runModalLoop()
{
    // The window that was in front gets the keys back, with or without a
    // window manager to give them: the modal window under this one, even
    // when its own activation had not come yet as this one opened.
    auto sub = std::find(g_modalStack.begin(), g_modalStack.end(), this);
    const ActiveWindowKeeper inapoi(sub != g_modalStack.end() && sub != g_modalStack.begin() ? *(sub - 1) : nullptr);
    QEventLoop loop;
    // Whatever way the show ends, an error of a handler included, the form
    // is left hidden and not modal.
    struct Sfarsit {
        TForm* f;
        bool wasShowModal;
        ~Sfarsit()
        {
            f->loop_ = nullptr;
            if (!f->closing_) {
                f->showing_ = false;
                f->hide();
            }
            f->setAttribute(Qt::WA_ShowModal, wasShowModal);
        }
    } sfarsit{this, testAttribute(Qt::WA_ShowModal)};
    setAttribute(Qt::WA_ShowModal, true);
    setResult(0);
    loop_ = &loop;
    // The show handlers run before the window is on the screen and the
    // activate handlers once it is, so that a form that closes from either
    // never leaves a modal window behind; one that closed needs no loop.
    showing_ = true;
    typingHeld_ = false;
    FormShow();
    // A maximised window takes the screen's free area before it is first
    // shown: without a window manager the size it had when hidden would
    // otherwise stand the first time, and with one it would show at that
    // size and then jump.
    if (!closing_)
        fillScreenIfMaximized();
    if (!closing_)
        show();
    if (!closing_)
        FormActivate();
    if (!closing_)
        loop.exec(QEventLoop::DialogExec);
}

void TForm::fillScreenIfMaximized()
{
    if (!(windowState() & Qt::WindowMaximized))
        return;
    QScreen* ecran = screen();
    if (!ecran)
        return;
    // A maximised window gets the free area even on a screen smaller than
    // the window's minimum, as the platform's maximise gives it: a minimum
    // left above the screen would show the window wider first.
    const QRect libera = ecran->availableGeometry();
    if (minimumWidth() > libera.width() || minimumHeight() > libera.height())
        setMinimumSize(std::min(minimumWidth(), libera.width()), std::min(minimumHeight(), libera.height()));
    setGeometry(libera);
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && inShowModal_)
        Close();
}

void TForm::Close()
{
    if (closing_)
        return;
    bool canClose = true;
    FormCloseQuery(canClose);
    // What the clerk typed here and did not save: the window goes with it
    // by his Escape, its close button or a way out only when he says so. A
    // window that saves its records as it closes still drops its plain
    // fields' typing.
    if (canClose && (modalResult_ == mrNone || modalResult_ == mrCancel) && ClerkLeaving::Now() &&
        (typingHeld_ || (!SavesTypingOnClose && !TypedRecordsIn(this).isEmpty())))
        canClose = DropTypedWork(true);
    if (!canClose) {
        if (modalResult_ != mrNone && inShowModal_)
            modalResult_ = mrNone;
        return;
    }
    closing_ = true;
    typingHeld_ = false;
    // What the close handlers cancel goes with the window, asked or not.
    ClerkLeaving::Agree();
    if (modalResult_ == mrNone && inShowModal_)
        modalResult_ = mrCancel;
    // A close step that fails (a save the server refuses) is shown where it
    // fails, and the window still goes: a window that cannot be closed traps
    // its user. Nothing is thrown on, since Close runs inside Qt's event
    // delivery as often as not (Escape, the close button).
    if (showing_) {
        TApplication::Guard([this] { runCloseHandlers(); });
        showing_ = false;
    }
    // Under the test hook only a form in a real modal show is hidden.
    if (isVisible() && (loop_ || !g_hook))
        QDialog::done(modalResult_);
    // Hidden or not, the form's modal show ends here and only here.
    if (loop_)
        loop_->exit();
}

void TForm::done(int r)
{
    // Reached by the window's own close (Esc of QDialog, the close button).
    if (closing_) {
        QDialog::done(r);
        return;
    }
    if (modalResult_ == mrNone)
        modalResult_ = r == QDialog::Accepted ? mrOk : mrCancel;
    // A close query that fails is shown and the window stays.
    TApplication::Guard([this] { Close(); });
}

void TForm::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        // The window's close button: the clerk leaves the window.
        const ClerkLeaving pleaca(true);
        TApplication::Guard([this] { Close(); });
        if (!closing_) {
            e->ignore();
            return;
        }
    }
    QDialog::closeEvent(e);
}

void TForm::setVisible(bool visible)
{
    // Its own show or hide: a window that stays on top and stepped aside
    // for a question no longer waits to come back.
    FereastraDeasupraMutata(this);
    QDialog::setVisible(visible);
}

void TForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A maximised window fills the screen's free area, and a window shown
    // comes in front and takes the keys, with or without a window manager to
    // do it.
    fillScreenIfMaximized();
    raise();
    activateWindow();
    if (!g_hook && !showing_) {
        closing_ = false;
        TApplication::Guard([this] { runShowHandlers(); });
    }
}

void TForm::keyPressEvent(QKeyEvent* e)
{
    if (KeyPreview) {
        int key = e->key();
        // A handler that fails has taken the key.
        if (!TApplication::Guard([&] { FormKeyDown(key, shiftOf(e->modifiers())); }) || key == 0)
            return;
        if (!e->text().isEmpty()) {
            QChar c = e->text().at(0);
            if (!TApplication::Guard([&] { FormKeyPress(c); }) || c.isNull())
                return;
        }
    }
    // Escape closes the form, as Cancel, unless the form keeps it.
    if (e->key() == Qt::Key_Escape && !EscapeCloses)
        return;
    QDialog::keyPressEvent(e);
}

void TForm::FadeIn(int target)
{
    if (!AlphaBlend || !FadesEnabled || g_hook)
        return;
    int a = int(windowOpacity() * 255 + 0.5);
    // Up by 15 until the next step would come within 15 of the target.
    while (target - (a + 15) >= 15) {
        a += 15;
        setWindowOpacity(a / 255.0);
        TApplication::ProcessMessages();
        QThread::msleep(10);
    }
    setWindowOpacity(target / 255.0);
}

void TForm::FadeOut()
{
    if (!AlphaBlend || !FadesEnabled || g_hook)
        return;
    int a = int(windowOpacity() * 255 + 0.5);
    while (a > 15) {
        a -= 15;
        setWindowOpacity(a / 255.0);
        TApplication::ProcessMessages();
        QThread::msleep(10);
    }
    setWindowOpacity(0);
}

ModalHookScope::ModalHookScope(TForm::ModalHook hook) : previous_(g_hook), previousLog_(g_shownLog)
{
    g_hook = std::move(hook);
    g_shownLog = &shown_;
    TForm::FadesEnabled = false;
}

ModalHookScope::~ModalHookScope()
{
    g_hook = previous_;
    // A scope opened inside another gives the outer one its log back.
    g_shownLog = previousLog_;
}
