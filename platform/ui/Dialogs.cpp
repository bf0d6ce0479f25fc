#include "platform/ui/Dialogs.h"

#include "platform/core/Application.h"
#include "platform/ui/FereastraCutiei.h"
#include "platform/ui/Form.h"
#include "platform/ui/NamedButtons.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// The scripts alive, newest last; the newest answers. A script may end out
// of order (one replaced by another through a smart pointer).
std::vector<MessageScript*> g_scripts;
MessageScript* currentScript() { return g_scripts.empty() ? nullptr : g_scripts.back(); }

// Qt's standard buttons, so that their texts come from the translation the
// program loads ("&Da", "&Nu", "Anulare"...); "All" has no standard button.
struct ButtonDef {
    int flag;
    int result;
    QMessageBox::StandardButton button;
    const char* caption = nullptr;
};

const ButtonDef kButtons[] = {
    {mbYes, mrYes, QMessageBox::Yes},
    {mbNo, mrNo, QMessageBox::No},
    {mbOK, mrOk, QMessageBox::Ok},
    {mbCancel, mrCancel, QMessageBox::Cancel},
    {mbAbort, mrAbort, QMessageBox::Abort},
    {mbRetry, mrRetry, QMessageBox::Retry},
    {mbIgnore, mrIgnore, QMessageBox::Ignore},
    {mbAll, mrAll, QMessageBox::NoButton, "&Toate"},
    {mbNoToAll, mrNoToAll, QMessageBox::NoToAll},
    {mbYesToAll, mrYesToAll, QMessageBox::YesToAll},
};

int firstButtonResult(int buttons)
{
    for (const ButtonDef& b : kButtons)
        if (buttons & b.flag)
            return b.result;
    return mrOk;
}

// A window that stays on top (a wait) steps aside for a box
// (FerestreDeasupra.h): a box never speaks for it nor stands over it.
bool staysOnTop(const QWidget* w) { return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A box that names no caption of its own carries the title of the window it
// speaks for, so that the clerk sees which window or operation it is about.
QString windowCaption()
{
    if (TForm* f = TForm::ActiveForm(); f && !staysOnTop(f)) {
        const QString t = f->Caption().trimmed();
        if (!t.isEmpty())
            return t;
    }
    return Application ? Application->Title : QString();
}

QString captionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Atentie");
    case mtError: return QStringLiteral("Eroare");
    case mtInformation: return QStringLiteral("Informatie");
    case mtConfirmation: return QStringLiteral("Confirmare");
    case mtCustom: break;
    }
    return windowCaption();
}

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

// The flag of the button at `index` among those given (the first when there
// is no such button).
int buttonAt(int buttons, int index)
{
    int first = 0;
    for (const ButtonDef& b : kButtons) {
        if (!(buttons & b.flag))
            continue;
        if (!first)
            first = b.flag;
        if (index-- == 0)
            return b.flag;
    }
    return first;
}

int indexOf(int buttons, int flag)
{
    int index = 0;
    for (const ButtonDef& b : kButtons) {
        if (!(buttons & b.flag))
            continue;
        if (b.flag == flag)
            return index;
        ++index;
    }
    return 0;
}

// ---- a long text in a box --------------------------------------------------
//
// A box holds about kLinii lines of kLatime characters (its text wraps at
// about 500 pixels in the program's font) above its buttons on the
// smallest screen the clerks use. A longer text (the names a declaration
// left out, the employees a run skipped) is told paragraph by paragraph,
// each finding with its head: a list ("Head: A, B, C" or a line "Head:"
// followed by a line a name) shows its first names and the count of the
// others ("si inca N"), a long paragraph of text its start (" ..."); the
// lines go to the paragraphs in turn, one name each, until the box is full,
// so that a long list does not push what follows it out of the box.

constexpr qsizetype kLatime = 70;
constexpr qsizetype kLinii = 18;
// The most of a paragraph of text shown whatever the others take.
constexpr qsizetype kCap = 3 * kLatime;

// The lines of the box `text` takes.
qsizetype Linii(const QString& text)
{
    qsizetype n = 0;
    for (const QStringView linie : QStringView(text).split(u'\n'))
        n += std::max<qsizetype>(1, (linie.size() + kLatime - 1) / kLatime);
    return n;
}

// A paragraph of a text: its head and the parts it shows one by one.
struct Paragraf {
    QString cap;
    QStringList parti;
    QString separator;  // between the parts
    bool peLinii = false;  // the parts a line each, under the head's line
    bool lista = true;  // the rest as its count; else as " ..."
    // The count a list already ends in, its line ("... si inca 30"), which
    // a count of the box takes in.
    qsizetype inPlus = 0;
    QString linieInPlus{};
    qsizetype aratate = 0;

