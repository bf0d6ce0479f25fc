/*
 * Builds four printable meal-ticket reports on top of RaportTabel. Each constructor sets the page,
 * picks a data set and lays out the title, columns and summary, then installs BeforePrint hooks
 * that fill in at print time what depends on the current data. Three of the reports read the same
 * dm->qManevra, so it must hold the rows of the report about to be printed. Coloane has to run
 * before Celule or Totaluri are indexed. CreeazaRapoarteleTichete makes the objects and stores
 * them in the global pointers.
 */
#include "payitems/quListaTichete.h"

#include "payitems/Comune.h"
#include "payitems/SeriiTichete.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "rules/Exact.h"
#include "shell/BandaSemnaturi.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

TqrListaTichete* qrListaTichete = nullptr;
TqrNumarTichete* qrNumarTichete = nullptr;
TqrTicheteCompensate* qrTicheteCompensate = nullptr;
TqrCentralizatorTichete* qrCentralizatorTichete = nullptr;

// The layout is fixed once, while the section name, the series and the signatures are fetched by
// the hooks at the end. One object can therefore be printed for several sections and for either
// value of TicheteAvans.
TqrListaTichete::TqrListaTichete() : RaportTabel(QStringLiteral("qrListaTichete"), A4, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qListaTichete;
    TitluRaport->Caption = QStringLiteral("Lista de acordare tichete de masa");
    TitluRaport->Left = 95;
    // Starts blank and is not touched by the hooks below, so its text has to be set from outside
    // before printing.
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), 115, 15, 10, true);
    Sectia = Eticheta(Titlu, QStringLiteral("Sectia"), QString(), 0, 15, 9);
    Sectia->Font.setItalic(true);
    Titlu->Height = 22;
    CapTabel->Height = 24;
    // Takes the expression and the cell name apart because one column prints a difference,
    // numartichete-nrtichete_avans, under the name deprimit. The total is left empty, since the
    // sums are placed by hand in the summary band.
    const auto intreg = [](const char* cap, const char* expr, double w, const char* nume) {
        return ColoanaRaport{QString::fromUtf8(cap), QString::fromUtf8(expr), w, QStringLiteral("0"), {}, taRightJustify,
                             QString::fromLatin1(nume), {}};
    };
    // The order fixes the indexes used below: Celule[4] to Celule[6] are the three ticket counts
    // and Celule[7] the series. Moving a column means changing those indexes too. The series
    // column prints an empty literal and merely reserves the width.
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("qListaTichete.nume + ' ' + qListaTichete.prenume"), 45,
              {}, {}, taLeftJustify, QStringLiteral("nume"), {}},
             {QStringLiteral("Functia"), QStringLiteral("functia"), 30, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             intreg("Nr. de zile lucratoare stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198", "lucr",
                    20, "lucr"),
             intreg("Nr. de zile lucrate  stabilite potrivit art.11 din Normele de aplicare a Legii nr.142/1198", "luc", 20,
                    "luc"),
             intreg("Total tichete acordate", "numartichete", 18, "numartichete"),
             intreg("Nr. tichetelor de masa primite in avans", "nrtichete_avans", 18, "nrtichete_avans"),
             intreg("Nr. tichete de primit", "numartichete-nrtichete_avans", 18, "deprimit"),
             {QStringLiteral("Seria tichetelor de masa distribuite nominal"), QStringLiteral("''"), 72, {}, {},
              taLeftJustify, QStringLiteral("seriiLoc"), {}},
             {QStringLiteral("Semnatura"), QStringLiteral("'.........'"), 25, {}, {}, taLeftJustify,
              QStringLiteral("semnatura"), {}}},
            QStringLiteral("Nr. crt."), 7);
    // The long heads wrap inside their columns.
    for (TQRPrintable* p : CapTabel->Printables())
        if (auto* l = dynamic_cast<TQRLabel*>(p)) {
            l->WordWrap = true;
            l->Height = 22;
            l->Width -= 1;
            l->Font.setPointSizeF(6.5);
        }
    TQRExpr* loc = Celule[7];
    // Lies over the empty cell and takes its position and width from it, so it follows a change of
    // the column. Wrapping lets a long list run over several lines within the fixed height.
    serii1 = Eticheta(Detaliu, QStringLiteral("serii1"), QString(), loc->Left + 3, 0.5, 8);
    serii1->AutoSize = false;
    serii1->WordWrap = true;
    serii1->Width = loc->Width - 3;
    serii1->Height = 7;
    Detaliu->Height = 8;
    Detaliu->Frame.DrawBottom = true;
    // The third total repeats the subtraction of the deprimit column on the sums: 500 granted and
    // 120 given in advance leave 380, the same as adding up the lines.
    const char* const totaluri[] = {"SUM(numartichete)", "SUM(nrtichete_avans)", "SUM(numartichete)-SUM(nrtichete_avans)"};
    for (int k = 0; k < 3; ++k)
        Expresie(Rezumat, QStringLiteral("total_%1").arg(k + 1), QString::fromLatin1(totaluri[k]), Celule[size_t(4 + k)]->Left,
                 1, 18, QStringLiteral("0"), taRightJustify, 8);
    BlocSemnaturi(Rezumat, 8, certifica, QRLabel12, QRLabel13, QRLabel14);
    Datal = ListatLa(Rezumat, 200, 1, QStringLiteral("Listat la "));
    Datal->Font.setItalic(true);
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        // Reads the record tSectii stands on at print time, so that table must already be on the
        // section being listed.
        Sectia->Caption = QStringLiteral("Sectia: ") + dm->tSectii->FieldByName(QStringLiteral("denumire")).AsString();
    };
    // Runs for each detail line and sends a query through SeriiRand. TicheteAvans is read at this
    // moment, so it must be set before printing starts.
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        const int idsal = extra_dm->qListaTichete->FieldByName(QStringLiteral("idsal")).AsInteger();
        serii1->Caption = ComprimaSerii(SeriiRand(idsal, TicheteAvans));
    };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::PesteDoi);
    };
}

