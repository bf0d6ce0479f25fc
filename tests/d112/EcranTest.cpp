// The declaration 112 screen: the period rows of cap2 and a12, the
// obligation list and its editor, the rebuild of the list, the generation
// from its button with the tax authority's tools as scripts of the test,
// and the CD button.
#include "EcranD112.h"
#include "tests/support/Taste.h"
#include "tests/shell/TabelDrepturi.h"

#include "components/uQuenorGrid.h"
#include "d112/ObligatiiD100.h"
#include "d112/uErori.h"
#include "platform/db/ZTable.h"
#include "platform/ui/DbControls.h"
#include "shell/uextra_dm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace {

// A key on a control as the clerk presses it.
void Apasa(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TDBEdit* Editare(const char* coloana)
{
    for (TDBEdit* e : static_cast<TfDeclUnica*>(fDeclUnica)->EditariPerioada)
        if (e->DataField() == QLatin1String(coloana))
            return e;
    ADD_FAILURE() << "no edit of " << coloana;
    return nullptr;
}

}  // namespace

TEST_F(D112Ecran, PrimaAfisareFaceRandurileLuniiOADouaNimic)
{
    Arata([] {
        EXPECT_EQ(extra_dm->ta12->State(), dsEdit);
        EXPECT_EQ(extra_dm->tCap2->State(), dsEdit);
        EXPECT_FALSE(ecran()->cd->isEnabled());
        EXPECT_FALSE(ecran()->InEditare());
        EXPECT_TRUE(ecran()->dbg2->isEnabled());
        EXPECT_FALSE(ecran()->panel->isEnabled());
    });
    // The a12 row with its 25 columns at 0, the cap2 row with its key only.
    EXPECT_EQ(pg->scalar("select count(*) from a12 where ln = 3 and an = 2012"), "1");
    EXPECT_EQ(
        pg->scalar("select count(*) from a12 where ln = 3 and an = 2012 and sumad = 0 and nrcazit = 0 and "
                   "nrcaztt = 0 and nrcazrt = 0 and nrcazcc = 0 and nrppit = 0 and nrpptt = 0 and nrpprt = 0 and "
                   "nrppcc = 0 and sumait = 0 and sumatt = 0 and sumart = 0 and sumacc = 0 and fambpv = 0 and "
                   "tsumait = 0 and tsumatt = 0 and tsumart = 0 and tsumacc = 0 and tbass = 0 and tbass_n = 0 and "
                   "tbass_d = 0 and tbass_s = 0 and casan_cm = 0 and contr_cm = 0 and impozitzilieri = 0"),
        "1");
    EXPECT_EQ(pg->scalar("select count(*) from cap2 where ld = 3 and ad = 2012 and sub80rec is null"), "1");
    // A second showing makes nothing and changes nothing.
    const QString a12 = pg->scalar("select string_agg(a12::text, '|') from a12");
    const QString cap2 = pg->scalar("select string_agg(cap2::text, '|') from cap2");
    Arata([] {});
    EXPECT_EQ(pg->scalar("select string_agg(a12::text, '|') from a12"), a12);
    EXPECT_EQ(pg->scalar("select string_agg(cap2::text, '|') from cap2"), cap2);
}

