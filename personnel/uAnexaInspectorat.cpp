/*
 * Builds a landscape report whose headings, detail row and totals come from one table of
 * ColoanaStat entries, so a width or field changed there reaches them together. The rows come from
 * dm's qManevra, which the employee page in this program also fills and closes. Deschide therefore
 * has to run before printing, and the query must stay untouched until the report is done.
 */
#include "personnel/uAnexaInspectorat.h"

#include "platform/db/ZQuery.h"
#include "shell/udm.h"

using namespace personnel;

namespace {

constexpr double kPunctAnexa = 6;
// Width of the row number column; the detail, the totals and the computed heading positions start
// from it.
constexpr double kCrt = 7;

// The heading puts the words above the column number, so "Vechime" and "4" become two lines. linii
// may hold several fields under one heading, as column 16 does with five.
ColoanaStat anexa(const char* grup, const char* numar, const char* cap, const QStringList& linii, double latime,
                  const char* nume)
{
    return ColoanaCuSume(QString::fromLatin1(grup), QString::fromLatin1(cap) + u'\n' + QString::fromLatin1(numar), linii,
                         latime, QString::fromLatin1(nume));
}

// The order matters: the constructor finds column 12 at index 11 and column 18 at index 17, and
// column 15 is patched below at index 14. From column 9 on the index is the printed number less
// one, because numbers 6, 7 and 8 share two entries.
std::vector<ColoanaStat> coloaneAnexa()
{
    const char* vechi = "ANUL 2009 luna decembrie";
    const char* nou = "ANUL 2010 luna ianuarie";
    std::vector<ColoanaStat> c = {
        {QString(), QStringLiteral("Nume si prenume\nFunctia\n0"),
         {QStringLiteral("numesiprenume"), QStringLiteral("functia")}, {}, 38, QStringLiteral("numesiprenume"),
         taLeftJustify},
        anexa(vechi, "1", "Sal.baza", {"tarifar"}, 11, "tarifar"),
        anexa(vechi, "2", "Ind. cond.", {"conducere"}, 11, "conducere"),
        anexa(vechi, "3", "Sal. merit Grd.mer.", {"merit"}, 11, "merit"),
        anexa(vechi, "4", "Vechime", {"vechime"}, 11, "vechime"),
        anexa(vechi, "5", "Stabilitate", {"confidentialitate"}, 11, "confidentialitate"),
        anexa(vechi, "6   7    8", "Doctor Cond.per Zona Dirigentie Simultan",
              {"doctor", "conditii", "zona", "dirig", "simultan"}, 12, "doctor"),
        anexa(vechi, "6   7    8", "Viza CFP Calculator Special Pract.ped Alte sp.",
              {"viza", "calculator", "special", "pedag", "altesporuri"}, 12, "viza"),
        anexa(vechi, "9", "Plata cu ora Cumul Noapte", {"plo", "cumul", "noapte"}, 11, "plo"),
        anexa(vechi, "10=1+2 ..+9", "TOTAL SALARIU", {"brut2009"}, 13, "brut2009"),
        anexa(nou, "11=1+12+ 13+14 ..+17", "Noul salariu de baza", {"nouabaza"}, 13, "nouabaza"),
        anexa(nou, "12", "Ind.cond.", {"nouaconducere"}, 11, "nouaconducere"),
        anexa(nou, "13", "Vechime", {"nouavechime"}, 11, "nouavechime"),
        anexa(nou, "14", "Stabilitate", {"nouaconfidentialitate"}, 11, "nouaconfidentialitate"),
        anexa(nou, "15", "Alte.dr.in sal baza", {"'0'"}, 9, "alte"),
        anexa(nou, "16", "Doctor Cond.per Zona Dirigentie Simultan",
              {"nouldoctor", "noileconditii", "nouazona", "nouadirig", "noulsimultan"}, 12, "nouldoctor"),
        anexa(nou, "17", "Viza  Calc. Special Pract.ped Alte sp.",
              {"nouaviza", "noulcalculator", "noulspecial", "nouapedag", "sporuriafara"}, 12, "nouaviza"),
        anexa(nou, "18", "Grad.merit Plata cu ora Cumul Noapte Comp. tranzit",
              {"noulmerit", "nouaplo", "noulcumul", "nouanoapte", "compensatie"}, 12, "noulmerit"),
        anexa(nou, "19= 11+16+17 +18", "TOTAL SALARIU", {"brut2010+compensatie"}, 13, "brut2010"),
    };
    // Column 15 prints its constant in the summary too.
    c[14].totaluri = QStringList{QStringLiteral("'0'")};
    return c;
}

// Used for the title band at height 27 and for the page header at 0, so that both carry identical
// columns.
void capeteAnexa(TQRBand* b, const std::vector<ColoanaStat>& coloane, double sus)
{
    CapeteStatNumerotate(b, coloane, QStringLiteral("cap_crt"), QStringLiteral("Crt."), kCrt, sus, 5, kPunctAnexa);
}

// Fields summed for the share in the summary: those of columns 16 and 17 and the first of column
// 18. The rest of column 18, such as nouaplo and compensatie, stays out. A field renamed in
// coloaneAnexa has to be renamed here too.
const char* const kAfaraDinBaza[] = {"nouldoctor", "noileconditii", "nouazona", "nouadirig", "noulsimultan",
                                     "nouaviza", "noulcalculator", "noulspecial", "nouapedag", "sporuriafara",
                                     "noulmerit"};

}  // namespace

