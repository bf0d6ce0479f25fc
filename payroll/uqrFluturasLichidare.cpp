/*
 * Builds one payslip band in code and adapts it to the data in two stages. The constructor lays
 * out the frame, the four columns and two grids for details, once. QuickRepBeforePrint runs before
 * each print: it brings back the designed captions, then changes some of them by the salary type
 * read from tParametrii. QRBand1BeforePrint runs for each person and, when ArataDetalii is on,
 * fills the grids and stretches the band through AsazaBanda. The columns share celule_, which
 * collects their value cells, and proiect_, which remembers what a salary type may change.
 */
#include "payroll/uqrFluturasLichidare.h"

#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QPainter>

using namespace payroll;

TqrFluturasLichidare* qrFluturasLichidare = nullptr;

namespace {

constexpr double kFlPuncte = 6;
// Height of one text line in mm. RandFl and so every row of columns 2 to 4 depend on it, while the
// frame has its own fixed height in report units, so a larger step can push the last rows out of
// the box.
constexpr double kFlPas = 3.6;
// The four columns: left edges and widths, in mm.
constexpr double kC1 = 0, kC2 = 54, kC3 = 97, kC4 = 141, kLatC = 43;
// The A4 width less two margins of 12.7 mm: 210 - 25.4 = 184.6.
constexpr double kFlLatime = 184.6;

// Top of text row k, counted from 0, in mm: row 0 is at 1, row 3 at 1 + 3 * 3.6 = 11.8, row 15 at
// 55.
double RandFl(int k) { return 1 + kFlPas * k; }

}  // namespace

