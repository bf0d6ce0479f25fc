/*
 * Builds the closing page that sums up the payroll sheets of several sections. The constructor
 * lays out a detail line per row and a summary band with a framed block of totals above two grids
 * of lines. The block is computed by report expressions over the rows in dm->qManevra, while the
 * two grids are filled from separate queries just before the summary band prints. The caller
 * therefore has to set Sectii to the same sections as those rows, or the two parts will not agree.
 */
#include "payroll/uqrStatLichidareTotal.h"

#include "payroll/Interogari.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/uEditorCatalog.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;


TqrStatLichidareTotal* qrStatLichidareTotal = nullptr;

namespace {

constexpr double kLatimeTotal = 271.6;
constexpr double kColoana = kLatimeTotal / 10;
constexpr double kPereche = 8;  // a heading and its total
constexpr double kSusBloc = 1;

// A heading with the expression printed under it. The expression is evaluated in the summary band,
// so its sum() runs over all the report's rows, one per section. A null cap means that neither
// label is created.
struct Pereche {
    const char* cap;
    const char* expresie;
};
// The ten columns of the block, five heading/total pairs each; an empty
// pair is left blank.
const Pereche kBloc[10][5] = {
    {{"Sal. incadrare", "sum(tarifar)"}, {"Sal. lucrat", "sum(seflucrat)"}, {"Sal baza", "sum(salbazalucrat)"},
     {"Suma suplim.", "sum(sumaoresuplim)"}, {"Ore/suma S/D", "sum(sumaoresd)"}},
    {{"Suma noapte", "sum(sumanoapte)"}, {"Prima", "sum(primabruta)"}, {"Salariul 13", "sum(salariul13)"},
     {"Stop prod.", "sum(sumastopproducetie)"}, {"Acord", "sum(sumaacord)"}},
    {{"Suma CO", "sum(sumaco)"}, {"Suma CMU", "sum(suma_cmu)+sum(suma_cmru)"}, {"Suma CMA", "sum(suma_cma)"},
     {"Suma CML", "sum(suma_cml)"}, {"Acc. munca", "sum(suma_cmr)"}},
    {{"Drepturi brute", "sum(drepturibrute)"}, {"Sporuri perm.", "sum(sporuri1)"}, {"Sporuri nep.", "sum(sporuri2)"},
     {"Prima vacanta", "sum(primavacanta)"}, {"Diferente", "sum(diferente)"}},
    {{"Dif.diurna", "sum(diferentediurna)"}, {"Ajutoare", "sum(ajutordeces)+sum(ajutorunitate)"},
     {"Penalizari", "sum(penalizari_suma)"}, {"Indemn. CA", "sum(prima8)"}, {"Part.profit", "sum(participarelaprofit)"}},
    {{"T.cadou salariat/copil", "STR(sum(tichete_cadou_salariati)) + '/' + STR(sum(tichete_cadou))"},
     {"Salariul brut", "sum(salbrut)"},
     {"Somaj tehnic z/s", "STR(sum(zile_st)) + '/' + STR(sum(suma_st))"},
     {"Stimulente", "sum(stimulente)"}, {"Venit brut", "sum(salbrut) + sum(stimulente)"}},
    {{"Ajutor somaj", "sum(somaj)"}, {"CAS", "sum(cas)"}, {"CASS", "sum(cass)"},
     {"Pensie ocup.", "sum(pensieocupationala)"}, {"Venit net", "sum(venitnet)"}},
    {{"Ded.impozit", "sum(deducere)"}, {"Ven.de baza", "sum(venitdebaza)"}, {"Debit imp.", "sum(debit_impozit)"},
     {"Impozit", "sum(impozit)"}, {"Sal. net", "sum(salnet)"}},
    {{"Avans", "sum(avans)"}, {"Avans CO", "sum(avansco)"},
     {"Prime+stimu. acordate", "sum(primaneta) + sum(stimulente_nete) + sum(primavacantaacordata) + sum(salariul13net)"},
     {"Drepturi nete", "sum(drnete)"}, {"Retineri", "sum(retineri)"}},
    {{"Debit luna prec.", "sum(debit_anterior)"}, {"Debit luna urm.", "sum(debit_urmator)"},
     {"CARD", "sum(cardlichidare)"}, {"Rest plata", "sum(restplata)"}, {nullptr, nullptr}},
};

// Fills the labels from the rows of an open query: "denumirespor  sumastat".
void umple(GrilaLinii& linii, TDataSet& q)
{
    // The query is rewound first, so it may stand on any row when it comes in. Amounts are rounded
    // to whole units: a kind named X with 1234.56 becomes the text "X  1235". A query without rows
    // hands over an empty list.
    std::vector<LinieDetaliu> texte;
    for (q.First(); !q.Eof(); q.Next())
        texte.push_back({q.FieldByName(QStringLiteral("denumirespor")).AsString() + QStringLiteral("  ") +
                         QString::number(q.FieldByName(QStringLiteral("sumastat")).AsCurrency().Round(0).WholePart())});
    linii.Umple(texte);
}

}  // namespace

