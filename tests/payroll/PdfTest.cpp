// Every payslip layout and the general summary go to PDF as the preview
// writes them. With KELBO_PDF_DIR set the files are kept there to be looked
// at.
#include "FluturasDb.h"

#include "components/uQuenorButton.h"
#include "payroll/FerestreLichidare.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/RulareStatLichidare.h"
#include "payroll/uIntrebareStat.h"
#include "payroll/uLichidare.h"
#include "payroll/uqrListaPlata.h"
#include "payroll/uqrStatLichidare.h"
#include "payroll/uqrStatLichidareTotal.h"
#include "platform/ui/Actions.h"

#include <QFile>
#include <QFileInfo>

using namespace payroll;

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
        dm->DetaliiFluturas = false;
        delete fLichidare;
        delete qrStatLichidare;
        delete qrListaPlata;
        delete qrStatLichidareTotal;
        delete fIntrebareStat;
        FluturasDb::TearDown();
    }
};

TEST_F(TileLichidare, PayslipsShowWhatThePayrollSheetShows)
{
    // The payroll sheet of BIROU, then its payslips, each with the detail lines.
    dm->DetaliiFluturas = true;
    dm->DetaliiStat = true;
    Ruleaza(StatLichidare, 0, {0}, {}, 1, 1, [](TForm& f) {
        if (&f == fIntrebareStat) {
            fIntrebareStat->SetItemIndex(0);
            f.SetModalResult(mrOk);
        } else {
            f.SetModalResult(mrCancel);
        }
    });
    dm->DetaliiStat = false;
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare stat = previzualizari.front();
    Ruleaza(RuleazaFluturasi, 0, {0}, {});
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& fluturasi = previzualizari.front();
    for (const char* camp : {"salbrut", "somaj", "cas", "cass", "venitnet", "deducere", "impozit", "salnet",
                             "retineri", "restplata"}) {
        const QString c = QString::fromLatin1(camp);
        EXPECT_EQ(fluturasi.Texte(QStringLiteral("v_") + c), stat.Texte(QStringLiteral("d_") + c)) << camp;
    }
    // POP ANA's net and rest, as worked out in FluturasDb.h.
    EXPECT_EQ(stat.Texte("d_salnet"), (QStringList{"2313", "741"}));
    EXPECT_EQ(stat.Texte("d_restplata"), (QStringList{"2083", "0"}));
    // The deduction lines of the payslip carry the amounts of the sheet's.
    EXPECT_TRUE(stat.Are(QStringLiteral("Popriri  200")));
    EXPECT_TRUE(fluturasi.Are(QStringLiteral("Popriri  200")));
    EXPECT_TRUE(stat.Are(QStringLiteral("Sindicat (1%)  30")));
    EXPECT_TRUE(fluturasi.Are(QStringLiteral("Sindicat (1%)  30")));
}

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

TEST_F(TileLichidare, SummaryTotalsAreTheSumsOfTheSheetsTotals)
{
    auto intrebare = [](TForm& f) {
        if (&f == fIntrebareStat) {
            fIntrebareStat->SetItemIndex(0);
            f.SetModalResult(mrOk);
        } else {
            f.SetModalResult(mrCancel);
        }
    };
    // Both sections: a sheet each, then the grand totals.
    Ruleaza(StatLichidare, 0, {0, 1}, {}, 1, 1, intrebare);
    ASSERT_GE(previzualizari.size(), 2u);
    const std::vector<Previzualizare> state = previzualizari;
    Ruleaza(RuleazaCentralizatorState, TfIntrebare::General);
    ASSERT_EQ(previzualizari.size(), 1u);
    const Previzualizare& c = previzualizari.front();
    for (const char* camp : {"salbrut", "somaj", "cas", "cass", "venitnet", "impozit", "salnet", "retineri",
                             "restplata"}) {
        const QString k = QString::fromLatin1(camp);
        // The summary's line of a section is its sheet's total; its total the sum of both.
        EXPECT_EQ(c.Texte(QStringLiteral("v_") + k),
                  (QStringList{state[0].Text(QStringLiteral("s_") + k), state[1].Text(QStringLiteral("s_") + k)}))
            << camp;
        EXPECT_EQ(c.Text(QStringLiteral("t_") + k).toLongLong(),
                  state[0].Text(QStringLiteral("s_") + k).toLongLong() + state[1].Text(QStringLiteral("s_") + k).toLongLong())
            << camp;
    }
    // Worked out in FluturasDb.h: nets 3054 and 1559, 4613 in all.
    EXPECT_EQ(c.Text("t_salnet"), QStringLiteral("4613"));
}