// Whoever may not write the declarations (a guest) sees the month's rows
// without them going into edit: a key in a figure changes nothing, Enter on
// an obligation is refused before its panel opens, and Escape leaves with
// nothing written and nothing asked.
TEST_F(D112Ecran, CineDoarCitesteVedeCifreleFaraSaLeTasteze)
{
    Arata([] {});
    const QString a12 = pg->scalar("select string_agg(a12::text, '|') from a12");
    const QString cap2 = pg->scalar("select string_agg(cap2::text, '|') from cap2");
    dm->Logat = true;
    dm->DreptAdministrare = dm->DreptSalarizare = dm->DreptPersonal = false;
    dm->DreptGuest = true;
    Arata([] {
        EXPECT_EQ(extra_dm->ta12->State(), dsBrowse);
        EXPECT_EQ(extra_dm->tCap2->State(), dsBrowse);
        for (const char* coloana : {"sub80rec", "tsumacc"}) {
            TDBEdit* e = Editare(coloana);
            const QString vazut = e->text();
            testsupport::ScrieTaste(e, QStringLiteral("150"));
            EXPECT_EQ(e->text(), vazut) << coloana;
        }
        Apasa(ecran()->dbg2, Qt::Key_Return);
        EXPECT_FALSE(ecran()->panel->isEnabled());
        Apasa(Editare("nrcazit"), Qt::Key_Escape);
    });
    dm->Logat = false;
    EXPECT_EQ(ferestre, QStringList{"fDeclUnica"});
    EXPECT_EQ(pg->scalar("select string_agg(a12::text, '|') from a12"), a12);
    EXPECT_EQ(pg->scalar("select string_agg(cap2::text, '|') from cap2"), cap2);
    EXPECT_EQ(extra_dm->ta12->State(), dsBrowse);
    EXPECT_EQ(mesaje->Texts(), QStringList{QStringLiteral("Nu aveti drepturi pentru a accesa aceasta prelucrare !")});
}

TEST_F(D112Ecran, RandulAltuiPostNuEsteDublat)
{
    // Another workstation made the month's rows after this one read the tables.
    extra_dm->ta12->Refresh();
    pg->exec(
        "insert into a12(ln, an, impozitzilieri) values (3, 2012, 44); insert into cap2(ld, ad, sub80rec) values "
        "(3, 2012, 7)");
    Arata([] {
        EXPECT_EQ(extra_dm->ta12->FieldByName("impozitzilieri").AsInteger(), 44);
        EXPECT_EQ(extra_dm->tCap2->FieldByName("sub80rec").AsInteger(), 7);
    });
    EXPECT_EQ(pg->scalar("select count(*) from a12"), "1");
    EXPECT_EQ(pg->scalar("select count(*) from cap2"), "1");
}

TEST_F(D112Ecran, CeSeTasteazaInStangaSeSalveazaLaEsc)
{
    Arata([] {
        Editare("sub80rec")->setText("150");
        Editare("sc85144res")->setText("12");
        Editare("tsumacc")->setText("900");
        TDBEdit* ultima = Editare("impozitzilieri");
        ultima->setText("33");
        // Enter moves on; Esc in any of them closes the screen.
        Apasa(Editare("nrcazit"), Qt::Key_Escape);
    });
    EXPECT_EQ(ferestre, QStringList{"fDeclUnica"});
    EXPECT_EQ(pg->scalar("select sub80rec || '/' || sc85144res from cap2 where ld = 3 and ad = 2012"), "150/12");
    EXPECT_EQ(pg->scalar("select tsumacc || '/' || impozitzilieri from a12 where ln = 3 and an = 2012"), "900/33");
    EXPECT_EQ(extra_dm->ta12->State(), dsBrowse);
}

