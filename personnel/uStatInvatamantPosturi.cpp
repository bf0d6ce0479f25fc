#include "personnel/uStatInvatamantPosturi.h"

#include "personnel/uSelFormaInvatamant.h"
#include "platform/db/ZQuery.h"
#include "shell/udm.h"

using namespace personnel;

namespace {

constexpr double kPunctPosturi = 7;
const QString kMascaPosturi = QStringLiteral("### ##0.##");

// Whole lei of the grid salary times a number of posts.
QString fond(const char* posturi) { return QStringLiteral("INT(sal_ref*(%1))").arg(QString::fromLatin1(posturi)); }

ColoanaStat celula(const char* grup, const char* cap, const QString& expresie, double latime, const char* nume)
{
    return ColoanaCuSume(QString::fromLatin1(grup), QString::fromLatin1(cap), {expresie}, latime,
                         QString::fromLatin1(nume));
}

std::vector<ColoanaStat> coloanePosturi()
{
    const char* total = "totalocupate+totalplora+totalcumul+totalvacante";
    const char* posturi = "Numar de posturi la";
    const char* fondul = "Fond salarii de baza lunar - mii lei";
    return {
        {QString(), QStringLiteral("Denumirea functiei si grad didactic"), {QStringLiteral("den")}, {}, 60,
         QStringLiteral("den"), taLeftJustify},
        {QString(), QStringLiteral("Nivel studii"), {QStringLiteral("studii")}, {}, 20, QStringLiteral("studii"),
         taLeftJustify},
        {QString(), QStringLiteral("Vechime in invatamant"), {QStringLiteral("transa")}, {}, 22, QStringLiteral("transa"),
         taLeftJustify},
        celula(posturi, "Total", QString::fromLatin1(total), 12, "posturi"),
        celula(posturi, "Ocupate", QStringLiteral("totalocupate"), 12, "totalocupate"),
        celula(posturi, "Cumul", QStringLiteral("totalcumul"), 12, "totalcumul"),
        celula(posturi, "PCO", QStringLiteral("totalplora"), 12, "totalplora"),
        celula(posturi, "Vacante", QStringLiteral("totalvacante"), 12, "totalvacante"),
        celula("", "Salariu din grila", QStringLiteral("sal_ref"), 18, "sal_ref"),
        celula(fondul, " Total ", fond(total), 16, "fond_total"),
        celula(fondul, "Ocupate", fond("totalocupate"), 16, "fond_ocupate"),
        celula(fondul, "Cumul", fond("totalcumul"), 16, "fond_cumul"),
        celula(fondul, "PCO", fond("totalplora"), 16, "fond_plora"),
        celula(fondul, "Vacante", fond("totalvacante"), 16, "fond_vacante"),
    };
}

// The post and fund cells print through the mask, the grid salary as it is.
void mascheaza(TQRBand* b)
{
    for (TQRPrintable* p : b->Printables())
        if (auto* e = dynamic_cast<TQRExpr*>(p); e && !e->Name.endsWith(QStringLiteral("sal_ref")) &&
                                                  e->Expression != QStringLiteral("den") &&
                                                  e->Expression != QStringLiteral("studii") &&
                                                  e->Expression != QStringLiteral("transa"))
            e->Mask = kMascaPosturi;
}

QString tipPersonal(int tip)
{
    switch (tip) {
    case 1: return QStringLiteral("Personal didactic");
    case 2: return QStringLiteral("Personal didactic-auxiliar");
    case 3: return QStringLiteral("Personal nedidactic");
    default: return QString();
    }
}

}  // namespace

