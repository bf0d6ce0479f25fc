/*
 * Prints pages described by an XML layout, filling them from the queries of DataModule. PrintPage
 * loads the layout, takes its first child marked implicit and passes each field to LayOutField,
 * which reads columns or works out formulas and adds text items to page_; Paint then sends page_
 * to the printer as one job. Problems gather in errors_, and a page counts as whole when that list
 * is empty. Sources and formula variables last for one page, while font_ and the printer carry
 * over from page to page. PrintPerRow repeats this for each row and reports the problems together
 * at the end.
 */
#include "components/uFacturieru.h"

#include "platform/db/Field.h"
#include "platform/db/ZReadOnlyQuery.h"
#include "platform/files/XmlDocument.h"
#include "platform/report/QRPage.h"
#include "platform/report/QuickRep.h"
#include "platform/ui/Dialogs.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

namespace {

const QString kFactNotWhole = QStringLiteral("Documentul nu este tiparit in intregime");

// Case and outer blanks do not matter, so " DA " is true; other text, the empty one included, is
// false.
bool factIsTrue(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("da") ||
           t == QLatin1String("yes");
}

// A column's value as a formula computes with it: typed, nothing as nothing.
TDbValue factFieldValue(const TField& field)
{
    if (field.IsNull())
        return {};
    switch (DbValueKindOf(field)) {
    case TDbValue::Bool: return TDbValue::OfBool(field.AsBoolean());
    case TDbValue::Int: return TDbValue::OfInt(field.AsLargeInt());
    case TDbValue::Float: return TDbValue::OfFloat(field.AsFloat());
    case TDbValue::Date: return TDbValue::OfDate(field.AsDate());
    case TDbValue::DateTime: return TDbValue::OfDateTime(field.AsDateTime());
    default: return TDbValue::OfString(field.AsString());
    }
}

// Does not return without a field: a closed query and an unknown column each raise with their own
// message.
TField& factColumnOf(TZReadOnlyQuery& query, const QString& column)
{
    if (!query.Active())
        throw Exception(QStringLiteral("Sursa de date %1 nu este deschisa").arg(query.Name));
    TField* field = query.FindField(column);
    if (!field)
        throw Exception(QStringLiteral("Campul %1 nu exista in %2.").arg(column, query.Name));
    return *field;
}

// One placeholder of a formula: its delimiters and names.
struct FactPlaceholder {
    qsizetype open = -1;
    qsizetype close = -1;
    QString source;
    QString column;
};

// The first placeholder between two of delimiter; raises for one that is
// not closed or has no dot (which no formula could mean).
FactPlaceholder factFindPlaceholder(const QString& text, QChar delimiter)
{
    // The caller has already found the delimiter in the text. For "`q.suma`*2" open is 0, the dot
    // 2 and close 7, giving source "q" and column "suma". The first dot divides the two names.
    FactPlaceholder p;
    p.open = text.indexOf(delimiter);
    p.close = text.indexOf(delimiter, p.open + 1);
    const qsizetype dot = text.indexOf(u'.', p.open + 1);
    if (p.close < 0)
        throw EExpressionError(QStringLiteral("lipseste %1 de inchidere pentru %1 de la pozitia %2").arg(delimiter).arg(p.open + 1));
    // A dot after the closing mark belongs to the rest of the formula, as in "`abc`+1.5", and does
    // not count.
    if (dot < 0 || dot > p.close)
        throw EExpressionError(QStringLiteral("intre %1 si %1 trebuie scrise sursa si coloana despartite de punct: %2")
                                   .arg(delimiter)
                                   .arg(text.mid(p.open, p.close - p.open + 1)));
    p.source = text.mid(p.open + 1, dot - p.open - 1);
    p.column = text.mid(dot + 1, p.close - dot - 1);
    return p;
}

}  // namespace

// ---- data sources --------------------------------------------------------------

void TLayoutSources::Rebuild(const TComponent* module)
{
    // The list holds plain pointers to the module's queries and owns none of them, so it is filled
    // again for every page.
    queries_.clear();
    if (!module)
        return;
    for (TComponent* c : module->ComponentList())
        if (auto* query = dynamic_cast<TZReadOnlyQuery*>(c))
            queries_.push_back(query);
}

