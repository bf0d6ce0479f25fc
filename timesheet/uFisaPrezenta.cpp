/*
 * Builds and previews two listings: the collective attendance sheet and the comparison of
 * sick-leave days with certificates. Each listing function opens or filters its data, hands it to
 * a report built on the stack and stays in Previzualizeaza while the report is in use. For the
 * sheet, the constructor lays out the columns once and Pregateste then swaps their expressions for
 * the filled or the blank form, so it must run before the preview. InaintePrint colours the days
 * from dm's current month at print time.
 */
#include "timesheet/uFisaPrezenta.h"

#include "components/Alegere.h"
#include "components/uQuenorPreview.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BandaSemnaturi.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"
#include "timesheet/FoaiePrezenta.h"
#include "timesheet/uMeniuPrezenta.h"

#include <QDate>

using namespace timesheet;

namespace {


const char* const kLegenda[] = {
    "Co-concediu odihna", "CC-concediu ingrijire copil", "BO-boala obisnuita", "MT-maternitate",
    // The code as the catalogue spells it.
    "IN-invoiri si concediu fara salariu", "IR-invoiri retribuite", "ST-somaj tehnic", "NL-ore nelucrate",
    "N-absente nemotivate", "SL-sarb. legale", "LI-libere decizie interna",
};

// Head, detail expression and width of the totals, left to right.
struct Total {
    const char* cap;
    // An empty expression marks a column without data: the constructor gives it an empty cell and
    // no sum, and Pregateste passes over it.
    const char* expresie;
    double latime;
};
// The order matters: Pregateste finds the cells and the sums by position, so a column is added or
// moved here and nowhere else.
const Total kTotaluri[] = {
    {"Total ore. luc", "total_lucrate", 7},
    {"Total ore.luc cf.norm", "total_lucrate_norma", 7},
    {"Ore noapte", "noapte", 6},
    {"Ore sup. pl.", "suplim1+oresd+suplim2", 6},
    // No column of the sheet feeds it: it prints empty.
    {"Ore comp", "", 6},
    {"Total neluc.", "total_nelucrate", 6},
    {"Co", "co", 5.5},
    {"CC", "cc", 5.5},
    {"Bo", "bo", 5.5},
    {"M", "lehuzie", 5.5},
    {"Ivn", "invoire_neretribuita", 5.5},
    {"IR", "invoire_retribuita", 5.5},
    {"ST", "stopproductie", 5.5},
    {"NL", "orenel", 5.5},
    {"N", "orenemotivate", 5.5},
};

// Multiplied by 31: at 4.2 the days take 130.2 of the width, next to 87.5 for the totals, so a
// small change here moves all the totals.
constexpr double kZi = 4.2;
constexpr double kFont = 6;

// NumeLuna is indexed by the month number itself, without subtracting one.
QString luna() { return dm->NumeLuna[size_t(dm->LunaCurenta)] + QStringLiteral(" - ") + QString::number(dm->AnulCurent); }

// Gives empty text when the table is closed or has no rows, so a caption can be filled without
// checking first.
QString campCurent(TDataSet* ds, const char* camp)
{
    return ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QString::fromUtf8(camp)).AsString() : QString();
}

// The section (or, with Trelmax, the site) as the listings name it.
QString numeSectie()
{
    return dm->Trelmax ? campCurent(dm->tContrateCercetare, "numar") : campCurent(dm->tSectii, "denumire");
}

}  // namespace

