/*
 * Lays out four advance reports once, in their constructors, and fills in what can change between
 * printings from BeforePrint handlers. The constructors take their datasets from extra_dm, so that
 * module must exist before CreeazaRapoarteleAvans runs. The names and number of the advance
 * deductions are read from the retineri table at each preparation, which switches columns on or
 * off without rebuilding the report.
 */
#include "payitems/RapoarteAvans.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payitems;

// Null until CreeazaRapoarteleAvans runs, and null again after DistrugeRapoartelePlati.
TqrStatAvans* qrStatAvans = nullptr;
TqrFluturasAvans* qrFluturasAvans = nullptr;
TqrAvansCo* qrAvansCo = nullptr;
TqrCentralizatorAvans* qrCentralizatorAvans = nullptr;

void TitluriRetineriAvans(const std::array<TQRLabel*, 4>& titluri,
                          const std::vector<std::vector<TQRPrintable*>>& sumeDupaColoana)
{
    // Titles are matched to columns by position alone: the lowest id names the first column, which
    // the reports below fill from ret1, the next one ret2, and so on.
    const TPgResult r = dm->db->Execute(
        QStringLiteral("select denumire from %1retineri where dinavans = 't' order by id limit 4").arg(dm->PrefixSchema));
    const int n = PQntuples(r.get());
    for (int k = 0; k < 4; ++k) {
        // With two deductions found, titles 0 and 1 get their names, while 2 and 3 become empty
        // and their sums are switched off. Enabled is also set back to true, so a column hidden in
        // one printing returns in the next if its deduction has been added meanwhile.
        const bool are = k < n;
        titluri[size_t(k)]->Caption = are ? QString::fromUtf8(PQgetvalue(r.get(), k, 0)) : QString();
        for (const auto& sume : sumeDupaColoana)
            if (size_t(k) < sume.size() && sume[size_t(k)])
                sume[size_t(k)]->Enabled = are;
    }
}

// ---- the statement of a section ----

namespace {

// How many deductions are taken from the advance.
int NumarRetineriAvans()
{
    // Counted apart from the titles, whose query stops at four and cannot tell whether there is a
    // fifth. A count gives one row even when nothing matches, so row 0 can be read directly.
    const TPgResult r = dm->db->Execute(
        QStringLiteral("select count(*) from %1retineri where dinavans = 't'").arg(dm->PrefixSchema));
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
}

// The title across the band, centred.
void titluCentrat(RaportTabel* r, const QString& text)
{
    r->TitluRaport->Caption = text;
    // AutoSize has to be off for the label to keep the band's full width, over which the text is
    // centred. The width is taken once, so the margins have to be set before this call.
    r->TitluRaport->AutoSize = false;
    r->TitluRaport->Left = 0;
    r->TitluRaport->Width = r->BandWidth();
    r->TitluRaport->Alignment = taCenter;
    r->Firma->Font.setItalic(true);
}

TQRLabel* centrata(RaportTabel* r, const QString& nume, double sus)
{
    // The caption starts empty; only the place and the centring are fixed here.
    TQRLabel* l = RaportTabel::Eticheta(r->Titlu, nume, QString(), 0, sus, 8, true);
    l->AutoSize = false;
    l->Width = r->BandWidth();
    l->Alignment = taCenter;
    return l;
}

TQRLabel* sectiaSauZiua(RaportTabel* r, const QString& nume, double sus)
{
    TQRLabel* l = RaportTabel::Eticheta(r->Titlu, nume, QString(), 0, sus, 9, true);
    l->Font.setItalic(true);
    return l;
}

// "Total:" and the signatures under the totals, the date of listing at
// the bottom right.
void rezumatCuSemnaturi(RaportTabel* r, TQRLabel*& certifica, TQRLabel*& l1, TQRLabel*& l2, TQRLabel*& l3,
                        TQRSysData*& datal)
{
    // Has to run after Coloane, since it makes bold the totals already present in Totaluri.
    RaportTabel::Eticheta(r->Rezumat, QStringLiteral("Total"), QStringLiteral("Total:"), 12, 0.5, 12, true);
    for (TQRExpr* t : r->Totaluri)
        t->Font.setBold(true);
    BlocSemnaturi(r->Rezumat, 8, certifica, l1, l2, l3);
    // The date goes at the height the band has after the signature block, and the band then grows
    // by 5 to hold it. It starts 60 before the right edge and is 60 wide: on a band of 277 it runs
    // from 217 to 277.
    datal = RaportTabel::ListatLa(r->Rezumat, r->BandWidth() - 60, r->Rezumat->Height, QStringLiteral("Listat la "));
    datal->Name = QStringLiteral("Datal");
    datal->AutoSize = false;
    datal->Width = 60;
    datal->Alignment = taRightJustify;
    datal->Font.setItalic(true);
    r->Rezumat->Height += 5;
    if (auto* p = dynamic_cast<TQRSysData*>(r->SubsolPagina->FindComponent(QStringLiteral("Pagina")))) {
        p->Text = QStringLiteral("Pagina ");
        p->Font.setItalic(true);
    }
}

}  // namespace