TqrStatInvatamantPosturi::TqrStatInvatamantPosturi() : TQuickRep(nullptr, QStringLiteral("qrStatInvatamantPosturi"))
{
    PaperSize = A4;
    Orientation = poLandscape;
    DataSet = dm->qManevra;
    Options.LastPageFooter = true;
    const std::vector<ColoanaStat> coloane = coloanePosturi();
    const double latime = BandWidth();
    constexpr double x0 = 8;

    TQRBand* titlu = Banda(this, rbTitle, QStringLiteral("QRBand1"), 58);
    TextRaport(titlu, QStringLiteral("Minister"), QStringLiteral("MINISTERUL EDUCATIEI CERCETARII, TINERETULUI SI SPORTULUI"),
               0, 0, 8, true);
    judet = TextRaport(titlu, QStringLiteral("judet"), QString(), 0, 5, 8);
    TextRaport(titlu, QStringLiteral("UnitateaScolara"), QStringLiteral("Unitatea scolara:"), 0, 10, 8);
    auto* firma = TextRaport(titlu, QStringLiteral("Firma"), QString(), 28, 10, 8, true);
    TextRaport(titlu, QStringLiteral("Existent"), QStringLiteral("STAT DE FUNCTII EXISTENT LA"), latime / 2 - 45, 16, 11,
               true);
    data = TextRaport(titlu, QStringLiteral("data"), QString(), latime / 2 + 25, 16, 11, true);
    QRLabel30 = CasetaRaport(titlu, QStringLiteral("QRLabel30"), 0, 23, latime, taCenter, 10);
    TQRLabel* nr = TextRaport(titlu, QStringLiteral("cap_nrcrt"), QStringLiteral("Nr. crt"), 0, 30, kPunctPosturi, true);
    nr->AutoSize = false;
    nr->Width = x0;
    nr->Height = 28;
    nr->Frame.SetAll(true);
    CapeteStat(titlu, coloane, x0, 30, 12, kPunctPosturi);
    // The dates of the headings, inside their group headings.
    data1 = TextRaport(titlu, QStringLiteral("data1"), QString(), x0 + 102 + 20, 36, kPunctPosturi, true);
    data2 = TextRaport(titlu, QStringLiteral("data2"), QString(), x0 + 162 + 1, 50, kPunctPosturi - 1);
    data3 = TextRaport(titlu, QStringLiteral("data3"), QString(), x0 + 180 + 30, 36, kPunctPosturi, true);

    auto* grupaTip = new TQRGroup(this, QStringLiteral("QRGroup1"));
    grupaTip->Expression = QStringLiteral("tip");
    grupaTip->Height = 6;
    QRLabel27 = TextRaport(grupaTip, QStringLiteral("QRLabel27"), QString(), x0, 1, 8, true);
    auto* grupaDen = new TQRGroup(this, QStringLiteral("QRGroup2"));
    grupaDen->Expression = QStringLiteral("den");
    grupaDen->Height = 0.5;

    TQRBand* detaliu = Banda(this, rbDetail, QStringLiteral("QRBand2"), 5);
    auto* nrCrt = new TQRSysData(detaliu, QStringLiteral("NrCrt"));
    nrCrt->Data = qrsDetailNo;
    nrCrt->Font.setPointSizeF(kPunctPosturi);
    nrCrt->Top = 0.5;
    DetaliuStat(detaliu, coloane, x0, 3, kPunctPosturi);
    mascheaza(detaliu);

    // The footers sum every column but the names.
    std::vector<ColoanaStat> sume = coloane;
    TQRBand* subsolDen = Banda(this, rbGroupFooter, QStringLiteral("QRBand7"), 5);
    subsolDen->Frame.DrawBottom = true;
    grupaDen->FooterBand = subsolDen;
    TextRaport(subsolDen, QStringLiteral("TotalDen"), QStringLiteral("TOTAL"), x0, 0.5, kPunctPosturi, true);
    ValoareRaport(subsolDen, QStringLiteral("den_total"), QStringLiteral("den"), x0 + 12, 0.5, 90, taLeftJustify,
                  kPunctPosturi);
    TotaluriStat(subsolDen, sume, x0, 0.5, 3, kPunctPosturi, QStringLiteral("f_"));
    mascheaza(subsolDen);

    TQRBand* subsolTip = Banda(this, rbGroupFooter, QStringLiteral("QRBand3"), 6);
    subsolTip->Frame.DrawTop = subsolTip->Frame.DrawBottom = true;
    grupaTip->FooterBand = subsolTip;
    TextRaport(subsolTip, QStringLiteral("TotalTip"), QStringLiteral("TOTAL"), x0, 1, kPunctPosturi, true);
    QRLabel28 = TextRaport(subsolTip, QStringLiteral("QRLabel28"), QString(), x0 + 12, 1, kPunctPosturi, true);
    TotaluriStat(subsolTip, sume, x0, 1, 3, kPunctPosturi, QStringLiteral("g_"));
    mascheaza(subsolTip);

    TQRBand* rezumat = Banda(this, rbSummary, QStringLiteral("QRBand4"), 40);
    TextRaport(rezumat, QStringLiteral("TotalGeneral"), QStringLiteral("TOTAL GENERAL"), x0, 1, kPunctPosturi, true);
    TotaluriStat(rezumat, sume, x0, 1, 3, kPunctPosturi, QStringLiteral("s_"));
    mascheaza(rezumat);
    TQRLabel* certifica = CasetaRaport(rezumat, QStringLiteral("certifica"), 0, 10, latime, taLeftJustify, 8);
    certifica->Caption = QStringLiteral(
        "Declaram pe proprie raspundere ca datele inscrise in prezentul stat de functii sunt reale si in concordanta "
        "deplina cu aprobarile primite de la ISJ pentru numarul de posturi si buget.");
    const char* semnaturi[] = {"DIRECTOR,", "CONTABIL SEF,", "SECRETAR SEF,"};
    for (int i = 0; i < 3; ++i)
        TextRaport(rezumat, QStringLiteral("semnatura%1").arg(i), QString::fromLatin1(semnaturi[i]), 20 + 90.0 * i, 18, 9,
                   true);
    ListatLaRaport(rezumat, 0, 33);
    TQRBand* subsol = Banda(this, rbPageFooter, QStringLiteral("QRBand5"), 6);
    PaginaRaport(this, subsol);

    BeforePrint = [firma](TQuickRep&, bool&) { firma->Caption = NumeFirma(); };
    grupaTip->BeforePrint = [this](TQRBand&, bool&) {
        QRLabel27->Caption = tipPersonal(DataSet->FieldByName(QStringLiteral("tip")).AsInteger());
    };
    subsolTip->BeforePrint = [this](TQRBand&, bool&) {
        QRLabel28->Caption = tipPersonal(DataSet->FieldByName(QStringLiteral("tip")).AsInteger());
    };
}

