// The employee card on a real screen, for a look at it: not run with the
// others (no screen there). Under a display, from the source folder:
//   ../shared/tools/screenshot.sh fisa.png 8 build/bin/tests_personnel
//       --gtest_also_run_disabled_tests --gtest_filter='*ArataFisa*'
// It shows the card of a section in modify on a real employee for ten
// seconds.
#include "PersonalDb.h"

#include "components/uQuenorGrid.h"

#include <QEventLoop>
#include <QTimer>

class ArataFisa : public PersonalDb {};

TEST_F(ArataFisa, DISABLED_TheCardOnTheScreen)
{
    pg->exec("insert into salarii0001.casesanatate(id, denumire) values (1, 'CASA DE SANATATE BUCURESTI');"
             "insert into salarii0001.compartimente(id, idsectie, denumire) values (1, 1, 'STRUNGARIE');"
             "update salarii0001.personal set prenume = 'ANA-MARIA', initiala = 'D', cor = '722204', functia = "
             "'STRUNGAR', id_functie = 1, idcasaasigurari = 1, idcompartiment = 1, orepezi = 8, orenormale = 8, "
             "grupamunca = 3, tasca = 1, tipvenitff2 = 1, tip_contract = 1, tip_asigurat = 1, tipcadru = 1, "
             "dataangajarii = '2009-03-02', platestesomaj = true, platestecas = true, platestecass = true, "
             "platesteimpozit = true, arefunctiedebaza = true, sedepuneff = true, plateste_cci = true, "
             "plateste_fambp = true, plateste_garantare = true, ordine = 1 where id = 1;"
             "insert into salarii0001.coasigurati(idpers, nume, prenume, cnp, tip) values "
             "(1, 'ALBU', 'MIHAI', '5120304400017', 2), (1, 'ALBU', 'DAN', '1780201400012', 1)");
    Reciteste({dm->tPersonal, dm->tCaseAsigurari, dm->tCompartimente, dm->tCoasigurati, dm->tCor});
    ASSERT_TRUE(dm->tSectii->Locate("id", {1}));
    dm->tPersonal->SetFilter(QStringLiteral("idsectie = '1'"));
    dm->tPersonal->SetFiltered(true);
    QTimer::singleShot(800, [] {
        dm->tPersonal->Locate("id", {1});
        int tasta = Qt::Key_Return;
        FisaPersonal()->dbgKeyDown(tasta, 0);
    });
    QTimer::singleShot(10000, [] { fPersonal->SetModalResult(mrCancel); });
    fPersonal->ShowModal();
}