// Lays out the bands and only attaches the query; no row is read here, but dm must already exist.
TqrAnexaInspectorat::TqrAnexaInspectorat() : TQuickRep(nullptr, QStringLiteral("qrAnexaInspectorat"))
{
    PaperSize = A4;
    Orientation = poLandscape;
    DataSet = dm->qManevra;
    // The title band draws its own column headings, so a page header on the first page would
    // repeat them.
    Options.FirstPageHeader = false;
    Options.LastPageFooter = true;
    const std::vector<ColoanaStat> coloane = coloaneAnexa();
    const double latime = BandWidth();

    TQRBand* titlu = Banda(this, rbTitle, QStringLiteral("QRBand1"), 58);
    unitatea = TextRaport(titlu, QStringLiteral("unitatea"), QString(), 0, 0, 8, true);
    ordonator = TextRaport(titlu, QStringLiteral("ordonator"), QString(), 0, 4, 8);
    cui = TextRaport(titlu, QStringLiteral("cui"), QString(), 0, 8, 8);
    TQRLabel* t = CasetaRaport(titlu, QStringLiteral("Titlu"), 0, 12, latime, taCenter, 12);
    t->Caption = QStringLiteral("Stat de personal");
    t->Font.setBold(true);
    QRLabel2 = CasetaRaport(titlu, QStringLiteral("QRLabel2"), 0, 18, latime, taCenter, 9);
    // Over the columns of the new base salary and of the rest.
    // Over the columns 12 to 17 and over the column 18.
    double x12 = kCrt, x18 = kCrt;
    // Left edges are the widths in front added up: the first eleven columns make 154, so with kCrt
    // x12 is 161; the first seventeen make 220, so x18 is 227.
    for (size_t i = 0; i < coloane.size(); ++i) {
        if (i < 11)
            x12 += coloane[i].latime;
        if (i < 17)
            x18 += coloane[i].latime;
    }
    TextRaport(titlu, QStringLiteral("SporuriIncluse"), QStringLiteral("Sporuri si alte dr.incluse in sal.de baza"), x12,
               24, kPunctAnexa);
    TextRaport(titlu, QStringLiteral("AlteDrepturi"), QStringLiteral("Alte drepturi acordate"), x18 - 6, 24,
               kPunctAnexa);
    capeteAnexa(titlu, coloane, 27);
    TQRBand* antet = Banda(this, rbPageHeader, QStringLiteral("QRBand5"), 31);
    capeteAnexa(antet, coloane, 0);

    TQRBand* detaliu = Banda(this, rbDetail, QStringLiteral("QRBand2"), 15);
    detaliu->Frame.DrawBottom = true;
    auto* nr = new TQRSysData(detaliu, QStringLiteral("NrCrt"));
    nr->Data = qrsDetailNo;
    nr->Font.setPointSizeF(kPunctAnexa);
    nr->Top = 0.5;
    DetaliuStat(detaliu, coloane, kCrt, 2.8, kPunctAnexa);

    TQRBand* rezumat = Banda(this, rbSummary, QStringLiteral("QRBand3"), 24);
    rezumat->Frame.DrawTop = true;
    TextRaport(rezumat, QStringLiteral("Total"), QStringLiteral("Total"), 0, 0.5, 7, true);
    TotaluriStat(rezumat, coloane, kCrt, 0.5, 2.8, kPunctAnexa, QStringLiteral("s_"));
    TextRaport(rezumat, QStringLiteral("SporuriAfara"), QStringLiteral("Sporuri care nu fac parte din salariul de baza:"),
               0, 16, 8, true);
    // Joined with plus signs these give the numerator: 5000 outside a new base of 20000 prints as
    // 5000 * 100 / 20000 = 25.
    QStringList afara;
    for (const char* c : kAfaraDinBaza)
        afara << QStringLiteral("SUM(%1)").arg(QString::fromLatin1(c));
    // An empty annex has no base salary to take a share of.
    ValoareRaport(rezumat, QStringLiteral("procent"),
                  QStringLiteral("IF(SUM(nouabaza) = 0, 0, (%1) * 100 / SUM(nouabaza))").arg(afara.join(u'+')), 70, 16,
                  20, taRightJustify, 8, QStringLiteral("###.##"));
    TextRaport(rezumat, QStringLiteral("ProcentDin"), QStringLiteral("% din"), 92, 16, 8);
    ValoareRaport(rezumat, QStringLiteral("baza"), QStringLiteral("SUM(nouabaza)"), 102, 16, 25, taLeftJustify, 8);

    TQRBand* subsol = Banda(this, rbPageFooter, QStringLiteral("QRBand4"), 6);
    PaginaRaport(this, subsol);
}

// The ids travel as one PostgreSQL array literal: sections 3 and 7 give {3,7}, an empty list gives
// {}. The schema prefix goes into the text itself because an identifier cannot be a bound
// parameter.
void TqrAnexaInspectorat::Deschide(const QList<int>& sectii)
{
    QStringList id;
    for (int s : sectii)
        id << QString::number(s);
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from %1statinspectorat(:luna, :anul) where idsectie = any(cast(:sectii as "
                                  "integer[]))")
                       .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->ParamByName(QStringLiteral("sectii")).SetAsString(u'{' + id.join(u',') + u'}');
    q->Open();
}
