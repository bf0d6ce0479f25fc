/*
 * Gives a person's values for a whole catalogue rather than just the lines he has. The request's
 * fields go into a shared query, CitesteLinii turns its rows into a hash by kind, and PeCatalog
 * walks the catalogue and looks each kind up there. With kinds 1, 2 and 3 in the catalogue and one
 * line for kind 2, the result has three entries and gasit is true in the second alone.
 */
#include "payroll/ValoriLinii.h"

#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QHash>

namespace payroll {

namespace {

// The rows of a query opened with its parameters, by kind.
QHash<int, ValoareFel> CitesteLinii(TZQuery* q)
{
    QHash<int, ValoareFel> linii;
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        ValoareFel l;
        l.id = q->FieldByName(QStringLiteral("id")).AsInteger();
        l.gasit = true;
        l.procent = q->FieldByName(QStringLiteral("procent")).AsCurrency();
        l.sumastat = q->FieldByName(QStringLiteral("sumastat")).AsCurrency();
        // If two rows carry the same id, the later one replaces the earlier.
        linii.insert(l.id, l);
    }
    q->Close();
    return linii;
}

// The catalogue's kinds in its order, each with the person's line; the
// catalogue stays on the row it was on.
std::vector<ValoareFel> PeCatalog(TZTable* catalog, const QHash<int, ValoareFel>& linii)
{
    std::vector<ValoareFel> rezultat;
    const TBookmark aici = catalog->GetBookmark();
    catalog->DisableControls();
    for (catalog->First(); !catalog->Eof(); catalog->Next()) {
        const int id = catalog->FieldByName(QStringLiteral("id")).AsInteger();
        // A kind without a line gives a default entry with id 0 and gasit false, which is why the
        // id is set again from the catalogue. A line whose kind is not in the catalogue is
        // dropped.
        ValoareFel l = linii.value(id);
        l.id = id;
        l.denumire = catalog->FieldByName(QStringLiteral("denumire")).AsString();
        // Both catalogues pass through here; where the field does not exist the flag stays false.
        if (TField* f = catalog->FindField(QStringLiteral("edesindicat")))
            l.edesindicat = f->AsBoolean();
        rezultat.push_back(l);
    }
    // When the bookmark no longer holds, the catalogue is left at its end, where the loop stopped.
    if (catalog->BookmarkValid(aici))
        catalog->GotoBookmark(aici);
    catalog->EnableControls();
    return rezultat;
}

}  // namespace

std::vector<ValoareFel> ValoriSporuri(const CerereSporuri& c)
{
    TZQuery* q = extra_dm->qSporuri;
    // The query is shared, so it is closed before it gets new parameters; CitesteLinii opens it
    // with them.
    q->Close();
    q->ParamByName(QStringLiteral("idpers")).SetAsInteger(c.idpers);
    q->ParamByName(QStringLiteral("orelucrate")).SetAsInteger(c.orelucrate);
    q->ParamByName(QStringLiteral("orepezi")).SetAsCurrency(c.orepezi);
    q->ParamByName(QStringLiteral("tarifar")).SetAsCurrency(c.tarifar);
    q->ParamByName(QStringLiteral("tipcadru")).SetAsCurrency(c.tipcadru);
    q->ParamByName(QStringLiteral("sumaacord")).SetAsCurrency(c.sumaacord);
    return PeCatalog(dm->tSporuri, CitesteLinii(q));
}

std::vector<ValoareFel> ValoriRetineri(const CerereRetineri& c)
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
    // With a comma as the separator, 12.5 becomes 12,5.
    t.replace(u'.', FormatSettings.DecimalSeparator);
    return t;
}

}  // namespace payroll
