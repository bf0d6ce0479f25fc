/*
 * Builds a landscape summary with a block of small cells for each row of qCentralizator and a
 * closing block with the totals in matching places. The constructor creates bands, captions and
 * cells once, mostly from a table, and records them in capete_ and celule_. Before each run
 * QuickRepBeforePrint goes back to the designed state, then adapts heights, captions and
 * expressions to the advance settings and the salary type. It finds its targets by the names given
 * in the table, so both places must agree. The signature block is filled when the closing band is
 * about to print.
 */
#include "payroll/uqrCentralizatorLichidare.h"

#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/DenumireFirma.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

TqrCentralizatorLichidare* qrCentralizatorLichidare = nullptr;

namespace {

// Places of the grid, in mm: the counters in six narrow cells, the name
// and hours, then ten columns of amounts; lines 3 mm apart.
constexpr double kCtrContor = 11;
// Six counters of 11 end at 66, and the name's 30 bring the first amount column to 96.
constexpr double kCtrNume = 6 * kCtrContor;
constexpr double kCtrLatimeNume = 30;
constexpr double kCtrSume = kCtrNume + kCtrLatimeNume;
// Ten columns from 96 end at 96 + 175 = 271, just inside the 271.6 that landscape A4 leaves
// between margins of 12.7. A wider column or an eleventh one would not fit.
constexpr double kCtrLatimeSuma = 17.5;
constexpr double kCtrPas = 3;
constexpr double kCtrPuncte = 6;
// Space for the title's own lines. On the title band the column captions start below it; on the
// page header they start at the top.
constexpr double kCtrSusCap = 16;

double LinieCtrY(int k) { return 0.5 + kCtrPas * k; }

// One line of a column: its caption, its cell in the row block and its cell in the summary. An
// empty text means that this part is not created. An empty name is replaced by a generated one, so
// a name is needed only where the cell is looked up later or where the generated one would clash.
struct LinieCtr {
    const char* cap;
    const char* valoare;  // expression of the line band; empty for none
    const char* total;    // expression of the summary; empty for none
    const char* numeValoare = "";
    const char* numeTotal = "";
    const char* numeCapTitlu = "";
    const char* numeCapAntet = "";
    bool aldine = false;
};

// The index in linii is the line number handed to LinieCtrY, so a line with three empty texts is a
// placeholder: removing it would move the lines under it up.
struct ColoanaCtr {
    double x, latime;
    std::vector<LinieCtr> linii;
};

}  // namespace