TZReadOnlyQuery* TLayoutSources::Find(const QString& name) const
{
    // Names are compared exactly, case included.
    for (TZReadOnlyQuery* query : queries_)
        if (query->Name == name)
            return query;
    return nullptr;
}

// ---- formulas ---------------------------------------------------------------------

TLayoutFormulas::TLayoutFormulas(const TLayoutSources& sources) : sources_(sources) {}

QString TLayoutFormulas::InvalidFormulaText(const QString& expanded)
{
    return QStringLiteral(" Formula << ") + expanded + QStringLiteral(" >> este grestita !!");
}

// Works in steps: placeholders become bound marks, the readable form is built for messages,
// variables are declared, then the formula is compiled and computed. A formula that is badly
// written comes back with Valid false and an Error; one that compiles but cannot be computed
// raises.
TFormulaOutcome TLayoutFormulas::WorkOut(const QString& formula)
{
    TFormulaOutcome outcome;
    std::vector<TFormulaBinding> bindings;
    QString text = formula;
    QString syntaxError;
    // Each placeholder becomes a mark bound to its value, so that nothing a
    // column holds is ever read as formula text.
    try {
        for (;;) {
            // Placeholders for one value (between backquotes) are all replaced before those for a
            // whole column (between tildes). Each turn removes one pair, so the loop ends.
            const QChar delimiter = text.contains(u'`') ? u'`' : text.contains(u'~') ? u'~' : QChar();
            if (delimiter.isNull())
                break;
            if (int(bindings.size()) >= TFormula::MaxBindings)
                throw EExpressionError(QStringLiteral("prea multe valori in formula"));
            const FactPlaceholder p = factFindPlaceholder(text, delimiter);
            TFormulaBinding binding;
            binding.source = p.source + u'.' + p.column;
            TZReadOnlyQuery* query = sources_.Find(p.source);
            if (!query) {
                // An unknown source does not fail the formula; its place is taken by a text saying
                // so.
                binding.values.push_back(TDbValue::OfString(p.source + QStringLiteral(" nu exista")));
            } else if (delimiter == u'`') {
                binding.values.push_back(factFieldValue(factColumnOf(*query, p.column)));
            } else {
                binding.list = true;
                TField& field = factColumnOf(*query, p.column);
                // A list takes the column from every row and leaves the query at its end.
                for (query->First(); !query->Eof(); query->Next())
                    binding.values.push_back(factFieldValue(field));
            }
            // The mark carries the index the binding is about to get, so the text has to be
            // replaced before push_back.
            text.replace(p.open, p.close - p.open + 1, TFormula::BoundMark(int(bindings.size())));
            bindings.push_back(std::move(binding));
        }
    } catch (const EExpressionError& e) {
        // Only malformed placeholders and too many values stop here; the plain exceptions of
        // factColumnOf pass on to PrintPage.
        syntaxError = e.Message;
    }

    // Puts the values' text back in place of the marks, for messages only. It has to come before
    // the bindings are moved into the compiled formula. After a syntax error, placeholders not yet
    // reached appear as they were written.
    for (QChar c : text) {
        const int index = TFormula::BoundIndex(c);
        outcome.Expanded += index >= 0 && size_t(index) < bindings.size() ? bindings[size_t(index)].Text() : QString(c);
    }
    // Every "$" followed by letters or "_" names a variable of the page.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'$')
            continue;
        qsizetype j = i + 1;
        // "$suma+2" declares "suma"; a "$" with no letter or "_" after it declares nothing.
        while (j < text.size() && ((text[j] >= u'a' && text[j] <= u'z') || (text[j] >= u'A' && text[j] <= u'Z') ||
                                   text[j] == u'_'))
            ++j;
        if (j > i + 1)
            variables_.Declare(text.mid(i + 1, j - i - 1));
    }

    if (!syntaxError.isEmpty()) {
        outcome.Error = syntaxError;
        return outcome;
    }
    std::unique_ptr<TFormula> compiled;
    try {
        compiled = std::make_unique<TFormula>(text, std::move(bindings));
    } catch (const EExpressionError& e) {
        outcome.Error = e.Message;
        return outcome;
    }
    outcome.Valid = true;
    try {
        outcome.Text = compiled->ComputeStr(variables_);
    } catch (const EFormulaError& e) {
        // PrintPage catches this and ends the layout at this field, whereas an invalid formula is
        // drawn as an error text and the layout goes on.
        throw Exception(QStringLiteral("Formula << %1 >>: %2").arg(outcome.Expanded, e.Message));
    }
    return outcome;
}

