#include "ReportFixture.h"
#include "tests/support/ArataModal.h"
#include "ZipReader.h"

#include "components/uQuenorPreview.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextCodec.h"
#include "platform/report/QRPreview.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTexts.h"
#include "tests/support/Asteapta.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}

// Puts the window on the (offscreen) screen and in front, so that its keys
// reach it as a user's would.
void showInFront(TfQuenorPreview& preview)
{
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1000, 700);
    preview.show();
    QApplication::setActiveWindow(&preview);
    preview.activateWindow();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return preview.isActiveWindow(); })) << "the preview never came in front";
}

// The export's save dialog, answering from a script and moving the working
// directory as a real dialog may.
struct SaveDialogScript {
    struct Answer {
        bool accept;
        QString fileName;
        int filterIndex;
    };
    explicit SaveDialogScript(QString elsewhere) : elsewhere_(std::move(elsewhere))
    {
        TfQuenorPreview::SaveDialogHook = [this](QString& fileName, int& filterIndex) {
            ++shown;
            QDir::setCurrent(elsewhere_);
            const Answer a = answers.value(0, Answer{false, QString(), 1});
            if (!answers.isEmpty())
                answers.removeFirst();
            fileName = a.fileName;
            filterIndex = a.filterIndex;
            return a.accept;
        };
    }
    ~SaveDialogScript() { TfQuenorPreview::SaveDialogHook = nullptr; }
    QList<Answer> answers;
    int shown = 0;

private:
    QString elsewhere_;
};

}  // namespace

class PreviewTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        work = std::make_unique<testsupport::TempWorkDir>();
        QDir(work->path()).mkpath(QStringLiteral("altundeva"));
        fQuenorPreview = &preview;
    }
    void TearDown() override
    {
        fQuenorPreview = nullptr;
        TQuickRep::PrintDialogHook = nullptr;
        TQuickRep::InstalledPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
        TQuickRep::PdfFileName = [](const TQuickRep& r) { return TQuickRep::DefaultPdfFileName(r); };
        ReportFixture::TearDown();
    }

    // Shows the report in the preview and lets the test act on it.
    void Preview(TQuickRep& report, const std::function<void(TfQuenorPreview&)>& act)
    {
        ModalAsteptat scope([&](TForm& f) {
            auto& p = static_cast<TfQuenorPreview&>(f);
            act(p);
            p.hide();
        });
        Previzualizeaza(&report);
        EXPECT_EQ(scope.Shown(), QStringList{QStringLiteral("fQuenorPreview")});
    }

    // Exports the report's dataset once through the preview's button.
    void Export(TQuickRep& report)
    {
        Preview(report, [](TfQuenorPreview& p) { p.exportu->click(); });
    }

    std::unique_ptr<testsupport::TempWorkDir> work;
    TfQuenorPreview preview;
};

TEST_F(PreviewTest, ShowsThePreparedReportAndPagesThroughItWithTheButtons)
{
    TqrExemplu report(&qPersoane);
    Preview(report, [&](TfQuenorPreview& p) {
        EXPECT_EQ(p.RaportCurent, &report);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Preview"));
        ASSERT_EQ(report.PageCount(), 3);
        EXPECT_EQ(p.qp->PageNumber(), 1);
        struct Step {
            QToolButton* button;
            int page;
        } steps[] = {{p.Urmatoarea, 2}, {p.Urmatoarea, 3}, {p.Urmatoarea, 3}, {p.Prima, 1},
                     {p.Anterioara, 1}, {p.Ultima, 3},     {p.Anterioara, 2}};
        for (const Step& s : steps) {
            s.button->click();
            EXPECT_EQ(p.qp->PageNumber(), s.page) << s.button->objectName().toStdString();
        }
        struct Zoom {
            int from;
            QToolButton* button;
            int to;
        } zooms[] = {{100, p.Mareste, 110}, {100, p.Miscoreaza, 90}, {1995, p.Mareste, 1995}, {5, p.Miscoreaza, 5},
                     {12, p.Miscoreaza, 2}};
        for (const Zoom& z : zooms) {
            p.qp->SetZoom(z.from);
            z.button->click();
            EXPECT_EQ(p.qp->Zoom(), z.to) << z.from;
        }
        EXPECT_EQ(p.Prima->toolTip(), QStringLiteral("Prima pagina"));
        EXPECT_EQ(p.iesi->toolTip(), QStringLiteral("Inchide"));
        p.iesi->click();
        EXPECT_FALSE(p.Showing());
    });
    EXPECT_EQ(preview.RaportCurent, nullptr);
    EXPECT_EQ(report.PageCount(), 3);  // the pages stay with the report
}

