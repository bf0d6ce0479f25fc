// The leave bases: the take-overs of both windows from the month rows with
// each month's own parameters, the editor on the employee shown, the
// contribution stage of a certificate printed over a window moved in memory
// only, and the month change's move of both windows.
#include "ConcediiDb.h"
#include "tests/support/ArataModal.h"

#include "components/uQuenorPreview.h"
#include "shell/BazaCalcul.h"
#include "timesheet/quStagiuCotizare.h"

#include <QListWidget>

using namespace timesheet;

class Baze : public ConcediiDb {
protected:
    // The editor from the catalogue hub, on section 1's employees.
    void PeSectie1(TForm* ecran, const std::function<void()>& actiune,
                   const std::function<void(TForm&)>& imbricate = {})
    {
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
        dm->tPersonal->SetFiltered(true);
        aratate = ArataModal(ecran, actiune, imbricate);
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }

    QString Sloturi(int idpers, int de, int pana)
    {
        QStringList s;
        for (int k = de; k <= pana; ++k)
            s << QStringLiteral("luna%1 || ' ' || anul%1 || ' ' || zc%1 || ' ' || zl%1 || ' ' || bazacm%1").arg(k);
        return Valoare(QStringLiteral("select %1 from salarii0001.bazacalcul where idpers = %2")
                           .arg(s.join(QStringLiteral(" || ';' || ")))
                           .arg(idpers));
    }

    static TfBazaCm* bazaCm() { return dynamic_cast<TfBazaCm*>(fBazaCm); }
    static TfBazaCo* bazaCo() { return dynamic_cast<TfBazaCo*>(fBazaCo); }
};

TEST_F(Baze, MedicalTakeOverReadsEachMonthsRowAndParametersAndStopsAtTheHiringMonth)
{
    // Hired on 10 April 2012, 8 hours a day. June has no row; May has no
    // parameters row; March (before the hiring) has a row that must not be
    // taken.
    pg->exec("update salarii0001.personal set dataangajarii = '2012-04-10' where id = 1;"
             "insert into salarii0001.parametri(luna, anul, zilelucratoare, salminim) values "
             " (9, 2012, 20, 700), (8, 2012, 21, 700), (7, 2012, 22, 700), (6, 2012, 21, 700), (4, 2012, 19, 700);"
             "insert into salarii0001.salarizare(idpers, luna, anul, orelucrate, ore_invoire_retribuite, zileco, "
             " zile_st, cs_st, salbrut, stimulente) values "
             " (1, 9, 2012, 84, 0, 5, 0, false, 1500, 100),"
             " (1, 8, 2012, 168, 0, 2, 0, false, 2100, 0),"
             " (1, 7, 2012, 144, 0, 0, 3, false, 1000, 0),"
             " (1, 5, 2012, 128, 4, 0, 0, false, 1800, 0),"
             " (1, 4, 2012, 80, 0, 0, 0, false, 1000, 0),"
             " (1, 3, 2012, 999, 0, 0, 0, false, 9999, 0);"
             // May's certificates count by their own days.
             "insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, zilecmu, zilecma) values "
             " (1, 5, 2012, 'AB', '1', 3, 2);"
             "insert into salarii0001.bazacalcul(idpers, luna4, anul4, zc4, zl4, bazacm4, luna7, anul7, bazacm7) "
             " values (1, 1, 1999, 7, 8, 999, 3, 2011, 777)");
    Reciteste({dm->tSalarizare, dm->tParametrii, dm->tBazaCm});
    ASSERT_TRUE(dm->tParametrii->Locate("luna;anul", {8, 2012}));
    PeSectie1(fBazaCm, [&] {
        TfBazaCm* b = bazaCm();
        EXPECT_FALSE(b->DinConcedii);
        EXPECT_TRUE(b->Listeaza->isHidden());
        ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
        int key = Qt::Key_Return;
        b->dbgKeyDown(key, 0);
        EXPECT_EQ(b->Caption(), QStringLiteral("Baza medicale pentru : ALBU ANA"));
        // Not confirmed: nothing taken.
        mesaje->Answer(mrCancel);
        b->PreluareClick();
        EXPECT_EQ(dm->tBazaCm->FieldByName("luna1").AsInteger(), 0);
        mesaje->Answer(mrOk);
        b->PreluareClick();
        b->DeAcordClick();
    });
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Doriti preluarea automata a stagiului de cotizare?",
                                            "Doriti preluarea automata a stagiului de cotizare?"}));
    // September: 84 / 8 = 10.5 cut to 10, and 5 days of leave: 15 of 20;
    //   1500 + 100 of bonuses.
    // August: 168 / 8 = 21 and 2 days of leave: 23, no more than the 21.
    // July: 144 / 8 = 18 and 3 days of technical unemployment: 21 of 22;
    //   1000 + 3 x 700 / 22 = 95.45 -> 95 for the unemployment without
    //   contributions.
    // June: no row, the slot stays.
    // May: (128 + 4) / 8 = 16.5 -> 16, and 3 + 2 certificate days: 21; no
    //   parameters row, so the calendar's 22 (23 weekdays less 1 May).
    // April, the hiring month: 80 / 8 = 10 of 19; the last slot taken.
    EXPECT_EQ(Sloturi(1, 1, 7), QStringLiteral("9 2012 15 20 1600;8 2012 21 21 2100;7 2012 21 22 1095;"
                                               "1 1999 7 8 999;5 2012 21 22 1800;4 2012 10 19 1000;3 2011 0 0 777"));
    // The rates were read by month: the parameters stay where they stood.
    EXPECT_EQ(dm->tParametrii->FieldByName("luna").AsInteger(), 8);
}

