/*
 * Prints the piece-work payslips, one detail band for each row of extra_dm's qCalcul. The
 * constructor places the person's figures on the left and three columns of pay beside them as
 * expressions, so these follow the current row by themselves. The allowance and deduction grids
 * below are filled by code: QuickRepBeforePrint reads the catalogues and sizes the band for the
 * whole print, then QRBand1BeforePrint writes the texts of each row. RandLiniiAcord and
 * TextSporIntreg are free functions because the A3 pay sheet uses them too, which keeps the lines
 * of both reports alike.
 */
#include "payroll/quFluturasLichidateUniv.h"

#include "payroll/GrilaRaport.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;

TqrFluturasLichidateUniv* qrFluturasLichidateUniv = nullptr;

namespace {

const double kFULinie = 3.2;
// In millimetres: 76 for the person and three columns of 38 make 190.
const double kFUStanga = 76;     // the person's part
const double kFUColoana = 38;    // each of the three columns of pay

// Rounds before taking the whole part, so 149.6 becomes 150 and not 149.
qint64 leiRand(const TDataSet& r, const char* c)
{
    return r.FieldByName(QString::fromLatin1(c)).AsCurrency().Round(0).WholePart();
}

}  // namespace

// The caller chooses the hours: the payslip passes orelucrate alone, the A3 sheet adds the paid
// leave. Hours per day, the 2009 base and the piece-work sum keep their decimals; the tariff and
// the salaries are rounded to whole amounts.
RandLinii RandLiniiAcord(const TDataSet& r, qint64 ore)
{
    RandLinii rand;
    rand.idpers = r.FieldByName(QStringLiteral("idpers")).AsInteger();
    rand.orepezi = r.FieldByName(QStringLiteral("orepezi")).AsCurrency();
    rand.orelucrate = ore;
    rand.tarifar = leiRand(r, "tarifar");
    rand.baza2009 = r.FieldByName(QStringLiteral("baza2009")).AsCurrency();
    rand.sumaacord = r.FieldByName(QStringLiteral("sumaacord")).AsCurrency();
    // Both net and salnet come from the same field, so here the two never differ.
    rand.net = leiRand(r, "salnet");
    rand.salbaza = leiRand(r, "salbaza");
    rand.salbrut = leiRand(r, "salbrut");
    rand.salnet = leiRand(r, "salnet");
    return rand;
}

QString TextSporIntreg(const FelDetaliu& f, const Currency& procent, int modcalcul, const Currency& nrore,
                       qint64 sumastat)
{
    // Only the whole part is tested, so a percent of 0.5 is treated like none, and the line reads
    // "Spor  150" without brackets.
    if (procent.WholePart() == 0)
        return f.denumire + QStringLiteral("  ") + QString::number(sumastat);
    QString t = f.denumire + QStringLiteral(" (") + QString::number(procent.WholePart()) + u'%';
    // The hours are printed for calculation mode 1 alone; in other modes the bracket closes right
    // after the percent, as in "Spor (10%)  150".
    if (modcalcul == 1)
        t += QStringLiteral(" pt. ") + nrore.ToString() + QStringLiteral(" ore");
    return t + QStringLiteral(")  ") + QString::number(sumastat);
}

