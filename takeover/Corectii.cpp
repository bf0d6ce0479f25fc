/*
 * Runs one-off corrections on the company's tables, mostly as single SQL statements that do the
 * work on the server. The three that change data follow one pattern: check that a run may start,
 * hold a Rulare object, ask for confirmation, execute, and show the message of any exception
 * instead of passing it on. The leave and bonus corrections group their statements in a
 * transaction and then reopen the affected datasets. CorectareDate only opens a window, after
 * checking the user's right.
 */
#include "takeover/Corectii.h"

#include "components/uAsteptati.h"
#include "platform/db/ZConnection.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"
#include "takeover/LucruPreluare.h"

#include <exception>

namespace takeover {

namespace {

void Redeschide(std::initializer_list<TDataSet*> tabele)
{
    // Closing and opening again makes a dataset read its rows anew. Null pointers and closed
    // datasets are skipped, so nothing is opened that was not open before.
    for (TDataSet* t : tabele) {
        if (t && t->Active()) {
            t->Close();
            t->Open();
        }
    }
}

}  // namespace

void VerificaPreluareCm(QWidget* fereastra)
{
    if (!lucru::PoatePorni())
        return;
    lucru::Rulare rulare(fereastra);
    if (!lucru::Confirma(QStringLiteral("Doriti verificarea(corectarea) bazei de calcul concedii medicale?")))
        return;
    try {
        AsteptatiPeDurata asteptati;
        TransactionGuard tranzactie(lucru::Db());
        const QString t = lucru::Tabel(QStringLiteral("bazacalcul"));
        // The right side reads the row as it was, so the two counts trade
        // places in one statement.
        for (int i = 1; i <= 12; ++i) {
            // Each month has its own set of columns, numbered 1 to 12. A row with zc3 = 12, zl3 =
            // 8 and bazacm3 = 9000 ends with zc3 = 8, zl3 = 12 and bazacm3 = 7200. It then no
            // longer meets the condition, so a second run leaves it alone. Rows with equal counts
            // are not touched, and their base is not capped.
            lucru::Executa(QStringLiteral("update %1 set zl%2 = zc%2, zc%2 = zl%2, bazacm%2 = least(bazacm%2, %3) "
                                          "where zc%2 > zl%2")
                               .arg(t)
                               .arg(i)
                               .arg(kPlafonBazaCm));
            lucru::ProceseazaMesaje();
        }
        tranzactie.Commit();
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    // Reached after a failure too, since the handler above does not rethrow.
    Redeschide({dm->tBazaCm});
}

// The repairs change what the whole company holds: the window opens for
// those who may make them, as every other entry of the takeovers.
void CorectareDate(QWidget*)
{
    if (VerificaDrept(Operatie::CorectareDate))
        ArataFereastra(fIntegritate);
}

void ValidareSporuri2010(QWidget* fereastra)
{
    if (dm->AnulCurent != 2010 || !lucru::PoatePorni())
        return;
    lucru::Rulare rulare(fereastra);
    if (!lucru::Confirma(QStringLiteral("Doriti validare sume sporuri?\n (Doar pentru unitatile bugetare!!!)")))
        return;
    try {
        const QString sporuri = lucru::Tabel(QStringLiteral("sporuri"));
        const QString ps = lucru::Tabel(QStringLiteral("persoanesporuri"));
        TransactionGuard tranzactie(lucru::Db());
        // Shared by the count and the update below, so both select the same bonuses. The match
        // ignores case and finds the letters anywhere in the name.
        const QString diri = QStringLiteral("strpos(lower(denumire),'diri') > 0");
        const int dirigentii =
            lucru::Scalar(QStringLiteral("select count(*) from %1 where %2").arg(sporuri, diri))->toInt();
        // The update compares idspor with a subquery that may return one row at most; with two
        // matches the server would refuse it. With no match the subquery is null and no row
        // changes. Nothing has been written yet at this return.
        if (dirigentii > 1) {
            ShowMessage(QStringLiteral("Exista %1 sporuri a caror denumire contine \"diri\"! Lasati unul singur si "
                                       "reluati validarea.")
                            .arg(dirigentii));
            return;
        }
        // Where a person has several December 2009 rows for the bonus, the lowest id decides: with
        // 10 percent in row 40 and 15 in row 55, January gets 10.
        AsteptatiPeDurata asteptati;
        // Only the January rows that have their December source change.
        lucru::Executa(QStringLiteral("update %1 as ps set procent = (select sp.procent from %1 as sp where sp.luna = 12 "
                                      "and sp.anul = 2009 and sp.idspor = ps.idspor and sp.idpers = ps.idpers order by "
                                      "sp.id limit 1) where ps.luna = 1 and ps.anul = 2010 and ps.idspor = (select id "
                                      "from %2 where %3) and exists(select 1 from %1 as sp where sp.luna = 12 and "
                                      "sp.anul = 2009 and sp.idspor = ps.idspor and sp.idpers = ps.idpers)")
                           .arg(ps, sporuri, diri));
        // Inserted only when no bonus has exactly this name, so repeating the validation adds no
        // second one.
        if (!lucru::Scalar(QStringLiteral("select 1 from %1 where denumire = 'Compensatie'").arg(sporuri)))
            lucru::Executa(QStringLiteral("insert into %1 (denumire, permanent, modcalcul, intralaco, intralaplora, "
                                          "intralacumul, innouabaza) values ('Compensatie', false, 0, false, false, "
                                          "false, false)")
                               .arg(sporuri));
        // Sets the flag on every bonus, replacing whatever was there: "Spor vechime" becomes true,
        // "Compensatie" false. The coalesce gives a bonus without a name false instead of null.
        lucru::Executa(QStringLiteral("update %1 set innouabaza = coalesce(strpos(lower(denumire),'conduc') > 0 or "
                                      "strpos(lower(denumire),'vech') > 0 or strpos(lower(denumire),'stab') > 0, false)")
                           .arg(sporuri));
        // Runs last and inside the same transaction, so the server function sees the percentages
        // and flags just written, and its failure undoes them as well.
        lucru::Citeste(QStringLiteral("select * from %1.validare_sporuri($1, $2)").arg(lucru::Ghilimele(lucru::Schema())),
                       {dm->LunaCurenta, dm->AnulCurent});
        tranzactie.Commit();
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
    Redeschide({dm->tSporuri, dm->tPersoaneSporuri});
}

void ValidareSalbaza2009(QWidget* fereastra)
{
    if (!lucru::PoatePorni())
        return;
    lucru::Rulare rulare(fereastra);
    if (!lucru::Confirma(QStringLiteral("Doriti preluarea salariului din 2009?")))
        return;
    // A single statement applies completely or not at all, so no transaction guard is used. The
    // exists condition matters because an empty subquery would otherwise overwrite baza2009 with
    // null. Of several December 2009 rows the one with the lowest id supplies the salary.
    try {
        // Rows without a December 2009 row of their person keep their base.
        lucru::Executa(QStringLiteral("update %1 as s set baza2009 = (select ss.salbaza from %1 as ss where ss.luna = 12 "
                                      "and ss.anul = 2009 and ss.idpers = s.idpers order by ss.id limit 1) where "
                                      "s.luna = $1 and s.anul = $2 and exists(select 1 from %1 as ss where ss.luna = 12 "
                                      "and ss.anul = 2009 and ss.idpers = s.idpers)")
                           .arg(lucru::Tabel(QStringLiteral("salarizare"))),
                       {dm->LunaCurenta, dm->AnulCurent});
    }
    catch (const std::exception& e) {
        ShowMessage(QString::fromUtf8(e.what()));
    }
}

}  // namespace takeover