    QString Text() const
    {
        const qsizetype ramase = parti.size() - aratate;
        const QString rest = ramase == 0 ? linieInPlus
                             : lista    ? QStringLiteral("si inca %1").arg(ramase + inPlus)
                                        : QStringLiteral("...");
        if (peLinii) {
            QStringList linii{cap};
            linii += parti.mid(0, aratate);
            if (!rest.isEmpty())
                linii << rest;
            return linii.join(u'\n');
        }
        const QString aratat = parti.mid(0, aratate).join(separator);
        return cap + aratat + (rest.isEmpty() ? QString() : (aratat.isEmpty() ? rest : u' ' + rest));
    }
};

// The paragraphs of `text`: a line ending in ':' heads the lines under it
// (up to an empty line, a question or the next such head); a line "Head:
// a, b" (or "a; b") is a list; any other line is text, shown word by word.
std::vector<Paragraf> Paragrafe(const QString& text)
{
    std::vector<Paragraf> p;
    const QStringList linii = text.split(u'\n');
    const auto cap = [](const QString& l) { return l.trimmed().endsWith(u':'); };
    const auto parte = [&](qsizetype i) {
        const QString l = i < linii.size() ? linii[i].trimmed() : QString();
        return !l.isEmpty() && !l.endsWith(u':') && !l.endsWith(u'?');
    };
    for (qsizetype i = 0; i < linii.size(); ++i) {
        const QString& l = linii[i];
        if (cap(l) && parte(i + 1)) {
            Paragraf a{l, {}, {}, true};
            while (parte(i + 1))
                a.parti << linii[++i];
            static const QRegularExpression numarat(QStringLiteral("^\\.\\.\\. si inca (\\d+)\\b"));
            if (const QRegularExpressionMatch m = numarat.match(a.parti.back().trimmed());
                m.hasMatch() && a.parti.size() > 1) {
                a.inPlus = m.captured(1).toLongLong();
                a.linieInPlus = a.parti.takeLast();
            }
            p.push_back(std::move(a));
            continue;
        }
        if (const qsizetype doua = l.indexOf(QStringLiteral(": ")); doua > 0) {
            const QString rest = l.mid(doua + 2);
            const QString sep = rest.contains(QStringLiteral("; ")) ? QStringLiteral("; ") : QStringLiteral(", ");
            if (rest.contains(sep)) {
                p.push_back({l.left(doua + 2), rest.split(sep), sep});
                continue;
            }
        }
        Paragraf t{{}, l.split(u' '), QStringLiteral(" ")};
        t.lista = false;
        p.push_back(std::move(t));
    }
    return p;
}

}  // namespace

QString TextInCutie(const QString& text)
{
    if (text.size() <= kLinii * kLatime && Linii(text) <= kLinii)
        return text;
    std::vector<Paragraf> paragrafe = Paragrafe(text);
    // Each paragraph its head and its first part.
    std::vector<qsizetype> linii;
    qsizetype total = 0;
    for (Paragraf& p : paragrafe) {
        p.aratate = std::min<qsizetype>(1, p.parti.size());
        // A paragraph of text is its own head: whole up to kCap.
        if (!p.lista)
            while (p.aratate < p.parti.size() && p.Text().size() + p.parti[p.aratate].size() <= kCap)
                ++p.aratate;
        linii.push_back(Linii(p.Text()));
        total += linii.back();
    }
    // More paragraphs than the box holds: those that fit beside the line
    // of the others' count.
    qsizetype locuri = kLinii, ramase = 0;
    if (total > kLinii) {
        --locuri;
        size_t incap = 1;
        total = linii.front();
        while (incap < paragrafe.size() && total + linii[incap] <= locuri)
            total += linii[incap++];
        ramase = qsizetype(paragrafe.size() - incap);
        paragrafe.resize(incap);
    }
    // Then a part more to each in turn, while the box holds it.
    for (bool crescut = true; crescut;) {
        crescut = false;
        for (size_t i = 0; i < paragrafe.size(); ++i) {
            Paragraf& p = paragrafe[i];
            if (p.aratate == p.parti.size())
                continue;
            ++p.aratate;
            const qsizetype acum = Linii(p.Text());
            if (total - linii[i] + acum > locuri) {
                --p.aratate;
                continue;
            }
            total += acum - linii[i];
            linii[i] = acum;
            crescut = true;
        }
    }
    QStringList aratate;
    for (const Paragraf& p : paragrafe)
        aratate << p.Text();
    if (ramase > 0)
        aratate << QStringLiteral("si inca %1 randuri").arg(ramase);
    return aratate.join(u'\n');
}