TqrStatAvans::TqrStatAvans() : RaportTabel(QStringLiteral("qrStatAvans"), A4, poLandscape)
{
    // The margins come first because the title helpers below take the band width as they find it.
    TopMargin = BottomMargin = LeftMargin = RightMargin = 10;
    DataSet = extra_dm->qrAvans;
    titluCentrat(this, QStringLiteral("STAT PLATA AVANS"));
    QRLabel9 = centrata(this, QStringLiteral("QRLabel9"), 14);
    QRLabel2 = sectiaSauZiua(this, QStringLiteral("QRLabel2"), 18);
    Titlu->Height = 24;
    CapTabel->Height = 9;
    // Builds an amount column whose total is the sum of its own expression: "avans" gives
    // "SUM(avans)". The two names go to the cell and to its heading, so that they can be found
    // later.
    auto suma = [](const char* cap, const char* expresie, const char* nume, const char* numeCap, double latime = 18) {
        const QString e = QString::fromLatin1(expresie);
        return ColoanaRaport{QString::fromLatin1(cap), e, latime, QStringLiteral("0"), QStringLiteral("SUM(") + e + u')',
                             taRightJustify, QString::fromLatin1(nume), QString::fromLatin1(numeCap)};
    };
    // This is the tail of a subtraction and works only straight after a minus sign. "avans-" in
    // front gives avans-ret1-ret2 and so on; putting it in brackets would turn ret2 to ret5 into
    // additions. An advance of 1000 with deductions of 100 and 50 leaves 850, and with 600 on the
    // card the cash part is 250.
    const QString retineri = QStringLiteral("ret1-ret2-ret3-ret4-ret5");
    // The order of this list fixes the indexes used below. Celule counts every listed column, so
    // tarifar is 2 and ret1 to ret5 are 4 to 8. Totaluri counts only columns with a total, so the
    // same ones are 0 and 2 to 6. A column added or moved here means changing those numbers. The
    // widths add up to 267 of the 277 that a landscape A4 page has between these margins.
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 45, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Functia"), QStringLiteral("functia"), 30, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             suma("Tarifar", "tarifar", "d_tarifar", "l_tarifar"),
             suma("Suma", "avans", "avans", "cap_avans"),
             suma("Retineri", "ret1", "e1", "r1", 16),
             suma("Retineri", "ret2", "e2", "r2", 16),
             suma("Retineri", "ret3", "e3", "r3", 16),
             suma("Retineri", "ret4", "e4", "r4", 16),
             suma("Alte ret.", "ret5", "e5", "r5", 16),
             {QStringLiteral("Rest avans"), QStringLiteral("avans-") + retineri, 18, QStringLiteral("0"),
              QStringLiteral("SUM(avans)-SUM(ret1)-SUM(ret2)-SUM(ret3)-SUM(ret4)-SUM(ret5)"), taRightJustify,
              QStringLiteral("restavans"), {}},
             suma("Card", "cardavans", "cardavans", "cap_cardavans"),
             {QStringLiteral("Avans casierie"), QStringLiteral("avans-cardavans-") + retineri, 20, QStringLiteral("0"),
              QStringLiteral("SUM(avans)-SUM(cardavans)-SUM(ret1)-SUM(ret2)-SUM(ret3)-SUM(ret4)-SUM(ret5)"),
              taRightJustify, QStringLiteral("numerar"), {}},
             {QStringLiteral("Semnatura"), QStringLiteral("'.................'"), 20, {}, {}, taLeftJustify,
              QStringLiteral("semnatura"), {}}},
            QStringLiteral(" Nr.Crt."));
    Celule[1]->Font.setPointSizeF(8);
    l_tarifar = dynamic_cast<TQRLabel*>(CapTabel->FindComponent(QStringLiteral("l_tarifar")));
    d_tarifar = Celule[2];
    s_tarifar = Totaluri[0];
    s_tarifar->Name = QStringLiteral("s_tarifar");
    for (int k = 0; k < 5; ++k) {
        // The headings are looked up by the names r1 to r5 given in the column list, so the two
        // have to agree.
        r[size_t(k)] = dynamic_cast<TQRLabel*>(CapTabel->FindComponent(QStringLiteral("r%1").arg(k + 1)));
        // The deductions' heads are small: their names are long.
        r[size_t(k)]->Font.setPointSizeF(6);
        r[size_t(k)]->WordWrap = true;
        r[size_t(k)]->Height = 8;
        // Totals 0 and 1 belong to tarifar and avans, so the deductions start at 2: k = 0 names
        // Totaluri[2] "t1".
        Totaluri[size_t(2 + k)]->Name = QStringLiteral("t%1").arg(k + 1);
    }
    rezumatCuSemnaturi(this, certifica, QRLabel12, QRLabel13, QRLabel14, Datal);
    // The deductions are looked up at each preparation, so a renamed or added one shows in the
    // next printing. Switching a column off only hides it: the rest and cash expressions still
    // subtract ret1 to ret5.
    BeforePrint = [this](TQuickRep&, bool&) {
        PuneFirma();
        std::vector<TQRPrintable*> celule, totaluri;
        for (int k = 0; k < 4; ++k) {
            celule.push_back(Celule[size_t(4 + k)]);
            totaluri.push_back(Totaluri[size_t(2 + k)]);
        }
        TitluriRetineriAvans({r[0], r[1], r[2], r[3]}, {celule, totaluri});
        // The column of the deductions past the fourth only when there are any.
        const bool alte = NumarRetineriAvans() > 4;
        // The fifth column is handled apart because TitluriRetineriAvans covers four; its heading
        // stays "Alte ret.". Four deductions leave it off, five switch it on.
        for (TQRPrintable* p : std::initializer_list<TQRPrintable*>{r[4], Celule[8], Totaluri[6]})
            p->Enabled = alte;
    };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::PesteDoi);
    };
}

