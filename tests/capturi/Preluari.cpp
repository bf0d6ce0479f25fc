// The takeover window as the module hub shows it, and as it stands during
// a run (its thin progress bar under the top band, the tiles disabled).
#include "Captura.h"
#include "tests/takeover/PreluariDb.h"

#include <QProgressBar>

class CapturaPreluari : public PreluariDb {};

TEST_F(CapturaPreluari, TheWindow)
{
    ModalAsteptat fereastraAratata([&](TForm& f) {
        capturi::PeEcran(f);
        capturi::Salveaza(&f, QStringLiteral("preluari"));
        fereastra->pb->setRange(0, 10);
        fereastra->pb->setValue(4);
        fereastra->pb->show();
        for (size_t i = 1; i < fereastra->QuenorButton.size(); ++i)
            fereastra->QuenorButton[i]->setEnabled(false);
        capturi::Salveaza(&f, QStringLiteral("preluari-in-lucru"));
        f.hide();
    });
    fereastra->ShowModal();
}
