// A company made in the chooser, from its creation to its data and
// parameters: it opens on the month it records, its parameters are those of
// that month, and saving its data with the month unchanged does not restart
// the program.
#include "ParametriDb.h"
#include "tests/support/ArataModal.h"

#include "platform/ui/DbControls.h"
#include "shell/uMonitor.h"
#include "tests/support/TestFiles.h"

#include <QLineEdit>

using FirmaCreata = ParametriDb;

TEST_F(FirmaCreata, ANewCompanyIsSetUpInItsOwnMonthWithoutARestart)
{
    auto* monitor = new TfMonitor(nullptr);
    ModalAsteptat alegere([&](TForm&) {
        monitor->j1Click();  // "Doriti sa adaugati o firma noua?" takes Yes
        ASSERT_TRUE(dm->tMonitor->Locate("nume", {"salarii0002"}));
        monitor->j2Click();
    });
    ASSERT_TRUE(SchimbaFirma([&] { return monitor->ShowModal(); }));
    EXPECT_EQ(dm->PrefixSchema, QStringLiteral("salarii0002."));
    EXPECT_EQ(dm->LunaCurenta, 1);
    EXPECT_EQ(dm->AnulCurent, 2012);

    ModalAsteptat date([&](TForm& f) {
        if (&f != fInstalareAplicatie)
            return;
        fInstalareAplicatie->DBEdit1->setText("FIRMA NOUA");
        fInstalareAplicatie->jvx3Click();
    });
    EXPECT_EQ(fInstalareAplicatie->ShowModal(), mrOk);
    EXPECT_EQ(reporniri, 0);

    // The parameters window shows the month's row with the year's defaults
    // and the legal minimum wage of 2012, 700 (without app.ini the
    // program's own default would have been 500).
    ModalAsteptat parametri([&](TForm&) {
        EXPECT_EQ(static_cast<TDBEdit*>(fParametrii->Control("salminim"))->text(), QStringLiteral("700"));
        fParametrii->JvXPButton1Click();
    });
    EXPECT_EQ(fParametrii->ShowModal(), mrOk);
    EXPECT_EQ(pg->scalar("select string_agg(luna || '/' || anul || ' ' || salminim, ',') from salarii0002.parametri"),
              QStringLiteral("1/2012 700"));
    EXPECT_EQ(pg->scalar("select numefirma || ' ' || luna || '/' || anul from scheme_salarii where nume = 'salarii0002'"),
              QStringLiteral("FIRMA NOUA 1/2012"));
    // A new company has no health-insurance house yet: the clerk is told
    // where the seat house is marked.
    EXPECT_TRUE(mesaje->Texts() == (QStringList{"Doriti sa adaugati o firma noua?",
                                                "Nicio casa de sanatate nu este marcata ca sediu al firmei: declaratia 112 "
                                                "nu va avea casaAng. Marcati-o in Operatii speciale (7) - Case de "
                                                "sanatate (4)."}))
        << mesaje->Texts().join(u'|').toStdString();
    delete monitor;
    fMonitor = nullptr;
}
