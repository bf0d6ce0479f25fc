#pragma once
// A bound company (salarii0001, October 2012) with the timesheet's
// allowance-hours and other-rights windows, two allowances, and ALBU ANA
// (id 1) and BALAN ION (id 2) of section 1 with their October rows; ALBU
// has a 10 % seniority line. The month rows of section 1 are the list, as
// the timesheet and the settlement menu leave them.
#include "tests/support/ArataModal.h"
#include "timesheet/uAlteDrepturi.h"
#include "timesheet/uOreSporuri.h"
#include "tests/settings/SetariDb.h"
#include "tests/timesheet/LunaSectiei.h"
#include "platform/ui/DbControls.h"

#include <QApplication>
#include <QKeyEvent>

class DrepturiPontajDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        new TfOreSporuri(nullptr);
        new TfAlteDrepturi(nullptr);
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values"
                 " (1, 'ALBU', 'ANA', '7', 1), (2, 'BALAN', 'ION', '12', 1);"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 10, 2012), (2, 10, 2012);"
                 "insert into salarii0001.sporuri(id, denumire) values (1, 'SPOR VECHIME'), (2, 'SPOR NOAPTE');"
                 "insert into salarii0001.persoanesporuri(id, idpers, idspor, luna, anul, procent, suma, nrore, nrzile)"
                 " values (1, 1, 1, 10, 2012, 10, 0, 0, 0), (2, 1, 1, 9, 2012, 10, 0, 0, 0)");
        Citeste();
    }

    void TearDown() override
    {
        delete fAlteDrepturi;
        delete fOreSporuri;
        FirmaLegataDb::TearDown();
    }

    void Citeste()
    {
        DeschideLunaSectiei(1, {dm->tParametrii, dm->tSectii, dm->tPersonal, dm->tSporuri, dm->tPersoaneSporuri,
                                dm->tSalarizare});
    }

    void Arata(TForm* ecran, const std::function<void()>& actiune, std::source_location unde = std::source_location::current())
    {
        ArataModal(ecran, actiune, {}, unde);
    }

    static void Tasta(QWidget* control, int key)
    {
        QKeyEvent apasare(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(control, &apasare);
    }
    static void Scrie(TDBEdit* e, const QString& text)
    {
        e->setText(text);
        e->UpdateRecord();
    }
    QString Valoare(const QString& sql) { return pg->scalar(sql); }
};
