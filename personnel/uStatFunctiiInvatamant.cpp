/*
 * Lays out and fills two landscape statements of posts on one base report. A vector of ColoanaStat
 * describes the table once, and the constructor uses it for the headings, the detail row and both
 * levels of totals, which keeps the columns aligned from band to band. The two derived reports
 * differ only in their name, columns and heading texts. The rows come from dm's qManevra, which
 * Deschide must open before printing; PuneInspectorat is a separate call for the county and the
 * school year, while the firm's data are read when printing starts.
 */
#include "personnel/uStatFunctiiInvatamant.h"

#include "platform/db/ZQuery.h"
#include "shell/udm.h"

using namespace personnel;

namespace {

// Font size in points of the table's headings, rows and totals.
constexpr double kPunctScoala = 6;
// Width of the running-number column and also the offset at which the columns, their totals and
// the group's title begin, so they shift together.
constexpr double kNrCrt = 7;
const QString kCertifica = QStringLiteral(
    "Declaram pe proprie raspundere ca datele inscrise in prezentul stat de functii sunt reale si in concordanta "
    "deplina cu aprobarile primite de la ISJ pentru numarul de posturi si buget.");

// A column without totals: its list of sums stays empty. Two entries in linii make two lines in
// the same cell, as with nume above prenume.
ColoanaStat text(const char* cap, QStringList linii, double latime, const char* nume)
{
    return {QString(), QString::fromLatin1(cap), std::move(linii), {}, latime, QString::fromLatin1(nume), taLeftJustify};
}

ColoanaStat suma(const char* grup, const char* cap, const QStringList& linii, double latime, const char* nume)
{
    return ColoanaCuSume(QString::fromLatin1(grup), QString::fromLatin1(cap), linii, latime, QString::fromLatin1(nume));
}

// "Sal. de baza" is the sum of the columns from "Sal din grila" to "Dif. rural": tarifar, spor1 to
// spor5, spor8, spor10, difsimultan and difrural. A component added to or taken from those columns
// must change in that expression too. The amounts of the "neincluse" group stay out of it.
std::vector<ColoanaStat> coloaneDidactic()
{
    const char* inclus = "Sp. si alte dr. incluse in sal de baza";
    const char* tranzitorii = "Compensatii tranzitorii";
    const char* neinclus = "Sp. si alte drepturi neincluse in sal baza";
    return {
        text("Numele initiala tatalui si prenumele", {"nume", "prenume"}, 26, "nume"),
        text("Denumirea postului", {"functie"}, 20, "functie"),
        text("Nivel  studii/gr. didactic", {"studii", "grad"}, 12, "studii"),
        text("Transa vechime/ trapta gr. prof.", {"transa"}, 10, "transa"),
        suma("Mod incadrare", "TOTAL", {"postocupat+postplora+postcumul"}, 9, "posturi"),
        suma("Mod incadrare", "NBZ", {"postocupat"}, 9, "postocupat"),
        suma("Mod incadrare", "CUMUL", {"postcumul"}, 9, "postcumul"),
        suma("Mod incadrare", "PLORA", {"postplora"}, 9, "postplora"),
        suma("", "Sal. de baza",
             {"tarifar+spor1+spor2+spor3+spor4+spor5+spor8+spor10+difsimultan+difrural"}, 11, "salbaza"),
        suma("", "Sal din grila", {"tarifar"}, 10, "tarifar"),
        suma(inclus, "Ind. cond.", {"spor1"}, 10, "spor1"),
        suma(inclus, "Spor vechime", {"spor4"}, 10, "spor4"),
        suma(inclus, "Stabilitate / Dirig", {"spor3", "spor5"}, 10, "spor3"),
        suma(inclus, "Gr.mer / Sp.spec", {"spor2", "spor10"}, 10, "spor2"),
        suma(tranzitorii, "Titlu stiintific", {"spor8"}, 10, "spor8"),
        suma(tranzitorii, "Dif. CFP", {"difsimultan"}, 10, "difsimultan"),
        suma(tranzitorii, "Dif. rural", {"difrural"}, 10, "difrural"),
        suma(neinclus, "Simultan / Rural", {"spor7", "spor6"}, 10, "spor7"),
        suma(neinclus, "Noapte / CFP", {"sumanoapte", "spor9"}, 10, "sumanoapte"),
        suma(neinclus, "Prac.ped / Cnd.grele", {"spor12", "spor11"}, 10, "spor12"),
        suma("", "Drepturi PLO", {"suma_plora"}, 10, "suma_plora"),
        suma("", "Drepturi cumul", {"suma_cumul"}, 10, "suma_cumul"),
        suma("", "Tot. dr. salariale brute", {"total_drepturi"}, 11, "total_drepturi"),
        suma("", "Tot. dr. L63/ L285/ O19/2012", {"total_drepturi_63"}, 11, "total_drepturi_63"),
    };
}

std::vector<ColoanaStat> coloaneNedidactic()
{
    // The lines of "Mod incadrare" show hours; their sums count posts.
    auto ore = [](const char* cap, const char* linie, const char* total, const char* nume) {
        // For example NBZ prints norma_didactica on the person's row, but its totals are
        // SUM(postocupat).
        return ColoanaStat{QStringLiteral("Mod incadrare"), QString::fromLatin1(cap), {QString::fromLatin1(linie)},
                           {QStringLiteral("SUM(") + QString::fromLatin1(total) + u')'}, 8, QString::fromLatin1(nume)};
    };
    // One string serves as the row's expression and, within SUM(), as that of its totals, so the
    // two cannot drift apart.
    const QString fond = QStringLiteral(
        "tarifar+prima+suma_plora+suma_cumul+spor1+spor2+spor4+spor5+spor6+spor7+spor8+sumanoapte");
    return {
        text("Numele initiala tatalui si prenumele", {"nume", "prenume"}, 34, "nume"),
        text("Denumirea postului", {"functie"}, 30, "functie"),
        text("Nivel  studii", {"studii", "grad"}, 18, "studii"),
        text("Treapta, grad profesional", {"transa"}, 16, "transa"),
        ore("TOTAL", "total", "postocupat+postplora+postcumul", "total"),
        ore("NBZ", "norma_didactica", "postocupat", "norma_didactica"),
        ore("CUMUL", "ore_cumul", "postcumul", "ore_cumul"),
        ore("PLORA", "ore_plora", "postplora", "ore_plora"),
        suma("", "Sal. de  incadrare la 01.10.2010", {"tarifar"}, 16, "tarifar"),
        suma("", "Spor vechime", {"spor4"}, 13, "spor4"),
        suma("alte drepturi", "Spor noapte", {"sumanoapte"}, 13, "sumanoapte"),
        suma("alte drepturi", "Alte drepturi", {"spor1+spor3+spor5+spor6+spor7+spor8"}, 13, "altedrepturi"),
        suma("", "Fond plata cu ora", {"suma_plora"}, 14, "suma_plora"),
        suma("", "Fond cumul", {"suma_cumul"}, 14, "suma_cumul"),
        ColoanaStat{QString(), QStringLiteral("Tot. fond nec. drep. de pers."), {fond},
                    {QStringLiteral("SUM(") + fond + u')'}, 18, QStringLiteral("fond")},
    };
}

// Works on its own copy, so the caller's columns keep their group titles. The comparison is exact:
// a grup that differs by one character from the title in the columns changes nothing.
std::vector<ColoanaStat> cuGrup(std::vector<ColoanaStat> c, const QString& grup, const QString& corectat)
{
    for (ColoanaStat& x : c)
        if (x.grup == grup)
            x.grup = corectat;
    return c;
}

// One heading for the title band and for the page header; only the columns' group title and the
// height at which it starts can differ.
void tabel(TQRBand* b, const std::vector<ColoanaStat>& coloane, double sus)
{
    CapeteStatNumerotate(b, coloane, QStringLiteral("cap_nrcrt"), QStringLiteral("Nr. crt"), kNrCrt, sus, 6,
                         kPunctScoala);
}

}  // namespace

