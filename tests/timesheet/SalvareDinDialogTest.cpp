// The dialogs over one row of a table that their window saves once the
// dialog has closed, each met by another workstation's save of that row
// while it is open. The window says it in its own words, shows the dialog
// again with what the clerk typed over the row as it now stands, saves it
// or drops it as the clerk closes the dialog, never asks whether to read
// the row again, and leaves no row in edit: the same key afterwards opens
// the dialog on what was saved, asking nothing.
#include "PrezentaDb.h"
#include "tests/support/ArataModal.h"

#include "payitems/AjutorSocial.h"
#include "payitems/FerestrePlati.h"
#include "personnel/DialogRand.h"
#include "personnel/FerestreDrepturi.h"
#include "personnel/FerestrePersonal.h"
#include "personnel/uCV.h"
#include "personnel/uCataCor.h"
#include "personnel/uContBancar.h"
#include "personnel/uCoasigurati.h"
#include "personnel/uMinim.h"
#include "personnel/uPersoanaRetineri.h"
#include "personnel/uPersonal.h"
#include "personnel/uPersonalDrepturiBanesti.h"
#include "personnel/uProcentSpor.h"
#include "personnel/uRepartizareNote.h"
#include "personnel/uStudii.h"
#include "components/Unav.h"
#include "timesheet/FerestreConcedii.h"
#include "timesheet/FoaiePrezenta.h"
#include "timesheet/uBazaCm.h"
#include "timesheet/uBazaCo.h"
#include "timesheet/uCertificatInitial.h"
#include "timesheet/uConcediiMedicale.h"
#include "timesheet/uSarbatori.h"
#include "timesheet/uSelCoduriBoli.h"
#include "timesheet/uSelectezaluna.h"

#include <QApplication>
#include <QKeyEvent>
#include <optional>

using namespace timesheet;

namespace {

// Held here only for the check that it was not shown. It has to match the program's text to the
// letter, since a differing text would let that negative check pass whatever appeared.
const QString kIntrebareGenerica = QStringLiteral(
    "Inregistrarea a fost modificata de alt utilizator!\nDoriti sa reincarcati inregistrarea? Modificarile nesalvate "
    "se vor pierde.");

// A key as the control gets it from the keyboard.
void Apasa(QWidget* control, int key)
{
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership; postEvent would need one from the heap. It carries a key code and no text,
    // which suits Enter and Escape but would type no character, so fields are filled with setText
    // instead.
    QKeyEvent apasare(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(control, &apasare);
}

// Looks the control up by component name. A missing name and a control of another type both come
// back as null, and since EXPECT only records the failure, the caller must test the result before
// using it.
TDBEdit* CampDialog(TForm& dialog, const char* nume)
{
    auto* e = dynamic_cast<TDBEdit*>(dialog.FindComponent(QString::fromLatin1(nume)));
    EXPECT_NE(e, nullptr) << nume;
    return e;
}

// De acord or Anuleaza of the dialogs over a row of a person.
void ButonRand(TForm& dialog, bool salveaza)
{
    // The pointer form of dynamic_cast yields null for a dialog of another class, which the
    // assertion then reports by name. The assertion leaves only this helper, with no button
    // clicked; the test itself goes on.
    auto* d = dynamic_cast<personnel::TDialogRand*>(&dialog);
    ASSERT_NE(d, nullptr) << dialog.Name.toStdString();
    (salveaza ? d->BitBtn1 : d->BitBtn2)->click();
}

}  // namespace

// Adds to the inherited fixture the windows this test opens and the catalogue rows that its own
// rows refer to. Windows are made once per test, so the runs over them share the same window
// objects and datasets, and each run has to put its table back to a known row first.
class SalvareDinDialog : public PrezentaDb {
protected:
    void SetUp() override
    {
        PrezentaDb::SetUp();
        CreeazaFerestreleConcedii();
        CreeazaFerestrelePersonal();
        CreeazaFerestreleDrepturi();
        CreeazaFerestreleAjutorSocial();
        // The rows below point at these by id. Two notes and two operations are needed because the
        // other workstation moves idnota and idoperatie from 1 to 2, and the new value needs a row
        // of its own to refer to.
        pg->exec("insert into salarii0001.sporuri(id, denumire, permanent, modcalcul) values"
                 " (1, 'SPOR VECHIME', true, 0);"
                 "insert into salarii0001.retineri(id, denumire, einprocent, dreptnet, dinavans, prioritate) values"
                 " (1, 'CHIRIE', false, false, false, 1);"
                 "insert into salarii0001.banci(id, denumire) values (1, 'BCR');"
                 "insert into salarii0001.note(id, cod, denumire) values (1, '1', 'PRODUCTIE'), (2, '2', 'VANZARI');"
                 "insert into salarii0001.operatii(id, denumire, valoare) values (1, 'TAIERE', 2.5),"
                 " (2, 'LIPIRE', 1.25);"
                 "insert into salarii0001.ajutor_social(id, nume, prenume, suma, plateste_sanatate, procent_impozit)"
                 " values (1, 'IONESCU', 'ION', 300, false, 0);"
                 "insert into salarii0001.bazacalcul(idpers) values (1), (2), (3)");
        // The inserts went through pg, behind the datasets' backs, so one that is already open
        // must be read again to see them, and a closed one is opened.
        for (TDataSet* t : {dm->tSporuri, dm->tRetineri, dm->tBanci, dm->tNoteVetan, dm->tOperatii, dm->tAjutor,
                            dm->tBazaCm})
            t->Active() ? t->Refresh() : t->Open();
    }

