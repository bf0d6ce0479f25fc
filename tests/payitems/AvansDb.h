#pragma once
// A bound company (salarii0001, October 2012: 21 working days, 10 advance
// days) with the pickers, the preview and the pay-item windows created as
// the start-up creates them. Sections 1 PRODUCTIE and 2 BIROU (tip 1) and 3
// PASIVI (tip 0); employees ALBU ANA (id 1, section 1, 8 hours a day, base
// rate 1237), BALAN ION (id 2, section 1, 8 hours, 1500) and CODRU DAN
// (id 3, section 2, 6 hours, 2000), each with his October row.
#include "components/uQuenorPreview.h"
#include "payitems/FerestrePlati.h"
#include "platform/report/QuickRep.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/dialogs/uOreAvans.h"
#include "tests/settings/SetariDb.h"
#include "tests/support/ArataModal.h"

class AvansDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        new TfCereSectii(nullptr);
        new TfCereSalariat(nullptr);
        new TfOreAvans(nullptr);
        new TfCereValoare(nullptr);
        CreeazaFerestreleAvans();
        pg->exec("update salarii0001.parametri set zilelucratoare = 21, zileavans = 10, statavansinzero = false "
                 "where luna = 10 and anul = 2012;"
                 "update scheme_salarii set numefirma = 'FIRMA TEST SRL' where nume = 'salarii0001';"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1),"
                 " (3, 'PASIVI', 0);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, idsectie, orepezi, ordine, cnp) values"
                 " (1, 'ALBU', 'ANA', '7', 1, 8, 2, '2800101123456'), (2, 'BALAN', 'ION', '12', 1, 8, 1, '1800101123456'),"
                 " (3, 'CODRU', 'DAN', '3', 2, 6, 3, '1800202123456');"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (1, 10, 2012, 1237),"
                 " (2, 10, 2012, 1500), (3, 10, 2012, 2000);"
                 "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 3)");
        Firma("salarii0001");
        dm->tMonitor->Refresh();
        Firma("salarii0001");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->SortareListe = 0;
        dm->DataPeListe = false;
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fAvans, fActualizareAvans, fOreAvans, fCereValoare, fCereSalariat,
                                                      fCereSectii})
            delete f;
        // The preview does not forget itself.
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        DistrugeRapoartelePlati();
        SetariDb::TearDown();
    }

    // The texts of every page of a prepared report.
    static QStringList Texte(const TQuickRep& r)
    {
        QStringList t;
        for (const TQRPage& p : r.Pages())
            t << p.Texts();
        return t;
    }
    // The texts drawn by the printable of that name, on every page.
    static QStringList Numite(const std::vector<TQRPage>& pagini, const QString& nume)
    {
        QStringList t;
        for (const TQRPage& p : pagini)
            for (const TQRPageItem* i : p.ItemsNamed(nume))
                t << i->Text;
        return t;
    }
    static QStringList Numite(const TQuickRep& r, const QString& nume) { return Numite(r.Pages(), nume); }

    // Runs `actiune` with the answers of the windows it opens: the section
    // picker ticks the given lines (sections in name order), the employee
    // picker the persons named, every preview is prepared
    // and kept (its report's texts in `previzualizari`, its pages as they
    // were then in `pagini`: a report shown once per section is prepared
    // again for the next one), other windows go
    // to `altele` or close with Cancel.
    void Ruleaza(const std::function<void()>& actiune, const QList<int>& sectii = {}, const QStringList& persoane = {},
                 const std::function<void(TForm&)>& altele = {})
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fCereSectii) {
                for (int linie : sectii)
                    fCereSectii->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            } else if (&f == fCereSalariat) {
                TListaBife* bife = fCereSalariat->jclb;
                for (int i = 0; i < bife->Linii(); ++i)
                    bife->SetBifat(i, persoane.contains(bife->item(i)->text()));
                f.SetModalResult(mrOk);
            } else if (&f == fQuenorPreview) {
                TQuickRep* r = fQuenorPreview->RaportCurent;
                r->Prepare();
                rapoarte << r;
                previzualizari << Texte(*r);
                pagini << r->Pages();
                f.SetModalResult(mrCancel);
            } else if (altele)
                altele(f);
            else
                f.SetModalResult(mrCancel);
        });
        actiune();
        aratate = hook.Shown();
    }

    QString Valoare(const QString& sql) { return pg->scalar(sql); }

    QStringList aratate;
    QList<QStringList> previzualizari;
    QList<TQuickRep*> rapoarte;
    QList<std::vector<TQRPage>> pagini;
};