TEST_F(PreviewTest, KeysPageZoomScrollAndClose)
{
    TqrExemplu report(&qPersoane);
    Preview(report, [&](TfQuenorPreview& p) {
        showInFront(p);
        ASSERT_EQ(QApplication::activeWindow(), &p);
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
            int zoom;
        } keys[] = {
            {Qt::Key_PageDown, Qt::NoModifier, 2, 100},     {Qt::Key_PageDown, Qt::NoModifier, 3, 100},
            {Qt::Key_PageDown, Qt::NoModifier, 3, 100},     {Qt::Key_PageUp, Qt::NoModifier, 2, 100},
            {Qt::Key_Home, Qt::NoModifier, 1, 100},         {Qt::Key_PageUp, Qt::NoModifier, 1, 100},
            {Qt::Key_End, Qt::NoModifier, 3, 100},          {Qt::Key_Plus, Qt::KeypadModifier, 3, 110},
            {Qt::Key_Minus, Qt::KeypadModifier, 3, 100},    {Qt::Key_Minus, Qt::NoModifier, 3, 100},
        };
        p.qp->SetZoom(100);
        for (const Key& k : keys) {
            QTest::keyClick(&p, k.key, k.modifiers);
            EXPECT_EQ(p.qp->PageNumber(), k.page) << QKeySequence(k.key | k.modifiers).toString().toStdString();
            EXPECT_EQ(p.qp->Zoom(), k.zoom) << QKeySequence(k.key | k.modifiers).toString().toStdString();
        }

        // Scrolling by 20 back to 0 and on to the scroll bar's end.
        p.qp->SetZoom(400);
        QScrollBar* vertical = p.qp->verticalScrollBar();
        testsupport::WaitUntil([&] { return vertical->maximum() > 100; });
        ASSERT_GT(vertical->maximum(), 100);
        struct Scroll {
            int from;
            Qt::Key key;
            int to;
        } scrolls[] = {{0, Qt::Key_Down, 20},  {20, Qt::Key_Down, 40}, {40, Qt::Key_Up, 20},
                       {20, Qt::Key_Up, 0},    {0, Qt::Key_Up, 0},     {15, Qt::Key_Up, 0},
                       {vertical->maximum() - 5, Qt::Key_Down, vertical->maximum()}};
        for (const Scroll& s : scrolls) {
            p.qp->SetVertScrollPosition(s.from);
            QTest::keyClick(&p, s.key);
            EXPECT_EQ(p.qp->VertScrollPosition(), s.to) << s.from;
        }
        p.qp->SetHorzScrollPosition(0);
        QTest::keyClick(&p, Qt::Key_Right);
        EXPECT_EQ(p.qp->HorzScrollPosition(), 20);
        QTest::keyClick(&p, Qt::Key_Left);
        EXPECT_EQ(p.qp->HorzScrollPosition(), 0);
        // A new page starts at its top.
        p.qp->SetVertScrollPosition(60);
        QTest::keyClick(&p, Qt::Key_Home);
        EXPECT_EQ(p.qp->VertScrollPosition(), 0);

        QTest::keyClick(&p, Qt::Key_Escape);
        EXPECT_FALSE(p.Showing());
    });
}

TEST_F(PreviewTest, PrintKeysPrintAtOnceAndPrinterSetupKeepsItsChoices)
{
    TqrExemplu report(&qPersoane);
    report.Printer().setOutputFormat(QPrinter::PdfFormat);
    report.Printer().setOutputFileName(work->file(QStringLiteral("tiparit.pdf")));
    int dialogs = 0;
    TQuickRep::PrintDialogHook = [&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFileName(work->file(QStringLiteral("ales.pdf")));
        return true;
    };
    Preview(report, [&](TfQuenorPreview& p) {
        showInFront(p);
        for (Qt::Key key : {Qt::Key_L, Qt::Key_P, Qt::Key_T}) {
            QFile::remove(work->file(QStringLiteral("tiparit.pdf")));
            QTest::keyClick(&p, key);
            EXPECT_EQ(pdfPages(work->file(QStringLiteral("tiparit.pdf"))), 3) << key;
        }
        EXPECT_EQ(dialogs, 0);
        for (Qt::Key key : {Qt::Key_L, Qt::Key_P, Qt::Key_T})
            QTest::keyClick(&p, key, Qt::ControlModifier);
        EXPECT_EQ(dialogs, 3);
        p.Tipareste->click();
        EXPECT_EQ(pdfPages(work->file(QStringLiteral("ales.pdf"))), 3);
        p.SetariImprimanta->click();
        EXPECT_EQ(dialogs, 4);
    });
}

