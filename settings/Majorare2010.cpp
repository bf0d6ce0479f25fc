/*
 * Applies the 2010 pay law to chosen employees in the current month, rewriting base salaries and
 * bonuses in the database. MajorareL285 asks for confirmation and sections, then takes one of two
 * paths to a list of employee ids: a checklist for a single section, or a query for several. Both
 * end in AplicaMajorarea, which records the ids in the month's parameters row and changes the
 * amounts in one transaction. That record is what stops a second raise of the same person in the
 * same month.
 */
#include "settings/Majorare2010.h"

#include "components/Alegere.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "shell/Indicii.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/udm.h"

#include <QStringList>

namespace {

const char* const kDejaAplicata = "Majorarea cf. Legii 285/2010 a fost deja aplicata in aceasta luna pentru "
                                  "salariatii alesi! Operatia nu a fost efectuata.";
QString FaraParametri()
{
    return Indiciu(DrumFereastra::ParametriiAplicatie,
                   QStringLiteral("Nu exista parametrii lunii curente! Completati-i folosind %1!"),
                   QStringLiteral("Nu exista parametrii lunii curente! Ii completeaza %2, folosind %1."));
}

// The ids as a PostgreSQL array text, bound as one parameter.
QString tablouId(const QList<int>& id)
{
    QStringList t;
    for (int v : id)
        t << QString::number(v);
    // Ids 3 and 7 give "{3,7}"; an empty list gives "{}", a valid empty array.
    return u'{' + t.join(u',') + u'}';
}

bool existaParametriiLunii()
{
    // The schema prefix is put into the text because PostgreSQL binds values, not table names;
    // month and year go as parameters.
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select 1 from %1parametri where luna = $1 and anul = $2").arg(dm->PrefixSchema),
        {QByteArray::number(dm->LunaCurenta), QByteArray::number(dm->AnulCurent)});
    return PQntuples(r.get()) > 0;
}

// The employees of the sections, in one list.
QList<int> angajatiiSectiilor(const QList<int>& sectii)
{
    const TPgResult r = dm->db->ExecuteParams(
        QStringLiteral("select id from %1personal where idsectie = any($1::integer[]) order by id").arg(dm->PrefixSchema),
        {tablouId(sectii).toUtf8()});
    QList<int> id;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        id << QByteArray(PQgetvalue(r.get(), i, 0)).toInt();
    return id;
}

// One section: the employees ticked in the employee checklist of the first
// ticked section (the last section when none is ticked).
void majoreazaAngajatiAlesi(const QList<int>& sectiiBifate)
{
    TZTable* sectii = dm->tSectii;
    if (sectiiBifate.isEmpty())
        sectii->Last();
    else
        sectii->Locate(QStringLiteral("id"), {sectiiBifate.first()});
    // Kept as a local until the function ends, so the filter is set while the checklist is open
    // and its selection is read.
    const FiltruTemporar angajatiiSectiei(
        dm->tPersonal, QStringLiteral("idsectie = '%1'").arg(sectii->FieldByName(QStringLiteral("id")).AsInteger()));
    fCereSalariat->ModDeclaratie112 = false;
    if (fCereSalariat->ShowModal() != mrOk)
        return;
    const QList<int> alesi = fCereSalariat->PersoaneSelectate();
    // True lets an employee without a June 2010 salary be raised from his September one.
    if (!alesi.isEmpty())
        AplicaMajorarea(alesi, true);
}

}  // namespace

