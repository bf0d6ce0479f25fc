/*
 * Prints the sick-leave pay statement: a line per row with days, amounts, contributions, tax,
 * deductions and what is left, grouped by section, with section and general totals. The
 * constructor lays out the bands from the column table; the hooks do the work at print time. The
 * report hook resets the running sums and loads the deduction types, the detail hook adds each
 * line to the sums, and the footer and summary hooks print them. When dm->DetaliiStat is set, a
 * grid of deductions by type appears under the amounts, computed per line by the server and read
 * from stored deductions for the totals.
 */
#include "payitems/quStatMedicale.h"

#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QHash>
#include <QRegularExpression>
#include <memory>

TqrStatMedicale* qrStatMedicale = nullptr;

namespace {

// One unit of the old layout's heights, in mm.
constexpr double kUnitate = 0.189;
// A line, and a line of the deduction grid.
constexpr double kLinie = 20 * kUnitate;
constexpr double kLinieGrila = 18 * kUnitate;

// Describes one column, from which the constructor makes a head, a line cell, a section total and
// a general total. The name is used for the line cell and, with a prefix, for the other three, so
// it must be unique in the table. The expression must be written in lower case, because the totals
// are derived from its text.
struct Coloana {
    const char* cap;
    const char* nume;       // the line's cell
    const char* expresie;   // what the line prints
    double latime;
    bool unitate = false;   // the employer's part, blank for insurance only
};

// Under the heads "Zile" (days) and "Suma" (amounts), then the gross, the
// contributions and tax; "Retineri" and "Rest" follow, filled by the report.
const Coloana kColoane[] = {
    {"Unitate", "zilecmu", "zilecmu+zilecmriscu", 10, true},
    {"FUNASS", "zilecmbfunass", "zilecmbfunass", 10},
    {"FAMBP", "zilecmfambp", "zilecmfambp", 10},
    {"Unitate", "suma_cmu", "suma_cmu+suma_cmru", 13, true},
    {"Matern.", "suma_cml", "suma_cml", 13},
    {"FUNASS", "suma_cma", "suma_cma-suma_ingrijire_copil", 13},
    {"Ingr.c.bolnav", "suma_ingrijire_copil", "suma_ingrijire_copil", 13},
    {"FAMBP", "suma_cmr", "suma_cmr", 13},
    {"Total brut", "salbrut", "salbrut", 13},
    {"Somaj", "somaj", "somaj", 11},
    {"CAS", "cas", "cas", 11},
    {"CASS", "cass", "cass", 11},
    {"Impozit", "impozit", "impozit", 11},
};
constexpr double kStangaSume = 70;  // where the days start
constexpr double kLatRetineri = 15, kLatRest = 16;
constexpr double kSusCapMedicale = 12;

TQRLabel* capCentrat(TQRBand* b, const QString& nume, const QString& text, double x, double sus, double latime)
{
    TQRLabel* l = Eticheta(b, nume, text, x, sus, 7, true, taCenter);
    l->AutoSize = false;
    l->WordWrap = false;
    l->Width = latime;
    return l;
}

// Starts empty for the hooks to fill. It is 1 mm narrower than its column, like the cells built
// from the column table, so neighbouring figures keep a gap.
TQRLabel* sumaDreapta(TQRBand* b, const QString& nume, double x, double latime, bool aldine)
{
    TQRLabel* l = Eticheta(b, nume, QString(), x, 0.3, 7, aldine, taRightJustify);
    l->AutoSize = false;
    l->WordWrap = false;
    l->Width = latime - 1;
    return l;
}

// The grid of a band: positions 1..15, three to a line under the amounts.
std::array<TQRLabel*, 15> grila(TQRBand* b, const QString& prefix, bool aldine)
{
    std::array<TQRLabel*, 15> g{};
    for (int k = 0; k < 15; ++k) {
        // Fills row by row: k = 4 is the second column of the second row, at 70 + 55 = 125 mm
        // across and 3.78 + 3.402 = 7.182 mm down.
        TQRLabel* l = Eticheta(b, prefix + QString::number(k + 1), QString(), kStangaSume + 55 * (k % 3),
                               kLinie + kLinieGrila * (k / 3), 7, aldine);
        l->AutoSize = false;
        l->WordWrap = false;
        l->Width = 54;
        g[size_t(k)] = l;
    }
    return g;
}

// The deduction types not taken from the advance, by priority, at most 15.
struct TipRetinere {
    int id;
    QString denumire;
};
// Closes and reopens the query so that it is read afresh. The place of a type in the vector is
// also its place in the three grids, which is why the list stops at 15.
std::vector<TipRetinere> tipuriRetineri()
{
    std::vector<TipRetinere> t;
    TZQuery* q = extra_dm->qRetineriLichidare;
    q->Close();
    q->Open();
    for (q->First(); !q->Eof() && t.size() < 15; q->Next())
        t.push_back({q->FieldByName(QStringLiteral("id")).AsInteger(), q->FieldByName(QStringLiteral("denumire")).AsString()});
    q->Close();
    return t;
}

// A null is sent as "0", so an absent amount counts as nothing in the server's calculation.
QByteArray text(const TDataSet* d, const char* camp)
{
    const TField& f = d->FieldByName(QString::fromLatin1(camp));
    return f.IsNull() ? QByteArray("0") : f.AsString().toUtf8();
}

// What each deduction type takes of the line's sick pay, by type.
QHash<int, qint64> retineriLinie(const TDataSet* d)
{
    // The nine values are bound by position, $1 to $9, so their order must follow the arguments of
    // calcul_retineri.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select id, coalesce(sumamedical, 0) from %1calcul_retineri($1, $2, $3, $4, $5, $6, $7, $8, $9, "
                       "true, false)")
            .arg(dm->PrefixSchema),
        {text(d, "idpers"), QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent), text(d, "restplata"),
         text(d, "tarifar"), text(d, "salbaza"), text(d, "tb"), text(d, "salariul13net"), text(d, "orecumul")});
    QHash<int, qint64> sume;
    // An id returned in several rows is added up, each part rounded to whole lei first. A type the
    // server does not return gets no key, which lets the detail hook tell it from a deduction of
    // 0.
    for (int i = 0; i < PQntuples(r.get()); ++i)
        sume[QByteArray(PQgetvalue(r.get(), i, 0)).toInt()] +=
            Currency::FromString(QString::fromLatin1(PQgetvalue(r.get(), i, 1))).Round(0).WholePart();
    return sume;
}

