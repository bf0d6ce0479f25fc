/*
 * Lays out a banded report over qBorderouRetinere: title, section heading, one line per row,
 * section totals, grand total and page number. The constructor builds the whole layout once, and
 * two handlers write the section names while printing. Rows must arrive ordered by idsectie, since
 * the group breaks where that value changes. The amounts owed are not read from a field but
 * computed by expressions on three levels. The labels numefirma, QRLabel10 and QRLabel2 start
 * empty and are public for whoever runs the report.
 */
#include "payroll/uqrBorderouRetineri.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

TqrBorderouRetineri* qrBorderouRetineri = nullptr;

namespace {
// Font size of the headings, rows and section totals. The offsets below count from the left edge
// of the band in millimetres: an amount cell from 95 is 28 wide and ends at 123, 2 before the next
// one, and the last ends at 155 + 28 = 183.
constexpr double kPuncteBord = 9;
// The columns: number, staff number, name, to deduct, deducted, owed.
constexpr double kCrtBord = 0, kMarcaBord = 10, kNumeBord = 30, kSumaBord = 95, kRetinutBord = 125, kDebitBord = 155, kLatimeBord = 28;
}  // namespace

// Moves the shared tSectii, so a caller that needs its earlier row must keep it. The section
// heading and the section total both come through here and therefore show the same name.
QString DenumireSectie(const QVariant& idsectie)
{
    TZTable* s = dm->tSectii;
    return s->Locate(QStringLiteral("id"), {idsectie}) ? s->FieldByName(QStringLiteral("denumire")).AsString()
                                                       : QString();
}

