#pragma once
// A bound company (salarii0001, October 2012: 21 working days, so 168 norm
// hours at 8 hours a day; unemployment 0.5 %, pension 10.5 %, health 5.5 %,
// tax 16 %, base deduction 250) with the windows of the employee sheets and
// staff-position statements created as the start-up creates them. Section 1
// PRODUCTIE holds POPESCU ION (id 1, marca 7, hired 3 October 2011, full
// time, every contribution paid); section 2 is the section of those who
// left.
#include "tests/support/ArataModal.h"
#include "components/uQuenorPreview.h"
#include "personnel/FerestreFise.h"
#include "platform/report/QuickRep.h"
#include "shell/Ecrane.h"
#include "shell/uextra_dm.h"
#include "tests/settings/SetariDb.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QPrinter>
#include <memory>

class StateDb : public FirmaLegataDb {
protected:
    void SetUp() override
    {
        FirmaLegataDb::SetUp();
        pg->exec("update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117,"
                 " procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5,"
                 " procentimpozit = 16, deducerepersonala = 250 where luna = 10 and anul = 2012;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'PLECATI', 0);"
                 "select setval('salarii0001.sectii_id_seq', 2);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, cnp, idsectie, functia, orepezi,"
                 " orenormale, platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza,"
                 " pensionar, handicapat, grupamunca, plateste_cci, plateste_fambp, plateste_garantare, tasca,"
                 " dataangajarii) values (1, 'POPESCU', 'ION', '7', '1800101226709', 1, 'STRUNGAR', 8, 8, true,"
                 " true, true, true, true, false, false, 3, true, true, true, 1, '2011-10-03');"
                 "select setval('salarii0001.personal_id_seq', 1);");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tParametrii});
        CreeazaFerestreleFise();
        folder = std::make_unique<testsupport::TempWorkDir>();
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fFisaSalariat, fModulStateFunctii, fArataPersoana})
            delete f;
        TQuickRep::PrintDialogHook = nullptr;
        folder.reset();
        FirmaLegataDb::TearDown();
    }

    // Shows a window over the employees of a section as its opener does,
    // running `actiune` in it and `imbricate` for the windows it opens
    // (closed with Cancel when it is not given).
    void PeSectie(TForm* ecran, int sectie, const std::function<void()>& actiune,
                  const std::function<void(TForm&)>& imbricate = {}, std::source_location unde = std::source_location::current())
    {
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '%1'").arg(sectie));
        dm->tPersonal->SetFiltered(true);
        Arata(ecran, actiune, imbricate, unde);
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }

    void Arata(TForm* ecran, const std::function<void()>& actiune, const std::function<void(TForm&)>& imbricate = {},
               std::source_location unde = std::source_location::current())
    {
        aratate = ArataModal(ecran, actiune, imbricate, unde);
    }

    // The preview's pages, read when it shows; with `tipareste` the report is
    // also printed from the preview (to a PDF file) and the pages read again
    // after the print.
    std::function<void(TForm&)> CitestePagini(std::vector<TQRPage>& pagini, std::vector<TQRPage>* tiparite = nullptr)
    {
        return [this, &pagini, tiparite](TForm& f) {
            auto* p = dynamic_cast<TfQuenorPreview*>(&f);
            ASSERT_NE(p, nullptr) << f.objectName().toStdString();
            pagini = p->RaportCurent->Pages();
            if (tiparite) {
                QPrinter& imprimanta = p->RaportCurent->Printer();
                imprimanta.setOutputFormat(QPrinter::PdfFormat);
                imprimanta.setOutputFileName(folder->file(QStringLiteral("tiparit.pdf")));
                TQuickRep::PrintDialogHook = [](QPrinter&) { return true; };
                p->TiparesteClick();
                *tiparite = p->RaportCurent->Pages();
            }
        };
    }

    // The texts of the items of that name on every page, in order.
    static QStringList Texte(const std::vector<TQRPage>& pagini, const QString& nume)
    {
        QStringList t;
        for (const TQRPage& p : pagini)
            for (const TQRPageItem* i : p.ItemsNamed(nume))
                if (i->Kind == TQRItemKind::Text)
                    t << i->Text;
        return t;
    }

    static QStringList Lista(QComboBox* c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }

    QString Valoare(const QString& sql) { return pg->scalar(sql); }

    std::unique_ptr<testsupport::TempWorkDir> folder;
    QStringList aratate;
};
