// Every payslip layout and the general summary go to PDF as the preview
// writes them. With KELBO_PDF_DIR set the files are kept there to be looked
// at.
#include "FluturasDb.h"

#include "components/uQuenorButton.h"
#include "payroll/FerestreLichidare.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/uLichidare.h"
#include "payroll/uqrStatLichidare.h"
#include "platform/ui/Actions.h"

#include <QFile>
#include <QFileInfo>

class Pdf : public FluturasDb {
protected:
    void TearDown() override
    {
        dm->DetaliiFluturas = dm->Feltrana = false;
        FluturasDb::TearDown();
    }
    // Runs `ruleaza` and writes the first preview's report as a PDF.
    void Scrie(const std::function<void()>& ruleaza, const QString& nume, int fel = 0, const QList<int>& sectii = {0})
    {
        testsupport::TempWorkDir dir;
        QString fisier = dir.file(nume + QStringLiteral(".pdf"));
        const QString pastrare = qEnvironmentVariable("KELBO_PDF_DIR");
        if (!pastrare.isEmpty())
            fisier = pastrare + u'/' + nume + QStringLiteral(".pdf");
        bool scris = false;
        Ruleaza(ruleaza, fel, sectii, {}, 1, 1, {});
        ASSERT_FALSE(previzualizari.empty()) << nume.toStdString();
        ModalHookScope hook([&](TForm& f) {
            if (&f == fIntrebare) {
                fIntrebare->rg1->SetItemIndex(fel);
                fIntrebare->j1Click();
            } else if (&f == fCereSectii) {
                for (int linie : sectii)
                    fCereSectii->jclb->SetBifat(linie, true);
                f.SetModalResult(mrOk);
            } else if (&f == fCereSalariat) {
                f.SetModalResult(mrOk);
            } else if (&f == fQuenorPreview) {
                if (!scris)
                    fQuenorPreview->RaportCurent->ExportToPdf(fisier);
                scris = true;
                f.SetModalResult(mrCancel);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        ruleaza();
        ASSERT_TRUE(scris);
        EXPECT_GT(QFileInfo(fisier).size(), 1000) << nume.toStdString();
    }
};

TEST_F(Pdf, EachPayslipLayoutAndTheSummaryWriteAPdf)
{
    dm->DetaliiFluturas = true;
    Scrie(RuleazaFluturasi, QStringLiteral("fluturas_lichidare"));
    Scrie(RuleazaCentralizatorState, QStringLiteral("centralizator_general"), TfIntrebare::General);
    pg->exec("update salarii0001.parametri set tipsalarizare = 3");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    Scrie(RuleazaFluturasi, QStringLiteral("fluturas_patru_pe_rand"));
    dm->Feltrana = true;
    Scrie(RuleazaFluturasi, QStringLiteral("fluturas_unul_pe_rand"));
}

class TileLichidare : public FluturasDb {
protected:
    void SetUp() override
    {
        FluturasDb::SetUp();
        CreeazaFerestreleLichidare();
    }
    void TearDown() override
    {
        delete fLichidare;
        delete qrStatLichidare;
        FluturasDb::TearDown();
    }
};

TEST_F(TileLichidare, TheMenusTilesStartTheRuns)
{
    auto* meniu = dynamic_cast<TfLichidare*>(fLichidare);
    ASSERT_TRUE(meniu);
    // Keys 4, 5, 7 and 9: the payslips ask for sections, the three others
    // for their kind first; every choice cancelled.
    for (const char* tasta : {"4", "5", "7", "9"}) {
        ModalHookScope hook([](TForm& f) { f.SetModalResult(mrCancel); });
        bool gasit = false;
        for (size_t i = 1; i < meniu->QuenorButton.size(); ++i)
            if (meniu->QuenorButton[i]->FirstCaption() == QLatin1String(tasta)) {
                meniu->QuenorButtonClick(int(i));
                gasit = true;
            }
        ASSERT_TRUE(gasit) << tasta;
        EXPECT_EQ(hook.Shown(), QStringList{QString::fromLatin1(tasta) == QLatin1String("4") ? "fCereSectii" : "fIntrebare"})
            << tasta;
    }
}
