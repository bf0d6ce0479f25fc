/*
 * Builds the reports from lists of column descriptions. The base constructor lays out the bands
 * and walks the columns once, placing the head, the cell and the optional total of each at the
 * same x. A summary adds a block of transfers under the signatures: its detail band adds up the
 * gross as the lines print, and its summary band turns that sum into amounts through
 * ViramenteLuna. The column lists come from small helpers that derive the field names from a
 * common prefix. CreeazaRapoarteleSume takes its queries from extra_dm, which must therefore exist
 * before it is called.
 */
#include "payitems/quStatSume.h"

#include "payitems/Comune.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "rules/NetBrut.h"
#include "shell/BandaSemnaturi.h"
#include "shell/BenziRaport.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

TqrStatSume *qrStatStimulente = nullptr, *qrStatPrime = nullptr;
TqrCentralizatorSume *qrCentralizatorStimulente = nullptr, *qrCentralizatorPrime = nullptr;

using namespace payitems;

namespace {

constexpr double kSusCapSume = 23;     // the top of the heads' box in the title band
constexpr double kInaltimeCapSume = 11;

// Replaces the whole font instead of adjusting it, so a size or weight set earlier is lost. That
// is why callers pass the size again, even right after giving it to Eticheta.
void stil(TQRCustomLabel* l, bool aldine, bool cursiv, double puncte)
{
    l->Font = QFont(QStringLiteral("Arial"));
    l->Font.setPointSizeF(puncte);
    l->Font.setBold(aldine);
    l->Font.setItalic(cursiv);
}

// A heading of a column inside the box, wrapped and centred.
void cap(TQRBand* b, const QString& nume, const QString& text, double x, double latime, double puncte)
{
    // The label keeps half a millimetre from each side of its column and 1 mm from the top and
    // bottom of the box, so the text stays off the rules. A 19 mm column gets a label 18 mm wide
    // and 11 - 2 = 9 mm high.
    TQRLabel* l = Eticheta(b, nume, text, x + 0.5, kSusCapSume + 1, puncte, true, taCenter);
    l->AutoSize = false;
    l->WordWrap = true;
    l->Width = latime - 1;
    l->Height = kInaltimeCapSume - 2;
}

}  // namespace