TqrFluturasLichidare::TqrFluturasLichidare(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrFluturasLichidare"))
{
    qrFluturasLichidare = this;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    ReportTitle = QStringLiteral("Fluturasi lichidare");
    // The query is bound here, so extra_dm and its qCalcul must exist before this report is
    // created.
    DataSet = extra_dm->qCalcul;
    QRBand1 = Banda(this, rbDetail, QStringLiteral("QRBand1"), 350 * UnitateRaport);

    // The frame stays 330 units high whatever the details need; only the dividers and the band
    // grow. It is created before the dividers because they take their height from it.
    QRShape1 = new TQRShape(QRBand1, QStringLiteral("QRShape1"));
    QRShape1->Shape = qrsRectangle;
    QRShape1->Width = kFlLatime;
    QRShape1->Height = 330 * UnitateRaport;
    int n = 0;
    // n walks the names and the left edges in step with the pointers. Each divider stands 1.5 mm
    // left of its column: 52.5, 95.5 and 139.5 mm.
    for (TQRShape** s : {&QRShape38, &QRShape39, &QRShape44}) {
        *s = new TQRShape(QRBand1, QStringList{"QRShape38", "QRShape39", "QRShape44"}[n]);
        (*s)->Shape = qrsVertLine;
        (*s)->Left = QList<double>{kC2, kC3, kC4}[n] - 1.5;
        (*s)->Width = 1;
        (*s)->Height = QRShape1->Height - 2 * UnitateRaport;
        ++n;
    }
    // The cutting line, its text and the scissors get no Top here. AsazaBanda places them from the
    // bottom of the band, before each print and again for each person with details on.
    QRShape2 = new TQRShape(QRBand1, QStringLiteral("QRShape2"));
    QRShape2->Shape = qrsHorLine;
    QRShape2->Width = kFlLatime;
    QRShape2->Height = 0.5;
    QRShape2->Pen.Style = Qt::DashLine;
    QRLabel6 = Eticheta(QRBand1, QStringLiteral("QRLabel6"), QStringLiteral("Decupati aici"), 6, 0, 5);
    QRLabel6->Font.setItalic(true);
    QRImage1 = new TQRImage(QRBand1, QStringLiteral("QRImage1"));
    QRImage1->Picture = Foarfeca();
    QRImage1->Width = 5;
    QRImage1->Height = 3.5;
    QRImage1->Stretch = true;

    // The columns must be built before proiect_ is filled below: its list reads pointers that they
    // set, such as QRLabel107 from Coloana1, QRLabel81 from Coloana2 and comp1 from Coloana3.
    Coloana1();
    Coloana2();
    Coloana3();
    Coloana4();
    // The details start 2 units under the frame, which ends at 330, and go down 16 units a line.
    // AsazaBanda reckons with the same 16, so the two must change together or the lines will run
    // into the cutting line.
    const double sus = 332 * UnitateRaport, pas = 16 * UnitateRaport;
    Sporuri = std::make_unique<GrilaLinii>(QRBand1, QStringLiteral("ql"), 11, 20, QStringLiteral("qls"), kC1, sus,
                                           kC2 - 1.5, pas, kFlPuncte, 2);
    Retineri = std::make_unique<GrilaLinii>(QRBand1, QStringLiteral("ql"), 51, 20, QStringLiteral("qlr"), kC3 - 1.5,
                                            sus, kLatC + 0.5, pas, kFlPuncte, 2);
    // What a salary type changes, kept as designed.
    for (TQRCustomLabel* l : std::initializer_list<TQRCustomLabel*>{QRLabel107, QRDBText24, QRLabel81, QRDBText22,
                                                                    QRDBText59, QRLabel82, QRDBText32, QRDBText58,
                                                                    QRLabel14, QRDBText57, QRExpr11, comp1, comp2})
        proiect_.push_back({l, dynamic_cast<TQRLabel*>(l) ? static_cast<TQRLabel*>(l)->Caption : QString(),
                            l->Enabled});

    // Both hooks leave their bool argument as it came. They capture this, so they are valid only
    // as long as the report lives.
    BeforePrint = [this](TQuickRep&, bool&) { QuickRepBeforePrint(); };
    QRBand1->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
}

TqrFluturasLichidare::~TqrFluturasLichidare()
{
    // The global follows the report created last. Destroying an older one must not clear the
    // pointer to a newer one, hence the comparison.
    if (qrFluturasLichidare == this)
        qrFluturasLichidare = nullptr;
}

// Builds identity, time worked and signature. Unlike the other columns it doesn't go through
// LiniiFl, since its figures stand side by side under small heads; it catches the two elements
// that a salary type changes while it creates them.
void TqrFluturasLichidare::Coloana1()
{
    auto* nr = new TQRSysData(QRBand1, QStringLiteral("nrcrt"));
    nr->Data = qrsDetailNo;
    nr->Left = kC1 + 1;
    nr->Top = RandFl(0);
    nr->Font.setPointSizeF(7);
    celule_.Adauga(Celula(QRBand1, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), kC1 + 6, RandFl(0),
                          kLatC + 4, 7, true, taLeftJustify));
    Eticheta(QRBand1, QStringLiteral("QRLabel4"), QStringLiteral("Marca:"), kC1 + 1, RandFl(1) + 0.5, kFlPuncte);
    celule_.Adauga(Celula(QRBand1, QStringLiteral("marca"), QStringLiteral("marca"), kC1 + 9, RandFl(1) + 0.5, 12,
                          kFlPuncte, false, taLeftJustify));
    Eticheta(QRBand1, QStringLiteral("QRLabel5"), QStringLiteral("CNP:"), kC1 + 22, RandFl(1) + 0.5, kFlPuncte);
    celule_.Adauga(Celula(QRBand1, QStringLiteral("cnp"), QStringLiteral("cnp"), kC1 + 28, RandFl(1) + 0.5, 22,
                          kFlPuncte, false, taLeftJustify));
    Eticheta(QRBand1, QStringLiteral("QRLabel7"), QStringLiteral("Functia:"), kC1 + 1, RandFl(2) + 0.5, kFlPuncte);
    celule_.Adauga(Celula(QRBand1, QStringLiteral("functia"), QStringLiteral("functia"), kC1 + 11, RandFl(2) + 0.5, 40,
                          kFlPuncte, false, taLeftJustify));
    // Three rows of small heads over their values.
    struct Celula1 {
        // An empty name means a generated one: h1, h2 and so on for the head, v_ and the
        // expression for the value. A sum such as zilecmu + zilecmriscu is given its own name, as
        // the generated one would hold the whole expression.
        const char* cap;
        const char* valoare;
        const char* numeCap;
        const char* numeValoare;
    };
    const std::vector<std::vector<Celula1>> randuri = {
        {{"Ore norma", "orenormale", "", ""}, {"Ore lucrate", "orelucrate", "", ""}, {"Ore pe zi", "orepezi", "", ""},
         {"Ore SD", "oresd", "", ""}, {"Ore L329", "orel329", "", ""}},
        {{"[ CO]", "zileco", "", ""}, {"[CMU]", "zilecmu + zilecmriscu", "", "v_zilecmu"},
         {"[CMA]", "zilecmbfunass", "", ""}, {"[CMR]", "zilecmfambp", "", ""}, {"[NEM]", "orenemotivate", "", ""},
         {"[INV]", "oreinvoire", "", ""}, {"[INVR]", "ore_invoire_retribuite", "", ""}},
        {{"[CFS]", "zilecfs", "", ""}, {"[NPT]", "orenoapte", "", ""}, {"[DEL]", "ziledelegatie", "", ""},
         {"[SUP]", "oresup2", "", ""}, {"[SUP]", "oresup1", "", ""}, {"[STP]", "orestopproductie", "QRLabel107", "QRDBText24"},
         {"[ZLP]", "zlp", "", ""}},
    };
    double y = RandFl(3) + 0.5;
    int k = 0;
    for (const auto& rand : randuri) {
        // The row's 51 mm are shared equally among its cells: five cells get 10.2 mm each, seven
        // about 7.3. A cell added to a row narrows all its neighbours.
        const double w = (kLatC + 8) / rand.size();
        for (size_t i = 0; i < rand.size(); ++i) {
            const Celula1& c = rand[i];
            // k goes up only when a name is generated, so QRLabel107 uses no number: the head
            // before it is h17 and the one after it h18.
            const QString numeCap = *c.numeCap ? QString::fromLatin1(c.numeCap) : QStringLiteral("h%1").arg(++k);
            const QString numeVal = *c.numeValoare ? QString::fromLatin1(c.numeValoare)
                                                   : QStringLiteral("v_") + QString::fromLatin1(c.valoare);
            TQRLabel* cap = Eticheta(QRBand1, numeCap, QString::fromLatin1(c.cap), kC1 + 1 + i * w, y, 5);
            cap->AutoSize = false;
            cap->Width = w - 0.5;
            cap->Alignment = taCenter;
            TQRExpr* v = Celula(QRBand1, numeVal, QString::fromLatin1(c.valoare), kC1 + 1 + i * w, y + 2.6, w - 0.5,
                                kFlPuncte, false, taCenter);
            celule_.Adauga(v);
            // QuickRepBeforePrint and proiect_ need these two by pointer. If either name in the
            // table changes, the comparison fails and the member is left unset.
            if (numeCap == QLatin1String("QRLabel107"))
                QRLabel107 = cap;
            if (numeVal == QLatin1String("QRDBText24"))
                QRDBText24 = v;
        }
        // Head and value take 6.6 mm together. From 12.3 the three rows bring y to 32.1, where the
        // rule is drawn and from which the firm's name and the signature are measured.
        y += 6.6;
    }
    auto* regula = new TQRShape(QRBand1, QStringLiteral("QRShape3"));
    regula->Shape = qrsHorLine;
    regula->Left = kC1;
    regula->Width = kC2 - 1.5;
    regula->Top = y;
    regula->Height = 0.5;
    // Blank until QuickRepBeforePrint writes the firm's name. The width is fixed so that centring
    // works over the whole column and not over the text alone.
    numefirma = Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), kC1 + 1, y + 1, 7, true);
    numefirma->AutoSize = false;
    numefirma->Width = kLatC + 8;
    numefirma->Alignment = taCenter;
    QRLabel3 = Eticheta(QRBand1, QStringLiteral("QRLabel3"), QString(), kC1 + 1, y + 4.5, 7, true);
    QRLabel3->AutoSize = false;
    QRLabel3->Width = kLatC + 8;
    QRLabel3->Alignment = taCenter;
    Eticheta(QRBand1, QStringLiteral("QRLabel8"), QStringLiteral("Semnatura ........................................"),
             kC1 + 1, y + 10, kFlPuncte);
}

