/*
 * Works out the mid-month advance of a person and stores its card part. AvansDinOre gives the
 * amount and ends in RotunjesteLa10, and the day counts come from the parametri row of the current
 * month. ScrieCardAvans and OrdonareAvans take the month, the schema and the sort setting from dm,
 * so these have to be set before the calls.
 */
#include "payitems/Avans.h"

#include "payitems/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/Functii.h"
#include "shell/udm.h"

namespace payitems {

// 125 becomes 130 and -125 becomes -120: the 4 in place of 5 for negative sums sends a final 5
// upwards on both sides.
qint64 RotunjesteLa10(qint64 suma)
{
    // Halves up for either sign, as the whole-leu rounding does.
    const qint64 r = suma >= 0 ? (suma + 5) / 10 : -((-suma + 4) / 10);
    return r * 10;
}

std::optional<qint64> AvansDinOre(qint64 tarifar, Currency procent, int oreavans, int orepezi, int zl, int zileavans)
{
    // An orepezi of 0 also ends here, since oreavans >= 0 then holds; below, d is therefore 0 only
    // when zileavans is 0.
    if (zl == 0 || oreavans <= 0 || qint64(oreavans) >= qint64(orepezi) * zl)
        return std::nullopt;
    // Exact: tarifar × procent / 100 × oreavans / (orepezi × zileavans),
    // the fraction dropped, in ten-thousandths of the percentage.
    const qint64 d = qint64(orepezi) * zileavans;
    const qint64 p = procent.Raw();
    qint64 avans;
    // Multiplying before the one division loses no fraction on the way: 1999 at 40 % for 77 of 8 ×
    // 10 hours is 769.6, cut to 769, then rounded to 770.
    if (d != 0)
        avans = tarifar * p * oreavans / (100 * Currency::Scale * d);
    else
        avans = tarifar * p / (100 * Currency::Scale);
    return RotunjesteLa10(avans);
}

int ZileLucratoareAvans()
{
    return LaParametriiLunii() ? dm->tParametrii->FieldByName(QStringLiteral("zilelucratoare")).AsInteger() : 21;
}

int ZileAvans()
{
    return LaParametriiLunii() ? dm->tParametrii->FieldByName(QStringLiteral("zileavans")).AsInteger() : 0;
}

int ScrieCardAvans(int idpers, qint64 cardavans)
{
    const QString p = dm->PrefixSchema;
    TransactionGuard tranzactie(*dm->db);
    // PostgreSQL sorts false before true, so rows with an idbanca come first: of the ids 5 (no
    // bank), 8 and 9, row 8 takes the amount and the others 0.
    const int scrise = dm->db->Exec(
        QStringLiteral("with ordonate as (select id, row_number() over (order by (idbanca is null), id) as nr "
                       "from %1conturilabanci where idpers = $1 and luna = $2 and anul = $3) "
                       "update %1conturilabanci c set sumaavans = case when o.nr = 1 then $4::numeric else 0 end "
                       "from ordonate o where c.id = o.id")
            .arg(p),
        {idpers, dm->LunaCurenta, dm->AnulCurent, QString::number(cardavans)});
    tranzactie.Commit();
    return scrise;
}

void OrdonareAvans(TZQuery* q)
{
    // The query is left closed, so the caller opens it after the new order is in its text.
    const bool activa = q->Active();
    if (activa)
        q->Close();
    if (dm->SortareListe != 0)
        q->SQL.SetText(InlocuiesteText(q->SQL.Text(), QStringLiteral("p.nume"), QStringLiteral("p.ordine"), true));
    else
        q->SQL.SetText(InlocuiesteText(q->SQL.Text(), QStringLiteral("p.ordine"), QStringLiteral("p.nume"), true));
}

}  // namespace payitems
