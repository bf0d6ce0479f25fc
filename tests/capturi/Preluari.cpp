// The takeover window as the module hub shows it, and as it stands during
// a run (its thin progress bar under the top band, the tiles disabled).
#include "Captura.h"
#include "tests/takeover/PreluariDb.h"

#include "shell/dialogs/uCereValoare.h"

#include <QLineEdit>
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

// The school edition's archives: the month dialog, and the window during the
// run (the employee at hand in the bottom line).
TEST_F(CapturaPreluari, TheSchoolArchives)
{
    using namespace fisierdos;
    pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values "
             "(60, 'POPESCU', 'ANA-MARIA', '12', 50), (61, 'RADU', 'DAN', '13', 50)");
    Scrie(dosar.path(), "personal.dat", {PersonalScoli(12, 9012), PersonalScoli(13, 9013)});
    Scrie(dosar.path(), "ff1.dat", {Ff1Scoli(9012, {})});
    Scrie(dosar.path(), "arhiva01.dat", {ArhivaScoli(9012, {2000, {1, 2, 3, 4}})});
    Scrie(dosar.path(), "arhiva02.dat", {ArhivaScoli(9012, {2000, {1, 2, 3, 4}})});
    auto* dialog = new TfCereValoare(nullptr);
    Dosar(dosar.path());
    mesaje->Answer(mrOk).Answer(mrOk);
    bool luat = false;
    QObject::connect(fereastra->pb, &QProgressBar::valueChanged, fereastra, [&](int v) {
        if (v == 1 && !luat) {
            luat = true;
            capturi::Salveaza(fereastra, QStringLiteral("preluari-arhive"));
        }
    });
    ModalAsteptat hook([&](TForm& f) {
        capturi::PeEcran(f);
        if (&f == fereastra) {
            fereastra->QuenorButtonClick(16);
            f.hide();
            return;
        }
        capturi::Salveaza(&f, QStringLiteral("preluari-arhive-luna"));
        dialog->Edit1->setText(QStringLiteral("2"));
        dialog->JvXPButton3Click();
    });
    fereastra->ShowModal();
    EXPECT_TRUE(luat);
    delete dialog;
}