namespace {

// The title across the band, centred.
void titluCentrat(RaportTabel* r, const QString& text, double puncte)
{
    r->TitluRaport->Caption = text;
    r->TitluRaport->Font.setPointSizeF(puncte);
    // With AutoSize on, the label would follow the size of its text and the centring over the band
    // width would be lost.
    r->TitluRaport->AutoSize = false;
    r->TitluRaport->Left = 0;
    r->TitluRaport->Width = r->BandWidth();
    r->TitluRaport->Alignment = taCenter;
}

TQRLabel* perioadaCentrata(RaportTabel* r, const QString& nume)
{
    TQRLabel* l = RaportTabel::Eticheta(r->Titlu, nume, QString(), 0, 15, 10, true);
    l->AutoSize = false;
    l->Width = r->BandWidth();
    l->Alignment = taCenter;
    return l;
}

void textPagina(RaportTabel* r, const QString& text)
{
    // If the footer has no TQRSysData of that name, the cast gives null and the footer stays as it
    // was.
    if (auto* p = dynamic_cast<TQRSysData*>(r->SubsolPagina->FindComponent(QStringLiteral("Pagina")))) {
        p->Text = text;
        p->Font.setItalic(true);
    }
}

// Uses the field name as expression, as cell name and inside the sum: numartichete yields the
// total SUM(numartichete). With total false the sum stays empty, for a report that adds up per
// section instead.
ColoanaRaport intreg(const char* cap, const char* camp, double latime, bool total = true)
{
    const QString c = QString::fromLatin1(camp);
    return {QString::fromLatin1(cap), c, latime, QStringLiteral("0"), total ? QStringLiteral("SUM(") + c + u')' : QString(),
            taRightJustify, c, {}};
}

}  // namespace

