#include "payments/TransferCard.h"

#include "payments/Comune.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "shell/udm.h"

#include <QStringList>

namespace payments {

namespace {

// A whole number, a half to the even neighbour, as a numeric read as an
// integer.
QString Par(const QString& x)
{
    return QStringLiteral("(case when abs(%1 - trunc(%1)) = 0.5 then 2 * round(%1 / 2) else round(%1) end)").arg(x);
}

// Never below zero on a card: a pay left negative after deductions is no
// payment.
QString Pozitiv(const QString& x) { return QStringLiteral("greatest(%1, 0)").arg(x); }

// The rows a statement's RETURNING gave: the person, then one amount a
// column, each by the name the clerk ticked; those below zero, by person.
void SubZero(const TPgResult& r, const QStringList& feluri, QStringList& negative)
{
    for (int i = 0; i < PQntuples(r.get()); ++i)
        for (int k = 0; k < feluri.size(); ++k) {
            const QByteArray v(PQgetvalue(r.get(), i, k + 1));
            if (v.startsWith('-'))
                negative << QStringLiteral("%1 - %2: %3")
                                .arg(QString::fromUtf8(PQgetvalue(r.get(), i, 0)).trimmed(), feluri[k],
                                     QString::fromLatin1(v));
        }
}

}  // namespace

bool AreSalariul13()
{
    TZQuery* q = dm->qManevra;
    TextTemporar t(q, QStringLiteral("select to_regprocedure(:f) is not null as are"));
    q->ParamByName(QStringLiteral("f")).SetValue(dm->PrefixSchema +
                                                 QStringLiteral("calcul_stat_sal13(integer,integer,integer)"));
    q->Open();
    return q->FieldByName(QStringLiteral("are")).AsBoolean();
}

RezultatTransferCard TransferaPeCard(const FeluriCard& f, const QList<int>& sectii, bool stergeFaraBanca)
{
    TZConnection& db = *dm->db;
    const QVariantList lunar{dm->LunaCurenta, dm->AnulCurent, TablouIntregi(sectii)};
    TransactionGuard tr(db);
    // The month's card rows are taken in turn, so a second workstation's run
    // waits for this one and then writes the same amounts.
    db.Exec(CuSchema("select id from :s.conturilabanci where luna = $1 and anul = $2 order by id for update"),
            {dm->LunaCurenta, dm->AnulCurent});
    // Those of the sections whose accounts of the month all lack a bank
    // receive nothing: the clerk is told who they are.
    QStringList faraBanca;
    {
        const TPgResult r = db.ExecuteParams(
            CuSchema("select p.nume || ' ' || coalesce(p.prenume, '') from :s.personal p where p.idsectie = "
                     "any(cast($3 as integer[])) and exists (select 1 from :s.conturilabanci cb where cb.idpers = p.id "
                     "and cb.luna = $1 and cb.anul = $2) and not exists (select 1 from :s.conturilabanci cb join "
                     ":s.banci b on b.id = cb.idbanca where cb.idpers = p.id and cb.luna = $1 and cb.anul = $2) "
                     "order by p.nume, p.prenume, p.id"),
            {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent), TablouIntregi(sectii).toUtf8()});
        for (int i = 0; i < PQntuples(r.get()); ++i)
            faraBanca << QString::fromUtf8(PQgetvalue(r.get(), i, 0)).trimmed();
    }
    if (stergeFaraBanca)
        db.Exec(CuSchema("delete from :s.conturilabanci where luna = $1 and anul = $2 and (idbanca is null or idbanca not in "
                   "(select id from :s.banci))"),
                {dm->LunaCurenta, dm->AnulCurent});
    // The receiving row of each person, for every kind of amount: the lowest
    // id whose bank exists.
    const QString primire = CuSchema("select distinct on (cb.idpers) cb.idpers, cb.id from :s.conturilabanci cb "
                               "join :s.banci b on b.id = cb.idbanca where cb.luna = $1 and cb.anul = $2 "
                               "order by cb.idpers, cb.id");
    const TPgParams lunarText{QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent),
                              TablouIntregi(sectii).toUtf8()};
    // Who would get an amount below zero gets 0 and is named. The statements
    // below are put together from fragments written here only (column names,
    // the rounding and the floor at 0 of Par and Pozitiv, the receiving-row
    // query); the month, the year and the sections are bound as $1..$3.
    QStringList negative;
    const QString nume = QStringLiteral("pe.nume || ' ' || coalesce(pe.prenume, '')");
    if (f.sal13) {
        SubZero(db.ExecuteParams(
                    CuSchema("with c as (select s.idpers, sum(s.rest) as rest from unnest(cast($3 as integer[])) as "
                             "x(id), lateral :s.calcul_stat_sal13(x.id, $1, $2) s group by s.idpers), r as (%1) "
                             "update :s.conturilabanci k set sumasal13 = %2 from c join :s.personal pe on pe.id = "
                             "c.idpers, r where r.idpers = c.idpers and k.id = r.id returning %3, %4")
                        .arg(primire, Pozitiv(Par(QStringLiteral("c.rest"))), nume, Par(QStringLiteral("c.rest"))),
                    lunarText),
                {QStringLiteral("salariul 13")}, negative);
    } else {
        auto suma = [&](bool bifat, const char* coloana) {
            return bifat ? Par(QStringLiteral("coalesce(c.%1, 0)").arg(QLatin1String(coloana))) : QStringLiteral("0");
        };
        const QString lichidare = suma(f.lichidare, "restplata_cu_card"), prima = suma(f.prima, "primaneta"),
                      stimulente = suma(f.stimulente, "stimulente_nete");
        // A person with several contracts gets the sum of his rows.
        SubZero(db.ExecuteParams(
                    CuSchema("with c as (select s.idpers, sum(s.restplata_cu_card) as restplata_cu_card, "
                             "sum(s.primaneta) as primaneta, sum(s.stimulente_nete) as stimulente_nete "
                             "from :s.calcul_stat_sectii(cast($3 as integer[]), $1, $2, 0, 1) s "
                             "group by s.idpers), r as (%1) "
                             "update :s.conturilabanci k set sumalichidare = %2, sumaprima = %3, sumastimulent = %4, "
                             "sumasal13 = 0 from c join :s.personal pe on pe.id = c.idpers, r where r.idpers = "
                             "c.idpers and k.id = r.id returning %5, %6, %7, %8")
                        .arg(primire, Pozitiv(lichidare), Pozitiv(prima), Pozitiv(stimulente), nume, lichidare, prima,
                             stimulente),
                    lunarText),
                {QStringLiteral("suma lichidare"), QStringLiteral("suma prima"), QStringLiteral("stimulente")},
                negative);
        // The advances: the person's lowest row of the month, his month row.
        const QString avans = CuSchema(
            "with p as (select s.idpers, %1 as avans, %2 as avansco, "
            "coalesce((select %3 from (select sum(pr.suma) as v from :s.persoaneretineri pr join :s.retineri ret "
            "on ret.id = pr.idretinere where pr.idpers = s.idpers and ret.dinavans and pr.luna = $1 and "
            "pr.anul = $2) z), 0) as retineri "
            "from :s.salarizare s join :s.personal pe on pe.id = s.idpers where s.luna = $1 and s.anul = $2 and "
            "pe.idsectie = any(cast($3 as integer[]))), "
            "r as (%4) ")
                                  .arg(Par(QStringLiteral("coalesce(s.avans, 0)")),
                                       Par(QStringLiteral("coalesce(s.avansco, 0)")), Par(QStringLiteral("z.v")), primire);
        if (f.avans) {
            // The advance less its deductions, named like the other amounts
            // when they leave it below zero.
            SubZero(db.ExecuteParams(avans + CuSchema("update :s.conturilabanci k set sumaavans = greatest(p.avans - "
                                                      "p.retineri, 0) from p join :s.personal pe on pe.id = p.idpers, "
                                                      "r where r.idpers = p.idpers and k.id = r.id returning %1, "
                                                      "p.avans - p.retineri")
                                                 .arg(nume),
                                     lunarText),
                    {QStringLiteral("avans")}, negative);
            db.Exec(avans + CuSchema("update :s.salarizare s set cardavans = p.avans from p, r where r.idpers = p.idpers "
                               "and s.idpers = p.idpers and s.luna = $1 and s.anul = $2"),
                    lunar);
        }
        if (f.avansco) {
            SubZero(db.ExecuteParams(avans + CuSchema("update :s.conturilabanci k set avansco = greatest(p.avansco, 0) "
                                                      "from p join :s.personal pe on pe.id = p.idpers, r where "
                                                      "r.idpers = p.idpers and k.id = r.id returning %1, p.avansco")
                                                 .arg(nume),
                                     lunarText),
                    {QStringLiteral("avansco")}, negative);
            db.Exec(avans + CuSchema("update :s.salarizare s set cardavansco = p.avansco from p, r where r.idpers = "
                               "p.idpers and s.idpers = p.idpers and s.luna = $1 and s.anul = $2"),
                    lunar);
        }
    }
    const TPgResult n = db.ExecuteParams(CuSchema("select count(*) filter (where c.are), count(*) filter (where not c.are) from "
                                         "(select exists (select 1 from :s.conturilabanci cb join :s.banci b on "
                                         "b.id = cb.idbanca where cb.idpers = p.id and cb.luna = $1 and cb.anul = $2) "
                                         "as are from :s.personal p where p.idsectie = any(cast($3 as integer[]))) c"),
                                         {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent),
                                          TablouIntregi(sectii).toUtf8()});
    RezultatTransferCard rez;
    rez.cuCont = QByteArray(PQgetvalue(n.get(), 0, 0)).toInt();
    rez.faraCont = QByteArray(PQgetvalue(n.get(), 0, 1)).toInt();
    rez.faraBanca = faraBanca;
    rez.negative = negative;
    tr.Commit();
    return rez;
}

