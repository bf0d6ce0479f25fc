/*
 * Copies one month's payroll results from another company schema into the current one, and derives
 * from them the leave bases of that month. PreluareLunaPrecedenta handles the dialogs and the
 * messages; CopiazaLuna does the work in one transaction. It captures the other schema's payroll
 * statement in a temporary table, keeps the persons whose id and personal code agree in both
 * schemas, writes their salary rows, then fills the matching slots of the bases. The column lists
 * are built at run time from what both sides have, so the schemas may differ in their columns.
 */
#include "takeover/LunaPrecedenta.h"

#include "components/uAsteptati.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "rules/ValoriFisiere.h"
#include "shell/Ecrane.h"
#include "shell/LunaDeLucru.h"
#include "shell/udm.h"
#include "takeover/LucruPreluare.h"

#include <exception>
#include <stdexcept>

namespace takeover {

namespace {

// Month-row columns filled from differently named columns of the statement,
// as whole numbers; they override a copy by name.
const std::pair<const char*, const char*> kRedenumiri[] = {{"spor1", "sporuri1"},
                                                            {"spor2", "sporuri2"},
                                                            {"sumaoresuplimentare", "sumaoresuplim"},
                                                            {"salbaza", "salbazalucrat"},
                                                            {"pensiiocupationale", "pensieocupationala"}};

// The statement's columns the leave bases read.
const char* const kColoaneBaze[] = {"idpers",   "orelucrate", "ore_invoire_retribuite", "orepezi",
                                    "zileco",   "zilecmu",    "zilecmbfunass",          "zilecmfambp",
                                    "zilecmriscu", "zlp",     "zile_crestere_copil",    "salbrut",
                                    "bazaco"};

QStringList ColoaneSalarizare(const QString& schema)
{
    QStringList c;
    const lucru::Rezultat r =
        lucru::Citeste(QStringLiteral("select column_name::text from information_schema.columns where table_schema = $1 "
                                      "and table_name = 'salarizare' order by ordinal_position"),
                       {schema});
    for (const auto& rand : r.randuri)
        c << rand[0].toString();
    return c;
}

}  // namespace

// These identify the target row. The insert supplies idpers, luna and anul itself, so copying them
// by name would list a column twice, and a copied id would bring in the other schema's row
// identity.
const QStringList& ColoaneNecopiate()
{
    static const QStringList c{"id", "idpers", "luna", "anul"};
    return c;
}

// Commit is the last step, so an exception from any check or statement leaves the transaction
// uncommitted. The month given is both the one read from the other schema and the one written
// here; the open month in dm serves only the parameters and the distance of the holiday-pay base.
RezultatLunaPrecedenta CopiazaLuna(const QString& schemaAleasa, int luna, int anul)
{
    // The name is spliced into the SQL below as an identifier, so it must pass the check before
    // any statement is built.
    const QString schema = lucru::SchemaVerificata(schemaAleasa);
    if (schema.isEmpty())
        throw std::runtime_error(QStringLiteral("Schema %1 nu este a unei firme !").arg(schemaAleasa.left(70)).toStdString());
    if (schema == lucru::Schema())
        throw std::runtime_error("Luna aleasa este chiar a firmei curente !");
    if (luna < 1 || luna > 12)
        throw std::runtime_error("Luna aleasa nu este intre 1 si 12 !");
    const QString alta = lucru::Ghilimele(schema);
    const QString sal = lucru::Tabel(QStringLiteral("salarizare"));
    const QString baze = lucru::Tabel(QStringLiteral("bazacalcul"));
    const QString pers = lucru::Tabel(QStringLiteral("personal"));

    RezultatLunaPrecedenta rez;
    TransactionGuard tranzactie(lucru::Db());
    lucru::Executa(QStringLiteral("drop table if exists pg_temp.sursa_luna_precedenta"));
    // The function is run once and its rows are kept, so the matching, the salary rows and the
    // bases all work from the same figures.
    lucru::Executa(QStringLiteral("create temp table sursa_luna_precedenta on commit drop as select * from "
                                  "%1.calcul_stat(0, %2, %3, 0, 0, 1)")
                       .arg(alta)
                       .arg(luna)
                       .arg(anul));
    // Its columns, in the function's order.
    QStringList sursa = lucru::Citeste(QStringLiteral("select * from pg_temp.sursa_luna_precedenta limit 0")).coloane;
    // Checked before the long statements are built, so that a missing column is reported by name
    // instead of as an SQL error.
    for (const char* c : kColoaneBaze)
        if (!sursa.contains(QString::fromLatin1(c)))
            throw std::runtime_error(
                QStringLiteral("Statul de plata al schemei %1 nu are coloana %2 !").arg(schema, QString::fromLatin1(c)).toStdString());
    // A person is the same here only when the id names him in both
    // schemas: his personal code must agree, compared as the files write
    // it, and be there.
    QList<int> potriviti;
    for (const auto& r : lucru::Citeste(QStringLiteral("select s.idpers, p.cnp, o.cnp from pg_temp.sursa_luna_precedenta "
                                                       "s join %1.personal o on o.id = s.idpers join %2 p on p.id = "
                                                       "s.idpers")
                                            .arg(alta, pers))
                             .randuri) {
        const QString aici = CnpInFisier(r[1].toString());
        if (!aici.isEmpty() && aici == CnpInFisier(r[2].toString()))
            potriviti << r[0].toInt();
    }
    // The later statements all filter through this table. With no match it is empty: nothing is
    // written and the persons of the statement are listed as not copied.
    lucru::Executa(QStringLiteral("create temp table potriviti_luna_precedenta on commit drop as select idpers from "
                                  "unnest(cast($1 as integer[])) as u(idpers)"),
                   {TablouIntregi(potriviti)});
    // The coalesce calls matter because joining a NULL with || would make the whole line NULL. The
    // "not in" is dependable because the list holds only integers; a NULL in it would suppress the
    // rows.
    const lucru::Rezultat necopiate = lucru::Citeste(
        QStringLiteral("select coalesce(s.nume, '') || ' ' || coalesce(s.prenume, '') || ' (marca ' || coalesce(s.marca, "
                       "'') || ')' from pg_temp.sursa_luna_precedenta s where s.idpers not in (select idpers from "
                       "pg_temp.potriviti_luna_precedenta) order by s.nume, s.prenume, s.idpers"));
    for (const auto& r : necopiate.randuri)
        rez.necopiate << r[0].toString();

    // Columns by name, then the renamed ones.
    const QStringList tinta = ColoaneSalarizare(lucru::Schema());
    QStringList coloane, expresii;
    // The renamed pairs go in first so that the copy by name below finds their target already
    // taken. For instance salbaza is set from round(salbazalucrat) even when the source has its
    // own salbaza. A source column missing here stops the copy even if the target has no place for
    // it.
    for (const auto& [t, s] : kRedenumiri) {
        if (!sursa.contains(QString::fromLatin1(s)))
            throw std::runtime_error(
                QStringLiteral("Statul de plata al schemei %1 nu are coloana %2 !").arg(schema, QString::fromLatin1(s)).toStdString());
        if (tinta.contains(QString::fromLatin1(t))) {
            coloane << lucru::Ghilimele(QString::fromLatin1(t));
            expresii << QStringLiteral("round(s.%1)").arg(lucru::Ghilimele(QString::fromLatin1(s)));
        }
    }
    // Starts at the second column, so the first one of the statement is not copied whatever its
    // name. The coloane and expresii lists grow together: entry i of one is the value for entry i
    // of the other.
    for (int i = 1; i < sursa.size(); ++i) {
        const QString& c = sursa[i];
        const QString q = lucru::Ghilimele(c);
        if (tinta.contains(c) && !ColoaneNecopiate().contains(c) && !coloane.contains(q)) {
            coloane << q;
            expresii << QStringLiteral("s.") + q;
        }
    }
    QStringList atribuiri;
    for (int i = 0; i < coloane.size(); ++i)
        atribuiri << coloane[i] + QStringLiteral(" = ") + expresii[i];
    const QString potrivit = QStringLiteral("s.idpers in (select idpers from pg_temp.potriviti_luna_precedenta)");
    // Existing rows are updated before missing ones are inserted. In the opposite order the update
    // would also touch the rows just inserted and count them twice in copiate.
    rez.copiate = lucru::Executa(QStringLiteral("update %1 t set %2 from pg_temp.sursa_luna_precedenta s where t.idpers = "
                                                "s.idpers and t.luna = $1 and t.anul = $2 and %3")
                                     .arg(sal, atribuiri.join(QStringLiteral(", ")), potrivit),
                                 {luna, anul});
    rez.copiate += lucru::Executa(
        QStringLiteral("insert into %1 (idpers, luna, anul, %2) select s.idpers, $1, $2, %3 from "
                       "pg_temp.sursa_luna_precedenta s where %4 and not exists(select 1 from %1 t where t.idpers = "
                       "s.idpers and t.luna = $1 and t.anul = $2)")
            .arg(sal, coloane.join(QStringLiteral(", ")), expresii.join(QStringLiteral(", ")), potrivit),
        {luna, anul});

    // The leave bases, with the working days Z and the minimum wage W of the
    // open month. Days counted: the hours over the daily norm (truncated; 0
    // for a zero norm) and the leave days; child care C = trunc(days x W / Z
    // + 0.5); the gross G capped at D x 12W/Z (rounded half up) when the
    // whole daily gross exceeds 12W/Z. Written as fractions over 2Z so that
    // the rounding is exact.
    const auto z = lucru::Scalar(QStringLiteral("select coalesce(zilelucratoare, 0) from %1 where luna = $1 and anul = $2")
                                     .arg(lucru::Tabel(QStringLiteral("parametri"))),
                                 {dm->LunaCurenta, dm->AnulCurent});
    const auto w = lucru::Scalar(QStringLiteral("select coalesce(salminim, 0) from %1 where luna = $1 and anul = $2")
                                     .arg(lucru::Tabel(QStringLiteral("parametri"))),
                                 {dm->LunaCurenta, dm->AnulCurent});
    // A missing parameter row counts as zero. With zero working days the statement skips both
    // divisions: the gross stays uncapped and child care adds nothing.
    const QVariant zile = z ? *z : QVariant(0);
    const QVariant minim = w ? *w : QVariant(0);
    // Example with Z = 20 and W = 3000, so 12W/Z = 1800: 60 hours worked plus 4 of paid leave over
    // a norm of 8 give 8 days, and 2 child care days make d = 10. A gross of 50000 is 2500 a day,
    // above 1800, so it becomes floor((2 x 10 x 12 x 3000 + 20) / 40) = 18000; child care adds
    // floor((2 x 2 x 3000 + 20) / 40) = 300, and baza is 18300. A gross of 36010 has a whole daily
    // part of exactly 1800 and is kept.
    const QString valori = QStringLiteral(
        "select x.idpers, x.d, case when $3::integer > 0 and div(x.brut, $3::integer) * $3::integer > 12 * $4::numeric "
        "then floor((2 * x.d * 12 * $4::numeric + $3::integer) / (2 * $3::integer)) else x.brut end + case when "
        "$3::integer > 0 then floor((2 * x.zcc * $4::numeric + $3::integer) / (2 * $3::integer)) else 0 end as baza, "
        "x.bazaco from (select s.idpers, (case when coalesce(s.orepezi, 0) = 0 then 0 else trunc((coalesce(s.orelucrate, "
        "0) + coalesce(s.ore_invoire_retribuite, 0)) / s.orepezi) end + coalesce(s.zileco, 0) + coalesce(s.zilecmu, 0) + "
        "coalesce(s.zilecmbfunass, 0) + coalesce(s.zilecmfambp, 0) + coalesce(s.zilecmriscu, 0) + coalesce(s.zlp, 0) + "
        "coalesce(s.zile_crestere_copil, 0))::integer as d, round(coalesce(s.salbrut, 0)) as brut, "
        "coalesce(s.zile_crestere_copil, 0) as zcc, round(coalesce(s.bazaco, 0)) as bazaco from "
        "pg_temp.sursa_luna_precedenta s where %1) x")
                                .arg(potrivit);
    // One pass: each window's first slot holding M/Y (k), the slot's three
    // columns set and the others kept; and the holiday-pay base of the month
    // 1, 2 or 3 months before the open one, counted across the year end.
    QStringList cazuri, atribuiriBaze;
    // The WHEN branches are tried in order, so k is the lowest slot holding the month. A row
    // without it gets a NULL k and is left out by the final condition.
    for (int k = 1; k <= 12; ++k) {
        cazuri << QStringLiteral("when b2.luna%1 = $1 and b2.anul%1 = $2 then %1").arg(k);
        atribuiriBaze << QStringLiteral("bazacm%1 = case when x.k = %1 then x.baza else b.bazacm%1 end, zl%1 = case when "
                                        "x.k = %1 then $3::integer else b.zl%1 end, zc%1 = case when x.k = %1 then x.d "
                                        "else b.zc%1 end")
                             .arg(k);
    }
    // Counting in months makes the year end disappear: with January 2024 open and November 2023
    // chosen, 24289 - 24287 = 2, so bazaco2 and zco2 are set.
    const int departe = (dm->AnulCurent * 12 + dm->LunaCurenta) - (anul * 12 + luna);
    if (departe >= 1 && departe <= 3)
        atribuiriBaze << QStringLiteral("bazaco%1 = x.bazaco, zco%1 = $3::integer").arg(departe);
    // Only existing rows of bazacalcul with a slot for the month are changed; none are added for
    // persons without one. The holiday-pay columns belong to the same update, so they too are
    // written only where a slot was found. The order of the bound values is fixed by the pieces:
    // $1 and $2 pick the slot, $3 and $4 are the working days and the minimum wage.
    rez.bazeScrise = lucru::Executa(
        QStringLiteral("update %1 b set %2 from (select b2.id as idb, v.*, case %3 end as k from %1 b2 join (%4) v on "
                       "v.idpers = b2.idpers) x where b.id = x.idb and x.k is not null")
            .arg(baze, atribuiriBaze.join(QStringLiteral(", ")), cazuri.join(u' '), valori),
        {luna, anul, zile, minim});
    tranzactie.Commit();
    return rez;
}

void PreluareLunaPrecedenta(QWidget* fereastra)
{
    if (!lucru::PoatePorni())
        return;
    // Created only after PoatePorni, which would refuse if this run were already counted. It lives
    // until the function returns, so the window stays disabled through the dialogs, the copy and
    // the final message.
    lucru::Rulare rulare(fereastra);
    TForm* alegere = AlegereaAlteiPerioade();
    if (!alegere) {
        ShowMessage(QString::fromLatin1(kPrelucrareIndisponibila));
        return;
    }
    if (auto* a = Ofera<EcranAltaPerioada>(alegere))
        a->ListeazaLuniUlterioare(false);
    // The choice is read from the current row of qManevra2, so an empty list is treated like a
    // cancelled dialog.
    if (alegere->ShowModal() != mrOk || dm->qManevra2->IsEmpty())
        return;
    const int luna = dm->qManevra2->FieldByName(QStringLiteral("luna")).AsInteger();
    const int anul = dm->qManevra2->FieldByName(QStringLiteral("anul")).AsInteger();
    const QString schema = dm->qManevra2->FieldByName(QStringLiteral("nume")).AsString();
    // The guard keeps a month outside 1 to 12 from indexing NumeLuna; CopiazaLuna later refuses
    // such a month.
    const QString numeLuna = luna >= 1 && luna <= 12 ? dm->NumeLuna[size_t(luna)] : QString::number(luna);
    if (!lucru::Confirma(QStringLiteral("Doriti preluarea datelor din %1 %2 ?").arg(numeLuna).arg(anul)))
        return;
    RezultatLunaPrecedenta rez;
    try {
        // Scoped to the try block, so it is gone before either the failure notice or the final
        // message appears.
        AsteptatiPeDurata asteptati;
        rez = CopiazaLuna(schema, luna, anul);
    }
    catch (const std::exception& e) {
        lucru::Anunta(QStringLiteral("Preluarea nu s-a facut: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // The rows were changed by direct SQL, behind these datasets, so the open ones have to be read
    // again to show them.
    for (TDataSet* t : std::initializer_list<TDataSet*>{dm->tSalarizare, dm->tBazaCm})
        if (t->Active())
            t->Refresh();
    QString text = QStringLiteral("Preluare terminata: %1 randuri de salarizare din %2 %3, %4 baze de calcul.")
                       .arg(rez.copiate)
                       .arg(numeLuna)
                       .arg(anul)
                       .arg(rez.bazeScrise);
    // At most 30 persons are listed, to keep the message box usable; with 42 left out, the text
    // ends in "... si inca 12".
    if (!rez.necopiate.isEmpty())
        text += QStringLiteral("\nNu s-au preluat (nu sunt aceleasi persoane in cele doua scheme):\n") +
                rez.necopiate.mid(0, 30).join(u'\n') +
                (rez.necopiate.size() > 30 ? QStringLiteral("\n... si inca %1").arg(rez.necopiate.size() - 30) : QString());
    ShowMessage(text);
}

}  // namespace takeover
