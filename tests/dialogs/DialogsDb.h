#pragma once
// A bound company with sections, employees and a parameters row, and the
// small helpers the picker tests share.
#include "tests/shell/ShellDb.h"

#include "shell/Legare.h"

#include <QCoreApplication>
#include <QKeyEvent>

class DialogsDb : public ShellDb {
protected:
    void SetUp() override
    {
        ShellDb::SetUp();
        pg->exec("insert into salarii0001.parametri(luna, anul, zilelucratoare) values (5, 2012, 21);"
                 "update scheme_salarii set luna = 5 where nume = 'salarii0001';"
                 "insert into salarii0001.sectii(id, denumire, tip) values (1, 'PRODUCTIE', 1), (2, 'BIROU', 2), "
                 "(3, 'ARHIVA', 0), (4, 'CENZORI', 3); select setval('salarii0001.sectii_id_seq', 4);"
                 "insert into salarii0001.personal(id, nume, prenume, idsectie) values "
                 "(1, 'ALBU', 'ANA', 1), (2, 'BALAN', 'ION', 1), (3, 'CODRU', 'DAN', 2), (4, 'DRAGU', 'EMIL', 1);"
                 "select setval('salarii0001.personal_id_seq', 4)");
        Firma("salarii0001");
        ASSERT_TRUE(AlegeFirma());
    }

    // A key pressed on a control, as the keyboard sends it.
    static void Tasta(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QCoreApplication::sendEvent(w, &e);
    }
};
