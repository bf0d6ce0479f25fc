// The pay items paid apart: from the settlement menu of a university the
// other-statements dialog and the hourly-pay statement; the 13th-salary
// menu, its data screen editing an employee hired in March and its percent
// dialog; the civil-law agreements with the amounts of a person open and a
// net typed; the agreement sections.
#include "Captura.h"
#include "tests/payitems/AvansDb.h"

#include "components/uQuenorGrid.h"
#include "components/uQuenorPreview.h"
#include "payitems/AlteState.h"
#include "payitems/Conventii.h"
#include "payitems/Sal13.h"
#include "payroll/FerestreLichidare.h"
#include "payroll/uLichidare.h"
#include "shell/Setari.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

// SetUp puts pay data around October 2012 in the database, reads it into the datasets and creates
// the forms; TearDown deletes them before the base fixture is taken down. Two tests capture forms
// directly, placing the row and typing what the picture needs. The third starts at the settlement
// form and lets one hook carry the run from dialog to dialog up to the statement's preview.
class CapturaPlati : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        // generate_series includes both ends: employee 1, hired on 5 March, gets seven months of
        // 1800 (March to September), and employee 2, hired in 2005, gets nine months of 1500
        // (January to September). The rows of dda carry explicit ids, which do not advance their
        // sequence, so setval moves it to 2 and the next person added gets 3.
        pg->exec("update salarii0001.parametri set salmediu = 2117, procentsomajangajat = 0.5, procentcasangajat = 10.5, "
                 "procentcassangajat = 5.5, procentimpozit = 16 where luna = 10 and anul = 2012;"
                 "update salarii0001.personal set dataangajarii = '2012-03-05' where id = 1;"
                 "update salarii0001.personal set dataangajarii = '2005-01-10' where id in (2, 3);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, salbaza) select 1, m, 2012, 1800 "
                 "from generate_series(3, 9) m;"
                 "insert into salarii0001.salarizare(idpers, luna, anul, salbaza) select 2, m, 2012, 1500 "
                 "from generate_series(1, 9) m;"
                 "insert into salarii0001.dda(id, nume, prenume, cnp, tip, platestesomaj, platestepensie, "
                 "platestesanatate, plafon_sanatate, deducere, procentimpozit) values "
                 "(1, 'MARIN', 'ANA', '2800101123456', 1, true, true, true, 0, 20, 16),"
                 " (2, 'BARBU', 'ION', '1800101123456', 2, false, false, false, 0, 0, 10);"
                 "select setval('salarii0001.dda_id_seq', 2);"
                 "insert into salarii0001.sdda(idpers, luna, anul, zile, venit, suma_card) values "
                 "(1, 10, 2012, 1, 1413, 300), (2, 10, 2012, 2, 1190, 0);"
                 "insert into salarii0001.sectii_conventii(denumire) values ('AUTORI'), ('EXPERTI');"
                 "insert into salarii0001.functii(id, denumire, orenorma) values (5, 'LECTOR', 100);"
                 "insert into salarii0001.cumulsialtele(idpers, luna, anul, tip, idgrila, ore, oreseminar, bazacalcul, "
                 "cu115, suma) values (1, 10, 2012, 0, 5, 3, 2, 1150, true, 500), (1, 10, 2012, 0, 5, 1, 0, 1150, false, 200),"
                 " (2, 10, 2012, 0, 5, 4, 1, 1150, false, 300)");
        Reciteste({dm->tParametrii, dm->tPersonal, dm->tSalarizare, dm->tdda, dm->tsdda, dm->tSectiiConventii});
        // The month is located after the reading and before the forms are created, so they start
        // with parametri on October 2012.
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        CreeazaFerestreleConventii();
        CreeazaFerestreleSal13();
        CreeazaFerestreleAlteState();
    }
    void TearDown() override
    {
        // The element type is spelled out because the pointers are not all declared with the same
        // form type, and a bare list would not deduce one.
        for (TForm* f : std::initializer_list<TForm*>{fdda, fSectiiConventii, fSelSectiiConventii, fModulSal13, fSal13,
                                                      fProcentAn, fAlteState, fLichidare})
            delete f;
        AvansDb::TearDown();
    }
};

TEST_F(CapturaPlati, Salariul13)
{
    capturi::Captureaza(fModulSal13, QStringLiteral("plati-4-meniu-sal13"));
    fSal13->Leaga(2012, 0, 1);
    capturi::Captureaza(fSal13, QStringLiteral("plati-5-date-sal13"), [] {
        // Qt widgets ignore key presses while disabled, so the grid is enabled before Enter is
        // sent to it.
        fSal13->dbg->setEnabled(true);
        // Employee 1 is the one hired in March, whose year has salaries only from that month on.
        fSal13->tSal13->Locate("idpers", {1});
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(fSal13->dbg, &enter);
    });
    capturi::Captureaza(fProcentAn, QStringLiteral("plati-6-procent-an"));
}

TEST_F(CapturaPlati, Conventii)
{
    // Written before the form is shown, so that the setting is already in place when it opens.
    ScrieConfigurare(QStringLiteral("culegSumeNete"), QStringLiteral("1"));
    auto* e = static_cast<Tfdda*>(fdda);
    capturi::Captureaza(fdda, QStringLiteral("plati-7-conventii"), [e] {
        // Person 2 has an October row with an income of 1190 and none of the three contributions.
        // The amounts are opened with b4Click() first, and the net is typed after that.
        dm->tdda->Locate("id", {2});
        e->b4Click();
        e->Edit1->setText(QStringLiteral("1000"));
    }, [e] { e->s2Click(); });
    capturi::Captureaza(fSectiiConventii, QStringLiteral("plati-8-sectii-conventii"));
}

TEST_F(CapturaPlati, DinMeniulLichidarii)
{
    // Only October 2012 becomes kind 3, the universities' one; SetUp left the kind alone, so the
    // other tests keep the fixture's.
    pg->exec("update salarii0001.parametri set tipsalarizare = 3 where luna = 10 and anul = 2012");
    Reciteste({dm->tParametrii});
    // Done again after the re-read, so that parametri stands on October 2012 when the settlement
    // forms are created.
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    CreeazaFerestreleLichidare();
    // Each branch saves its form and starts the next step: button 10 leads to the other-statements
    // dialog, AlegeFel(0) to the section picker, and OK there to the preview. A dialog outside
    // these is cancelled, so the run does not wait on it.
    ModalAsteptat pasi([&](TForm& f) {
        capturi::PeEcran(f);
        if (&f == fLichidare) {
            capturi::Salveaza(&f, QStringLiteral("plati-1-lichidare"));
            static_cast<TfLichidare*>(fLichidare)->QuenorButtonClick(10);
            f.SetModalResult(mrCancel);
        } else if (&f == fAlteState) {
            capturi::Salveaza(&f, QStringLiteral("plati-2-alte-state"));
            static_cast<TfAlteState*>(fAlteState)->AlegeFel(0);
        } else if (&f == fCereSectii) {
            // The section is ticked before the OK, the only one given in this run, so that the
            // statement has a section to be made for.
            fCereSectii->jclb->SetBifat(1, true);
            f.SetModalResult(mrOk);
        } else if (&f == fQuenorPreview) {
            capturi::Salveaza(&f, QStringLiteral("plati-3-stat-plata-cu-ora"));
            f.SetModalResult(mrCancel);
        } else
            f.SetModalResult(mrCancel);
    });
    fLichidare->ShowModal();
}
