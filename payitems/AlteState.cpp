/*
 * Builds the printed pay statements and summary tables for hourly pay, cumul and I.D.D., and the
 * dialog that picks among them. CreeazaFerestreleAlteState has to run first, since the dialog uses
 * the report globals directly. A button press reaches AlegeFel, which writes the captions of the
 * matching report and the SQL of dm->qManevra, the data set all four reports share; a completed
 * choice ends in mrOk with the query still closed. RaportStat and RaportCentralizator then give
 * the report that fits the choice. During printing, band handlers work out the hourly rate, the
 * per-person subtotal and the three-row totals.
 */
#include "payitems/AlteState.h"

#include "payitems/FerestrePlati.h"
#include "payitems/RaportLista.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "rules/Exact.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace payitems;

// Null until CreeazaFerestreleAlteState fills them; AlegeFel dereferences them without a test.
TqrStatPartial* qrStatPartial = nullptr;
TqrStatPartialCumul* qrStatPartialCumul = nullptr;
TqrCentralizatorPartial *qrCentralizatorPartial = nullptr, *qrCentralizatorPartialCumul = nullptr;

// The hourly rate as text with two decimals, padded on the left to six characters so that the
// points line up in a fixed-pitch font. With 4000 and 168 the quotient is 23.8095..., giving "
// 23.81"; with cu115 it is first multiplied by 20/23 (that is, divided by 1.15), giving " 20.70".
QString payitems::TarifOrar(Currency incadrare, Currency orenorma, bool cu115)
{
    // Avoids a division by zero; the test is on the whole part, so a norm of 0.5 also gives an
    // empty text.
    if (orenorma.WholePart() == 0)
        return {};
    Exact t = Exact(incadrare) / Exact(orenorma);
    if (cu115)
        t = t * Exact(20) / Exact(23);
    // Rounding happens once, here, on the hundredths; the quotient and the 20/23 factor are kept
    // as Exact until then.
    const int64_t sutimi = (t * Exact(100)).Rotunjit();
    // The remainder is padded to two digits: 2005 hundredths become "20.05", not "20.5".
    const QString text = QString::number(sutimi / 100) + u'.' + QStringLiteral("%1").arg(std::abs(sutimi % 100), 2, 10, QChar(u'0'));
    return text.rightJustified(6, u' ');
}

namespace {

// The title band's own lines: the period and the section under the title.
TQRLabel* linieTitlu(RaportTabel* r, const QString& nume, double sus, bool aldine)
{
    // aldine switches bold and italic together: the period line is plain, the section line is
    // both.
    TQRLabel* l = RaportTabel::Eticheta(r->Titlu, nume, QString(), 0, sus, 10, aldine);
    l->Font.setItalic(aldine);
    return l;
}

// The section its opener stands tSectii on.
QString sectiaCurenta()
{
    // A closed or empty tSectii gives an empty caption instead of a field read without a row.
    TZTable* s = dm->tSectii;
    return s->Active() && !s->IsEmpty() ? s->FieldByName(QStringLiteral("denumire")).AsString() : QString();
}

// The look shared by the reports: italic firm name, a rule under it and the page number. Call it
// before setting a report's own BeforePrint, because it assigns that handler too and would
// overwrite it.
void subsolComun(RaportTabel* r)
{
    r->Firma->Font.setItalic(true);
    LinieOrizontala(r->Titlu, QStringLiteral("linieFirma"), 0, 6, r->BandWidth());
    // The page number the table already has: "Pagina " and the number, italic.
    for (int i = 0; i < r->SubsolPagina->ComponentCount(); ++i)
        if (auto* p = dynamic_cast<TQRSysData*>(r->SubsolPagina->Components(i))) {
            p->Text = QStringLiteral("Pagina ");
            p->Font.setItalic(true);
        }
    // The constructors that assign their own BeforePrint afterwards replace this handler, which is
    // why each of them calls PuneFirma again.
    r->BeforePrint = [r](TQuickRep&, bool&) { r->PuneFirma(); };
}

}  // namespace

