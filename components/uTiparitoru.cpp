/*
 * Prints one page of short texts placed by an XML description. Print reads the font and title from
 * the root, turns the elements into items in page_, then paints that page in one go onto the
 * QPrinter. Errors before the elements, and a printer that will not start, reach the caller as
 * exceptions; an error in an element is shown to the user and the shortened page still goes out.
 * Configure opens the same description in a modal form.
 */
#include "components/uTiparitoru.h"

#include "components/uCulegereRanduri.h"
#include "components/uFacturieru.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/files/XmlDocument.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

const QString kTipNotWhole = QStringLiteral("Documentul nu este tiparit in intregime");

QString tipRequired(const XmlNode& element, const QString& attribute)
{
    if (!element.HasAttribute(attribute))
        throw Exception(QStringLiteral("Elementul <%1> nu are atributul %2").arg(element.NodeName(), attribute));
    return element.Attribute(attribute);
}

// Spaces around the number are accepted, so " 12 " gives 12, but "12.5" or an empty value raises
// EConvertError, which quotes the value as written.
int tipRequiredInt(const XmlNode& element, const QString& attribute)
{
    const QString text = tipRequired(element, attribute);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Elementul <%1>: %2=\"%3\" nu este un numar intreg")
                                .arg(element.NodeName(), attribute, text));
    return value;
}

}  // namespace

TTiparitoru::TTiparitoru(TComponent* owner, const QString& name) : TComponent(owner, name) {}

// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// needs the full class to delete it.
TTiparitoru::~TTiparitoru() = default;

QPrinter& TTiparitoru::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool TTiparitoru::Print()
{
    // Cleared first, so that after an exception LastPage() shows what this call laid out and not
    // the previous page.
    page_ = TQRPage();
    page_.Number = 1;
    if (ShowPrinterDialog)
        ShowPrintDialog(Printer());  // printing goes on whatever the answer

    // What keeps the page from starting reaches the caller, before any job.
    if (!QFileInfo::exists(XMLDataFile))
        throw Exception(QStringLiteral("Nu exista fisierul ") + XMLDataFile);
    TXMLDocument description;
    description.LoadFromFile(XMLDataFile);
    if (!description.Active())
        throw Exception(QStringLiteral("Nu exista fisierul ") + XMLDataFile);
    const XmlNode root = description.DocumentElement();
    QFont font(tipRequired(root, QStringLiteral("numeFont")));
    font.setPointSize(tipRequiredInt(root, QStringLiteral("marimeFont")));
    const QString title = tipRequired(root, QStringLiteral("numeDocument"));
    QPrinter& printer = Printer();
    // Read after the dialog, so that a paper chosen there can count. This is the printable area,
    // whose corner is also the painter's origin under setFullPage(false).
    page_.Size = printer.pageLayout().paintRect(QPageLayout::Millimeter).size();

    bool whole = true;
    try {
        for (const XmlNode& element : root.ChildNodes()) {
            const int x = tipRequiredInt(element, QStringLiteral("pozitiex"));
            const int y = tipRequiredInt(element, QStringLiteral("pozitiey"));
            QString text;
            if (DataSource) {
                TDataSet* data = DataSource->DataSet();
                if (!data || !data->Active())
                    throw Exception(QStringLiteral("Sursa de date %1 nu este deschisa").arg(DataSource->Name));
                const QString column = tipRequired(element, QStringLiteral("campdb"));
                TField* field = data->FindField(column);
                if (!field)
                    throw Exception(QStringLiteral("Campul ") + column + QStringLiteral(" nu exista."));
                text = field->AsString();
            } else {
                text = tipRequired(element, QStringLiteral("nume"));
            }
            // One line, as written at a point.
            text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
            // CR LF was replaced before the single marks, so a Windows line end became one space,
            // not two. The item joins the page only when complete: an element that fails leaves
            // nothing of itself behind.
            TQRPageItem item;
            item.Kind = TQRItemKind::Text;
            item.Name = element.NodeName();
            item.Font = font;
            item.Text = text;
            item.LineSpacing = qrmeasure::LineSpacing(font);
            // pozitiex in tenths of a millimetre, pozitiey in millimetres.
            item.Rect = QRectF(x / 10.0, y, qrmeasure::TextWidth(font, text), item.LineSpacing);
            page_.Items.push_back(item);
        }
    } catch (const std::exception& e) {
        // The page goes out with the texts written before.
        whole = false;
        ShowMessage(kTipNotWhole + u'\n' + ErrorMessage(e));
    }

    printer.setDocName(title);
    printer.setFullPage(false);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Tiparirea nu poate incepe pe imprimanta \"%1\"")
                            .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    // Dots per inch over 25.4 gives dots per millimetre: at 600 dpi a pozitiex of 125, held as
    // 12.5 mm, lands about 295 dots from the left.
    PaintQRPage(painter, page_, printer.resolution() / 25.4);
    painter.end();
    return whole;
}

void TTiparitoru::Configure()
{
    if (XMLDataFile.isEmpty()) {
        ShowMessage(QStringLiteral("Nu s-a selectat fisierul de configurare"));
        return;
    }
    TfCulegereRanduri form;
    form.XMLDataFile = XMLDataFile;
    form.ShowModal();
}
