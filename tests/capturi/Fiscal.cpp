// The fiscal-sheet hub, the main-job editor of an employee, and the
// previews of a fiscal sheet and of the summary slip (each also as PDF).
#include "Captura.h"
#include "fiscal/uActualizareFisaFiscala.h"
#include "fiscal/uBorderouFiseFiscale.h"
#include "tests/fiscal/FiscalDb.h"

#include <QLineEdit>

class CapturaFise : public FiscalDb {
protected:
    // The preview that `actiune` asks for, saved as <nume>.png and <nume>.pdf;
    // other dialogs get `altele`.
    void Previzualizare(const QString& nume, const std::function<void()>& actiune,
                        const std::function<void(TForm&)>& altele = {})
    {
        ModalAsteptat hook([&](TForm& f) {
            if (&f == fQuenorPreview) {
                capturi::PeEcran(f);
                capturi::Salveaza(&f, nume);
                fQuenorPreview->RaportCurent->ExportToPdf(capturi::Folder() + u'/' + nume + QStringLiteral(".pdf"));
                f.hide();
                f.SetModalResult(mrCancel);
            } else if (altele) {
                altele(f);
            } else {
                f.SetModalResult(mrCancel);
            }
        });
        actiune();
    }
};

TEST_F(CapturaFise, TheHub) { capturi::Captureaza(fFiseFiscale, QStringLiteral("fise_fiscale")); }

TEST_F(CapturaFise, TheMainJobEditor)
{
    ASSERT_TRUE(dm->tPersonal->Locate(QStringLiteral("id"), {2}));  // BADEA, hired in March
    capturi::Captureaza(fActualizareFisaFiscala, QStringLiteral("fisa_fiscala_ff1"));
}

TEST_F(CapturaFise, TheSheet)
{
    Previzualizare(QStringLiteral("fisa_fiscala"), [&] { hub()->ListeazaFisa(1); });
}

TEST_F(CapturaFise, TheSlip)
{
    Previzualizare(QStringLiteral("borderou_fise_fiscale"), [&] { hub()->QuenorButtonClick(2); }, [](TForm& f) {
        fPersoanaContact->pers->setText(QStringLiteral("POPA MIHAI"));
        int enter = Qt::Key_Return;
        fPersoanaContact->persKeyDown(enter, 0);
    });
}
