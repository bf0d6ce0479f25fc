/*
 * Builds the third page of annex 1.1 from two bands: a title band with the fixed sections and the
 * heading of F.2, and a detail band repeated for the records of dm->tPuncteLucru. The table's
 * filter is not set here, so it must be in place before printing. The two bands share their column
 * widths, which makes the detail lines continue the heading's grid.
 */
#include "d112/quPagina3.h"

#include "platform/db/DataSet.h"
#include "shell/udm.h"

TqPagina3* qPagina3 = nullptr;

using namespace d112;

TqPagina3::TqPagina3() : TqPaginaValori(QStringLiteral("qPagina3"))
{
    qPagina3 = this;
    DataSet = dm->tPuncteLucru;
    QRBand1 = new TQRBand(this, QStringLiteral("QRBand1"));
    QRBand1->BandType = rbTitle;
    TQRBand* b = QRBand1;
    const double w = LatimeAnexa();

    double y = 0;
    TextAnexa(b, QStringLiteral("E2"), QStringLiteral("E.2 Indemnizatii sanatate (conform OG 158/2005)"), 0, y, w, 8,
              true);
    y += 4.5;
    // "=0" stands where the other pages give a cell name, for cells that are nil. The empty texts
    // leave out the third and fifth columns, the same gaps as in the corresponding rows of page 1.
    const QStringList sase{"=0", "=0", "=0", "=0", "=0", "=0"};
    const QStringList faraAngajator{"=0", "=0", "", "=0", "", "=0"};
    y = GrilaIndemnizatiiSanatate(
        b, QStringLiteral("e2"), y,
        {sase, faraAngajator, faraAngajator, faraAngajator, faraAngajator, {"", "", "", "", "", "=0"}});
    y += 3;
    TextAnexa(b, QStringLiteral("E3"),
              QStringLiteral("E.3 Indemnizatii pentru accidente de munca si boli profesionale"), 0, y, w, 8, true);
    y += 4.5;
    const double c3 = (w - 64.6) / 4;
    const QStringList patru{"=0", "=0", "=0", "=0"};
    y = GrilaAccidenteMunca(b, QStringLiteral("e3"), y, {patru, patru, patru, patru, {"", "", "=0", "=0"}});
    y += 4;
    TextAnexa(b, QStringLiteral("SectiuneaF"),
              QStringLiteral("SECTIUNEA F - Impozit pe venitul din salarii, defalcat pe sediul principal si sediile "
                             "secundare"),
              0, y, w, 9, true);
    y += 9;
    TextAnexa(b, QStringLiteral("F1"), QStringLiteral("F.1. - Sediul principal"), 0, y, w, 8, true);
    y += 4.5;
    y = RanduriValori(b, QStringLiteral("f1"), y, w - c3, {{"Suma de plata", "lF1"}});
    // The label exists only after RanduriValori has made it, and is found by the same name, "lF1".
    // The cast is unchecked, so that cell must remain a TQRLabel.
    lF1 = static_cast<TQRLabel*>(b->FindComponent(QStringLiteral("lF1")));
    y += 3;
    TextAnexa(b, QStringLiteral("F2"), QStringLiteral("F.2. - Sedii secundare (optional)"), 0, y, w, 8, true);
    y += 4.5;
    // `nr` and `suma` are widths used by both the heading and the detail cells; change them here,
    // not in one band.
    const double nr = 15;
    const double suma = c3;
    // No rows are given: the grid supplies the heading, and the detail band prints the lines.
    y = Grila(b, QStringLiteral("f2"), y,
              {{QStringLiteral("Nr. crt."), nr},
               {QStringLiteral("Cod de inregistrare fiscala sediu secundar"), w - nr - suma},
               {QStringLiteral("Suma de plata"), suma}},
              {});
    // No extra margin is added, so the first detail line joins the heading.
    QRBand1->Height = y;

    QRBand2 = new TQRBand(this, QStringLiteral("QRBand2"));
    QRBand2->BandType = rbDetail;
    QRBand2->Height = 5;
    NrCrt = new TQRSysData(QRBand2, QStringLiteral("NrCrt"));
    NrCrt->Data = qrsDetailNo;
    Incadreaza(QRBand2, NrCrt, QString(), QRectF(0, 0, nr, 5), 7, taCenter);
    codfiscal = CasetaCamp(QRBand2, dm->tPuncteLucru, QStringLiteral("codfiscal"), QRectF(nr, 0, w - nr - suma, 5), 7);
    impozit = Caseta(QRBand2, QStringLiteral("impozit"), QString(), QRectF(w - suma, 0, suma, 5), 7, taRightJustify);
    // Runs before each detail line, while the table stands on that record. The amount is a sum of
    // two fields, so a field-bound cell could not show it: 1200 and 300 print as 1500. The inner
    // `suma` is this total, not the column width.
    QRBand2->BeforePrint = [this](TQRBand&, bool&) {
        const TDataSet* t = dm->tPuncteLucru;
        const long long suma = t->FieldByName(QStringLiteral("impozit")).AsLargeInt()
                               + t->FieldByName(QStringLiteral("impozitzilieri")).AsLargeInt();
        impozit->Caption = QString::number(suma);
    };
    IndexeazaValori();
}