TEST_F(Baze, TheEditorEditsTheRowOfTheEmployeeShown)
{
    // ALBU has a row; BALAN none yet.
    pg->exec("insert into salarii0001.bazacalcul(idpers, bazacm1) values (1, 500)");
    Reciteste({dm->tBazaCm});
    PeSectie1(fBazaCm, [&] {
        TfBazaCm* b = bazaCm();
        // The first employee's row stands behind the panel from the start.
        EXPECT_EQ(b->Baza[0]->text(), QStringLiteral("500"));
        ASSERT_TRUE(dm->tPersonal->Locate("id", {2}));
        int key = Qt::Key_Return;
        b->dbgKeyDown(key, 0);
        EXPECT_EQ(b->Caption(), QStringLiteral("Baza medicale pentru : BALAN ION"));
        EXPECT_EQ(b->Baza[0]->text(), QStringLiteral("0"));
        Scrie(b->Baza[0], QStringLiteral("1234"));
        // Enter on the last field saves.
        key = Qt::Key_Return;
        b->CampKeyDown(b->Baza[11], key, 0);
        EXPECT_FALSE(b->panel->isEnabled());
        EXPECT_EQ(b->Caption(), QStringLiteral("Baza calcul concedii medicale"));
    });
    EXPECT_EQ(Valoare("select string_agg(idpers || ':' || bazacm1, ' ' order by idpers) from salarii0001.bazacalcul"),
              QStringLiteral("1:500 2:1234"));

    // The holiday-pay editor shown while the table stands on BALAN's row
    // edits the first employee's.
    ASSERT_TRUE(dm->tBazaCm->Locate("idpers", {2}));
    PeSectie1(fBazaCo, [&] {
        TfBazaCo* b = bazaCo();
        int key = Qt::Key_Return;
        b->dbgKeyDown(key, 0);
        EXPECT_EQ(b->Caption(), QStringLiteral("Baza concediu de odihna pentru : ALBU ANA"));
        Scrie(b->Suma[0], QStringLiteral("777"));
        b->DeAcordClick();
    });
    EXPECT_EQ(Valoare("select string_agg(idpers || ':' || bazaco1, ' ' order by idpers) from salarii0001.bazacalcul"),
              QStringLiteral("1:777 2:0"));
}