TqrStatSume::TqrStatSume(const QString& nume, const QString& titluRaport, TDataSet* date,
                         const std::vector<Coloana>& coloane, const QString& totalText, double puncteTotal,
                         double capSume)
    : TQuickRep(nullptr, nume)
{
    PaperSize = A4;
    Orientation = poLandscape;
    // The column widths are fitted to these margins. Landscape A4 leaves 297 - 2 x 12.7 = 271.6
    // mm, exactly what a statement uses: 12 + 50 + 34 + 8 x 19 + 23.6. A column made wider must
    // take the room from another.
    TopMargin = BottomMargin = LeftMargin = RightMargin = 12.7;
    DataSet = date;
    const double latime = BandWidth();

    // The band ends 1 mm below the box of the heads: 23 + 11 + 1 = 35 mm.
    Titlu = Banda(this, rbTitle, QStringLiteral("QRBand1"), kSusCapSume + kInaltimeCapSume + 1);
    Firma = Eticheta(Titlu, QStringLiteral("Firma"), QString(), 0, 0, 10);
    stil(Firma, true, true, 10);
    LinieOrizontala(Titlu, QStringLiteral("linieFirma"), 0, 5.5, latime);
    titlu = EtichetaCentrata(Titlu, QStringLiteral("titlu"), titluRaport, 7, 12);
    QRLabel9 = EtichetaCentrata(Titlu, QStringLiteral("QRLabel9"), QString(), 13.5, 8);
    QRLabel2 = Eticheta(Titlu, QStringLiteral("QRLabel2"), QString(), 0, 17.5, 9);
    stil(QRLabel2, true, true, 9);

    Detaliu = Banda(this, rbDetail, QStringLiteral("QRBand2"), 5);
    Rezumat = Banda(this, rbSummary, QStringLiteral("QRBand3"), 32);
    Rezumat->Frame.DrawTop = true;
    SubsolPagina = Banda(this, rbPageFooter, QStringLiteral("QRBand4"), 6);
    NumarPaginiiCentrat(this, SubsolPagina, QStringLiteral("Pagina "));

    // The running number, then the columns, the heads boxed.
    double x = 0;
    constexpr double latNr = 12;
    cap(Titlu, QStringLiteral("capNrCrt"), QStringLiteral(" Nr.crt."), x, latNr, 8);
    NrCrt = new TQRSysData(Detaliu, QStringLiteral("NrCrt"));
    NrCrt->Data = qrsDetailNo;
    NrCrt->Left = 0;
    NrCrt->Top = 0.5;
    NrCrt->AutoSize = false;
    NrCrt->Width = latNr - 2;
    NrCrt->Alignment = taRightJustify;
    stil(NrCrt, false, false, 8);
    x += latNr;
    // x is shared by the separator, the head, the cell and the total of a column, and moves on
    // only at the end of the pass, so the four stay aligned whatever the widths.
    for (const Coloana& c : coloane) {
        LinieVerticala(Titlu, QStringLiteral("sep_") + c.Nume, x, kSusCapSume, kInaltimeCapSume);
        // Right alignment is what marks a column as an amount. It selects the capSume size for the
        // head and the "0" format for the cell; other columns get 8 points and no format.
        const bool suma = c.Aliniere == taRightJustify;
        cap(Titlu, QStringLiteral("cap_") + c.Nume, c.Cap, x, c.Latime, suma ? capSume : 8);
        TQRExpr* e = Expresie(Detaliu, c.Nume, c.Expresie, x, 0.5, c.Latime - 1, c.Aliniere, 8, suma ? QStringLiteral("0") : QString());
        // The job column is recognised by its cell name alone, so the name given in stat() has to
        // stay the same as this one.
        if (c.Nume == u"functia") {
            // The job, small and wrapped; the line grows to hold it.
            e->Font.setPointSizeF(7);
            e->WordWrap = true;
            e->AutoStretch = true;
            e->Height = 3.5;
        }
        Celule.push_back(e);
        // A column without a total expression adds nothing to Totaluri, so its indexes don't match
        // those of Celule. A statement has 11 cells but 8 totals, the first total belonging to the
        // third cell.
        if (!c.Total.isEmpty()) {
            TQRExpr* t = Expresie(Rezumat, QStringLiteral("t_") + c.Nume, c.Total, x, 1.5, c.Latime - 1, c.Aliniere, 8,
                                  QStringLiteral("0"));
            t->Font.setBold(true);
            Totaluri.push_back(t);
        }
        x += c.Latime;
    }
    // The box comes after the loop because its width is the sum of all the columns, known only
    // now.
    auto* cutie = new TQRShape(Titlu, QStringLiteral("cutieCapete"));
    cutie->Shape = qrsRectangle;
    cutie->Left = 0;
    cutie->Top = kSusCapSume;
    cutie->Width = x;
    cutie->Height = kInaltimeCapSume;

    Total = Eticheta(Rezumat, QStringLiteral("Total"), totalText, latNr, 0.5, puncteTotal, true);
    stil(Total, true, false, puncteTotal);
    certifica = Eticheta(Rezumat, QStringLiteral("certifica"), QStringLiteral("Certificam corectitudinea si exactitatea datelor,"),
                         0, 8, 8);
    // Pointers to the three members let one loop create the labels and store each in its own
    // field, at 12.5, 16.5 and 20.5 mm.
    TQRLabel** linii[] = {&QRLabel12, &QRLabel13, &QRLabel14};
    for (int i = 0; i < 3; ++i) {
        TQRLabel* l = Eticheta(Rezumat, QStringLiteral("QRLabel%1").arg(12 + i), QString(), 0, 12.5 + 4 * i, 8, true);
        // LatimeSemnaturi measures these lines in characters, so they need a font where each
        // character has the same width; a proportional one would shift whatever is aligned with
        // spaces.
        l->Font = QFont(QStringLiteral("Courier New"));
        l->Font.setPointSizeF(8);
        l->Font.setBold(true);
        l->AutoSize = false;
        l->WordWrap = false;
        l->Width = latime;
        *linii[i] = l;
    }
    // The last signature line starts at 12.5 + 2 x 4 = 20.5 mm, so content placed from 25 mm on
    // clears it. This value has to follow any change in the position or number of those lines.
    subSemnaturi_ = 25;
    Datal = DataListarii(Rezumat, QStringLiteral("Datal"), QStringLiteral("Listat la "), latime - 60, 26.5, 7);
    Datal->AutoSize = false;
    Datal->Width = 60;
    Datal->Alignment = taRightJustify;
    Datal->Font.setItalic(true);

    BeforePrint = [this](TQuickRep&, bool&) {
        TZTable* m = dm->tMonitor;
        // Read at each printing, not at construction, so the report follows the current company.
        // With the table closed or empty the caption is blank.
        Firma->Caption = m->Active() && !m->IsEmpty() ? m->FieldByName(QStringLiteral("numefirma")).AsString() : QString();
    };
    // The width is read through this when the band prints, so LatimeSemnaturi can still be changed
    // after the report is built.
    Rezumat->BeforePrint = [this](TQRBand&, bool&) {
        FillSignatureBand(QRLabel12, QRLabel13, QRLabel14, certifica, LatimeSemnaturi, SursaCertificare::FisierTextStat,
                          TestCertificare::NeGol);
    };
}

