// Every payslip layout and the general summary go to PDF as the preview
// writes them. With KELBO_PDF_DIR set the files are kept there to be looked
// at.
#include "FluturasDb.h"
#include "tests/support/ArataModal.h"
#include "tests/support/Asteapta.h"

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
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The text of a PDF as poppler reads it (pages ended by a form feed), its
// runs of white space made one space.
QString TextPdf(const QString& fisier)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing (scripts/install-deps.sh installs poppler-utils)";
    QProcess p;
    p.start(pdftotext, {fisier, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(testsupport::WaitDeadlineMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n]+")), QStringLiteral(" "));
    return text;
}

}  // namespace

using namespace payroll;

class Pdf : public FluturasDb {
protected:
    void TearDown() override
    {
        dm->DetaliiFluturas = dm->Feltrana = false;
        FluturasDb::TearDown();
    }
    // Runs `ruleaza` and writes the first preview's report as a PDF; read
    // back, it has the report's pages, `pagini` of them, and shows `nume`
    // and `suma`.
    void Scrie(const std::function<void()>& ruleaza, const QString& nume, int pagini, const QString& persoana,
               const QString& suma, int fel = 0, const QList<int>& sectii = {0})
    {
        SCOPED_TRACE(nume.toStdString());
        testsupport::TempWorkDir dir;
        QString fisier = dir.file(nume + QStringLiteral(".pdf"));
        const QString pastrare = qEnvironmentVariable("KELBO_PDF_DIR");
        if (!pastrare.isEmpty())
            fisier = pastrare + u'/' + nume + QStringLiteral(".pdf");
        bool scris = false;
        int paginiRaport = 0;
        Ruleaza(ruleaza, fel, sectii, {}, 1, 1, {});
        ASSERT_FALSE(previzualizari.empty()) << nume.toStdString();
        ModalAsteptat hook([&](TForm& f) {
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
                if (!scris) {
                    fQuenorPreview->RaportCurent->ExportToPdf(fisier);
                    paginiRaport = fQuenorPreview->RaportCurent->PageCount();
                }
                scris = true;
                f.SetModalResult(mrCancel);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        ruleaza();
        ASSERT_TRUE(scris);
        EXPECT_GT(QFileInfo(fisier).size(), 1000) << nume.toStdString();
        const QString text = TextPdf(fisier);
        EXPECT_EQ(paginiRaport, pagini);
        EXPECT_EQ(text.count(u'\f'), pagini);
        EXPECT_TRUE(text.contains(persoana)) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(suma))))
            << suma.toStdString() << " in " << text.toStdString();
    }
};

TEST_F(Pdf, EachPayslipLayoutAndTheSummaryWriteAPdf)
{
    // The payslips of BIROU (POP ANA and RUS ION) on one page, POP ANA's
    // net 2313 on it, as worked out in FluturasDb.h; the summary of both
    // sections on one page, the nets 3054 and 1559, 4613 in all.
    dm->DetaliiFluturas = true;
    Scrie(RuleazaFluturasi, QStringLiteral("fluturas_lichidare"), 1, QStringLiteral("POP ANA"), QStringLiteral("2313"));
    Scrie(RuleazaCentralizatorState, QStringLiteral("centralizator_general"), 1, QStringLiteral("BIROU"),
          QStringLiteral("4613"), TfIntrebare::General);
    pg->exec("update salarii0001.parametri set tipsalarizare = 3");
    Reciteste({dm->tParametrii});
    dm->tParametrii->Locate("luna;anul", {10, 2012});
    Scrie(RuleazaFluturasi, QStringLiteral("fluturas_patru_pe_rand"), 1, QStringLiteral("POP ANA"),
          QStringLiteral("2313"));
    dm->Feltrana = true;
    Scrie(RuleazaFluturasi, QStringLiteral("fluturas_unul_pe_rand"), 1, QStringLiteral("POP ANA"),
          QStringLiteral("2313"));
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
        ModalAsteptat hook([](TForm& f) { f.SetModalResult(mrCancel); });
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
