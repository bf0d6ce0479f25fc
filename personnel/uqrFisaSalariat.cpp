/*
 * Prints an income sheet as a run of equal blocks, one for each row of qSalarizare. The
 * constructor lays the block out from a table of columns and leaves a few places whose captions
 * and expressions depend on the payroll kind. Before a printing starts, those places are settled
 * once for the whole sheet; before each block, the month is written and, if CuDefalcare is set,
 * the allowance and deduction lines are fetched and the band is made tall enough for them.
 * CuDefalcare must therefore be set before printing begins.
 */
#include "personnel/uqrFisaSalariat.h"

#include "personnel/RaportPersonal.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace personnel;

namespace {

constexpr double kPunctVenituri = 7;
constexpr int kSusColoaneVenituri = 40;  // px
constexpr int kRandVenituri = 13;        // px between the lines of a column

// A caption and the value printed after it.
struct RandVenituri {
    // A null caption marks a place kept empty in the column. The expression may be a sum of
    // several fields.
    const char* eticheta;
    const char* expresie;
};

// The columns of a block, left to right: their place, the width of the
// caption and of the value, and their lines from the top.
struct ColoanaVenituri {
    // Horizontal measures are in the report's own unit, unlike the vertical ones, which are
    // counted in pixels and pass through Px.
    double stanga, latimeEticheta, latimeValoare;
    std::vector<RandVenituri> randuri;
};

// The constructor also reaches into this table by index: columns 0, 2, 3 and 4 receive further
// lines at fixed rows. The null pairs hold rows 7 and 8 of column 3 and row 3 of column 4 for
// them, so reordering columns or inserting lines means changing those row numbers too. The longest
// column has 13 lines; its last starts at 40 + 13 * 12 = 196 px, inside the 225 px of the plain
// block.
const ColoanaVenituri kColoaneVenituri[] = {
    {0, 17, 9, {{"Ore norma", "orenormale"}, {"Ore lucrate", "orelucrate"}, {"Ore pe zi", "orepezi"},
                {"Ore SD", "oresd"}}},
    {28, 9, 8, {{"[ CO]", "zileco"}, {"[CMU]", "zilecmu"}, {"[CMA]", "zilecmbfunass"}, {"[CMR]", "zilecmfambp"},
                {"[NEM]", "orenemotivate"}, {"[INV]", "oreinvoire"}}},
    {47, 9, 8, {{"[CFS]", "zilecfs"}, {"[NPT]", "orenoapte"}, {"[DEL]", "ziledelegatie"}, {"[SUP]", "oresup1"},
                {"[SUP]", "oresup2"}}},
    {66, 19, 15, {{"Sal. lucrat", "seflucrat"}, {"Sal baza", "salbazalucrat"}, {"Suma suplim.", "sumaoresuplim"},
                  {"Suma noapte", "sumanoapte"}, {"Suma ore SD", "sumaoresd"}, {"Salariul 13", "salariul13"},
                  {"Prima vacanta", "primavacanta"}, {nullptr, nullptr}, {nullptr, nullptr},
                  {"Suma CO", "sumaco"}, {"Suma CMU", "suma_cmu+suma_cmru"}, {"Suma CMA", "suma_cma+suma_cml"},
                  {"Accident munca", "suma_cmr"}}},
    {109, 19, 15, {{"Drepturi brute", "drepturibrute"}, {"Prima", "primabruta"}, {"Sporuri", "sporuri1"},
                   {nullptr, nullptr}, {"Ajutor deces", "ajutordeces"}, {"Ajutor unitate", "ajutorunitate"},
                   {"Part.profit", "participarelaprofit"}, {"Diferente", "diferente"}, {"Venit brut", "salbrut"},
                   {"Ajutor somaj", "somaj"}, {"CAS", "cas"}, {"CASS", "cass"}}},
    {146, 28, 16, {{"Pensie ocup.", "pensieocupationala"}, {"Venit net", "venitnet"}, {"Ded.impozit", "deducere"},
                   {"Ven.de baza", "venitdebaza"}, {"Impozit", "impozit"}, {"Sal. net", "salnet"},
                   {"Avans", "avans+avansco"}, {"Drepturi nete", "drnete"},
                   {"Prime +stim. acordate", "primaneta+stimulente_nete+primavacantaacordata"},
                   {"Retineri", "retineri"}, {"CARD", "cardlichidare"}, {"Rest plata", "restplata"}}},
};

// Rows count from 0: row 7 lies at 40 + 13 * 7 = 131 px, converted by Px.
double susRandVenituri(int rand) { return Px(kSusColoaneVenituri + kRandVenituri * rand); }

// A line of allowances or deductions: the name, the percentage when there
// is one, and the amount, numbers whole.
QString textLinieVenituri(const LiniePersoana& l)
{
    // A percentage equal to Currency() counts as none. With 15 and 300 the text is "name (15%)
    // 300", without the percentage "name  300".
    if (l.procent != Currency())
        return l.denumire + QStringLiteral(" (") + Intreg(l.procent) + QStringLiteral("%)  ") + Intreg(l.sumastat);
    return l.denumire + QStringLiteral("  ") + Intreg(l.sumastat);
}

// Fills the labels in order with the lines; the labels left over are
// emptied and left out, so that they do not lengthen the block.
int umpleLiniiVenituri(std::array<TQRLabel*, 20>& etichete, const std::vector<LiniePersoana>& linii)
{
    // Caption and visibility are written for all twenty labels, shown or not, because the same
    // labels serve block after block: a month with fewer lines must not keep the texts of the
    // month before, and one with more must show its labels again.
    for (size_t i = 0; i < etichete.size(); ++i) {
        etichete[i]->Caption = i < linii.size() ? textLinieVenituri(linii[i]) : QString();
        etichete[i]->Visible = i < linii.size();
    }
    return int(linii.size());
}

Currency baniRand(TDataSet* q, const char* camp) { return q->FieldByName(QString::fromLatin1(camp)).AsCurrency(); }

}  // namespace