TEST_F(D112Ecran, RandD100EditatSalvatLaIesireSiNeschimbatCandNuSaModificat)
{
    Arata([] {
        TZTable* t = dm->td100;
        ASSERT_TRUE(t->Locate("rand", {"07"}));
        Apasa(ecran()->dbg2, Qt::Key_Return);
        EXPECT_TRUE(ecran()->InEditare());
        EXPECT_TRUE(ecran()->panel->isEnabled());
        EXPECT_FALSE(ecran()->Panel2->isEnabled());
        EXPECT_FALSE(ecran()->JvXPButton1->isEnabled());
        EXPECT_FALSE(ecran()->Button2->isEnabled());
        EXPECT_EQ(t->State(), dsEdit);
        ecran()->DBEdit37->setText("456");
        Apasa(ecran()->DBEdit37, Qt::Key_Escape);
        EXPECT_FALSE(ecran()->InEditare());
        EXPECT_EQ(t->State(), dsBrowse);
        EXPECT_EQ(t->FieldByName("suma_datorata").AsInteger(), 456);

        // No change: the row leaves edit as it was.
        ASSERT_TRUE(t->Locate("rand", {"06"}));
        Apasa(ecran()->dbg2, Qt::Key_Return);
        Apasa(ecran()->DBEdit38, Qt::Key_Escape);
        EXPECT_EQ(t->State(), dsBrowse);

        // Enter on the deductible saves the row.
        ASSERT_TRUE(t->Locate("rand", {"04"}));
        Apasa(ecran()->dbg2, Qt::Key_Return);
        ecran()->DBEdit38->setText("17");
        Apasa(ecran()->DBEdit38, Qt::Key_Return);
        EXPECT_FALSE(ecran()->InEditare());
    });
    EXPECT_EQ(pg->scalar("select suma_datorata from d100 where rand = '07'"), "456");
    EXPECT_EQ(pg->scalar("select suma_deductibila from d100 where rand = '04'"), "17");
    EXPECT_EQ(pg->scalar("select suma_datorata || '/' || suma_deductibila from d100 where rand = '06'"), "0/0");
}

TEST_F(D112Ecran, InitializareaIntreabaDeDouaOriSiRefaceLista)
{
    // Cancelled at either question: the list stays as it was.
    const QString inainte = pg->scalar("select string_agg(rand || cod, ',' order by id) from d100");
    ASSERT_EQ(pg->scalar("select count(*) from d100"), "31");
    for (int raspuns : {0, 1}) {
        mesaje = std::make_unique<MessageScript>();
        mesaje->Answer(raspuns == 0 ? mrCancel : mrOk);
        if (raspuns == 1)
            mesaje->Answer(mrCancel);
        Arata([] { ecran()->Button2->click(); });
        EXPECT_EQ(pg->scalar("select string_agg(rand || cod, ',' order by id) from d100"), inainte);
    }
    mesaje = std::make_unique<MessageScript>();
    mesaje->Answer(mrOk).Answer(mrOk);
    Arata([] {
        ecran()->Button2->click();
        // The list shows the new rows.
        EXPECT_TRUE(dm->td100->Active());
        EXPECT_EQ(dm->td100->RecordCount(), 29);
    });
    ASSERT_EQ(mesaje->Log().size(), 2u);
    EXPECT_EQ(mesaje->Log()[0].caption, "ATENTIE!");
    EXPECT_TRUE(mesaje->Log()[0].text.startsWith("Initializarea sterge toate obligatiile"));
    EXPECT_EQ(mesaje->Log()[1].text, "SIGUR ?");
    // March 2012: the list before July 2012, amounts at 0.
    EXPECT_EQ(
        pg->scalar("select count(*) from d100 where suma_datorata = 0 and suma_deductibila = 0 and suma_plata = 0 "
                   "and suma_recuperat = 0 and perioada = '0'"),
        "29");
}