void TqrStatInvatamantPosturi::Deschide(int forma, int principala)
{
    // The norm columns come from the fixed table of levels, never from text
    // a user typed.
    QString suma;
    for (const FormaInvatamant& f : FormeInvatamant)
        suma += (suma.isEmpty() ? QStringLiteral("p.") : QStringLiteral(" + p.")) + QString::fromLatin1(f.coloana);
    // Someone whose norms add up to nothing counts wholly at the main level;
    // an empty norm leaves the person's shares empty.
    QString parte;
    if (forma < 0)
        parte = QStringLiteral("1");
    else {
        const QString w = QStringLiteral("p.") + QString::fromLatin1(FormeInvatamant[forma].coloana);
        parte = QStringLiteral("(case when (%1) = 0 then %2 else %3 / (%1) end)")
                    .arg(suma, forma == principala ? QStringLiteral("1") : QStringLiteral("0"), w);
    }
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(QStringLiteral(
                       "with t as (select p.id_functie, "
                       "%2null2numeric(sum(p.postocupat * %1)) as totalocupate, "
                       "%2null2numeric(sum(p.postplora * %1)) as totalplora, "
                       "%2null2numeric(sum(p.postcumul * %1)) as totalcumul, "
                       "%2null2numeric(sum(p.postvacant * %1)) as totalvacante "
                       "from %2personal p where p.id_functie is not null group by p.id_functie) "
                       "select f.id as if_functie, f.denumire as den, (case when f.tip = 1 then tr.denumire else ' ' "
                       "end) as transa, f.id, f.denumire, f.tip, f.ordine, f.studii, f.id_treapta, f.sal_ref, "
                       "f.gradatia, f.conducere, t.totalocupate, t.totalplora, t.totalcumul, t.totalvacante, "
                       "tr.denumire as treapta "
                       "from %2functii f join t on t.id_functie = f.id "
                       "left join %2trepte_ierarhice tr on tr.id = f.id_treapta "
                       "where t.totalocupate + t.totalplora + t.totalcumul + t.totalvacante > 0 "
                       "order by f.tip, f.ordine, den, f.studii, transa")
                       .arg(parte, dm->PrefixSchema));
    q->Open();
}