namespace {

// Answers the real print dialog, and the question it asks before replacing
// a file, as a clerk would: each dialog is written down (its title, printer
// and proposed file), its file name typed over when the script says so, and
// accepted; each question gets the next answer of the script (No when none
// is left) and is written down too. Past its deadline it cancels whatever is
// open, so that no test waits on a dialog for ever.
class PrintDialogClerk {
public:
    struct Seen {
        QString title, printer, file;
    };
    PrintDialogClerk()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
    }
    QList<Seen> dialogs;
    QStringList questions;
    QList<QMessageBox::StandardButton> answers;
    // Typed into the dialog's file name before it is accepted (empty: the
    // proposed name stands); a dialog with `cancel` set is cancelled.
    QString typeFile;
    bool cancel = false;

private:
    void Act()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            const QMessageBox::StandardButton answer =
                deadline_.hasExpired() || answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
            if (QAbstractButton* b = box->button(answer))
                b->click();
            else
                box->reject();
            return;
        }
        auto* d = qobject_cast<QPrintDialog*>(modal);
        if (!d)
            return;
        if (deadline_.hasExpired()) {
            d->reject();
            return;
        }
        if (answered_ == d) {
            // Accepted, and sent back by the question: the script gives up.
            if (questions.size() > questionsAtAccept_)
                d->reject();
            return;
        }
        answered_ = d;
        auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        dialogs.append({d->windowTitle(), printers ? printers->currentText() : QString(),
                        file ? QDir::cleanPath(file->text()) : QString()});
        if (cancel) {
            d->reject();
            return;
        }
        if (file && !typeFile.isEmpty())
            file->setText(typeFile);
        questionsAtAccept_ = int(questions.size());
        // Its print button, as the clerk presses it; queued: the question
        // the dialog may ask runs a loop of its own, in which this timer
        // must tick again to answer it.
        auto* buttons = d->findChild<QDialogButtonBox*>();
        QPushButton* print = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (print)
            QMetaObject::invokeMethod(print, "click", Qt::QueuedConnection);
        else
            d->reject();
    }

    QTimer timer_;
    QDeadlineTimer deadline_{60000};
    QPointer<QPrintDialog> answered_;
    int questionsAtAccept_ = 0;
};

// Shows the report as the program does (a real modal show), runs `act` once
// the preview is in front with the keys, and closes it with Esc.
void ShowAndAct(TQuickRep& report, const std::function<void(TfQuenorPreview&)>& act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        TfQuenorPreview* p = fQuenorPreview;
        const bool inFront = testsupport::WaitUntil([&] { return p->isVisible() && p->isActiveWindow(); });
        EXPECT_TRUE(inFront) << "the preview never came in front";
        if (inFront)
            act(*p);
        acted = true;
        if (p->isVisible())
            QTest::keyClick(p, Qt::Key_Escape);
        if (p->isVisible())
            p->Close();
    });
    Previzualizeaza(&report);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(fQuenorPreview->isVisible());
}

}  // namespace

