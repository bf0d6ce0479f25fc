/*
 * Lays out and fills the payroll sheet of one section. The constructor builds the bands once and
 * ends by recording them as the design. Each preparation puts that design back first, since
 * earlier changes would be lost, then points the report at the caller's rows and adapts captions,
 * expressions and visibility to the company's parameters. During printing the person band is
 * refilled and resized row by row, and the signatures are filled when the summary band comes up.
 */
#include "payroll/uqrStatLichidare.h"

#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/BenziRaport.h"
#include "shell/DenumireFirma.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <algorithm>

using namespace payroll;


TqrStatLichidare* qrStatLichidare = nullptr;

namespace {

// 297 mm less two margins of 12.7 mm; the margins set in the constructor must agree with it.
constexpr double kLatimeStat = 271.6;  // A4 landscape less the margins
constexpr double kSusGrilaTitlu = 30;
constexpr double kSusGrilaAntet = 6;
// This and the two constants below are in layout units, not mm, and go through mm() before use:
// 109 units give 109 * 25.4 / 96 = 28.8 mm.
constexpr int kInaltimeFaraDetalii = 109;
// The detail lines start under the grid, 21 units apart.
constexpr int kSusDetalii = 109;
constexpr int kPasDetalii = 21;

double mm(int unitati) { return unitati * TqrStatLichidare::MmPeUnitate; }

}  // namespace

// Lines stand three to a row, and the 130 already holds the grid (109) and one row (21). With A =
// 7 and D = 2 the allowances need 6 / 3 * 21 + 130 = 172 and the deductions 130. The two lists
// stand side by side, so the larger need decides: 172.
int TqrStatLichidare::InaltimeBandaPersoana(bool detalii, int A, int D)
{
    if (!detalii)
        return kInaltimeFaraDetalii;
    // 0 kinds count like 1 to 3: the division truncates toward zero.
    return std::max((A - 1) / 3 * kPasDetalii + 130, (D - 1) / 3 * kPasDetalii + 130);
}