TqrNumarTichete::TqrNumarTichete() : RaportTabel(QStringLiteral("qrNumarTichete"), A4, poPortrait)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    titluCentrat(this, QStringLiteral("Tichete de masa"), 14);
    Firma->Font.setBold(false);
    Firma->Font.setItalic(true);
    LinieOrizontala(Titlu, QStringLiteral("linieFirma"), 0, 6, BandWidth());
    QRLabel2 = perioadaCentrata(this, QStringLiteral("QRLabel2"));
    auto* g = new TQRGroup(this, QStringLiteral("QRGroup1"));
    // The group breaks when denumire changes from one row to the next, so the rows must come
    // ordered by section name; otherwise a heading would repeat and its total would be split.
    g->Expression = QStringLiteral("denumire");
    g->Height = 7;
    Eticheta(g, QStringLiteral("lSectia"), QStringLiteral("Sectia"), 0, 1, 9, true);
    Expresie(g, QStringLiteral("sectia"), QStringLiteral("denumire"), 15, 1, 120, QString(), taLeftJustify, 9)
        ->Font.setBold(true);
    LinieOrizontala(g, QStringLiteral("linieSectia"), 0, 6.5, BandWidth());
    auto* subsol = Banda(rbGroupFooter, QStringLiteral("QRBand5"), 6);
    subsol->Frame.DrawTop = true;
    g->FooterBand = subsol;
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 80, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("C.N.P."), QStringLiteral("cnp"), 40, {}, {}, taCenter, QStringLiteral("cnp"), {}},
             intreg("Nr.tichete comandate", "numartichete", 40)},
            QStringLiteral("Nr. crt."));
    TQRLabel* total = Eticheta(subsol, QStringLiteral("lTotalSectie"), QStringLiteral("Total tichete"), 10, 1, 8);
    total->Font.setItalic(true);
    TQRExpr* numeSectie = Expresie(subsol, QStringLiteral("sectieTotal"), QStringLiteral("denumire"), 30, 1, 80, QString(),
                                   taLeftJustify, 8);
    numeSectie->Font.setItalic(true);
    // Takes its position from the numartichete cell, the third in the column list, so the section
    // total stands under the counts.
    Expresie(subsol, QStringLiteral("totalSectie"), QStringLiteral("SUM(numartichete)"), Celule[2]->Left, 1, 40,
             QStringLiteral("0"), taRightJustify, 8);
    Eticheta(Rezumat, QStringLiteral("lTotal"), QStringLiteral("Total tichete comandate"), 10, 1, 8, true);
    // Index 0 is valid because numartichete, the one column here that asks for a total, went
    // through intreg with its default argument.
    Totaluri[0]->Font.setBold(true);
    textPagina(this, QStringLiteral("Pagina "));
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
}

TqrTicheteCompensate::TqrTicheteCompensate() : RaportTabel(QStringLiteral("qrTicheteCompensate"), Letter, poPortrait)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    titluCentrat(this, QStringLiteral("Liste cu persoanele cu tichete compensate in lei"), 12);
    QRLabel11 = perioadaCentrata(this, QStringLiteral("QRLabel11"));
    CapTabel->Height = 10;
    // Each section with its own heading and totals.
    auto* g = new TQRGroup(this, QStringLiteral("QRGroup1"));
    // Breaks on the section's id, so two sections that share a name stay apart. The rows must keep
    // each section together.
    g->Expression = QStringLiteral("idsectie");
    g->Height = 6;
    Eticheta(g, QStringLiteral("lSectia"), QStringLiteral("Sectia:"), 0, 1, 9)->Font.setItalic(true);
    Expresie(g, QStringLiteral("sectia"), QStringLiteral("denumire"), 15, 1, 120, QString(), taLeftJustify, 9)
        ->Font.setItalic(true);
    auto* subsol = Banda(rbGroupFooter, QStringLiteral("QRBand4"), 6);
    g->FooterBand = subsol;
    // The false arguments leave these columns without a total in the summary; the loop further
    // down puts their sums in the section footer. The fourth column prints an empty literal and
    // holds the place of QRLabel9.
    Coloane({{QStringLiteral("Numele si prenumele"), QStringLiteral("nume + ' ' + prenume"), 62, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             intreg("necesar compensare", "suma_compensare_n", 28, false),
             intreg("nr. tichete compensate", "tichete_retinute", 28, false),
             {QStringLiteral("tichete compensate"), QStringLiteral("''"), 28, {}, {}, taRightJustify,
              QStringLiteral("QRLabel9cel"), {}},
             intreg("compensare totala", "suma_tichete_compensate", 28, false)},
            QStringLiteral("Nr.crt."));
    for (TQRPrintable* p : CapTabel->Printables())
        if (auto* l = dynamic_cast<TQRLabel*>(p)) {
            l->WordWrap = true;
            l->Height = 8;
        }
    // The value of the withheld tickets, worked out on each line.
    QRLabel9 = Eticheta(Detaliu, QStringLiteral("QRLabel9"), QString(), Celule[3]->Left, 0.5, 8);
    QRLabel9->AutoSize = false;
    QRLabel9->Width = Celule[3]->Width;
    QRLabel9->Alignment = taRightJustify;
    // The label has taken over the cell's position and width, so the cell itself is no longer
    // needed on paper. It stays in Celule, which keeps the later indexes valid.
    Celule[3]->Enabled = false;
    Eticheta(subsol, QStringLiteral("lTotalSectie"), QStringLiteral("Total"), 10, 1, 8, true);
    // Index 3 is left out because its expression is an empty literal and its amount is worked out
    // only in the detail hook, which gives SUM nothing to add. Index 1 becomes
    // SUM(suma_compensare_n).
    for (size_t i : {size_t(1), size_t(2), size_t(4)})
        Expresie(subsol, QStringLiteral("sectie_") + Celule[i]->Name, QStringLiteral("SUM(%1)").arg(Celule[i]->Expression),
                 Celule[i]->Left, 1, Celule[i]->Width, QStringLiteral("0"), taRightJustify, 8)
            ->Font.setBold(true);
    Rezumat->Frame.DrawTop = false;
    TQRSysData* listat = ListatLa(Rezumat, BandWidth() - 60, 1, QStringLiteral("Listat la: "));
    listat->AutoSize = false;
    listat->Width = 60;
    listat->Alignment = taRightJustify;
    listat->Font.setPointSizeF(7);
    listat->Font.setItalic(true);
    SubsolPagina->Enabled = false;
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        // Read once a run and kept for the detail lines. When LaParametriiLunii returns false the
        // ticket value is zero and the computed column prints 0.
        tichetBrut_ = LaParametriiLunii() ? dm->tParametrii->FieldByName(QStringLiteral("tichetbrut")).AsCurrency()
                                          : Currency();
    };
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        const int retinute = DataSet->FieldByName(QStringLiteral("tichete_retinute")).AsInteger();
        // Multiplied exactly and rounded once at the end: 3 withheld tickets at 9.35 make 28.05,
        // printed as 28.
        QRLabel9->Caption = QString::number((Exact(retinute) * Exact(tichetBrut_)).Rotunjit());
    };
}

