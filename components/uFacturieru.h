#pragma once
// The XML-layout printer of the pre-printed payslips: one page whose places,
// fonts and contents come from a layout document, whose data come from the
// read-only queries of a data module, and whose computed values come from
// formulas (uFormula.h).
//
// The page is laid out into the report engine's page items (QRPage.h), in
// millimetres from the corner of the printer's printable area, and then
// painted onto the printer; tests read LastPage().
//
// The layout: a root; layout elements under it (the first with
// implicit="true" is printed); groups under that; fields under the groups
// with tip ("static"/"repetitiv"), pozx, pozy, lungime, latime (whole mm),
// font, marimefont, db + campdb (a column of a data source), text, formula,
// aliniereorizontala, aliniereverticala.
//
// Formulas may hold, besides the evaluator's syntax:
//   `query.column`  the column's value in the query's current row;
//   ~query.column~  its values in all rows, as a list (for SUM, MAX, ...);
//   $name           a variable shared by the formulas of one page.
// Column values enter the formula as bound values, never as formula text.
#include "components/uFormula.h"
#include "platform/core/Component.h"
#include "platform/report/QRPage.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QRectF;
class TDataSet;
class XmlNode;
class TZReadOnlyQuery;

// The data sources of a layout: the read-only queries of a data module, in
// the module's component order (other datasets are not seen). A layout names
// them by Name, exactly and with case; the first match wins.
class TLayoutSources {
public:
    // Empty for no module.
    void Rebuild(const TComponent* module);
    TZReadOnlyQuery* Find(const QString& name) const;
    const std::vector<TZReadOnlyQuery*>& Queries() const { return queries_; }

private:
    std::vector<TZReadOnlyQuery*> queries_;
};

// A formula worked out.
struct TFormulaOutcome {
    // Passed the syntax check; when not, Text is empty and Error says why.
    bool Valid = false;
    // The formula after its placeholders, the values written in as text
    // (what the user is shown of a formula that fails the check).
    QString Expanded;
    // The result as text.
    QString Text;
    QString Error;
};

// The formulas of one page (or one receipt): the placeholders are read from
// the sources, the variables are shared by all of them, in order of first
// appearance.
class TLayoutFormulas {
public:
    explicit TLayoutFormulas(const TLayoutSources& sources);

    // Expands the placeholders, collects the variables, checks the formula
    // and computes it, keeping the variables it set. A formula that fails
    // the check gives Valid false. Raises Exception, with a message saying
    // what went wrong, for a column that does not exist and for an error
    // while computing.
    TFormulaOutcome WorkOut(const QString& formula);

    const TFormulaVariables& Variables() const { return variables_; }
    TFormulaVariables& Variables() { return variables_; }

    // What is written in place of a formula that fails the check.
    static QString InvalidFormulaText(const QString& expanded);

private:
    const TLayoutSources& sources_;
    TFormulaVariables variables_;
};

class TFacturieru : public TComponent {
public:
    explicit TFacturieru(TComponent* owner = nullptr, const QString& name = QString());
    ~TFacturieru() override;

    // Shows the print dialog before printing (printing goes on whatever the
    // user answers, as it always did).
    bool ShowPrinterDialog = false;
    // Path of the layout document.
    QString XMLDataFile;
    // The module whose read-only queries supply the data; none for no data.
    TComponent* DataModule = nullptr;

    // Prints one page from the layout, as one print job titled
    // "Facturierul". True only when the page was printed whole: false when
    // the layout could not be loaded, a field or formula failed, or the
    // printer could not start. The user is told as the page is printed;
    // Errors() lists what went wrong.
    bool Print();

    // Prints one page for every row of rows, from the first (the payslips:
    // rows is a query of DataModule moved row by row). The failures are
    // collected and told once at the end; the result holds the 1-based
    // numbers of the rows whose page failed (empty when all printed whole).
    // With StopOnFailure the first page that fails ends the printing: it and
    // every row after it count as failed and the message names them.
    QList<int> PrintPerRow(TDataSet& rows);
    bool StopOnFailure = false;

    // After every page, printed whole or not (progress, tests).
    std::function<void(const TQRPage& page, bool whole)> OnPage;

    // What went wrong on the last page, in order (empty when it printed whole).
    const QStringList& Errors() const { return errors_; }
    // The last page as laid out (its items in mm from the printable area's
    // corner); also what was printed of a page that failed part way.
    const TQRPage& LastPage() const { return page_; }

    // The printer, kept from one page to the next (tests point it at a PDF file).
    QPrinter& Printer();

    // Character height in tenths of a millimetre for a marimefont text:
    // 3.75 times the number, cut toward zero (10 gives 37). Raises
    // EConvertError for a text that is no number.
    static int CharHeight(const QString& marimefont);

private:
    struct Run;
    bool PrintPage(bool tellUser);
    void LayOutField(Run& run, const XmlNode& field);
    // Records what went wrong, and shows it at once unless the run tells
    // its failures at the end.
    void Tell(const Run& run, const QString& message);
    void DrawText(const XmlNode& field, const QRectF& box, const QString& text);
    void Paint();

    QFont font_;  // face and height carry over from page to page
    QStringList errors_;
    TQRPage page_;
    std::unique_ptr<QPrinter> printer_;
};

// The standard print dialog on a printer, or the test hook of the report
// engine (TQuickRep::PrintDialogHook) when one is set; false when cancelled.
bool ShowPrintDialog(QPrinter& printer);
