/*
 * Shows one report at a time in a maximized modal window and exports the report's dataset as
 * tabbed text, CSV or an Excel workbook. Previzualizeaza stores the report in RaportCurent before
 * the window opens; FormShow prepares it and hands it to the preview control, and FormClose lets
 * go of it, so the handlers that use the pointer test it first. Toolbar buttons and keyboard
 * actions end in the same handlers. An export runs from exportuClick through the save dialog, the
 * extension and the overwrite question to ExportaText, which throws when the file fails, or
 * ExportaExcel, which returns false when the workbook does.
 */
#include "components/uQuenorPreview.h"

#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/files/IniFile.h"
#include "platform/files/TextCodec.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "platform/sys/System.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <xlsxwriter.h>

// The one shared window, created by the free function Previzualizeaza on first use and kept for
// later reports.
TfQuenorPreview* fQuenorPreview = nullptr;
// When set, it answers in place of the file dialog, with the same contract as RunSaveDialog: false
// means cancelled.
TfQuenorPreview::SaveDialogFunction TfQuenorPreview::SaveDialogHook;

namespace {

// A picture for the buttons that the style has none for.
QIcon previewGlyphIcon(const QString& glyph)
{
    QPixmap pixmap(32, 32);
    // A new pixmap holds undefined pixels, so it has to be cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 70, 140));
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The drawn glyph is built on every call, even when the desktop theme has the icon, because it is
// passed as the fallback argument.
QIcon previewThemedIcon(const char* name, const QString& glyph)
{
    return QIcon::fromTheme(QString::fromLatin1(name), previewGlyphIcon(glyph));
}

// The working directory goes back as it was whichever way the export ends.
struct ExportWorkingDirectory {
    // Read when the object is constructed, so the object must exist before anything that may
    // change the directory.
    QString saved = QDir::currentPath();
    ~ExportWorkingDirectory() { QDir::setCurrent(saved); }
};

QString exportFieldCaption(const TField& field) { return field.DisplayLabel.isEmpty() ? field.FieldName() : field.DisplayLabel; }

// A character a text cell cannot hold: a control character (a tab or a
// line break would start another cell or row for many readers), a line or
// paragraph separator, or one Windows-1250 lacks (written as "?" anyway).
bool exportUnwritable(const QString& text, qsizetype i)
{
    // Works on UTF-16 units; `i` must be the start of a character, which exportVisible sees to by
    // stepping over whole surrogate pairs.
    const char16_t u = text[i].unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
        return true;
    // Besides saving the encoding, this return keeps a genuine "?" from being taken for a
    // replacement by the comparison below.
    if (u < 0x80)
        return false;
    // Both halves of a surrogate pair are encoded together, since neither is a character by
    // itself.
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return EncodeText(text.mid(i, n), CodePage::Windows1250) == "?";
}

// The value with each character it cannot hold as a visible "?"; `changed`
// tells whether any was.
QString exportVisible(const QString& value, bool& changed)
{
    QString r;
    changed = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A pair counts as one character and yields one "?": for "a", an emoji and "b" (four
        // units), the step at i = 1 takes n = 2, adds a single "?" and moves on to i = 3, giving
        // "a?b".
        const qsizetype n = value[i].isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        if (exportUnwritable(value, i)) {
            r += u'?';
            changed = true;
        } else {
            r += value.mid(i, n);
        }
        i += n - 1;
    }
    return r;
}

// A plain number, as a spreadsheet reads it: a sign, digits, one decimal
// point or comma.
bool exportNumber(const QString& v)
{
    // The sign is skipped only in first place; later it ends the loop with false, so "5-3" is no
    // number.
    qsizetype i = v.startsWith(u'-') || v.startsWith(u'+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < v.size(); ++i) {
        // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
        if (v[i].isDigit() && v[i].unicode() < 0x80)
            digits = true;
        else if ((v[i] == u'.' || v[i] == u',') && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is required: "-", "+." and the empty string are not numbers. "-12,5" is
    // one, while "-1.250,50" is not, because of its second separator.
    return digits;
}

// A text a spreadsheet would run as a formula ("=", "+", "-" or "@" first,
// and no plain number) gets a leading apostrophe, which makes it text.
QString exportText(const QString& value)
{
    // "-5" and "+3,2" pass unchanged, whereas "-" or "=A1" becomes "'-" or "'=A1". The empty test
    // must stay first, as value[0] needs a character.
    if (value.isEmpty() || !QStringLiteral("=+-@").contains(value[0]) || exportNumber(value))
        return value;
    return u'\'' + value;
}

// Decides which cells ExportaText sends through exportVisible and exportText. The numeric, boolean
// and date types listed skip both; a type not listed counts as text and so gets the full
// treatment.
bool exportIsText(const TField& field)
{
    switch (field.DataType()) {
    case ftSmallint: case ftInteger: case ftLargeint: case ftBoolean: case ftFloat: case ftBCD: case ftDate:
    case ftTime: case ftDateTime: return false;
    default: return true;
    }
}

// A value that holds the separator or a quote is quoted, so that it stays
// one cell.
QString exportCell(const QString& value, QChar separator)
{
    if (!value.contains(separator) && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    // Inner quotes are doubled, so with ";" as separator the value a;b"c is written as "a;b""c".
    return u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

}  // namespace

// ---- the window --------------------------------------------------------------

TfQuenorPreview::TfQuenorPreview(TComponent* owner, const QString& name) : TForm(owner, name)
{
    setWindowTitle(QStringLiteral("Preview"));
    // Without a frame there is no close button in a title bar; the iesi button and Escape both
    // lead to GataExecute instead.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(60);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    layout->addWidget(Panel1);

    qp = new TQRPreview(this);
    qp->setObjectName(QStringLiteral("qp"));
    // The stretch of 1 gives the preview all the height that the fixed 60-pixel panel leaves.
    layout->addWidget(qp, 1);

    QStyle* s = style();
    Prima = AddButton(QStringLiteral("Prima"), QStringLiteral("Prima pagina"),
                      s->standardIcon(QStyle::SP_MediaSkipBackward), &TfQuenorPreview::PrimaClick);
    Anterioara = AddButton(QStringLiteral("Anterioara"), QStringLiteral("Pagina anterioara"),
                           s->standardIcon(QStyle::SP_MediaSeekBackward), &TfQuenorPreview::AnterioaraClick);
    Urmatoarea = AddButton(QStringLiteral("Urmatoarea"), QStringLiteral("Pagina urmatoare"),
                           s->standardIcon(QStyle::SP_MediaSeekForward), &TfQuenorPreview::UrmatoareaClick);
    Ultima = AddButton(QStringLiteral("Ultima"), QStringLiteral("Ultima pagina"),
                       s->standardIcon(QStyle::SP_MediaSkipForward), &TfQuenorPreview::UltimaClick);
    Mareste = AddButton(QStringLiteral("Mareste"), QStringLiteral("Mareste"), previewThemedIcon("zoom-in", QStringLiteral("+")),
                        &TfQuenorPreview::MaresteClick);
    Miscoreaza = AddButton(QStringLiteral("Miscoreaza"), QStringLiteral("Micsoreaza"),
                           previewThemedIcon("zoom-out", QStringLiteral("\u2212")), &TfQuenorPreview::MiscoreazaClick);
    exportu = AddButton(QStringLiteral("exportu"), QStringLiteral("Export"), s->standardIcon(QStyle::SP_DialogSaveButton),
                        &TfQuenorPreview::exportuClick);
    calculator = AddButton(QStringLiteral("calculator"), QStringLiteral("Calculator"),
                           previewThemedIcon("accessories-calculator", QStringLiteral("=")), &TfQuenorPreview::calculatorClick);
    SetariImprimanta = AddButton(QStringLiteral("SetariImprimanta"), QStringLiteral("Setari imprimanta"),
                                 previewThemedIcon("document-print-preview", QStringLiteral("\u2699")),
                                 &TfQuenorPreview::SetariImprimantaClick);
    Tipareste = AddButton(QStringLiteral("Tipareste"), QStringLiteral("Tipareste"),
                          previewThemedIcon("document-print", QStringLiteral("P")), &TfQuenorPreview::TiparesteClick);
    iesi = AddButton(QStringLiteral("iesi"), QStringLiteral("Inchide"), s->standardIcon(QStyle::SP_DialogCloseButton),
                     &TfQuenorPreview::GataExecute);
    WayOut(iesi);

    // Page buttons at the left edge, zoom near the middle, the rest at the right.
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setSpacing(2);
    for (QToolButton* b : {Prima, Anterioara, Urmatoarea, Ultima})
        bar->addWidget(b);
    bar->addStretch(1);
    for (QToolButton* b : {Mareste, Miscoreaza})
        bar->addWidget(b);
    bar->addStretch(1);
    for (QToolButton* b : {exportu, calculator, SetariImprimanta, Tipareste, iesi})
        bar->addWidget(b);

    // Makes a one-key shortcut from a key and an optional modifier. The zoom actions use it with
    // the keypad modifier, which makes them the plus and minus of the numeric keypad.
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) { return QKeySequence(QKeyCombination(m, Qt::Key(k))); };
    al = new TActionList(this, this, QStringLiteral("al"));
    al->Add(QStringLiteral("Zoomin"), QStringLiteral("Mareste"), key(Qt::Key_Plus, Qt::KeypadModifier), [this] { MaresteClick(); });
    al->Add(QStringLiteral("Zoomout"), QStringLiteral("Micsoreaza"), key(Qt::Key_Minus, Qt::KeypadModifier),
            [this] { MiscoreazaClick(); });
    al->Add(QStringLiteral("NextPage"), QStringLiteral("Pagina urmatoare"), key(Qt::Key_PageDown), [this] { UrmatoareaClick(); });
    al->Add(QStringLiteral("PriorPage"), QStringLiteral("Pagina anterioara"), key(Qt::Key_PageUp), [this] { AnterioaraClick(); });
    al->Add(QStringLiteral("PrimaPagina"), QStringLiteral("Prima pagina"), key(Qt::Key_Home), [this] { PrimaClick(); });
    al->Add(QStringLiteral("UltimaPagina"), QStringLiteral("Ultima pagina"), key(Qt::Key_End), [this] { UltimaClick(); });
    al->Add(QStringLiteral("Sus"), QStringLiteral("Sus"), key(Qt::Key_Up), [this] { SusExecute(); });
    al->Add(QStringLiteral("Jos"), QStringLiteral("Jos"), key(Qt::Key_Down), [this] { JosExecute(); });
    al->Add(QStringLiteral("Stanga"), QStringLiteral("Stanga"), key(Qt::Key_Left), [this] { StangaExecute(); });
    al->Add(QStringLiteral("Dreapta"), QStringLiteral("Dreapta"), key(Qt::Key_Right), [this] { DreaptaExecute(); });
    // L, P and T alone print at once; the same letters with Ctrl open the printer setup in the
    // next action.
    al->Add(QStringLiteral("Tipareestea"), QStringLiteral("Tipareste"),
            QList<QKeySequence>{key(Qt::Key_L), key(Qt::Key_P), key(Qt::Key_T)}, [this] { TiparesteClick(); });
    al->Add(QStringLiteral("PrinterSetup"), QStringLiteral("Setari imprimanta"),
            QList<QKeySequence>{key(Qt::Key_L, Qt::ControlModifier), key(Qt::Key_P, Qt::ControlModifier),
                                key(Qt::Key_T, Qt::ControlModifier)},
            [this] { SetariImprimantaClick(); });
    // FaraExport looks this action up by the name "exporte", so the two strings must stay equal.
    al->Add(QStringLiteral("exporte"), QStringLiteral("Export"), key(Qt::Key_E), [this] { exportuClick(); });
    al->Add(QStringLiteral("ACalculator"), QStringLiteral("Calculator"), key(Qt::Key_F5), [this] { calculatorClick(); });
    al->Add(QStringLiteral("Gata"), QStringLiteral("Inchide"), key(Qt::Key_Escape), [this] { GataExecute(); });
}

// Creates a button owned by Panel1 but does not place it; the constructor adds it to the bar
// afterwards. The handler is a member function pointer, copied into the connection and called on
// this window.
QToolButton* TfQuenorPreview::AddButton(const QString& name, const QString& hint, const QIcon& icon,
                                        void (TfQuenorPreview::*handler)())
{
    auto* b = new QToolButton(Panel1);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    b->setFixedSize(56, 51);
    // A click must not move the keyboard focus to the toolbar, where arrow keys could be used for
    // going from button to button instead of scrolling the page.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    return b;
}

// The preview is detached from any report before Prepare runs and gets the new one only once that
// has returned. The zoom is set last, when there is a report to fit. With no report the preview
// stays empty.
void TfQuenorPreview::FormShow()
{
    qp->SetReport(nullptr);
    if (!RaportCurent)
        return;
    RaportCurent->Prepare();
    qp->SetReport(RaportCurent);
    qp->ZoomToWidth();
}

// The preview gives up the report before the pointer is cleared. The report itself is not deleted:
// it stays with the caller of Previzualizeaza, while this window lives on for the next one.
void TfQuenorPreview::FormClose(TCloseAction&)
{
    qp->SetReport(nullptr);
    RaportCurent = nullptr;
}

void TfQuenorPreview::PrimaClick() { qp->SetPageNumber(1); }
// The request goes out unclamped: from page 1 it asks for page 0, so any bound on the page number
// belongs in SetPageNumber. The next-page and zoom handlers work the same way.
void TfQuenorPreview::AnterioaraClick() { qp->SetPageNumber(qp->PageNumber() - 1); }
void TfQuenorPreview::UrmatoareaClick() { qp->SetPageNumber(qp->PageNumber() + 1); }
void TfQuenorPreview::UltimaClick() { qp->SetPageNumber(RaportCurent ? RaportCurent->PageCount() : 0); }
void TfQuenorPreview::MaresteClick() { qp->SetZoom(qp->Zoom() + 10); }
void TfQuenorPreview::MiscoreazaClick() { qp->SetZoom(qp->Zoom() - 10); }

// Moves one scroll bar by `delta` pixels, negative meaning up or left. Only the lower end is
// handled here.
void TfQuenorPreview::ScrollBy(bool vertical, int delta)
{
    int position = vertical ? qp->VertScrollPosition() : qp->HorzScrollPosition();
    if (delta < 0) {
        if (position == 0)
            return;
        // Stops at 0 rather than going negative: with a delta of -20, position 15 becomes 0 and
        // position 50 becomes 30.
        position = position <= -delta ? 0 : position + delta;
    } else {
        position += delta;  // the scroll bar stops at its end
    }
    if (vertical)
        qp->SetVertScrollPosition(position);
    else
        qp->SetHorzScrollPosition(position);
}

void TfQuenorPreview::SusExecute() { ScrollBy(true, -20); }
void TfQuenorPreview::JosExecute() { ScrollBy(true, 20); }
void TfQuenorPreview::StangaExecute() { ScrollBy(false, -20); }
void TfQuenorPreview::DreaptaExecute() { ScrollBy(false, 20); }

void TfQuenorPreview::TiparesteClick()
{
    if (RaportCurent)
        RaportCurent->Print();
}

void TfQuenorPreview::SetariImprimantaClick()
{
    if (RaportCurent)
        RaportCurent->PrinterSetup();
}

// Returns the program to start, or an empty string if there is none. An entry in app.ini wins and
// is returned as written, without a check that it exists; it may be a bare name, which
// calculatorClick then resolves. The built-in names are tried in order and come back as full
// paths.
QString TfQuenorPreview::ProgramCalculator()
{
    const QString configured =
        TIniFile(ProgramFolder() + QStringLiteral("app.ini"))
            .ReadString(QStringLiteral("Configurari"), QStringLiteral("Calculator"), QString());
    if (!configured.isEmpty())
        return configured;
    // The calculators of the usual desktops.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void TfQuenorPreview::calculatorClick()
{
    // Started by its absolute path, without a shell, and left running.
    const QString program = ProgramCalculator();
    if (program.isEmpty()) {
        MessageDlg(QStringLiteral("Nu este instalat niciun calculator. Programul dorit se poate da in app.ini, "
                                  "[Configurari] Calculator."),
                   mtError, mbOK);
        return;
    }
    // A configured name such as "xcalc" is looked up on the PATH; an absolute path is taken as it
    // is. An empty result means the lookup failed, and the message then quotes the configured
    // text.
    const QString path = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFileInfo(path).isExecutable()) {
        MessageDlg(QStringLiteral("Calculatorul \"%1\" nu a fost gasit.").arg(program), mtError, mbOK);
        return;
    }
    if (!QProcess::startDetached(path, QStringList()))
        MessageDlg(QStringLiteral("Calculatorul \"%1\" nu a putut fi pornit.").arg(path), mtError, mbOK);
}

void TfQuenorPreview::GataExecute() { Close(); }

// `filterIndex` is 1-based in both directions: 1 text, 2 CSV, 3 Excel. On cancel the function
// returns false and leaves both arguments as they were.
bool TfQuenorPreview::RunSaveDialog(QString& fileName, int& filterIndex)
{
    if (SaveDialogHook)
        return SaveDialogHook(fileName, filterIndex);
    const QStringList filters{QStringLiteral("Text (*.txt)"), QStringLiteral("Text CSV (*.csv)"),
                              QStringLiteral("Microsoft Excel (*.xlsx)")};
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // An index outside the list falls back to the first filter.
    dialog.selectNameFilter(filters.value(filterIndex - 1, filters.first()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    // indexOf gives -1 for a filter not in the list, which turns into 0 here; exportuClick maps
    // such a value back to 1.
    filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

// Needs a report with a dataset, otherwise does nothing. The rows come from the dataset, not from
// the prepared pages, so the file holds its fields and not the report's layout.
void TfQuenorPreview::exportuClick()
{
    if (!RaportCurent || !RaportCurent->DataSet)
        return;
    TDataSet& dataSet = *RaportCurent->DataSet;
    // Constructed ahead of the dialog, so that every return below, and an exception too, restores
    // the directory.
    ExportWorkingDirectory workingDirectory;
    QString chosen;
    int filterIndex = 1;
    if (!RunSaveDialog(chosen, filterIndex))
        return;
    if (filterIndex < 1 || filterIndex > 3)
        filterIndex = 1;
    // From here on only `target` counts: the extension follows the chosen filter, so the file
    // tested and written may differ from the name picked.
    const QString target = NumeFisierExport(chosen, filterIndex);
    // Asked once the file is chosen: an Enter typed ahead writes over nothing.
    if (QFileInfo::exists(target) &&
        MessageDlg(QStringLiteral("Fisierul ") + target + QStringLiteral(" exista!") + u'\n' +
                       QStringLiteral("Doriti sa-l suprascrieti?"),
                   mtWarning, mbYes | mbNo, 0, mbNo) != mrYes)
        return;
    if (filterIndex == 3) {
        if (!ExportaExcel(dataSet, target)) {
            ShowMessage(QStringLiteral("Nu aveti Excel-ul instalat?!"));
            return;
        }
        ShowMessage(QStringLiteral("Exportul s-a incheiat cu success!"));
        return;
    }
    // Text files are separated by tabs, CSV files by semicolons, which leaves the decimal comma of
    // the floats unquoted.
    const QStringList changed = ExportaText(dataSet, target, filterIndex == 1 ? QChar(u'\t') : QChar(u';'));
    QString message = QStringLiteral("Exportul s-a incheiat cu success!");
    if (!changed.isEmpty()) {
        // The message lists at most 20 cells; with 23 changed ones it shows 20 and then "... si
        // inca 3".
        QStringList shown = changed.mid(0, 20);
        if (changed.size() > 20)
            shown << QStringLiteral("... si inca %1").arg(changed.size() - 20);
        message += QStringLiteral("\nCaracterele pe care fisierul nu le poate tine (de control sau care lipsesc din "
                                  "Windows-1250) au fost inlocuite cu \"?\" in:\n") +
                   shown.join(u'\n');
    }
    ShowMessage(message);
}

// The pointer must be set before ShowModal, because FormShow reads it. The call returns with the
// modal result once the window is closed, so the report has to live until then.
int TfQuenorPreview::Previzualizeaza(TQuickRep* raport)
{
    RaportCurent = raport;
    return ShowModal();
}

// Export has two ways in, the button and the E key, and both must be closed. FormClose does not
// undo this, so it outlasts the current report.
void TfQuenorPreview::FaraExport()
{
    exportu->hide();
    if (TAction* a = al->Find(QStringLiteral("exporte")))
        a->Enabled = false;
}

// The window is owned by Application and reused: only the first call creates it.
int Previzualizeaza(TQuickRep* raport)
{
    if (!fQuenorPreview)
        fQuenorPreview = new TfQuenorPreview(Application);
    return fQuenorPreview->Previzualizeaza(raport);
}

// ---- export --------------------------------------------------------------------

QString NumeFisierExport(const QString& fileName, int filterIndex)
{
    static const QString extensions[] = {QStringLiteral(".txt"), QStringLiteral(".csv"), QStringLiteral(".xlsx")};
    // An index out of range is clamped, so the array access stays within its three entries.
    const QString extension = extensions[qBound(1, filterIndex, 3) - 1];
    // Only the last path component's extension goes; a folder's dot stays.
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // For filter 2, "/tmp/raport.txt" gives "/tmp/raport.csv", and "/tmp/v1.2/raport" gives
    // "/tmp/v1.2/raport.csv", since its last dot lies before the last slash. With neither dot nor
    // slash both positions are -1 and the whole name is kept.
    return (dot > slash ? fileName.left(dot) : fileName) + extension;
}

// Writes a header line and one line per row in Windows-1250, each cell followed by the separator,
// the last one included. Returns one entry for each text cell in which characters were replaced,
// naming its line and column. A closed dataset is opened and stays open.
QStringList ExportaText(TDataSet& dataSet, const QString& fileName, QChar separator)
{
    if (!dataSet.Active())
        dataSet.Open();
    QStringList changed;
    int line = 1;
    // A text cell as the file holds it: what it cannot hold shown, what a
    // spreadsheet would run kept as text.
    auto textCell = [&](const QString& value, const QString& column) {
        // The order matters: replacing comes first, so the formula test sees the text as it will
        // be written, and quoting comes last, so the apostrophe ends up inside the quotes: "=A1;2"
        // in a CSV becomes "'=A1;2" between quotes.
        bool replaced = false;
        const QString v = exportText(exportVisible(value, replaced));
        if (replaced)
            changed << QStringLiteral("linia %1, coloana %2").arg(line).arg(exportVisible(column, replaced));
        return exportCell(v, separator);
    };
    QString text;
    // Captions pass through the same filter as values. A caption with replaced characters is
    // reported by its column number, as its own text would not identify it well.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        text += textCell(exportFieldCaption(dataSet.Fields(i)), QString::number(i + 1)) + separator;
    text += QStringLiteral("\r\n");
    dataSet.DisableControls();
    // Turns the controls back on at every exit, including the exceptions thrown below.
    struct Enable {
        TDataSet& ds;
        ~Enable() { ds.EnableControls(); }
    } enable{dataSet};
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        ++line;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& field = dataSet.Fields(i);
            QString value = field.AsString();
            // Decimal commas for the spreadsheets of the workstation.
            if (field.DataType() == ftFloat) {
                // 12.5 is written as 12,5. Should the separator itself be a comma, exportCell
                // would put quotes around the value.
                const qsizetype dot = value.indexOf(u'.');
                if (dot >= 0)
                    value[dot] = u',';
            }
            text += (exportIsText(field) ? textCell(value, exportFieldCaption(field)) : exportCell(value, separator)) +
                    separator;
        }
        text += QStringLiteral("\r\n");
    }
    // Opened only when all rows have been read: an exception from the dataset leaves an existing
    // file untouched, while opening truncates it.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = EncodeText(text, CodePage::Windows1250);
    // QFile buffers its output, so a full disk may show only at the flush; without that test the
    // export could be reported as done.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return changed;
}

// Writes captions to row 0 and the data below, with typed cells instead of text. `ok` turns false
// at the first error and stops both loops. Text needs no apostrophe here: a string cell holding
// "=1+1" is not a formula.
bool ExportaExcel(TDataSet& dataSet, const QString& fileName)
{
    if (!dataSet.Active())
        dataSet.Open();
    // Nothing reaches the disk yet; libxlsxwriter builds the file in workbook_close.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(fileName).constData());
    if (!workbook)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "d/m/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "d/m/yyyy hh:mm:ss");
    bool ok = sheet != nullptr;
    for (int i = 0; ok && i < dataSet.FieldCount(); ++i)
        ok = worksheet_write_string(sheet, 0, lxw_col_t(i), exportFieldCaption(dataSet.Fields(i)).toUtf8().constData(),
                                    nullptr) == LXW_NO_ERROR;
    dataSet.DisableControls();
    lxw_row_t row = 1;
    for (dataSet.First(); ok && !dataSet.Eof(); dataSet.Next(), ++row) {
        for (int i = 0; ok && i < dataSet.FieldCount(); ++i) {
            const TField& field = dataSet.Fields(i);
            // A null field leaves its cell blank, instead of showing a zero or a date that is not
            // in the data.
            if (field.IsNull())
                continue;
            const lxw_col_t col = lxw_col_t(i);
            lxw_error error = LXW_NO_ERROR;
            switch (field.DataType()) {
            case ftSmallint:
            case ftInteger:
            case ftLargeint:
            case ftFloat:
            case ftBCD: error = worksheet_write_number(sheet, row, col, field.AsFloat(), nullptr); break;
            case ftBoolean: error = worksheet_write_boolean(sheet, row, col, field.AsBoolean(), nullptr); break;
            case ftDate:
            case ftDateTime: {
                // Excel keeps dates as numbers, so the format decides what is seen: 5 March 2024,
                // 14:30 shows as 5/3/2024 for ftDate and 5/3/2024 14:30:00 for ftDateTime.
                const QDateTime at = field.AsDateTime();
                lxw_datetime value{at.date().year(), at.date().month(), at.date().day(),
                                   at.time().hour(), at.time().minute(), double(at.time().second())};
                error = worksheet_write_datetime(sheet, row, col, &value,
                                                 field.DataType() == ftDate ? dateFormat : dateTimeFormat);
                break;
            }
            // Types without a case of their own, ftTime among them, go in as text. libxlsxwriter
            // expects UTF-8.
            default: error = worksheet_write_string(sheet, row, col, field.AsString().toUtf8().constData(), nullptr);
            }
            ok = error == LXW_NO_ERROR;
        }
    }
    dataSet.EnableControls();
    // Called after a failure too, because it is also what frees the workbook with its sheet and
    // formats; none of these may be used afterwards.
    const bool written = workbook_close(workbook) == LXW_NO_ERROR;
    if (!ok && written)
        QFile::remove(fileName);  // half a workbook is no export
    return ok && written;
}