TEST_F(Baze, HolidayPayTakeOverFillsTheThreeMonthsBeforeTheCurrentOne)
{
    pg->exec("insert into salarii0001.parametri(luna, anul, zilelucratoare) values (9, 2012, 20), (8, 2012, 21), "
             " (7, 2012, 22);"
             "insert into salarii0001.salarizare(idpers, luna, anul, bazaco) values (1, 9, 2012, 1900), "
             " (1, 7, 2012, 1700);"
             "insert into salarii0001.bazacalcul(idpers, zco2, bazaco2) values (1, 5, 555)");
    Reciteste({dm->tSalarizare, dm->tParametrii, dm->tBazaCm});
    QStringList luni;
    PeSectie1(fBazaCo, [&] {
        TfBazaCo* b = bazaCo();
        for (QLabel* l : b->NumeLuna)
            luni << l->text();
        int key = Qt::Key_Return;
        b->dbgKeyDown(key, 0);
        mesaje->Answer(mrOk);
        b->PreluareClick();
        b->DeAcordClick();
    });
    EXPECT_EQ(luni, (QStringList{"Septembrie", "August", "Iulie"}));
    EXPECT_TRUE(mesaje->Shown(QStringLiteral("Doriti preluarea automata a bazei de calcul CO?")));
    // August has no row: its slot keeps what it held.
    EXPECT_EQ(Valoare("select zco1 || ' ' || bazaco1 || ';' || zco2 || ' ' || bazaco2 || ';' || zco3 || ' ' || bazaco3 "
                      "from salarii0001.bazacalcul where idpers = 1"),
              QStringLiteral("20 1900;5 555;22 1700"));
}

class StagiuCotizare : public Baze {
protected:
    void SetUp() override
    {
        Baze::SetUp();
        // ALBU's window as October's take-over leaves it: slot k the k-th
        // month before October 2012 (September 2012 back to October 2011).
        const int baza[12] = {3000, 2000, 2050, 2100, 2020, 2075, 2100, 1900, 1800, 1700, 1600, 1500};
        const int zile[12] = {21, 21, 20, 22, 21, 21, 21, 20, 20, 20, 20, 20};
        QStringList coloane, valori;
        for (int k = 1; k <= 12; ++k) {
            const QDate luna = QDate(2012, 10, 1).addMonths(-k);
            coloane << QStringLiteral("luna%1, anul%1, zc%1, zl%1, bazacm%1").arg(k);
            valori << QStringLiteral("%1, %2, %3, 21, %4").arg(luna.month()).arg(luna.year()).arg(zile[k - 1]).arg(baza[k - 1]);
        }
        pg->exec(QStringLiteral("insert into salarii0001.bazacalcul(idpers, %1) values (1, %2);"
                                "update salarii0001.personal set dataangajarii = '2010-05-03' where id = 1;"
                                "update scheme_salarii set numefirma = 'ACME SRL' where nume = 'salarii0001'")
                     .arg(coloane.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))));
        Reciteste({dm->tBazaCm, dm->tPersonal, dm->tMonitor});
        Calendar(10, 2012);
    }

    // A continuation of October 1..5 (3 days the employer's, 2 the
    // fund's) whose stage is printed from the certificate screen through
    // the average's label; `alege` answers the month list when it shows.
    void Tipareste(const QString& seriei, const QString& numari, const std::function<void(TForm&)>& alege = {})
    {
        AdaugaCertificat(
            [&] {
                TfConcediiMedicale* c = certificat();
                Scrie(c->Serie, QStringLiteral("CO"));
                Scrie(c->Numar, QStringLiteral("6"));
                c->EInitial->click();
                dm->tConcediiMedicale->FieldByName("seriei").SetAsString(seriei);
                dm->tConcediiMedicale->FieldByName("numari").SetAsString(numari);
                Perioada(QDate(2012, 10, 1), QDate(2012, 10, 5));
                Zile(3, 2);
                c->CalculConcediuClick();
                c->EtichetaMedieClick();
                c->AnuleazaClick();
            },
            [&](TForm& f) {
                if (&f == fBazaCm) {
                    EXPECT_TRUE(bazaCm()->DinConcedii);
                    EXPECT_TRUE(bazaCm()->dbg->isHidden());
                    EXPECT_EQ(bazaCm()->Antet->text(), QStringLiteral("Stagiul de cotizare pentru ALBU ANA"));
                    bazaCm()->ListeazaClick();
                    // "Renunta" ends the editing and the window.
                    bazaCm()->RenuntaClick();
                } else if (&f == fQuenorPreview) {
                    ASSERT_EQ(fQuenorPreview->RaportCurent->PageCount(), 1);
                    pagina = fQuenorPreview->RaportCurent->Page(1);
                    // While the preview shows, the stored row is the one it was.
                    inTimpul = BazaStocata(1);
                    f.SetModalResult(mrCancel);
                } else if (alege) {
                    alege(f);
                } else {
                    f.SetModalResult(mrCancel);
                }
            });
    }

    QString Text(const char* nume) const
    {
        const TQRPageItem* i = pagina.ItemNamed(QString::fromLatin1(nume));
        return i ? i->Text : QString();
    }

    TQRPage pagina;
    QString inTimpul;
};

