/*
 * Loads the receipt description, takes the first child of its root marked implicit, and turns the
 * formulas of that child's line elements into texts drawn from the module's queries. With a
 * receipt file named, the texts are collected, written through the function held by ScriitorBon
 * and passed to the program in one run; with a blank name the program runs once for each text as
 * it is made. ScriitorBon must therefore be set before a receipt with a file is printed. Print
 * blocks until the program ends, and the process's current folder is switched for that time.
 */
#include "components/uCasieru.h"

#include "components/uFacturieru.h"
#include "components/uMorvikRedirect.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/files/XmlDocument.h"
#include "platform/sys/System.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

const QString kCasNotWhole = QStringLiteral("Documentul nu este tiparit in intregime");

bool casIsTrue(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("da") ||
           t == QLatin1String("yes");
}

// Raises only when the attribute is absent; a blank one passes, which is how a blank fisier_bon
// reaches Print and selects one run per line.
QString casRequired(const XmlNode& element, const QString& attribute)
{
    if (!element.HasAttribute(attribute))
        throw Exception(QStringLiteral("Elementul <%1> nu are atributul %2").arg(element.NodeName(), attribute));
    return element.Attribute(attribute);
}

// The arguments with the first stand-in, wherever it is, replaced by value.
QStringList casSubstitute(QStringList arguments, const QString& mark, const QString& value)
{
    // The command was split before this step, so a value with blanks stays one argument: "-t %p"
    // with "Total 5" gives the two arguments "-t" and "Total 5".
    for (QString& a : arguments) {
        const qsizetype at = a.indexOf(mark);
        if (at >= 0) {
            a.replace(at, mark.size(), value);
            break;
        }
    }
    return arguments;
}

// The program's current folder for the length of one receipt.
class CasFolderScope {
public:
    CasFolderScope() : previous_(QDir::currentPath()) {}
    ~CasFolderScope() { Restore(); }
    void Enter(const QString& folder)
    {
        // The current folder stays when the temporary one is missing.
        if (QDir(folder).exists() && QDir::setCurrent(folder))
            changed_ = true;
    }
    void Restore()
    {
        // The flag makes a second call do nothing, so the error path can restore early and the
        // destructor can still call this.
        if (changed_)
            QDir::setCurrent(previous_);
        changed_ = false;
    }

private:
    QString previous_;
    bool changed_ = false;
};

// Runs the program to its end. False when it could not start (the runner
// has told the user); raises when it ends badly or does not end in time.
bool casRunToEnd(const QString& program, const QStringList& arguments, int pauses, bool letMessagesRun)
{
    TMorvikRedirect runner;
    if (!runner.StartProcess(program, arguments))
        return false;
    // The limit counts sleeps, not clock time: 3001 pauses of 100 ms are about 300 s, plus
    // whatever the handled messages take.
    for (int paused = 0; runner.IsAlive(); ++paused) {
        if (paused >= pauses) {
            runner.StopProcess();
            throw Exception(QStringLiteral("Programul %1 nu s-a terminat in timp util").arg(program));
        }
        // Handled messages can run other handlers of the program. Print allows this only for the
        // receipt file, when the last formula has been worked out and the queries are no longer
        // being walked.
        if (letMessagesRun)
            TApplication::ProcessMessages();
        QThread::msleep(100);
    }
    const int code = runner.ExitCode();
    if (code != 0)
        throw Exception(code < 0 ? QStringLiteral("Programul %1 s-a oprit anormal").arg(program)
                                 : QStringLiteral("Programul %1 s-a terminat cu codul %2").arg(program).arg(code));
    return true;
}

}  // namespace

ScriereBon& ScriitorBon()
{
    // Built at the first call, so it can be set during start-up whatever the order of static
    // initialisation; it stays empty until then.
    static ScriereBon scriitor;
    return scriitor;
}

TCasieru::TCasieru(TComponent* owner, const QString& name) : TComponent(owner, name) {}

