/*
 * Adds a colour to the common catalogue editor, which receives the table, the texts and the
 * referring tables through its settings. The colour is kept as text in the field culoare:
 * CuloareDinText reads it on opening and TextCuloare writes it after a choice. picteazaMostra
 * keeps the sample and mostra_ equal, and mostra_ is also the colour the dialog starts from. A
 * choice goes into a record already in edit or insert and is not posted here.
 */
#include "personnel/uCentreCost.h"

#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "shell/uextra_dm.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The standard colours that keep their names, as 0x00BBGGRR.
struct CuloareNumita {
    const char* nume;
    unsigned valoare;
};
// No value appears twice, so a name read back and written again stays the same. Red is the lowest
// byte: clMaroon, 0x000080, is red 128 with no green or blue.
const CuloareNumita kCulori[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},      {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},    {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

// Red 18, green 52, blue 86 give 0x563412. The alpha of the colour is dropped.
unsigned valoareCuloare(const QColor& c) { return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16; }

// The shift binds tighter than the mask, so 0x563412 gives back 18, 52 and 86.
QColor culoareDinValoare(unsigned v) { return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)); }

}  // namespace

QString TextCuloare(const QColor& c)
{
    const unsigned v = valoareCuloare(c);
    for (const CuloareNumita& n : kCulori)
        if (n.valoare == v)
            return QString::fromLatin1(n.nume);
    // Padding to eight digits leaves the top byte 00: 0x563412 becomes "$00563412", which
    // CuloareDinText reads back to the same colour. toUpper touches only the digits A to F.
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> CuloareDinText(const QString& text)
{
    const QString t = text.trimmed();
    for (const CuloareNumita& n : kCulori)
        if (t.compare(QLatin1String(n.nume), Qt::CaseInsensitive) == 0)
            return culoareDinValoare(n.valoare);
    // A number: hexadecimal after "$" or "0x", decimal otherwise; the
    // system colours (high byte set) have no fixed value here.
    bool ok = false;
    // Wider than 32 bits, so "$80000005" arrives as a large positive number and is refused by the
    // range check below instead of turning negative or losing its high byte.
    qlonglong v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // ok stays false for an empty text, a lone "$" or an unknown name. A plain "255" passes and
    // means pure red.
    if (!ok || v < 0 || v > 0xFFFFFF)
        return std::nullopt;
    return culoareDinValoare(unsigned(v));
}

TfActualizare_CentreCost::TfActualizare_CentreCost(TComponent* owner)
    : TfEditorCatalog(owner, {.nume = QStringLiteral("fActualizare_CentreCost"),
                              .caption = QStringLiteral("Centre de cost"),
                              .tabel = extra_dm->tCentreCost,
                              .sursa = extra_dm->sCentreCost,
                              .titluLista = QStringLiteral("Centru de cost"),
                              .laInchidere = DeclaratieCatalog::Redeschide,
                              .referinte = {{"personal", "id_centru_cost"}, {"repartizare_centre", "idcentru"}},
                              .mesajFolosit = QStringLiteral("Centrul de cost este folosit la salariati si nu poate "
                                                             "fi sters !!!"),
                              .marime = {420, 440},
                              .drept = Operatie::Cataloage})
    , instanta_(fActualizare_CentreCost, this)
{
    Edit(QStringLiteral("DBEdit1"), QStringLiteral("Denumire centru de cost:"), QStringLiteral("denumire"), false);
    auto* culoare = new QWidget(panel);
    auto* rand = new QHBoxLayout(culoare);
    rand->setContentsMargins(0, 0, 0, 0);
    sape1 = new QLabel(culoare);
    sape1->setObjectName(QStringLiteral("sape1"));
    sape1->setFixedSize(60, 22);
    sape1->setFrameShape(QFrame::Box);
    // Without this the label would not fill itself with the Window colour that picteazaMostra
    // sets.
    sape1->setAutoFillBackground(true);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), culoare);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFixedWidth(30);
    rand->addWidget(sape1);
    rand->addWidget(SpeedButton1);
    rand->addStretch();
    Aseaza(culoare, QStringLiteral("Culoare de reprezentare"));
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    picteazaMostra(mostra_);
    FormCreate();
}

// The one place that changes mostra_ after construction. The constructor passes mostra_ itself, so
// the assignment then changes nothing and only the palette is brought in line with the initial
// white.
void TfActualizare_CentreCost::picteazaMostra(const QColor& c)
{
    mostra_ = c;
    QPalette p = sape1->palette();
    p.setColor(QPalette::Window, c);
    sape1->setPalette(p);
}

void TfActualizare_CentreCost::DeschidereProprie()
{
    // The binding opens the list; a caller that closed it finds it open again.
    TZTable* t = extra_dm->tCentreCost;
    if (!t->Active()) {
        t->Open();
        navigator->ActualizeazaButoane();
    }
    // The colour of the centre current on opening; a text that is not a
    // colour leaves the sample as it was.
    if (!t->IsEmpty())
        if (const auto c = CuloareDinText(t->FieldByName(QStringLiteral("culoare")).AsString()))
            picteazaMostra(*c);
}

// Outside edit or insert the click ends before any dialog opens, since the chosen colour could not
// be written to the field.
void TfActualizare_CentreCost::SpeedButton1Click()
{
    TZTable* t = extra_dm->tCentreCost;
    if (t->State() != dsEdit && t->State() != dsInsert)
        return;
    std::optional<QColor> ales;
    if (DialogCuloare) {
        ales = DialogCuloare();
    } else {
        const QColor c = QColorDialog::getColor(mostra_, this);
        // QColorDialog reports a cancelled choice as an invalid colour; ales then stays empty, the
        // same answer DialogCuloare gives for a cancel.
        if (c.isValid())
            ales = c;
    }
    if (!ales)
        return;
    // The field comes first: if writing it throws, the sample still shows the previous colour.
    // Pure red is stored as "clRed".
    t->FieldByName(QStringLiteral("culoare")).SetAsString(TextCuloare(*ales));
    picteazaMostra(*ales);
}
