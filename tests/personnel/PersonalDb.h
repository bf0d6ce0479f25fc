#pragma once
// A bound company (salarii0001, October 2012) with the catalogue editors and
// the personnel windows created as the start-up creates them, and a few
// employees: ALBU ANA (marca 7) and BALAN ION (marca 12) in section 1
// PRODUCTIE, CODRU DAN (marca 3) in section 2 BIROU; ALBU has her October
// row, the others have none.
#include "tests/support/ArataModal.h"
#include "personnel/FerestrePersonal.h"
#include "personnel/uCV.h"
#include "personnel/uCataCor.h"
#include "personnel/uCoasigurati.h"
#include "personnel/uPersonal.h"
#include "personnel/uStudii.h"
#include "platform/ui/DbControls.h"
#include "settings/uActualizareLocalitati.h"
#include "settings/uCaseSanatate.h"
#include "settings/uFunctii.h"
#include "settings/uGrila.h"
#include "tests/settings/SetariDb.h"

class PersonalDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        AdaugaInCatalog.CaseSanatate = AdaugaPrin<TfCaseSanatate>(fCaseSanatate);
        AdaugaInCatalog.Functii = AdaugaPrin<TfFunctii>(fFunctii);
        AdaugaInCatalog.Grila = AdaugaPrin<TfGrila>(fGrila);
        AdaugaInCatalog.Localitati = AdaugaPrin<TfActualizareLocalitati>(fActualizareLocalitati);
        CreeazaFerestrelePersonal();
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1),"
                 " (3, 'PLECATI', 0);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, cnp, idsectie) values"
                 " (1, 'ALBU', 'ANA', '7', '2850512400126', 1), (2, 'BALAN', 'ION', '12', null, 1),"
                 " (3, 'CODRU', 'DAN', '3', null, 2);"
                 "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 3);"
                 "insert into salarii0001.salarizare(idpers, luna, anul) values (1, 10, 2012);"
                 "insert into salarii0001.bazacalcul(idpers) values (1), (2), (3);"
                 "insert into salarii0001.functii(id, denumire) values (1, 'STRUNGAR');"
                 "select setval('salarii0001.functii_id_seq', 1);"
                 "delete from public.cor;"
                 "insert into public.cor(cod, denumire) values (722204, 'STRUNGAR UNIVERSAL'),"
                 " (251201, 'INGINER DE SISTEM IN INFORMATICA SI SOFTWARE')");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tBazaCm, dm->tFunctii, dm->tCor,
                   dm->tCoasigurati});
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fCV, fPersonal, fStudii, fCataCor, fCoasigurati})
            delete f;
        AdaugaInCatalog = EditoareCatalog();
        SetariDb::TearDown();
    }

    // Shows a window of one section's employees, as the catalogue hub
    // does, running `actiune` in it and `imbricate` for the windows it
    // opens (those are closed with Cancel when it is not given).
    void PeSectie(TForm* ecran, int sectie, const std::function<void()>& actiune,
                  const std::function<void(TForm&)>& imbricate = {}, std::source_location unde = std::source_location::current())
    {
        ASSERT_TRUE(dm->tSectii->Locate("id", {sectie}));
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '%1'").arg(sectie));
        dm->tPersonal->SetFiltered(true);
        aratate = ArataModal(ecran, actiune, imbricate, unde);
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }

    // A key as the control receives it from the keyboard.
    static void Tasta(QWidget* control, int key)
    {
        QKeyEvent apasare(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(control, &apasare);
    }
    // An item of a list chosen as the clerk chooses it.
    static void Alege(QComboBox* lista, int index)
    {
        lista->setCurrentIndex(index);
        Q_EMIT lista->activated(index);
    }
    template <class C>
    static C* Camp(TForm* f, const char* nume)
    {
        auto* c = dynamic_cast<C*>(f->FindComponent(QString::fromLatin1(nume)));
        EXPECT_NE(c, nullptr) << nume;
        return c;
    }

    QString Valoare(const QString& sql, const QStringList& parametri = {}) { return pg->scalar(sql, parametri); }

    TfPersonal* fisa() const { return FisaPersonal(); }
    TfCV* cv() const { return dynamic_cast<TfCV*>(fCV); }

    QStringList aratate;
};
