/*
 * Turns an employee's payroll row into printed allowance and deduction lines, and places such
 * lines on a report band. A row passes through RandLiniiStat into a RandLinii; Sporuri and
 * Retineri then take the values either from the hashes that PregatesteRanduri filled for a whole
 * data set, or from a query run for that row alone, and liniiPeCatalog matches them to the
 * catalogue. CitesteCataloage has to run first: an empty catalogue gives no lines, and a later
 * call clears the prepared rows. GrilaLinii shares no state with this; it takes finished lines and
 * keeps its own labels.
 */
#include "payroll/LiniiDetaliu.h"

#include "payroll/Interogari.h"
#include "platform/core/SysUtils.h"
#include "platform/db/ZTable.h"
#include "platform/report/QuickRep.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QHash>
#include <functional>

namespace payroll {

namespace {

// Whole lei of a column. The calculation returns whole amounts; a fraction,
// should one come, is rounded rather than stopping the statement.
qint64 lei(const TDataSet& r, const char* coloana)
{
    // Rounded before the whole part is taken, as WholePart alone would drop the fraction: 149.8
    // gives 150, not 149.
    return r.FieldByName(QString::fromLatin1(coloana)).AsCurrency().Round(0).WholePart();
}

// Keeps the fraction, unlike lei: 7.5 hours a day must stay 7.5 until it has been multiplied by
// the days.
Currency valoare(const TDataSet& r, const char* coloana)
{
    return r.FieldByName(QString::fromLatin1(coloana)).AsCurrency();
}

// The percent in its shortest form, with the program's decimal separator.
QString procentText(const Currency& procent)
{
    QString t = procent.ToString();
    // For printing only: 7.5 becomes 7,5 where the separator is a comma. The amounts that
    // PregatesteRanduri joins into arrays skip this step, because a comma there would split one
    // value into two.
    t.replace(u'.', FormatSettings.DecimalSeparator);
    return t;
}

using RandFunctie = LiniiDetaliu::RandFunctie;
using RanduriPeFel = LiniiDetaliu::RanduriPeFel;

// cuOre is true for allowance rows. For deductions modcalcul and nrore are not asked for and stay
// 0, so their query need not have those columns.
RandFunctie randFunctie(TDataSet& q, bool cuOre)
{
    RandFunctie r;
    r.procent = q.FieldByName(QStringLiteral("procent")).AsCurrency();
    if (cuOre) {
        r.modcalcul = q.FieldByName(QStringLiteral("modcalcul")).AsInteger();
        r.nrore = q.FieldByName(QStringLiteral("nrore")).AsCurrency();
    }
    r.sumastat = q.FieldByName(QStringLiteral("sumastat")).AsCurrency().Round(0).WholePart();
    return r;
}

// The rows of an open query by kind id.
RanduriPeFel randuriPeFel(TDataSet& q, bool cuOre)
{
    RanduriPeFel rez;
    // The hash holds one row per id, so a repeated id keeps the later row. The query's order is
    // lost here; liniiPeCatalog takes the order from the catalogue.
    for (q.First(); !q.Eof(); q.Next())
        rez.insert(q.FieldByName(QStringLiteral("id")).AsInteger(), randFunctie(q, cuOre));
    return rez;
}

// Arrays of values bound as text ("{1,2,3}").
QString tablou(const QStringList& valori) { return u'{' + valori.join(u',') + u'}'; }

// One line per kind of the catalogue that the person has this month, in the
// catalogue's order; the kinds he lacks get none.
std::vector<LinieDetaliu> liniiPeCatalog(const std::vector<FelDetaliu>& catalog, const QHash<int, RandFunctie>& randuri,
                                         const std::function<QString(const FelDetaliu&, const RandFunctie&)>& text)
{
    std::vector<LinieDetaliu> linii;
    // Walking the catalogue instead of the rows sets the order and also filters: a row whose kind
    // is not in the catalogue is dropped. With the Lichidare catalogue this keeps out kinds marked
    // dinavans, whatever rows the query returned. For a catalogue of 4, 2, 9 and rows for 2 and 4,
    // the lines are 4, then 2.
    for (const FelDetaliu& f : catalog) {
        auto it = randuri.constFind(f.id);
        if (it != randuri.constEnd())
            linii.push_back({text(f, *it)});
    }
    return linii;
}

}  // namespace

RandLinii RandLiniiStat(const TDataSet& r)
{
    RandLinii l;
    l.idpers = r.FieldByName(QStringLiteral("idpers")).AsInteger();
    // Must be set before orelucrate, which multiplies by it. With 7.5 hours a day, a zlp of 3 and
    // 100 hours worked, the sum is 122.5 and the fraction is cut, giving 122.
    l.orepezi = valoare(r, "orepezi");
    // The hours the allowances pay for: the paid free days at the day's
    // hours, then the hours worked.
    l.orelucrate = (l.orepezi * Currency(lei(r, "zlp")) + Currency(lei(r, "orelucrate"))).WholePart();
    l.tarifar = lei(r, "tarifarut");
    l.baza2009 = valoare(r, "baza2009");
    l.sumaacord = valoare(r, "sumaacord");
    // Each part is rounded to whole lei before it is subtracted, so the result is whole too. A
    // salnet of 2000 with an avans of 500 and a primaneta of 100 gives 1400.
    l.net = lei(r, "salnet") - lei(r, "avans") - lei(r, "avansco") - lei(r, "primaneta") -
            lei(r, "sumacercetareacordata") - lei(r, "sumacursuriacordata") - lei(r, "stimulente_nete") -
            lei(r, "primavacantaacordata") - lei(r, "salariul13net");
    l.salbaza = lei(r, "salbaza");
    // suma_st is added only while cs_st is false: 3000 with a suma_st of 400 gives 3400, but stays
    // 3000 when cs_st is true.
    l.salbrut = lei(r, "salbrut") + (r.FieldByName(QStringLiteral("cs_st")).AsBoolean() ? 0 : lei(r, "suma_st"));
    l.salnet = lei(r, "salnet");
    return l;
}

QString TextSpor(const QString& denumire, const Currency& procent, int modcalcul, const Currency& nrore,
                 qint64 sumastat)
{
    // Only the whole part is tested, so a percent below one prints like no percent at all;
    // TextRetinere applies the same test.
    if (procent.WholePart() == 0)
        return denumire + QStringLiteral("  ") + QString::number(sumastat);
    QString t = denumire + QStringLiteral(" (") + procentText(procent) + u'%';
    if (modcalcul == 1)
        t += QStringLiteral(" pt. ") + procentText(nrore) + QStringLiteral(" ore");
    return t + QStringLiteral(")  ") + QString::number(sumastat);
}

QString TextRetinere(const QString& denumire, const Currency& procent, qint64 sumastat)
{
    if (procent.WholePart() == 0)
        return denumire + QStringLiteral("  ") + QString::number(sumastat);
    // The percent is cut, not rounded: 10.75 prints as 10%.
    return denumire + QStringLiteral(" (") + QString::number(procent.WholePart()) + QStringLiteral("%)  ") +
           QString::number(sumastat);
}

void LiniiDetaliu::CitesteCataloage()
{
    // Read apart from the shared tables, so that no cursor of theirs moves
    // (their scroll events refresh the screens showing them).
    const auto citeste = [](const QString& sql) {
        std::vector<FelDetaliu> rez;
        TZQuery q(nullptr, QStringLiteral("qCatalog"));
        q.Connection = dm->db;
        q.SQL.SetText(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            rez.push_back({q.FieldByName(QStringLiteral("id")).AsInteger(),
                           q.FieldByName(QStringLiteral("denumire")).AsString()});
        q.Close();
        return rez;
    };
    // Prepared rows go together with the old catalogues, so a new report cannot pick up values of
    // the previous one stored under the same row numbers.
    sporuriPregatite_.clear();
    retineriPregatite_.clear();
    const QString& p = dm->PrefixSchema;
    // The id after the name gives two kinds with the same name a fixed order between runs.
    sporuri_ = citeste(QStringLiteral("select id, denumire from %1sporuri order by denumire, id").arg(p));
    if (catalog_ == CatalogRetineri::Lichidare)
        retineri_ = citeste(
            QStringLiteral("select id, denumire from %1retineri as re where re.dinavans = 'f' order by re.prioritate, re.id")
                .arg(p));
    else
        retineri_ = citeste(QStringLiteral("select id, denumire from %1retineri order by id").arg(p));
}

std::vector<LinieDetaliu> LiniiDetaliu::Sporuri(const RandLinii& r, int recNo) const
{
    return Sporuri(
        r,
        [](const FelDetaliu& f, const Currency& procent, int modcalcul, const Currency& nrore, qint64 sumastat) {
            return TextSpor(f.denumire, procent, modcalcul, nrore, sumastat);
        },
        recNo);
}

std::vector<LinieDetaliu> LiniiDetaliu::Sporuri(const RandLinii& r, const TextSporFn& text, int recNo) const
{
    // When recNo is among the prepared rows, r is not read at all, so the number and r must come
    // from the same row of the same data set. Any number not prepared, such as the default 0, goes
    // to CitesteSporuri.
    const auto pregatite = sporuriPregatite_.constFind(recNo);
    const RanduriPeFel randuri = pregatite != sporuriPregatite_.constEnd() ? *pregatite : CitesteSporuri(r);
    return liniiPeCatalog(sporuri_, randuri, [&text](const FelDetaliu& f, const RandFunctie& r) {
        return text(f, r.procent, r.modcalcul, r.nrore, r.sumastat);
    });
}

LiniiDetaliu::RanduriPeFel LiniiDetaliu::CitesteSporuri(const RandLinii& r) const
{
    TZQuery* q = extra_dm->qSporuri;
    RanduriPeFel randuri;
    // Common to both modes; each binds what is particular to it before the call. The rows are
    // copied into randuri while the query is open, so they outlive its closing by inchide.
    const auto citeste = [&] {
        q->ParamByName(QStringLiteral("idpers")).SetAsInteger(r.idpers);
        q->ParamByName(QStringLiteral("orelucrate")).SetAsLargeInt(r.orelucrate);
        q->ParamByName(QStringLiteral("orepezi")).SetAsCurrency(r.orepezi);
        q->ParamByName(QStringLiteral("tarifar")).SetAsLargeInt(r.tarifar);
        q->ParamByName(QStringLiteral("tipcadru")).SetAsCurrency(r.baza2009);
        q->Open();
        InchideLaFinal inchide(q);
        randuri = randuriPeFel(*q, true);
    };
    if (Diferenta) {
        // The shared query has this text only inside the block. Parameters are bound after the
        // text is changed, since they are looked up by name in the text then in place. sumaacord
        // is not in this text and is bound only in the other branch.
        TextImprumutat text(q, QStringLiteral("select * from %1calcul_sporuri_diferenta(:idpers,:luna_curenta,:anul_curent,"
                                              ":orelucrate,:orepezi,:tarifar,:tipcadru,:schema)")
                                   .arg(dm->PrefixSchema));
        q->ParamByName(QStringLiteral("luna_curenta")).SetAsInteger(dm->LunaCurenta);
        q->ParamByName(QStringLiteral("anul_curent")).SetAsInteger(dm->AnulCurent);
        q->ParamByName(QStringLiteral("schema")).SetAsString(SchemaDiferenta);
        citeste();
    } else {
        q->ParamByName(QStringLiteral("sumaacord")).SetAsCurrency(r.sumaacord);
        citeste();
    }
    return randuri;
}

std::vector<LinieDetaliu> LiniiDetaliu::Retineri(const RandLinii& r, int recNo) const
{
    if (Diferenta)
        return {};
    const auto pregatite = retineriPregatite_.constFind(recNo);
    const RanduriPeFel randuri = pregatite != retineriPregatite_.constEnd() ? *pregatite : CitesteRetineri(r);
    return liniiPeCatalog(retineri_, randuri, [](const FelDetaliu& f, const RandFunctie& r) {
        return TextRetinere(f.denumire, r.procent, r.sumastat);
    });
}

// Runs the shared query with its own text, so it suits normal mode only; Retineri returns before
// reaching it in difference mode. The hash is built before inchide closes the query.
LiniiDetaliu::RanduriPeFel LiniiDetaliu::CitesteRetineri(const RandLinii& r) const
{
    TZQuery* q = extra_dm->qRetineri;
    q->ParamByName(QStringLiteral("idpers")).SetAsInteger(r.idpers);
    q->ParamByName(QStringLiteral("net")).SetAsLargeInt(r.net);
    q->ParamByName(QStringLiteral("tarifar")).SetAsLargeInt(r.tarifar);
    q->ParamByName(QStringLiteral("salbaza")).SetAsLargeInt(r.salbaza);
    q->ParamByName(QStringLiteral("salbrut")).SetAsLargeInt(r.salbrut);
    q->ParamByName(QStringLiteral("salnet")).SetAsLargeInt(r.salnet);
    q->Open();
    InchideLaFinal inchide(q);
    return randuriPeFel(*q, false);
}

void LiniiDetaliu::PregatesteRanduri(TDataSet& randuri)
{
    // Cleared ahead of the early return, so a closed or empty data set leaves nothing prepared and
    // later calls value each row alone.
    sporuriPregatite_.clear();
    retineriPregatite_.clear();
    if (!randuri.Active() || randuri.IsEmpty())
        return;
    QStringList nr, idpers, ore, orepezi, tarifar, baza, acord, net, salbaza, salbrut, salnet;
    const int loc = randuri.RecNo();
    for (randuri.First(); !randuri.Eof(); randuri.Next()) {
        const RandLinii r = RandLiniiStat(randuri);
        // The lists run in parallel: the same position in each belongs to the same row, and a
        // value left out of one would shift the rest onto other employees. nr carries RecNo
        // through the statement, so the results find their row in whatever order they come.
        nr << QString::number(randuri.RecNo());
        idpers << QString::number(r.idpers);
        ore << QString::number(r.orelucrate);
        orepezi << r.orepezi.ToString();
        tarifar << QString::number(r.tarifar);
        baza << r.baza2009.ToString();
        acord << r.sumaacord.ToString();
        net << QString::number(r.net);
        salbaza << QString::number(r.salbaza);
        salbrut << QString::number(r.salbrut);
        salnet << QString::number(r.salnet);
    }
    randuri.SetRecNo(loc);

    TZQuery q(nullptr, QStringLiteral("qLiniiRanduri"));
    q.Connection = dm->db;
    const QString& p = dm->PrefixSchema;
    // The allowances: calcul_sporuri (or its difference) of each row, with
    // the row's own values.
    const QString functie = Diferenta ? QStringLiteral("calcul_sporuri_diferenta(c.idpers, :luna, :anul, c.ore, "
                                                       "c.orepezi, c.tarifar, c.baza, :schema)")
                                      : QStringLiteral("calcul_sporuri(c.idpers, :luna, :anul, c.ore, c.orepezi, "
                                                       "c.tarifar, c.baza, c.acord)");
    // unnest reads the arrays side by side: nr {1,2} with idpers {17,42} gives (1,17) and (2,42),
    // and the function is called once for each. Since nr is the key and not idpers, a person
    // printed on two rows keeps two sets of lines.
    q.SQL.SetText(QStringLiteral("select c.nr, s.* from unnest(cast(:nr as integer[]), cast(:idpers as integer[]), "
                                 "cast(:ore as numeric[]), cast(:orepezi as numeric[]), cast(:tarifar as numeric[]), "
                                 "cast(:baza as numeric[]), cast(:acord as numeric[])) as c(nr, idpers, ore, orepezi, "
                                 "tarifar, baza, acord) cross join lateral %1%2 as s")
                      .arg(p, functie));
    const auto lega = [&](const char* nume, const QStringList& valori) {
        q.ParamByName(QString::fromLatin1(nume)).SetAsString(tablou(valori));
    };
    lega("nr", nr);
    lega("idpers", idpers);
    lega("ore", ore);
    lega("orepezi", orepezi);
    lega("tarifar", tarifar);
    lega("baza", baza);
    if (Diferenta)
        q.ParamByName(QStringLiteral("schema")).SetAsString(SchemaDiferenta);
    else
        lega("acord", acord);
    q.ParamByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    q.ParamByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    QHash<int, RanduriPeFel> sporuri;
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        sporuri[q.FieldByName(QStringLiteral("nr")).AsInteger()].insert(q.FieldByName(QStringLiteral("id")).AsInteger(),
                                                                         randFunctie(q, true));
    q.Close();

    QHash<int, RanduriPeFel> retineri;
    if (!Diferenta) {
        q.SQL.SetText(QStringLiteral("select c.nr, r.* from unnest(cast(:nr as integer[]), cast(:idpers as integer[]), "
                                     "cast(:net as numeric[]), cast(:tarifar as numeric[]), cast(:salbaza as "
                                     "numeric[]), cast(:salbrut as numeric[]), cast(:salnet as numeric[])) as c(nr, "
                                     "idpers, net, tarifar, salbaza, salbrut, salnet) cross join lateral "
                                     "%1calcul_retineri(c.idpers, :luna, :anul, c.net, c.tarifar, c.salbaza, c.salbrut, "
                                     "c.salnet, 0, true, false) as r")
                          .arg(p));
        lega("nr", nr);
        lega("idpers", idpers);
        lega("net", net);
        lega("tarifar", tarifar);
        lega("salbaza", salbaza);
        lega("salbrut", salbrut);
        lega("salnet", salnet);
        q.ParamByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
        q.ParamByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            retineri[q.FieldByName(QStringLiteral("nr")).AsInteger()].insert(
                q.FieldByName(QStringLiteral("id")).AsInteger(), randFunctie(q, false));
        q.Close();
    }
    // A row without lines has them prepared too: none.
    for (const QString& n : nr) {
        // A row for which the function returned nothing is missing from the result. value() then
        // gives an empty hash, and storing it lets the later lookup succeed; without it, Sporuri
        // and Retineri would query again for each such row.
        sporuriPregatite_.insert(n.toInt(), sporuri.value(n.toInt()));
        retineriPregatite_.insert(n.toInt(), retineri.value(n.toInt()));
    }
}

// ---- the labels ----

GrilaLinii::GrilaLinii(TQRBand* banda, const QString& prefix, int primul, int proiectate,
                       const QString& prefixPeste, double stanga, double sus, double latime, double pas,
                       double puncte, int coloane)
    : banda_(banda)
    , prefixPeste_(prefixPeste)
    , stanga_(stanga)
    , sus_(sus)
    , latime_(latime)
    , pas_(pas)
    , puncte_(puncte)
    , coloane_(coloane)
{
    // Done in the body because Adauga reads the members set above. With primul 5 and proiectate 3
    // the names end in 5, 6 and 7.
    for (int k = 0; k < proiectate; ++k)
        Adauga(prefix + QString::number(primul + k));
}

TQRLabel* GrilaLinii::Adauga(const QString& nume)
{
    const int k = int(etichete_.size());
    auto* l = new TQRLabel(banda_, nume);
    l->AutoSize = false;
    l->WordWrap = false;
    l->Alignment = taRightJustify;
    l->Font = QFont(QStringLiteral("Arial"));
    l->Font.setPointSizeF(puncte_);
    // k is the new label's index from 0, running across and then down. With 3 columns, k = 4 falls
    // in the second column of the second line. The width stops 1 mm short of the column, which
    // keeps right-aligned texts apart.
    l->Left = stanga_ + (k % coloane_) * latime_;
    l->Top = sus_ + (k / coloane_) * pas_;
    l->Width = latime_ - 1;
    l->Height = pas_;
    etichete_.push_back(l);
    return l;
}

void GrilaLinii::Umple(const std::vector<LinieDetaliu>& linii)
{
    // The number is taken before the label is added, so after 12 labels comes prefixPeste_ + 13.
    // Added labels stay for later calls: the grid grows to the longest list and does not shrink.
    while (etichete_.size() < linii.size())
        Adauga(prefixPeste_ + QString::number(etichete_.size() + 1));
    for (size_t k = 0; k < etichete_.size(); ++k) {
        TQRLabel* l = etichete_[k];
        if (k < linii.size()) {
            l->Caption = linii[k].Text;
            // Filling a label also shows it, so ArataPrimele has to follow Umple if it is to hide
            // a filled one. A label left over loses its text but keeps its visibility.
            l->Visible = true;
        } else {
            l->Caption.clear();
        }
    }
}

void GrilaLinii::Goleste()
{
    for (TQRLabel* l : etichete_)
        l->Caption.clear();
}

void GrilaLinii::ArataPrimele(int k)
{
    // A k of 0 or less hides them all; a k beyond the count shows them all and adds none.
    for (size_t i = 0; i < etichete_.size(); ++i)
        etichete_[i]->Visible = int(i) < k;
}

double GrilaLinii::Jos(int n) const
{
    // No lines still take the height of one. With 3 columns, n from 0 to 3 gives one line and 4
    // gives two: for sus 10 and pas 4, Jos(4) is 18.
    const int randuri = n <= 0 ? 1 : (n - 1) / coloane_ + 1;
    return sus_ + randuri * pas_;
}

}  // namespace payroll