// ---- the summaries and their transfers ----

namespace {

// The employer's transfers, as the summaries print them: caption, the
// parameters' column, the names of the rate and amount labels.
struct RandVirament {
    const char* cap;
    const char* coloana;
    const char* procent;
    const char* suma;
};
// The order matters. ViramenteLuna returns its results in it, the summary pairs its labels with
// them by index, and the first four rows form the left column of the block.
const RandVirament kViramente[] = {
    {"Fond somaj", "procentsomajangajator", "procsom", "sumasom"},
    {"Fond garantare", "procentgarantare", "procgar", "sumagar"},
    {"C.A.S.", "procentcasangajator", "proccas", "sumacas"},
    {"Sanatate", "procentcassangajator", "procsan", "sumasan"},
    {"F.A.M.B.P.", "procentfambp", "procfambp", "sumafambp"},
    {"C.C.I.", "procentcci", "proccci", "sumacci"},
    {"I.T.M", "procentcomisionitm", "procitm", "sumaitm"},
};

}  // namespace

std::vector<ViramentCalculat> payitems::ViramenteLuna(Currency brut)
{
    std::vector<ViramentCalculat> v;
    // Without a usable parameters row the rates are taken as zero, but the result still has one
    // entry for each transfer, which the summary's indexing relies on.
    const bool cuParametri = LaParametriiLunii();
    const TZTable* p = dm->tParametrii;
    for (const RandVirament& r : kViramente) {
        const Currency procent = cuParametri ? p->FieldByName(QString::fromLatin1(r.coloana)).AsCurrency() : Currency();
        // The gross is rounded to whole lei before the rate is applied, not only afterwards:
        // 1234.56 goes into Contributie as 1235.
        v.push_back({procent.ToString() + QStringLiteral(" %"),
                     QStringLiteral(" = ") + QString::number(Contributie(brut.Round(0).WholePart(), procent))});
    }
    return v;
}