namespace {

int showBox(const QString& caption, const QString& text, QMessageBox::Icon icon, int buttons, int defaultIndex,
            const QMap<int, QString>& texts)
{
    if (MessageScript* script = currentScript())
        return script->Take({caption, text, buttons, buttonAt(buttons, defaultIndex)});
    const ActiveWindowKeeper inapoi;
    // Over the window it speaks for, never in the screen's corner.
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, FereastraCutiei());
    int index = 0;
    int escapeResult = mrCancel;
    for (const ButtonDef& b : kButtons) {
        if (!(buttons & b.flag))
            continue;
        QPushButton* pb = texts.contains(b.flag)
                              ? box.addButton(texts.value(b.flag), b.result == mrNo       ? QMessageBox::NoRole
                                                                   : b.result == mrCancel ? QMessageBox::RejectRole
                                                                                          : QMessageBox::YesRole)
                          : b.caption ? box.addButton(QString::fromLatin1(b.caption), QMessageBox::AcceptRole)
                                      : box.addButton(b.button);
        pb->setProperty("modalResult", b.result);
        if (index == defaultIndex)
            box.setDefaultButton(pb);
        if (b.result == mrCancel || (b.result == mrNo && !(buttons & mbCancel)) || buttons == mbOK)
            box.setEscapeButton(pb), escapeResult = b.result;
        ++index;
    }
    // A text that would push the buttons below the screen (a long list of
    // names): the head of each of its paragraphs in the box, the whole of it
    // under "Detalii...".
    if (const QString scurt = TextInCutie(text); scurt != text) {
        box.setText(scurt);
        box.setDetailedText(text);
    }
    box.exec();
    if (auto* clicked = box.clickedButton())
        return clicked->property("modalResult").toInt();
    return escapeResult;
}

int ask(const QString& caption, const QString& text, QMessageBox::Icon icon, int buttons, int defaultIndex,
        const QMap<int, QString>& texts = {})
{
    const int answer = showBox(caption, text, icon, buttons, defaultIndex, texts);
    // A question answered "Da" while the clerk leaves (his Escape): he has
    // been asked, and what his leaving drops is dropped unasked.
    if (buttons != mbOK && (answer == mrYes || answer == mrOk))
        ClerkLeaving::Agree();
    return answer;
}

int flagsToButtons(int flags)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL: return mbOK | mbCancel;
    case MB_ABORTRETRYIGNORE: return mbAbort | mbRetry | mbIgnore;
    case MB_YESNOCANCEL: return mbYes | mbNo | mbCancel;
    case MB_YESNO: return mbYes | mbNo;
    case MB_RETRYCANCEL: return mbRetry | mbCancel;
    default: return mbOK;
    }
}

}  // namespace

int MessageDlg(const QString& message, TMsgDlgType type, int buttons, int)
{
    return ask(captionOf(type), message, iconOf(type), buttons, 0);
}

int MessageDlg(const QString& message, TMsgDlgType type, int buttons, int, TMsgDlgBtn defaultButton)
{
    return ask(captionOf(type), message, iconOf(type), buttons, indexOf(buttons, defaultButton));
}

int MessageDlg(const QString& message, TMsgDlgType type, int buttons, const QMap<int, QString>& buttonTexts)
{
    return ask(captionOf(type), message, iconOf(type), buttons, 0, buttonTexts);
}

int MessageBox(const QString& text, const QString& caption, int flags)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    const int defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    // The ID... values are numbered as the mr... values.
    return ask(caption, text, icon, flagsToButtons(flags), defaultIndex);
}

void ShowMessage(const QString& message) { ask(windowCaption(), message, QMessageBox::NoIcon, mbOK, 0); }

MessageScript::MessageScript() { g_scripts.push_back(this); }

MessageScript::~MessageScript() { g_scripts.erase(std::find(g_scripts.begin(), g_scripts.end(), this)); }

MessageScript* MessageScript::Current() { return currentScript(); }

MessageScript& MessageScript::Answer(int modalResult)
{
    answers_.push_back(modalResult);
    return *this;
}

QStringList MessageScript::Texts() const
{
    QStringList out;
    for (const ShownMessage& m : log_)
        out << m.text;
    return out;
}

bool MessageScript::Shown(const QString& text) const
{
    for (const ShownMessage& m : log_)
        if (m.text == text)
            return true;
    return false;
}

int MessageScript::Take(const ShownMessage& shown)
{
    log_.push_back(shown);
    if (shown.buttons == mbOK)
        return mrOk;  // a plain message needs no answer
    if (answers_.empty()) {
        ++unanswered_;
        return firstButtonResult(shown.buttons);
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

ActiveWindowKeeper::ActiveWindowKeeper()
    : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget())
{
}

ActiveWindowKeeper::ActiveWindowKeeper(QWidget* inFront) : ActiveWindowKeeper()
{
    inFront_ = inFront;
}

ActiveWindowKeeper::~ActiveWindowKeeper()
{
    QWidget* window = inFront_ && inFront_->isVisible() ? inFront_.data() : window_.data();
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    if (focus_ && focus_->window() == window && focus_->isVisible() && focus_->isEnabled())
        focus_->setFocus(Qt::ActiveWindowFocusReason);
}

void InstallExceptionDisplay()
{
    if (!Application)
        return;
    Application->ExceptionDisplay = [](const QString& message) {
        ask(windowCaption(), message, QMessageBox::Critical, mbOK, 0);
    };
}
