/*
 * Holds the page setup and the drawing pieces of the annex pages: measured heights, ruled boxes,
 * grids, and a page whose numbered labels are filled by name. Caseta and CasetaCamp create a
 * control and let Incadreaza frame and centre it; Grila builds its tables from Caseta, and the
 * ready-made grids only prepare its columns and rows. On TqPaginaValori the labels must exist
 * before IndexeazaValori runs, because resetting, filling and lookup work from that index alone.
 */
#include "d112/PaginiAnexe.h"

#include "platform/report/QRPage.h"

#include <QRegularExpression>

namespace d112 {

namespace {

// Used both for the page margins and for the printable width, 210 - 2 * 12.7 = 184.6, so the two
// stay in step.
constexpr double kMargineAnexa = 12.7;
// Space kept at each side of the text, so a box wraps its text at its width less 1.6. Measuring
// and placing must both use it, or the lines counted would differ from the lines drawn.
constexpr double kAerCaseta = 0.8;

QFont FontAnexa(double puncte, bool aldine)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puncte);
    f.setBold(aldine);
    return f;
}

}  // namespace

void PaginaAnexa(TQuickRep* r)
{
    r->PaperSize = A4;
    r->Orientation = poPortrait;
    r->TopMargin = r->BottomMargin = r->LeftMargin = r->RightMargin = kMargineAnexa;
}

// The 210 is the width of upright A4; another paper size or orientation in PaginaAnexa would need
// another figure here.
double LatimeAnexa() { return 210 - 2 * kMargineAnexa; }

// Counts the wrapped lines, at least one even for empty text, and adds the space above and below.
// With a line spacing of 3, two lines need 2 * 3 + 1.6 = 7.6, which beats a minimum of 5.5; one
// line needs 4.6 and gets the 5.5.
double InaltimeCaseta(const QString& text, double latime, double puncte, double minim, bool aldine)
{
    const QFont f = FontAnexa(puncte, aldine);
    const double linii = double(qMax(1, int(qrmeasure::WrapText(f, text, latime - 2 * kAerCaseta).size())));
    return qMax(minim, linii * qrmeasure::LineSpacing(f) + 2 * kAerCaseta);
}

// Draws the frame as a separate shape named after the label, so the label must already have its
// name. `text` only serves to measure; the caption or field is set by the caller.
void Incadreaza(TQRBand* b, TQRCustomLabel* l, const QString& text, const QRectF& loc, double puncte,
                TAlignment aliniere, bool aldine)
{
    auto* r = new TQRShape(b, l->Name + QStringLiteral("_r"));
    r->Shape = qrsRectangle;
    r->Left = loc.left();
    r->Top = loc.top();
    r->Width = loc.width();
    r->Height = loc.height();
    r->Pen.Width = 0.2;

    l->Font = FontAnexa(puncte, aldine);
    l->Alignment = aliniere;
    l->AutoSize = false;
    l->WordWrap = true;
    const double spatiu = qrmeasure::LineSpacing(l->Font);
    const int linii = qMax(1, int(qrmeasure::WrapText(l->Font, text, loc.width() - 2 * kAerCaseta).size()));
    // Centres the text by shrinking the label to its lines: one line of 3 in a box of 5.5 starts
    // 1.25 down. Text too tall for the box is held to the box less 0.4, which keeps it 0.2 off
    // both rules.
    const double inaltime = qMin(loc.height() - 0.4, linii * spatiu);
    l->Left = loc.left() + kAerCaseta;
    l->Width = loc.width() - 2 * kAerCaseta;
    l->Top = loc.top() + (loc.height() - inaltime) / 2;
    l->Height = inaltime;
}

TQRLabel* Caseta(TQRBand* b, const QString& nume, const QString& text, const QRectF& loc, double puncte,
                 TAlignment aliniere, bool aldine)
{
    auto* l = new TQRLabel(b, nume);
    l->Caption = text;
    Incadreaza(b, l, text, loc, puncte, aliniere, aldine);
    return l;
}