TqrStatLichidare::TqrStatLichidare(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrStatLichidare"))
{
    qrStatLichidare = this;
    StatDiferente = this;
    ReportTitle = QStringLiteral("Stat plata lichidare");
    Orientation = poLandscape;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    // The title band carries the grid's headings itself, so the first page does without the page
    // header that repeats them later.
    Options.FirstPageHeader = false;
    Options.LastPageFooter = true;
    PrintIfEmpty = true;

    QRBand1 = Banda(this, rbTitle, QStringLiteral("QRBand1"), kSusGrilaTitlu + 5 * GrilaStat::PasLinie + 2);
    numefirma = Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0, 0, 10, true);
    t1 = Eticheta(QRBand1, QStringLiteral("t1"), QString(), kLatimeStat - 150, 0, 8, false, taRightJustify);
    t2 = Eticheta(QRBand1, QStringLiteral("t2"), QString(), kLatimeStat - 150, 4, 8, false, taRightJustify);
    t3 = Eticheta(QRBand1, QStringLiteral("t3"), QString(), kLatimeStat - 150, 8, 8, false, taRightJustify);
    for (TQRLabel* l : {t1, t2, t3}) {
        l->AutoSize = false;
        l->Width = 150;
        l->Enabled = false;
    }
    QRLabel1 = Eticheta(QRBand1, QStringLiteral("QRLabel1"), QStringLiteral("Stat plata lichidare"), 0, 12, 13, true,
                        taCenter);
    QRLabel2 = Eticheta(QRBand1, QStringLiteral("QRLabel2"), QString(), 0, 18, 10, true, taCenter);
    for (TQRLabel* l : {QRLabel1, QRLabel2}) {
        l->AutoSize = false;
        l->Width = kLatimeStat;
    }
    Eticheta(QRBand1, QStringLiteral("QRLabel3"), QStringLiteral("Sectia: "), 0, 23, 9, true);
    sectiaTitlu = Camp(QRBand1, QStringLiteral("sectiaTitlu"), QStringLiteral("denumire"), 14, 23, 9, true);
    QRLabel112 = Eticheta(QRBand1, QStringLiteral("QRLabel112"), QStringLiteral("stat diferenta"), 120, 23, 9, true);
    LinieOrizontala(QRBand1, QStringLiteral("QRShape1"), 0, QRBand1->Height - 0.5, kLatimeStat);

    QRBand2 = Banda(this, rbPageHeader, QStringLiteral("QRBand2"), kSusGrilaAntet + 5 * GrilaStat::PasLinie + 2);
    Eticheta(QRBand2, QStringLiteral("QRLabel71"), QStringLiteral("Sectia: "), 0, 0, 9, true);
    sectiaAntet = Camp(QRBand2, QStringLiteral("sectiaAntet"), QStringLiteral("denumire"), 14, 0, 9, true);
    QRLabel72 = Eticheta(QRBand2, QStringLiteral("QRLabel72"), QStringLiteral("stat diferenta"), 120, 0, 9, true);
    LinieOrizontala(QRBand2, QStringLiteral("QRShape2"), 0, QRBand2->Height - 0.5, kLatimeStat);

    QRBand4 = Banda(this, rbDetail, QStringLiteral("QRBand4"), mm(kInaltimeFaraDetalii));
    QRBand7 = Banda(this, rbSummary, QStringLiteral("QRBand7"), 5 * GrilaStat::PasLinie + 26);
    QRBand8 = Banda(this, rbPageFooter, QStringLiteral("QRBand8"), 6);

    // One grid spans four bands: headings in the title and the page header, figures in the person
    // band, totals in the summary. The band heights above leave room for its five lines, so tops
    // and heights change together.
    grila = std::make_unique<GrilaStat>(nullptr, QRBand1, kSusGrilaTitlu, QRBand2, kSusGrilaAntet, QRBand4, 1, QRBand7,
                                        6);
    // As designed, the hours of "Acord" are hidden (the slash stays).
    grila->AscundeOre("linia25");
    // "Compensatii" shows only for the salary types that have them.
    grila->Arata("sporuri2", false);

    // The frame is drawn here for a band of 257 units and resized later by InaltimeBanda. Seven
    // rows of detail lines end at 109 + 7 * 21 = 256, just inside it.
    QRShape11 = LinieOrizontala(QRBand4, QStringLiteral("QRShape11"), 0, mm(kSusDetalii) - 1.5, kLatimeStat);
    QRShape49 = LinieOrizontala(QRBand4, QStringLiteral("QRShape49"), 0, mm(257) - 0.5, kLatimeStat);
    QRShape58 = LinieVerticala(QRBand4, QStringLiteral("QRShape58"), 0.5, 0, mm(257));
    QRShape17 = LinieVerticala(QRBand4, QStringLiteral("QRShape17"), kLatimeStat / 2, mm(kSusDetalii) - 1.5,
                               mm(257) - mm(kSusDetalii) + 1.5);
    QRShape50 = LinieVerticala(QRBand4, QStringLiteral("QRShape50"), kLatimeStat - 0.5, 0, mm(257));
    const double latimeLinie = kLatimeStat / 6;
    // Each half of the sheet gets 21 labels, three columns by seven rows, a column being a sixth
    // of the width. Numbering starts at 11 here and at 51 for the deductions, which keeps the two
    // sets of "ql" names apart.
    sporuri = std::make_unique<GrilaLinii>(QRBand4, QStringLiteral("ql"), 11, 21, QStringLiteral("qls"), 0,
                                           mm(kSusDetalii), latimeLinie, mm(kPasDetalii), 6.5);
    retineri = std::make_unique<GrilaLinii>(QRBand4, QStringLiteral("ql"), 51, 21, QStringLiteral("qlr"), kLatimeStat / 2,
                                            mm(kSusDetalii), latimeLinie, mm(kPasDetalii), 6.5);

    QRLabel49 = Eticheta(QRBand7, QStringLiteral("QRLabel49"), QStringLiteral("TOTAL"), 0, 1, 8, true);
    LinieOrizontala(QRBand7, QStringLiteral("QRShape7"), 0, 0.3, kLatimeStat);
    const EticheteSemnaturi s = BlocSemnaturi(QRBand7, QStringLiteral("QRLabel75"), QStringLiteral("QRLabel76"),
                                      QStringLiteral("QRLabel77"), 0, 6 + 5 * GrilaStat::PasLinie + 2, 8);
    certifica = s.certifica;
    QRLabel75 = s.l1;
    QRLabel76 = s.l2;
    QRLabel77 = s.l3;
    Datal = ListatLaDreapta(QRBand7, kLatimeStat, QRBand7->Height - 4);
    Datal->Enabled = false;

    NumarPaginiiCentrat(this, QRBand8);
    QRLabel157 = Eticheta(QRBand8, QStringLiteral("QRLabel157"), QString(), 0, 1, 7);
    QRLabel163 = Eticheta(QRBand8, QStringLiteral("QRLabel163"), QString(), kLatimeStat - 80, 2, 4.5, false,
                          taRightJustify);
    QRLabel163->AutoSize = false;
    QRLabel163->Width = 80;

    BeforePrint = [this](TQuickRep&, bool&) { QuickRepBeforePrint(); };
    QRBand4->BeforePrint = [this](TQRBand&, bool&) { QRBand4BeforePrint(); };
    QRBand7->BeforePrint = [this](TQRBand&, bool&) { QRBand7BeforePrint(); };

    // The labels the callers set keep what they were given.
    proiect_.Retine(*this, {QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3"), QStringLiteral("QRLabel2"),
                            QStringLiteral("QRLabel49"), QStringLiteral("QRLabel157"), QStringLiteral("QRLabel163"),
                            QStringLiteral("Datal")});
}