// The function runs once for each id of the array and its rows are added up across sections: a
// kind with 100 in section 3 and 250 in section 5 gives one row of 350. Grouping by idspor as well
// as by name keeps two kinds of the same name apart. The prefix is joined directly to the function
// name, so it must bring its own separator.
QString TqrStatLichidareTotal::TextTotaluri(bool sporuri, const QString& prefix)
{
    return QStringLiteral("select idspor, denumirespor, sum(sumastat) as sumastat from unnest(cast(:sectii as integer[])) "
                          "as s(id), %1%2(:luna_curenta, :anul_curent, 100, s.id) group by idspor, denumirespor "
                          "order by denumirespor, idspor")
        .arg(prefix, sporuri ? QStringLiteral("calcul_total_sporuri") : QStringLiteral("calcul_total_retineri"));
}

TqrStatLichidareTotal::TqrStatLichidareTotal(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrStatLichidareTotal"))
{
    qrStatLichidareTotal = this;
    ReportTitle = QStringLiteral("TOTAL GENERAL STATE");
    Orientation = poLandscape;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    Options.FirstPageHeader = true;
    Options.LastPageFooter = true;
    PrintIfEmpty = true;

    QRBand1 = Banda(this, rbTitle, QStringLiteral("QRBand1"), 14);
    auto* titlu = Eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("TOTAL GENERAL STATE"), kLatimeTotal / 2 - 40,
                           2, 14, true, taCenter);
    // The frame follows the label's size, so the size is fixed: 80 mm starting 40 mm left of the
    // middle centres the box.
    titlu->AutoSize = false;
    titlu->Width = 80;
    titlu->Height = 8;
    titlu->Frame.SetAll(true);

    QRBand3 = Banda(this, rbDetail, QStringLiteral("QRBand3"), 5);
    Celula(QRBand3, QStringLiteral("nume"), QStringLiteral("nume"), 0, 0.5, 120, 8, false, taLeftJustify);

    // The lines start at 1 + 5 * 8 + 3 = 44 mm. The 21 labels of each grid stand in three columns,
    // hence seven rows of 4.2 mm, which end at 73.4. The remaining 6 mm hold the print date,
    // placed 4 mm above the band's end.
    const double susLinii = kSusBloc + 5 * kPereche + 3;
    const double pasLinii = 4.2;
    QRBand7 = Banda(this, rbSummary, QStringLiteral("QRBand7"), susLinii + 7 * pasLinii + 6);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 5; ++r) {
            const Pereche& p = kBloc[c][r];
            if (!p.cap)
                continue;
            const double x = c * kColoana, y = kSusBloc + r * kPereche;
            QString numeCap = QStringLiteral("cap%1_%2").arg(c + 1).arg(r + 1);
            QString numeExpr = QStringLiteral("sum%1_%2").arg(c + 1).arg(r + 1);
            // These two pairs, "Stop prod." and "Acord", change with the salary type, so they get
            // fixed names here and are kept in members further down. They are found by their
            // position in kBloc: moving entries within its second column means changing the
            // indexes in both tests.
            if (c == 1 && r == 3) {
                numeCap = QStringLiteral("QRLabel25");
                numeExpr = QStringLiteral("QRExpr9");
            } else if (c == 1 && r == 4) {
                numeCap = QStringLiteral("QRLabel26");
                numeExpr = QStringLiteral("QRExpr17");
            }
            // Right-aligned, growing to the left from the column's edge.
            auto* l = Eticheta(QRBand7, numeCap, QString::fromLatin1(p.cap), x + 1, y, 6, true, taRightJustify);
            l->Width = kColoana - 2;
            // The total sits 3.5 mm under its heading, within the 8 mm of the pair. The width
            // leaves 1 mm free on each side of the column, clear of the dividers.
            auto* e = Celula(QRBand7, numeExpr, QString::fromLatin1(p.expresie), x + 1, y + 3.5, kColoana - 2, 8);
            if (c == 1 && r == 3) {
                QRLabel25 = l;
                QRExpr9 = e;
            } else if (c == 1 && r == 4) {
                QRLabel26 = l;
                QRExpr17 = e;
            }
        }
    auto* cadru = new TQRShape(QRBand7, QStringLiteral("QRShape1"));
    cadru->Shape = qrsRectangle;
    cadru->Left = 0;
    cadru->Top = 0;
    cadru->Width = kLatimeTotal;
    // The frame ends at 1 + 40 + 1 = 42 mm, 2 mm above the first detail line. The dividers take
    // their height from it, so it has to be set before they are drawn.
    cadru->Height = kSusBloc + 5 * kPereche + 1;
    for (int c = 1; c < 10; ++c)
        LinieVerticala(QRBand7, QStringLiteral("QRShape%1").arg(c + 1), c * kColoana, 0, cadru->Height);

    const double latimeLinie = kLatimeTotal / 6;
    sporuri = std::make_unique<GrilaLinii>(QRBand7, QStringLiteral("ql"), 11, 21, QStringLiteral("qls"), 0, susLinii,
                                           latimeLinie, pasLinii, 7.5);
    retineri = std::make_unique<GrilaLinii>(QRBand7, QStringLiteral("ql"), 51, 21, QStringLiteral("qlr"), kLatimeTotal / 2,
                                            susLinii, latimeLinie, pasLinii, 7.5);
    Datal = ListatLaDreapta(QRBand7, kLatimeTotal, QRBand7->Height - 4);

    QRBand8 = Banda(this, rbPageFooter, QStringLiteral("QRBand8"), 6);
    NumarPaginiiCentrat(this, QRBand8);

    BeforePrint = [this](TQuickRep&, bool&) { QuickRepBeforePrint(); };
    QRBand7->BeforePrint = [this](TQRBand&, bool&) { QRBand7BeforePrint(); };
    // Comes last so that the design includes all the labels created above. No names are passed
    // here, so a caller's own change to a caption does not outlast the next preparation.
    proiect_.Retine(*this);
}