// Ten print jobs in a row on a machine without a printer, each from a new
// preview, by its keys and its button: each opens the print dialog with the
// report's own name for the month proposed (never the last file chosen) and
// writes its PDF there.
TEST_F(PreviewTest, TenPrintsInARowFromNewPreviewsEachAskAndWriteTheirOwnPdf)
{
    InstallRomanianQtTexts();
    TQuickRep::InstalledPrinters = [] { return QStringList(); };
    QString luna;
    TQuickRep::PdfFileName = [&](const TQuickRep& r) { return work->file(r.ReportTitle + u' ' + luna + ".pdf"); };
    TqrExemplu stat(&qPersoane);
    stat.ReportTitle = QStringLiteral("Stat de plata");
    TqrExemplu fluturasi(&qPersoane);
    fluturasi.ReportTitle = QStringLiteral("Fluturasi");
    const QStringList luni{QStringLiteral("Ianuarie 2012"), QStringLiteral("Februarie 2012"), QStringLiteral("Martie 2012"),
                           QStringLiteral("Aprilie 2012"), QStringLiteral("Mai 2012")};
    PrintDialogClerk clerk;
    for (int job = 0; job < 10; ++job) {
        SCOPED_TRACE(job);
        TqrExemplu& report = job % 2 ? fluturasi : stat;
        luna = luni[job / 2];
        const QString expected = work->file(report.ReportTitle + u' ' + luna + ".pdf");
        ShowAndAct(report, [&](TfQuenorPreview& p) {
            switch (job % 4) {
            case 0: QTest::keyClick(&p, Qt::Key_P); break;
            case 1: QTest::keyClick(&p, Qt::Key_L); break;
            case 2: QTest::keyClick(&p, Qt::Key_T); break;
            default: p.Tipareste->click(); break;
            }
        });
        ASSERT_EQ(clerk.dialogs.size(), job + 1) << "the print dialog did not open";
        EXPECT_EQ(clerk.dialogs.last().title, QStringLiteral("Tiparire"));
        EXPECT_EQ(clerk.dialogs.last().printer, QStringLiteral("Tiparire in fisier (PDF)"));
        EXPECT_EQ(clerk.dialogs.last().file, QDir::cleanPath(expected));
        EXPECT_EQ(pdfPages(expected), 3);
    }
    EXPECT_TRUE(clerk.questions.isEmpty()) << clerk.questions.join(u'|').toStdString();
    EXPECT_EQ(QDir(work->path()).entryList({QStringLiteral("*.pdf")}).size(), 10);
}

// The first print of a new account, whose home has no documents folder
// yet: the proposed file is written, not refused by the dialog.
TEST_F(PreviewTest, TheFirstPrintOfANewAccountIsWritten)
{
    InstallRomanianQtTexts();
    TQuickRep::InstalledPrinters = [] { return QStringList(); };
    const QString acasa = work->file(QStringLiteral("acasa"));
    ASSERT_TRUE(QDir().mkpath(acasa));
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    const bool aveaConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(acasa));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(acasa).filePath(QStringLiteral(".config"))));
    struct Inapoi {
        QByteArray home, config;
        bool aveaConfig;
        ~Inapoi()
        {
            qputenv("HOME", home);
            if (aveaConfig)
                qputenv("XDG_CONFIG_HOME", config);
            else
                qunsetenv("XDG_CONFIG_HOME");
        }
    } inapoi{home, config, aveaConfig};
    TqrExemplu report(&qPersoane);
    report.ReportTitle = QStringLiteral("Stat de plata");
    const QString pdf = QDir(acasa).filePath(QStringLiteral("Documents/Stat de plata.pdf"));
    PrintDialogClerk clerk;
    ShowAndAct(report, [](TfQuenorPreview& p) { QTest::keyClick(&p, Qt::Key_P); });
    ASSERT_EQ(clerk.dialogs.size(), 1);
    EXPECT_EQ(clerk.dialogs[0].file, pdf);
    EXPECT_TRUE(clerk.questions.isEmpty()) << clerk.questions.join(u'|').toStdString();
    EXPECT_EQ(pdfPages(pdf), 3);
}