// The month's stored deductions of that type of the persons of a section
// (0: of every active section).
qint64 retineriStocate(int idretinere, int idsectie)
{
    const QString p = dm->PrefixSchema;
    const QString persoane =
        idsectie != 0 ? QStringLiteral("select id from %1personal as p where idsectie = $4").arg(p)
                      : QStringLiteral("select id from %1personal as p where idsectie in (select id from %1sectii "
                                       "where tip > 0)")
                            .arg(p);
    TPgParams a = {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent), QByteArray::number(idretinere)};
    // $4 appears only in the text for a single section, and the server refuses a statement that is
    // given more parameters than it uses.
    if (idsectie != 0)
        a.push_back(QByteArray::number(idsectie));
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select coalesce(sum(sumamedical), 0) from %1persoaneretineri as pr where luna = $1 and anul = $2 "
                       "and idretinere = $3 and idpers in (%2)")
            .arg(p, persoane),
        a);
    // A sum without grouping gives one row even when nothing matches, and coalesce turns its null
    // into 0, so row 0 can be read without a check.
    return Currency::FromString(QString::fromLatin1(PQgetvalue(r.get(), 0, 0))).Round(0).WholePart();
}

// A total grid: each type's name, two blanks and the stored amount.
void grilaStocata(const std::array<TQRLabel*, 15>& g, const std::vector<TipRetinere>& tipuri, int idsectie)
{
    // Sends a query per type, up to 15 for a band. Labels past the last type are emptied.
    for (size_t k = 0; k < g.size(); ++k)
        g[k]->Caption = k < tipuri.size() ? tipuri[k].denumire + QStringLiteral("  ") +
                                                QString::number(retineriStocate(tipuri[k].id, idsectie))
                                          : QString();
}

}  // namespace

// Takes 20 units for the line and 18 for each started row of three types. Up to 3 types give 38
// units, or 7.182 mm; 4 give 56, or 10.584 mm; 15 give 110. With no types, (0 - 1) / 3 is 0 in
// integer division, so the height still holds one grid row.
double TqrStatMedicale::InaltimeCuDetalii(int tipuri) { return (18 * ((tipuri - 1) / 3) + 38) * kUnitate; }

