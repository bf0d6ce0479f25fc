// "Valori implicite" under the clerks' locale (ro_RO.UTF-8, decimal comma):
// the rates read from app.ini, and the program's own defaults, reach the
// month's row to the last decimal.
#include "ParametriDb.h"
#include "tests/support/ArataModal.h"

#include "platform/ui/DbControls.h"
#include "tests/shell/LocaleRomanesc.h"
#include "tests/support/TestFiles.h"

using ValoriImpliciteRo = ParametriDb;

TEST_F(ValoriImpliciteRo, TheRatesOfAppIniAndTheDefaultsAreSavedAsWritten)
{
    // October 2012 reads the section "2008". CCI, ITM, OS1 and OSD are not in
    // it: the program's defaults "0.85", "0.75", "175" and "100" apply.
    testsupport::WriteFile(work->file("app.ini"),
                           "[2008]\r\nSalariuMinim=700.9\r\nSanatateAngajator=5.2\r\nProcentImpozit=16\r\n"
                           "Deducere=250.5\r\nFAMBP=0.472\r\nGarantare=0.125\r\nSomajAngajat=0.5\r\n"
                           "SomajAngajator=0.5\r\nOS2=200\r\nNoapte=25\r\nOSP=75.5\r\n");
    LocaleRomanesc ro;
    ASSERT_TRUE(ro.Activ());
    TfParametrii* f = fParametrii;
    ModalAsteptat hook([&](TForm&) {
        mesaje->Answer(mrYes);
        f->JvXPButton4Click();
        // Shown with the program's point.
        EXPECT_EQ(static_cast<TDBEdit*>(f->Control("procentcci"))->text(), QStringLiteral("0.85"));
        EXPECT_EQ(static_cast<TDBEdit*>(f->Control("procentfambp"))->text(), QStringLiteral("0.472"));
        f->inchideClick();
    });
    f->ShowModal();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Doriti incarcarea valorilor implicite?"});

    // Each as app.ini (or the default) writes it; the year rules of 2009 and
    // 2010 give the contributions and the average salary; whole lei for the
    // minimum salary.
    const std::pair<const char*, const char*> asteptate[] = {
        {"procentcci", "0.85"},          {"procentcomisionitm", "0.75"}, {"procentfambp", "0.472"},
        {"procentgarantare", "0.125"},   {"procentsomajangajat", "0.5"}, {"procentsomajangajator", "0.5"},
        {"procentcassangajator", "5.2"}, {"procentcassangajat", "5.5"},  {"procentimpozit", "16"},
        {"deducerepersonala", "250.5"},  {"procentoresup1", "175"},      {"procentoresup2", "200"},
        {"procentoranoapte", "25"},      {"procentoresd", "100"},        {"procentorastop", "75.5"},
        {"salminim", "700"},             {"salmediu", "1836"},           {"procentcasangajator", "20.8"},
        {"procentcasgrupa2", "25.8"},    {"procentcasgrupa1", "30.8"},   {"procentcasangajat", "10.5"},
    };
    for (const auto& [coloana, valoare] : asteptate)
        EXPECT_EQ(pg->scalar(QStringLiteral("select (%1 = %2::numeric)::text from salarii0001.parametri "
                                            "where luna = 10 and anul = 2012")
                                 .arg(QString::fromLatin1(coloana), QString::fromLatin1(valoare))),
                  QStringLiteral("true"))
            << coloana << " = " << Parametru(coloana).toStdString() << ", expected " << valoare;
}
