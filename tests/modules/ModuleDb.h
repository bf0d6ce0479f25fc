#pragma once
// A bound company for the module hub (salarii0001, October 2012, 21
// working days, minimum wage 700, average wage 2117) with the catalogue
// windows, the deduction picker and the hub's windows created as the
// start-up creates them.
//
// Sections by name: BIROU (3, employees), PASIVI (2, passive), PRODUCTIE
// (1, employees). Persons, each with a month row of October:
//   1 ALBU ANA      marca 57, PRODUCTIE, 2100 lei, 168 h; seniority
//                   allowance 10 %; CAR 150 lei; one card account; the
//                   address Str. Lunga nr. 10, sector " 2", ROSU (ILFOV)
//   2 POP;ESCU ION  marca 58, PRODUCTIE, 1000 lei, 168 h; two card accounts
//                   (BCR first); two dependants
//   3 CAZAN DAN     marca 59, BIROU, 3000 lei, 168 h; no card account, no
//                   locality; CAR 80 lei
//   4 DUMA EVA      marca 60, PASIVI (departed), 900 lei in her month row
#include "modules/FerestreModule.h"
#include "modules/uModule.h"
#include "payroll/uSelRetineri.h"
#include "tests/settings/SetariDb.h"
#include "platform/ui/FolderDialog.h"
#include "tests/support/ArataModal.h"

#include <QKeySequence>

class ModuleDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        pg->exec(
            "update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
            "procentsomajangajator = 0.5, procentcasangajator = 20.8, procentcasgrupa2 = 25.8, procentcasgrupa1 = 30.8, "
            "procentcassangajator = 5.2, procentcci = 0.85, procentgarantare = 0.25, procentfambp = 0.15, "
            "procentcomisionitm = 0.75, procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, "
            "procentimpozit = 16, deducerepersonala = 250, tipsalarizare = 0 where luna = 10 and anul = 2012;"
            "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'PASIVI', 0), "
            "(3, 'BIROU', 1);"
            "insert into salarii0001.judete(id, nume) values (900, 'ILFOV');"
            "insert into salarii0001.localitati(id, nume, idjudet) values (900, 'ROSU', 900);"
            "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, cnp, orepezi, orenormale, "
            "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
            "grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca, efunctionarpublic, functia, strada, "
            "nr, sector, idlocalitate) values "
            "(1, 'ALBU', 'ANA', '57', 1, '2800101123456', 8, 8, true, true, true, true, true, false, false, 3, true, "
            "true, true, 1, false, 'DIRECTOR', 'Lunga', '10', ' 2', 900),"
            "(2, 'POP;ESCU', 'ION', '58', 1, '1790202123457', 8, 8, true, true, true, true, true, false, false, 3, true, "
            "true, true, 1, false, '', '', '', '0', null),"
            "(3, 'CAZAN', 'DAN', '59', 3, '1750303123458', 8, 8, true, true, true, true, true, false, false, 3, true, "
            "true, true, 1, false, '', 'Scurta', '', '', null),"
            "(4, 'DUMA', 'EVA', '60', 2, '2850404123459', 8, 8, true, true, true, true, true, false, false, 3, true, "
            "true, true, 1, false, '', '', '', '', null);"
            "insert into salarii0001.salarizare(idpers, luna, anul, tarifar, orelucrate, zile_st, suma_st, salbrut, "
            "salnet, salbaza, suma_cmu, suma_cma, suma_cmr) values (1, 10, 2012, 2100, 168, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(2, 10, 2012, 1000, 168, 0, 0, 0, 0, 0, 0, 0, 0), (3, 10, 2012, 3000, 168, 0, 0, 0, 0, 0, 0, 0, 0), "
            "(4, 10, 2012, 900, 0, 0, 0, 900, 700, 900, 0, 0, 0);"
            "insert into salarii0001.sporuri(id, denumire, modcalcul, permanent) values (1, 'VECHIME', 0, true), "
            "(2, 'NOAPTE', 0, false);"
            "insert into salarii0001.persoanesporuri(idpers, idspor, luna, anul, procent, suma, nrore) values "
            "(1, 1, 10, 2012, 10, 0, 0);"
            "insert into salarii0001.retineri(id, denumire, seaplicala, edesindicat, einprocent, prioritate, dreptnet, "
            "sepastreaza, apare, dinavans) values (1, 'CAR', 0, false, false, 1, false, true, true, false), "
            "(2, 'POPRIRE', 0, false, false, 2, false, true, true, false);"
            "insert into salarii0001.persoaneretineri(idpers, idretinere, luna, anul, procent, suma) values "
            "(1, 1, 10, 2012, 0, 150), (3, 1, 10, 2012, 0, 80);"
            "insert into salarii0001.banci(id, denumire) values (1, 'BCR'), (2, 'BRD');"
            "insert into salarii0001.conturilabanci(id, idpers, luna, anul, idbanca, simbol) values "
            "(1, 1, 10, 2012, 2, 'RO01BRDE'), (2, 2, 10, 2012, 1, 'RO02RNCB'), (3, 2, 10, 2012, 2, 'RO03BRDE');"
            "insert into salarii0001.coasigurati(idpers, nume) values (2, 'POP'), (2, 'POPA');"
            "select setval('salarii0001.personal_id_seq', 4); select setval('salarii0001.sectii_id_seq', 3);"
            "select setval('salarii0001.retineri_id_seq', 2); select setval('salarii0001.sporuri_id_seq', 2)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii, dm->tRetineri, dm->tSporuri});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        new TfSelRetineri(nullptr);
        CreeazaFerestreleModule();
    }

    void TearDown() override
    {
        TBrowseForFolderDialog::DialogHook = nullptr;
        DistrugeFerestreleModule();
        delete fSelRetineri;
        dm->Trelmax = false;
        SetariDb::TearDown();
    }

    TfModule* hub() { return static_cast<TfModule*>(fModule); }

    // Runs the action of the key as the tile's shortcut does, with the hub
    // shown; the windows it opens are closed with Cancel. The names of the
    // windows shown after the hub.
    QStringList Tasta(const QKeySequence& k, const TForm::ModalHook& altele = {})
    {
        TActionList* l = hub()->ActionList1;
        for (int i = 0; i < l->ComponentCount(); ++i) {
            auto* a = dynamic_cast<TAction*>(l->Components(i));
            if (a && a->ShortCuts.contains(k)) {
                QStringList aratate;
                ModalHookScope hook([&](TForm& f) {
                    if (&f == fModule) {
                        a->Execute();
                        f.SetModalResult(mrCancel);
                        return;
                    }
                    aratate << f.objectName();
                    if (altele)
                        altele(f);
                    else
                        f.SetModalResult(mrCancel);
                });
                fModule->ShowModal();
                return aratate;
            }
        }
        ADD_FAILURE() << "no action for " << k.toString().toStdString();
        return {};
    }

    // The folder dialog answers with `dosar`.
    void Dosar(const QString& dosar)
    {
        TBrowseForFolderDialog::DialogHook = [dosar](QString& d) {
            d = dosar;
            return true;
        };
    }
};

// A row of texts.
inline QStringList R(std::initializer_list<const char*> v)
{
    QStringList l;
    for (const char* s : v)
        l << QString::fromUtf8(s);
    return l;
}