TqrCentralizatorSume::TqrCentralizatorSume(const QString& nume, const QString& titlu, TDataSet* date,
                                           const std::vector<Coloana>& coloane, const QString& brut)
    : TqrStatSume(nume, titlu, date, coloane, QStringLiteral("TOTAL GENERAL"), 8, 8)
{
    // The block starts 1 mm under the signatures, at 25 + 1 = 26 mm, and everything below is
    // placed relative to it.
    const double sus = SubSemnaturi() + 1;
    LinieOrizontala(Rezumat, QStringLiteral("linieViramente"), 0, sus, BandWidth());
    TQRLabel* v = Eticheta(Rezumat, QStringLiteral("lViramente"), QStringLiteral("Viramente"), 0, sus + 1, 12, true);
    v->Font.setBold(true);
    for (size_t k = 0; k < std::size(kViramente); ++k) {
        // The first four on the left, the other three on the right.
        const double x = k < 4 ? 10 : 110;
        // Rows are 5 mm apart and the count restarts in the right column. With sus at 26, k = 3
        // lands at x 10, y 49, and k = 5 at x 110, y 39.
        const double y = sus + 8 + 5 * double(k < 4 ? k : k - 4);
        Eticheta(Rezumat, QStringLiteral("cap_") + QString::fromLatin1(kViramente[k].suma),
                 QString::fromLatin1(kViramente[k].cap), x, y, 8, true);
        TQRLabel* p = Eticheta(Rezumat, QString::fromLatin1(kViramente[k].procent), QString(), x + 28, y, 8);
        TQRLabel* s = Eticheta(Rezumat, QString::fromLatin1(kViramente[k].suma), QString(), x + 45, y, 8);
        Viramente.push_back({p, s});
    }
    // The base put the date at 26.5 mm, which is now inside the transfers. It moves to 26 + 30 =
    // 56 mm, below the last row at 49, and the band grows to 61 mm.
    Datal->Top = sus + 30;
    Rezumat->Height = Datal->Top + 5;
    // Kept before the handler is replaced below, so that the new one can still fill in the
    // signatures.
    auto semnaturi = Rezumat->BeforePrint;
    // The capture copies the base handler before the assignment overwrites it. Calling BeforePrint
    // through this inside the new handler would call itself without end.
    BeforePrint = [this, inainte = BeforePrint](TQuickRep& r, bool& tipareste) {
        inainte(r, tipareste);
        // The report object is reused from one printing to the next, so the sum has to start at
        // zero each time or it would include the earlier run.
        TotalBrut = Currency();
    };
    // The column name is captured by value because the constructor's argument may be gone by the
    // time a line prints.
    Detaliu->BeforePrint = [this, brut](TQRBand&, bool&) {
        TotalBrut += DataSet->FieldByName(brut).AsCurrency();
    };
    // The transfers are those of the gross of the lines above them, whether
    // any signatory was found or not.
    Rezumat->BeforePrint = [this, semnaturi](TQRBand& b, bool& tipareste) {
        semnaturi(b, tipareste);
        // Computed here because the sum is complete only after the last detail line. Both vectors
        // are built from kViramente, so the same index means the same transfer.
        const std::vector<ViramentCalculat> v = ViramenteLuna(TotalBrut);
        for (size_t k = 0; k < Viramente.size(); ++k) {
            Viramente[k].procent->Caption = v[k].procent;
            Viramente[k].suma->Caption = v[k].suma;
        }
    };
}

// ---- the four reports ----