TqrCentralizatorLichidare::TqrCentralizatorLichidare(TComponent* owner)
    : TQuickRep(owner, QStringLiteral("qrCentralizatorLichidare"))
{
    qrCentralizatorLichidare = this;
    Orientation = poLandscape;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    ReportTitle = QStringLiteral("Centralizator state lichidare");
    DataSet = extra_dm->qCentralizator;

    // 32 in all: 16 for the title lines and 16 for the five lines of captions with their rule.
    Titlu = Banda(this, rbTitle, QStringLiteral("Titlu"), kCtrSusCap + 16);
    Antet = Banda(this, rbPageHeader, QStringLiteral("Antet"), 17);
    // The title band carries its own copy of the captions, so printing the page header on the
    // first page as well would show them twice.
    Options.FirstPageHeader = false;
    // Height without the extra lines, in report units turned into mm. QuickRepBeforePrint raises
    // it to 104 or 124 units when those lines are wanted.
    QRBand1 = Banda(this, rbDetail, QStringLiteral("QRBand1"), 88 * UnitateRaport);
    QRBand1->Frame.DrawBottom = true;
    // Must hold the totals, the extra totals at 17 and 21, the signatures and the printing note at
    // 61.
    QRBand3 = Banda(this, rbSummary, QStringLiteral("QRBand3"), 66);
    QRBand3->Frame.DrawTop = true;
    Subsol = Banda(this, rbPageFooter, QStringLiteral("Subsol"), 6);
    NumarPaginiiCentrat(this, Subsol, QStringLiteral("Pagina "));

    numefirma = Eticheta(Titlu, QStringLiteral("numefirma"), QString(), 0, 0, 9, true);
    EtichetaCentrata(Titlu, QStringLiteral("QRLabel1"), QStringLiteral("Centralizator state lichidare"), 5, 12);
    QRLabel2 = EtichetaCentrata(Titlu, QStringLiteral("QRLabel2"), QString(), 10.5, 9);
    for (TQRBand* b : {Titlu, Antet}) {
        auto* linie = new TQRShape(b, b == Titlu ? QStringLiteral("LinieTitlu") : QStringLiteral("LinieAntet"));
        linie->Shape = qrsHorLine;
        linie->Left = 0;
        linie->Width = BandWidth();
        // Under the last line of captions: 31.5 on the title, where the rule of 0.5 ends exactly
        // at the band's height of 32, and 15.5 on the page header.
        linie->Top = (b == Titlu ? kCtrSusCap : 0) + 15.5;
        linie->Height = 0.5;
    }

    // Both calls place cells on the bands created above, so they cannot be moved before them.
    Coloane();
    LiniiSuplimentare();

    total = Eticheta(QRBand3, QStringLiteral("total"), QStringLiteral("TOTAL"), kCtrNume, LinieCtrY(0), kCtrPuncte + 1, true);
    Semnaturi = BlocSemnaturi(QRBand3, QStringLiteral("QRLabel75"), QStringLiteral("QRLabel76"),
                                      QStringLiteral("QRLabel77"), 0, 26);
    Semnaturi.certifica->Caption = QStringLiteral("Certificam corectitudinea si exactitatea datelor,");
    Semnaturi.certifica->Font.setBold(true);
    Datal = ListatLaDreapta(QRBand3, BandWidth(), 61);

    BeforePrint = [this](TQuickRep&, bool&) { QuickRepBeforePrint(); };
    QRBand3->BeforePrint = [this](TQRBand&, bool&) { QRBand3BeforePrint(); };
}

TqrCentralizatorLichidare::~TqrCentralizatorLichidare()
{
    // The global is cleared only while it still names this report.
    if (qrCentralizatorLichidare == this)
        qrCentralizatorLichidare = nullptr;
}

// Creates a caption twice, on the title for the first page and on the page header for the
// following ones. The names are the keys of capete_, so they must differ. The counter also rises
// for captions that bring their own names, so the generated numbers have gaps: if the fifth call
// is the first without names, it gives capt5 and cap5.
void TqrCentralizatorLichidare::Cap(const QString& text, const QString& numeTitlu, const QString& numeAntet, double x,
                                    double y, double w, bool aldine)
{
    ++numarCap_;
    const QString titlu = numeTitlu.isEmpty() ? QStringLiteral("capt%1").arg(numarCap_) : numeTitlu;
    const QString antet = numeAntet.isEmpty() ? QStringLiteral("cap%1").arg(numarCap_) : numeAntet;
    for (auto [banda, nume, sus] : {std::tuple{Titlu, titlu, kCtrSusCap + y}, std::tuple{Antet, antet, y}}) {
        TQRLabel* l = Eticheta(banda, nume, text, x, sus, kCtrPuncte, aldine);
        l->AutoSize = false;
        l->Width = w;
        l->Alignment = taRightJustify;
        // Keeps the label for later changes, together with the text and font as designed. It must
        // come after the label is set up, since this font is what each new run returns to.
        capete_.insert(nume, {l, text, l->Font});
    }
}