TqrFisaSalariat::TqrFisaSalariat() : TQuickRep(nullptr, QStringLiteral("qrFisaSalariat"))
{
    PaperSize = A4;
    Orientation = poPortrait;
    DataSet = extra_dm->qSalarizare;
    // This height is just the starting value; it is set again before the printing and before each
    // block.
    QRBand1 = Banda(this, rbDetail, QStringLiteral("QRBand1"), Px(225));
    QRBand1->Frame.DrawBottom = true;

    Persoana = TextRaport(QRBand1, QStringLiteral("Persoana"), QString(), 0, Px(4), 9, true);
    TextRaport(QRBand1, QStringLiteral("EtichetaMarca"), QStringLiteral("Marca:"), 70, Px(4), kPunctVenituri);
    ValoareRaport(QRBand1, QStringLiteral("marca"), QStringLiteral("marca"), 80, Px(4), 15, taLeftJustify, kPunctVenituri);
    TextRaport(QRBand1, QStringLiteral("EtichetaCnp"), QStringLiteral("CNP:"), 97, Px(4), kPunctVenituri);
    ValoareRaport(QRBand1, QStringLiteral("cnp"), QStringLiteral("cnp"), 105, Px(4), 25, taLeftJustify, kPunctVenituri);
    TextRaport(QRBand1, QStringLiteral("EtichetaFunctia"), QStringLiteral("Functia:"), 132, Px(4), kPunctVenituri);
    ValoareRaport(QRBand1, QStringLiteral("functia"), QStringLiteral("functia"), 144, Px(4), 46, taLeftJustify, kPunctVenituri);
    Luna = TextRaport(QRBand1, QStringLiteral("Luna"), QString(), 0, Px(20), 9, true);
    NrBloc = new TQRSysData(QRBand1, QStringLiteral("NrBloc"));
    NrBloc->Data = qrsDetailNo;
    NrBloc->Left = 182;
    NrBloc->Top = Px(20);
    NrBloc->Font.setPointSizeF(kPunctVenituri);

    for (const ColoanaVenituri& col : kColoaneVenituri) {
        int r = 0;
        for (const RandVenituri& rand : col.randuri) {
            // A null caption must be tested before the texts are built, as neither the caption nor
            // the expression exists for such a place.
            if (rand.eticheta) {
                // A value is named after its first field.
                const QString expresie = QString::fromLatin1(rand.expresie);
                // For "suma_cmu+suma_cmru" the name is suma_cmu and its caption et_suma_cmu; an
                // expression without a plus is its own name.
                const QString nume = expresie.section(u'+', 0, 0);
                TextRaport(QRBand1, QStringLiteral("et_") + nume, QString::fromLatin1(rand.eticheta), col.stanga, susRandVenituri(r),
                           kPunctVenituri);
                ValoareRaport(QRBand1, nume, expresie, col.stanga + col.latimeEticheta, susRandVenituri(r),
                              col.latimeValoare, taRightJustify, kPunctVenituri);
            }
            // Counted for the empty places too, so that the lines below them keep their rows and
            // the gap stays free for the fields added afterwards.
            ++r;
        }
    }
    // The lines that change with the payroll kind, in the places left for them.
    const ColoanaVenituri& ore = kColoaneVenituri[2];
    // Row 5 is the first one free under the five lines of this column. Caption and expression stay
    // empty until InaintePrint chooses them.
    EtichetaOre = TextRaport(QRBand1, QStringLiteral("EtichetaOre"), QString(), ore.stanga, susRandVenituri(5), kPunctVenituri);
    CampOre = ValoareRaport(QRBand1, QStringLiteral("CampOre"), QString(), ore.stanga + ore.latimeEticheta, susRandVenituri(5),
                            ore.latimeValoare, taRightJustify, kPunctVenituri);
    // Stands at row 5, one row clear of the four hour lines. The 17 and 9 repeat the caption and
    // value widths of column 0 and have to follow them if the table changes.
    TextRaport(QRBand1, QStringLiteral("EtichetaTarifar"), QStringLiteral("Sal. incadrare"), kColoaneVenituri[0].stanga, susRandVenituri(5),
               kPunctVenituri);
    ValoareRaport(QRBand1, QStringLiteral("tarifar"), QStringLiteral("tarifar"), kColoaneVenituri[0].stanga + 17, susRandVenituri(5), 9,
                  taRightJustify, kPunctVenituri);
    const ColoanaVenituri& sume = kColoaneVenituri[3];
    const double xValoare = sume.stanga + sume.latimeEticheta;
    // Rows 7 and 8 are the two null places of column 3, between the holiday bonus and the leave
    // amounts.
    EtichetaSuma1 = TextRaport(QRBand1, QStringLiteral("EtichetaSuma1"), QString(), sume.stanga, susRandVenituri(7), kPunctVenituri);
    CampSuma1 = ValoareRaport(QRBand1, QStringLiteral("CampSuma1"), QString(), xValoare, susRandVenituri(7), sume.latimeValoare,
                              taRightJustify, kPunctVenituri);
    EtichetaSuma2 = TextRaport(QRBand1, QStringLiteral("EtichetaSuma2"), QString(), sume.stanga, susRandVenituri(8), kPunctVenituri);
    CampSuma2 = ValoareRaport(QRBand1, QStringLiteral("CampSuma2"), QString(), xValoare, susRandVenituri(8), sume.latimeValoare,
                              taRightJustify, kPunctVenituri);
    // The small hour fields between the caption and the amount.
    CampOre1 = ValoareRaport(QRBand1, QStringLiteral("CampOre1"), QString(), sume.stanga + 12, susRandVenituri(7), 6, taRightJustify,
                             kPunctVenituri - 1);
    // Both hour fields start at 66 + 12 = 78 and are 6 wide, so they end at 84, just short of the
    // amounts at 85; the smaller type helps them fit there.
    CampOre2 = ValoareRaport(QRBand1, QStringLiteral("CampOre2"), QString(), sume.stanga + 12, susRandVenituri(8), 6, taRightJustify,
                             kPunctVenituri - 1);
    const ColoanaVenituri& brute = kColoaneVenituri[4];
    // Fills the null place at row 3 of column 4. The text and expression are fixed; only whether
    // it is shown depends on the payroll kind.
    EtichetaCompensatii = TextRaport(QRBand1, QStringLiteral("EtichetaCompensatii"), QStringLiteral("Compensatii"),
                                     brute.stanga, susRandVenituri(3), kPunctVenituri);
    CampCompensatii = ValoareRaport(QRBand1, QStringLiteral("CampCompensatii"), QStringLiteral("sporuri2"),
                                    brute.stanga + brute.latimeEticheta, susRandVenituri(3), brute.latimeValoare, taRightJustify,
                                    kPunctVenituri);

    // The lines, two to a row: allowances on the left half, deductions on
    // the right.
    for (size_t i = 0; i < 20; ++i) {
        // The whole-number division puts two labels on a row: 0 and 1 at 225 px, 2 and 3 at 243
        // px, the last pair at 387 px. The lines thus begin exactly where the plain block ends,
        // and InaltimeBloc must use the same 225 and 18.
        const double y = Px(225 + 18 * double(i / 2));
        // The half steps are 0 and 47.5 for the allowances; with 95 added the deductions stand at
        // 95 and 142.5, each label being 46 wide.
        const double x = (i % 2) * 47.5;
        ql1[i] = CasetaRaport(QRBand1, QStringLiteral("ql%1").arg(11 + i), x, y, 46, taLeftJustify, kPunctVenituri);
        ql5[i] = CasetaRaport(QRBand1, QStringLiteral("ql%1").arg(51 + i), 95 + x, y, 46, taLeftJustify, kPunctVenituri);
    }
    BeforePrint = [this](TQuickRep&, bool&) { InaintePrint(); };
    QRBand1->BeforePrint = [this](TQRBand&, bool&) { InainteBloc(); };
}