namespace {

// A caption and its value on one line of a column.
struct LinieFl {
    // An empty valoare gives a line with a caption only. The names are needed for elements looked
    // up later, or where the generated name would repeat; aldine makes both caption and value
    // bold.
    const char* cap;
    const char* valoare;
    const char* numeCap = "";
    const char* numeValoare = "";
    bool aldine = false;
};

}  // namespace

// Writes a column from its list, the position in the list being the row. Inserting a line
// therefore moves all those below it, and the cells that Coloana2 and Coloana3 place by row number
// must be moved by hand. With create given, the elements are also returned in the order they were
// made.
static void LiniiFl(TQRBand* banda, CeluleProiectate& celule, double x, const std::vector<LinieFl>& linii,
                         std::vector<TQRCustomLabel*>* create = nullptr)
{
    for (size_t k = 0; k < linii.size(); ++k) {
        const LinieFl& l = linii[k];
        const QString numeCap = *l.numeCap ? QString::fromLatin1(l.numeCap) : QString();
        TQRLabel* cap = Eticheta(banda, numeCap, QString::fromLatin1(l.cap), x, RandFl(int(k)), kFlPuncte, l.aldine);
        if (create)
            create->push_back(cap);
        // The caption is already placed and the row counted, so an empty value still takes up its
        // line. Coloana3 uses this for lines whose values it adds itself and for the blank row
        // before the gross total.
        if (!*l.valoare)
            continue;
        const QString expr = QString::fromLatin1(l.valoare);
        // The generated name takes only the first word of the expression. "Venit brut" starts with
        // salbrut, so without its own v_venitbrut it would be called v_salbrut, like the value of
        // "Salariul brut".
        const QString numeVal = *l.numeValoare ? QString::fromLatin1(l.numeValoare) : QStringLiteral("v_") + expr.section(u' ', 0, 0);
        // Values start 18 mm into the column and are 43 - 21 = 22 mm wide, so they end at 40 mm.
        TQRExpr* v = Celula(banda, numeVal, expr, x + 18, RandFl(int(k)), kLatC - 21, kFlPuncte, l.aldine);
        celule.Adauga(v);
        if (create)
            create->push_back(v);
    }
}