TqrFluturasLichidateUniv::TqrFluturasLichidateUniv(TComponent* owner)
    : TQuickRep(owner, QStringLiteral("qrFluturasLichidateUniv"))
{
    qrFluturasLichidateUniv = this;
    DataSet = extra_dm->qCalcul;
    ConstructorRaport c(this, kFULinie);
    // A starting height; the real one depends on the catalogues and is set before printing.
    QRBand1 = c.Banda(rbDetail, "QRBand1", Unitate(245));

    // The person: headings over values.
    const QStringList capete[] = {
        {"Crt.", "Nume si prenume"},
        {"functia"},
        {"Marca", "NOR", "LUC", "M.acord", "M.regie", "M.pauza", "M.norm"},
        {"[REG]", "[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]", "[ZLP]", "[NEL]"},
        {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[OSD]", "[ST]", "[CC]", "Pers.int"}};
    // Matched with the headings by row and index, so both lists must keep the same shape. "@nr" is
    // no field: the loop below swaps it for the report's own row counter.
    const QStringList valori[] = {
        {"@nr", "nume+' '+prenume"},
        {"functia"},
        {"marca", "orenormale", "orelucrate", "min_acord", "min_regie", "min_pauza", "sumagarda1"},
        {"orelucrate_regie", "zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
         "oreinvoire", "zlp", "zilenel"},
        {"zilecfs", "orenoapte", "ziledelegatie", "oresup1", "oresup2", "oresd", "zile_st", "zile_crestere_copil",
         "valoarecuponpensie"}};
    for (int l = 0; l < 5; ++l) {
        // Columns share the 76 mm evenly: 7 headings get 10.9 each, 9 get 8.4.
        const double pas = kFUStanga / capete[l].size();
        const double y = 0.5 + 2 * l * kFULinie;
        for (int i = 0; i < capete[l].size(); ++i) {
            c.Eticheta(QRBand1, c.Nume("cap"), capete[l][i], StangaCap(l, i, pas), y, pas - 0.5,
                       l < 2 ? taLeftJustify : taCenter, LiteraRaport(5.5, true));
            const QString& v = valori[l][i];
            if (v == QLatin1String("@nr")) {
                auto* nr = new TQRSysData(QRBand1, QStringLiteral("nrcrt"));
                nr->Data = qrsDetailNo;
                nr->Left = 0.5;
                nr->Top = y + kFULinie;
                nr->Font = LiteraRaport(6);
            } else if (l < 2) {
                // The first two rows hold long texts, so they ignore the column step and run
                // across nearly the whole part. The name starts at 6 to leave room for the row
                // number.
                c.Expresie(QRBand1, v, l == 0 ? 6 : 0.5, y + kFULinie, kFUStanga - 7, taLeftJustify,
                           LiteraRaport(6, l == 0, l == 1));
            } else {
                c.Expresie(QRBand1, v, i * pas + 0.5, y + kFULinie, pas - 0.5, taCenter, LiteraRaport(6));
            }
        }
    }
    // Empty until QuickRepBeforePrint writes the company's name.
    numefirma = c.Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 0.5, 0.5 + 10 * kFULinie, kFUStanga - 1,
                           taLeftJustify, LiteraRaport(7, true));
    QRLabel3 = c.Eticheta(QRBand1, QStringLiteral("QRLabel3"), QString(), 0.5, 0.5 + 11 * kFULinie, kFUStanga - 1,
                          taLeftJustify, LiteraRaport(7));
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("Semnatura ........................"), 0.5, 0.5 + 13 * kFULinie,
               kFUStanga - 1, taLeftJustify, LiteraRaport(7));

    // The pay, three columns of caption and value.
    const std::pair<const char*, const char*> coloane[3][15] = {
        {{"Sal. incadrare", "tarifar"}, {"Suma acord", "suma_min_acord"},
         {"Suma reg+pauza", "suma_min_pauza+suma_min_regie"}, {"Suma regie", "seflucrat"},
         {"Spor sal.baza", "sporuri1"}, {"Sal.baza lucrat", "seflucrat+sporuri1"}, {"Suma noapte", "sumanoapte"},
         {"Suma suplim.", "sumaoresuplim"}, {"Ore/suma S/D", "sumaoresd"}, {"Total alte sporuri", "sporuri2"},
         {"Bonus", "bonus"}, {"Somaj tehnic", "suma_st"}, {"Suma CMU", "suma_cmu"},
         {"Suma CMA", "suma_cma-suma_ingrijire_copil"}, {"Suma CML", "suma_cml"}},
        {{"Ingr. copil bolnav", "suma_ingrijire_copil"}, {"Acc.munca unit.", "suma_cmru"},
         {"Acc.munca FAM", "suma_cmr"}, {"Suma CO", "sumaco"}, {"Diferenta CO", "surplus_co"},
         {"Prima", "primabruta"}, {"Diferente", "diferente"}, {"Tichete cadou", "tichete_cadou"},
         {"Suma ZLP", "suma_zlp"}, {"Alte drepturi", "drepturibrute+sumaacord+suma_tichete_compensate"},
         {"Penalizari", "penalizari_suma"}, {"Venit brut", "salbrut"}, {"Total drepturi brute", "salbrut+suma_st"},
         {"Ajutor somaj", "somaj"}, {"CAS", "cas"}},
        {{"Tichete de masa", "valoare_tichete"}, {"Venit net", "venitnet"}, {"Pensie ocup.", "pensieocupationala"},
         {"Ded.personala", "deducere"}, {"Ven.baza calcul", "venitdebaza"}, {"Somaj tehnic", "suma_st"},
         {"Impozit", "impozit"}, {"Sal. net", "salnet"}, {"Avans", "avans"}, {"Avans CO", "avansco"},
         {"Prime+stimu. acordate", "primaneta+stimulente_nete+primavacantaacordata+salariul13net"},
         {"Pensi ocup.retinuta", "pensieocupationala"}, {"Retineri", "retineri"}, {"CARD", "cardlichidare"},
         {"Rest plata", "restplata"}}};
    // Column k starts at 76 + 38k, with 15 lines in each. Array bounds and loop limits are both
    // fixed numbers, so a new line means changing both, and the line grids below would have to
    // move down as well.
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 15; ++l)
            c.Pereche(QRBand1, kFUStanga + k * kFUColoana + 0.5, 0.5 + l * kFULinie, kFUColoana,
                      QString::fromLatin1(coloane[k][l].first), QString::fromLatin1(coloane[k][l].second), false,
                      nullptr, 6);
    // "CASS" under "CAS", in the second column.
    c.Pereche(QRBand1, kFUStanga + kFUColoana + 0.5, 0.5 + 15 * kFULinie, kFUColoana, QStringLiteral("CASS"),
              QStringLiteral("cass"), false, nullptr, 6);

    // Draws a column rule centred on x. The three pointers are kept because the rules are
    // stretched with the band before printing.
    auto verticala = [&](const char* nume, double x) {
        auto* s = new TQRShape(QRBand1, QString::fromLatin1(nume));
        s->Shape = qrsVertLine;
        s->Left = x - 0.25;
        s->Width = 0.5;
        s->Height = Unitate(248);
        return s;
    };
    QRShape38 = verticala("QRShape38", kFUStanga);
    QRShape28 = verticala("QRShape28", kFUStanga + kFUColoana);
    QRShape44 = verticala("QRShape44", kFUStanga + 2 * kFUColoana);

    const double jumatate = BandWidth() / 2;
    // The grids start at 16 * 3.2 + 2 = 53.2, under the sixteenth line of pay, which begins at
    // 48.5.
    const double susLinii = 16 * kFULinie + 2;
    // Allowances take the left half of the band and deductions the right, two columns each. Every
    // column is 1 mm narrower than its quarter, which leaves a gap between neighbours.
    Sporuri = std::make_unique<GrilaLinii>(QRBand1, QStringLiteral("ql"), 11, 20, QStringLiteral("qls"), 0, susLinii,
                                           jumatate / 2 - 1, Unitate(15), 6, 2);
    Retineri = std::make_unique<GrilaLinii>(QRBand1, QStringLiteral("ql"), 51, 20, QStringLiteral("qlr"), jumatate,
                                            susLinii, jumatate / 2 - 1, Unitate(15), 6, 2);

    // The cut line, its text and the picture are moved to the band's foot in QuickRepBeforePrint.
    const LinieDecupare decupare = AdaugaLinieDecupare(c, QRBand1, BandWidth());
    QRShape2 = decupare.linie;
    decupati = decupare.text;
    QRImage1 = decupare.foarfeca;

    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand1->BeforePrint = [this](TQRBand&, bool& p) { QRBand1BeforePrint(p); };
}