TEST_F(D112Ecran, GenerareaCuUneltelePdfSiCd)
{
    const QString unelte = work->file("unelte mf");
    QDir().mkpath(unelte);
    const QString ver = Script(unelte + "/ver du", "printf 'ok\\r\\n' > \"$1/eroare.txt\"");
    const QString gen = Script(unelte + "/gen du", "n=\"$2\"; printf '%%PDF' > \"$1/${n%.xml}.pdf\"");
    ScrieConfigurare("ver_du", ver);
    ScrieConfigurare("gen_du", gen);
    const QString cdFals = Script(unelte + "/xorriso fals", "exit 0");
    ScrieConfigurare("inscriptionare_cd", cdFals);
    folderAles = work->file("declaratii martie");

    Arata([this] {
        ecran()->cb->setChecked(true);
        ecran()->JvXPButton1->click();
        EXPECT_TRUE(ecran()->cd->isEnabled());
        // The rows are back in edit after the run.
        EXPECT_EQ(extra_dm->ta12->State(), dsEdit);
        EXPECT_EQ(extra_dm->tCap2->State(), dsEdit);
        // The list shows the amounts the run wrote.
        ASSERT_TRUE(dm->td100->Locate("cod", {"20470101XX-602"}));
        EXPECT_EQ(dm->td100->FieldByName("suma_datorata").AsString(),
                  pg->scalar("select suma_datorata from d100 where cod = '20470101XX-602'"));
        ecran()->cd->click();
    });
    const QString xml = QDir(folderAles).filePath("d112_18547290_2012_03.xml");
    const FisierXml f = CitesteXml(xml);
    ASSERT_TRUE(f.eroare.isEmpty()) << f.eroare.toStdString();
    // The box "Declaratie rectificativa" was read.
    EXPECT_EQ(f.elemente[0].At("d_rec"), "1");
    EXPECT_EQ(Argumente(ver), (QStringList{folderAles, "d112_18547290_2012_03.xml"}));
    const QString pdf = QDir(folderAles).filePath("d112_18547290_2012_03.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(Argumente(cdFals),
              (QStringList{"-outdev", "/dev/sr0", "-blank", "as_needed", "-map", pdf, "/d112_18547290_2012_03.pdf",
                           "-close", "on", "-commit", "-eject", "all"}));
    EXPECT_TRUE(mesaje->Texts().filter("Validare OK!").size() == 1) << mesaje->Texts().join('|').toStdString();
    EXPECT_EQ(mesaje->Texts().last(), "Salvarea efectuata cu succes!");

    // Shown again: the CD button waits for a generation (a press does
    // nothing), the folder chosen stays; a tool that fails says so.
    Script(unelte + "/xorriso fals", "exit 4");
    const int inainte = int(mesaje->Log().size());
    Arata([&] {
        EXPECT_FALSE(ecran()->cd->isEnabled());
        EXPECT_EQ(ecran()->FolderDeclaratie(), folderAles);
        ecran()->cd->click();
        EXPECT_EQ(int(mesaje->Log().size()), inainte);
        ecran()->JvXPButton1->click();
        ecran()->cd->click();
    });
    EXPECT_EQ(Argumente(cdFals).value(5), pdf);
    EXPECT_EQ(mesaje->Texts().last(), "Salvarea nu a putut fi efectuata!");
}

TEST_F(D112Ecran, GenerareaFaraObligatiiOfereInitializareaIntai)
{
    // No obligation rows yet: the generation asks to make them first.
    pg->exec("delete from d100");
    folderAles.clear();
    mesaje->Answer(mrCancel);
    Arata([] { ecran()->JvXPButton1->click(); });
    EXPECT_EQ(mesaje->Texts().last(), "Lista obligatiilor de plata este goala; declaratia se genereaza dupa ea. "
                                      "O initializati acum (Initializare)?");
    EXPECT_EQ(mesaje->Log().back().caption, "ATENTIE!");
    EXPECT_EQ(pg->scalar("select count(*) from d100"), "0");
    // Yes: the March 2012 list is made, then the generation goes on to its
    // folder (given up here).
    mesaje->Answer(mrOk);
    Arata([] {
        ecran()->JvXPButton1->click();
        EXPECT_EQ(dm->td100->RecordCount(), 29);
    });
    EXPECT_EQ(pg->scalar("select count(*) from d100"), "29");
    // With the list there, nothing is asked.
    const int intrebari = int(mesaje->Log().size());
    Arata([] { ecran()->JvXPButton1->click(); });
    EXPECT_EQ(int(mesaje->Log().size()), intrebari);
}

TEST_F(D112Ecran, FolderRenuntatNuSalveazaNimic)
{
    folderAles.clear();
    Arata([] {
        extra_dm->tCap2->FieldByName("sub85rec").SetAsInteger(8);
        ecran()->JvXPButton1->click();
        EXPECT_EQ(extra_dm->ta12->State(), dsEdit);
        EXPECT_EQ(extra_dm->tCap2->State(), dsEdit);
        EXPECT_FALSE(ecran()->cd->isEnabled());
    });
    EXPECT_FALSE(QDir(work->file("d112")).exists("d112_18547290_2012_03.xml"));
    EXPECT_EQ(pg->scalar("select sum(suma_datorata) from d100"), "123");
    // What was typed before the button was still saved.
    EXPECT_EQ(pg->scalar("select sub85rec from cap2"), "8");
}