RaportStatScoala::RaportStatScoala(const QString& nume, const std::vector<ColoanaStat>& coloane,
                                   const QStringList& dreapta, const QString& grupAntet, const QString& grupCorectat)
    : TQuickRep(nullptr, nume)
{
    PaperSize = A4;
    Orientation = poLandscape;
    DataSet = dm->qManevra;
    // The first page has no page header, because the title band carries the table heading itself.
    Options.FirstPageHeader = false;
    Options.LastPageFooter = true;
    const double latime = BandWidth();

    // The height is the 37 at which the table heading starts plus the 25 that the same heading
    // takes in the page header band.
    TQRBand* titlu = Banda(this, rbTitle, QStringLiteral("QRBand1"), 62);
    TextRaport(titlu, QStringLiteral("Unitatea"), QStringLiteral("Unitatea"), 0, 0, 8);
    Firma = TextRaport(titlu, QStringLiteral("Firma"), QString(), 14, 0, 8, true);
    TextRaport(titlu, QStringLiteral("Numar"), QStringLiteral("Nr............/..............."), 0, 5, 8);
    AnulFirma = TextRaport(titlu, QStringLiteral("AnulFirma"), QString(), 42, 5, 8);
    ordonator = TextRaport(titlu, QStringLiteral("ordonator"), QStringLiteral("ORDONATOR PRINCIPAL DE CREDITE,"), 0, 10, 8);
    // value(0) gives an empty text for an empty list, so dreapta may have no lines at all. The
    // others follow 5 apart.
    inspector = TextRaport(titlu, QStringLiteral("inspector"), dreapta.value(0), latime - 80, 0, 8, true);
    for (int i = 1; i < dreapta.size(); ++i)
        TextRaport(titlu, QStringLiteral("dreapta%1").arg(i), dreapta[i], latime - 80, 5.0 * i, 8);
    stat = CasetaRaport(titlu, QStringLiteral("stat"), 0, 24, latime, taCenter, 12);
    stat->Font.setBold(true);
    stat->Caption = QStringLiteral("STAT DE FUNCTII");
    anul = CasetaRaport(titlu, QStringLiteral("anul"), 0, 31, latime, taCenter, 9);
    tabel(titlu, coloane, 37);
    TQRBand* antet = Banda(this, rbPageHeader, QStringLiteral("QRBand5"), 25);
    tabel(antet, cuGrup(coloane, grupAntet, grupCorectat), 0);

    auto* grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
    // A group ends when tipcadru changes from one row to the next, so rows of the same tipcadru
    // must arrive together. Deschide sorts by tip_personal first, which does this only as long as
    // the two change together.
    grupa->Expression = QStringLiteral("tipcadru");
    grupa->Height = 5;
    ValoareRaport(grupa, QStringLiteral("tip_personal"), QStringLiteral("tip_personal"), kNrCrt, 0.5, 120, taLeftJustify,
                  8)->Font.setBold(true);

    TQRBand* detaliu = Banda(this, rbDetail, QStringLiteral("QRBand2"), 6.5);
    detaliu->Frame.DrawBottom = true;
    // The number is counted by the report and is not a field of the query, so it follows the
    // printed order.
    auto* nr = new TQRSysData(detaliu, QStringLiteral("NrCrt"));
    nr->Data = qrsDetailNo;
    nr->Font.setPointSizeF(kPunctScoala);
    nr->Top = 0.5;
    DetaliuStat(detaliu, coloane, kNrCrt, 3, kPunctScoala);

    TQRBand* subsolGrupa = Banda(this, rbGroupFooter, QStringLiteral("QRBand6"), 7);
    subsolGrupa->Frame.DrawTop = subsolGrupa->Frame.DrawBottom = true;
    // Without this link the band would not be printed as the footer of this group.
    grupa->FooterBand = subsolGrupa;
    TextRaport(subsolGrupa, QStringLiteral("TotalGrupa"), QStringLiteral("TOTAL"), 0, 0.5, 7, true);
    ValoareRaport(subsolGrupa, QStringLiteral("tip_total"), QStringLiteral("tip_personal"), 0, 3.5, 60, taLeftJustify, 6);
    // The same columns are totalled again in the summary; the prefixes g_ and s_ keep the names of
    // the two sets of controls apart.
    TotaluriStat(subsolGrupa, coloane, kNrCrt, 0.5, 3, kPunctScoala, QStringLiteral("g_"));

    TQRBand* rezumat = Banda(this, rbSummary, QStringLiteral("QRBand3"), 40);
    TextRaport(rezumat, QStringLiteral("TotalGeneral"), QStringLiteral("TOTAL GENERAL"), 0, 0.5, 7, true);
    TotaluriStat(rezumat, coloane, kNrCrt, 0.5, 3, kPunctScoala, QStringLiteral("s_"));
    certifica = CasetaRaport(rezumat, QStringLiteral("certifica"), 0, 10, latime, taLeftJustify, 8);
    certifica->Caption = kCertifica;
    const char* semnaturi[] = {"DIRECTOR,", "CONTABIL SEF,", "SECRETAR SEF,"};
    // The three signatures start at 20, 110 and 200.
    for (int i = 0; i < 3; ++i)
        TextRaport(rezumat, QStringLiteral("semnatura%1").arg(i), QString::fromLatin1(semnaturi[i]), 20 + 90.0 * i, 18, 9,
                   true);
    ListatLaRaport(rezumat, 0, 33);

    TQRBand* subsol = Banda(this, rbPageFooter, QStringLiteral("QRBand4"), 6);
    PaginaRaport(this, subsol);
    // Read at each printing and not at construction, so a change of firm data made in between
    // still shows.
    BeforePrint = [this](TQuickRep&, bool&) {
        Firma->Caption = NumeFirma();
        AnulFirma->Caption = CampFirma("anul");
    };
}

