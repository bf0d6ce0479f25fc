// A failure at any step of the month change (a trigger that raises) leaves
// the company exactly as it was, and says which step failed; refusals
// before the change change nothing either.
#include "FirmaVariata.h"

#include "tests/support/TestFiles.h"

using namespace monthchange;

namespace {

// One failure case: the trigger to plant and the step name the change must then report. The
// strings tabel, cand and conditie are pasted as they stand into a create trigger statement, so
// they must be valid SQL fragments.
struct Esec {
    const char* tabel;
    const char* cand;  // the trigger's timing and event
    const char* pas;   // the step named in the message
    // Left out in a row, it is the empty string and the trigger fires for every row of its event.
    const char* conditie = "";
};

// The table salarizare stands here twice, since its updates and its inserts belong to different
// steps; the WHEN condition limits the first trigger to rows of October, the closing month.
const Esec kEsecuri[] = {
    {"salarizare", "BEFORE UPDATE", "calculul lunii inchise (pasul 1)", "WHEN (NEW.luna = 10)"},
    {"bazacalcul", "BEFORE UPDATE", "bazele de calcul ale lunii inchise (pasul 1)"},
    {"scheme_salarii", "BEFORE UPDATE", "trecerea firmei in luna noua"},
    {"parametri", "BEFORE INSERT", "parametrii lunii noi"},
    {"personal", "BEFORE UPDATE", "vechimea salariatilor (pasul 2)"},
    {"salarizare", "BEFORE INSERT", "randurile de salarizare ale lunii noi (pasul 2)"},
    {"persoanesporuri", "BEFORE INSERT", "sporurile lunii noi (pasul 2)"},
    {"persoaneretineri", "BEFORE INSERT", "retinerile lunii noi (pasul 2)"},
    {"stat_social", "BEFORE INSERT", "ajutoarele sociale ale lunii noi (pasul 2)"},
    {"conturilabanci", "BEFORE INSERT", "conturile de card ale lunii noi (pasul 3)"},
    {"d102", "BEFORE UPDATE", "declaratiile D100 si D102 (pasul 3)"},
    {"asiguratd", "BEFORE DELETE", "golirea tabelelor de lucru (pasul 3)"},
    {"sdda", "BEFORE INSERT", "conventiile civile ale lunii noi (pasul 3)"},
};

}  // namespace

TEST_F(FirmaVariata, AFailureAtAnyStepLeavesTheCompanyExactlyAsItWas)
{
    pg->exec("create function public.esec_de_proba() returns trigger language plpgsql as "
             "$$ begin raise exception 'esec de proba in %', TG_TABLE_NAME; end $$");
    // Taken once, before the loop, so every round is compared with the untouched company and not
    // with what the round before left behind.
    const QString inainte = Amprenta();
    for (const Esec& e : kEsecuri) {
        SCOPED_TRACE(e.pas);
        // The list of companies, scheme_salarii, is in the public schema; the other tables of the
        // list are in the company's own.
        const QString schema = QString::fromLatin1(e.tabel) == QLatin1String("scheme_salarii")
                                   ? QStringLiteral("public")
                                   : QStringLiteral("salarii0001");
        // The first row gives "create trigger esec BEFORE UPDATE on salarii0001.salarizare for
        // each row WHEN (NEW.luna = 10) execute function public.esec_de_proba()".
        pg->exec(QStringLiteral("create trigger esec %1 on %2.%3 for each row %4 execute function public.esec_de_proba()")
                     .arg(QLatin1String(e.cand), schema, QLatin1String(e.tabel), QLatin1String(e.conditie)));
        try {
            Deschide();
            // Not a fatal failure, so the loop still reaches the drop of this trigger and tries
            // the remaining steps.
            ADD_FAILURE() << "the month change went through";
        } catch (const EroareDeschidere& x) {
            EXPECT_EQ(x.pas, QString::fromLatin1(e.pas));
            // The trigger function puts its table's name in the error, which shows that the
            // planted trigger stopped the change and not some other error.
            EXPECT_TRUE(x.motiv.contains(QStringLiteral("esec de proba in %1").arg(QLatin1String(e.tabel))))
                << x.motiv.toStdString();
        }
        EXPECT_EQ(Amprenta(), inainte);
        // A trigger left in place could stop the next round at the wrong step, and the second
        // salarizare row could not create another trigger called esec on the same table.
        pg->exec(QStringLiteral("drop trigger esec on %1.%2").arg(schema, QLatin1String(e.tabel)));
    }
    // With every trigger gone the same connection changes the month.
    EXPECT_EQ(Deschide().lunaNoua, 11);
    // Shows that the fingerprint does react to a month change, without which the equalities in the
    // loop would prove little.
    EXPECT_NE(Amprenta(), inainte);
}