    void TearDown() override
    {
        // The windows go before the inherited teardown, while dm and its datasets are still there
        // for them. Deleting a null pointer does nothing, so a window that was not created needs
        // no test.
        for (TForm* f : std::initializer_list<TForm*>{
                 fSarbatori, fConcediiMedicale, fBazaCo, fBazaCm, fSelectezaluna, fCertificatInitial, fSelCoduriBoli,
                 fCV, fPersonal, fStudii, fCataCor, fCoasigurati, fPersonalDrepturiBanesti, fPersoanaRetineri, fMinim,
                 fRepartizareNote, fContBancar, fProcentSpor, fModulAjutorSocial, fAjutorSocial, fStatSocial,
                 fCoasigurati_sociali})
            delete f;
        // PeSectia1 clears the filter itself; this covers a test that left it early, for instance
        // through an exception.
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
        PrezentaDb::TearDown();
    }

    // A window over section 1's people, as the hubs open it: the person
    // list and the month rows of the section.
    void PeSectia1(TForm* ecran, const std::function<void()>& actiune, const std::function<void(TForm&)>& dialoguri)
    {
        // On failure this returns from PeSectia1 alone, so the window is not shown and the action
        // does not run. The test then fails further on as well, with a count of zero dialogs.
        ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
        // The query is closed before its parameter changes and opened after, so that its rows are
        // those of section 1 and not of a section chosen earlier.
        dm->qSalarizare->Close();
        dm->qSalarizare->ParamByName(QStringLiteral("idsectie")).SetValue(1);
        dm->qSalarizare->Open();
        dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
        dm->tPersonal->SetFiltered(true);
        ArataModal(ecran, actiune, dialoguri);
        // Runs once ArataModal is back, so that the next window starts from the unfiltered list of
        // people; an assertion that fails inside the action leaves only that lambda and does not
        // skip this.
        dm->tPersonal->SetFiltered(false);
        dm->tPersonal->SetFilter(QString());
    }
};

// Each window's row of ALBU ANA (id 1) as both workstations read it; the
// clerk here types one field in the window's dialog while another
// workstation changes that field and one more, or deletes the row, and the
// clerk saves or drops what the dialog shows him then.
TEST_F(SalvareDinDialog, EveryDialogSaysAnotherWorkstationsChangeAndKeepsWhatWasTyped)
{
    // Everything that differs from one window to another, so that the loop below holds no code for
    // a particular window. The entries are filled by position: a field added or moved here must be
    // moved in each of them, and two neighbouring strings swapped by mistake would still compile.
    struct Fereastra {
        const char* nume;
        // A function rather than a pointer, so the dataset is looked up at the moment of use.
        // Being a plain function pointer, it accepts only lambdas without captures; the same holds
        // for `dialog`.
        TZTable* (*set)();            // what the dialog edits
        const char* tabel;            // of salarii0001
        // Column list and values, appended to "insert into" as they stand. Null means that the row
        // is not inserted by hand but written by the sheet's preparation.
        const char* rand;             // its values as both read it
        // Used alike to change, delete and read back the row, so it must pick out that one row,
        // also after it was deleted and saved again as a new one.
        const char* unde;             // the row
        const char* tastat;           // the field the clerk types, its column
        const char* altul;            // the field only the other workstation changes
        // The three must differ from each other, or the checks could not tell whose value won.
        // None of `aici` and `acolo` may be empty, because an empty expected value stands for a
        // deleted row further down.
        QString initial, aici, acolo; // the typed field as read, as typed here and there
        // The first is also what a new row is expected to carry after a deletion: the field the
        // clerk did not touch keeps the value he had read.
        QString altulInitial, altulAcolo;
        QString spusSchimbat, spusSters;  // the window's words
        TForm* (*dialog)();
        // The component name, looked up as a TDBEdit whatever the name suggests; SpinEdit1 is
        // fetched that way too.
        const char* control;          // the typed field in the dialog
        // The window opened as its opener does and brought to the row's
        // list, `actiune` run there, the window left; `dialoguri` answers
        // the windows it opens.
        std::function<void(const std::function<void()>&, const std::function<void(TForm&)>&)> fereastra;
        std::function<void()> modifica;              // the window's key for the row's dialog
        std::function<void(TForm&, bool)> inchide;   // the dialog's own save (true) or drop
        // What the key shows when the row is gone: nothing, or a new row.
        std::optional<QString> faraRand = std::nullopt;
    };
    const auto cv = [] { return dynamic_cast<TfCV*>(fCV); };
    const auto drepturi = [] { return static_cast<TfPersonalDrepturiBanesti*>(fPersonalDrepturiBanesti); };
    const auto ajutor = [] { return static_cast<TfAjutorSocial*>(fAjutorSocial); };
    // Shared by the three lists of this window: the bonus, the bank account and the note share.
    // Enter on the person's row comes before the action, so that the buttons pressed in it work on
    // person 1, and j2Click comes after it, as the way out.
    const auto peDrepturi = [this, drepturi](const std::function<void()>& actiune,
                                             const std::function<void(TForm&)>& dialoguri) {
        PeSectia1(fPersonalDrepturiBanesti, [&] {
            ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
            Apasa(drepturi()->dbg, Qt::Key_Return);
            actiune();
            drepturi()->j2Click();
        }, dialoguri);
    };
    // Taking the first entry: both read LICEU and REAL, the clerk types UNIVERSITATE, the other
    // saves COLEGIU and UMAN. Saving over the change must leave UNIVERSITATE and UMAN, dropping it
    // COLEGIU and UMAN. After a deletion, saving must leave UNIVERSITATE and REAL, and dropping no
    // row at all.
    const Fereastra ferestre[] = {
        {"studiile (date personale)", [] { return dm->tStudii; }, "studii",
         "(id, idpers, nume, specializare) values (1, 1, 'LICEU', 'REAL')", "id = 1", "nume", "specializare",
         "LICEU", "UNIVERSITATE", "COLEGIU", "REAL", "UMAN",
         "Randul de studii a fost schimbat intre timp de pe alt calculator. Valorile tastate aici sunt puse peste el: "
         "De acord le salveaza, Anuleaza il pastreaza.",
         "Randul de studii a fost sters intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-unul nou: "
         "De acord le salveaza, Anuleaza il lasa sters.",
         [] { return static_cast<TForm*>(fStudii); }, "DBEdit1",
         [this, cv](const auto& actiune, const auto& dialoguri) {
             PeSectia1(fCV, [&] {
                 ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
                 Apasa(cv()->QuenorGrid1, Qt::Key_Return);
                 actiune();
                 cv()->RenuntaClick();
             }, dialoguri);
         },
         [cv] {
             // The list is searched in dm->studii, while the dialog edits dm->tStudii. With the
             // row deleted and the dialog dropped nothing is found, the button is not clicked, and
             // the dialog is shown twice instead of three times.
             if (dm->studii->Locate("id", {1}))
                 cv()->ModificaStudii->click();
         },
         ButonRand},
        {"persoana in intretinere (fisa)", [] { return dm->tCoasigurati; }, "coasigurati",
         "(id, idpers, nume, prenume, tip, esteinintretinere) values (1, 1, 'ALBU', 'MARIA', 2, true)", "id = 1",
         "prenume", "strada", "MARIA", "IOANA", "ELENA", "", "LUNGA",
         "Persoana in intretinere a fost schimbata intre timp de pe alt calculator. Valorile tastate aici sunt puse "
         "peste ea: De acord le salveaza, Anuleaza o pastreaza.",
         "Persoana in intretinere a fost stearsa intre timp de pe alt calculator. Valorile tastate aici sunt puse "
         "intr-una noua: De acord le salveaza, Anuleaza o lasa stearsa.",
         [] { return static_cast<TForm*>(fCoasigurati); }, "DBEdit2",
         [this](const auto& actiune, const auto& dialoguri) {
             PeSectia1(fPersonal, [&] {
                 ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
                 Apasa(FisaPersonal()->dbg, Qt::Key_Return);
                 actiune();
                 FisaPersonal()->navigator->Renunta();
             }, dialoguri);
         },
         [] { FisaPersonal()->ModificaCoasigurat->click(); }, ButonRand},
        {"coasiguratul (ajutor social)", [] { return dm->tCoasigurati_sociali; }, "coasigurati_sociali",
         "(id, idpers, nume, prenume, tip) values (1, 1, 'IONESCU', 'MARIA', 1)", "id = 1", "prenume", "adresa",
         "MARIA", "IOANA", "ELENA", "", "STR. LUNGA",
         "Coasiguratul a fost schimbat intre timp de pe alt calculator. Valorile tastate aici sunt puse peste el: De "
         "acord le salveaza, Anuleaza il pastreaza.",
         "Coasiguratul a fost sters intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-unul nou: De "
         "acord le salveaza, Anuleaza il lasa sters.",
         [] { return static_cast<TForm*>(fCoasigurati_sociali); }, "prenume",
         [ajutor](const auto& actiune, const auto& dialoguri) {
             // Goes straight to ArataModal and not through PeSectia1, since this window is entered
             // from the social aid table and needs neither a section nor the filter on people.
             ArataModal(fAjutorSocial, [&] {
                 ASSERT_TRUE(dm->tAjutor->Locate("id", {1}));
                 Apasa(ajutor()->dbg, Qt::Key_Return);
                 actiune();
                 ajutor()->nav->Renunta();
             }, dialoguri);
         },
         [ajutor] { ajutor()->Modifica->click(); },
         [](TForm&, bool salveaza) {
             (salveaza ? fCoasigurati_sociali->BitBtn1 : fCoasigurati_sociali->BitBtn2)->click();
         }},
        {"operatia de acord", [] { return dm->tAcord; }, "acord",
         "(id, idpers, luna, anul, ziua, idoperatie, bucati) values (1, 1, 10, 2012, 2, 1, 100)", "id = 1", "bucati",
         "idoperatie", "100", "120", "150", "1", "2",
         "Operatia de acord a fost schimbata intre timp de pe alt calculator. Valorile tastate aici sunt puse peste ea: "
         "Enter le salveaza, Escape o pastreaza.",
         "Operatia de acord a fost stearsa intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-una "
         "noua: Enter le salveaza, Escape o lasa stearsa.",
         [] { return fSelOperatie; }, "Bucati",
         [this](const auto& actiune, const auto& dialoguri) {
             PeSectia1(fAcord, [&] {
                 ASSERT_TRUE(dm->tPersonal->Locate("id", {1}));
                 Apasa(Acord()->dbg, Qt::Key_Return);
                 // The 2 entered here matches the row's ziua of 2, so that the list holds the
                 // operation when the action presses Enter on it.
                 Acord()->Edit1->setText(QStringLiteral("2"));
                 Apasa(Acord()->Edit1, Qt::Key_Return);
                 actiune();
                 Apasa(Acord()->Edit1, Qt::Key_Escape);
             }, dialoguri);
         },
         [] { Apasa(Acord()->DBLookupListBox1, Qt::Key_Return); },
         [](TForm&, bool salveaza) { Apasa(SelOperatie()->Bucati, salveaza ? Qt::Key_Return : Qt::Key_Escape); }},
        {"certificatul medical (pontaj)", [] { return dm->tConcediiMedicale; }, "concediimedicale",
         "(id, idpers, luna, anul, serie, numar, cod, initial, cu80, dinaltaluna, dela, panala, nrzile, zilecmu, "
         "loc_pres) values (1, 1, 10, 2012, 'AB', '1', '01', true, false, false, '2012-10-01', '2012-10-03', 3, 3, 1)",
         "id = 1", "numar", "serie", "1", "7", "2", "AB", "CD",
         "Certificatul medical a fost schimbat intre timp de pe alt calculator. Valorile tastate aici sunt puse peste "
         "el: De acord le salveaza, Anuleaza il pastreaza.",
         "Certificatul medical a fost sters intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-unul "
         "nou: De acord le salveaza, Anuleaza il lasa sters.",
         [] { return fConcediiMedicale; }, "Numar",
         [this](const auto& actiune, const auto& dialoguri) {
             PeSectie(1, [&] {
                 Editeaza(1);
                 actiune();
                 pontaj()->AnuleazaClick();
             }, dialoguri);
         },
         [] { pontaj()->ModificaCertificat->click(); },
         [](TForm&, bool salveaza) {
             TfConcediiMedicale* c = ConcediiMedicale();
             (salveaza ? c->DeAcord : c->Anuleaza)->click();
         }},
        {"sporul (drepturi banesti)", [] { return dm->tPersoaneSporuri; }, "persoanesporuri",
         "(id, idpers, idspor, luna, anul, procent, suma) values (1, 1, 1, 10, 2012, 10, 0)", "id = 1", "procent",
         "suma", "10", "20", "15", "0", "50",
         "Sporul a fost schimbat intre timp de pe alt calculator. Valorile tastate aici sunt puse peste el: De acord "
         "le salveaza, Anuleaza il pastreaza.",
         "Sporul a fost sters intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-unul nou: De acord "
         "le salveaza, Anuleaza il lasa sters.",
         [] { return static_cast<TForm*>(fProcentSpor); }, "DBEdit1", peDrepturi,
         [drepturi] { drepturi()->b2->click(); },
         [](TForm&, bool salveaza) { (salveaza ? fProcentSpor->BitBtn1 : fProcentSpor->BitBtn2)->click(); }},
        {"retinerea", [] { return dm->tPersoaneRetineri; }, "persoaneretineri",
         "(id, idpers, idretinere, luna, anul, procent, suma, mandat) values (1, 1, 1, 10, 2012, 0, 100, false)",
         "id = 1", "suma", "procent", "100", "120", "150", "0", "5",
         "Retinerea a fost schimbata intre timp de pe alt calculator. Valorile tastate aici sunt puse peste ea: De "
         "acord le salveaza, Anuleaza o pastreaza.",
         "Retinerea a fost stearsa intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-una noua: De "
         "acord le salveaza, Anuleaza o lasa stearsa.",
         [] { return static_cast<TForm*>(fProcentSpor); }, "DBEdit2",
         [this](const auto& actiune, const auto& dialoguri) {
             // Saves through the same fProcentSpor dialog as the bonus, but types into DBEdit2,
             // bound here to suma, where the bonus uses DBEdit1 for procent.
             auto* f = static_cast<TfPersoanaRetineri*>(fPersoanaRetineri);
             PeSectia1(f, [&] {
                 ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {1}));
                 Apasa(f->dbg, Qt::Key_Return);
                 actiune();
                 f->j1Click();
             }, dialoguri);
         },
         [] { static_cast<TfPersoanaRetineri*>(fPersoanaRetineri)->b2->click(); },
         [](TForm&, bool salveaza) { (salveaza ? fProcentSpor->BitBtn1 : fProcentSpor->BitBtn2)->click(); }},
        {"contul bancar", [] { return dm->tConturiLaBanci; }, "conturilabanci",
         "(id, idpers, luna, anul, idbanca, simbol, nr_cont) values (1, 1, 10, 2012, 1, 'RO', 'RO01')", "id = 1",
         "nr_cont", "simbol", "RO01", "RO03", "RO02", "RO", "X",
         "Contul bancar a fost schimbat intre timp de pe alt calculator. Valorile tastate aici sunt puse peste el: De "
         "acord le salveaza, Anuleaza il pastreaza.",
         "Contul bancar a fost sters intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-unul nou: De "
         "acord le salveaza, Anuleaza il lasa sters.",
         [] { return static_cast<TForm*>(fContBancar); }, "DBEdit2", peDrepturi,
         [drepturi] { drepturi()->bc2->click(); }, ButonRand},
        {"cota pe nota contabila", [] { return dm->tPersoaneNote; }, "persoane_note",
         "(id, idpers, idnota, procent) values (1, 1, 1, 40)", "id = 1", "procent", "idnota", "40", "50", "30", "1",
         "2",
         "Cota pe nota contabila a fost schimbata intre timp de pe alt calculator. Valorile tastate aici sunt puse "
         "peste ea: De acord le salveaza, Anuleaza o pastreaza.",
         "Cota pe nota contabila a fost stearsa intre timp de pe alt calculator. Valorile tastate aici sunt puse "
         "intr-una noua: De acord le salveaza, Anuleaza o lasa stearsa.",
         [] { return static_cast<TForm*>(fRepartizareNote); }, "SpinEdit1", peDrepturi,
         [drepturi] { drepturi()->bn2->click(); }, ButonRand},
        {"defalcarea zilei (foaia de prezenta)", [] { return dm->tJustificari; }, "justificari", nullptr,
         "idpers = 1 and ziua = 2", "lucr", "noapte", "8", "6", "5", "0", "3",
         "Defalcarea zilei 2 a fost schimbata intre timp de pe alt calculator. Valorile tastate aici sunt puse peste "
         "ea: De acord le salveaza, Renunta o pastreaza.",
         "Defalcarea zilei 2 a fost stearsa intre timp de pe alt calculator. Valorile tastate aici sunt puse intr-una "
         "noua: De acord le salveaza, Renunta o lasa stearsa.",
         [] { return fJustificare; }, "lucr",
         [this](const auto& actiune, const auto& dialoguri) { PeGrila(1, actiune, dialoguri); },
         [] { Tasta(Qt::Key_F12, 1, 5); },
         [](TForm&, bool salveaza) { (salveaza ? Justificare()->DeAcord : Justificare()->Renunta)->click(); },
         QStringLiteral("0")},
    };
    for (const Fereastra& w : ferestre) {
        // Each window goes through four runs: changed or deleted there, then saved or dropped
        // here. The trace names the combination, as all of them fail on the same lines.
        for (const bool sters : {false, true}) {
            for (const bool salveaza : {true, false}) {
                SCOPED_TRACE(std::string(w.nume) + (sters ? ", sters acolo" : ", schimbat acolo") +
                             (salveaza ? ", salvat aici" : ", renuntat aici"));
                const QString tabel = QStringLiteral("salarii0001.") + QString::fromLatin1(w.tabel);
                const QString unde = QString::fromLatin1(w.unde);
                // The row as both workstations read it; the per-day split
                // as the sheet's preparation writes it (8 within the norm).
                if (w.rand) {
                    // The whole table is emptied, not just the one row, so nothing saved by the
                    // previous run can be counted in this one.
                    pg->exec(QStringLiteral("delete from %1; insert into %1").arg(tabel) + u' ' +
                             QString::fromLatin1(w.rand));
                } else {
                    InitializeazaFoaie(1, false);
                    extra_dm->tPrezenta->Close();
                }
                // The row was put back outside the dataset, which would otherwise still hold what
                // the previous run left in it.
                w.set()->Active() ? w.set()->Refresh() : w.set()->Open();
                // Numbers as the dialog shows them, without trailing zeros.
                const QString citeste = QStringLiteral("select coalesce(string_agg(regexp_replace(%1::text, '\\.0+$', "
                                                       "'') || '|' || coalesce(regexp_replace(%2::text, '\\.0+$', ''), "
                                                       "''), ','), '') from %3 where %4")
                                            .arg(QString::fromLatin1(w.tastat), QString::fromLatin1(w.altul), tabel,
                                                 unde);
                // A question whether to read the row again is answered as it
                // stands, "Nu", each time it comes.
                MessageScript raspunsuri;
                // One message is expected, and four answers are queued so that an extra question
                // is answered and ends up in the list of texts, where the comparison fails on it.
                for (int i = 0; i < 4; ++i)
                    raspunsuri.Answer(mrNo);
                int aratari = 0;
                // The typed field as the table should hold it in the end, empty when the row
                // should be gone. For the day's split: 6 when saved, 5 when the other's change is
                // kept, nothing when its deletion is.
                const QString ramas = sters ? (salveaza ? w.aici : QString()) : (salveaza ? w.aici : w.acolo);
                w.fereastra([&] {
                    // This one press has to bring both the first showing and the one after the
                    // conflict, so the window must show the dialog again by itself.
                    w.modifica();
                    // The same key again: the dialog on what is saved now.
                    w.modifica();
                }, [&](TForm& f) {
                    // Any other window opened on the way is cancelled and not counted, so that the
                    // numbering below follows the row's dialog alone.
                    if (&f != w.dialog()) {
                        f.SetModalResult(mrCancel);
                        return;
                    }
                    TDBEdit* camp = CampDialog(f, w.control);
                    ASSERT_NE(camp, nullptr);
                    // The count moves on before the dialog is answered, so the next showing finds
                    // its own step however it is reached.
                    switch (aratari++) {
                    case 0:
                        EXPECT_EQ(camp->text(), w.initial);
                        // The row must change after the dialog has read it and before the clerk
                        // saves, or there would be no conflict. Quoted values serve numeric
                        // columns too, as PostgreSQL gives an untyped literal the column's type:
                        // procent = '30', idnota = '2'.
                        pg->exec(sters ? QStringLiteral("delete from %1 where %2").arg(tabel, unde)
                                       : QStringLiteral("update %1 set %2 = '%3', %4 = '%5' where %6")
                                             .arg(tabel, QString::fromLatin1(w.tastat), w.acolo,
                                                  QString::fromLatin1(w.altul), w.altulAcolo, unde));
                        camp->setText(w.aici);
                        // Saved in all four runs, since it is the save that meets the other's
                        // change; `salveaza` decides only how the second showing is closed.
                        w.inchide(f, true);
                        return;
                    case 1:
                        // What was typed, over the row as the other left it.
                        EXPECT_EQ(raspunsuri.Texts(), QStringList{sters ? w.spusSters : w.spusSchimbat});
                        EXPECT_EQ(camp->text(), w.aici);
                        // Read from the dataset and not from a control. After a change it proves
                        // that the row was read again under the typed value: for the bonus, suma
                        // is 50 while procent still shows the typed 20.
                        EXPECT_EQ(w.set()->FieldByName(QString::fromLatin1(w.altul)).AsString(),
                                  sters ? w.altulInitial : w.altulAcolo);
                        w.inchide(f, salveaza);
                        return;
                    default:
                        // A deleted row is reached here only where the key opens a new one, as F12
                        // does on the day's split, which then shows 0.
                        EXPECT_EQ(camp->text(), ramas.isEmpty() ? w.faraRand.value_or(QString()) : ramas);
                        // Dropped in each run, so that this last look cannot alter what the checks
                        // below read from the table.
                        w.inchide(f, false);
                        return;
                    }
                });
                // The condition covers the whole conjunction: two showings only when the row was
                // deleted, the clerk dropped it and the key opens nothing. The split, dropped
                // after a deletion, still gives three.
                EXPECT_EQ(aratari, sters && !salveaza && !w.faraRand ? 2 : 3);
                // Compared again after the third showing, which must have added no message of its
                // own.
                EXPECT_EQ(raspunsuri.Texts(), QStringList{sters ? w.spusSters : w.spusSchimbat});
                EXPECT_FALSE(raspunsuri.Shown(kIntrebareGenerica));
                // A dataset left in edit or insert would show here, also after a drop, where no
                // save has closed the edit.
                EXPECT_EQ(w.set()->State(), dsBrowse);
                const QString altul = sters ? w.altulInitial : w.altulAcolo;
                // The query joins the typed and the other field with a bar and several rows with
                // commas, so a duplicate would fail as well. The bonus gives "20|50" saved over a
                // change, "15|50" dropped, and "20|0" saved after a deletion. With no row it gives
                // an empty text, which Qt holds equal to a null QString.
                EXPECT_EQ(Valoare(citeste), ramas.isEmpty() ? QString() : ramas + u'|' + altul);
            }
        }
    }
}