TQRDBText* CasetaCamp(TQRBand* b, TDataSet* set, const QString& camp, const QRectF& loc, double puncte,
                      TAlignment aliniere, bool aldine)
{
    auto* l = new TQRDBText(b, camp);
    l->DataSet = set;
    l->DataField = camp;
    // The field's value is not known while the page is laid out, so empty text is passed and the
    // control gets the height of one line.
    Incadreaza(b, l, QString(), loc, puncte, aliniere, aldine);
    return l;
}

TQRLabel* TextAnexa(TQRBand* b, const QString& nume, const QString& text, double x, double y, double latime,
                    double puncte, bool aldine, TAlignment aliniere)
{
    auto* l = new TQRLabel(b, nume);
    l->Caption = text;
    l->Font = FontAnexa(puncte, aldine);
    l->Alignment = aliniere;
    l->AutoSize = false;
    l->WordWrap = true;
    l->AutoStretch = true;
    l->Left = x;
    l->Top = y;
    l->Width = latime;
    // One line only, whatever the text wraps to; TitluAnexa12 and TitluGrupa therefore take the
    // space they need from InaltimeCaseta.
    l->Height = qrmeasure::LineSpacing(l->Font);
    return l;
}

// Each value string chooses its cell: "=abc" prints the fixed text abc, "l12" makes an empty label
// named l12 to be filled later, and an empty string makes a blank box. `coloane` must hold at
// least the caption column when there are rows, and `prefix` should differ between grids on a
// band, since the generated names start with it.
double Grila(TQRBand* b, const QString& prefix, double y, const std::vector<ColoanaGrila>& coloane,
             const std::vector<RandGrila>& randuri, double puncte, TAlignment aliniere)
{
    constexpr double kMinim = 5;
    // Each counter runs through the whole grid, so generated names never repeat: after three
    // headings _h1 to _h3 the first row caption is _e4.
    int fixe = 0, etichete = 0;
    bool antet = false;
    double inaltimeAntet = kMinim;
    for (const ColoanaGrila& c : coloane)
        if (!c.titlu.isEmpty()) {
            antet = true;
            inaltimeAntet = qMax(inaltimeAntet, InaltimeCaseta(c.titlu, c.latime, puncte, kMinim, true));
        }
    // One titled column is enough to give every column a heading box, all as high as the tallest
    // title; with no titles the rows start at y itself.
    if (antet) {
        double x = 0;
        for (const ColoanaGrila& c : coloane) {
            Caseta(b, QStringLiteral("%1_h%2").arg(prefix).arg(++etichete), c.titlu,
                   QRectF(x, y, c.latime, inaltimeAntet), puncte, taCenter, true);
            x += c.latime;
        }
        y += inaltimeAntet;
    }
    for (const RandGrila& r : randuri) {
        const double h = InaltimeCaseta(r.eticheta, coloane.front().latime, puncte, kMinim);
        Caseta(b, QStringLiteral("%1_e%2").arg(prefix).arg(++etichete), r.eticheta,
               QRectF(0, y, coloane.front().latime, h), puncte);
        double x = coloane.front().latime;
        for (int i = 1; i < int(coloane.size()); ++i) {
            // value() gives an empty string past the end of the list, so a short row is filled up
            // with blank boxes.
            const QString v = r.valori.value(i - 1);
            const QRectF loc(x, y, coloane[size_t(i)].latime, h);
            if (v.startsWith(u'='))
                Caseta(b, QStringLiteral("%1_f%2").arg(prefix).arg(++fixe), v.mid(1), loc, puncte, aliniere);
            else
                Caseta(b, v.isEmpty() ? QStringLiteral("%1_g%2").arg(prefix).arg(++fixe) : v, QString(), loc, puncte,
                       aliniere);
            x += coloane[size_t(i)].latime;
        }
        y += h;
    }
    return y;
}

// The untitled columns make Grila leave out the heading row. The second string of each pair
// follows Grila's rule for values, a label name or "=" and fixed text.
double RanduriValori(TQRBand* b, const QString& prefix, double y, double latime,
                     std::initializer_list<std::pair<const char*, const char*>> randuri, TAlignment aliniere)
{
    std::vector<RandGrila> r;
    for (const auto& [eticheta, valoare] : randuri)
        r.push_back({QString::fromUtf8(eticheta), {QString::fromLatin1(valoare)}});
    return Grila(b, prefix, y, {{QString(), latime}, {QString(), LatimeAnexa() - latime}}, r, 7, aliniere);
}

