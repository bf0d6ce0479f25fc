// The health declaration screen with its houses and orders, and its printed
// annexes and contract as PDF files (render them with pdftoppm to look).
#include "Captura.h"
#include "components/uQuenorPreview.h"
#include "declarations/AnexeSanatate.h"
#include "declarations/CalculSanatate.h"
#include "declarations/ContractSanatate.h"
#include "platform/sys/System.h"
#include "shell/Ecrane.h"
#include "tests/declarations/SanatateDb.h"
#include "tests/support/TestFiles.h"

// SetUp adds two payment orders for October 2012 and puts the document templates in the program's
// data folder. One test saves the screen as a picture; the other calculates the declaration, asks
// for eight printouts and lets a hook export each preview to PDF and cancel it.
class CapturaSanatate : public Sanatate {
protected:
    void SetUp() override
    {
        Sanatate::SetUp();
        pg->exec("insert into salarii0001.opsanatate(nrop, dataop, valop, tippl, luna, anul) values "
                 "('101', '2012-10-25', 382, 'CU', 10, 2012), ('102', '2012-10-25', 136, 'CA', 10, 2012)");
        // QFile::copy neither creates folders nor overwrites, so the folder is made first, and a
        // template already there stays as it is.
        QDir().mkpath(ProgramDataFolder());
        for (const char* n : {"CONTRACT_DE_ASIGURARI.rtf", "Anexa1.rtf", "Anexa2.rtf"})
            QFile::copy(testsupport::SourceDir() + QStringLiteral("/data/") + QString::fromLatin1(n),
                        ProgramDataFolder() + QString::fromLatin1(n));
    }
};

TEST_F(CapturaSanatate, TheScreen) { capturi::Captureaza(fSanatate, QStringLiteral("sanatate")); }

TEST_F(CapturaSanatate, TheAnnexesAsPdf)
{
    CalculDeclaratieSanatate(OptiuniSanatate{});
    int n = 0;
    ModalHookScope hook([&n](TForm& f) {
        // For a dialog that is not a preview the cast gives null and the export is skipped. The
        // file is named after the report, so two reports with one Name would share a file.
        if (auto* p = dynamic_cast<TfQuenorPreview*>(&f); p && p->RaportCurent)
            p->RaportCurent->ExportToPdf(capturi::Folder() + u'/' + p->RaportCurent->Name + QStringLiteral(".pdf"));
        // Counts any dialog, preview or not, so an extra message would raise the total above the
        // eight expected from the eight calls below.
        ++n;
        f.SetModalResult(mrCancel);
    });
    ArataAnexa3a(1);
    ArataAnexa3b(1);
    ArataAnexa3c();
    ArataConcedii1(250);
    ArataConcedii2(false);
    ArataContract(FelContract::Contract, 1);
    ArataContract(FelContract::Anexa1, 1);
    ArataContract(FelContract::Anexa2, 1);
    EXPECT_EQ(n, 8);
}