TqrStatLichidareTotal::~TqrStatLichidareTotal()
{
    if (qrStatLichidareTotal == this)
        qrStatLichidareTotal = nullptr;
}

void TqrStatLichidareTotal::QuickRepBeforePrint()
{
    // Has to come before the switch: the default case sets nothing and relies on the designed
    // captions and sums being back in place after an earlier run with type 1 or 2.
    proiect_.Restabileste(*this);
    DataSet = dm->qManevra;
    // Captions and sums by salary type; any other type keeps the design.
    switch (TipSalarizare()) {
    case 1:
        QRLabel25->Caption = QStringLiteral("Suma pl.ora");
        QRExpr9->Expression = QStringLiteral("sum(sumaplora)");
        QRLabel26->Caption = QStringLiteral("Ore/sum cumul");
        QRExpr17->Expression = QStringLiteral("sum(sumacumul)");
        break;
    case 2:
        QRLabel25->Caption = QStringLiteral("Garda1 O/S");
        QRExpr9->Expression = QStringLiteral("sum(sumagarda1)");
        QRLabel26->Caption = QStringLiteral("Garda2 O/S");
        QRExpr17->Expression = QStringLiteral("sum(sumagarda2)");
        break;
    default: break;
    }
}

void TqrStatLichidareTotal::QRBand7BeforePrint()
{
    // The allowance and deduction totals of the same sections as the block
    // above: the whole company when no sections are named.
    const auto totaluri = [this](TZQuery* q, bool sp, GrilaLinii& linii) {
        if (Sectii.isEmpty()) {
            // The query's own statement serves the whole company. It is closed before its
            // parameters are set and opened again, so that rows left from an earlier run are not
            // printed.
            q->Close();
            q->ParamByName(QStringLiteral("tip")).SetAsInteger(-2);
            q->ParamByName(QStringLiteral("punctlucru")).SetAsInteger(0);
            q->Open();
            InchideLaFinal inchide(q);
            umple(linii, *q);
            return;
        }
        QStringList ids;
        for (int id : Sectii)
            ids << QString::number(id);
        // The statement is swapped before the parameters are set, because sectii, luna_curenta and
        // anul_curent belong to the new text. The object stays in scope until umple has read the
        // rows.
        TextImprumutat text(q, TextTotaluri(sp, dm->PrefixSchema));
        // Written as a PostgreSQL array literal, which the statement casts to integer[]: sections
        // 3 and 5 give {3,5}. The ids are integers, so no quoting is needed.
        q->ParamByName(QStringLiteral("sectii")).SetAsString(u'{' + ids.join(u',') + u'}');
        q->ParamByName(QStringLiteral("luna_curenta")).SetAsInteger(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul_curent")).SetAsInteger(dm->AnulCurent);
        q->Open();
        umple(linii, *q);
    };
    totaluri(extra_dm->qCalculTotalSporuri, true, *sporuri);
    totaluri(extra_dm->qCalculTotalRetineri, false, *retineri);
}