// A print to a file that exists asks before it replaces it: No keeps the
// file as it was (and the dialog open, to choose another name or give up),
// Yes replaces it. A file typed in the dialog is not proposed again: the
// next print proposes the report's own name.
TEST_F(PreviewTest, APrintAsksBeforeItReplacesAFileAndNeverProposesTheLastFileTyped)
{
    InstallRomanianQtTexts();
    TQuickRep::InstalledPrinters = [] { return QStringList(); };
    const QString pdf = work->file(QStringLiteral("Lista de proba Ianuarie 2012.pdf"));
    TQuickRep::PdfFileName = [&](const TQuickRep&) { return pdf; };
    TqrExemplu report(&qPersoane);
    testsupport::WriteFile(pdf, "vechi");
    const QString question = QStringLiteral("%1 exista deja.\nDoriti sa-l suprascrieti?").arg(pdf);

    PrintDialogClerk clerk;
    clerk.answers << QMessageBox::No;
    ShowAndAct(report, [](TfQuenorPreview& p) { QTest::keyClick(&p, Qt::Key_P); });
    EXPECT_EQ(clerk.questions, QStringList{question});
    EXPECT_EQ(testsupport::ReadFile(pdf), QByteArray("vechi"));

    clerk.answers << QMessageBox::Yes;
    ShowAndAct(report, [](TfQuenorPreview& p) { QTest::keyClick(&p, Qt::Key_P); });
    EXPECT_EQ(clerk.questions, (QStringList{question, question}));
    EXPECT_EQ(pdfPages(pdf), 3);

    // Another name typed in the dialog: written there; the next print
    // proposes the report's own name again.
    const QString typed = work->file(QStringLiteral("altul.pdf"));
    clerk.typeFile = typed;
    ShowAndAct(report, [](TfQuenorPreview& p) { QTest::keyClick(&p, Qt::Key_P); });
    EXPECT_EQ(pdfPages(typed), 3);
    clerk.typeFile.clear();
    clerk.cancel = true;
    ShowAndAct(report, [](TfQuenorPreview& p) { QTest::keyClick(&p, Qt::Key_P); });
    ASSERT_EQ(clerk.dialogs.size(), 4);
    EXPECT_EQ(clerk.dialogs[3].file, QDir::cleanPath(pdf));

    // A file chosen in the printer setup is the next print's, at once; the
    // print after it asks again.
    clerk.cancel = false;
    const QString setup = work->file(QStringLiteral("din setari.pdf"));
    clerk.typeFile = setup;
    ShowAndAct(report, [](TfQuenorPreview& p) {
        QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
        // The preview has the keys again once the dialog is gone.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return p.isActiveWindow(); }));
        QTest::keyClick(&p, Qt::Key_P);
    });
    EXPECT_EQ(clerk.dialogs.size(), 5);
    EXPECT_EQ(pdfPages(setup), 3);
    clerk.typeFile.clear();
    clerk.cancel = true;
    ShowAndAct(report, [](TfQuenorPreview& p) { QTest::keyClick(&p, Qt::Key_P); });
    ASSERT_EQ(clerk.dialogs.size(), 6);
    EXPECT_EQ(clerk.dialogs[5].file, QDir::cleanPath(pdf));
}

// Cancelling the print dialog prints nothing, and the next print asks again.
TEST_F(PreviewTest, WithoutAPrinterACancelledDialogPrintsNothing)
{
    TQuickRep::InstalledPrinters = [] { return QStringList(); };
    const QString pdf = work->file(QStringLiteral("raport.pdf"));
    TQuickRep::PdfFileName = [&](const TQuickRep&) { return pdf; };
    int dialoguri = 0;
    TQuickRep::PrintDialogHook = [&](QPrinter& printer) {
        ++dialoguri;
        EXPECT_EQ(printer.outputFileName(), pdf);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        return false;
    };
    TqrExemplu report(&qPersoane);
    report.Print();
    report.Print();
    EXPECT_EQ(dialoguri, 2);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The file a report prints to without a printer: its title and month in the
// documents folder, in characters every file system takes.
TEST(PdfImplicit, TheReportsTitleAndMonthInTheDocumentsFolder)
{
    TQuickRep report(nullptr);
    report.Name = QStringLiteral("qrStat");
    report.ReportTitle = QStringLiteral("Stat de plata: sectia 1/2");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(TQuickRep::DefaultPdfFileName(report, QStringLiteral("Ianuarie 2012")),
              QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("Stat de plata_ sectia 1_2 Ianuarie 2012.pdf")));
    report.ReportTitle.clear();
    EXPECT_TRUE(TQuickRep::DefaultPdfFileName(report).endsWith(QStringLiteral("/qrStat.pdf")));
}

namespace {

// A program for the calculator: it writes the count of its arguments in
// `marker`, without a shell of ours around it.
void WriteFakeCalculator(const QString& path, const QString& marker)
{
    testsupport::WriteFile(path, QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// The marker's whole content once the program wrote it (waited for).
QByteArray Marker(const QString& marker)
{
    QByteArray text;
    testsupport::WaitUntil([&] {
        QFile f(marker);
        text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return text.endsWith('\n');
    });
    return text;
}

}  // namespace

TEST_F(PreviewTest, TheCalculatorIsTheProgramOfTheSettingStartedWithoutAShell)
{
    TqrExemplu report(&qPersoane);
    const QString script = work->file(QStringLiteral("calculator.sh"));
    const QString marker = work->file(QStringLiteral("pornit"));
    WriteFakeCalculator(script, marker);
    testsupport::WriteFile(work->file(QStringLiteral("app.ini")),
                           QStringLiteral("[Configurari]\r\nCalculator=%1\r\n").arg(script).toUtf8());
    MessageScript messages;
    Preview(report, [&](TfQuenorPreview& p) {
        p.al->Find(QStringLiteral("ACalculator"))->Execute();
        EXPECT_EQ(Marker(marker), QByteArray("0\n"));  // no arguments

        testsupport::WriteFile(work->file(QStringLiteral("app.ini")),
                               QByteArray("[Configurari]\r\nCalculator=nu-exista-calculator\r\n"));
        p.calculator->click();
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Calculatorul \"nu-exista-calculator\" nu a fost gasit.")});
    });
    QFile::remove(work->file(QStringLiteral("app.ini")));
}

