/*
 * Builds the pieces of the personnel reports in two groups: helpers that put labels and
 * expressions on a band, and queries that fetch a month's values from the server. The wide
 * statements are described once as a vector of ColoanaStat, which CapeteStat, DetaliuStat and
 * TotaluriStat each walk from left to right, adding up the widths. Headings, details and sums line
 * up only when all three get the same columns and the same starting offset.
 */
#include "personnel/RaportPersonal.h"

#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"

#include <libpq-fe.h>

namespace personnel {

TQRLabel* TextRaport(TQRBand* banda, const QString& nume, const QString& text, double stanga, double sus, double puncte,
                     bool ingrosat)
{
    return Eticheta(banda, nume, text, stanga, sus, puncte, ingrosat);
}

TQRExpr* ValoareRaport(TQRBand* banda, const QString& nume, const QString& expresie, double stanga, double sus,
                       double latime, TAlignment aliniere, double puncte, const QString& masca)
{
    TQRExpr* e = Expresie(banda, nume, expresie, stanga, sus, latime, aliniere, puncte, masca);
    // Half a millimetre per point: 8 points give a box 4 mm high, more than the 2.8 mm of the type
    // itself.
    e->Height = puncte * 0.5;
    return e;
}

TQRLabel* CasetaRaport(TQRBand* banda, const QString& nume, double stanga, double sus, double latime,
                       TAlignment aliniere, double puncte)
{
    TQRLabel* l = TextRaport(banda, nume, QString(), stanga, sus, puncte);
    // With automatic sizing the box would follow its text and lose the fixed width that the
    // alignment needs.
    l->AutoSize = false;
    l->WordWrap = false;
    l->Width = latime;
    l->Height = puncte * 0.5;
    l->Alignment = aliniere;
    return l;
}

void PaginaRaport(TQuickRep* raport, TQRBand* subsol)
{
    // Starts 8 mm left of the middle, so the caption and number straddle it: on a band of 190 mm,
    // at 87.
    NumarulPaginii(subsol, QStringLiteral("Pagina:"), raport->BandWidth() / 2 - 8, 8);
}

TQRSysData* ListatLaRaport(TQRBand* banda, double stanga, double sus)
{
    return DataListarii(banda, QStringLiteral("ListatLa"), QStringLiteral("Listat la "), stanga, sus, 7);
}

QString LunaSiAnul(int luna, int anul)
{
    // NumeLuna is indexed by the month itself, from 1 to 12; any other month leaves the name
    // empty, as in " - 2010".
    const QString nume = luna >= 1 && luna <= 12 ? dm->NumeLuna[size_t(luna)] : QString();
    return nume + QStringLiteral(" - ") + QString::number(anul);
}

int TipSalarizareLunii()
{
    // If a month has several parameter rows, the one with the lowest id decides. A null value
    // reads as empty text and so also gives 0.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select tipsalarizare from %1parametri where luna = $1 and anul = $2 order by id limit 1")
            .arg(dm->PrefixSchema),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toInt() : 0;
}

QString CampFirma(const char* camp)
{
    TZTable* m = dm->tMonitor;
    // A closed or empty table gives an empty string instead of a field read without a row.
    return m->Active() && !m->IsEmpty() ? m->FieldByName(QString::fromLatin1(camp)).AsString() : QString();
}

QString NumeFirma() { return CampFirma("numefirma"); }

namespace {

QByteArray textBani(Currency c) { return c.ToString().toLatin1(); }

std::vector<LiniePersoana> liniiPersoana(const QString& sql, const TPgParams& parametri)
{
    const TPgResult r = dm->db->ExecuteParams(sql, parametri);
    PGresult* p = r.get();
    auto coloana = [p](const char* nume) { return PQfnumber(p, nume); };
    // PQfnumber gives -1 for a column the result lacks, and valoare turns that into empty text.
    // One reader can thus serve both server functions even if their columns differ.
    const int cDen = coloana("denumire"), cProc = coloana("procent"), cMod = coloana("modcalcul"),
              cOre = coloana("nrore"), cStat = coloana("sumastat"), cI = coloana("sumai"), cId = coloana("id");
    auto valoare = [p](int rand, int c) { return c < 0 ? QString() : QString::fromUtf8(PQgetvalue(p, rand, c)); };
    // Empty text, from a null or an absent column, becomes a zero amount without being parsed.
    auto bani = [&](int rand, int c) {
        const QString v = valoare(rand, c);
        return v.isEmpty() ? Currency() : Currency::FromString(v);
    };
    std::vector<LiniePersoana> rez;
    for (int i = 0; i < PQntuples(p); ++i)
        rez.push_back({valoare(i, cDen), bani(i, cProc), valoare(i, cMod).toInt(), valoare(i, cOre).toInt(),
                       bani(i, cStat), bani(i, cI), valoare(i, cId).toInt()});
    return rez;
}

}  // namespace

std::vector<LiniePersoana> SporuriLuna(const RandLuna& r)
{
    // The parameters are positional, so their order here must stay that of the server function's
    // arguments.
    return liniiPersoana(QStringLiteral("select * from %1calcul_sporuri($1, $2, $3, $4, $5, $6, $7, $8)").arg(dm->PrefixSchema),
                 {QByteArray::number(r.idpers), QByteArray::number(r.luna), QByteArray::number(r.anul),
                  textBani(r.orelucrate), textBani(r.orepezi), textBani(r.tarifar), textBani(r.tipcadru), textBani(r.sumaacord)});
}

std::vector<LiniePersoana> RetineriLuna(int idpers, int luna, int anul, Currency tarifar, Currency salbaza,
                                        Currency salbrut, Currency salnet)
{
    // The net pay is sent twice, as the fourth and the eighth argument, with the tariff, base and
    // gross between them.
    return liniiPersoana(QStringLiteral("select * from %1calcul_retineri($1, $2, $3, $4, $5, $6, $7, $8, 0, true, false)")
                     .arg(dm->PrefixSchema),
                 {QByteArray::number(idpers), QByteArray::number(luna), QByteArray::number(anul), textBani(salnet),
                  textBani(tarifar), textBani(salbaza), textBani(salbrut), textBani(salnet)});
}

QString Intreg(Currency c) { return c.Round(0).ToString(0); }

namespace {

TQRLabel* capStat(TQRBand* banda, const QString& nume, const QString& text, double x, double y, double w, double h,
                  double puncte)
{
    TQRLabel* l = TextRaport(banda, nume, text, x, y, puncte, true);
    l->AutoSize = false;
    l->WordWrap = true;
    l->Width = w;
    l->Height = h;
    l->Alignment = taCenter;
    l->Frame.SetAll(true);
    return l;
}

// The first line keeps the bare name and the others get their index: "ore", "ore_1", "ore_2".
QString numeLinie(const ColoanaStat& c, int k) { return k == 0 ? c.nume : c.nume + QStringLiteral("_%1").arg(k); }

}  // namespace

ColoanaStat ColoanaCuSume(const QString& grup, const QString& cap, const QStringList& linii, double latime,
                          const QString& nume)
{
    QStringList totaluri;
    // One sum per line at the same index, so TotaluriStat prints each total in the place its line
    // has in the detail: "orelucrate" gives "SUM(orelucrate)".
    for (const QString& l : linii)
        totaluri << QStringLiteral("SUM(") + l + u')';
    return {grup, cap, linii, totaluri, latime, nume};
}

void CapeteStat(TQRBand* banda, const std::vector<ColoanaStat>& coloane, double stanga, double sus, double inaltimeGrup,
                double puncte)
{
    // For widths 20, 15 and 15 starting at 10, the last two in one group, the headings start at
    // 10, 30 and 45. The group's heading starts at 30 and is 30 wide, and x ends at 60.
    double x = stanga;
    for (size_t i = 0; i < coloane.size();) {
        const ColoanaStat& c = coloane[i];
        // A column without a group has one heading over the full height, taking the group line
        // too.
        if (c.grup.isEmpty()) {
            capStat(banda, QStringLiteral("cap_") + c.nume, c.cap, x, sus, c.latime, banda->Height - sus, puncte);
            x += c.latime;
            ++i;
            continue;
        }
        // The group's heading over its columns, theirs under it.
        double w = 0;
        size_t j = i;
        // Only neighbours are compared, so the same group text met again after another column
        // starts a second heading. The first pass always matches itself, so j ends beyond i and
        // the outer loop advances.
        for (; j < coloane.size() && coloane[j].grup == c.grup; ++j) {
            capStat(banda, QStringLiteral("cap_") + coloane[j].nume, coloane[j].cap, x + w, sus + inaltimeGrup,
                    coloane[j].latime, banda->Height - sus - inaltimeGrup, puncte);
            w += coloane[j].latime;
        }
        // Drawn after its columns because its width is their sum; it is named after the group's
        // first column.
        capStat(banda, QStringLiteral("grup_") + c.nume, c.grup, x, sus, w, inaltimeGrup, puncte);
        x += w;
        i = j;
    }
}

void CapeteStatNumerotate(TQRBand* banda, const std::vector<ColoanaStat>& coloane, const QString& nume,
                          const QString& text, double latimeNr, double sus, double inaltimeGrup, double puncte)
{
    TQRLabel* nr = TextRaport(banda, nume, text, 0, sus, puncte, true);
    nr->AutoSize = false;
    nr->Width = latimeNr;
    nr->Height = banda->Height - sus;
    nr->Frame.SetAll(true);
    // The columns start where the number box ends, so the detail and total cells need latimeNr as
    // their left offset as well.
    CapeteStat(banda, coloane, latimeNr, sus, inaltimeGrup, puncte);
}

void DetaliuStat(TQRBand* banda, const std::vector<ColoanaStat>& coloane, double stanga, double rand, double puncte)
{
    double x = stanga;
    for (const ColoanaStat& c : coloane) {
        for (int k = 0; k < c.linii.size(); ++k)
            if (!c.linii[k].isEmpty())
                ValoareRaport(banda, numeLinie(c, k), c.linii[k], x + 0.5, 0.5 + rand * k, c.latime - 1, c.aliniere,
                              puncte);
        x += c.latime;
    }
}

void TotaluriStat(TQRBand* banda, const std::vector<ColoanaStat>& coloane, double stanga, double sus, double rand,
                  double puncte, const QString& prefix)
{
    double x = stanga;
    for (const ColoanaStat& c : coloane) {
        // Totals are right-aligned whatever the column's own alignment. The prefix keeps their
        // names apart from those of the detail cells and of other footers using the same columns.
        for (int k = 0; k < c.totaluri.size(); ++k)
            if (!c.totaluri[k].isEmpty())
                ValoareRaport(banda, prefix + numeLinie(c, k), c.totaluri[k], x + 0.5, sus + rand * k, c.latime - 1,
                              taRightJustify, puncte);
        // The width is added even for a column without totals, which keeps the later sums under
        // their own columns.
        x += c.latime;
    }
}

}  // namespace personnel
