#pragma once
// The company salarii0001 with a section and a person in it, and one user of
// each kind of login, for the tests of what each kind may do or hold.
#include "tests/shell/ShellDb.h"
#include "tests/shell/SesiuneRol.h"
#include "tests/shell/TabelDrepturi.h"

#include <QStringList>
#include <memory>

class FirmaCuFeluri : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        utilizatori = std::make_unique<tabel_drepturi::UtilizatoriFeluri>(*pg);
        if (HasFatalFailure())
            return;
        pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (1, 'S1', 1)");
        pg->exec("insert into salarii0001.personal(id, nume, prenume, marca, idsectie) values (1, 'ION', 'A', '1', 1)");
        const QStringList luna = pg->rows("select luna, anul from scheme_salarii where nume = 'salarii0001'").value(0);
        ASSERT_EQ(luna.size(), 2);
        lunaFirmei = luna[0];
        anulFirmei = luna[1];
    }
    void TearDown() override
    {
        ShellDb::TearDown();
        utilizatori.reset();
    }

    // A session of its own (as psql would open one) as that kind's user.
    std::unique_ptr<Sesiune> SesiuneCa(tabel_drepturi::Fel f)
    {
        return std::make_unique<Sesiune>(DatabaseName(), utilizatori->rol[f], utilizatori->parola[f]);
    }

    std::unique_ptr<tabel_drepturi::UtilizatoriFeluri> utilizatori;
    // The company's month.
    QString lunaFirmei, anulFirmei;
};