// Without a setting, the desktop's calculator found on the PATH; none
// installed: the button says so.
TEST_F(PreviewTest, WithoutASettingTheDesktopsCalculatorOrAWordThatNoneIsInstalled)
{
    const QByteArray path = qgetenv("PATH");
    struct Refacere {
        QByteArray path;
        ~Refacere() { qputenv("PATH", path); }
    } refacere{path};
    QDir(work->path()).mkpath(QStringLiteral("bin"));
    qputenv("PATH", work->file(QStringLiteral("bin")).toUtf8());
    EXPECT_EQ(TfQuenorPreview::ProgramCalculator(), QString());
    TqrExemplu report(&qPersoane);
    MessageScript messages;
    Preview(report, [&](TfQuenorPreview& p) { p.calculator->click(); });
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Nu este instalat niciun calculator. Programul dorit se "
                                                           "poate da in app.ini, [Configurari] Calculator.")});

    const QString calc = work->file(QStringLiteral("bin/kcalc"));
    testsupport::WriteFile(calc, "#!/bin/sh\n");
    QFile::setPermissions(calc, QFile::permissions(calc) | QFileDevice::ExeOwner);
    EXPECT_EQ(TfQuenorPreview::ProgramCalculator(), calc);
}

class PreviewExportTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        qExport.Connection = &db;
        qExport.SQL.SetText(QStringLiteral(
            "select * from (values"
            " (1, 'Pop;escu', 'spune \"da\"', 1234.5::float8, 1234.5::numeric(10,2), date '2024-01-15', true, 'Ștefan'),"
            " (2, 'linie' || chr(10) || 'noua', 'tab' || chr(9) || 'aici', 2.25::float8, 3::numeric(10,2), null::date,"
            " false, 'x')) as t(id, nume, nota, ore, suma, data, activ, sef) where id <= :pana"));
        qExport.ParamByName(QStringLiteral("pana")).SetAsInteger(2);
        qExport.Open();
        qExport.FieldByName(QStringLiteral("nume")).DisplayLabel = QStringLiteral("Nume si prenume");
        report.DataSet = &qExport;
    }

    QString Elsewhere() const { return work->file(QStringLiteral("altundeva")); }

    TZQuery qExport{nullptr, QStringLiteral("qExport")};
    TQuickRep report{nullptr, QStringLiteral("qrExport")};
};

TEST_F(PreviewExportTest, TextAndCsvFilesHoldTheHeaderAndEveryRow)
{
    const QByteArray header = "id{Nume si prenume{nota{ore{suma{data{activ{sef{\r\n";
    struct Case {
        int filter;
        const char* extension;
        QChar separator;
        QByteArray rows;
    } cases[] = {
        // The line break and the tab of row 2 shown as "?" (and told).
        {1, ".txt", u'\t',
         "1{Pop;escu{\"spune \"\"da\"\"\"{1234,5{1234.5{15/1/2024{True{\xAAtefan{\r\n"
         "2{linie?noua{tab?aici{2,25{3{{False{x{\r\n"},
        {2, ".csv", u';',
         "1{\"Pop;escu\"{\"spune \"\"da\"\"\"{1234,5{1234.5{15/1/2024{True{\xAAtefan{\r\n"
         "2{linie?noua{tab?aici{2,25{3{{False{x{\r\n"},
    };
    const QString told = QStringLiteral("Exportul s-a incheiat cu success!\nCaracterele pe care fisierul nu le poate "
                                        "tine (de control sau care lipsesc din Windows-1250) au fost inlocuite cu \"?\" "
                                        "in:\nlinia 3, coloana Nume si prenume\nlinia 3, coloana nota");
    const QString original = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{true, work->file(QStringLiteral("lista")), c.filter};
        Export(report);
        QByteArray expected = header + c.rows;
        expected.replace('{', c.separator.toLatin1());
        EXPECT_EQ(testsupport::ReadFile(work->file(QStringLiteral("lista") + QLatin1String(c.extension))), expected);
        EXPECT_EQ(messages.Texts(), QStringList{told});
        EXPECT_EQ(QDir::currentPath(), original);
        EXPECT_TRUE(qExport.Eof());  // left after its last row
    }

    // No rows: the header alone. The export opens the closed dataset, whose
    // fields are new and show their names.
    qExport.Close();
    qExport.ParamByName(QStringLiteral("pana")).SetAsInteger(0);
    MessageScript messages;
    SaveDialogScript dialog(Elsewhere());
    dialog.answers << SaveDialogScript::Answer{true, work->file(QStringLiteral("gol")), 2};
    Export(report);
    EXPECT_EQ(testsupport::ReadFile(work->file(QStringLiteral("gol.csv"))),
              QByteArray(header).replace("Nume si prenume", "nume").replace('{', ';'));
}

