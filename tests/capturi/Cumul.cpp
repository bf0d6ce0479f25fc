// The multi-company cumulation: the folder editor, the window after a run
// and the group's list of transfers (also as PDF).
#include "Captura.h"
#include "fiscal/uCumulFirme.h"
#include "fiscal/uDirectoareCumul.h"
#include "shell/quViramente.h"
#include "tests/fiscal/CumulFoldere.h"
#include "tests/fiscal/FiscalDb.h"

#include <QPushButton>
#include <QTemporaryDir>

// Prepares two company folders of DBF files and lists them in the database, then pictures the
// folder editor at rest and while editing, and the cumulation window with the transfers list
// opened from it. The files, the month's rates and the folder rows are ready before a window
// opens. The last test goes through two modal windows, one opened from inside the other, with a
// single hook serving both.
class CapturaCumul : public FiscalDb {
protected:
    void SetUp() override
    {
        FiscalDb::SetUp();
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir::setCurrent(tmp.path()));
        if (!qrViramente)
            new TqrViramente();
        const QString sufix = QStringLiteral("_1012_1234567.dbf");
        cumultest::Scrie(tmp.filePath(QStringLiteral("firma_a")), cumultest::FolderA(), sufix);
        cumultest::Scrie(tmp.filePath(QStringLiteral("firma_b")), cumultest::FolderB(), sufix);
        // The update changes nothing unless the base fixture already has a row for October 2012.
        // Both paths go into one arg call, so a percent sign in the first path is not taken for a
        // place marker.
        pg->exec(QStringLiteral("update salarii0001.parametri set zilelucratoare = 21, procentsomajangajator = 0.5, "
                                "procentcasangajator = 20.8, procentcci = 0.85, procentgarantare = 0.25, "
                                "procentcassangajator = 5.2, procentfambp = 0.4, procentcomisionitm = 0.75 "
                                "where luna = 10 and anul = 2012;"
                                "insert into salarii0001.directoare(denumire1, denumire) values ('FIRMA A', '%1'), "
                                "('FIRMA B', '%2')")
                     .arg(tmp.filePath(QStringLiteral("firma_a")), tmp.filePath(QStringLiteral("firma_b"))));
        // The rows came in by SQL, so the table is reopened to see them.
        dm->tDirectoare->Close();
        dm->tDirectoare->Open();
    }
    void TearDown() override
    {
        // Leaves the temporary folder before tmp, destroyed after TearDown, removes it; some
        // systems refuse to delete the current folder.
        QDir::setCurrent(QDir::tempPath());
        delete qrViramente;
        FiscalDb::TearDown();
    }
    QTemporaryDir tmp;
};

TEST_F(CapturaCumul, TheFolderEditor)
{
    capturi::Captureaza(fDirectoareCumul, QStringLiteral("directoare_cumul"));
}

TEST_F(CapturaCumul, TheFolderEditorEditing)
{
    auto* d = static_cast<TfDirectoareCumul*>(fDirectoareCumul);
    // The second function runs after the picture but before the window is hidden, so the edit is
    // given up while the editor is still open.
    capturi::Captureaza(fDirectoareCumul, QStringLiteral("directoare_cumul_editare"),
                        [d] { d->navigator->ApasaButon(2); }, [d] { d->navigator->Renunta(); });
}

TEST_F(CapturaCumul, TheWindowAfterARunAndTheListOfTransfers)
{
    auto* f = static_cast<TfCumulFirme*>(fCumulFirme);
    // The hook is entered again for the preview while its first branch is still inside the b_vir
    // click; that branch hides the cumulation window once the preview has closed.
    ModalAsteptat hook([&](TForm& x) {
        if (&x == f) {
            capturi::PeEcran(x);
            f->j1->click();
            f->sanatate.titlu->setChecked(true);
            capturi::Salveaza(f, QStringLiteral("cumul_firme"));
            f->b_vir->click();
            x.hide();
            x.SetModalResult(mrCancel);
        } else if (&x == fQuenorPreview) {
            capturi::PeEcran(x);
            capturi::Salveaza(&x, QStringLiteral("viramente_cumulate"));
            // Exported while the preview is still open, from the report it is showing.
            fQuenorPreview->RaportCurent->ExportToPdf(capturi::Folder() + QStringLiteral("/viramente_cumulate.pdf"));
            x.hide();
            x.SetModalResult(mrCancel);
        } else {
            // Any other modal window is cancelled at once, so an unexpected message cannot hold up
            // the run.
            x.SetModalResult(mrCancel);
        }
    });
    f->ShowModal();
}