void TqrFluturasLichidare::Coloana2()
{
    std::vector<TQRCustomLabel*> c;
    LiniiFl(QRBand1, celule_, kC2,
                 {{"Sal. incadrare", "tarifar"},
                  {"Sal. lucrat", "seflucrat"},
                  {"Sal baza", "salbazalucrat"},
                  {"Suma suplim.", "sumaoresuplim"},
                  {"Suma ore SD", "sumaoresd"},
                  {"Suma noapte", "sumanoapte"},
                  {"Prime", "primabruta + primavacanta", "", "v_prime"},
                  {"Salariul 13", "salariul13"},
                  {"Stop prod.", "sumastopproducetie", "QRLabel81", "QRDBText22"},
                  {"Acord", "sumaacord", "QRLabel82", "QRDBText32"},
                  {"Suma CO", "sumaco"},
                  {"Suma CMU", "suma_cmu + suma_cmru", "", "v_suma_cmu"},
                  {"Suma CMA", "suma_cma + suma_cmr", "", "v_suma_cma"},
                  {"Suma CML", "suma_cml"}},
                 &c);
    // Found again by the names given in the list above; a name changed there must be changed here
    // too.
    QRLabel81 = Element<TQRLabel>(this, QStringLiteral("QRLabel81"));
    QRLabel82 = Element<TQRLabel>(this, QStringLiteral("QRLabel82"));
    QRDBText22 = Element<TQRExpr>(this, QStringLiteral("QRDBText22"));
    QRDBText32 = Element<TQRExpr>(this, QStringLiteral("QRDBText32"));
    // The hours of the two lines, before their amounts.
    QRDBText59 = Celula(QRBand1, QStringLiteral("QRDBText59"), QStringLiteral("oregarda2"), kC2 + 12, RandFl(8), 8,
                        kFlPuncte);
    QRDBText58 = Celula(QRBand1, QStringLiteral("QRDBText58"), QStringLiteral("orecumul"), kC2 + 12, RandFl(9), 8,
                        kFlPuncte);
    celule_.Adauga(QRDBText59);
    celule_.Adauga(QRDBText58);
}