TEST_F(FirmaVariata, TheMonthlyStatementsOfUpdateXmlAreUndoneAloneWhenTheyFail)
{
    CerereDeschidere c = Cerere();
    // The first statement runs, the second fails: neither stays.
    c.scriptParametri = QStringLiteral("update :schema.parametri set procentimpozit = 10 where luna = 11; "
                                       "update :schema.parametri set nu_exista = 1");
    const RezultatDeschidere r = Deschide(c);
    // This failure comes back as a flag in the result and not as an EroareDeschidere, because the
    // month change itself stands.
    EXPECT_TRUE(r.parametriEsuati);
    // The new month's row is there, but with 16.000 and not the 10 that the first statement had
    // set, so that statement was undone too.
    EXPECT_EQ(Val("select luna || ' ' || procentimpozit from salarii0001.parametri where luna = 11"),
              QStringLiteral("11 16.000"));
    EXPECT_EQ(Val("select luna from scheme_salarii where nume = 'salarii0001'"), QStringLiteral("11"));
}

TEST_F(FirmaVariata, TheMonthlyStatementsOfUpdateXmlRunOnTheNewMonth)
{
    CerereDeschidere c = Cerere();
    // The update finds a row only if November's parameters are already inserted, so the value read
    // below also pins the order: new row first, then the script.
    c.scriptParametri = QStringLiteral("update :schema.parametri set procentimpozit = 10 where luna = 11 and anul = 2012");
    EXPECT_FALSE(Deschide(c).parametriEsuati);
    EXPECT_EQ(Val("select procentimpozit from salarii0001.parametri where luna = 11"), QStringLiteral("10.000"));
}

TEST_F(LunaDb, AClosingMonthWithoutParametersIsRefusedNamingIt)
{
    // Only the company's month is set here, with no parameters row for October, which is what the
    // change must refuse.
    pg->exec("update scheme_salarii set luna = 10, anul = 2012 where nume = 'salarii0001'");
    const QString inainte = Amprenta();
    try {
        Deschide();
        FAIL() << "refused expected";
    } catch (const EroareDeschidere& e) {
        // An empty pas marks a refusal made before any step, as opposed to a step that failed.
        EXPECT_TRUE(e.pas.isEmpty());
        EXPECT_EQ(e.motiv, QStringLiteral("Lipsesc parametrii lunii Octombrie 2012! Completati-i folosind <<PARAMETRII "
                                          "APLICATIE>> (7-2) si deschideti apoi luna noua."));
    }
    EXPECT_EQ(Amprenta(), inainte);
}

TEST_F(LunaDb, AMonthAlreadyChangedElsewhereIsNotChangedAgain)
{
    Luna(10, 2012);
    // Built before the update below, so the request dates from when the company was still in
    // October.
    CerereDeschidere c = Cerere();
    // Another workstation has opened November meanwhile.
    pg->exec("update scheme_salarii set luna = 11 where nume = 'salarii0001'");
    // Taken after the other workstation's update, so that only what the refused change might write
    // would show as a difference.
    const QString inainte = Amprenta();
    try {
        Deschide(c);
        FAIL() << "refused expected";
    } catch (const EroareDeschidere& e) {
        EXPECT_EQ(e.motiv, QStringLiteral("Luna a fost deja schimbata de pe alt calculator: firma este in luna "
                                          "Noiembrie 2012."));
    }
    EXPECT_EQ(Amprenta(), inainte);
}

TEST_F(LunaDb, ASecondWorkstationIsRefusedWhileTheMonthChangeRuns)
{
    Luna(10, 2012);
    // The first workstation's change holds the company row.
    testsupport::PgConn alta(DatabaseName());
    // The row lock lasts as long as the transaction, so begin stays open until the rollback
    // further down.
    alta.exec("begin; select 1 from scheme_salarii where nume = 'salarii0001' for update");
    CerereDeschidere c = Cerere();
    // A short wait for the lock, in milliseconds, so that the refusal comes quickly.
    c.asteptareBlocareMs = 200;
    try {
        Deschide(c);
        FAIL() << "refused expected";
    } catch (const EroareDeschidere& e) {
        // Named: the server's superuser, whose session no administrator ends
        // and the database does not read (his login alone).
        EXPECT_TRUE(e.motiv.startsWith(QStringLiteral("Firma este folosita chiar acum pe alt calculator! Asteptati sa "
                                                      "se termine si incercati din nou.\nO folosesc:\n")
                                       + alta.scalar("select session_user")
                                       + QStringLiteral(" (administratorul serverului de baze de date)")))
            << e.motiv.toStdString();
    }
    alta.exec("rollback");
    // The same request on the same connection now succeeds, so a refusal leaves nothing behind
    // that blocks another try.
    EXPECT_EQ(Deschide(c).lunaNoua, 11);
}