// Walks a table of columns and makes for each line the captions, the value cell and the total
// cell, the last two with the same x, y and width so that totals stand under their values. What
// does not fit the pattern, such as the running number, the section's name and hours and the
// paired unemployment cells, is added by hand after the loop.
void TqrCentralizatorLichidare::Coloane()
{
    const double c = kCtrContor;
    // Left edge of amount column i, from 0: suma(0) is 96 and suma(5) is 96 + 87.5 = 183.5.
    auto suma = [](double i) { return kCtrSume + i * kCtrLatimeSuma; };
    // The texts are positional: caption, value, total, then the names of the value, the total, the
    // title caption and the page header caption. For "Stop prod." these are QRDBText22, QRExpr9,
    // QRLabel80 and QRLabel21. QuickRepBeforePrint rewrites such cells by name, so a name changed
    // here must be changed there as well.
    const std::vector<ColoanaCtr> coloane = {
        {0, c - 0.5, {{"Crt.", "", ""}, {"[ CO]", "zileco", "SUM(zileco)"}, {"[CFS]", "zilecfs", "SUM(zilecfs)"},
                      {"[OSD]", "oresd", "SUM(oresd)"}}},
        {c, c - 0.5, {{"Nr. salariati", "idpers", "", "idpers"},
                      {"[CMU]", "zilecmu + zilecmriscu", "SUM(zilecmu) + SUM(zilecmriscu)"},
                      {"[NPT]", "orenoapte", "SUM(orenoapte)"},
                      {"[OreL329]", "orel329", "SUM(orel329)"}}},
        {2 * c, c - 0.5, {{"", "", ""}, {"[CMA]", "zilecmbfunass", "SUM(zilecmbfunass)"},
                          {"[DEL]", "ziledelegatie", "SUM(ziledelegatie)"}}},
        {3 * c, c - 0.5, {{"", "", ""}, {"[CMR]", "zilecmfambp", "SUM(zilecmfambp)"},
                          {"[SUP]", "oresup1", "SUM(oresup1)"}}},
        {4 * c, c - 0.5, {{"", "", ""}, {"[NEM]", "orenemotivate", "SUM(orenemotivate)"},
                          {"[SUP]", "oresup2", "SUM(oresup2)"}}},
        {5 * c, c - 0.5, {{"", "", ""}, {"[INV]", "oreinvoire", "SUM(oreinvoire)"},
                          {"[STP]", "orestopproductie", "SUM(orestopproductie)"}}},
        {suma(0), kCtrLatimeSuma, {{"Sal. incadrare", "tarifar", "SUM(tarifar)"},
                                {"Sal. lucrat", "seflucrat", "SUM(seflucrat)"},
                                {"Sal baza", "salbazalucrat", "SUM(salbazalucrat)"},
                                {"Suma suplim.", "sumaoresuplim", "SUM(sumaoresuplim)"},
                                {"Suma ore sd", "sumaoresd", "SUM(sumaoresd)"}}},
        {suma(1), kCtrLatimeSuma, {{"Suma noapte", "sumanoapte", "SUM(sumanoapte)"},
                                {"Prima", "primabruta", "SUM(primabruta)"},
                                {"Salariul 13", "salariul13", "SUM(salariul13)"},
                                {"Stop prod.", "sumastopproducetie", "sum(sumastopproducetie)", "QRDBText22", "QRExpr9",
                                 "QRLabel80", "QRLabel21"},
                                {"Acord", "sumaacord", "sum(sumaacord)", "QRDBText32", "QRExpr17", "QRLabel81",
                                 "QRLabel22"}}},
        {suma(2), kCtrLatimeSuma, {{"Suma CO", "sumaco", "SUM(sumaco)"},
                                {"Suma CMU", "suma_cmu + suma_cmru", "SUM(suma_cmu) + SUM(suma_cmru)"},
                                {"Suma CMA", "suma_cma", "SUM(suma_cma)"},
                                {"Suma CML", "suma_cml", "SUM(suma_cml)"},
                                {"Suma CMR", "suma_cmr", "SUM(suma_cmr)"}}},
        {suma(3), kCtrLatimeSuma, {{"Drepturi brute+gratuitati", "drepturibrute + gratuitati",
                                 "sum(drepturibrute)+sum(gratuitati)", "QRExpr16", "QRExpr14", "QRLabel54",
                                 "QRLabel27"},
                                {"Compensatii", "sporuri2", "SUM(sporuri2)", "comp3", "comp4", "comp2", "comp1"},
                                {"Sporuri", "sporuri1", "SUM(sporuri1)"},
                                {"Prima vacanta", "primavacanta", "SUM(primavacanta)"},
                                {"Diferente", "diferente", "SUM(diferente)"}}},
        {suma(4), kCtrLatimeSuma, {{"Ajutoare", "ajutordeces + ajutorunitate", "SUM(ajutordeces) + SUM(ajutorunitate)"},
                                {"Part.profit", "participarelaprofit", "SUM(participarelaprofit)"},
                                {"Penalizari", "penalizari_suma", "SUM(penalizari_suma)"},
                                {"Dif.diurna", "diferentediurna", "SUM(diferentediurna)"},
                                {"Indemn.CA", "prima8", "sum(prima8)", "QRDBText27", "QRExpr63", "QRLabel129",
                                 "QRLabel128"}}},
        {suma(5), kCtrLatimeSuma, {{"T.cadou(S)", "tichete_cadou_salariati", "SUM(tichete_cadou_salariati)"},
                                {"T.cadou(C)", "tichete_cadou", "SUM(tichete_cadou)"},
                                {"Salariul brut", "salbrut", "SUM(salbrut)"},
                                {"Stimulente", "stimulente", "SUM(stimulente)"},
                                {"Som.tehnic zile/suma", "", ""}}},
        {suma(6), kCtrLatimeSuma, {{"Venit brut", "salbrut + stimulente", "SUM(salbrut) + SUM(stimulente)", "v_venitbrut", "t_venitbrut", "",
                                 "", true},
                                {"Ajutor somaj", "somaj", "SUM(somaj)"},
                                {"CAS", "cas", "SUM(cas)"},
                                {"CASS", "cass", "SUM(cass)"},
                                {"Pensie ocup.", "pensieocupationala", "SUM(pensieocupationala)"}}},
        {suma(7), kCtrLatimeSuma, {{"Valoare tichete", "valoare_tichete", "SUM(valoare_tichete)"},
                                {"Venit net", "venitnet", "SUM(venitnet)", "", "", "", "", true},
                                {"Ded.impozit", "deducere", "SUM(deducere)"},
                                {"Ven.de baza", "venitdebaza", "SUM(venitdebaza)"},
                                {"Impozit", "impozit", "SUM(impozit)"}}},
        {suma(8), kCtrLatimeSuma, {{"Sal. net", "salnet", "SUM(salnet)", "", "", "", "", true},
                                {"Avans", "avans", "SUM(avans)"},
                                {"Avans CO", "avansco", "SUM(avansco)"},
                                {"Prime+stim.", "primaneta + stimulente_nete + primavacantaacordata + salariul13net",
                                 "SUM(primaneta) + SUM(stimulente_nete) + SUM(primavacantaacordata) + "
                                 "SUM(salariul13net)"},
                                {"Drepturi nete", "drnete", "SUM(drnete)"}}},
        {suma(9), kCtrLatimeSuma, {{"Retineri", "retineri", "SUM(retineri)"},
                                {"CARD", "cardlichidare", "SUM(cardlichidare)"},
                                {"Rest plata", "restplata", "SUM(restplata)"}}},
    };
    for (const ColoanaCtr& col : coloane)
        for (size_t k = 0; k < col.linii.size(); ++k) {
            const LinieCtr& l = col.linii[k];
            const double y = LinieCtrY(int(k));
            // The caption's wording is also a key: only the exact text "Nr. salariati" gets the
            // wide cell of 3 * 11 - 0.5 = 32.5, from 11 to 43.5. Rewording it in the table alone
            // would squeeze it into 10.5.
            const QString cap = QString::fromUtf8(l.cap);
            // "Nr. salariati" is alone on its line: it takes the empty cells beside it.
            const double latimeCap = cap == QLatin1String("Nr. salariati") ? 3 * c - 0.5 : col.latime;
            if (!cap.isEmpty())
                Cap(cap, QString::fromUtf8(l.numeCapTitlu), QString::fromUtf8(l.numeCapAntet), col.x, y,
                    latimeCap, l.aldine);
            const QString valoare = QString::fromUtf8(l.valoare);
            if (!valoare.isEmpty()) {
                // A generated name is the prefix and the expression up to its first space:
                // "zilecmu + zilecmriscu" gives v_zilecmu. Two unnamed lines that begin with the
                // same field would share a name, which is why "Venit brut", beginning with salbrut
                // like "Salariul brut", brings its own.
                const QString nume = *l.numeValoare ? QString::fromUtf8(l.numeValoare) : QStringLiteral("v_") + valoare.section(u' ', 0, 0);
                celule_.Adauga(Celula(QRBand1, nume, valoare, col.x, y, col.latime, kCtrPuncte, l.aldine));
            }
            const QString totalExpr = QString::fromUtf8(l.total);
            if (!totalExpr.isEmpty()) {
                // Built from the value expression, not from the total's, so that a value and its
                // total form a pair such as v_cas and t_cas.
                const QString nume = *l.numeTotal ? QString::fromUtf8(l.numeTotal) : QStringLiteral("t_") + valoare.section(u' ', 0, 0);
                celule_.Adauga(Celula(QRBand3, nume, totalExpr, col.x, y, col.latime, kCtrPuncte, l.aldine));
            }
        }
    // The running number, and the head count's total beside its caption.
    auto* nr = new TQRSysData(QRBand1, QStringLiteral("nrcrt"));
    // The number comes from the report and not from a field, so the "Crt." line of the table has
    // no expressions.
    nr->Data = qrsDetailNo;
    nr->Left = 0;
    nr->Top = LinieCtrY(0);
    nr->Font.setPointSizeF(kCtrPuncte);
    nr->Font.setBold(true);
    Eticheta(QRBand3, QStringLiteral("l_nrsalariati"), QStringLiteral("Numar salariati:"), 0, LinieCtrY(0), kCtrPuncte);
    // Placed at 22 instead of under its column at 11, because the label to its left needs the
    // room. The table leaves the total of idpers empty for this reason.
    celule_.Adauga(Celula(QRBand3, QStringLiteral("t_idpers"), QStringLiteral("SUM(idpers)"), 2 * c, LinieCtrY(0), c - 0.5,
                          kCtrPuncte));
    // The section or work point, in bold, and its hours.
    Cap(QStringLiteral("Denumire sectie"), {}, {}, kCtrNume, LinieCtrY(0), kCtrLatimeNume - 1, false);
    Cap(QStringLiteral("Ore lucrate"), {}, {}, kCtrNume, LinieCtrY(1), kCtrLatimeNume - 1, false);
    celule_.Adauga(Celula(QRBand1, QStringLiteral("nume"), QStringLiteral("nume"), kCtrNume, LinieCtrY(0), kCtrLatimeNume - 1,
                          kCtrPuncte, true, taLeftJustify));
    celule_.Adauga(Celula(QRBand1, QStringLiteral("v_orelucrate"), QStringLiteral("orelucrate"), kCtrNume, LinieCtrY(1),
                          kCtrLatimeNume - 1, kCtrPuncte));
    celule_.Adauga(Celula(QRBand3, QStringLiteral("t_orelucrate"), QStringLiteral("SUM(orelucrate)"), kCtrNume, LinieCtrY(1),
                          kCtrLatimeNume - 1, kCtrPuncte));
    // Technical unemployment: days and amount side by side.
    const double x = suma(5), w = kCtrLatimeSuma / 2 - 0.5;
    for (TQRBand* b : {QRBand1, QRBand3}) {
        const bool t = b == QRBand3;
        celule_.Adauga(Celula(b, t ? QStringLiteral("t_zile_st") : QStringLiteral("v_zile_st"),
                              t ? QStringLiteral("SUM(zile_st)") : QStringLiteral("zile_st"), x, LinieCtrY(4), w, kCtrPuncte));
        celule_.Adauga(Celula(b, t ? QStringLiteral("t_suma_st") : QStringLiteral("v_suma_st"),
                              t ? QStringLiteral("SUM(suma_st)") : QStringLiteral("suma_st"), x + w + 0.5, LinieCtrY(4), w,
                              kCtrPuncte));
    }
}

