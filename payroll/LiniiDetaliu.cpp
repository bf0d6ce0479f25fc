#include "payroll/LiniiDetaliu.h"

#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QHash>

namespace {

Currency Valoare(const TDataSet& rand, const QString& coloana, const QString& sufix)
{
    return rand.FieldByName(coloana + sufix).AsCurrency();
}

// The rows of a query opened with its parameters, by kind.
QHash<int, LinieDetaliu> CitesteLinii(TZQuery* q)
{
    QHash<int, LinieDetaliu> linii;
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        LinieDetaliu l;
        l.id = q->FieldByName(QStringLiteral("id")).AsInteger();
        l.gasit = true;
        l.procent = q->FieldByName(QStringLiteral("procent")).AsCurrency();
        if (TField* f = q->FindField(QStringLiteral("modcalcul")))
            l.modcalcul = f->AsInteger();
        if (TField* f = q->FindField(QStringLiteral("nrore")))
            l.nrore = f->AsInteger();
        l.sumastat = q->FieldByName(QStringLiteral("sumastat")).AsCurrency();
        linii.insert(l.id, l);
    }
    q->Close();
    return linii;
}

// The catalogue's kinds in its order, each with the person's line; the
// catalogue stays on the row it was on.
std::vector<LinieDetaliu> PeCatalog(TZTable* catalog, const QHash<int, LinieDetaliu>& linii)
{
    std::vector<LinieDetaliu> rezultat;
    const TBookmark aici = catalog->GetBookmark();
    catalog->DisableControls();
    for (catalog->First(); !catalog->Eof(); catalog->Next()) {
        const int id = catalog->FieldByName(QStringLiteral("id")).AsInteger();
        LinieDetaliu l = linii.value(id);
        l.id = id;
        l.denumire = catalog->FieldByName(QStringLiteral("denumire")).AsString();
        if (TField* f = catalog->FindField(QStringLiteral("edesindicat")))
            l.edesindicat = f->AsBoolean();
        rezultat.push_back(l);
    }
    if (catalog->BookmarkValid(aici))
        catalog->GotoBookmark(aici);
    catalog->EnableControls();
    return rezultat;
}

QString Lei(const Currency& c) { return QString::number(c.Round(0).WholePart()); }

}  // namespace

CerereSporuri CerereSporuriStat(const TDataSet& rand, const QString& sufix)
{
    CerereSporuri c;
    c.idpers = rand.FieldByName(QStringLiteral("idpers") + sufix).AsInteger();
    c.orepezi = Valoare(rand, QStringLiteral("orepezi"), sufix);
    // The hours: orepezi x the paid free days, cut to whole hours, and the
    // hours worked.
    c.orelucrate = int((c.orepezi * Currency(rand.FieldByName(QStringLiteral("zlp") + sufix).AsInteger())).WholePart()) +
                   rand.FieldByName(QStringLiteral("orelucrate") + sufix).AsInteger();
    c.tarifar = Valoare(rand, QStringLiteral("tarifarut"), sufix);
    c.tipcadru = Valoare(rand, QStringLiteral("baza2009"), sufix);
    c.sumaacord = Valoare(rand, QStringLiteral("sumaacord"), sufix);
    return c;
}

CerereRetineri CerereRetineriStat(const TDataSet& rand, const QString& sufix)
{
    CerereRetineri c;
    auto v = [&](const char* coloana) { return Valoare(rand, QString::fromLatin1(coloana), sufix); };
    c.idpers = rand.FieldByName(QStringLiteral("idpers") + sufix).AsInteger();
    c.tarifar = v("tarifarut");
    c.net = v("salnet") - v("avans") - v("avansco") - v("primaneta") - v("sumacercetareacordata") -
            v("sumacursuriacordata") - v("stimulente_nete") - v("primavacantaacordata") - v("salariul13net");
    c.salbaza = v("salbaza");
    c.salbrut = rand.FieldByName(QStringLiteral("cs_st") + sufix).AsBoolean() ? v("salbrut") : v("salbrut") + v("suma_st");
    c.salnet = v("salnet");
    return c;
}

std::vector<LinieDetaliu> SporuriPersoana(const CerereSporuri& c)
{
    TZQuery* q = extra_dm->qSporuri;
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetAsInteger(c.idpers);
    q->ParamByName(QStringLiteral("orelucrate")).SetAsInteger(c.orelucrate);
    q->ParamByName(QStringLiteral("orepezi")).SetAsCurrency(c.orepezi);
    q->ParamByName(QStringLiteral("tarifar")).SetAsCurrency(c.tarifar);
    q->ParamByName(QStringLiteral("tipcadru")).SetAsCurrency(c.tipcadru);
    q->ParamByName(QStringLiteral("sumaacord")).SetAsCurrency(c.sumaacord);
    return PeCatalog(dm->tSporuri, CitesteLinii(q));
}

std::vector<LinieDetaliu> RetineriPersoana(const CerereRetineri& c)
{
    TZQuery* q = extra_dm->qRetineri;
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetAsInteger(c.idpers);
    q->ParamByName(QStringLiteral("net")).SetAsCurrency(c.net);
    q->ParamByName(QStringLiteral("tarifar")).SetAsCurrency(c.tarifar);
    q->ParamByName(QStringLiteral("salbaza")).SetAsCurrency(c.salbaza);
    q->ParamByName(QStringLiteral("salbrut")).SetAsCurrency(c.salbrut);
    q->ParamByName(QStringLiteral("salnet")).SetAsCurrency(c.salnet);
    return PeCatalog(dm->tRetineri, CitesteLinii(q));
}

QString TextProcent(const Currency& procent)
{
    QString t = procent.ToString();
    t.replace(u'.', FormatSettings.DecimalSeparator);
    return t;
}

QString TextSpor(const LinieDetaliu& l)
{
    if (!l.gasit)
        return l.denumire;
    if (l.procent.Round(0).WholePart() == 0)
        return l.denumire + QStringLiteral("  ") + Lei(l.sumastat);
    return l.denumire + QStringLiteral(" (") + TextProcent(l.procent) + u'%' +
           (l.modcalcul == 1 ? QStringLiteral(" pt. %1 ore").arg(l.nrore) : QString()) + QStringLiteral(")  ") +
           Lei(l.sumastat);
}

QString TextRetinere(const LinieDetaliu& l)
{
    if (!l.gasit)
        return l.denumire;
    if (l.procent.Round(0).WholePart() == 0)
        return l.denumire + QStringLiteral("  ") + Lei(l.sumastat);
    return l.denumire + QStringLiteral(" (") + Lei(l.procent) + QStringLiteral("%)  ") + Lei(l.sumastat);
}