// ---- the printer --------------------------------------------------------------------

bool ShowPrintDialog(QPrinter& printer)
{
    if (TQuickRep::PrintDialogHook)
        return TQuickRep::PrintDialogHook(printer);
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

// What one call of PrintPage works with. A new one for each page means that formula variables do
// not carry over to the next.
struct TFacturieru::Run {
    TLayoutSources sources;
    std::unique_ptr<TLayoutFormulas> formulas;
    bool tellUser = true;
};

TFacturieru::TFacturieru(TComponent* owner, const QString& name) : TComponent(owner, name)
{
    MapReportFonts();
    font_ = QFont(QStringLiteral("Arial"));
    // Tenths of a millimetre turned into points, at 254 and 72 to the inch: 37 becomes about 10.5
    // points.
    font_.setPointSizeF(37 * 72.0 / 254.0);
}

TFacturieru::~TFacturieru() = default;

QPrinter& TFacturieru::Printer()
{
    // Created on first use and then kept, so choices made in the print dialog hold for later pages
    // too.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// Accepts a decimal comma or point and cuts the fraction off: "10" gives 37 and "11,5" gives 43
// (from 43.125). Text that is not a number raises.
int TFacturieru::CharHeight(const QString& marimefont)
{
    bool ok = false;
    const double size = QString(marimefont.trimmed()).replace(u',', u'.').toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' nu este o marime de font").arg(marimefont));
    return int(std::trunc(size * 3.75));
}

bool TFacturieru::Print() { return PrintPage(true); }

QList<int> TFacturieru::PrintPerRow(TDataSet& rows)
{
    QList<int> failed;
    QStringList problems;
    int number = 0;
    bool noLayout = false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++number;
        // Rows after a missing layout, or after the first failure with StopOnFailure, are not
        // printed but still count as failed.
        if (noLayout || (StopOnFailure && !failed.isEmpty())) {
            failed << number;
            continue;
        }
        // A page may walk the rows' own query (a repeated field, a list):
        // the next page still starts from the next row.
        const TBookmark here = rows.GetBookmark();
        // Messages are held back here and shown once after the last row.
        const bool whole = PrintPage(false);
        if (rows.BookmarkValid(here))
            rows.GotoBookmark(here);
        if (whole)
            continue;
        failed << number;
        // A missing layout is known by an empty page and a single error with this beginning, so
        // the text must stay the same as the one PrintPage tells.
        noLayout = page_.Items.empty() && errors_.size() == 1 && errors_.front().startsWith(QStringLiteral("Nu exista fisierul "));
        for (QString e : errors_) {
            // The final message opens with this sentence itself, so it is cut from each error
            // along with its line break.
            if (e.startsWith(kFactNotWhole + u'\n'))
                e.remove(0, kFactNotWhole.size() + 1);
            // The same problem on many rows is listed once.
            if (!problems.contains(e))
                problems << e;
        }
    }
    if (noLayout) {
        ShowMessage(problems.front());
    } else if (!failed.isEmpty()) {
        QStringList pages;
        for (int n : failed)
            pages << QString::number(n);
        ShowMessage(kFactNotWhole + QStringLiteral("\nPagini netiparite in intregime: ") + pages.join(QStringLiteral(", ")) +
                    u'\n' + problems.join(u'\n'));
    }
    return failed;
}

bool TFacturieru::PrintPage(bool tellUser)
{
    errors_.clear();
    // Cleared before anything can fail, so that PrintPerRow never finds items of the page before.
    page_ = TQRPage();
    page_.Number = 1;
    Run run;
    run.tellUser = tellUser;

    // Asked before the page size is read below, because the choice can change the printable area.
    if (ShowPrinterDialog)
        ShowPrintDialog(Printer());  // printing goes on whatever the answer
    run.sources.Rebuild(DataModule);

    TXMLDocument layout;
    try {
        layout.LoadFromFile(XMLDataFile);
        // A document that loads without becoming active takes the same way out as one that cannot
        // be read.
        if (!layout.Active())
            throw Exception(QString());
    } catch (const Exception&) {
        Tell(run, QStringLiteral("Nu exista fisierul ") + XMLDataFile);
        return false;
    }
    page_.Size = Printer().pageLayout().paintRect(QPageLayout::Millimeter).size();
    run.formulas = std::make_unique<TLayoutFormulas>(run.sources);

    XmlNode chosen;
    // The first marked child wins. With none marked nothing is laid out, but the page is still
    // painted and OnPage still called.
    for (const XmlNode& child : layout.DocumentElement().ChildNodes())
        if (child.HasAttribute(QStringLiteral("implicit")) && factIsTrue(child.Attribute(QStringLiteral("implicit")))) {
            chosen = child;
            break;
        }
    if (chosen) {
        try {
            for (const XmlNode& group : chosen.ChildNodes())
                for (const XmlNode& field : group.ChildNodes())
                    LayOutField(run, field);
        } catch (const std::exception& e) {
            // The page is printed with what was laid out before.
            Tell(run, kFactNotWhole + u'\n' + ErrorMessage(e));
        }
    }

    try {
        Paint();
    } catch (const Exception& e) {
        Tell(run, e.Message);
    }
    // Called even when painting failed, with false as its second argument, but not when the layout
    // could not be loaded.
    if (OnPage)
        OnPage(page_, errors_.isEmpty());
    return errors_.isEmpty();
}

namespace {

// A whole number of millimetres the element must have.
int factRequiredMm(const XmlNode& element, const QString& attribute)
{
    bool ok = false;
    const int value = element.Attribute(attribute).trimmed().toInt(&ok);
    // Tested before ok, so that a missing attribute is reported as missing and not as a bad
    // number. "12.5" and an empty value are refused by the next test.
    if (!element.HasAttribute(attribute))
        throw Exception(QStringLiteral("Elementul <%1> nu are atributul %2").arg(element.NodeName(), attribute));
    if (!ok)
        throw Exception(QStringLiteral("Elementul <%1>: %2=\"%3\" nu este un numar intreg de milimetri")
                            .arg(element.NodeName(), attribute, element.Attribute(attribute)));
    return value;
}

// Only a missing attribute raises; an empty one is returned as it is.
QString factRequired(const XmlNode& element, const QString& attribute)
{
    if (!element.HasAttribute(attribute))
        throw Exception(QStringLiteral("Elementul <%1> nu are atributul %2").arg(element.NodeName(), attribute));
    return element.Attribute(attribute);
}

bool factPresent(const XmlNode& element, const QString& attribute)
{
    return !element.Attribute(attribute).trimmed().isEmpty();
}

}  // namespace

// Fields whose tip is neither static nor repetitiv are passed over. One field may draw a column, a
// text and a formula, in that order and starting from the same box.
void TFacturieru::LayOutField(Run& run, const XmlNode& field)
{
    const QString tip = field.Attribute(QStringLiteral("tip")).toLower();
    const bool repeated = tip == QLatin1String("repetitiv");
    if (tip != QLatin1String("static") && !repeated)
        return;
    const bool dataField = factPresent(field, QStringLiteral("db")) && factPresent(field, QStringLiteral("campdb"));
    // A repeated column needs its step.
    const bool noStep = repeated && dataField && !factPresent(field, QStringLiteral("latime"));

    QRectF box;
    // A repeated column without latime is not drawn and needs no position, but its font settings
    // below still apply, since font_ stays in force for the fields that follow.
    if (!noStep) {
        const int x = factRequiredMm(field, QStringLiteral("pozx"));
        const int y = factRequiredMm(field, QStringLiteral("pozy"));
        box = QRectF(x, y, factRequiredMm(field, QStringLiteral("lungime")), factRequiredMm(field, QStringLiteral("latime")));
    }
    if (factPresent(field, QStringLiteral("font")))
        font_.setFamily(field.Attribute(QStringLiteral("font")).trimmed());
    if (factPresent(field, QStringLiteral("marimefont")))
        font_.setPointSizeF(CharHeight(field.Attribute(QStringLiteral("marimefont"))) * 72.0 / 254.0);
    if (noStep)
        return;

    if (dataField) {
        TZReadOnlyQuery* query = run.sources.Find(field.Attribute(QStringLiteral("db")).trimmed());
        // An unknown source ends the field without a message, its text and formula included.
        if (!query)
            return;
        const QString column = field.Attribute(QStringLiteral("campdb")).trimmed();
        if (!repeated) {
            TField* f = query->Active() ? query->FindField(column) : nullptr;
            // A closed query raises and so ends the layout, while a missing column of a single
            // value is only told and the field goes on. For a repeated column both raise.
            if (!query->Active())
                throw Exception(QStringLiteral("Sursa de date %1 nu este deschisa").arg(query->Name));
            if (f) {
                DrawText(field, box, f->AsString());
            } else {
                Tell(run, QStringLiteral("Campul ") + column + QStringLiteral(" nu exista."));
            }
        } else {
            TField& f = factColumnOf(*query, column);
            for (query->First(); !query->Eof(); query->Next()) {
                DrawText(field, box, f.AsString());
                // The box's height is the step between rows: with y 50 and latime 5, three rows
                // stand at 50, 55 and 60. A text or formula of the same field then starts at 65.
                box.translate(0, box.height());
            }
        }
    }
    if (factPresent(field, QStringLiteral("text")))
        DrawText(field, box, field.Attribute(QStringLiteral("text")));
    if (factPresent(field, QStringLiteral("formula"))) {
        const TFormulaOutcome outcome = run.formulas->WorkOut(field.Attribute(QStringLiteral("formula")));
        if (outcome.Valid) {
            DrawText(field, box, outcome.Text);
        } else {
            const QString drawn = TLayoutFormulas::InvalidFormulaText(outcome.Expanded);
            DrawText(field, box, drawn);
            // Telling the error also makes the page count as not whole, although the field was
            // drawn.
            Tell(run, drawn + QStringLiteral(": ") + outcome.Error);
        }
    }
}

void TFacturieru::Tell(const Run& run, const QString& message)
{
    // Recorded even when the user is not told, because the result of PrintPage is read from this
    // list.
    errors_ << message;
    if (run.tellUser)
        ShowMessage(message);
}

// Nothing reaches the printer here: the text is wrapped to the box's width and added to page_ with
// the font in force now. "stanga" aligns left and "centru" centres; other values, the empty one
// included, align right.
void TFacturieru::DrawText(const XmlNode& field, const QRectF& box, const QString& text)
{
    const QString horizontal = factRequired(field, QStringLiteral("aliniereorizontala")).trimmed().toLower();
    factRequired(field, QStringLiteral("aliniereverticala"));  // laid out from the top whatever it says
    TQRPageItem item;
    item.Kind = TQRItemKind::Text;
    item.Rect = box;
    item.Name = field.NodeName();
    item.Font = font_;
    item.Alignment = horizontal == QLatin1String("stanga")  ? taLeftJustify
                     : horizontal == QLatin1String("centru") ? taCenter
                                                             : taRightJustify;
    item.LineSpacing = qrmeasure::LineSpacing(font_);
    // Lines that do not fit run past the box's lower edge.
    item.Text = qrmeasure::WrapText(font_, text, box.width()).join(u'\n');
    page_.Items.push_back(item);
}

void TFacturieru::Paint()
{
    QPrinter& printer = Printer();
    printer.setDocName(QStringLiteral("Facturierul"));
    // Places are measured from the corner of the printable area.
    printer.setFullPage(false);
    QPainter painter;
    // Each begin and end pair is one print job, so PrintPerRow sends a job for every row it
    // prints.
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Tiparirea nu poate incepe pe imprimanta \"%1\"")
                            .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    // Items are placed in millimetres; the last argument is dots per millimetre, about 23.6 at 600
    // dots per inch.
    PaintQRPage(painter, page_, printer.resolution() / 25.4);
    painter.end();
}