// The choice lasts until the next call, since no BeforePrint handler touches these three. The
// other columns keep their places, so hiding this one leaves its space blank.
void TqrStatAvans::ArataTarifar(bool arata)
{
    for (TQRPrintable* p : std::initializer_list<TQRPrintable*>{l_tarifar, d_tarifar, s_tarifar})
        if (p)
            p->Enabled = arata;
}

// ---- the payslips ----

TqrFluturasAvans::TqrFluturasAvans()
    : TqrFluturasSume(QStringLiteral("qrFluturasAvans"), extra_dm->qrAvans,
                      {{QStringLiteral("Suma avans"), QStringLiteral("avans"), QStringLiteral("v_avans"),
                        QStringLiteral("###,###,##0")},
                       {QStringLiteral("Suma avans pe card"), QStringLiteral("cardavans"), QStringLiteral("v_card"),
                        QStringLiteral("###,###,##0")}})
{
}

// ---- the holiday-pay advances ----

TqrAvansCo::TqrAvansCo() : RaportTabel(QStringLiteral("qrAvansCo"), Letter, poPortrait)
{
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qrAvansCo;
    titluCentrat(this, QStringLiteral("STAT PLATA AVANS CONCEDIU ODIHNA"));
    QRLabel9 = centrata(this, QStringLiteral("QRLabel9"), 14);
    QRLabel222 = sectiaSauZiua(this, QStringLiteral("QRLabel222"), 18);
    Titlu->Height = 24;
    // Unlike the helper of the section statement, this one takes the total separately, so a column
    // can go without one: the days of leave pass an empty total and are not summed.
    auto suma = [](const char* cap, const QString& expresie, const QString& total, const char* nume, double latime) {
        return ColoanaRaport{QString::fromLatin1(cap), expresie, latime, QStringLiteral("0"), total, taRightJustify,
                             QString::fromLatin1(nume), {}};
    };
    // The widths add up to 180.5 of the 190.5 that a Letter page has between margins of 12.7, so a
    // wider column has to take its space from another. The rest is the advance less its card part,
    // 500 - 200 = 300, and its total is the same difference taken between the two sums.
    Coloane({{QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 55, {}, {}, taLeftJustify,
              QStringLiteral("nume"), {}},
             {QStringLiteral("Functia"), QStringLiteral("functia"), 35, {}, {}, taLeftJustify, QStringLiteral("functia"), {}},
             suma("Zile", QStringLiteral("zileco"), {}, "zileco", 12),
             suma("Suma", QStringLiteral("avansco"), QStringLiteral("SUM(avansco)"), "avansco", 20),
             suma("Avans pe card", QStringLiteral("cardavansco"), QStringLiteral("SUM(cardavansco)"), "cardavansco", 20),
             suma("Rest avans", QStringLiteral("avansco-cardavansco"), QStringLiteral("SUM(avansco)-SUM(cardavansco)"),
                  "restavans", 20),
             {QStringLiteral("Semnatura"), QStringLiteral("'.................'"), 18.5, {}, {}, taLeftJustify,
              QStringLiteral("semnatura"), {}}},
            QStringLiteral(" Nr.Crt."));
    Celule[0]->Font.setPointSizeF(10);
    rezumatCuSemnaturi(this, certifica, QRLabel12, QRLabel13, QRLabel14, Datal);
    BeforePrint = [this](TQuickRep&, bool&) { PuneFirma(); };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::NeGol);
    };
}