TqrFluturasLichidateUniv::~TqrFluturasLichidateUniv()
{
    // A newer instance may already own the global pointer, so it is cleared only when it is still
    // this one.
    if (qrFluturasLichidateUniv == this)
        qrFluturasLichidateUniv = nullptr;
}

void TqrFluturasLichidateUniv::QuickRepBeforePrint(bool&)
{
    // Must precede the two counts, which decide how many labels show and how tall the band is.
    detalii_.CitesteCataloage();
    NumarSporuri = detalii_.NumarSporuri();
    NumarRetineri = detalii_.NumarRetineri();
    // A label past the catalogue would make the band taller than its rows.
    Sporuri->ArataPrimele(NumarSporuri);
    Retineri->ArataPrimele(NumarRetineri);
    // Empties the texts left by an earlier print; QRBand1BeforePrint writes new ones for each row.
    Sporuri->Goleste();
    Retineri->Goleste();
    // Two labels a line; the longer catalogue decides.
    const int randuri = (std::max(NumarSporuri, NumarRetineri) + 1) / 2;
    // With 5 allowances and 8 deductions there are 4 rows, so the band is 4 * 15 + 250 = 310
    // units, or 82 mm. The 15 is the row height given to both grids in the constructor and has to
    // change together with it.
    const double inaltime = Unitate(randuri * 15 + 250);
    QRBand1->Height = inaltime;
    for (TQRShape* s : {QRShape38, QRShape28, QRShape44})
        s->Height = Unitate(randuri * 15 + 248);
    // These offsets count from the bottom edge, so the cut line stays at the foot however many
    // rows there are.
    QRShape2->Top = inaltime - Unitate(4);
    decupati->Top = inaltime - Unitate(10);
    QRImage1->Top = inaltime - Unitate(14);
    numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
}

void TqrFluturasLichidateUniv::QRBand1BeforePrint(bool&)
{
    const TDataSet& r = *DataSet;
    // The hours are orelucrate alone, rounded to a whole number.
    const RandLinii rand = RandLiniiAcord(r, leiRand(r, "orelucrate"));
    // The formatter is handed over as a function, so this report decides the wording of an
    // allowance line while the amounts come from the shared code.
    Sporuri->Umple(detalii_.Sporuri(rand, TextSporIntreg));
    Retineri->Umple(detalii_.Retineri(rand));
}
