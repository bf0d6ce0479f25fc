// The module hub with the customer switch off and on, and the field-map
// window over an outside file with a few rows of its map ticked.
#include "Captura.h"
#include "tests/modules/ModuleDb.h"

#include "modules/uPreluareDateExterne.h"
#include "shell/Setari.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <shapefil.h>

// The hub is shown twice, with dm->Trelmax off and then on, and each state gets its own picture.
// Then a dBase file with columns but no records is created, the settings naming it and its map are
// written, and the field-map window is shown over them.
class CapturaModule : public ModuleDb {};

TEST_F(CapturaModule, TheHubAndTheFieldMap)
{
    for (bool trelmax : {false, true}) {
        dm->Trelmax = trelmax;
        // Declared inside the loop, so each round has its own hook and none is left when the
        // field-map window gets its own.
        ModalAsteptat hub([&](TForm& f) {
            capturi::PeEcran(f);
            capturi::Salveaza(&f, trelmax ? QStringLiteral("module-trelmax") : QStringLiteral("module"));
            f.hide();
        });
        fModule->ShowModal();
    }
    // The folder must exist first, since DBFCreateEx creates only the file.
    QDir().mkpath(work->file("extern"));
    const QString cale = work->file("extern/salarii.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(cale).constData(), "LDID/200");
    for (const char* c : {"MARCA", "NUME", "PRENUME", "CNP", "AVANS", "PRIMA", "VENIT"})
        DBFAddField(h, c, FTString, 20, 0);
    // Closing writes the header out, so the file is complete before the window can read it.
    DBFClose(h);
    ScrieConfigurare("CalePreluare", cale);
    ScrieConfigurare("Camp1", "1");
    ScrieConfigurare("PreluareS1", "avans");
    ScrieConfigurare("PreluareI1", "AVANS");
    // Row 11 gets its tick alone, while rows 1 and 17 also get a PreluareS and a PreluareI name.
    ScrieConfigurare("Camp11", "1");
    ScrieConfigurare("Camp17", "1");
    ScrieConfigurare("PreluareS17", "VENIT");
    ScrieConfigurare("PreluareI17", "venit");
    ModalAsteptat harta([&](TForm& f) {
        capturi::PeEcran(f);
        capturi::Salveaza(&f, QStringLiteral("preluare-date"));
        f.hide();
    });
    fPreluareDateExterne->ShowModal();
}