TCasieru::~TCasieru() = default;

bool TCasieru::Print()
{
    // Emptied before anything can fail, so that Lines() does not show the previous receipt after
    // an early return.
    lines_.clear();
    TLayoutSources sources;
    sources.Rebuild(DataModule);

    TXMLDocument description;
    try {
        description.LoadFromFile(XMLDataFile);
        if (!description.Active())
            throw Exception(QString());
    } catch (const Exception&) {
        ShowMessage(QStringLiteral("Nu exista fisierul ") + XMLDataFile);
        return false;
    }
    TLayoutFormulas formulas(sources);
    XmlNode receipt;
    for (const XmlNode& child : description.DocumentElement().ChildNodes())
        if (casIsTrue(child.Attribute(QStringLiteral("implicit")))) {
            receipt = child;
            break;
        }
    if (!receipt)
        return true;

    // Falls only for an invalid formula: its text is left out, the remaining lines are still
    // handed over, and Print returns false at the end.
    bool whole = true;
    CasFolderScope folder;
    try {
        const QString receiptFile = casRequired(receipt, QStringLiteral("fisier_bon")).trimmed();
        const QString program = casRequired(receipt, QStringLiteral("fisier_apelat")).trimmed();
        const QStringList arguments = QProcess::splitCommand(casRequired(receipt, QStringLiteral("parametrii")));
        if (!QFileInfo(program).isAbsolute())
            throw Exception(QStringLiteral("Programul de tiparire trebuie dat cu calea completa: ") + program);
        // The program finds the receipt file by its bare name.
        folder.Enter(TempFolder());

        for (const XmlNode& line : receipt.ChildNodes()) {
            const QString formula = line.Attribute(QStringLiteral("formula"));
            if (formula.trimmed().isEmpty())
                continue;
            const bool repeated = casIsTrue(casRequired(line, QStringLiteral("repetitiv")));
            // Every repeated line starts again from the first row, since an earlier one may have
            // left the queries further on.
            if (repeated)
                for (TZReadOnlyQuery* q : sources.Queries())
                    if (q->Active())
                        q->First();
            for (;;) {
                const TFormulaOutcome outcome = formulas.WorkOut(formula);
                if (!outcome.Valid) {
                    whole = false;
                    ShowMessage(TLayoutFormulas::InvalidFormulaText(outcome.Expanded));
                } else {
                    lines_ << outcome.Text;
                    if (receiptFile.isEmpty() &&
                        !casRunToEnd(program, casSubstitute(arguments, QStringLiteral("%p"), outcome.Text), WaitPauses, false))
                        return false;
                }
                if (!repeated)
                    break;
                // The rows go on together; the first source at its end ends the line.
                bool atEnd = false;
                // Active queries step in parallel: with one of 3 rows and one of 5, the line is
                // made 3 times.
                for (TZReadOnlyQuery* q : sources.Queries()) {
                    if (!q->Active())
                        continue;
                    q->Next();
                    if (q->Eof()) {
                        atEnd = true;
                        break;
                    }
                }
                if (atEnd)
                    break;
            }
        }

        if (!receiptFile.isEmpty()) {
            if (!ScriitorBon())
                throw Exception(QStringLiteral("Fisierul %1 nu poate fi scris: nu este ales scriitorul lui").arg(receiptFile));
            // The writer gets the full path in the current folder and the program the bare name,
            // so the folder must not change between the two calls.
            ScriitorBon()(QDir::current().filePath(receiptFile), lines_);
            if (!casRunToEnd(program, casSubstitute(arguments, QStringLiteral("%f"), receiptFile), WaitPauses, true))
                return false;
        }
    } catch (const std::exception& e) {
        // Restored before the message, since the current folder belongs to the whole process and
        // other code may run while the dialog is open.
        folder.Restore();
        ShowMessage(kCasNotWhole + u'\n' + ErrorMessage(e));
        return false;
    }
    return whole;
}
