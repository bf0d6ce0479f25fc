#pragma once
// The document printer: one page of texts at given places, either literal
// texts of its page description or columns of the current row of a data
// source; Configure lets the user move the texts in the data-entry form.
//
// The description: a root with numeFont, marimeFont (points) and
// numeDocument (the print job's title); text elements under it with
// pozitiex (tenths of a millimetre), pozitiey (millimetres), both from the
// corner of the printable area, and campdb (a column, with a data source)
// or nume (the text, without one).
//
// The page is laid out into page items (QRPage.h, millimetres) and then
// painted onto the printer; tests read LastPage().
#include "platform/core/Component.h"
#include "platform/report/QRPage.h"

#include <QString>
#include <memory>

class QPrinter;
class TDataSource;

class TTiparitoru : public TComponent {
public:
    explicit TTiparitoru(TComponent* owner = nullptr, const QString& name = QString());
    ~TTiparitoru() override;

    bool ShowPrinterDialog = false;
    QString XMLDataFile;
    // When set, every text is a column of its dataset's current row.
    TDataSource* DataSource = nullptr;

    // Prints one page. A description that cannot be read, or whose root
    // lacks its font or title, raises (nothing is printed). A text that
    // cannot be written is told to the user and ends the writing; the page
    // is printed with what came before, and the result is false.
    bool Print();
    // Edits the places of the texts in the data-entry form.
    void Configure();

    const TQRPage& LastPage() const { return page_; }
    // Kept from one page to the next (tests point it at a PDF file).
    QPrinter& Printer();

private:
    TQRPage page_;
    std::unique_ptr<QPrinter> printer_;
};