TqrBorderouRetineri::TqrBorderouRetineri(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrBorderouRetineri"))
{
    qrBorderouRetineri = this;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    ReportTitle = QStringLiteral("Borderou retineri");
    DataSet = extra_dm->qBorderouRetinere;

    Titlu = Banda(this, rbTitle, QStringLiteral("Titlu"), 34);
    numefirma = Eticheta(Titlu, QStringLiteral("numefirma"), QString(), 0, 0, 10, true);
    lm = Eticheta(Titlu, QStringLiteral("lm"), QStringLiteral("medicale asigurari"), 0, 0, 9, true);
    // With a fixed width of 80 and right alignment the text ends at the right edge of the band,
    // however short it is; with automatic sizing the computed Left would no longer fit the text.
    lm->AutoSize = false;
    lm->Width = 80;
    lm->Left = BandWidth() - lm->Width;
    lm->Alignment = taRightJustify;
    EtichetaCentrata(Titlu, QStringLiteral("QRLabel1"), QStringLiteral("Borderou retineri"), 6, 12);
    QRLabel10 = EtichetaCentrata(Titlu, QStringLiteral("QRLabel10"), QString(), 12, 11);
    QRLabel2 = EtichetaCentrata(Titlu, QStringLiteral("QRLabel2"), QString(), 18, 10);
    auto* linie = new TQRShape(Titlu, QStringLiteral("QRShape1"));
    linie->Shape = qrsHorLine;
    linie->Width = BandWidth();
    linie->Top = 24;
    linie->Height = 1;
    Eticheta(Titlu, QStringLiteral("QRLabel3"), QStringLiteral("Crt"), kCrtBord, 27, kPuncteBord, true);
    Eticheta(Titlu, QStringLiteral("QRLabel4"), QStringLiteral("Marca"), kMarcaBord, 27, kPuncteBord, true);
    Eticheta(Titlu, QStringLiteral("QRLabel5"), QStringLiteral("Nume si prenume"), kNumeBord, 27, kPuncteBord, true);
    Eticheta(Titlu, QStringLiteral("QRLabel6"), QStringLiteral("Suma de retinut"), kSumaBord, 27, kPuncteBord, true);
    Eticheta(Titlu, QStringLiteral("QRLabel7"), QStringLiteral("Suma retinuta"), kRetinutBord, 27, kPuncteBord, true);
    QRLabel8 = Eticheta(Titlu, QStringLiteral("QRLabel8"), QStringLiteral("Debit luna urmatoare"), kDebitBord, 27, kPuncteBord,
                        true);

    QRGroup1 = new TQRGroup(this, QStringLiteral("QRGroup1"));
    QRGroup1->Height = 7;
    // A heading is printed where the value differs from the row before. Rows of one section lying
    // in two separate runs would give two headings and two totals.
    QRGroup1->Expression = QStringLiteral("idsectie");
    sect = Eticheta(QRGroup1, QStringLiteral("sect"), QString(), 0, 1.5, 10, true);
    QRGroup1->BeforePrint = [this](TQRBand&, bool&) { QRGroup1BeforePrint(); };

    QRBand3 = Banda(this, rbDetail, QStringLiteral("QRBand3"), 5);
    auto* nr = new TQRSysData(QRBand3, QStringLiteral("nrcrt"));
    nr->Data = qrsDetailNo;
    nr->Left = kCrtBord;
    nr->Top = 0.5;
    nr->Font.setPointSizeF(kPuncteBord);
    // The cells are sized to stop 1 short of the next column: 10 + 19 = 29 before the name at 30,
    // and 30 + 64 = 94 before the amounts at 95.
    Celula(QRBand3, QStringLiteral("marca"), QStringLiteral("marca"), kMarcaBord, 0.5, 19, kPuncteBord, false, taLeftJustify);
    Celula(QRBand3, QStringLiteral("numele"), QStringLiteral("qBorderouRetinere.nume + ' ' + qBorderouRetinere.prenume"),
           kNumeBord, 0.5, 64, kPuncteBord, false, taLeftJustify);
    Celula(QRBand3, QStringLiteral("suma"), QStringLiteral("suma"), kSumaBord, 0.5, kLatimeBord, kPuncteBord);
    Celula(QRBand3, QStringLiteral("sumastat"), QStringLiteral("sumastat"), kRetinutBord, 0.5, kLatimeBord, kPuncteBord);
    // What passes to the next month, row by row: with 500 to deduct and 350 deducted, 150 remains.
    QRExpr5 = Celula(QRBand3, QStringLiteral("QRExpr5"), QStringLiteral("qBorderouRetinere.suma-qBorderouRetinere.sumastat"),
                     kDebitBord, 0.5, kLatimeBord, kPuncteBord);

    grupfuter = Banda(this, rbGroupFooter, QStringLiteral("grupfuter"), 7);
    grupfuter->Frame.DrawTop = true;
    // Ties the footer to the group, so that it closes each section; without this it would not know
    // which group it ends.
    QRGroup1->FooterBand = grupfuter;
    totalsectie = Eticheta(grupfuter, QStringLiteral("totalsectie"), QString(), kNumeBord, 1, kPuncteBord, true);
    Celula(grupfuter, QStringLiteral("QRExpr6"), QStringLiteral("SUM(suma)"), kSumaBord, 1, kLatimeBord, kPuncteBord, true);
    Celula(grupfuter, QStringLiteral("QRExpr7"), QStringLiteral("SUM(sumastat)"), kRetinutBord, 1, kLatimeBord, kPuncteBord, true);
    // Subtracts the two sums, which equals adding up the rows' differences: rows of 500 and 200
    // with 350 and 200 deducted give 700 - 550 = 150.
    QRExpr8 = Celula(grupfuter, QStringLiteral("QRExpr8"), QStringLiteral("SUM(suma)-SUM(sumastat)"), kDebitBord, 1, kLatimeBord,
                     kPuncteBord, true);
    grupfuter->BeforePrint = [this](TQRBand&, bool&) { grupfuterBeforePrint(); };

    Sumar = Banda(this, rbSummary, QStringLiteral("Sumar"), 14);
    Sumar->Frame.DrawTop = true;
    Eticheta(Sumar, QStringLiteral("QRLabel9"), QStringLiteral("TOTAL"), kNumeBord, 1, 10, true);
    Celula(Sumar, QStringLiteral("QRExpr1"), QStringLiteral("SUM(suma)"), kSumaBord, 1, kLatimeBord, 10, true);
    Celula(Sumar, QStringLiteral("QRExpr2"), QStringLiteral("SUM(sumastat)"), kRetinutBord, 1, kLatimeBord, 10, true);
    // Same expression as in the section footer, so the grand total is worked out by the same rule.
    // A change to one of the three owed expressions must be made in the others too.
    QRExpr3 = Celula(Sumar, QStringLiteral("QRExpr3"), QStringLiteral("SUM(suma)-SUM(sumastat)"), kDebitBord, 1, kLatimeBord, 10,
                     true);
    ListatLaDreapta(Sumar, BandWidth(), 8);

    Subsol = Banda(this, rbPageFooter, QStringLiteral("Subsol"), 6);
    NumarPaginiiCentrat(this, Subsol);
}

TqrBorderouRetineri::~TqrBorderouRetineri()
{
    // Leaves the global alone if a newer report has already replaced this one.
    if (qrBorderouRetineri == this)
        qrBorderouRetineri = nullptr;
}

// The heading band is a single object reused for the sections, so its caption is written anew
// before each printing.
void TqrBorderouRetineri::QRGroup1BeforePrint()
{
    sect->Caption = DenumireSectie(DataSet->FieldByName(QStringLiteral("idsectie")).Value());
}

// Like the heading, the footer is reused, so the name is looked up again for each section.
void TqrBorderouRetineri::grupfuterBeforePrint()
{
    totalsectie->Caption = QStringLiteral("TOTAL ") + DenumireSectie(DataSet->FieldByName(QStringLiteral("idsectie")).Value());
}
