// What the catalogue editors store when a clerk leaves a field empty, and
// the name a clerk types into an autocompletion edit reaching the editor
// that adds it, as typed.
#include "SetariDb.h"
#include "tests/support/ArataModal.h"

#include "components/uPelornAutoCompletitionEdit.h"
#include "platform/ui/DbControls.h"
#include "tests/platform_ui/UiTest.h"

#include <QPushButton>

using Obligatorii = SetariDb;

namespace {

// Shows a window as the screen does, active, with the focus on `control`.
void Arata(QWidget* fereastra, QWidget* control)
{
    uitest::ShowActive(fereastra);
    uitest::Focus(control);
}

}  // namespace

// A work point typed in the sections editor opens the work-point editor,
// on Enter, with the name typed and the caret after it: the next keys go on
// writing the name, they do not replace it.
TEST_F(Obligatorii, TheAddedNameKeepsTheTypedTextAndTheCaretAfterIt)
{
    auto* sectii = static_cast<TfActualizareSectii*>(fActualizareSectii);
    TPelornAutoCompletitionEdit* punct = sectii->PelornAutoCompletitionEdit1;
    sectii->navigator->ApasaButon(0);
    Arata(sectii, punct);
    QString inEditor;
    int caret = -1;
    bool selectat = true;
    {
        ModalAsteptat hook([&](TForm& f) {
            ASSERT_EQ(&f, fActualizarePuncteLucru);
            Arata(&f, fActualizarePuncteLucru->DBEdit1);
            QLineEdit* e = fActualizarePuncteLucru->DBEdit1;
            inEditor = e->text();
            caret = e->cursorPosition();
            selectat = e->hasSelectedText();
            uitest::Type(" nou");
            fActualizarePuncteLucru->navigator->Salveaza();
        });
        uitest::Type("Punct");
        uitest::Key(Qt::Key_Return, QStringLiteral("\r"));
        fActualizarePuncteLucru->hide();
        EXPECT_EQ(hook.Shown(), QStringList{"fActualizarePuncteLucru"});
    }
    EXPECT_EQ(inEditor, QStringLiteral("PUNCT"));
    EXPECT_EQ(caret, 5);
    EXPECT_FALSE(selectat);
    // Typed in upper case, every letter kept.
    EXPECT_EQ(pg->scalar("select string_agg(denumire, ',') from salarii0001.punctelucru"), QStringLiteral("PUNCT NOU"));
    EXPECT_EQ(punct->text(), QStringLiteral("PUNCT NOU"));
    sectii->navigator->Renunta();
    sectii->hide();
}

// The clerk's path: a grade typed in a new function, Enter, the grades
// editor left with Esc, the function saved. No grade was chosen, so none is stored.
TEST_F(Obligatorii, AFunctionSavedWithoutGradeStoresNone)
{
    pg->exec("insert into salarii0001.trepte_ierarhice(id, denumire) values (7, 'GRAD I')");
    Reciteste({dm->tTrepteIerarhice});
    TfFunctii* f = fFunctii;
    TPelornAutoCompletitionEdit* treapta = f->PelornAutoCompletitionEdit1;
    f->navigator->ApasaButon(0);
    Arata(f, f->DBEdit1);
    uitest::Type("PROFESOR");
    uitest::Focus(treapta);
    {
        ModalAsteptat hook([&](TForm&) { TastaPanou(fTrepteIerarhice, Qt::Key_Escape); });
        uitest::Type("X");
        uitest::Key(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(hook.Shown(), QStringList{"fTrepteIerarhice"});
    }
    // Left unsaved: the text stays as typed, and no grade is taken for it;
    // the save says so rather than drop it, and nothing is written.
    EXPECT_EQ(treapta->text(), QStringLiteral("X"));
    uitest::Focus(f->DBEdit4);
    f->navigator->Salveaza();
    // Asked first whether to add it (answered yes: the editor opened).
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Nici o valoare a listei \"Treapta ierarhica\" nu se numeste \"X\".\n"
                                            "Adaugati \"X\" in lista?",
                                            "Nici o valoare a listei \"Treapta ierarhica\" nu se numeste \"X\".\n"
                                            "Alegeti o valoare a listei (sau adaugati-o in lista), ori stergeti "
                                            "textul, apoi salvati din nou."}));
    EXPECT_EQ(treapta->text(), QStringLiteral("X"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.functii where denumire = 'PROFESOR'"), QStringLiteral("0"));
    // The text rubbed out: saved without a grade.
    uitest::Focus(treapta);
    treapta->selectAll();
    uitest::Key(Qt::Key_Backspace);
    uitest::Focus(f->DBEdit4);
    f->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select denumire || ' ' || coalesce(id_treapta::text, 'fara treapta') from salarii0001.functii"),
              QStringLiteral("PROFESOR fara treapta"));
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.trepte_ierarhice"), QStringLiteral("1"));

    // A grade chosen, then rubbed out again: none either.
    f->navigator->ApasaButon(2);
    uitest::Focus(treapta);
    uitest::Type("G");
    ASSERT_EQ(treapta->text(), QStringLiteral("GRAD I"));
    uitest::Focus(f->DBEdit4);
    ASSERT_EQ(dm->tFunctii->FieldByName("id_treapta").AsInteger(), 7);
    uitest::Focus(treapta);
    treapta->selectAll();
    uitest::Key(Qt::Key_Backspace);
    uitest::Focus(f->DBEdit4);
    f->navigator->Salveaza();
    EXPECT_EQ(pg->scalar("select coalesce(id_treapta::text, 'fara treapta') from salarii0001.functii"),
              QStringLiteral("fara treapta"));
    f->hide();
}