TqrFisaPrezenta::TqrFisaPrezenta() : RaportTabel(QStringLiteral("qrFisaPrezenta"), A4, poLandscape)
{
    Options.LastPageFooter = true;
    TitluRaport->Caption = QStringLiteral("Foaie colectiva de prezenta");
    TitluRaport->Left = 100;
    luna = Eticheta(Titlu, QStringLiteral("luna"), QString(), 120, 14, 10, true);
    Eticheta(Titlu, QStringLiteral("EtichetaSectia"), QStringLiteral("Sectia:"), 0, 14, 9, true);
    Sectia = Eticheta(Titlu, QStringLiteral("Sectia"), QString(), 14, 14, 9, true);
    Titlu->Height = 30;
    // Six entries to a row, with i / 6 divided as whole numbers before the cast: entry 7 falls in
    // column 1 of the second row, at left 45 and top 24, still inside the title height of 30.
    for (size_t i = 0; i < std::size(kLegenda); ++i)
        Eticheta(Titlu, QStringLiteral("legenda%1").arg(i), QString::fromUtf8(kLegenda[i]), 45.0 * double(i % 6), 20 + 4.0 * double(i / 6),
                 7);

    // The order fixes the indices in Celule: name 0, mark 1, days 2 to 32, totals from 33. A
    // column put in before the totals shifts the numbers used further down and in Pregateste.
    std::vector<ColoanaRaport> coloane;
    coloane.push_back({QStringLiteral("Nume"), QStringLiteral("nume + ' ' + prenume"), 30, {}, {}, taLeftJustify, QStringLiteral("nume"), {}});
    coloane.push_back({QStringLiteral("Marca"), QStringLiteral("marca"), 11, {}, {}, taLeftJustify, QStringLiteral("marca"), {}});
    for (int d = 1; d <= 31; ++d)
        coloane.push_back({QString::number(d), QStringLiteral("c%1").arg(d), kZi, {}, {}, taCenter,
                           QStringLiteral("c%1").arg(d), QStringLiteral("ln%1").arg(d)});
    int i = 0;
    for (const Total& t : kTotaluri) {
        const QString e = QString::fromUtf8(t.expresie);
        // The sum wraps the whole detail expression, as in SUM(suplim1+oresd+suplim2). A column
        // without an expression gets no sum, so Totaluri is shorter than kTotaluri.
        coloane.push_back({QString::fromUtf8(t.cap), e.isEmpty() ? QStringLiteral("''") : e, t.latime, {}, e.isEmpty() ? QString() : QStringLiteral("SUM(") + e + u')', taRightJustify,
                           QStringLiteral("t%1").arg(i++), {}});
    }
    Coloane(coloane, QStringLiteral("Nr.crt"), kFont);
    NrCrt->Left = 0;
    // The heads of the totals wrap under one another.
    CapTabel->Height = 14;
    // Moves down whatever the head band holds by now, leaving room above. The two upper heads are
    // added after this loop for that reason; added earlier, they would be pushed down to 5 with
    // the rest.
    for (TQRPrintable* p : CapTabel->Printables()) {
        p->Top = 5;
        if (auto* l = dynamic_cast<TQRLabel*>(p)) {
            l->WordWrap = true;
            l->Height = 9;
        }
    }
    // The left edge of day 1, 51, which repeats the widths given to the name and the mark; change
    // them together. The days end at 51 + 130.2 = 181.2, and the second upper head stands 45
    // further, at 226.2.
    const double xZile = 10 + 30 + 11;
    Eticheta(CapTabel, QStringLiteral("OreZilnice"), QStringLiteral("Ore zilnice"), xZile + 55, 0.5, kFont, true);
    Eticheta(CapTabel, QStringLiteral("DinCare"), QStringLiteral("din care."), xZile + 31 * kZi + 45, 0.5, kFont, true);
    // Slot 0 stays null so that the index is the day itself; day 1 is Celule[2]. InaintePrint uses
    // both pointers without a test, so the head names given in the columns must match the ones
    // looked up here.
    for (int d = 1; d <= 31; ++d) {
        c[size_t(d)] = Celule[size_t(d + 1)];
        ln[size_t(d)] = dynamic_cast<TQRLabel*>(CapTabel->FindComponent(QStringLiteral("ln%1").arg(d)));
    }

    GrupaFunctie = Grupa(QStringLiteral("functia"), QStringLiteral("Functia:"), QStringLiteral("functia"));
    // Stays off until Pregateste turns it on, which it does for a filled sheet with Trelmax.
    GrupaFunctie->Enabled = false;

    Rezumat->Height = 32;
    Eticheta(Rezumat, QStringLiteral("TotalGeneral"), QStringLiteral("TOTAL"), 10, 1, kFont, true);
    Certificare = Eticheta(Rezumat, QStringLiteral("Certificare"), QStringLiteral("Certificam corectitudinea si exactitarea datelor,"), 10, 8, 8);
    QFont fix(QStringLiteral("Courier New"), 8);
    // Asks Qt for another fixed-width font where Courier New is not installed.
    fix.setStyleHint(QFont::TypeWriter);
    Semnatura1 = Eticheta(Rezumat, QStringLiteral("Semnatura1"), QString(), 10, 14, 8);
    Semnatura2 = Eticheta(Rezumat, QStringLiteral("Semnatura2"), QString(), 10, 19, 8);
    Semnatura3 = Eticheta(Rezumat, QStringLiteral("Semnatura3"), QString(), 10, 24, 8);
    for (TQRLabel* l : {Semnatura1, Semnatura2, Semnatura3})
        l->Font = fix;
    if (auto* p = dynamic_cast<TQRSysData*>(SubsolPagina->FindComponent(QStringLiteral("Pagina"))))
        p->Text = QStringLiteral("Pagina:");
    BeforePrint = [this](TQuickRep&, bool&) { InaintePrint(); };
}