// ---- the summary ----

TqrCentralizatorAvans::TqrCentralizatorAvans() : RaportTabel(QStringLiteral("qrCentralizatorAvans"), A4, poPortrait)
{
    DataSet = extra_dm->qrCentralizatorAvans;
    TitluRaport->Caption = QStringLiteral("CENTRALIZATOR AVANS");
    TitluRaport->Left = 60;
    QRLabel3 = Eticheta(Titlu, QStringLiteral("QRLabel3"), QString(), 60, 15, 10, true);
    // The header of the columns; the lines are the group footers.
    const char* const capete[][3] = {{" Nr.Crt.", "", "12"},  {"Sectie", "", "40"},     {"Suma avans", "avans", "18"},
                                     {"Ret1", "ret1", "17"},   {"Ret2", "ret2", "17"},   {"Ret3", "ret3", "17"},
                                     {"Ret4", "ret4", "17"},   {"Alte ret.", "ret5", "17"}, {"Card", "cardavans", "17"},
                                     {"Numerar", "numerar", "18"}};
    // The detail band and the group's own band are off, so each section prints as a single line,
    // its group footer. A group ends when idsectie changes, so the rows have to come ordered by
    // section, or one section would print on several lines.
    auto* grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
    grupa->Expression = QStringLiteral("idsectie");
    grupa->Enabled = false;
    auto* linie = Banda(rbGroupFooter, QStringLiteral("QRBand4"), 5);
    grupa->FooterBand = linie;
    Detaliu->Enabled = false;
    QRLabel7 = Eticheta(linie, QStringLiteral("QRLabel7"), QString(), 0, 0.5, 8);
    Expresie(linie, QStringLiteral("denumire"), QStringLiteral("denumire"), 12, 0.5, 40, {}, taLeftJustify, 8);
    double x = 0;
    int k = 0;
    // x adds up the widths, so each column starts where the last one ended: 0, 12, 52, 70 and so
    // on up to 190.
    for (const auto& [cap, camp, lat] : capete) {
        const double w = QByteArray(lat).toDouble();
        auto* l = Eticheta(CapTabel, QStringLiteral("cap%1").arg(k), QString::fromLatin1(cap), x, 1.5, 8, true);
        l->AutoSize = false;
        l->Width = w;
        // Columns 3 to 6 are ret1 to ret4, kept at 0 to 3 so that their headings can be replaced
        // and their sums switched off. Column 7, "Alte ret.", is not kept and stays on whatever
        // the number of deductions.
        if (k >= 3 && k <= 6)
            r[size_t(k - 3)] = l;
        if (*camp) {
            l->Alignment = taRightJustify;
            // The same expression goes on both bands, once for the section's line and once for the
            // general total.
            const QString s = QStringLiteral("SUM(%1)").arg(QString::fromLatin1(camp));
            auto* pe = Expresie(linie, QStringLiteral("e_%1").arg(QString::fromLatin1(camp)), s, x, 0.5, w, kMascaLei,
                                taRightJustify, 8);
            auto* pt = Expresie(Rezumat, QStringLiteral("t_%1").arg(QString::fromLatin1(camp)), s, x, 1, w, kMascaLei,
                                taRightJustify, 8);
            if (k >= 3 && k <= 6) {
                e[size_t(k - 3)] = pe;
                t[size_t(k - 3)] = pt;
            }
        }
        x += w;
        ++k;
    }
    Eticheta(Rezumat, QStringLiteral("totalGeneral"), QStringLiteral("TOTAL GENERAL"), 12, 1, 8, true);
    // The height is fixed before the date and the signatures are placed, at 6 and 12, below the
    // general total at 1.
    Rezumat->Height = 40;
    Datal = ListatLa(Rezumat, 120, 6);
    BlocSemnaturi(Rezumat, 12, certifica, QRLabel12, QRLabel13, QRLabel14);
    BeforePrint = [this](TQuickRep&, bool&) {
        // The report object is used again for later printings; without this reset, a second one
        // after 12 sections would start numbering at 13.
        Contor = 0;
        PuneFirma();
        TitluriRetineriAvans(r, {{e[0], e[1], e[2], e[3]}, {t[0], t[1], t[2], t[3]}});
    };
    // The counter goes up before it is shown, so the first section is number 1.
    linie->BeforePrint = [this](TQRBand&, bool&) { QRLabel7->Caption = QString::number(++Contor); };
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, 90, SursaCertificare::FisierTextStat,
                          TestCertificare::NeGol);
    };
}

// Calling it again keeps the reports that exist. Once DistrugeRapoartelePlati has cleared the
// pointers, it builds new ones on the datasets extra_dm has at that moment.
void CreeazaRapoarteleAvans()
{
    if (!qrStatAvans)
        qrStatAvans = new TqrStatAvans;
    if (!qrFluturasAvans)
        qrFluturasAvans = new TqrFluturasAvans;
    if (!qrAvansCo)
        qrAvansCo = new TqrAvansCo;
    if (!qrCentralizatorAvans)
        qrCentralizatorAvans = new TqrCentralizatorAvans;
}
