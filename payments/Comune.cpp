/*
 * Gives the transfer and accounting screens their common lookups: the month's pay type, combo
 * contents, totals of agreements and deductions, and the note preview. The functions take month,
 * year and schema prefix from the shared data module dm. Most of them borrow its work queries
 * qManevra and qManevra2, putting in their own text for a scope, so a caller should not expect its
 * own rows there to survive a call.
 */
#include "payments/Comune.h"

#include "payments/FisiereBanca.h"
#include "payments/quNoteContabile.h"
#include "components/uQuenorPreview.h"
#include "platform/core/Application.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QComboBox>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace payments {




int TipSalarizare()
{
    return LaParametriiLunii() ? dm->tParametrii->FieldByName(QStringLiteral("tipsalarizare")).AsInteger() : 0;
}


// The dot is replaced along with ":s", so the prefix has to bring its own separator. The copy is
// needed because replace changes the string in place.
QString CuSchema(const QString& sql) { return QString(sql).replace(QStringLiteral(":s."), dm->PrefixSchema); }

void ProceseazaMesaje() { TApplication::ProcessMessages(); }

void UmpleCombo(QComboBox* c, const QString& text)
{
    // Remembered before clear() discards it. The choice is restored by id, not by position, and
    // only if the new rows still hold that id.
    const int ales = c->currentData().toInt();
    c->clear();
    TZQuery* q = dm->qManevra;
    // A public catalogue has no company schema to put in.
    TextTemporar t(q, text.contains(QLatin1String("%1")) ? text.arg(dm->PrefixSchema) : text);
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        c->addItem(q->FieldByName(QStringLiteral("denumire")).AsString(), q->FieldByName(QStringLiteral("id")).AsInteger());
    const int i = c->findData(ales);
    if (i >= 0)
        c->setCurrentIndex(i);
}



Conventii TotaluriConventii()
{
    Conventii c;
    TZQuery* q = dm->qManevra;
    {
        // to_regprocedure yields null for an unknown function instead of an error, so a schema
        // without it ends with zeros. The block releases this text before the same query gets the
        // next one.
        TextTemporar t(q, QStringLiteral("select to_regprocedure(:f) is not null as are"));
        q->ParamByName(QStringLiteral("f")).SetValue(dm->PrefixSchema + QStringLiteral("calcul_stat_dda(integer,integer)"));
        q->Open();
        if (!q->FieldByName(QStringLiteral("are")).AsBoolean())
            return c;
    }
    TextTemporar t(q, QStringLiteral("select count(idpers) as numar, sum(somaj) as somaj, sum(cas) as cas, sum(cass) as "
                                     "cass, sum(impozit) as impozit from %1calcul_stat_dda(:luna, :anul)")
                          .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
    c.numar = q->FieldByName(QStringLiteral("numar")).AsInteger();
    c.somaj = q->FieldByName(QStringLiteral("somaj")).AsInteger();
    c.cas = q->FieldByName(QStringLiteral("cas")).AsInteger();
    c.cass = q->FieldByName(QStringLiteral("cass")).AsInteger();
    c.impozit = q->FieldByName(QStringLiteral("impozit")).AsInteger();
    return c;
}

long long TotalRetineriLunii()
{
    TZQuery* q = dm->qManevra2;
    TextTemporar t(q, QStringLiteral("select sum(sumastat) as s from %1calcul_total_retineri(:luna, :anul, -2, 0)")
                          .arg(dm->PrefixSchema));
    q->ParamByName(QStringLiteral("luna")).SetValue(dm->LunaCurenta);
    q->ParamByName(QStringLiteral("anul")).SetValue(dm->AnulCurent);
    q->Open();
    return q->FieldByName(QStringLiteral("s")).AsInteger();
}

void PrevizualizeazaNota(bool defalcata)
{
    TZQuery* q = defalcata ? extra_dm->qNoteContabileDefalcate : extra_dm->qNoteContabile;
    // Closing first makes the query run again, so the note does not show rows from an earlier
    // opening.
    q->Close();
    q->Open();
    TqrNoteContabile* r = NoteContabile();
    r->DataSet = q;
    r->qgr->Enabled = defalcata;
    Previzualizeaza(r);
    q->Close();
}

}  // namespace payments
