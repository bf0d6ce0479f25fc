/*
 * Prints a payslip for each row of extra_dm's qCalcul, with the figures of both parts of the month
 * on it. The constructor lays out a single detail band: most values are expressions the report
 * evaluates against the current row, and a few are empty labels that code must fill.
 * QuickRepBeforePrint runs once per print, reads the catalogues and fits the band's height to the
 * longer one. QRBand1BeforePrint then runs for each row, fetches the first part's figures of that
 * person and fills the labels and the two line grids. SchemaPrimaParte has to be set before
 * printing starts, since each row reads through it.
 */
#include "payroll/quFlutMai.h"

#include "payroll/GrilaRaport.h"
#include "payroll/PrimaParteMai.h"
#include "platform/db/ZQuery.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

using namespace payroll;


TqrFlutMai* qrFlutMai = nullptr;

namespace {

// Positions in the constructor are in millimetres. Four blocks of 47.5 make 190, and a text at
// line n of a block starts at 0.5 + n * 3.4.
const double kFMLinie = 3.4;
const double kFMBloc = 47.5;  // the width of each of the four blocks

}  // namespace

TqrFlutMai::TqrFlutMai(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrFlutMai"))
{
    // The newest instance takes the global pointer, even if an older one is still alive; the
    // destructor allows for that.
    qrFlutMai = this;
    DataSet = extra_dm->qCalcul;
    ConstructorRaport c(this, kFMLinie);
    // The height here is provisional. QuickRepBeforePrint replaces it once the catalogue sizes are
    // known.
    QRBand1 = c.Banda(rbDetail, "QRBand1", Unitate(350));
    auto* cadru = new TQRShape(QRBand1, QStringLiteral("QRShape1"));
    cadru->Shape = qrsRectangle;
    cadru->Width = BandWidth();
    // The frame ends at 17 * 3.4 + 1 = 58.8, one millimetre above the place where the allowance
    // and deduction grids start.
    cadru->Height = 17 * kFMLinie + 1;

    // A caption and its value (an expression, or a label "@name") on a line
    // of a block.
    QHash<QString, TQRLabel*> etichete;
    auto pereche = [&](int bloc, int linie, const QString& titlu, const QString& valoare, bool bold = false) {
        return c.Pereche(QRBand1, bloc * kFMBloc + 1, 0.5 + linie * kFMLinie, kFMBloc, titlu, valoare, bold, &etichete);
    };
    // The person.
    auto* nr = new TQRSysData(QRBand1, QStringLiteral("nrcrt"));
    nr->Data = qrsDetailNo;
    nr->Left = 1;
    nr->Top = 0.5;
    nr->Font = LiteraRaport(7, true);
    c.Expresie(QRBand1, QStringLiteral("nume + ' ' + prenume"), 7, 0.5, kFMBloc - 8, taLeftJustify, LiteraRaport(7, true));
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("Marca:"), 1, 0.5 + kFMLinie, 10, taLeftJustify, LiteraRaport(7));
    c.Expresie(QRBand1, QStringLiteral("marca"), 10, 0.5 + kFMLinie, 10, taLeftJustify, LiteraRaport(7));
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("CNP:"), 20, 0.5 + kFMLinie, 7, taLeftJustify, LiteraRaport(7));
    c.Expresie(QRBand1, QStringLiteral("cnp"), 27, 0.5 + kFMLinie, 20, taLeftJustify, LiteraRaport(7));
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("Functia:"), 1, 0.5 + 2 * kFMLinie, 12, taLeftJustify, LiteraRaport(7));
    c.Expresie(QRBand1, QStringLiteral("functia"), 13, 0.5 + 2 * kFMLinie, kFMBloc - 14, taLeftJustify, LiteraRaport(7));
    const QStringList capete[] = {{"Ore norma", "Ore lucrate", "Ore pe zi", "Ore SD", "Ore L329"},
                                  {"[ CO]", "[CMU]", "[CMA]", "[CMR]", "[NEM]", "[INV]", "[INVR]"},
                                  {"[CFS]", "[NPT]", "[DEL]", "[SUP]", "[SUP]", "[STP]", "[ZLP]"}};
    const QStringList valori[] = {{"orenormale", "orelucrate", "orepezi", "oresd", "orel329"},
                                  {"zileco", "zilecmu+zilecmriscu", "zilecmbfunass", "zilecmfambp", "orenemotivate",
                                   "oreinvoire", "ore_invoire_retribuite"},
                                  {"zilecfs", "orenoapte", "ziledelegatie", "oresup2", "oresup1", "orestopproductie",
                                   "zlp"}};
    for (int r = 0; r < 3; ++r) {
        // The width is shared by however many codes the row has: 46.5 / 5 = 9.3 for the first row,
        // 46.5 / 7 = 6.6 for the others.
        const double pas = (kFMBloc - 1) / capete[r].size();
        const double y = 0.5 + (3 + 2 * r) * kFMLinie;
        for (int i = 0; i < capete[r].size(); ++i) {
            c.Eticheta(QRBand1, c.Nume("cod"), capete[r][i], 1 + i * pas, y, pas, taCenter, LiteraRaport(5, true));
            c.Expresie(QRBand1, valori[r][i], 1 + i * pas, y + kFMLinie, pas, taCenter, LiteraRaport(6));
        }
    }
    // Left empty here; QuickRepBeforePrint writes the name, once for the whole print.
    numefirma = c.Eticheta(QRBand1, QStringLiteral("numefirma"), QString(), 1, 0.5 + 10 * kFMLinie, kFMBloc - 2, taCenter,
                           LiteraRaport(7, true));
    QRLabel3 = c.Eticheta(QRBand1, QStringLiteral("QRLabel3"), QString(), 1, 0.5 + 11 * kFMLinie, kFMBloc - 2, taCenter,
                          LiteraRaport(7));
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("Semnatura ........................................"), 1,
               0.5 + 13 * kFMLinie, kFMBloc - 2, taLeftJustify, LiteraRaport(7));

    // The rights of both parts.
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("Drepturi (1-12)"), kFMBloc, 0.5, kFMBloc, taCenter, LiteraRaport(7, true));
    // The first part's values are not fields of qCalcul, so no expression can reach them. These
    // four are plain labels, written for each row by QRBand1BeforePrint.
    pereche(1, 1, QStringLiteral("Sal. incadrare"), QStringLiteral("@tarifar1"));
    pereche(1, 2, QStringLiteral("Plata cu ora"), QStringLiteral("@plora1"));
    pereche(1, 3, QStringLiteral("Cumul"), QStringLiteral("@cumul1"));
    pereche(1, 4, QStringLiteral("Sal brut"), QStringLiteral("@brut1"));
    c.Eticheta(QRBand1, c.Nume("t"), QStringLiteral("Drepturi (13-31)"), kFMBloc, 0.5 + 5 * kFMLinie, kFMBloc, taCenter,
               LiteraRaport(7, true));
    pereche(1, 6, QStringLiteral("Sal. incadrare"), QStringLiteral("tarifar"));
    pereche(1, 7, QStringLiteral("Sal baza"), QStringLiteral("salbazalucrat"));
    pereche(1, 8, QStringLiteral("Plata cu ora"), QStringLiteral("STR(oreplora) + '  ' + STR(sumaplora)"));
    pereche(1, 9, QStringLiteral("Cumul"), QStringLiteral("STR(orecumul) + '  ' + STR(sumacumul)"));
    pereche(1, 10, QStringLiteral("Suma CO"), QStringLiteral("sumaco"));
    pereche(1, 11, QStringLiteral("Suma CMU"), QStringLiteral("suma_cmu+suma_cmru"));
    pereche(1, 12, QStringLiteral("Suma CMA"), QStringLiteral("suma_cma+suma_cmr"));
    pereche(1, 13, QStringLiteral("Suma CML"), QStringLiteral("suma_cml"));
    // The hash lives only as long as the constructor, so the pointers are saved now. A name that
    // doesn't match its "@" text above would give a null pointer, which QRBand1BeforePrint would
    // then dereference.
    tarifar1 = etichete.value(QStringLiteral("tarifar1"));
    plora1 = etichete.value(QStringLiteral("plora1"));
    cumul1 = etichete.value(QStringLiteral("cumul1"));
    brut1 = etichete.value(QStringLiteral("brut1"));

    // The gross.
    const std::pair<const char*, const char*> brut[] = {
        {"Suma suplim.", "sumaoresuplim"},        {"Suma ore SD", "sumaoresd"},
        {"Suma noapte", "sumanoapte"},            {"Prime", "primabruta+primavacanta"},
        {"", ""},                                 {"Sporuri", "sporuri1"},
        {"Gratuitati", "gratuitati"},             {"Ajutoare", "ajutordeces+ajutorunitate"},
        {"Dif.+alte drepturi brute", "drepturibrute+diferente"}};
    for (int i = 0; i < 9; ++i)
        if (*brut[i].first)
            pereche(2, i, QString::fromLatin1(brut[i].first), QString::fromLatin1(brut[i].second));
    // Caption and value are made separately here, so that QuickRepBeforePrint has a pointer to
    // both and can hide the whole row. The value goes by hand to x = 95 + 1 + 23.75 = 119.75 on
    // the same line.
    comp1 = pereche(2, 4, QStringLiteral("Compensatii"), QString());
    comp1->Name = QStringLiteral("comp1");
    comp2 = c.Expresie(QRBand1, QStringLiteral("sporuri2"), 2 * kFMBloc + 1 + kFMBloc * 0.5, 0.5 + 4 * kFMLinie,
                       kFMBloc * 0.45 - 2, taRightJustify, LiteraRaport(7));
    comp2->Name = QStringLiteral("comp2");
    // The returned label is the caption, not the value. It is kept because its wording depends on
    // the settings read before each print.
    QRLabel11 = pereche(2, 9, QStringLiteral("Penalizari"), QStringLiteral("STR(penalizari_procent) + '%  ' + STR(penalizari_suma)"));
    QRLabel11->Name = QStringLiteral("QRLabel11");
    pereche(2, 10, QStringLiteral("Majorari"), QStringLiteral("STR(majorare_15) + '%  ' + STR(suma_majorare_15)"));
    c.Expresie(QRBand1, QStringLiteral("suma_st"), 2 * kFMBloc + 1 + kFMBloc * 0.5, 0.5 + 11 * kFMLinie, kFMBloc * 0.45 - 2);
    auto* regula = new TQRShape(QRBand1, QStringLiteral("QRShape3"));
    regula->Shape = qrsHorLine;
    regula->Left = 2 * kFMBloc + 1;
    regula->Top = 0.5 + 12 * kFMLinie;
    regula->Width = kFMBloc - 2;
    regula->Height = 0.5;
    // When cs_st is true, suma_st is left out of the sum. With salbrut 1000, stimulente 50 and
    // suma_st 200 the line shows 1050 if cs_st is true and 1250 if it is not.
    pereche(2, 13, QStringLiteral("Venit brut"), QStringLiteral("salbrut+stimulente+IF(cs_st, 0, suma_st)"), true);

    // The net.
    const std::pair<const char*, const char*> net[] = {
        {"Ajutor somaj", "somaj"},          {"CAS", "cas"},
        {"CASS", "cass"},                   {"Pensie ocup.", "pensieocupationala"},
        {"Valoare tichete", "valoare_tichete"}, {"Venit net", "venitnet"},
        {"Ded.impozit", "deducere"},        {"Ven.de baza", "venitdebaza"},
        {"Impozit", "impozit"},             {"Sal. net", "salnet"},
        {"Avansuri", "avans+avansco"},      {"Prime +stim. acordate", "primaneta+stimulente_nete+primavacantaacordata+salariul13net"},
        {"Drepturi nete", "drnete"},        {"Retineri", "retineri"},
        {"CARD", "cardlichidare"},          {"Rest plata", "restplata"}};
    for (int i = 0; i < 16; ++i)
        pereche(3, i, QString::fromLatin1(net[i].first), QString::fromLatin1(net[i].second), i == 9 || i == 15);

    // Centres a rule half a millimetre wide on x. The height is provisional, like the band's.
    auto verticala = [&](const char* nume, double x) {
        auto* s = new TQRShape(QRBand1, QString::fromLatin1(nume));
        s->Shape = qrsVertLine;
        s->Left = x - 0.25;
        s->Width = 0.5;
        s->Height = Unitate(244);
        return s;
    };
    QRShape38 = verticala("QRShape38", kFMBloc);
    QRShape39 = verticala("QRShape39", 2 * kFMBloc);
    QRShape44 = verticala("QRShape44", 3 * kFMBloc);

    // The lines: allowances under the person and the rights, deductions
    // under the gross and the net.
    const double susLinii = 17 * kFMLinie + 2;
    // Each grid has two columns of 46.5, so the allowances fill the first two blocks and the
    // deductions, starting at 95, the last two. Both share the ql prefix; starting at 11 and 51
    // keeps their names apart.
    Sporuri = std::make_unique<GrilaLinii>(QRBand1, QStringLiteral("ql"), 11, 20, QStringLiteral("qls"), 0, susLinii,
                                           kFMBloc - 1, Unitate(14), 6, 2);
    Retineri = std::make_unique<GrilaLinii>(QRBand1, QStringLiteral("ql"), 51, 20, QStringLiteral("qlr"), 2 * kFMBloc,
                                            susLinii, kFMBloc - 1, Unitate(14), 6, 2);

    // The cut line's pieces are kept as members because they hang from the band's bottom edge,
    // which moves with the catalogue.
    const LinieDecupare decupare = AdaugaLinieDecupare(c, QRBand1, BandWidth());
    QRShape2 = decupare.linie;
    QRLabel6 = decupare.text;
    QRImage1 = decupare.foarfeca;

    BeforePrint = [this](TQuickRep&, bool& p) { QuickRepBeforePrint(p); };
    QRBand1->BeforePrint = [this](TQRBand&, bool& p) { QRBand1BeforePrint(p); };
}