// Name and mark cells are left alone, so both forms print them; the day and total cells are
// blanked or given back their expressions.
void TqrFisaPrezenta::Pregateste(bool completata)
{
    PuneFirma();
    // The :: is needed, because inside the class the plain name is the label.
    luna->Caption = ::luna();
    // The blank sheet names the section even with Trelmax, since its rows are the employees
    // filtered by that section.
    Sectia->Caption = completata ? numeSectie() : campCurent(dm->tSectii, "denumire");
    GrupaFunctie->Enabled = completata && dm->Trelmax;
    for (int d = 1; d <= 31; ++d)
        c[size_t(d)]->Expression = completata ? QStringLiteral("c%1").arg(d) : QStringLiteral("''");
    // 33 is the name, the mark and 31 days. The index counts the columns without data too, unlike
    // the sums below.
    for (size_t i = 0; i < std::size(kTotaluri); ++i)
        if (*kTotaluri[i].expresie)
            Celule[33 + i]->Expression = completata ? QString::fromUtf8(kTotaluri[i].expresie) : QStringLiteral("''");
    // The blank sheet has none of the summed columns: its totals print empty.
    int t = 0;
    // t advances on columns with an expression only. After "Ore comp" the two part: "Total neluc."
    // is entry 5 and cell 38, but sum 4.
    for (const Total& tot : kTotaluri)
        if (*tot.expresie)
            Totaluri[size_t(t++)]->Expression = completata ? QStringLiteral("SUM(") + QString::fromUtf8(tot.expresie) + u')' : QStringLiteral("''");
}

void TqrFisaPrezenta::InaintePrint()
{
    const int l = dm->LunaCurenta, a = dm->AnulCurent;
    const int zile = QDate(a, l, 1).daysInMonth();
    for (int d = 1; d <= 31; ++d) {
        QColor culoare;
        // Tested before the weekday, so that ZiSaptamana is not asked about a day the month lacks.
        // In a month of 28 days, 29 to 31 turn red.
        if (d > zile)
            culoare = Qt::red;
        else if (ZiSaptamana(d, l, a) >= 6)
            culoare = QColor(192, 192, 192);
        for (TQRCustomLabel* e : std::initializer_list<TQRCustomLabel*>{ln[size_t(d)], c[size_t(d)]}) {
            // Ordinary days are reset explicitly, since the same labels serve again at the next
            // print and would keep an older colour.
            e->Transparent = !culoare.isValid();
            e->Color = culoare.isValid() ? culoare : QColor(Qt::white);
        }
    }
    // For the blank sheet this table is the report's own data. The cursor is dm's shared one and
    // it moves for the filled sheet as well.
    TZTable* personal = dm->tPersonal;
    if (personal->Active())
        personal->First();
    FillSignatureBand(Semnatura1, Semnatura2, Semnatura3, Certificare, 130, SursaCertificare::FisierTextStat,
                      TestCertificare::PesteDoi);
}