// Adds the lines on bonuses and incentives that are printed only with certain advance settings:
// five pairs on the first line and three on the second, in the row block and in the summary. Each
// item also goes into one of four lists, through which QuickRepBeforePrint switches a whole line
// on or off.
void TqrCentralizatorLichidare::LiniiSuplimentare()
{
    struct Pereche {
        const char* text;
        const char* valoare;
        const char* total;
    };
    // The "de virat" pairs show what is left after the parts already counted on bonuses and
    // incentives: a tax of 300 with 40 on the bonus and 25 on the incentive leaves 235. Each total
    // repeats its value's formula over sums, so the two must be changed together.
    const Pereche prima[] = {
        {"CASS stimulent", "stimulente_sanatate", "SUM(stimulente_sanatate)"},
        {"Impozit stimulent:", "stimulente_impozit", "SUM(stimulente_impozit)"},
        {"CAS de virat", "cas - prima_cas", "SUM(cas)-SUM(prima_cas)"},
        {"CASS de virat", "cass - prima_sanatate - stimulente_sanatate",
         "SUM(cass)-SUM(prima_sanatate)-SUM(stimulente_sanatate)"},
        {"Impozit de virat", "impozit - prima_impozit - stimulente_impozit",
         "SUM(impozit) - SUM(prima_impozit) - SUM(stimulente_impozit)"},
    };
    const Pereche adoua[] = {
        {"CAS prima :", "prima_cas", "SUM(prima_cas)"},
        {"CASS prima", "prima_sanatate", "SUM(prima_sanatate)"},
        {"Impozit prima:", "prima_impozit", "SUM(prima_impozit)"},
    };
    // The first line starts just under the plain height of 88 units and the second under 104.
    // QuickRepBeforePrint uses the same limits for the band's height, so a change here needs one
    // there.
    const double y1 = 88 * UnitateRaport + 0.3, y2 = 104 * UnitateRaport + 0.3;
    // The summary's names of the first line: a1..a4 then a12..a17.
    const QStringList sumar1 = {"a1", "a2", "a3", "a4", "a12", "a13", "a14", "a15", "a16", "a17"};
    // Places the pairs from the first amount column rightwards and takes two names for each, the
    // label's and then the value's, so nume must hold twice as many names as there are pairs. A
    // pair takes 35: the value starts at 18, is 14 wide and ends 3 before the next label. With b1
    // to b10 the third pair gets b5 and b6 and starts at 96 + 70 = 166.
    auto pune = [&](TQRBand* b, const auto& perechi, double y, const QStringList& nume, bool total,
                    std::vector<TQRPrintable*>& lista) {
        int i = 0;
        double x = kCtrSume;
        for (const Pereche& p : perechi) {
            TQRLabel* l = Eticheta(b, nume[i], QString::fromUtf8(p.text), x, y, kCtrPuncte);
            TQRExpr* e = Celula(b, nume[i + 1], QString::fromUtf8(total ? p.total : p.valoare), x + 18, y, 14,
                                kCtrPuncte);
            celule_.Adauga(e);
            lista.push_back(l);
            lista.push_back(e);
            i += 2;
            x += 35;
        }
    };
    QStringList b1, b2, a2;
    for (int i = 1; i <= 10; ++i)
        b1 << QStringLiteral("b%1").arg(i);
    for (int i = 11; i <= 16; ++i)
        b2 << QStringLiteral("b%1").arg(i);
    for (int i = 5; i <= 10; ++i)
        a2 << QStringLiteral("a%1").arg(i);
    pune(QRBand1, prima, y1, b1, false, liniaSuplimentara1_);
    pune(QRBand1, adoua, y2, b2, false, liniaSuplimentara2_);
    auto* a11 = new TQRShape(QRBand3, QStringLiteral("a11"));
    a11->Shape = qrsHorLine;
    a11->Left = kCtrSume;
    a11->Width = BandWidth() - kCtrSume;
    a11->Top = 16;
    a11->Height = 0.5;
    // The rule joins the first list, so it appears and disappears with the extra totals under it.
    sumarSuplimentar1_.push_back(a11);
    pune(QRBand3, prima, 17, sumar1, true, sumarSuplimentar1_);
    pune(QRBand3, adoua, 21, a2, true, sumarSuplimentar2_);
}