// The filter is placed as SQL text right after the function call, so it must bring its own leading
// space and "where"; an empty one selects all rows. The query is closed before its text is
// replaced, and the parameters are set afterwards because they belong to the new text.
void RaportStatScoala::Deschide(const QString& filtru)
{
    TZQuery* q = dm->qManevra;
    q->Close();
    q->SQL.SetText(QStringLiteral("select * from %1stat_functii_invatamant(:luna, :anul)%2 order by tip_personal, "
                                  "ordine, functie, nume, prenume")
                       .arg(dm->PrefixSchema, filtru));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
}

// Overwrites the first line of dreapta with the county's inspectorate and gives anul its only
// text. With AnulCurent 2024 that reads "valabil pentru anul scolar 2024-2025". A report for which
// this is not called keeps the line given to its constructor.
void RaportStatScoala::PuneInspectorat()
{
    inspector->Caption = QStringLiteral("INSPECTORATUL SCOLAR JUDETEAN ") + CampFirma("judet");
    anul->Caption = QStringLiteral("valabil pentru anul scolar %1-%2").arg(dm->AnulCurent).arg(dm->AnulCurent + 1);
}

// The five lines at the right end with one at 5 * 4 = 20, just above the report's title at 24; a
// sixth would start at 25 and run into it. The first of the last two texts must equal the group
// title used in coloaneDidactic, or the page header keeps its columns unchanged.
TqrStatFunctiiInvatamant::TqrStatFunctiiInvatamant()
    : RaportStatScoala(QStringLiteral("qrStatFunctiiInvatamant"), coloaneDidactic(),
                       {QStringLiteral("INSPECTORATUL SCOLAR JUDETEAN"), QStringLiteral("VIZAT,"),
                        QStringLiteral("Inspector Scolar General"),
                        QStringLiteral("Normare-salarizare_____________________"),
                        QStringLiteral("Management resurse umane __________________")},
                       QStringLiteral("Sp. si alte drepturi neincluse in sal baza"),
                       QStringLiteral("Sp. si alte drrepturi neincluse in sal baza"))
{
}

// The two empty texts mean no replacement: cuGrup then finds the columns without a group and gives
// them an empty title again.
TqrStaFunctiiInvatamantNedidactic::TqrStaFunctiiInvatamantNedidactic()
    : RaportStatScoala(QStringLiteral("qrStaFunctiiInvatamantNedidactic"), coloaneNedidactic(),
                       {QStringLiteral("INSPECTOR SCOLAR GENERAL"), QStringLiteral("VIZAT PENTRU CONFORMITATE"),
                        QStringLiteral("Normare-salarizare_____________________"),
                        QStringLiteral("Incadrare cu personal __________________")},
                       QString(), QString())
{
}