namespace {

// The amounts of a statement or summary of an item: its gross and what is
// taken of it, the net, the card part and the rest to pay.
std::vector<TqrStatSume::Coloana> sume(const char* brut, const char* coada, const std::vector<const char*>& capete,
                                       double latime)
{
    const QString b = QString::fromLatin1(brut);
    const QString c = QString::fromLatin1(coada);
    // The fields are the gross and six names made from the prefix: "prima" gives prima_somaj,
    // prima_cas and so on. The caller must pass eight heads, seven in this order and the eighth
    // for the rest to pay.
    const QString campuri[] = {b, c + QStringLiteral("_somaj"), c + QStringLiteral("_cas"), c + QStringLiteral("_sanatate"),
                               c + QStringLiteral("_impozit"), c + QStringLiteral("_nete"), c + QStringLiteral("_card")};
    std::vector<TqrStatSume::Coloana> v;
    for (size_t k = 0; k < 7; ++k)
        v.push_back({QString::fromLatin1(capete[k]), campuri[k], latime, QStringLiteral("SUM(%1)").arg(campuri[k]),
                     taRightJustify, campuri[k]});
    // The rest to pay has no field of its own. It is the net less the card part on each line, and
    // the difference of the two sums in the total: a net of 1000 with 600 on the card prints 400.
    const QString net = campuri[5], card = campuri[6];
    v.push_back({QString::fromLatin1(capete[7]), net + u'-' + card, latime,
                 QStringLiteral("SUM(%1)-SUM(%2)").arg(net, card), taRightJustify, QStringLiteral("restplata")});
    return v;
}

std::vector<TqrStatSume::Coloana> stat(const char* brut, const char* coada, const std::vector<const char*>& capete)
{
    std::vector<TqrStatSume::Coloana> v = {
        {QStringLiteral("Nume si prenume"), QStringLiteral("nume + ' ' + prenume"), 50, {}, taLeftJustify,
         QStringLiteral("nume")},
        {QStringLiteral("Functia"), QStringLiteral("functia"), 34, {}, taLeftJustify, QStringLiteral("functia")}};
    for (TqrStatSume::Coloana& c : sume(brut, coada, capete, 19))
        v.push_back(c);
    // The dots are a quoted constant in the expression, so they print on every line without
    // needing a field.
    v.push_back({QStringLiteral("Semnatura"), QStringLiteral("'...............'"), 23.6, {}, taCenter,
                 QStringLiteral("semnatura")});
    return v;
}

std::vector<TqrStatSume::Coloana> centralizator(const char* sectia, const char* brut, const char* coada,
                                                const std::vector<const char*>& capete)
{
    // The cell is called "sectia" in both summaries, while the field behind it differs: nume for
    // bonuses, denumire for premiums. The widths come to 12 + 71 + 8 x 23.5 = 271 mm, within the
    // 271.6 available.
    std::vector<TqrStatSume::Coloana> v = {{QStringLiteral("Denumire sectie"), QString::fromLatin1(sectia), 71, {},
                                            taLeftJustify, QStringLiteral("sectia")}};
    for (TqrStatSume::Coloana& c : sume(brut, coada, capete, 23.5))
        v.push_back(c);
    return v;
}

}  // namespace

void CreeazaRapoarteleSume()
{
    // The four reports are created and deleted together, so the first pointer answers for all and
    // a second call does nothing.
    if (qrStatStimulente)
        return;
    qrStatStimulente = new TqrStatSume(
        QStringLiteral("qrStatStimulente"), QStringLiteral("STAT PLATA STIMULENTE"), extra_dm->qStatStimulente,
        stat("stimulente", "stimulente",
             {"Suma bruta", "Somaj", "CAS", "Sanatate", "Impozit", "Suma neta", "Stim. pe card", "Rest plata"}),
        QStringLiteral("Total:"), 12, 8);
    qrStatPrime = new TqrStatSume(
        QStringLiteral("qrStatPrime"), QStringLiteral("STAT PLATA PRIME"), extra_dm->qStatPrime,
        stat("prima", "prima", {"Suma bruta", "Somaj", "CAS", "CASS", "Impozit", "Suma neta", "Suma pe card", "Rest plata"}),
        QStringLiteral("Total:"), 12, 9);
    qrCentralizatorStimulente = new TqrCentralizatorSume(
        QStringLiteral("qrCentralizatorStimulente"), QStringLiteral("CENTRALIZATOR STIMULENTE"),
        extra_dm->qCentralizatorStimulente,
        centralizator("nume", "stimulente", "stimulente",
                      {"Suma bruta", "Somaj", "CAS", "Sanatate", "Impozit", "Suma neta", "Card", "Rest plata"}),
        QStringLiteral("stimulente"));
    qrCentralizatorPrime = new TqrCentralizatorSume(
        QStringLiteral("qrCentralizatorPrime"), QStringLiteral("CENTRALIZATOR PRIME"), extra_dm->qCentralizatorPrime,
        centralizator("denumire", "prima", "prima",
                      {"Suma bruta", "Somaj", "CAS", "CASS", "Impozit", "Prima neta", "Prima pe card", "Rest plata"}),
        QStringLiteral("prima"));
}

void DistrugeRapoarteleSume()
{
    delete qrStatStimulente;
    delete qrStatPrime;
    delete qrCentralizatorStimulente;
    delete qrCentralizatorPrime;
    // Besides avoiding dangling pointers, clearing them lets CreeazaRapoarteleSume build the
    // reports again, since it tests the first one.
    qrStatStimulente = qrStatPrime = nullptr;
    qrCentralizatorStimulente = qrCentralizatorPrime = nullptr;
}