TEST_F(PreviewExportTest, TheNameTakesTheTypesExtensionAndAnExistingFileIsReplacedOnlyOnYes)
{
    QDir(work->path()).mkpath(QStringLiteral("dosar.v1"));
    const QString original = QDir::currentPath();
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    } cases[] = {
        {"stat.txt", 2, "stat.csv"},
        {"raport", 1, "raport.txt"},
        {"dosar.v1/raport", 2, "dosar.v1/raport.csv"},
        {"lista.final.csv", 3, "lista.final.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{true, work->file(QString::fromUtf8(c.typed)), c.filter};
        Export(report);
        EXPECT_TRUE(QFile::exists(work->file(QString::fromUtf8(c.written))));
        EXPECT_EQ(QDir::currentPath(), original);
    }

    const QString target = work->file(QStringLiteral("stat.csv"));
    const QString question = QStringLiteral("Fisierul %1 exista!\nDoriti sa-l suprascrieti?").arg(target);
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        testsupport::WriteFile(target, "vechi");
        MessageScript messages;
        messages.Answer(answer);
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{true, work->file(QStringLiteral("stat.txt")), 2};
        Export(report);
        ASSERT_FALSE(messages.Log().empty());
        EXPECT_EQ(messages.Log().front().text, question);
        EXPECT_EQ(messages.Log().front().buttons, mbYes | mbNo);
        EXPECT_EQ(testsupport::ReadFile(target) == "vechi", answer == mrNo);
        // (Row 2's line break and tab are told after the success.)
        EXPECT_EQ(messages.Texts().value(1).startsWith(QStringLiteral("Exportul s-a incheiat cu success!")),
                  answer == mrYes);
        EXPECT_EQ(QDir::currentPath(), original);
    }
}

namespace {

// A reader of the CSV convention written here, apart from the writer: cells
// split at the separator outside quotes, a doubled quote inside quotes one
// quote, rows ended by CR LF outside quotes.
QList<QStringList> CitesteCsv(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row << cell;
            cell.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rows << (row << cell);
            row.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    return rows;
}

}  // namespace