// Fits the layout to the current settings before each run. The restoring must come first and the
// column check last; the steps between them change only what differs from the design.
void TqrCentralizatorLichidare::QuickRepBeforePrint()
{
    // Every preparation starts from the layout as designed.
    celule_.Reface();
    // Without this a caption or the larger font set for one salary type would still be there when
    // the same report object runs for another type.
    for (const CapProiectat& c : std::as_const(capete_)) {
        c.eticheta->Caption = c.text;
        c.eticheta->Font = c.font;
    }
    // PrimeAvans is asked first because it needs both extra lines: 124 units hold the two, 104
    // hold the first alone, and 88 hold none. With both settings on, the height is 124.
    QRBand1->Height = (dm->PrimeAvans ? 124 : dm->StimulenteAvans ? 104 : 88) * UnitateRaport;
    // Either setting calls for the first extra line; the second, about the bonus alone, depends on
    // PrimeAvans only.
    const bool prima = dm->StimulenteAvans || dm->PrimeAvans;
    for (TQRPrintable* p : liniaSuplimentara1_)
        p->Enabled = prima;
    for (TQRPrintable* p : sumarSuplimentar1_)
        p->Enabled = prima;
    for (TQRPrintable* p : liniaSuplimentara2_)
        p->Enabled = dm->PrimeAvans;
    for (TQRPrintable* p : sumarSuplimentar2_)
        p->Enabled = dm->PrimeAvans;

    // Read from the row on which tParametrii stands, so the table must be open and placed on the
    // right row.
    const int tip = dm->tParametrii->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    // Changes only the label; the text kept in capete_ stays as designed for the next run. The
    // name must be one registered by Cap, as an unknown key has no label behind it.
    auto cap = [this](const QString& nume, const QString& text) { capete_[nume].eticheta->Caption = text; };
    auto celula = [this](const QString& nume, const QString& expresie) {
        Element<TQRExpr>(this, nume)->Expression = expresie;
    };
    // Gives the line designed as "Stop prod." another meaning: both captions, the row value and
    // the total change together. For sumagarda1 the total becomes sum(sumagarda1). The first
    // argument is the page header's caption and the second the title's.
    auto linia4 = [&](const QString& antet, const QString& titlu, const QString& camp) {
        cap(QStringLiteral("QRLabel21"), antet);
        cap(QStringLiteral("QRLabel80"), titlu);
        celula(QStringLiteral("QRDBText22"), camp);
        celula(QStringLiteral("QRExpr9"), QStringLiteral("sum(%1)").arg(camp));
    };
    // Does the same for the line designed as "Acord". With an empty field only the captions change
    // and the cells go on showing sumaacord, which is how type 4 uses it.
    auto linia5 = [&](const QString& text, const QString& camp) {
        cap(QStringLiteral("QRLabel22"), text);
        cap(QStringLiteral("QRLabel81"), text);
        if (!camp.isEmpty()) {
            celula(QStringLiteral("QRDBText32"), camp);
            celula(QStringLiteral("QRExpr17"), QStringLiteral("sum(%1)").arg(camp));
        }
    };
    // Turns the line designed as "Indemn.CA" from prima8 into suma_majorare_15, in both captions,
    // the value and the total.
    auto majorare = [&] {
        cap(QStringLiteral("QRLabel128"), QStringLiteral("Majorare L285"));
        cap(QStringLiteral("QRLabel129"), QStringLiteral("Majorare L285"));
        celula(QStringLiteral("QRDBText27"), QStringLiteral("suma_majorare_15"));
        celula(QStringLiteral("QRExpr63"), QStringLiteral("sum(suma_majorare_15)"));
    };
    // Types 1, 2, 4 and 7 change the design; the others keep it as restored above. Type 7 does not
    // call majorare and so still shows "Indemn.CA".
    switch (tip) {
    case 1:
        linia4(QStringLiteral("Plata cu ora"), QStringLiteral("Plata cu ora"), QStringLiteral("sumaplora"));
        linia5(QStringLiteral("Cumul"), QStringLiteral("sumacumul"));
        majorare();
        break;
    case 2:
        linia4(QStringLiteral("Garda 1"), QStringLiteral("Garda 1"), QStringLiteral("sumagarda1"));
        linia5(QStringLiteral("Garda 2"), QStringLiteral("sumagarda2"));
        majorare();
        break;
    case 4:
        linia5(QStringLiteral("Dif.minim.ec"), QString());
        majorare();
        break;
    case 7: {
        linia4(QStringLiteral("Fonduri prorpii"), QStringLiteral("Fonduri prorprii"), QStringLiteral("sumaplora"));
        linia5(QStringLiteral("Contr.buget"), QStringLiteral("sumacumul"));
        // A copy of the designed font is enlarged from 6 to 8 points, not the stored one, so the
        // next run can go back to the original.
        QFont f = capete_[QStringLiteral("QRLabel27")].font;
        f.setPointSizeF(8);
        f.setBold(true);
        cap(QStringLiteral("QRLabel27"), QStringLiteral("Total fd. prorp."));
        cap(QStringLiteral("QRLabel54"), QStringLiteral("Total fd. propr."));
        capete_[QStringLiteral("QRLabel27")].eticheta->Font = f;
        capete_[QStringLiteral("QRLabel54")].eticheta->Font = f;
        // Replaces gross rights plus gratuities by sumaplora plus sporuri1: 1200 and 300 print as
        // 1500. The total below must keep the same two fields.
        celula(QStringLiteral("QRExpr16"), QStringLiteral("sumaplora + sporuri1"));
        celula(QStringLiteral("QRExpr14"), QStringLiteral("sum(sumaplora) + sum(sporuri1)"));
        break;
    }
    default:
        break;
    }
    // These four are the two captions, the value and the total of "Compensatii"; they go together,
    // so type 0 leaves neither a caption without an amount nor an amount without a caption.
    for (const char* n : {"comp1", "comp2", "comp3", "comp4"})
        Element<TQRPrintable>(this, QString::fromLatin1(n))->Enabled = tip > 0;
    numefirma->Caption = DenumireFirmaCompleta();
    // Must stay after the switch above: run earlier, it would work on expressions that are then
    // replaced.
    celule_.FaraColoaneLipsa(*this);
}

// The signatures are filled when the summary is about to print, not when the report is built, so a
// report object used again takes the texts of the current run.
void TqrCentralizatorLichidare::QRBand3BeforePrint()
{
    FillSignatureBand(Semnaturi.l1, Semnaturi.l2, Semnaturi.l3, Semnaturi.certifica, 130,
                      SursaCertificare::FisierTextStat, TestCertificare::NeGol);
}
