#pragma once
// A bound company (salarii0001, October 2012, 21 working days) with the
// rates of the month, the catalogue windows and the timesheet created as the
// start-up creates them, and two employees of section 1 PRODUCTIE: ALBU ANA
// (id 1, 8 hours a day, 2100 lei) and BALAN ION (id 2), both with their
// October rows; CODRU DAN (id 3) is in section 2 BIROU.
#include "components/uQuenorGrid.h"
#include "platform/ui/DbControls.h"
#include "tests/settings/SetariDb.h"
#include "tests/support/ArataModal.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/uEsalonareCo.h"
#include "timesheet/uPontajSalarizare.h"

#include <QLineEdit>
#include <QPushButton>

class PontajDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        CreeazaFerestrelePontaj();
        // 0.5 % unemployment, 10.5 % pension, 5.5 % health, 16 % tax, a base
        // deduction of 250 lei, a minimum wage of 700.
        pg->exec("update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
                 "procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
                 "deducerepersonala = 250, tichetnet = 9, tichetbrut = 8.7, vacantaautomat = false, "
                 "trec_co_pe_avans = false, acord = false, valoare_minut_acord = 0.25, prag_randament = 95 "
                 "where luna = 10 and anul = 2012;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, orenormale, "
                 "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
                 "norma_inegala, inacord, bonus_dublu) values "
                 " (1, 'ALBU', 'ANA', '7', 1, 8, 8, true, true, true, true, true, false, false, false, false, false),"
                 " (2, 'BALAN', 'ION', '12', 1, 8, 8, true, true, true, true, true, false, false, false, false, false),"
                 " (3, 'CODRU', 'DAN', '3', 2, 8, 8, true, true, true, true, true, false, false, false, false, false);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (1, 10, 2012, 2100), "
                 " (2, 10, 2012, 1800), (3, 10, 2012, 1500);"
                 "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 2)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->Atentionare = true;
        dm->Trelmax = false;
        dm->NetBrutFaraConcedii = false;
        dm->AdaosNegativ = false;
    }

    void TearDown() override
    {
        delete fPontajSalarizare;
        delete fEsalonareCo;
        SetariDb::TearDown();
    }

    static TfPontajSalarizare* pontaj() { return PontajSalarizare(); }
    static TfEsalonareCo* esalonare() { return dynamic_cast<TfEsalonareCo*>(fEsalonareCo); }

    // The timesheet on a section's employees, as the settlement menu opens
    // it after the picker, running `actiune` in it and `imbricate` for the
    // windows it opens (closed with Cancel when not given).
    void PeSectie(int sectie, const std::function<void()>& actiune, const std::function<void(TForm&)>& imbricate = {},
                  std::source_location unde = std::source_location::current())
    {
        ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
        dm->qSalarizare->ParamByName(QStringLiteral("idsectie")).SetValue(sectie);
        dm->qSalarizare->Refresh();
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '%1'").arg(sectie));
        dm->tPersonal->SetFiltered(true);
        aratate = ArataModal(fPontajSalarizare, actiune, imbricate, unde);
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }

    // Enter on the grid on an employee: edit mode on his row.
    static void Editeaza(int idpers)
    {
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {idpers}));
        int key = Qt::Key_Return;
        pontaj()->dbgKeyDown(key, 0);
    }
    // Typed into a field of the panel, as the clerk types, without leaving it.
    static void Scrie(TDBEdit* camp, const QString& text)
    {
        camp->setText(text);
        camp->UpdateRecord();
    }
    // A key in a field of the panel.
    static void Tasta(QWidget* camp, int key)
    {
        int k = key;
        pontaj()->CampKeyDown(camp, k, 0);
    }
    static TDBEdit* Camp(const char* coloana)
    {
        auto* e = dynamic_cast<TDBEdit*>(fPontajSalarizare->FindComponent(QString::fromLatin1(coloana)));
        EXPECT_NE(e, nullptr) << coloana;
        return e;
    }

    QString Valoare(const QString& sql) { return pg->scalar(sql); }
    QString Luna(const QString& coloane, int idpers, int luna = 10, int anul = 2012)
    {
        return Valoare(QStringLiteral("select %1 from salarii0001.salarizare where idpers = %2 and luna = %3 and anul = %4")
                           .arg(coloane)
                           .arg(idpers)
                           .arg(luna)
                           .arg(anul));
    }

    QStringList aratate;
};