TqrStatLichidare::~TqrStatLichidare()
{
    // A newer sheet may have taken over either global; that pointer must then survive this
    // destructor.
    if (qrStatLichidare == this)
        qrStatLichidare = nullptr;
    if (StatDiferente == this)
        StatDiferente = nullptr;
}

void TqrStatLichidare::QuickRepBeforePrint()
{
    // Without this, captions and expressions set for one salary type would carry over into a run
    // with another.
    proiect_.Restabileste(*this);
    DataSet = extra_dm->qCalcul;
    sectiaTitlu->DataSet = dm->tSectii;
    sectiaAntet->DataSet = dm->tSectii;
    TZTable* p = dm->tParametrii;
    const int tip = p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();

    // The caption of "penalizari" can be set twice in one preparation: with the "diminuari"
    // parameter on, the later call replaces this text, so the order of the two steps matters.
    if (tip != 0 && dm->AnulCurent > 2010) {
        grila->Cap("penalizari", QStringLiteral("Dimin. L118(25%)"));
        grila->Cap("linia54", QStringLiteral("MajorareL285(15%)"));
    }
    QRLabel112->Visible = StatDiferenta;
    QRLabel72->Visible = StatDiferenta;

    linii_.Diferenta = StatDiferenta;
    linii_.SchemaDiferenta = SchemaDiferenta;
    sporuri->Goleste();
    retineri->Goleste();
    sporuri->ArataPrimele(0);
    retineri->ArataPrimele(0);
    // Read once per preparation, after DataSet is assigned; QRBand4BeforePrint then asks linii_
    // for each person's lines by row and record number.
    if (ArataDetalii) {
        linii_.CitesteCataloage();
        linii_.PregatesteRanduri(*DataSet);
    }
    InaltimeBanda(false, 0, 0);

    if (p->FieldByName(QStringLiteral("diminuari")).AsBoolean())
        grila->Cap("penalizari", QStringLiteral("Diminuari"));
    AplicaTipSalarizare(tip);
    numefirma->Caption = DenumireFirmaCompleta();
    const bool debite = p->FieldByName(QStringLiteral("restplata_pozitiv")).AsBoolean();
    grila->Arata("debit_anterior", debite);
    grila->Arata("debit_urmator", debite);
}