// Starts from a plain list, then adds what does not fit one value a line: a second pair on the
// profit share row, and two figures each on rows 7, 8 and 10.
void TqrFluturasLichidare::Coloana3()
{
    LiniiFl(QRBand1, celule_, kC3,
                 {{"Compensatii", "sporuri2", "comp1", "comp2"},
                  {"Sporuri", "sporuri1"},
                  {"Gratuitati", "gratuitati", "QRLabel14", "QRDBText57"},
                  {"Ajutoare", "ajutordeces + ajutorunitate", "", "v_ajutoare"},
                  {"Dif.diurna", "diferentediurna"},
                  {"Part.prof.", "participarelaprofit"},
                  {"Dif.+alte drepturi brute", "drepturibrute + diferente", "", "v_drepturibrute"},
                  {"Penalizari", "", "QRLabel11"},
                  {"Majorari", ""},
                  {"Tichete cadou", "tichete_cadou + tichete_cadou_salariati", "", "v_tichete_cadou"},
                  {"Som.tehnic zile/suma", ""},
                  {"Salariul brut", "salbrut"},
                  {"Stimulente", "stimulente"},
                  {"", ""},
                  {"Venit brut", "salbrut + stimulente + IF(cs_st, 0, suma_st)", "", "v_venitbrut", true}});
    comp1 = Element<TQRLabel>(this, QStringLiteral("comp1"));
    comp2 = Element<TQRExpr>(this, QStringLiteral("comp2"));
    QRLabel14 = Element<TQRLabel>(this, QStringLiteral("QRLabel14"));
    QRDBText57 = Element<TQRExpr>(this, QStringLiteral("QRDBText57"));
    QRLabel11 = Element<TQRLabel>(this, QStringLiteral("QRLabel11"));
    // Lies exactly over QRDBText57, on row 2. Only one of the two may be enabled, or their figures
    // print on top of each other; salary type 7 swaps them.
    QRExpr11 = Celula(QRBand1, QStringLiteral("QRExpr11"), QStringLiteral("sumaplora + sporuri1"), kC3 + 18, RandFl(2),
                      kLatC - 21, kFlPuncte);
    QRExpr11->Enabled = false;
    celule_.Adauga(QRExpr11);
    // "Indemn.CA" beside the profit share; the percent lines; the technical
    // unemployment's days and amount.
    Eticheta(QRBand1, QStringLiteral("QRLabel12"), QStringLiteral("Indemn.CA"), kC3 + 24, RandFl(5), kFlPuncte);
    // Takes the offset from the column's left edge and the row number. The amounts keep the right
    // edge of the ordinary values: 28 + 12 = 40 mm, and 33 + 7 = 40 for prima8.
    auto mic = [this](const QString& nume, const QString& expr, double x, int rand, double w) {
        celule_.Adauga(Celula(QRBand1, nume, expr, kC3 + x, RandFl(rand), w, kFlPuncte));
    };
    // LiniiFl made this cell 22 mm wide from offset 18. Cut to 4 mm from offset 14 it ends at 18
    // and leaves room for the caption at 24 and prima8 at 33.
    Element<TQRExpr>(this, QStringLiteral("v_participarelaprofit"))->Width = 4;
    Element<TQRExpr>(this, QStringLiteral("v_participarelaprofit"))->Left = kC3 + 14;
    mic(QStringLiteral("v_prima8"), QStringLiteral("prima8"), 33, 5, kLatC - 36);
    mic(QStringLiteral("v_penalizari_procent"), QStringLiteral("STR(penalizari_procent) + '%'"), 18, 7, 9);
    mic(QStringLiteral("v_penalizari_suma"), QStringLiteral("penalizari_suma"), 28, 7, kLatC - 31);
    mic(QStringLiteral("v_majorare_15"), QStringLiteral("STR(majorare_15) + '%'"), 18, 8, 9);
    mic(QStringLiteral("v_suma_majorare_15"), QStringLiteral("suma_majorare_15"), 28, 8, kLatC - 31);
    mic(QStringLiteral("v_zile_st"), QStringLiteral("zile_st"), 18, 10, 9);
    mic(QStringLiteral("v_suma_st"), QStringLiteral("suma_st"), 28, 10, kLatC - 31);
    // Drawn inside the blank row 13, at 1 + 13 * 3.6 + 1.5 = 49.3 mm, just above "Venit brut" at
    // 51.4.
    auto* regula = new TQRShape(QRBand1, QStringLiteral("QRShape4"));
    regula->Shape = qrsHorLine;
    regula->Left = kC3;
    regula->Width = kLatC - 1;
    regula->Top = RandFl(13) + 1.5;
    regula->Height = 0.5;
}