TqrStatPartial::TqrStatPartial() : RaportTabel(QStringLiteral("qrStatPartial"), A3, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    TitluRaport->Name = QStringLiteral("titlu");
    TitluRaport->Caption = QStringLiteral("STAT PLATA ");
    luna = linieTitlu(this, QStringLiteral("luna"), 14, false);
    denumire = linieTitlu(this, QStringLiteral("denumire"), 19, true);
    Titlu->Height = 25;
    subsolComun(this);
    // A new group starts when marca changes, so the rows of one person must come one after another
    // from the query; otherwise he gets several groups and several subtotals.
    Grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
    Grupa->Expression = QStringLiteral("marca");
    Grupa->Height = 1;
    auto* punctat = LinieOrizontala(Grupa, QStringLiteral("punctat"), 0, 0.3, BandWidth());
    punctat->Pen.Style = Qt::DotLine;
    subtotal = Banda(rbGroupFooter, QStringLiteral("subtotal"), 24 * UnitateRaport);
    Grupa->FooterBand = subtotal;
    // In the total hours a course hour counts twice and a seminar hour once: 10 course and 4
    // seminar hours make 24. The footer expression repeats the same weighting over the sums, so
    // change both together, along with the handler in TqrCentralizatorPartial that computes the
    // same total.
    Coloane({{QString(), QStringLiteral("''"), 5, {}, {}, taLeftJustify, QStringLiteral("spatiu"), {}},
             {QStringLiteral("Marca"), QStringLiteral("marca"), 18, {}, {}, taLeftJustify, QStringLiteral("marca"), {}},
             {QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 75, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Functia suplinita"), QStringLiteral("functia"), 70, {}, {}, taLeftJustify,
              QStringLiteral("functia"), {}},
             {QStringLiteral("Salariul functiei suplinite"), QStringLiteral("incadrare"), 40, kMascaLei, {}, taRightJustify,
              QStringLiteral("incadrare"), {}},
             {QStringLiteral("Lei/ora"), QStringLiteral("''"), 25, {}, {}, taRightJustify, QStringLiteral("leiora"), {}},
             {QStringLiteral("Ore curs"), QStringLiteral("ore"), 25, QStringLiteral("0.##"), QStringLiteral("SUM(ore)"),
              taRightJustify, QStringLiteral("ore"), {}},
             {QStringLiteral("Ore seminar"), QStringLiteral("oreseminar"), 25, QStringLiteral("0.##"),
              QStringLiteral("SUM(oreseminar)"), taRightJustify, QStringLiteral("oreseminar"), {}},
             {QStringLiteral("Total ore"), QStringLiteral("2*ore+oreseminar"), 25, QStringLiteral("0.##"),
              QStringLiteral("2*SUM(ore)+SUM(oreseminar)"), taRightJustify, QStringLiteral("totalore"), {}},
             {QStringLiteral("Suma bruta"), QStringLiteral("suma"), 35, kMascaLei, QStringLiteral("SUM(suma)"), taRightJustify,
              QStringLiteral("suma"), {}}},
            QStringLiteral(" Nr.crt."), 9);
    // The hourly rate is written over its column's empty cell.
    TQRExpr* loc = Celule[5];
    QRLabel8 = Eticheta(Detaliu, QStringLiteral("QRLabel8"), QString(), loc->Left, loc->Top, 9);
    QRLabel8->AutoSize = false;
    QRLabel8->Width = loc->Width;
    QRLabel8->Alignment = taRightJustify;
    QRLabel8->Font.setFamily(QStringLiteral("Courier New"));
    // The amount is the last column; the subtotal's rule, label and sum take their position from
    // it, so they stay under it if the widths change.
    TQRExpr* suma = Celule.back();
    linie = LinieOrizontala(subtotal, QStringLiteral("linie"), suma->Left, 0.3, suma->Width);
    total = Eticheta(subtotal, QStringLiteral("total"), QStringLiteral("Total"), suma->Left - 15, 1, 9, true);
    Expresie(subtotal, QStringLiteral("sumagrup"), QStringLiteral("SUM(suma)"), suma->Left, 1, suma->Width, kMascaLei,
             taRightJustify, 9)
        ->Font.setBold(true);
    Eticheta(Rezumat, QStringLiteral("TotalGeneral"), QStringLiteral("Total general:"), 10, 1, 9, true);
    Datal = ListatLa(Rezumat, BandWidth() - 60, 7, QStringLiteral("Listat la "));
    Datal->Name = QStringLiteral("Datal");
    Rezumat->Height = 13;
    // The section is read at print time, not at construction, so the same report object can be
    // printed for one section after another.
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        denumire->Caption = sectiaCurenta();
        RanduriGrup = 0;
    };
    AfterPrint = [this](TQuickRep&) { RanduriGrup = 0; };
    // The rate depends on three fields of the current row, so the label is refilled before each
    // detail band is printed.
    Detaliu->BeforePrint = [this](TQRBand&, bool&) {
        QRLabel8->Caption = TarifOrar(DataSet->FieldByName(QStringLiteral("incadrare")).AsCurrency(),
                                      DataSet->FieldByName(QStringLiteral("orenorma")).AsCurrency(),
                                      DataSet->FieldByName(QStringLiteral("cu115")).AsBoolean());
    };
    // Counts the printed rows of the current person; the group footer reads the count and then
    // sets it back to zero.
    Detaliu->AfterPrint = [this](TQRBand&, bool) { ++RanduriGrup; };
    // A person with a single post gets no total of his own.
    subtotal->BeforePrint = [this](TQRBand& b, bool&) {
        // Two rows or more show the subtotal; a single row hides it and shrinks the band to one
        // unit. The same band serves every group, so Enabled and Height are set both ways each
        // time, or one person's hidden total would stay hidden for the next.
        const bool arata = RanduriGrup > 1;
        for (int i = 0; i < b.ComponentCount(); ++i)
            if (auto* p = dynamic_cast<TQRPrintable*>(b.Components(i)))
                p->Enabled = arata;
        b.Height = arata ? 24 * UnitateRaport : 1 * UnitateRaport;
        RanduriGrup = 0;
    };
}