TqrCentralizatorTichete::TqrCentralizatorTichete()
    : RaportTabel(QStringLiteral("qrCentralizatorTichete"), A4, poPortrait)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    titluCentrat(this, QStringLiteral("Centralizator tichete masa"), 12);
    LinieOrizontala(Titlu, QStringLiteral("linieFirma"), 0, 6, BandWidth());
    QRLabel2 = perioadaCentrata(this, QStringLiteral("QRLabel2"));
    Coloane({{QStringLiteral("Sectia"), QStringLiteral("denumire"), 100, {}, {}, taLeftJustify, QStringLiteral("denumire"), {}},
             intreg("Numar tichete", "nrtichete", 40)},
            QStringLiteral("Crt."), 9);
    // Bolds the cells of the line; printables that are not labels are passed over.
    for (TQRPrintable* p : Detaliu->Printables())
        if (auto* l = dynamic_cast<TQRCustomLabel*>(p))
            l->Font.setBold(true);
    Totaluri[0]->Font.setBold(true);
    Eticheta(Rezumat, QStringLiteral("lTotal"), QStringLiteral("Total"), 10, 1, 9, true);
    BlocSemnaturi(Rezumat, 8, certifica, QRLabel12, QRLabel13, QRLabel14);
    // Placed at the height the band has after BlocSemnaturi, and the band then grows by 5 to make
    // room. Taking the height before the signature block is laid out would put the date at the
    // wrong level.
    Datal = ListatLa(Rezumat, BandWidth() - 60, Rezumat->Height, QStringLiteral("Listat la "));
    Datal->Name = QStringLiteral("Datal");
    Datal->AutoSize = false;
    Datal->Width = 60;
    Datal->Alignment = taRightJustify;
    Rezumat->Height += 5;
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::NeGol);
    };
}

// Can be called again: a report that already exists is kept along with its state. The constructors
// read dm and, for the distribution list, extra_dm, so both must be set up before the first call.
void CreeazaRapoarteleTichete()
{
    if (!qrListaTichete)
        qrListaTichete = new TqrListaTichete;
    if (!qrNumarTichete)
        qrNumarTichete = new TqrNumarTichete;
    if (!qrTicheteCompensate)
        qrTicheteCompensate = new TqrTicheteCompensate;
    if (!qrCentralizatorTichete)
        qrCentralizatorTichete = new TqrCentralizatorTichete;
}
