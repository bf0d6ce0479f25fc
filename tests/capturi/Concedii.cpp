// The medical certificate screen with a certificate computed, the holidays
// calendar on December 2012 and the medical leave base of an employee.
#include "Captura.h"
#include "tests/timesheet/ConcediiDb.h"

// Shows three leave screens on data prepared for 2012 and saves a picture of each. Rows written by
// SQL go in behind the data module's tables, so the tables involved are read again before a window
// opens on them. What a test leaves on a shared table, an unposted row or a filter, is undone
// after the picture.
class CapturaConcedii : public ConcediiDb {};

TEST_F(CapturaConcedii, TheCertificate)
{
    // The six months before October 2012, newest first: bases of 12630 in total over 125 days.
    pg->exec("insert into salarii0001.bazacalcul(idpers, luna1, anul1, zc1, zl1, bazacm1, luna2, anul2, zc2, zl2, "
             "bazacm2, luna3, anul3, zc3, zl3, bazacm3, luna4, anul4, zc4, zl4, bazacm4, luna5, anul5, zc5, zl5, "
             "bazacm5, luna6, anul6, zc6, zl6, bazacm6) values (1, 9, 2012, 20, 20, 2100, 8, 2012, 21, 21, 2100, 7, "
             "2012, 22, 22, 2100, 6, 2012, 21, 21, 2150, 5, 2012, 22, 22, 2100, 4, 2012, 19, 19, 2080)");
    Calendar(10, 2012);
    Reciteste({dm->tBazaCm, dm->tConcediiMedicale});
    TZTable* t = dm->tConcediiMedicale;
    // The new row is never posted here: the screen works on it while it is still being inserted.
    t->Append();
    t->FieldByName("idpers").SetAsInteger(1);
    t->FieldByName("luna").SetAsInteger(10);
    t->FieldByName("anul").SetAsInteger(2012);
    t->FieldByName("serie").SetAsString(QStringLiteral("CCMAM"));
    t->FieldByName("numar").SetAsString(QStringLiteral("1203344"));
    t->FieldByName("cod").SetAsString(QStringLiteral("01"));
    t->FieldByName("cu80").SetAsBoolean(false);
    t->FieldByName("dinaltaluna").SetAsBoolean(false);
    t->FieldByName("loc_pres").SetAsInteger(2);
    // 8 October 2012 is a Monday and the 19th a Friday: 10 weekdays, which the two fives below add
    // up to.
    t->FieldByName("dela").SetAsDate(QDate(2012, 10, 8));
    t->FieldByName("panala").SetAsDate(QDate(2012, 10, 19));
    t->FieldByName("zilecmu").SetAsInteger(5);
    t->FieldByName("zilecma").SetAsInteger(5);
    t->FieldByName("zilecmr").SetAsInteger(0);
    t->FieldByName("zilecmru").SetAsInteger(0);
    capturi::Captureaza(fConcediiMedicale, QStringLiteral("certificat"), [] {
        // The dates were set from code, with no focus leaving a field, so the exit handler is
        // called by hand, before the computation.
        certificat()->PanaLaExit();
        certificat()->CalculConcediuClick();
    });
    t->Cancel();
}

TEST_F(CapturaConcedii, TheHolidays)
{
    capturi::Captureaza(fSarbatori, QStringLiteral("sarbatori"),
                        [] { dynamic_cast<TfSarbatori*>(fSarbatori)->AfiseazaLuna(12, 2012); });
}

TEST_F(CapturaConcedii, TheMedicalBase)
{
    pg->exec("insert into salarii0001.bazacalcul(idpers, luna1, anul1, zc1, zl1, bazacm1, luna2, anul2, zc2, zl2, "
             "bazacm2) values (1, 9, 2012, 20, 20, 2100, 8, 2012, 21, 21, 2100)");
    Reciteste({dm->tBazaCm});
    // The filter is on the data module's table, not on the window, so it outlasts the picture and
    // is taken off below.
    dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
    dm->tPersonal->SetFiltered(true);
    capturi::Captureaza(fBazaCm, QStringLiteral("baza-medicale"));
    dm->tPersonal->SetFiltered(false);
    dm->tPersonal->SetFilter(QString());
}
