// The employee card of a section in modify on an employee with every
// field filled.
#include "Captura.h"
#include "tests/personnel/PersonalDb.h"

#include "components/uQuenorGrid.h"

// One employee is filled in by SQL, the datasets are read again, and the screen of section 1 is
// opened, where Enter on his row leads to the card that is saved as a picture. The steps inside
// the PeSectie lambda depend on their order: place the row, press Enter, save, leave the edit,
// hide.
class CapturaFisa : public PersonalDb {};

TEST_F(CapturaFisa, TheCard)
{
    // The health house and the compartment, both with id 1, are inserted first because the update
    // of personal points at them through idcasaasigurari and idcompartiment.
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
    // The SQL goes straight to the server, past the datasets, so the tables it changed are read
    // again before the screen uses them.
    Reciteste({dm->tPersonal, dm->tCaseAsigurari, dm->tCompartimente, dm->tCoasigurati, dm->tCor});
    PeSectie(fPersonal, 1, [&] {
        capturi::PeEcran(*fPersonal);
        dm->tPersonal->Locate("id", {1});
        int tasta = Qt::Key_Return;
        FisaPersonal()->dbgKeyDown(tasta, 0);
        capturi::Salveaza(fPersonal, QStringLiteral("fisa"));
        // The edit is given up only once the picture is saved, and before the form is hidden.
        FisaPersonal()->navigator->Renunta();
        fPersonal->hide();
    });
}