// The cumul statement has no person groups, so it needs neither the row counter nor a subtotal;
// its amounts are totalled only in the column footers.
TqrStatPartialCumul::TqrStatPartialCumul() : RaportTabel(QStringLiteral("qrStatPartialCumul"), A3, poLandscape)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    TitluRaport->Name = QStringLiteral("titlu");
    TitluRaport->Caption = QStringLiteral("STAT PLATA CUMUL");
    luna = linieTitlu(this, QStringLiteral("luna"), 14, false);
    denumire = linieTitlu(this, QStringLiteral("denumire"), 19, true);
    Titlu->Height = 25;
    subsolComun(this);
    Coloane({{QString(), QStringLiteral("''"), 5, {}, {}, taLeftJustify, QStringLiteral("spatiu"), {}},
             {QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 90, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Functia cumul"), QStringLiteral("functia"), 80, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             {QStringLiteral("Salariul baza cumul"), QStringLiteral("incadrare"), 40, kMascaLei, {}, taRightJustify,
              QStringLiteral("incadrare"), {}},
             {QStringLiteral("Procent cumul"), QStringLiteral("prspor1"), 30, QStringLiteral("0.##"), {}, taRightJustify,
              QStringLiteral("prspor1"), {}},
             {QStringLiteral("Ore cumul"), QStringLiteral("ore"), 30, QStringLiteral("0.##"), QStringLiteral("SUM(ore)"),
              taRightJustify, QStringLiteral("ore"), {}},
             {QStringLiteral("Suma bruta"), QStringLiteral("suma"), 40, kMascaLei, QStringLiteral("SUM(suma)"), taRightJustify,
              QStringLiteral("suma"), {}}},
            QStringLiteral(" Nr.crt."), 9);
    Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("Total:"), 10, 1, 9, true);
    Datal = ListatLa(Rezumat, BandWidth() - 60, 7, QStringLiteral("Listat la "));
    Datal->Name = QStringLiteral("Datal");
    Rezumat->Height = 13;
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        denumire->Caption = sectiaCurenta();
    };
}