// Returns false, with a message shown, when nothing was changed. A June salary of 1000.90 is cut
// to 1000, times 0.8625 is 862.5, written as 863; one of 700 gives 604 and so becomes 670. With
// neither month usable the salary stays as it is, though the person is still recorded and his
// bonuses still rise.
bool AplicaMajorarea(const QList<int>& persoane, bool cuSeptembrie)
{
    const QString p = dm->PrefixSchema;
    const QByteArray luna = QByteArray::number(dm->LunaCurenta), anul = QByteArray::number(dm->AnulCurent);
    const QByteArray id = tablouId(persoane).toUtf8();
    {
        // The record of the run, the salaries and the bonuses go together.
        TransactionGuard tranzactie(*dm->db);
        // Check and record are one statement: the overlap test (&&) makes it match no row if even
        // one id is already recorded, so a mixed list is refused whole. It comes first because its
        // row lock makes another run for the same month wait until this one ends.
        const TPgResult marcat = dm->db->ExecuteParams(
            QStringLiteral("update %1parametri set majorare_l285 = majorare_l285 || $3::integer[] "
                           "where luna = $1 and anul = $2 and not (majorare_l285 && $3::integer[])")
                .arg(p),
            {luna, anul, id});
        // No row matched for one of two reasons, a missing parameters row or an id already
        // recorded; the query below tells them apart.
        if (RowsAffectedOf(marcat) == 0) {
            ShowMessage(existaParametriiLunii() ? QString::fromLatin1(kDejaAplicata) : FaraParametri());
            return false;
        }
        // Exact decimals: 0.8625 of the June (or September) 2010 salary,
        // up to the next leu, never under 670.
        dm->db->ExecuteParams(
            QStringLiteral(
                "with baza as (select s.id, "
                "coalesce((select trunc(v.tarifar) from %1salarizare v where v.idpers = s.idpers and v.luna = 6 "
                "and v.anul = 2010 order by v.id limit 1), 0) as iunie, "
                "coalesce((select trunc(v.tarifar) from %1salarizare v where v.idpers = s.idpers and v.luna = 9 "
                "and v.anul = 2010 order by v.id limit 1), 0) as septembrie "
                "from %1salarizare s where s.luna = $1 and s.anul = $2 and s.idpers = any($3::integer[])), "
                "veche as (select id, case when iunie <> 0 then iunie when $4::boolean then septembrie else 0 end "
                "as valoare from baza) "
                "update %1salarizare s set tarifar = greatest(670, ceil(veche.valoare * 0.8625)) "
                "from veche where s.id = veche.id and veche.valoare <> 0")
                .arg(p),
            {luna, anul, id, cuSeptembrie ? QByteArray("true") : QByteArray("false")});
        // Bonuses are multiplied from their present value, so a repeat would compound: 101 becomes
        // 117, then 135. The salary is computed from 2010 figures and would not drift that way.
        dm->db->ExecuteParams(QStringLiteral("update %1persoanesporuri set suma = ceil(suma * 1.15) "
                                             "where luna = $1 and anul = $2 and idpers = any($3::integer[])")
                                  .arg(p),
                              {luna, anul, id});
        tranzactie.Commit();
    }
    // The parameters row on screen shows the new record of the run (a save
    // of it never writes that record).
    if (dm->tParametrii->Active() && dm->tParametrii->State() == dsBrowse)
        dm->tParametrii->Refresh();
    return true;
}

void MajorareL285()
{
    if (!fCereSectii || !fCereSalariat)
        return;
    // Checked before any question is put to the user; AplicaMajorarea meets the same condition
    // again in its own update.
    if (!existaParametriiLunii()) {
        ShowMessage(FaraParametri());
        return;
    }
    if (MessageBox(QStringLiteral("Aceasta operatie are ca efect MAJORAREA salariului de baza.\n Noul salariu va fi "
                                  "calculat cf. Legii 285/2010.\n Doriti sa continuati?"),
                   QStringLiteral("ATENTIE!"), MB_OKCANCEL) != IDOK)
        return;
    fCereSectii->ToateSectiile = false;
    if (fCereSectii->ShowModal() != mrOk)
        return;
    const QList<int> bifate = fCereSectii->SectiiSelectate();
    // None or one section ticked leads to the employee checklist; two or more take all employees
    // of those sections without asking further.
    if (bifate.size() < 2) {
        majoreazaAngajatiAlesi(bifate);
        return;
    }
    const QList<int> angajati = angajatiiSectiilor(bifate);
    // False here: on this path the June 2010 salary alone counts, with no fall back to September.
    if (!angajati.isEmpty())
        AplicaMajorarea(angajati, false);
}
