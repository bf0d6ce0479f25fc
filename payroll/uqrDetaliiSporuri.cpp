/*
 * Prints allowance amounts by section and ends with totals that are worked out in code, not by
 * report expressions. The constructor lays the bands over the rows of extra_dm's query, so
 * extra_dm has to exist by then. Before a preparation, QuickRepBeforePrint adds up the rows by
 * allowance, pairs the sums with the names in dm's tSporuri, and rebuilds the labels of the
 * summary band to fit.
 */
#include "payroll/uqrDetaliiSporuri.h"

#include "platform/core/Currency.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <algorithm>
#include <cmath>

TqrDetaliiSporuri* qrDetaliiSporuri = nullptr;

namespace {
constexpr double kLinieSpor = 4.5;
constexpr int kLiniiColoanaSpor = 9;
}  // namespace

TqrDetaliiSporuri::TqrDetaliiSporuri(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrDetaliiSporuri"))
{
    qrDetaliiSporuri = this;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    ReportTitle = QStringLiteral("Centralizator sporuri");
    DataSet = extra_dm->qDesfasuratorSporuri;

    Titlu = Banda(this, rbTitle, QStringLiteral("Titlu"), 22);
    numefirma = Eticheta(Titlu, QStringLiteral("numefirma"), QString(), 0, 0, 10, true);
    EtichetaCentrata(Titlu, QStringLiteral("QRLabel1"), QStringLiteral("Centralizator sporuri"), 7, 12);
    QRLabel3 = EtichetaCentrata(Titlu, QStringLiteral("QRLabel3"), QString(), 14, 10);

    QRGroup1 = new TQRGroup(this, QStringLiteral("QRGroup1"));
    QRGroup1->Height = 8;
    // The heading starts again when idsectie changes from one row to the next, so the rows must
    // arrive with a section's lines together or its heading would repeat.
    QRGroup1->Expression = QStringLiteral("idsectie");
    Eticheta(QRGroup1, QStringLiteral("QRLabel4"), QStringLiteral("Sectia"), 0, 2, 9, true);
    auto* sectie = new TQRDBText(QRGroup1, QStringLiteral("denumiresectie"));
    sectie->DataSet = DataSet;
    sectie->DataField = QStringLiteral("denumiresectie");
    sectie->Left = 15;
    sectie->Top = 2;
    sectie->Font.setPointSizeF(9);
    sectie->Font.setBold(true);

    QRBand3 = Banda(this, rbDetail, QStringLiteral("QRBand3"), 5);
    Celula(QRBand3, QStringLiteral("denumirespor"), QStringLiteral("denumirespor"), 10, 0.5, 90, 9, true,
           taLeftJustify);
    Celula(QRBand3, QStringLiteral("sumastat"), QStringLiteral("sumastat"), 100, 0.5, 30, 9);

    QRBand2 = Banda(this, rbSummary, QStringLiteral("QRBand2"), 20);
    QRBand2->Frame.DrawTop = true;
    Eticheta(QRBand2, QStringLiteral("QRLabel5"), QStringLiteral("TOTAL"), 0, 1, 10, true);
    ListatLaDreapta(QRBand2, BandWidth(), 14);

    BeforePrint = [this](TQuickRep&, bool&) { QuickRepBeforePrint(); };
}

TqrDetaliiSporuri::~TqrDetaliiSporuri()
{
    // A later instance may have taken over the global pointer, and it must keep it when an older
    // one is destroyed.
    if (qrDetaliiSporuri == this)
        qrDetaliiSporuri = nullptr;
}

void TqrDetaliiSporuri::QuickRepBeforePrint()
{
    numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
    // The totals by allowance, from the rows themselves, so that every
    // preparation prints the same.
    TDataSet* d = DataSet;
    if (!d->Active())
        d->Open();
    QHash<int, Currency> totaluri;
    QList<QPair<int, QString>> faraCatalog;
    // The passes below move the cursor of the very rows the report prints, so its place is kept
    // here and restored after each pass.
    const TBookmark aici = d->GetBookmark();
    d->DisableControls();
    for (d->First(); !d->Eof(); d->Next()) {
        const int id = d->FieldByName(QStringLiteral("idspor")).AsInteger();
        totaluri[id] += d->FieldByName(QStringLiteral("sumastat")).AsCurrency();
    }
    if (d->BookmarkValid(aici))
        d->GotoBookmark(aici);
    d->EnableControls();

    QList<QPair<QString, Currency>> linii;
    QSet<int> dinCatalog;
    TZTable* s = dm->tSporuri;
    const TBookmark spor = s->GetBookmark();
    for (s->First(); !s->Eof(); s->Next()) {
        const int id = s->FieldByName(QStringLiteral("id")).AsInteger();
        dinCatalog.insert(id);
        // An allowance without rows is missing from the hash, and value() then gives a default
        // Currency without adding an entry.
        linii.append({s->FieldByName(QStringLiteral("denumire")).AsString(), totaluri.value(id)});
    }
    if (s->BookmarkValid(spor))
        s->GotoBookmark(spor);
    // A kind the catalogue no longer lists still has its total, by its name
    // in the rows.
    for (d->First(); !d->Eof(); d->Next()) {
        const int id = d->FieldByName(QStringLiteral("idspor")).AsInteger();
        if (!dinCatalog.contains(id)) {
            // Marking the id as seen lets only its first row add a line, since the same allowance
            // can come back in several sections.
            dinCatalog.insert(id);
            linii.append({d->FieldByName(QStringLiteral("denumirespor")).AsString(), totaluri.value(id)});
        }
    }
    if (d->BookmarkValid(aici))
        d->GotoBookmark(aici);

    // Labels of an earlier preparation would print beneath the new ones. TotalSporuri still holds
    // these same pointers until it is reassigned below.
    for (TQRLabel* l : etichete_)
        delete l;
    etichete_.clear();
    const int n = int(linii.size());
    // The division rounds up, so three columns are enough for n lines. With n = 31 a column takes
    // 11, and k = 12 lands in the second column, second row, at 7 + 4.5 = 11.5. Up to 27 lines the
    // minimum of 9 holds.
    const int peColoana = std::max(kLiniiColoanaSpor, (n + 2) / 3);
    const double latime = BandWidth() / 3;
    for (int k = 0; k < n; ++k) {
        TQRLabel* l = Eticheta(QRBand2, QStringLiteral("ql%1").arg(k + 1),
                               linii[k].first + QStringLiteral(" = ") + linii[k].second.Round(0).ToString(),
                               (k / peColoana) * latime, 7 + (k % peColoana) * kLinieSpor, 8);
        etichete_.push_back(l);
    }
    TotalSporuri = etichete_;
    QRBand2->Height = 9 + peColoana * kLinieSpor + 6;
    // The print date follows the new bottom edge: with 9 rows the band is 55.5 high and the date
    // sits at 50.5, below the last row at 43.
    if (auto* listat = Element<TQRSysData>(this, QStringLiteral("Datal")))
        listat->Top = QRBand2->Height - 5;
}