// One class serves both summaries. cumul sets the report's name and headings here, and its copy in
// cumul_ tells the detail handler which fields to read, so the two layouts must be kept in step.
TqrCentralizatorPartial::TqrCentralizatorPartial(bool cumul)
    : RaportTabel(cumul ? QStringLiteral("qrCentralizatorPartialCumul") : QStringLiteral("qrCentralizatorPartial"), A3,
                  poLandscape)
    , cumul_(cumul)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = dm->qManevra;
    TitluRaport->Name = QStringLiteral("titlu");
    TitluRaport->Caption = QStringLiteral("CENTRALIZATOR");
    luna = linieTitlu(this, QStringLiteral("luna"), 14, false);
    Titlu->Height = 20;
    subsolComun(this);
    // The columns: hours, seminar hours, total hours, amount (cumul: hours
    // and amount).
    const std::vector<const char*> capete = cumul ? std::vector<const char*>{"Ore cumul", "Suma bruta"}
                                                  : std::vector<const char*>{"Ore curs", "Ore seminar", "Total ore", "Suma bruta"};
    const double xNr = 0, xSectia = 18, xLinie = 120, xValori = 150, lat = 35;
    Eticheta(CapTabel, QStringLiteral("capNrCrt"), QStringLiteral(" Nr.crt."), xNr, 1.5, 9, true);
    Eticheta(CapTabel, QStringLiteral("capSectia"), QStringLiteral("Sectia"), xSectia, 1.5, 9, true);
    for (size_t c = 0; c < capete.size(); ++c) {
        TQRLabel* l = Eticheta(CapTabel, QStringLiteral("cap%1").arg(c), QString::fromLatin1(capete[c]),
                               xValori + double(c) * lat, 1.5, 9, true);
        l->AutoSize = false;
        l->Width = lat - 2;
        l->Alignment = taRightJustify;
    }
    Detaliu->Height = 17;
    NrCrt = new TQRSysData(Detaliu, QStringLiteral("NrCrt"));
    NrCrt->Data = qrsDetailNo;
    NrCrt->Left = xNr;
    NrCrt->Top = 0.5;
    NrCrt->AutoSize = false;
    NrCrt->Width = 12;
    NrCrt->Alignment = taRightJustify;
    Expresie(Detaliu, QStringLiteral("denumire"), QStringLiteral("denumire"), xSectia, 0.5, xLinie - xSectia - 2, {},
             taLeftJustify, 9);
    Eticheta(Rezumat, QStringLiteral("Total"), QStringLiteral("Total:"), xSectia, 0.5, 9, true);
    Rezumat->Height = 24;
    const char* const linii[] = {"Interni", "Externi", "Totlal"};
    // Lays three rows of labels in a band and stores the value labels in l, by row and column. It
    // runs for both the detail and the summary band; the prefix keeps the names of the two sets
    // apart.
    auto trei = [&](TQRBand* b, Linii& l, const QString& prefix) {
        for (int r = 0; r < 3; ++r) {
            const double y = 0.5 + 5.2 * r;
            Eticheta(b, prefix + QStringLiteral("l%1").arg(r), QString::fromLatin1(linii[r]), xLinie, y, 9, r == 2);
            if (r == 2)
                LinieOrizontala(b, prefix + QStringLiteral("linie"), xValori, y - 0.4, lat * double(capete.size()));
            for (int c = 0; c < 4; ++c) {
                TQRLabel* v = Eticheta(b, prefix + QStringLiteral("v%1%2").arg(r).arg(c), QString(), xValori + c * lat, y, 9, r == 2);
                v->AutoSize = false;
                v->Width = lat - 2;
                v->Alignment = taRightJustify;
                // All four value labels are created even when cumul shows two columns; the spare
                // ones are only disabled. scrie can then fill the whole grid without testing for
                // missing labels.
                v->Enabled = size_t(c) < capete.size();
                l.valori[r][c] = v;
            }
        }
    };
    trei(Detaliu, Detaliu3, QString());
    trei(Rezumat, Total3, QStringLiteral("t"));
    Datal = ListatLa(Rezumat, BandWidth() - 60, 18, QStringLiteral("Listat la "));
    Datal->Name = QStringLiteral("Datal");

    // Writes a 3 by 4 grid of values into its labels. A value that is whole after rounding to two
    // decimals loses its decimals: 150.00 and 150.001 both print as "150", while 150.25 keeps its
    // fraction. The handlers below capture this lambda by copy, as they outlive the constructor.
    auto scrie = [this](Linii& l, const Currency v[3][4]) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                const Currency x = v[r][c];
                l.valori[r][c]->Caption = x.Round(2) == x.Round(0) ? QString::number(x.Round(0).WholePart()) : x.ToString();
            }
    };
    // The grand totals are cleared at the start of each run; printing the same report again would
    // otherwise add to the previous run's sums.
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        for (auto& r : sume_)
            for (Currency& c : r)
                c = Currency();
    };
    Detaliu->BeforePrint = [this, scrie](TQRBand&, bool&) {
        Currency v[3][4];
        // Row 0 reads the fields ending in 1 and row 1 those ending in 2. For cumul the amount
        // goes into column 1, since its second heading is the amount, and columns 2 and 3 keep the
        // default value.
        for (int r = 0; r < 2; ++r) {
            const QString s = QString::number(r + 1);
            const Currency ore = DataSet->FieldByName(QStringLiteral("ore") + s).AsCurrency();
            const Currency seminar =
                cumul_ ? Currency() : DataSet->FieldByName(QStringLiteral("oreseminar") + s).AsCurrency();
            const Currency suma = DataSet->FieldByName(QStringLiteral("suma") + s).AsCurrency();
            if (cumul_) {
                v[r][0] = ore;
                v[r][1] = suma;
            } else {
                v[r][0] = ore;
                v[r][1] = seminar;
                // The same weighting as in the statement: 10 course hours and 4 seminar hours give
                // 24.
                v[r][2] = ore + ore + seminar;
                v[r][3] = suma;
            }
        }
        // The third row is the sum of the first two, and must be ready before the grid is added to
        // sume_, because the grand total's third row is accumulated from it.
        for (int c = 0; c < 4; ++c)
            v[2][c] = v[0][c] + v[1][c];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                sume_[r][c] += v[r][c];
        scrie(Detaliu3, v);
    };
    Rezumat->BeforePrint = [this, scrie](TQRBand&, bool&) { scrie(Total3, sume_); };
}