void ListeazaFoaiePrezenta(bool completata)
{
    TqrFisaPrezenta raport;
    if (completata) {
        TZQuery* q = extra_dm->qPrezenta;
        // Closed first so that the query runs again with the new section.
        q->Close();
        q->ParamByName(QStringLiteral("id_sectie")).SetValue(TfMeniuPrezenta::SectiaFoii());
        q->Open();
        raport.DataSet = q;
        raport.Pregateste(true);
        Previzualizeaza(&raport);
        q->Close();
    } else {
        // A named local, so that the filter holds until the preview returns and is not dropped at
        // the end of the statement.
        const FiltruTemporar angajatiiSectiei(dm->tPersonal,
                                              QStringLiteral("idsectie = '%1'").arg(campCurent(dm->tSectii, "id")));
        raport.DataSet = dm->tPersonal;
        raport.Pregateste(false);
        Previzualizeaza(&raport);
    }
}

// ---- sick-leave anomalies ------------------------------------------------------------------

TqrAnomaliiConcedii::TqrAnomaliiConcedii() : RaportTabel(QStringLiteral("qrAnomaliiConcedii"), Letter, poPortrait)
{
    TitluRaport->Caption = QStringLiteral("Lista anomalii concedii");
    Sectia = Eticheta(Titlu, QStringLiteral("Sectia"), QString(), 0, 15, 9, true);
    // zile is counted from the attendance hours and zile_pontaj from the certificates, as the
    // heads say and the alias does not.
    Coloane({{QStringLiteral("Nume"), QStringLiteral("nume"), 70, {}, {}, taLeftJustify, QStringLiteral("nume"), {}},
             {QStringLiteral("Marca"), QStringLiteral("marca"), 20, {}, {}, taLeftJustify, QStringLiteral("marca"), {}},
             {QStringLiteral("Zile CM prezenta"), QStringLiteral("zile"), 30, {}, {}, taRightJustify, QStringLiteral("zile"), {}},
             {QStringLiteral("Zile CM certificate"), QStringLiteral("zile_pontaj"), 30, {}, {}, taRightJustify, QStringLiteral("zile_pontaj"), {}}},
            QStringLiteral("Nr. crt"), 9);
    Rezumat->Enabled = false;
    if (auto* p = dynamic_cast<TQRSysData*>(SubsolPagina->FindComponent(QStringLiteral("Pagina"))))
        p->Text = QStringLiteral("Pagina:");
}

void ListeazaAnomaliiConcedii()
{
    // Sick-leave days on the sheet are the hours over the daily norm, the
    // remainder dropped; a norm of 0 gives no count and no listing.
    TZQuery* q = dm->qManevra;
    q->Close();
    // With a norm of 8, 20 hours give 2.5, cut to 2; certificates adding up to 3 days put the
    // employee on the list, 2 days do not. The section is that of the attendance row, and the join
    // leaves out employees without such a row for the month.
    q->SQL.SetText(QStringLiteral(
        "select * from (select pers.nume || ' ' || pers.prenume as nume, pers.cnp, pers.marca, "
        "trunc((coalesce(prez.bo, 0) + coalesce(prez.lehuzie, 0)) / nullif(pers.orepezi, 0))::integer as zile, "
        "%1null2numeric((select sum(nrzile) from %1concediimedicale where idpers = pers.id and luna = :luna and "
        "anul = :anul))::integer as zile_pontaj from %1personal as pers join %1prezenta as prez on pers.id = "
        "prez.idpers where prez.idsect = :id and prez.luna = :luna and prez.anul = :anul) a "
        "where zile <> zile_pontaj order by nume")
                       .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("id")).SetValue(TfMeniuPrezenta::SectiaFoii());
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
    // Declared before the report and so destroyed after it: the query closes when the report
    // reading it is gone, also when an exception ends the preview.
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    TqrAnomaliiConcedii raport;
    raport.PuneFirma();
    raport.Sectia->Caption = numeSectie();
    raport.DataSet = q;
    Previzualizeaza(&raport);
}