TEST_F(StagiuCotizare, AContinuationPrintsTheWindowEndingBeforeItsInitialCertificateWithoutStoringIt)
{
    // The initial certificate was entered for August: the window printed
    // starts with July, former slot 3.
    pg->exec("insert into salarii0001.concediimedicale(idpers, luna, anul, serie, numar, initial, cod, dela, panala) "
             "values (1, 8, 2012, 'IN', '5', true, '01', '2012-08-27', '2012-08-31')");
    Reciteste({dm->tConcediiMedicale});
    const QString inainte = BazaStocata(1);
    Tipareste(QStringLiteral(" IN "), QStringLiteral("5 "));
    EXPECT_EQ(aratate, (QStringList{"fPontajSalarizare", "fConcediiMedicale", "fBazaCm", "fQuenorPreview"}));
    EXPECT_EQ(inTimpul, inainte);
    EXPECT_EQ(BazaStocata(1), inainte);
    EXPECT_EQ(Text("persoana"), QStringLiteral("Stagiu de cotizare:ALBU ANA"));
    EXPECT_EQ(Text("numefirma"), QStringLiteral("ACME SRL"));
    EXPECT_EQ(Text("dataangajarii"), QStringLiteral("3/5/2010"));
    EXPECT_EQ(Text("sectia"), QStringLiteral("Loc de munca:PRODUCTIE"));
    // Former slots 3..12 (July 2012 back to October 2011), then two empty.
    EXPECT_EQ(Text("luna1") + ' ' + Text("anul1") + ' ' + Text("zc1") + ' ' + Text("bazacm1"),
              QStringLiteral("Iulie 2012 20 2050"));
    EXPECT_EQ(Text("luna10") + ' ' + Text("anul10") + ' ' + Text("bazacm10"), QStringLiteral("Octombrie 2011 1500"));
    EXPECT_EQ(Text("luna11") + '|' + Text("bazacm11"), QStringLiteral("|0"));
    // Its six most recent months: 2050 + 2100 + 2020 + 2075 + 2100 + 1900 =
    // 12245 lei over 20 + 22 + 21 + 21 + 21 + 20 = 125 days: 97.96.
    EXPECT_EQ(Text("baza") + ' ' + Text("zile") + ' ' + Text("mediez"), QStringLiteral("12245 / 125 = 97.96"));
    EXPECT_EQ(Text("tip"), QStringLiteral("Certificat CO  numar 6 in continuare de la data de 31/8/2012"));
    EXPECT_EQ(Text("cod"), QStringLiteral("75% Boala obisnuita"));
    EXPECT_EQ(Text("zilecert"), QStringLiteral("5 zile calendaristice din care 3 zile lucratoare suportate de "
                                               "unitate 2 zile lucratoare suportate din fondul de CM"));
    // The amounts as the screen computed them, at the average it shows
    // (105.12 from the stored window): 3 x 105.12 x 0.75 = 236.52.
    EXPECT_EQ(Text("calcul1"), QStringLiteral("3 * 97.96 * 0.75 = 237"));
    EXPECT_EQ(Text("calcul2"), QStringLiteral("2 * 97.96 * 0.75 = 158"));
}