TEST_F(PreviewExportTest, TextsASpreadsheetWouldRunAreWrittenAsTextAndNumbersStayNumbers)
{
    // Texts beginning with "=", "+", "-" or "@" get an apostrophe, which a
    // spreadsheet reads as text; a text that is a plain number ("-500",
    // "+1,5"), and the number fields, stay as they are. U+202E (a right-to-left override) and
    // U+200B (a zero-width space) are not in Windows-1250: shown as "?".
    qExport.Close();
    qExport.SQL.SetText(QString::fromUtf8(
        "select * from (values (1, '=HYPERLINK(\"http://x\";\"y\")', '-500', -1.5::float8, -2::numeric(10,2), "
        "'+1+1', '@SUM(A1)', 'a\u202Eb\u200Bc'), (2, '-x', '+1,5', 0::float8, 0::numeric(10,2), '=', 'ok', '')) "
        "as t(id, nume, nota, ore, suma, tel, cmd, sef)"));
    qExport.Open();
    for (int filter : {1, 2}) {
        const QChar separator = filter == 1 ? u'\t' : u';';
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{true, work->file(QStringLiteral("formule")), filter};
        Export(report);
        const QString file = work->file(filter == 1 ? QStringLiteral("formule.txt") : QStringLiteral("formule.csv"));
        const QList<QStringList> rows = CitesteCsv(DecodeText(testsupport::ReadFile(file), CodePage::Windows1250), separator);
        EXPECT_EQ(rows, (QList<QStringList>{
                            {"id", "nume", "nota", "ore", "suma", "tel", "cmd", "sef", ""},
                            {"1", "'=HYPERLINK(\"http://x\";\"y\")", "-500", "-1,5", "-2", "'+1+1", "'@SUM(A1)", "a?b?c", ""},
                            {"2", "'-x", "+1,5", "0", "0", "'=", "ok", "", ""}}))
            << filter;
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("Exportul s-a incheiat cu success!\nCaracterele pe care fisierul nu le "
                                             "poate tine (de control sau care lipsesc din Windows-1250) au fost "
                                             "inlocuite cu \"?\" in:\nlinia 2, coloana sef")})
            << filter;
    }
    // The workbook holds each of them as a shared string, never a formula.
    MessageScript messages;
    SaveDialogScript dialog(Elsewhere());
    dialog.answers << SaveDialogScript::Answer{true, work->file(QStringLiteral("formule")), 3};
    Export(report);
    const QString file = work->file(QStringLiteral("formule.xlsx"));
    const QString sheet = QString::fromUtf8(testsupport::ZipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(testsupport::ZipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
    for (const char* text : {"=HYPERLINK(", "+1+1", "@SUM(A1)", "-x"})
        EXPECT_TRUE(strings.contains(QLatin1String(text))) << text;
}

TEST_F(PreviewExportTest, TheWorkbookIsARealXlsxWithTheValues)
{
    MessageScript messages;
    SaveDialogScript dialog(Elsewhere());
    dialog.answers << SaveDialogScript::Answer{true, work->file(QStringLiteral("lista")), 3};
    Export(report);
    const QString file = work->file(QStringLiteral("lista.xlsx"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Exportul s-a incheiat cu success!")});
    const QString sheet = QString::fromUtf8(testsupport::ZipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(testsupport::ZipMember(file, QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    ASSERT_FALSE(testsupport::ZipMember(file, QStringLiteral("[Content_Types].xml")).isEmpty());
    for (const char* value : {"<v>1234.5</v>", "<v>2.25</v>", "<v>3</v>"})
        EXPECT_TRUE(sheet.contains(QLatin1String(value))) << value;
    // The date as a day number (15/1/2024) and the booleans as booleans.
    EXPECT_TRUE(sheet.contains(QLatin1String("<v>45306</v>")));
    EXPECT_TRUE(sheet.contains(QLatin1String("t=\"b\"")));
    for (const QString& text : {QStringLiteral("Nume si prenume"), QStringLiteral("Pop;escu"),
                                QStringLiteral("spune &quot;da&quot;"), QStringLiteral("Ștefan"), QStringLiteral("linie\nnoua")})
        EXPECT_TRUE(strings.contains(text) || strings.contains(QString(text).replace(QStringLiteral("&quot;"), QStringLiteral("\""))))
            << text.toStdString();
}

TEST_F(PreviewExportTest, FailuresAreToldAndTheWorkingDirectoryComesBackOnEveryPath)
{
    const QString original = QDir::currentPath();
    const QString missing = work->file(QStringLiteral("lipsa/lista"));
    {
        SCOPED_TRACE("workbook into a folder that does not exist");
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{true, missing, 3};
        Export(report);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Nu aveti Excel-ul instalat?!")});
        EXPECT_FALSE(QFile::exists(missing + QStringLiteral(".xlsx")));
        EXPECT_EQ(QDir::currentPath(), original);
    }
    {
        SCOPED_TRACE("text file into a folder that does not exist");
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{true, missing, 1};
        Preview(report, [&](TfQuenorPreview& p) {
            try {
                p.exportuClick();
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Cannot create file \"%1.txt\"").arg(missing)))
                    << e.Message.toStdString();
            }
        });
        EXPECT_TRUE(messages.Texts().isEmpty());  // no success after a failure
        EXPECT_EQ(QDir::currentPath(), original);
    }
    {
        SCOPED_TRACE("the dialog cancelled");
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        dialog.answers << SaveDialogScript::Answer{false, work->file(QStringLiteral("x")), 1};
        Export(report);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_TRUE(messages.Texts().isEmpty());
        EXPECT_FALSE(QFile::exists(work->file(QStringLiteral("x.txt"))));
        EXPECT_EQ(QDir::currentPath(), original);
    }
    {
        SCOPED_TRACE("a report without a dataset has no export");
        TQuickRep bare(nullptr, QStringLiteral("qrFaraDate"));
        MessageScript messages;
        SaveDialogScript dialog(Elsewhere());
        Export(bare);
        EXPECT_EQ(dialog.shown, 0);
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}