TqrFlutMai::~TqrFlutMai()
{
    // Clears the global only if it still points here; a newer report may have taken it over, and
    // its pointer must survive this one's end.
    if (qrFlutMai == this)
        qrFlutMai = nullptr;
}

void TqrFlutMai::QuickRepBeforePrint(bool&)
{
    // Comes first because the counts that size everything below are taken from the catalogues.
    detalii_.CitesteCataloage();
    // A label past the catalogue would make the band taller than its rows.
    Sporuri->ArataPrimele(detalii_.NumarSporuri());
    Retineri->ArataPrimele(detalii_.NumarRetineri());
    // Two lines to a row: the longer catalogue decides how many rows.
    const int n = std::max(detalii_.NumarSporuri(), detalii_.NumarRetineri());
    // Rounds up, so an odd last label still gets a row: 7 labels make 4 rows, none make 0.
    const int t = (n + 1) / 2;
    // With 4 rows the band is 4 * 14 + 249 = 305 units, or 80.7 mm. The grids start at 59.8 mm,
    // about 226 units, so some 23 units remain under the last row for the cut line, whose highest
    // piece starts 20 from the bottom. A change of row height must be made here and in both grids.
    const double inaltime = Unitate(t * 14 + 249);
    QRBand1->Height = inaltime;
    for (TQRShape* s : {QRShape38, QRShape39, QRShape44})
        s->Height = Unitate(t * 14 + 244);
    QRShape2->Top = inaltime - Unitate(4);
    QRLabel6->Top = inaltime - Unitate(14);
    QRImage1->Top = inaltime - Unitate(20);
    const int tip = dm->tParametrii->FieldByName(QStringLiteral("tipsalarizare")).AsInteger();
    // The order decides: a later match overwrites an earlier one, so the diminuari setting wins
    // over the other two. Setting the default first also wipes the caption of a previous print.
    // For example, tip 1 in 2011 gives "Diminuari L118", unless diminuari is set.
    QRLabel11->Caption = QStringLiteral("Penalizari");
    if (tip != 0 && dm->AnulCurent > 2010)
        QRLabel11->Caption = QStringLiteral("Diminuari L118");
    if (dm->tParametrii->FieldByName(QStringLiteral("diminuari")).AsBoolean())
        QRLabel11->Caption = QStringLiteral("Diminuari");
    comp1->Enabled = comp2->Enabled = tip > 0;
    numefirma->Caption = dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString();
}

void TqrFlutMai::QRBand1BeforePrint(bool&)
{
    TZQuery* q = extra_dm->qCalcul;
    const int idpers = q->FieldByName(QStringLiteral("idpers")).AsInteger();
    // Runs for each payslip, keyed by the person of the current qCalcul row, so the four labels
    // and the allowance lines below belong to the same person.
    const RandPrimaParte p1 = CitestePrimaParte(SchemaPrimaParte, idpers);
    tarifar1->Caption = p1.Text("tarifar");
    brut1->Caption = p1.Text("salbrut");
    plora1->Caption = p1.Text("sumaplora");
    cumul1->Caption = p1.Text("sumacumul");
    // Holds the second part's figures, from the qCalcul row; both grids are computed from it.
    const RandLinii rand = RandLiniiStat(*q);
    // The allowances join both parts: the second comes through rand, the first through p1 and its
    // schema, with the hours per day taken from the second part's row.
    Sporuri->Umple(SporuriMai(
        detalii_, rand, SporuriPrimaParte(SchemaPrimaParte, idpers, p1, q->FieldByName(QStringLiteral("orepezi")).AsCurrency())));
    // The deductions take nothing from the first part; they depend on the current row alone.
    Retineri->Umple(detalii_.Retineri(rand));
}