// ---- the dialog ----

TfAlteState::TfAlteState(TComponent* owner) : TDialogKelbo(owner, QStringLiteral("fAlteState")), instanta_(fAlteState, this)
{
    SetCaption(QStringLiteral("AlteState"));
    KeyPreview = true;
    auto* v = new QVBoxLayout(this);
    r1 = new QRadioButton(QStringLiteral("State"), this);
    r2 = new QRadioButton(QStringLiteral("Centralizator general"), this);
    r3 = new QRadioButton(QStringLiteral("Centralizator pe fac."), this);
    for (QRadioButton* r : {r1, r2, r3})
        v->addWidget(r);
    actiuni = new QGroupBox(QStringLiteral("Sume"), this);
    auto* va = new QVBoxLayout(actiuni);
    actiuniItems0 = new QPushButton(QStringLiteral("Plata cu ora"), actiuni);
    actiuniItems4 = new QPushButton(QStringLiteral("Cumul"), actiuni);
    actiuniItems1 = new QPushButton(QStringLiteral("I.D.D"), actiuni);
    for (QPushButton* b : {actiuniItems0, actiuniItems4, actiuniItems1})
        va->addWidget(b);
    v->addWidget(actiuni);
    // The number passed on is the kind that AlegeFel and the SQL functions receive: 0 hourly pay,
    // 1 cumul, 2 I.D.D. It does not follow the digits in the button names.
    connect(actiuniItems0, &QPushButton::clicked, this, Guarded([this] { AlegeFel(0); }));
    connect(actiuniItems4, &QPushButton::clicked, this, Guarded([this] { AlegeFel(1); }));
    connect(actiuniItems1, &QPushButton::clicked, this, Guarded([this] { AlegeFel(2); }));
}

void TfAlteState::ExtindeActiuni() { actiuni->show(); }

// Each showing starts from the same state, whatever was chosen last time. Cumul goes back to
// false, so a cancelled dialog does not keep the earlier kind.
void TfAlteState::FormShow()
{
    TDialogKelbo::FormShow();
    actiuni->show();
    Cumul = false;
    r1->setChecked(true);
    r1->setFocus();
}

// Enter works in two steps: on a radio button it moves to the first kind button, on a kind button
// it clicks it and so runs AlegeFel. Handled keys are set to 0 so that they are not processed
// further.
void TfAlteState::FormKeyDown(int& key, int)
{
    QWidget* f = focusWidget();
    if (key == Qt::Key_Escape) {
        key = 0;
        SetModalResult(mrCancel);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (f == r1 || f == r2 || f == r3)) {
        key = 0;
        actiuniItems0->setFocus();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && f && actiuni->isAncestorOf(f)) {
        key = 0;
        if (auto* b = qobject_cast<QPushButton*>(f))
            b->click();
    }
}

bool TfAlteState::StatePeSectii() const { return r1->isChecked(); }
// Follows Cumul, which AlegeFel sets as it completes, so the answer matches the choice only after
// the dialog ended with mrOk. The cast gives the two unrelated report types a common pointer type.
TQuickRep* TfAlteState::RaportStat() { return Cumul ? static_cast<TQuickRep*>(qrStatPartialCumul) : qrStatPartial; }
TQuickRep* TfAlteState::RaportCentralizator()
{
    return Cumul ? qrCentralizatorPartialCumul : qrCentralizatorPartial;
}

