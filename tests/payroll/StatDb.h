#pragma once
// A bound company (salarii0001, October 2012, 21 working days) with the
// month's rates, the catalogue windows, the section checklist, the
// please-wait window, the preview, the settlement menu and its reports
// created as the start-up creates them.
//
// Two sections, PRODUCTIE (1) and BIROU (2), and three employees, each with
// his October row: ALBU ANA (1, PRODUCTIE, 8 h a day, 2100 lei), BALAN ION
// (2, PRODUCTIE, 1800 lei), CODRU DAN (3, BIROU, 1500 lei).
#include "components/uAsteptati.h"
#include "components/uQuenorPreview.h"
#include "payroll/FerestreLichidare.h"
#include "payroll/RulareStatLichidare.h"
#include "payroll/uIntrebareStat.h"
#include "payroll/uLichidare.h"
#include "payroll/uqrListaPlata.h"
#include "payroll/uqrStatLichidare.h"
#include "payroll/uqrStatLichidareTotal.h"
#include "shell/dialogs/uCereSectii.h"
#include "tests/payroll/Previzualizare.h"
#include "tests/settings/SetariDb.h"
#include "tests/support/ArataModal.h"

using namespace payroll;

class StatDb : public SetariDb {
protected:
    void SetUp() override
    {
        SetariDb::SetUp();
        new TfCereSectii(nullptr);
        fQuenorPreview = new TfQuenorPreview(nullptr);
        CreeazaFerestreleLichidare();
        // 0.5 % unemployment, 10.5 % pension, 5.5 % health, 16 % tax, a base
        // deduction of 250 lei.
        pg->exec("update salarii0001.parametri set zilelucratoare = 21, salminim = 700, salmediu = 2117, "
                 "procentsomajangajat = 0.5, procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, "
                 "deducerepersonala = 250, tichetnet = 9, tichetbrut = 8.7, vacantaautomat = false, "
                 "trec_co_pe_avans = false, acord = false, restplata_pozitiv = false, diminuari = false "
                 "where luna = 10 and anul = 2012;"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 1);"
                 "insert into salarii0001.personal(id, nume, prenume, marca, cnp, functia, idsectie, orepezi, orenormale, "
                 "platestesomaj, platestecas, platestecass, platesteimpozit, arefunctiedebaza, pensionar, handicapat, "
                 "norma_inegala, inacord, bonus_dublu) values "
                 " (1, 'ALBU', 'ANA', '7', '2800101400011', 'STRUNGAR', 1, 8, 8, true, true, true, true, true, false, "
                 "  false, false, false, false),"
                 " (2, 'BALAN', 'ION', '12', '1750202400022', 'FREZOR', 1, 8, 8, true, true, true, true, true, false, "
                 "  false, false, false, false),"
                 " (3, 'CODRU', 'DAN', '3', '1700303400033', 'CONTABIL', 2, 8, 8, true, true, true, true, true, false, "
                 "  false, false, false, false);"
                 "insert into salarii0001.salarizare(idpers, luna, anul, tarifar) values (1, 10, 2012, 2100), "
                 " (2, 10, 2012, 1800), (3, 10, 2012, 1500);"
                 "select setval('salarii0001.personal_id_seq', 3); select setval('salarii0001.sectii_id_seq', 2)");
        Reciteste({dm->tSectii, dm->tPersonal, dm->tSalarizare, dm->tParametrii, dm->tSporuri, dm->tRetineri});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->Atentionare = true;
        dm->Trelmax = false;
        dm->DetaliiStat = false;
        dm->DataPeListe = false;
        dm->SortareListe = 0;
    }

    void TearDown() override
    {
        delete fLichidare;
        delete fIntrebareStat;
        delete qrStatLichidare;
        delete qrListaPlata;
        delete qrStatLichidareTotal;
        delete fQuenorPreview;
        fQuenorPreview = nullptr;
        delete fAsteptati;
        fAsteptati = nullptr;
        delete fCereSectii;
        SetariDb::TearDown();
    }

    static TfLichidare* meniu() { return dynamic_cast<TfLichidare*>(fLichidare); }

    // A report as the preview showed it; here a printable's texts are the
    // printed ones (an empty caption prints nothing; a caption broken into
    // lines reads as one).
    struct Previzualizare : ::Previzualizare {
        QStringList Texte(const QString& nume) const
        {
            QStringList t;
            for (const QString& s : ::Previzualizare::Texte(nume))
                if (!s.isEmpty())
                    t << QString(s).replace(u'\n', u' ');
            return t;
        }
    };

    // Presses "Stat lichidare" (its key 3): `alegere` 0 the payroll sheet, 1
    // the payment list; the lines of the section checklist to tick (Cancel
    // when `anuleaza`); every preview is read and closed.
    void RuleazaStat(int alegere, const QList<int>& linii, bool anuleaza = false)
    {
        previzualizari.clear();
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fIntrebareStat) {
                fIntrebareStat->SetItemIndex(alegere);
                f.SetModalResult(mrOk);
            } else if (&f == fCereSectii) {
                for (int l : linii)
                    fCereSectii->jclb->SetBifat(l, true);
                f.SetModalResult(anuleaza ? mrCancel : mrOk);
            } else if (&f == fQuenorPreview) {
                TQuickRep* r = fQuenorPreview->RaportCurent;
                previzualizari.push_back({{r->Name, r->Pages()}});
                // To look at what a test printed: KELBO_TEST_PDF_DIR=<folder>.
                if (qEnvironmentVariableIsSet("KELBO_TEST_PDF_DIR"))
                    r->ExportToPdf(qEnvironmentVariable("KELBO_TEST_PDF_DIR") +
                                   QStringLiteral("/%1-%2.pdf").arg(previzualizari.size()).arg(r->Name));
                f.SetModalResult(mrCancel);
            } else
                f.SetModalResult(mrCancel);
        });
        meniu()->ActionList1->Find(QStringLiteral("QuenorButton5Action"))->Execute();
        aratate = hook.Shown();
    }

    std::vector<Previzualizare> previzualizari;
    QStringList aratate;

    // Runs a statement against the company's month and gives its first value.
    QString Valoare(const QString& sql) { return pg->scalar(sql); }
};