// No pointers are kept from this column, because no salary type changes it. Its sixteen lines make
// it the longest list, the last one at 55 mm.
void TqrFluturasLichidare::Coloana4()
{
    LiniiFl(QRBand1, celule_, kC4,
                 {{"Ajutor somaj", "somaj"},
                  {"CAS", "cas"},
                  {"CASS", "cass"},
                  {"Pensie ocup.", "pensieocupationala"},
                  {"Valoare tichete", "valoare_tichete"},
                  {"Venit net", "venitnet"},
                  {"Ded.impozit", "deducere"},
                  {"Ven.de baza", "venitdebaza"},
                  {"Impozit", "impozit"},
                  {"Sal. net", "salnet", "", "", true},
                  {"Avansuri", "avans + avansco", "", "v_avansuri"},
                  {"Prime +stim. acordate", "primaneta + stimulente_nete + primavacantaacordata + salariul13net", "",
                   "v_primeacordate"},
                  {"Drepturi nete", "drnete"},
                  {"Retineri", "retineri"},
                  {"CARD", "cardlichidare"},
                  {"Rest plata", "restplata", "", "", true}});
}

// Prepares a print in a fixed order: designed state back, details emptied, then the changes for
// the salary type. The report object can be previewed many times, so whatever a type changes must
// first be undone or the next print would inherit it.
void TqrFluturasLichidare::QuickRepBeforePrint()
{
    // A query that the caller has already opened is used as it stands, without being run again.
    if (!DataSet->Active())
        DataSet->Open();
    celule_.Reface();
    // Restores the caption of labels and the Enabled state of all in the list. Expressions are not
    // kept in proiect_, and QRLabel11 is not in it either, which is why its default text is
    // written again below.
    for (const Proiect& p : proiect_) {
        if (auto* l = dynamic_cast<TQRLabel*>(p.eticheta))
            l->Caption = p.text;
        p.eticheta->Enabled = p.enabled;
    }
    // With ArataDetalii off nobody counts again, so without this the figures of an earlier print
    // would remain.
    NumarSporuri = NumarRetineri = 0;
    if (ArataDetalii)
        linii_.CitesteCataloage();
    // Needed even when details are off: QRBand1BeforePrint then returns at once, and the lines and
    // band height of an earlier print with details would stay.
    Sporuri->Goleste();
    Retineri->Goleste();
    Sporuri->ArataPrimele(0);
    Retineri->ArataPrimele(0);
    AsazaBanda(0);

    TZTable* p = dm->tParametrii;
    const int tip = p->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    // The later test wins. Type 1 in 2011 gives "Diminuari L118", but with the diminuari flag set
    // it gives "Diminuari"; type 0 without the flag keeps "Penalizari" in any year.
    QRLabel11->Caption = QStringLiteral("Penalizari");
    if (tip != 0 && dm->AnulCurent > 2010)
        QRLabel11->Caption = QStringLiteral("Diminuari L118");
    if (p->FieldByName(QStringLiteral("diminuari")).AsBoolean())
        QRLabel11->Caption = QStringLiteral("Diminuari");

    auto linie = [](TQRLabel* cap, const QString& text, TQRExpr* valoare, const QString& camp) {
        cap->Caption = text;
        if (!camp.isEmpty())
            valoare->Expression = camp;
    };
    // Acts on the [STP] cell and on rows 8 and 9 of the second column, with the hours beside them.
    // Types without a case, such as 3, keep the designed captions.
    switch (tip) {
    case 0:
        QRLabel107->Caption = QStringLiteral("[STP]");
        QRDBText24->Expression = QStringLiteral("orestopproductie");
        linie(QRLabel81, QStringLiteral("Suma stop"), QRDBText22, QStringLiteral("sumastopproducetie"));
        linie(QRLabel82, QStringLiteral("Acord"), QRDBText32, QStringLiteral("sumaacord"));
        QRDBText59->Enabled = QRDBText58->Enabled = false;
        break;
    // Row 9 shows the amount sumacumul, so its hours cell stays on; row 8 has its hours in the
    // [PLO] cell instead.
    case 1:
        QRLabel107->Caption = QStringLiteral("[PLO]");
        QRDBText24->Expression = QStringLiteral("oreplora");
        linie(QRLabel81, QStringLiteral("Suma pl.ora"), QRDBText22, QStringLiteral("sumaplora"));
        linie(QRLabel82, QStringLiteral("Suma cumul"), QRDBText32, QStringLiteral("sumacumul"));
        QRDBText59->Enabled = false;
        QRDBText58->Enabled = true;
        break;
    // Both rows show hours and amount. The hours expressions are set here because the designed
    // ones, oregarda2 and orecumul, do not match guards 1 and 2 on these rows.
    case 2:
        QRLabel107->Enabled = QRDBText24->Enabled = false;
        linie(QRLabel81, QStringLiteral("Garda 1"), QRDBText22, QStringLiteral("sumagarda1"));
        linie(QRLabel82, QStringLiteral("Garda2"), QRDBText32, QStringLiteral("sumagarda2"));
        QRDBText59->Enabled = QRDBText58->Enabled = true;
        QRDBText59->Expression = QStringLiteral("oregarda1");
        QRDBText58->Expression = QStringLiteral("oregarda2");
        break;
    // Only the caption differs; the amount still comes from the designed expression.
    case 4:
        QRLabel82->Caption = QStringLiteral("Dif.minim ec.");
        break;
    // Reads the same two amounts as type 1 under other captions. The third line of the next column
    // becomes a total, sumaplora + sporuri1, shown by QRExpr11 in place of QRDBText57.
    case 7:
        QRLabel107->Enabled = QRDBText24->Enabled = false;
        linie(QRLabel81, QStringLiteral("Fonduri prorpii"), QRDBText22, QStringLiteral("sumaplora"));
        linie(QRLabel82, QStringLiteral("Contr.buget"), QRDBText32, QStringLiteral("sumacumul"));
        QRDBText59->Enabled = QRDBText58->Enabled = false;
        QRLabel14->Caption = QStringLiteral("Total fd. prorprii");
        QRDBText57->Enabled = false;
        QRExpr11->Enabled = true;
        break;
    default:
        break;
    }
    // Set for every type, after the switch: the "Compensatii" line is hidden for type 0 and shown
    // for those above it.
    comp1->Enabled = comp2->Enabled = tip > 0;
    numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
    // Kept last, after the switch has settled which expressions the cells use.
    celule_.FaraColoaneLipsa(*this);
}