TqrStatMedicale::TqrStatMedicale() : TQuickRep(nullptr, QStringLiteral("qrStatMedicale"))
{
    PaperSize = Letter;
    Orientation = poLandscape;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = extra_dm->qCalculStatMedicale;
    const double latime = BandWidth();

    Titlu = Banda(this, rbTitle, QStringLiteral("QRBand1"), kSusCapMedicale + 9);
    Firma = Eticheta(Titlu, QStringLiteral("Firma"), QString(), 0, 0, 10, true);
    LinieOrizontala(Titlu, QStringLiteral("linieFirma"), 0, 5.5, latime);
    EtichetaCentrata(Titlu, QStringLiteral("titlu"), QStringLiteral("Stat concedii medicale"), 6.5, 12);
    Grupa = new TQRGroup(this, QStringLiteral("QRGroup1"));
    // A change of idsectie closes one section and opens the next, so the rows must come ordered by
    // section or its totals would be split.
    Grupa->Expression = QStringLiteral("idsectie");
    Grupa->Height = 5;
    Eticheta(Grupa, QStringLiteral("lSectia"), QStringLiteral("Sectia"), 0, 1, 8, true);
    TQRLabel* sect = Eticheta(Grupa, QStringLiteral("sect"), QString(), 12, 1, 8, true);
    Detaliu = Banda(this, rbDetail, QStringLiteral("QRBand2"), kLinie);
    SubsolGrupa = Banda(this, rbGroupFooter, QStringLiteral("QRBand3"), kLinie);
    Grupa->FooterBand = SubsolGrupa;
    SubsolGrupa->Frame.DrawTop = true;
    // Tall enough for a full grid: 20 + 5 x 18 = 110 units.
    Rezumat = Banda(this, rbSummary, QStringLiteral("QRBand4"), 110 * kUnitate);
    Rezumat->Frame.DrawTop = true;
    SubsolPagina = Banda(this, rbPageFooter, QStringLiteral("QRBand5"), 6);
    NumarPaginiiCentrat(this, SubsolPagina, QStringLiteral("Pagina:"));

    // The person: running number, mark, name and job.
    auto* nr = new TQRSysData(Detaliu, QStringLiteral("NrCrt"));
    nr->Data = qrsDetailNo;
    nr->Top = 0.3;
    nr->AutoSize = false;
    nr->Width = 8;
    nr->Alignment = taRightJustify;
    nr->Font.setPointSizeF(7);
    capCentrat(Titlu, QStringLiteral("capNrCrt"), QStringLiteral("Nr.crt"), 0, kSusCapMedicale + 4, 9);
    capCentrat(Titlu, QStringLiteral("capMarca"), QStringLiteral("Marca"), 9, kSusCapMedicale + 4, 11);
    Eticheta(Titlu, QStringLiteral("capNume"), QStringLiteral("Nume"), 21, kSusCapMedicale + 4, 7, true);
    Eticheta(Titlu, QStringLiteral("capFunctie"), QStringLiteral("Functie"), 53, kSusCapMedicale + 4, 7, true);
    Expresie(Detaliu, QStringLiteral("marca"), QStringLiteral("marca"), 9, 0.3, 11, taLeftJustify, 7);
    Expresie(Detaliu, QStringLiteral("nume"), QStringLiteral("nume + ' ' + prenume"), 21, 0.3, 32, taLeftJustify, 7);
    Expresie(Detaliu, QStringLiteral("functia"), QStringLiteral("functia"), 53, 0.4, 17, taLeftJustify, 6);

    // The two boxed groups of heads, then the amounts.
    double x = kStangaSume;
    capCentrat(Titlu, QStringLiteral("capZile"), QStringLiteral("Zile"), x, kSusCapMedicale, 30);
    capCentrat(Titlu, QStringLiteral("capSuma"), QStringLiteral("Suma"), x + 30, kSusCapMedicale, 65);
    // The widths 30 and 65 are the sums of the first three and of the next five widths in the
    // column table, so they must change together with it.
    for (const auto& [l, w] : {std::pair{x, 30.0}, std::pair{x + 30, 65.0}}) {
        auto* cutie = new TQRShape(Titlu, QStringLiteral("cutie%1").arg(int(l)));
        cutie->Left = l;
        cutie->Top = kSusCapMedicale - 0.5;
        cutie->Width = w;
        cutie->Height = 8.5;
        LinieOrizontala(Titlu, QStringLiteral("sub%1").arg(int(l)), l, kSusCapMedicale + 3.8, w);
    }
    Eticheta(SubsolGrupa, QStringLiteral("lTotal"), QStringLiteral("TOTAL"), 0, 0.3, 7, true);
    TQRLabel* totalSectie = Eticheta(SubsolGrupa, QStringLiteral("totalsectie"), QString(), 12, 0.3, 7, true);
    Eticheta(Rezumat, QStringLiteral("lTotalGeneral"), QStringLiteral("TOTAL GENERAL"), 0, 0.3, 7, true);
    for (const Coloana& c : kColoane) {
        const QString n = QString::fromLatin1(c.nume);
        capCentrat(Titlu, QStringLiteral("cap_") + n, QString::fromLatin1(c.cap), x, kSusCapMedicale + 4, c.latime);
        TQRExpr* e = Expresie(Detaliu, n, QString::fromLatin1(c.expresie), x, 0.3, c.latime - 1, taRightJustify, 7,
                              QStringLiteral("0"));
        // The sums of a difference or a sum are the difference or the sum of the sums.
        QString total = QString::fromLatin1(c.expresie);
        // Wraps each name in its own sum: zilecmu+zilecmriscu becomes
        // SUM(zilecmu)+SUM(zilecmriscu). Digits match the pattern too, so a numeric constant in an
        // expression would also be wrapped.
        total.replace(QRegularExpression(QStringLiteral("([a-z_0-9]+)")), QStringLiteral("SUM(\\1)"));
        TQRExpr* s = Expresie(SubsolGrupa, QStringLiteral("s_") + n, total, x, 0.3, c.latime - 1, taRightJustify, 7,
                              QStringLiteral("0"));
        TQRExpr* t = Expresie(Rezumat, QStringLiteral("total_") + n, total, x, 0.3, c.latime - 1, taRightJustify, 7,
                              QStringLiteral("0"));
        s->Font.setBold(true);
        t->Font.setBold(true);
        // Collects the line cell and its two totals so that the report hook can switch them
        // together; the head is not among them and stays printed.
        if (c.unitate)
            Unitate.insert(Unitate.end(), {e, s, t});
        x += c.latime;
    }
    // The table's columns take 152 mm, so x now stands at 222. The last two columns end at 253,
    // just inside the 254 mm that Letter in landscape leaves between the margins.
    capCentrat(Titlu, QStringLiteral("capRetineri"), QStringLiteral("Retineri"), x, kSusCapMedicale + 4, kLatRetineri);
    capCentrat(Titlu, QStringLiteral("capRest"), QStringLiteral("Rest"), x + kLatRetineri, kSusCapMedicale + 4, kLatRest);
    retineri = sumaDreapta(Detaliu, QStringLiteral("retineri"), x, kLatRetineri, false);
    rest = sumaDreapta(Detaliu, QStringLiteral("rest"), x + kLatRetineri, kLatRest, false);
    tretineri = sumaDreapta(SubsolGrupa, QStringLiteral("tretineri"), x, kLatRetineri, true);
    trest = sumaDreapta(SubsolGrupa, QStringLiteral("trest"), x + kLatRetineri, kLatRest, true);
    ttretineri = sumaDreapta(Rezumat, QStringLiteral("ttretineri"), x, kLatRetineri, true);
    ttrest = sumaDreapta(Rezumat, QStringLiteral("ttrest"), x + kLatRetineri, kLatRest, true);
    auto* capete = new TQRShape(Titlu, QStringLiteral("cutieCapete"));
    capete->Shape = qrsTopAndBottom;
    capete->Top = kSusCapMedicale + 3.5;
    capete->Width = x + kLatRetineri + kLatRest;
    capete->Height = 5;
    // A short rule over each total grid.
    LinieOrizontala(SubsolGrupa, QStringLiteral("linieGrila"), kStangaSume, kLinie - 0.3, 165);
    LinieOrizontala(Rezumat, QStringLiteral("linieGrila"), kStangaSume, kLinie - 0.3, 165);
    r = grila(Detaliu, QStringLiteral("r"), false);
    tr = grila(SubsolGrupa, QStringLiteral("tr"), true);
    ttr = grila(Rezumat, QStringLiteral("ttr"), true);

    // The types, read once a run.
    auto tipuri = std::make_shared<std::vector<TipRetinere>>();
    // The hooks outlive the constructor, so they hold the list of types through a shared pointer:
    // this one fills it and the others read it by grid position.
    BeforePrint = [this, tipuri](TQuickRep&, bool&) {
        TZTable* m = dm->tMonitor;
        Firma->Caption = m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
        // Assigned in both directions, so a run with DoarAsigurari does not leave the cells
        // switched off for the next one.
        for (TQRPrintable* p : Unitate)
            p->Enabled = !DoarAsigurari;
        tipuri->clear();
        if (dm->DetaliiStat) {
            *tipuri = tipuriRetineri();
            const int n = int(tipuri->size());
            Detaliu->Height = SubsolGrupa->Height = InaltimeCuDetalii(n);
            Rezumat->Height = 110 * kUnitate;
            // Labels without a type are switched off, because the detail and section bands are
            // made only as tall as the types need.
            for (auto* g : {&r, &tr, &ttr})
                for (size_t k = 0; k < 15; ++k)
                    (*g)[k]->Enabled = int(k) < n;
        } else {
            Detaliu->Height = SubsolGrupa->Height = Rezumat->Height = kLinie;
            for (auto* g : {&r, &tr, &ttr})
                for (TQRLabel* l : *g) {
                    l->Caption = QString();
                    l->Enabled = false;
                }
        }
        // The sums are members and survive a run; without this a second print would start from the
        // general totals of the first.
        RetineriSectie = RestSectie = RetineriTotal = RestTotal = 0;
    };
    Grupa->BeforePrint = [this, sect](TQRBand&, bool&) {
        sect->Caption = DataSet->FieldByName(QStringLiteral("denumire")).AsString();
    };
    Detaliu->BeforePrint = [this, tipuri](TQRBand&, bool&) {
        const TDataSet* d = DataSet;
        // Remembered for the section footer, which looks up the stored deductions by this id.
        SectieCurenta = d->FieldByName(QStringLiteral("idsectie")).AsInteger();
        // Stays 0 when the details are off: the deductions column then prints 0 and the rest is
        // the gross less contributions and tax.
        qint64 D = 0;
        if (dm->DetaliiStat) {
            const QHash<int, qint64> sume = retineriLinie(d);
            for (size_t k = 0; k < r.size(); ++k) {
                TQRLabel* l = r[k];
                if (k >= tipuri->size()) {
                    l->Caption = QString();
                    continue;
                }
                const TipRetinere& t = (*tipuri)[k];
                // A type he does not have: its name alone, in italics.
                l->Font.setItalic(!sume.contains(t.id));
                l->Caption = t.denumire;
                if (sume.contains(t.id)) {
                    l->Caption += QStringLiteral("  ") + QString::number(sume[t.id]);
                    D += sume[t.id];
                }
            }
        }
        auto suma = [d](const char* c) { return d->FieldByName(QString::fromLatin1(c)).AsCurrency().Round(0).WholePart(); };
        // Works on amounts already rounded to whole lei: a gross of 1000 less 10, 100, 50, a tax
        // of 134 and deductions of 56 leaves 650.
        const qint64 R = suma("salbrut") - suma("somaj") - suma("cas") - suma("cass") - suma("impozit") - D;
        retineri->Caption = QString::number(D);
        rest->Caption = QString::number(R);
        RetineriSectie += D;
        RetineriTotal += D;
        RestSectie += R;
        RestTotal += R;
    };
    SubsolGrupa->BeforePrint = [this, tipuri, totalSectie](TQRBand&, bool&) {
        totalSectie->Caption = DataSet->FieldByName(QStringLiteral("denumire")).AsString();
        tretineri->Caption = QString::number(RetineriSectie);
        trest->Caption = QString::number(RestSectie);
        // Cleared only after printing, so the next section starts from 0 while the general sums
        // keep growing.
        RetineriSectie = RestSectie = 0;
        // The grid is read from the stored deductions of the section, whereas tretineri above it
        // is the sum of what the lines computed.
        if (dm->DetaliiStat)
            grilaStocata(tr, *tipuri, SectieCurenta);
    };
    Rezumat->BeforePrint = [this, tipuri](TQRBand&, bool&) {
        ttretineri->Caption = QString::number(RetineriTotal);
        ttrest->Caption = QString::number(RestTotal);
        // Section 0 widens the stored deductions to the active sections, so this grid does not
        // depend on which lines were printed, unlike the two sums above.
        if (dm->DetaliiStat)
            grilaStocata(ttr, *tipuri, 0);
    };
}