// Works on top of the restored design; a type without a case keeps it. The items linia24 and
// linia25 are reused for different figures: type 2 puts sumagarda1 and sumagarda2 there, type 7
// sumaplora and sumacumul. Change caption, hours and amount together, or the heading will not
// match the figures under it.
void TqrStatLichidare::AplicaTipSalarizare(int tip)
{
    GrilaStat& g = *grila;
    const auto compensatii = [&] {
        g.Arata("sporuri2", true);
        g.Valoare("linia54", QStringLiteral("suma_majorare_15"));
    };
    switch (tip) {
    case 0:
        g.AscundeOre("linia24");
        g.Valoare("orestopproductie", QStringLiteral("orestopproductie"));
        break;
    case 1:
        g.Cap("linia24", QStringLiteral("Suma pl.ora"));
        g.Ore("linia24", QStringLiteral("oreplora"));
        g.Valoare("linia24", QStringLiteral("sumaplora"));
        if (auto* cod = g.Eticheta(QStringLiteral("k_orestopproductie")))
            cod->Caption = QStringLiteral("[PLO]");
        if (auto* v = g.Expr(QStringLiteral("d_orestopproductie")))
            v->Expression = QStringLiteral("oreplora");
        g.Cap("linia25", QStringLiteral("Ore/sum cumul"));
        g.Valoare("linia25", QStringLiteral("sumacumul"));
        // The constructor hid the hours of linia25 as part of the design, so a type that prints
        // them has to show them again at each preparation.
        if (auto* o = g.Element(QStringLiteral("o_linia25")))
            o->Visible = true;
        g.Cap("tarifar", QStringLiteral("Sal.grila"));
        g.Arata("seflucrat", false);
        compensatii();
        break;
    case 2:
        g.Cap("linia24", QStringLiteral("Garda1 O/S"));
        g.Ore("linia24", QStringLiteral("oregarda1"));
        g.Valoare("linia24", QStringLiteral("sumagarda1"));
        g.Cap("linia25", QStringLiteral("Garda2 O/S"));
        g.Ore("linia25", QStringLiteral("oregarda2"));
        g.Valoare("linia25", QStringLiteral("sumagarda2"));
        if (auto* o = g.Element(QStringLiteral("o_linia25")))
            o->Visible = true;
        compensatii();
        break;
    case 4:
        g.Cap("linia25", QStringLiteral("Dif.minim ec."));
        compensatii();
        break;
    case 6: compensatii(); break;
    case 7: {
        g.Cap("linia24", QStringLiteral("Fonduri proprii"));
        g.Valoare("linia24", QStringLiteral("sumaplora"));
        g.AscundeOre("linia24", true);
        g.Cap("linia25", QStringLiteral("Contr.buget"));
        g.Valoare("linia25", QStringLiteral("sumacumul"));
        g.AscundeOre("linia25", true);
        g.Cap("drepturibrute", QStringLiteral("Total fd.prorpii"));
        for (const char* prefix : {"c_", "h_"})
            if (auto* l = g.Eticheta(QString::fromLatin1(prefix) + QStringLiteral("drepturibrute"))) {
                l->Font.setBold(true);
                l->Font.setPointSizeF(8);
                // Line 2 of the group is empty for this type: room for a
                // second line.
                l->AutoStretch = true;
            }
        g.Valoare("drepturibrute", QStringLiteral("sumaplora+sporuri1"));
        break;
    }
    default: break;
    }
}

// Moves together all the lines that depend on the band's height. For 172 units h is 45.5 mm: the
// side lines take all of it, the middle divider starts at 27.3 mm and is 18.2 mm long, and the
// bottom line sits at 45.0 mm. The side lines stay visible without details.
void TqrStatLichidare::InaltimeBanda(bool detalii, int A, int D)
{
    const double h = mm(InaltimeBandaPersoana(detalii, A, D));
    QRBand4->Height = h;
    for (TQRShape* s : {QRShape58, QRShape50})
        s->Height = h;
    QRShape17->Height = h - QRShape17->Top;
    QRShape17->Visible = detalii;
    QRShape11->Visible = detalii;
    QRShape49->Visible = detalii;
    QRShape49->Top = h - 0.5;
}

void TqrStatLichidare::QRBand4BeforePrint()
{
    if (ArataDetalii) {
        // The person's own allowances and deductions only: the band grows
        // with his lines, and a person without any has none.
        const RandLinii r = RandLiniiStat(*DataSet);
        const std::vector<LinieDetaliu> s = linii_.Sporuri(r, DataSet->RecNo());
        const std::vector<LinieDetaliu> d =
            StatDiferenta ? std::vector<LinieDetaliu>{} : linii_.Retineri(r, DataSet->RecNo());
        // The same labels serve one person after another, so after refilling each half is cut to
        // this person's count; a count of 0 leaves none of the previous lines showing.
        sporuri->Umple(s);
        retineri->Umple(d);
        sporuri->ArataPrimele(int(s.size()));
        retineri->ArataPrimele(int(d.size()));
        // One list with lines is enough to open the detail area: 4 allowances and no deductions
        // give 3 / 3 * 21 + 130 = 151 units. Two empty lists bring the band back to 109.
        InaltimeBanda(!s.empty() || !d.empty(), int(s.size()), int(d.size()));
    }
    // Visibility carries over from one row to the next, so it is assigned both ways for each
    // person, with or without detail lines.
    if (TQRPrintable* orepezi = grila->Element(QStringLiteral("d_orepezi")))
        orepezi->Visible = !DataSet->FieldByName(QStringLiteral("profesorconsultant")).AsBoolean();
}

// Filled this late because Restabileste would undo it: these four labels are not among those it
// leaves alone.
void TqrStatLichidare::QRBand7BeforePrint()
{
    FillSignatureBand(QRLabel75, QRLabel76, QRLabel77, certifica, 130, SursaCertificare::FisierTextStat,
                      TestCertificare::PesteDoi);
}
