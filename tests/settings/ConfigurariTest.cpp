// The program settings window: app.ini, the month's parametri row and
// salarii.xml written on "&De acord" and read back at the next showing.
#include "ParametriDb.h"
#include "tests/support/ArataModal.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

using Configurari = ParametriDb;

namespace {

// The update choice as the settings tree holds it, a number rather than a yes or no.
int descarc() { return CitesteDescarcActualizarile(RadacinaSetari); }

// Produces the state of a settings tree that has no update choice yet.
void stergeDescarc()
{
    XmlNode aplicatie = NodSetare(RadacinaSetari, {"aplicatie"});
    const XmlNode n = aplicatie.ChildNode("descarcActualizarile");
    // The element may be absent already, so only a node that was found is removed.
    if (!n.IsNull())
        aplicatie.RemoveChild(n);
}

}  // namespace

// Without the file each control falls back to its own default, and net to gross is shown unticked
// although the data module has it on. Accepting then writes what is shown, so the flag changes
// even if the user touched nothing.
TEST_F(Configurari, WithoutAppIniNetToGrossIsShownUntickedAndAcceptingTurnsItOff)
{
    QFile::remove(CaleAppIni());
    dm->NetBrutFaraConcedii = true;  // the start-up default
    TfConfigurari* f = fConfigurari;
    ModalAsteptat hook([&](TForm&) {
        EXPECT_FALSE(f->BifeIni["NetBrutFaraConcedii"]->isChecked());
        EXPECT_TRUE(f->BifeIni["Atentionare"]->isChecked());
        EXPECT_TRUE(f->BifeIni["InitializarePontaj"]->isChecked());
        EXPECT_FALSE(f->BifeIni["StimulenteAvans"]->isChecked());
        EXPECT_TRUE(f->sortareSelectie[1]->isChecked());  // "Cod ordine"
        EXPECT_TRUE(f->sortareListe[1]->isChecked());
        EXPECT_EQ(f->sal13->currentIndex(), 0);
        EXPECT_FALSE(f->descarcActualizarile->isChecked());
        f->JvXPButton1Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(Ini("NetBrutFaraConcedii"), QStringLiteral("0"));
    // The file and the flag in memory must agree after accepting.
    EXPECT_FALSE(dm->NetBrutFaraConcedii);
    // Every key it shows is written.
    for (const char* k : {"DetaliiStat", "DetaliiFluturas", "DataPeListe", "StimulenteAvans", "PrimeAvans",
                          "FluturasImprimat", "DeclaratieSomajSumeNule", "AsiguratUnicLaSomaj", "AdaosNegativ",
                          "PunePlecatiInZero", "tarifar_pe_avans", "culegSumeNete"})
        EXPECT_EQ(Ini(k), QStringLiteral("0")) << k;
    EXPECT_EQ(Ini("Atentionare"), QStringLiteral("1"));
    EXPECT_EQ(Ini("InitializarePontaj"), QStringLiteral("1"));
    EXPECT_EQ(Ini("sortareselectie"), QStringLiteral("1"));
    EXPECT_EQ(Ini("sortareliste"), QStringLiteral("1"));
    EXPECT_EQ(Ini("Sal13"), QStringLiteral("0"));
    EXPECT_EQ(descarc(), 0);
}

// Three stored values share one check box. Both 1 and 2 show it ticked, but accepting writes only
// 1 or 0, so a stored 2 becomes 1 even when the tick is left alone.
TEST_F(Configurari, TheUpdateChoiceForValuesZeroOneAndTwo)
{
    // One round: the value stored before, the tick expected on opening, the tick the user leaves,
    // and the value after accepting.
    struct Caz {
        int inainte;  // -1: no element
        bool bifat;
        bool bifez;
        int dupa;
    } cazuri[] = {{-1, false, false, 0}, {0, false, true, 1}, {1, true, true, 1}, {2, true, true, 1}, {2, true, false, 0}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.inainte);
        // Each round begins without the element, so what the window shows comes from this case and
        // not from the one before.
        stergeDescarc();
        if (c.inainte >= 0)
            ScrieDescarcActualizarile(RadacinaSetari, c.inainte);
        ModalAsteptat hook([&](TForm&) {
            // This holds for the case of -1 too: the element exists by the time the window is up,
            // before anything is accepted.
            EXPECT_FALSE(NodSetare(RadacinaSetari, {"aplicatie", "descarcActualizarile"}).IsNull());
            EXPECT_EQ(fConfigurari->descarcActualizarile->isChecked(), c.bifat);
            fConfigurari->descarcActualizarile->setChecked(c.bifez);
            fConfigurari->JvXPButton1Click();
        });
        fConfigurari->ShowModal();
        EXPECT_EQ(descarc(), c.dupa);
    }
}

// Most choices here go to the month's row in parametri, while Sal13 goes to app.ini. The second
// showing proves that the controls are filled from what was stored.
TEST_F(Configurari, OptionsOfTheMonthsRowAreWrittenAndReadBack)
{
    TfConfigurari* f = fConfigurari;
    ModalAsteptat hook([&](TForm&) {
        // In each pair button 1 stands for true and button 0 for false.
        for (const char* c : {"suplimlabaza", "colasalariuldinluna", "medie_cm_fara_imprumut"})
            f->RadioParametri[c][1]->setChecked(true);
        f->RadioParametri["sdlamedie"][0]->setChecked(true);
        for (const char* c : {"vacantaautomat", "limitaresporuri", "contributii_la_diurna", "impozit_la_cadou"})
            f->BifeParametri[c]->setChecked(true);
        f->limita_impozit_tichete->setText("150");
        f->pastrareavans->setCurrentIndex(0);
        // Setting the index in code does not send activated, so the signal a user's choice would
        // give is emitted here.
        Q_EMIT f->pastrareavans->activated(0);  // "Da"
        f->sal13->setCurrentIndex(3);
        f->JvXPButton1Click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    for (const char* c : {"suplimlabaza", "colasalariuldinluna", "medie_cm_fara_imprumut", "vacantaautomat",
                          "limitaresporuri", "contributii_la_diurna", "impozit_la_cadou", "pastrareavans"})
        EXPECT_EQ(Parametru(c), QStringLiteral("true")) << c;
    // Apart from sdlamedie these were not touched. Accepting still writes false for them, whereas
    // acord reads as empty when the window is cancelled, as the last test shows.
    for (const char* c : {"sdlamedie", "noaptelabaza", "acord", "participare"})
        EXPECT_EQ(Parametru(c), QStringLiteral("false")) << c;
    EXPECT_EQ(Parametru("limita_impozit_tichete"), QStringLiteral("150"));
    EXPECT_EQ(Ini("Sal13"), QStringLiteral("3"));  // the fourth item

    ModalAsteptat again([&](TForm&) {
        EXPECT_TRUE(f->RadioParametri["colasalariuldinluna"][1]->isChecked());
        EXPECT_TRUE(f->RadioParametri["sdlamedie"][0]->isChecked());
        EXPECT_TRUE(f->BifeParametri["vacantaautomat"]->isChecked());
        EXPECT_FALSE(f->BifeParametri["acord"]->isChecked());
        EXPECT_EQ(f->sal13->currentIndex(), 3);
        EXPECT_EQ(f->limita_impozit_tichete->text(), QStringLiteral("150"));
        f->limita_impozit_tichete->setText("");
        f->JvXPButton1Click();
    });
    f->ShowModal();
    EXPECT_EQ(Parametru("limita_impozit_tichete"), QStringLiteral("0"));  // empty becomes 0
}

// With salary type 1 the tick is overridden on accepting: the box is on, yet false is stored.
TEST_F(Configurari, SchoolsNeverLimitTheBonuses)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 1");
    dm->tParametrii->Refresh();
    ModalAsteptat hook([&](TForm&) {
        fConfigurari->BifeParametri["limitaresporuri"]->setChecked(true);
        fConfigurari->JvXPButton1Click();
    });
    fConfigurari->ShowModal();
    EXPECT_EQ(Parametru("limitaresporuri"), QStringLiteral("false"));
}

// The order takes effect on accepting, not at the next start. Choice 0 sorts tPersonal by nume and
// choice 1 by ordine, and qSalarizare must carry the same order in its text and be open.
TEST_F(Configurari, TheSelectionOrderSortsTheEmployeesAndThePayQuery)
{
    // Written once, before the loop. By the second round the first accept has rewritten the file,
    // and the two boxes must still show the same.
    testsupport::WriteFile(CaleAppIni(), "[Configurari]\r\nDetaliiStat=true\r\nPrimeAvans=1\r\n");
    for (int ordine : {0, 1}) {
        ModalAsteptat hook([&](TForm&) {
            EXPECT_FALSE(fConfigurari->BifeIni["DetaliiStat"]->isChecked());  // only "1" ticks
            EXPECT_TRUE(fConfigurari->BifeIni["PrimeAvans"]->isChecked());
            fConfigurari->sortareSelectie[ordine]->setChecked(true);
            fConfigurari->sortareListe[0]->setChecked(true);
            fConfigurari->JvXPButton1Click();
        });
        fConfigurari->ShowModal();
        EXPECT_EQ(dm->SortareSelectie, ordine);
        EXPECT_EQ(dm->SortareListe, 0);
        EXPECT_EQ(dm->tPersonal->SortedFields(), ordine == 0 ? QStringLiteral("nume") : QStringLiteral("ordine"));
        EXPECT_TRUE(dm->qSalarizare->Active());
        // The blank before ordine keeps the match from falling on the tail of a longer name.
        EXPECT_TRUE(dm->qSalarizare->SQL.Text().contains(ordine == 0 ? "nume, prenume" : " ordine"));
        EXPECT_EQ(Ini("sortareselectie"), QString::number(ordine));
        EXPECT_TRUE(dm->PrimeAvans);
    }
}

// The list of schemas is optional. When it can be read, the stored name is selected on opening and
// the chosen one saved; when it cannot, the choice is switched off and the stored name left alone,
// with no message.
TEST_F(Configurari, TheAccountingSchemaIsChosenFromTheListOrNotAtAll)
{
    // The stored schema is the middle one of three, so finding it selected cannot come from a
    // cursor resting on the first or last row.
    pg->exec("insert into public.scheme_contabilitate(nume) values ('contab_a'), ('contab_b'), ('contab_c')");
    ScrieConfigurare("schemacontabilitate", "contab_b");
    ModalAsteptat hook([&](TForm&) {
        EXPECT_TRUE(fConfigurari->scheme->isEnabled());
        EXPECT_EQ(dm->qManevra->FieldByName("nume").AsString(), QStringLiteral("contab_b"));
        // The current row of qManevra is the choice, so moving the cursor stands for picking from
        // the list.
        dm->qManevra->Locate("nume", {"contab_c"});
        fConfigurari->JvXPButton1Click();
    });
    fConfigurari->ShowModal();
    EXPECT_EQ(Ini("schemacontabilitate"), QStringLiteral("contab_c"));
    EXPECT_FALSE(dm->qManevra->Active());

    // Without the table the choice is off for the rest of the run.
    pg->exec("alter table public.scheme_contabilitate rename to scheme_contabilitate_x");
    // The first round meets the missing table, after which the table gets its name back. The
    // second round must find the choice disabled all the same, because ListaSchemeIndisponibila
    // stays set.
    for (int i = 0; i < 2; ++i) {
        ModalAsteptat fara([&](TForm&) {
            EXPECT_FALSE(fConfigurari->scheme->isEnabled());
            fConfigurari->JvXPButton1Click();
        });
        fConfigurari->ShowModal();
        pg->exec(i == 0 ? "alter table public.scheme_contabilitate_x rename to scheme_contabilitate" : "select 1");
    }
    EXPECT_TRUE(TfConfigurari::ListaSchemeIndisponibila);
    // Accepting twice with the list off must not blank the schema saved earlier.
    EXPECT_EQ(Ini("schemacontabilitate"), QStringLiteral("contab_c"));
    EXPECT_TRUE(mesaje->Texts().isEmpty());
}

// Changes one setting of each kind, in app.ini, in parametri and in the settings tree, then leaves
// with Escape and expects all three as before.
TEST_F(Configurari, RenuntaChangesNothing)
{
    testsupport::WriteFile(CaleAppIni(), "[Configurari]\r\nDetaliiStat=1\r\n");
    dm->DetaliiStat = true;
    // Accepting can write only 0 or 1, so reading 2 afterwards proves that nothing was saved.
    ScrieDescarcActualizarile(RadacinaSetari, 2);
    ModalAsteptat hook([&](TForm&) {
        fConfigurari->BifeIni["DetaliiStat"]->setChecked(false);
        fConfigurari->BifeParametri["acord"]->setChecked(true);
        fConfigurari->descarcActualizarile->setChecked(false);
        ParametriDb::Tasta([&](int& k, int s) { fConfigurari->FormKeyDown(k, s); }, Qt::Key_Escape);
    });
    EXPECT_EQ(fConfigurari->ShowModal(), mrCancel);
    // The whole file is compared, so even a key added with its default value would be noticed.
    EXPECT_EQ(testsupport::ReadFile(CaleAppIni()), QByteArray("[Configurari]\r\nDetaliiStat=1\r\n"));
    EXPECT_TRUE(dm->DetaliiStat);
    EXPECT_EQ(descarc(), 2);
    EXPECT_EQ(Parametru("acord"), QString());
    // No edit of the month's row may stay open behind the closed window.
    EXPECT_EQ(dm->tParametrii->State(), dsBrowse);
}