namespace {

double GrilaCuRanduri(TQRBand* b, const QString& prefix, double y, double latimeEticheta,
                      std::initializer_list<const char*> coloane, std::initializer_list<const char*> randuri,
                      const std::vector<QStringList>& valori)
{
    // The value columns share equally what the caption column leaves: with 34.6 for captions and
    // six columns, 150 / 6 = 25 each.
    const double latime = (LatimeAnexa() - latimeEticheta) / double(coloane.size());
    std::vector<ColoanaGrila> c{{QString(), latimeEticheta}};
    for (const char* titlu : coloane)
        c.push_back({QString::fromLatin1(titlu), latime});
    std::vector<RandGrila> r;
    int i = 0;
    // `valori` needs a list for every caption, in the same order; at() throws when one is missing,
    // and surplus lists are ignored.
    for (const char* eticheta : randuri)
        r.push_back({QString::fromLatin1(eticheta), valori.at(size_t(i++))});
    return Grila(b, prefix, y, c, r);
}

}  // namespace

double GrilaIndemnizatiiSanatate(TQRBand* b, const QString& prefix, double y, const std::vector<QStringList>& valori)
{
    return GrilaCuRanduri(
        b, prefix, y, 34.6,
        {"Nr. cazuri", "Total zile prestatii", "Zile prestatii suportate de angajator",
         "Zile prestatii suportate din FNUASS", "Suma suportata de angajator", "Suma suportata din FNUASS"},
        {"Incapacitate temporara de munca", "Prevenire imbolnavire", "Sarcina si lauzie", "Ingrijire copil bolnav",
         "Risc maternal", "Total"},
        valori);
}

double GrilaAccidenteMunca(TQRBand* b, const QString& prefix, double y, const std::vector<QStringList>& valori)
{
    return GrilaCuRanduri(
        b, prefix, y, 64.6,
        {"Numar cazuri", "Zile prestatii", "Suma totala accidente de munca", "Suma suportata de FAAMBP"},
        {"Incapacitate temporara de munca", "Trecere temp. la alt loc de munca", "Reducere timpului  de munca",
         "Cursul de calif si rec. profesionala", "Total"},
        valori);
}

}  // namespace d112

namespace d112 {

TqPaginaValori::TqPaginaValori(const QString& nume) : TQuickRep(nullptr, nume) { PaginaAnexa(this); }

// Call it once the bands and their labels are built, since a label added later is not in the
// index. Only "l" followed by digits counts: "l12" is taken, "et_l12" and "l12a" are not.
void TqPaginaValori::IndexeazaValori()
{
    static const QRegularExpression numeValoare(QStringLiteral("^l[0-9]+$"));
    for (TComponent* c : ComponentList())
        if (auto* b = dynamic_cast<TQRBand*>(c))
            for (TQRPrintable* p : b->Printables())
                if (auto* l = dynamic_cast<TQRLabel*>(p); l && numeValoare.match(l->Name).hasMatch())
                    valori_.insert(l->Name, l);
}

// Call it before Completeaza for each new set of values, because a label whose key is absent there
// would keep its earlier text.
void TqPaginaValori::Reseteaza()
{
    for (TQRLabel* l : std::as_const(valori_))
        l->Caption = QStringLiteral(" ");
}

void TqPaginaValori::Completeaza(const QHash<QString, QString>& valori)
{
    // A key without an indexed label is skipped, so the values may cover more than this page
    // shows.
    for (auto it = valori.constBegin(); it != valori.constEnd(); ++it)
        if (TQRLabel* l = valori_.value(it.key()))
            l->Caption = it.value();
}

// Null when the name is not in the index.
TQRLabel* TqPaginaValori::Valoare(const QString& nume) const { return valori_.value(nume); }

}  // namespace d112