TEST_F(StagiuCotizare, WithoutItsInitialCertificateTheClerkPicksTheMonthTheStageStartsFrom)
{
    QStringList luni;
    Tipareste(QStringLiteral("XX"), QStringLiteral("99"), [&](TForm& f) {
        ASSERT_EQ(&f, fSelectezaluna);
        for (int i = 0; i < fSelectezaluna->lb->count(); ++i)
            luni << fSelectezaluna->lb->item(i)->text();
        fSelectezaluna->lb->setCurrentRow(2);
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(luni, (QStringList{"Septembrie 2012", "August 2012", "Iulie 2012"}));
    // July is former slot 3, as above.
    EXPECT_EQ(Text("luna1") + ' ' + Text("bazacm1"), QStringLiteral("Iulie 2050"));
    EXPECT_EQ(Text("mediez"), QStringLiteral("97.96"));

    // Cancel in the list prints nothing.
    pagina = TQRPage();
    Tipareste(QStringLiteral("XX"), QStringLiteral("99"), [](TForm& f) { f.SetModalResult(mrCancel); });
    EXPECT_EQ(aratate, (QStringList{"fPontajSalarizare", "fConcediiMedicale", "fBazaCm", "fSelectezaluna"}));
}

TEST_F(Baze, TheMonthChangeMovesBothWindowsAndFillsTheFirstSlotFromTheMonthThatCloses)
{
    pg->exec("insert into salarii0001.bazacalcul(idpers, luna1, anul1, zc1, zl1, bazacm1, luna12, anul12, bazacm12, "
             " zco1, bazaco1, zco2, bazaco2, zco3, bazaco3) values (1, 9, 2012, 20, 20, 1600, 10, 2011, 1500, "
             " 20, 1900, 21, 1800, 22, 1700);"
             "update salarii0001.salarizare set orelucrate = 84, zileco = 5, salbrut = 2000, bazaco = 1950 "
             " where idpers = 1 and luna = 10 and anul = 2012");
    MutaBazeleCalcul(10, 2012);
    // ALBU: 84 / 8 = 10.5 rounded half up to 11, and 5 days of leave: 16 of
    // October's 21. Slot 2 is the former slot 1; the oldest slot is gone.
    EXPECT_EQ(Sloturi(1, 1, 2), QStringLiteral("10 2012 16 21 2000;9 2012 20 20 1600"));
    EXPECT_EQ(Valoare("select luna12 || ' ' || bazacm12 || ';' || zco1 || ' ' || bazaco1 || ';' || zco2 || ' ' || "
                      "bazaco2 || ';' || zco3 || ' ' || bazaco3 from salarii0001.bazacalcul where idpers = 1"),
              QStringLiteral("0 0;21 1950;20 1900;21 1800"));
    // BALAN and CODRU had no row: they get one, October in slot 1.
    EXPECT_EQ(Valoare("select string_agg(idpers || ':' || luna1 || ' ' || anul1 || ' ' || zc1 || ' ' || zl1, ',' "
                      "order by idpers) from salarii0001.bazacalcul where idpers <> 1"),
              QStringLiteral("2:10 2012 0 21,3:10 2012 0 21"));
}