// Where the salary type names functions by their grade (1 and 2), a
// function without one is refused, in the catalogue and in the grid alike.
TEST_F(Obligatorii, TheGradeIsRequiredForThePublicSectorSalaryTypes)
{
    pg->exec("update salarii0001.parametri set tipsalarizare = 2");
    dm->tParametrii->Refresh();
    for (TfEditorCatalog* e : std::initializer_list<TfEditorCatalog*>{fFunctii, fGrila}) {
        SCOPED_TRACE(e->Name.toStdString());
        const int inainte = int(mesaje->Log().size());
        ModalAsteptat hook([&](TForm&) {
            e->navigator->ApasaButon(0);
            e->DBEdit1->setText("PROFESOR");
            e->navigator->Salveaza();
            EXPECT_EQ(dm->tFunctii->State(), dsInsert);  // kept for the clerk to finish
            EXPECT_TRUE(e->panel->isEnabled());
            e->navigator->Renunta();
        });
        e->ShowModal();
        // The grid calls the grade "Grad" under this salary type.
        const QString eticheta = e == fGrila ? QStringLiteral("Grad") : QStringLiteral("Treapta ierarhica");
        EXPECT_EQ(mesaje->Texts().mid(inainte),
                  QStringList{QStringLiteral("Atentie! Campul \"%1\" nu este completat!").arg(eticheta)});
    }
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.functii where denumire = 'PROFESOR'"), QStringLiteral("0"));
}

// Every catalogue refuses a row without its name, naming the field by its
// label; the row stays for the clerk to finish and nothing is written.
TEST_F(Obligatorii, ARowWithoutItsNameIsRefusedInEveryCatalogue)
{
    const std::pair<TfEditorCatalog*, const char*> cazuri[] = {
        {static_cast<TfEditorCatalog*>(fActualizareSectii), "Denumire"},
        {fFunctii, "Denumire"},
        {fGrila, "Denumire"},
        {fCaseSanatate, "Denumire"},
        {fActualizareRetineriForm, "Denumire"},
        {fActualizareBanciForm, "Banca"},
        {fActualizareSporuri, "Denumire spor"},
        {fActualizareOperatii, "Denumire operatie"},
        {static_cast<TfEditorCatalog*>(fBazeCalcul), "Denumire"},
        {fActualizareLocalitati, "Localitate"},
        {fActualizarePuncteLucru, "Denumire"},
        {fTrepteIerarhice, "Treapta ierarhica"},
    };
    for (const auto& [e, eticheta] : cazuri) {
        SCOPED_TRACE(e->Name.toStdString());
        TZTable* t = e->Declaratie().tabel;
        const QString numar = QStringLiteral("select count(*) from salarii0001.%1").arg(t->TableName().section('.', -1));
        const QString randuri = pg->scalar(numar);
        e->navigator->ActualizeazaButoane();
        for (const char* nume : {"", "   "}) {
            const int inainte = int(mesaje->Log().size());
            e->navigator->ApasaButon(0);
            e->DBEdit1->setText(QString::fromLatin1(nume));
            e->navigator->Salveaza();
            EXPECT_EQ(mesaje->Texts().mid(inainte),
                      QStringList{QStringLiteral("Atentie! Campul \"%1\" nu este completat!").arg(eticheta)});
            EXPECT_EQ(t->State(), dsInsert);
            e->navigator->Renunta();
        }
        EXPECT_EQ(pg->scalar(numar), randuri);
    }
}

// A section needs its kind as well: the statements and declarations sort
// people by it.
TEST_F(Obligatorii, ASectionWithoutItsKindIsRefused)
{
    auto* e = static_cast<TfActualizareSectii*>(fActualizareSectii);
    e->navigator->ApasaButon(0);
    e->DBEdit1->setText("BIROU");
    e->navigator->Salveaza();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Atentie! Campul \"Tip\" nu este completat!"});
    EXPECT_EQ(dm->tSectii->State(), dsInsert);
    Q_EMIT e->JvDBComboBox1->activated(4);  // "Angajati pasivi", kind 0
    e->navigator->Salveaza();
    EXPECT_EQ(dm->tSectii->State(), dsBrowse);
    EXPECT_EQ(pg->scalar("select denumire || ' ' || tip from salarii0001.sectii"), QStringLiteral("BIROU 0"));
}

// A new bonus base is saved by "Componenta" before its bonuses are chosen:
// without its name it is refused there too.
TEST_F(Obligatorii, ABaseWithoutItsNameIsNotSavedForItsComposition)
{
    auto* baze = static_cast<TfBazeCalcul*>(fBazeCalcul);
    baze->navigator->ActualizeazaButoane();
    baze->navigator->ApasaButon(0);
    baze->Button1->click();
    EXPECT_EQ(mesaje->Texts(), QStringList{"Atentie! Campul \"Denumire\" nu este completat!"});
    EXPECT_EQ(dm->tBazeSporuri->State(), dsInsert);
    EXPECT_FALSE(baze->ComponentaDeschisa);
    EXPECT_EQ(pg->scalar("select count(*) from salarii0001.bazesporuri"), QStringLiteral("0"));
    baze->navigator->Renunta();
}