// Sets the heights first, then hangs the cutting line, its text and the scissors 4, 14 and 20
// units above the band's bottom. For 3 lines the band is 361 + 48 = 409 units: the details end at
// 332 + 48 = 380 and the scissors start at 389. With none the band is 350, the dividers 328, and
// the scissors start at 330, right at the frame's lower edge.
void TqrFluturasLichidare::AsazaBanda(int linii)
{
    if (linii > 0) {
        QRBand1->Height = (361 + 16 * linii) * UnitateRaport;
        for (TQRShape* s : {QRShape38, QRShape39, QRShape44})
            s->Height = (330 + 16 * linii) * UnitateRaport;
    } else {
        QRBand1->Height = 350 * UnitateRaport;
        for (TQRShape* s : {QRShape38, QRShape39, QRShape44})
            s->Height = QRShape1->Height - 2 * UnitateRaport;
    }
    QRShape2->Top = QRBand1->Height - 4 * UnitateRaport;
    QRLabel6->Top = QRBand1->Height - 14 * UnitateRaport;
    QRImage1->Top = QRBand1->Height - 20 * UnitateRaport;
}

// Runs before the band is printed for the current row of DataSet, so the height set here is that
// person's own.
void TqrFluturasLichidare::QRBand1BeforePrint()
{
    if (!ArataDetalii)
        return;
    // The person's own allowances and deductions, two a line: his payslip
    // is as long as his lines need.
    const RandLinii rand = RandLiniiStat(*DataSet);
    // Both lists come from the same row, using the catalogues that QuickRepBeforePrint read;
    // ArataDetalii must therefore be set before the print starts, not during it.
    const std::vector<LinieDetaliu> s = linii_.Sporuri(rand), r = linii_.Retineri(rand);
    NumarSporuri = int(s.size());
    NumarRetineri = int(r.size());
    Sporuri->Umple(s);
    Retineri->Umple(r);
    Sporuri->ArataPrimele(NumarSporuri);
    Retineri->ArataPrimele(NumarRetineri);
    // The longer list decides, rounded up to whole lines of two: 5 allowances and 2 deductions
    // give (5 + 1) / 2 = 3 lines. With both empty, (0 + 1) / 2 is 0 and the payslip keeps its
    // short form.
    AsazaBanda((std::max(NumarSporuri, NumarRetineri) + 1) / 2);
}