int TqrFisaSalariat::InaltimeBloc(bool cuDefalcare, int sporuri, int retineri)
{
    if (!cuDefalcare)
        return 225;
    // The 243 already holds the first row of lines. With 2 allowances and 5 deductions m is 4 and
    // the height 243 + 36 = 279, which is 225 plus three rows of 18. With both lists empty m is
    // -1, and since C++ division cuts towards zero, -1 / 2 adds nothing and the block stays at
    // 243.
    const int m = sporuri > retineri ? sporuri : retineri - 1;
    return 243 + 18 * (m / 2);
}

// Runs before the blocks, so what it sets here holds for the whole sheet unless InainteBloc
// changes it.
void TqrFisaSalariat::InaintePrint()
{
    QRBand1->Height = Px(225);
    // Clears what an earlier printing left in the labels. Without the breakdown InainteBloc
    // returns before touching them, so it is here that they are hidden.
    for (size_t i = 0; i < 20; ++i) {
        ql1[i]->Caption.clear();
        ql5[i]->Caption.clear();
        ql1[i]->Visible = ql5[i]->Visible = CuDefalcare;
    }
    // Asked once, not for each month: the blocks share one layout, whichever months they show.
    const int tip = TipSalarizareLunii();
    // Sets a caption and its value together and makes both visible, which undoes any hiding from
    // an earlier printing with another kind. A case that wants them hidden has to say so after the
    // call.
    auto linie = [](TQRLabel* eticheta, TQRExpr* camp, const char* text, const char* expresie) {
        eticheta->Caption = QString::fromLatin1(text);
        camp->Expression = QString::fromLatin1(expresie);
        eticheta->Visible = camp->Visible = true;
    };
    // Every kind other than schools and health units prints the standard
    // layout.
    switch (tip) {
    case 1:
        linie(EtichetaOre, CampOre, "[PLO]", "oreplora");
        linie(EtichetaSuma1, CampSuma1, "Suma pl.ora", "sumaplora");
        linie(EtichetaSuma2, CampSuma2, "Suma cumul", "sumacumul");
        CampOre1->Visible = false;
        // Here only the second amount has its hours beside it: orecumul next to sumacumul.
        CampOre2->Visible = true;
        CampOre2->Expression = QStringLiteral("orecumul");
        break;
    case 2:
        // This kind has no line in the hours column. The constant 0 replaces the expression of
        // another kind, and the hiding comes second because linie has just shown both.
        linie(EtichetaOre, CampOre, "", "0");
        EtichetaOre->Visible = CampOre->Visible = false;
        linie(EtichetaSuma1, CampSuma1, "Garda 1", "sumagarda1");
        linie(EtichetaSuma2, CampSuma2, "Garda2", "sumagarda2");
        // Both amounts are for duty here, and each has its own hours printed in front of it.
        CampOre1->Visible = CampOre2->Visible = true;
        CampOre1->Expression = QStringLiteral("oregarda1");
        CampOre2->Expression = QStringLiteral("oregarda2");
        break;
    default:
        linie(EtichetaOre, CampOre, "[STP]", "orestopproductie");
        linie(EtichetaSuma1, CampSuma1, "Suma stop", "sumastopproducetie");
        linie(EtichetaSuma2, CampSuma2, "Acord", "sumaacord");
        CampOre1->Visible = CampOre2->Visible = false;
        // With the hour fields hidden, a constant takes the place of any field name set for
        // another kind.
        CampOre1->Expression = CampOre2->Expression = QStringLiteral("0");
        break;
    }
    // Tested apart from the switch: a kind above 2 prints the standard hours and amounts but still
    // shows the compensations, while kind 0 does not.
    EtichetaCompensatii->Visible = CampCompensatii->Visible = tip > 0;
    TZTable* p = dm->tPersonal;
    // The name comes from the current row of tPersonal, not from the sheet's query, so that table
    // must stand on the same employee. With the table closed or empty the caption is left blank,
    // and the fields are not read.
    Persoana->Caption = p->Active() && !p->IsEmpty() ? p->FieldByName(QStringLiteral("nume")).AsString() +
                                                           QStringLiteral("  ") +
                                                           p->FieldByName(QStringLiteral("prenume")).AsString()
                                                     : QString();
}

