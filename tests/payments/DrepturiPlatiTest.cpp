// The transfers screen, the accounting notes and D100, pressed by a program
// connected as each kind's own role (not the server's superuser): all of
// them are the payroll work, the administrator's and the payroll clerk's.
// Those two get past the check and the server takes the first write from
// them; the others are told they have no rights and nothing is written.
#include "PlatiDb.h"

#include "payments/NoteContabile.h"
#include "tests/shell/TabelDrepturi.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace tabel_drepturi;

class PlatiRoluri : public PlatiDb {};

TEST_F(PlatiRoluri, EachKindOfLoginPressesTheTransfersNotesAndD100AsItsOwnRole)
{
    testsupport::TempWorkDir lucru;
    QTemporaryDir tinta;
    const QString cumulare = tinta.filePath("viramente.dbf");
    pg->exec("insert into salarii0001.obligatii(id, nume, id_retinere, identificator, contd, contc) values "
             "(1, 'CAS unitate', -1, 6, '645', '431'), (2, 'Rata', 1, 0, '421', '427'), (3, 'Altceva', -1, 20, '1', '2')");
    const std::vector<ButonScris> butoane = {
        // The list writes the deduction's total (100) before it is shown.
        {"lista viramente", "A-S--", [&](MessageScript&) { Pe(fViramente, [&] { v()->j1Click(); }); },
         "select string_agg(id || ':' || total, ',' order by id) from salarii0001.retineri", true},
        // The note writes its lines' amounts (CAS 437, the deduction 100).
        {"nota contabila", "A-S--", [&](MessageScript&) { Pe(fViramente, [&] { v()->j3Click(); }); },
         "select string_agg(id_oblig || ':' || id_sectie || ':' || suma, ',' order by id_oblig, id_sectie) "
         "from salarii0001.note_cont",
         true},
        {"numar mediu", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrCancel);
             Pe(fViramente, [&] { v()->JvXPButton3Click(); });
         },
         "select nr_mediu from salarii0001.parametri where luna = 10 and anul = 2012", true},
        {"fisier viramente", "A-S--",
         [&](MessageScript&) {
             QFile::remove(cumulare);
             Pe(fViramente, [&] {
                 v()->AlegeFolder = [&] { return tinta.path(); };
                 v()->JvXPButton2Click();
             });
         },
         "select count(*) from salarii0001.retineri", false, [&] { return QFileInfo(cumulare).size() > 0; }},
        // The initialisation leaves one line per obligation for the whole
        // company: the line of section 7 goes.
        {"initializare note contabile", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrOk);
             payments::InitializareNoteContabile();
         },
         "select string_agg(id_oblig || ':' || id_sectie, ',' order by id_oblig, id_sectie) from salarii0001.note_cont",
         true},
        {"tip nota contabila", "A-S--",
         [&](MessageScript&) {
             Pe(fNoteVetan, [&] {
                 // "Adauga" asks the right before anything is typed.
                 fNoteVetan->jx1Click();
                 if (!fNoteVetan->InEditare())
                     return;
                 fNoteVetan->DBEdit1->setText(QStringLiteral("T"));
                 fNoteVetan->DBEdit2->setText(QStringLiteral("Tip T"));
                 fNoteVetan->j1Click();
             });
         },
         "select count(*) from salarii0001.note where cod = 'T'", true},
        {"initializare D100", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrOk);
             static_cast<Tfd100*>(fd100)->Button2Click();
         },
         "select count(*) from salarii0001.d100", true},
        {"stergere ordin trezorerie", "A-S--",
         [&](MessageScript& m) {
             m.Answer(mrOk).Answer(mrOk);
             Pe(fd100, [&] { static_cast<Tfd100*>(fd100)->j8Click(); });
         },
         "select count(*) from salarii0001.opeuri", true},
    };
    VerificaTabelul(*pg, [&](Fel, const QString& rol, const QString& parola) {
        pg->exec("update salarii0001.retineri set total = 7;"
                 "delete from salarii0001.note_cont; delete from salarii0001.note where cod = 'T';"
                 "insert into salarii0001.note_cont(id_oblig, id_sectie, contd, contc, suma) values "
                 "(1, -1, '645', '431', 0), (2, -1, '421', '427', 0), (3, -1, '1', '2', 55), (1, 7, '645', '431', 9);"
                 "update salarii0001.parametri set nr_mediu = 99 where luna = 10 and anul = 2012;"
                 "delete from salarii0001.d100; delete from salarii0001.opeuri;"
                 "insert into salarii0001.opeuri(numar, zi, luna, an, suma) values ('1', 5, 10, 2012, 10)");
        ASSERT_NO_FATAL_FAILURE(LegaCa(rol, parola));
    }, butoane);
    dm->Logat = false;
}