// Prepares the report and the query for kind k, then closes the dialog. The query is left closed
// with its new SQL; for statements the :idsectie parameter still has to be given a value before
// opening.
void TfAlteState::AlegeFel(int k)
{
    // NumeLuna is indexed by the month number itself, from 1; the clamp keeps the index within 1
    // to 12.
    const QString perioada = QStringLiteral("pentru luna ") + dm->NumeLuna[size_t(std::clamp(dm->LunaCurenta, 1, 12))] +
                             u' ' + QString::number(dm->AnulCurent);
    const QString luna = QString::number(dm->LunaCurenta), an = QString::number(dm->AnulCurent), fel = QString::number(k);
    TZQuery* q = dm->qManevra;
    q->Close();
    if (r1->isChecked()) {
        if (k == 1)
            qrStatPartialCumul->luna->Caption = perioada;
        else {
            // Hourly pay and I.D.D. share this report, so the title is written at each choice, or
            // it would keep that of the previous kind.
            qrStatPartial->TitluRaport->Caption = k == 0 ? QStringLiteral("STAT PLATA  CU ORA") : QStringLiteral("STAT I.D.D.");
            qrStatPartial->luna->Caption = perioada;
        }
        qrStatPartial->RanduriGrup = 0;
        // Month, year and kind go into the text as numbers, while the section stays a parameter,
        // so one SQL text serves any section. For March 2024 and k = 0 the call reads
        // calcul_stat_ploracumul(:idsectie,3,2024,0). Rows without a positive amount are left out.
        q->SQL.SetText(QStringLiteral("select * from %1calcul_stat_ploracumul(:idsectie,%2,%3,%4) where (suma > 0)")
                           .arg(dm->PrefixSchema, luna, an, fel));
    } else {
        TqrCentralizatorPartial* r = k == 1 ? qrCentralizatorPartialCumul : qrCentralizatorPartial;
        r->luna->Caption = perioada;
        // The general summary passes -1 as the working point; only the third radio button replaces
        // it with a real id.
        QString punct = QStringLiteral("-1");
        if (r2->isChecked()) {
            r->TitluRaport->Caption = k == 0   ? QStringLiteral("CENTRALIZATOR GENERAL PLATA CU ORA ")
                                      : k == 2 ? QStringLiteral("CENTRALIZATOR GENERAL I.D.D. ")
                                               : QStringLiteral("CENTRALIZATOR GENERAL ORE CUMUL");
        } else {
            // Without a chosen working point the whole dialog is cancelled. The return comes
            // before the SQL and Cumul are set, so the query stays closed with its earlier text.
            if (!AlegereaPunctuluiDeLucru || AlegereaPunctuluiDeLucru->ShowModal() != mrOk) {
                SetModalResult(mrCancel);
                return;
            }
            // The choice is taken from the row tPuncteLucru stands on once the window has closed.
            TZTable* pl = dm->tPuncteLucru;
            r->TitluRaport->Caption = (k == 0   ? QStringLiteral("CENTRALIZATOR PLATA CU ORA - ")
                                       : k == 2 ? QStringLiteral("CENTRALIZATOR I.D.D. - ")
                                                : QStringLiteral("CENTRALIZATOR ORE CUMUL - ")) +
                                      pl->FieldByName(QStringLiteral("denumire")).AsString();
            punct = QString::number(pl->FieldByName(QStringLiteral("id")).AsInteger());
        }
        q->SQL.SetText(QStringLiteral("select * from %1calcul_centralizator_ploracumul(%2,%3,%4,%5)")
                           .arg(dm->PrefixSchema, luna, an, fel, punct));
    }
    Cumul = k == 1;
    SetModalResult(mrOk);
}

// Creates whatever does not exist yet, so a repeated call changes nothing. dm must already exist,
// because the report constructors take dm->qManevra from it.
void CreeazaFerestreleAlteState()
{
    if (!qrStatPartial)
        qrStatPartial = new TqrStatPartial;
    if (!qrStatPartialCumul)
        qrStatPartialCumul = new TqrStatPartialCumul;
    if (!qrCentralizatorPartial)
        qrCentralizatorPartial = new TqrCentralizatorPartial(false);
    if (!qrCentralizatorPartialCumul)
        qrCentralizatorPartialCumul = new TqrCentralizatorPartial(true);
    // The pointer is not assigned here: the dialog's constructor hands fAlteState and itself to
    // instanta_.
    if (!fAlteState)
        new TfAlteState(nullptr);
}