// Runs before each block, with the query standing on the row of that month.
void TqrFisaSalariat::InainteBloc()
{
    TDataSet* q = DataSet;
    const int luna = q->FieldByName(QStringLiteral("luna")).AsInteger();
    const int anul = q->FieldByName(QStringLiteral("anul")).AsInteger();
    Luna->Caption = LunaSiAnul(luna, anul);
    // Reset before the early return, so that without the breakdown both counts read 0 and none is
    // left from the previous block.
    NrSporuri = NrRetineri = 0;
    if (!CuDefalcare) {
        QRBand1->Height = Px(225);
        return;
    }
    // The lines of the block's own month, valued with the block's values.
    RandLuna r;
    // The month and employee come from the row being printed, so a block of an earlier month lists
    // the lines of that month and not of the open one.
    r.idpers = q->FieldByName(QStringLiteral("idpers")).AsInteger();
    r.luna = luna;
    r.anul = anul;
    r.orepezi = baniRand(q, "orepezi").Round(0);
    // Hours per day times zlp are added to the hours worked and the fraction is dropped: 8 * 2 +
    // 151.5 = 167.5 gives 167. The product uses the field as stored, not the rounded r.orepezi.
    r.orelucrate = (baniRand(q, "orepezi") * baniRand(q, "zlp") + baniRand(q, "orelucrate")).Trunc();
    r.tarifar = baniRand(q, "tarifar").Round(0);
    r.tipcadru = Currency(q->FieldByName(QStringLiteral("tipcadru")).AsInteger());
    r.sumaacord = baniRand(q, "sumaacord");
    NrSporuri = umpleLiniiVenituri(ql1, SporuriLuna(r));
    // The deductions are worked out from the block's own base, gross and net pay, rounded to whole
    // amounts as the rate is.
    NrRetineri = umpleLiniiVenituri(ql5, RetineriLuna(r.idpers, luna, anul, r.tarifar, baniRand(q, "salbaza").Round(0),
                                         baniRand(q, "salbrut").Round(0), baniRand(q, "salnet").Round(0)));
    // Comes last because it needs both counts; the band grows or shrinks from month to month with
    // its lines.
    QRBand1->Height = Px(InaltimeBloc(true, NrSporuri, NrRetineri));
}