void AnuleazaSumeCard(const FeluriCard& f)
{
    QStringList card, plata;
    if (f.lichidare) {
        card << QStringLiteral("sumalichidare=0");
        plata << QStringLiteral("cardlichidare=0");
    }
    if (f.sal13) {
        card << QStringLiteral("sumasal13=0");
        plata << QStringLiteral("cardsalariul13=0");
    }
    if (f.avans) {
        card << QStringLiteral("sumaavans=0");
        plata << QStringLiteral("cardavans=0");
    }
    if (f.prima) {
        card << QStringLiteral("sumaprima=0");
        plata << QStringLiteral("cardprime=0");
    }
    if (f.stimulente)
        card << QStringLiteral("sumastimulent=0");
    if (f.avansco) {
        card << QStringLiteral("avansco=0");
        plata << QStringLiteral("cardavansco=0");
    }
    if (card.isEmpty())
        return;
    TransactionGuard tr(*dm->db);
    dm->db->Exec(CuSchema("update :s.conturilabanci set %1 where luna = $1 and anul = $2").arg(card.join(u',')),
                 {dm->LunaCurenta, dm->AnulCurent});
    if (!plata.isEmpty())
        dm->db->Exec(CuSchema("update :s.salarizare set %1 where luna = $1 and anul = $2").arg(plata.join(u',')),
                     {dm->LunaCurenta, dm->AnulCurent});
    tr.Commit();
}

}  // namespace payments