TEST_F(D112Ecran, EroarileValidatoruluiCuNumelePersoanelor)
{
    const QString ver = Script(work->file("ver_du"),
                               "printf 'E:[idAsig =2] CNP invalid\\r\\nE: luna gresita\\r\\n' > \"$1/eroare.txt\"");
    ScrieConfigurare("ver_du", ver);
    ScrieConfigurare("gen_du", Script(work->file("gen_du"), "exit 0"));
    folderAles = work->file("d112");
    QStringList linii;
    Arata([] { ecran()->JvXPButton1->click(); },
          [&](TForm& f) {
              if (&f == fErori)
                  for (int i = 0; i < fErori->erori->count(); ++i)
                      linii << fErori->erori->item(i)->text();
              f.SetModalResult(mrCancel);
          });
    EXPECT_EQ(ferestre, (QStringList{"fDeclUnica", "fErori"}));
    // The person whose idAsig is 2, as the file names her.
    const FisierXml f = CitesteXml(QDir(folderAles).filePath("d112_18547290_2012_03.xml"));
    QString nume;
    for (int i : f.Toate("asigurat"))
        if (f.elemente[i].At("idAsig") == "2")
            nume = f.elemente[i].At("numeAsig") + " " + f.elemente[i].At("prenAsig");
    ASSERT_FALSE(nume.isEmpty());
    EXPECT_EQ(linii, (QStringList{"Eroare la " + nume + " [idAsig =2] CNP invalid", "E: luna gresita"}));
    EXPECT_FALSE(ecran()->cd->isEnabled());
}

TEST_F(D112Ecran, AnexeleFaraFisierCerGenerarea)
{
    Arata([] {
        ecran()->JvXPButton2->click();
        ecran()->JvXPButton3->click();
    });
    EXPECT_EQ(mesaje->Texts(),
              (QStringList{"Generati mai intai fisierul XML!!!", "Generati mai intai fisierul XML!!!"}));
    EXPECT_TRUE(aratate.empty());
}

// The declaration's two buttons that write, pressed by a program connected
// as each kind's own role: the declarations are the payroll work (the
// administrator's and the payroll clerk's). The server takes the list's
// rebuild and the period typed before the generation (saved first, the
// folder then cancelled) from those two; the others are refused before
// anything is written.
TEST_F(D112Ecran, EachKindOfLoginInitialisesAndGeneratesAsItsOwnRole)
{
    using namespace tabel_drepturi;
    folderAles.clear();
    int fel = 0;
    const std::vector<ButonScris> butoane = {
        {"initializare obligatii", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrOk).Answer(mrOk);
             Arata([] { ecran()->Button2->click(); });
         },
         QStringLiteral("select string_agg(id::text, ',' order by id) from d100"), true},
        {"generare", "A-S--",
         [&](MessageScript&) {
             Arata([&] {
                 // Typed where the row is open to the clerk: whoever may not
                 // write the declarations only sees it.
                 if (extra_dm->tCap2->State() == dsEdit)
                     extra_dm->tCap2->FieldByName("sub85rec").SetAsInteger(10 + fel);
                 ecran()->JvXPButton1->click();
                 extra_dm->tCap2->Cancel();
             });
         },
         QStringLiteral("select sub85rec from cap2"), true},
    };
    VerificaTabelul(*pg, [&](Fel f, const QString& rol, const QString& parola) {
        fel = f;
        ASSERT_NO_FATAL_FAILURE(ConecteazaProgramulCa(*pg, rol, parola));
        ASSERT_TRUE(dm->tMonitor->Locate(QStringLiteral("nume"), {QStringLiteral("salarii0001")}));
        ASSERT_TRUE(AlegeFirma());
    }, butoane);
    dm->Logat = false;
}
