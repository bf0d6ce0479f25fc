#pragma once
// The employees of PersonalDb with the money-rights windows, the catalogues
// their lines name and October rows for ALBU ANA (id 1) and BALAN ION
// (id 2) of section 1; the month rows of that section are the person list,
// as the section picker leaves them.
#include "PersonalDb.h"

#include "personnel/FerestreDrepturi.h"
#include "personnel/uContBancar.h"
#include "personnel/uMinim.h"
#include "personnel/uPersoanaRetineri.h"
#include "personnel/uPersonalDrepturiBanesti.h"
#include "personnel/uProcentSpor.h"
#include "personnel/uRepartizareNote.h"
#include "platform/ui/DbGrid.h"
#include "tests/timesheet/LunaSectiei.h"

#include <QPushButton>

class DrepturiDb : public PersonalDb {
protected:
    void SetUp() override
    {
        PersonalDb::SetUp();
        CreeazaFerestreleDrepturi();
        pg->exec("insert into salarii0001.salarizare(idpers, luna, anul) values (2, 10, 2012);"
                 "insert into salarii0001.sporuri(id, denumire, permanent, modcalcul) values"
                 " (1, 'SPOR VECHIME', true, 0), (2, 'SPOR NOAPTE', false, 0);"
                 "insert into salarii0001.retineri(id, denumire, einprocent, dreptnet, dinavans, prioritate) values"
                 " (1, 'CHIRIE', false, false, false, 1), (2, 'PRIMA NETA', false, true, false, 2);"
                 "insert into salarii0001.banci(id, denumire) values (1, 'BCR'), (2, 'BRD');"
                 "insert into salarii0001.note(id, cod, denumire) values (1, '1', 'PRODUCTIE'), (2, '2', 'VANZARI');"
                 "select setval('salarii0001.sporuri_id_seq', 2); select setval('salarii0001.retineri_id_seq', 2);"
                 "select setval('salarii0001.banci_id_seq', 2); select setval('salarii0001.note_id_seq', 2)");
        Citeste();
    }

    void TearDown() override
    {
        for (TForm* f : std::initializer_list<TForm*>{fPersonalDrepturiBanesti, fPersoanaRetineri, fMinim,
                                                      fRepartizareNote, fContBancar, fProcentSpor})
            delete f;
        PersonalDb::TearDown();
    }

    // The shared datasets read again after rows were written directly, and
    // the person list opened on section 1.
    void Citeste()
    {
        DeschideLunaSectiei(1, {dm->tParametrii, dm->tSporuri, dm->tRetineri, dm->tBanci, dm->tNoteVetan,
                                dm->tPersoaneSporuri, dm->tPersoaneRetineri, dm->tConturiLaBanci, dm->tPersoaneNote,
                                dm->tSalarizare});
    }

    // Shows a screen over the section's people as its openers do,
    // running `actiune` in it and `imbricate` for the windows it opens
    // (Cancel when not given).
    void Arata(TForm* ecran, const std::function<void()>& actiune, const std::function<void(TForm&)>& imbricate = {},
               std::source_location unde = std::source_location::current())
    {
        PeSectie(ecran, 1, actiune, imbricate, unde);
    }

    // Enter on the person list, on the person with that id.
    static void Editeaza(QWidget* lista, int idpers)
    {
        ASSERT_TRUE(dm->qSalarizare->Locate("idpers", {idpers}));
        Tasta(lista, Qt::Key_Return);
    }

    // The line dialog filled as the clerk fills it: the item (its name, when
    // the list shows), the percent and amount typed, then Enter in the last
    // field.
    static void Linie(const QString& item, const QString& procent, const QString& suma, const QString& data = {})
    {
        TfProcentSpor* d = fProcentSpor;
        if (!item.isEmpty())
            Alege(d->DBLookupComboBox1, d->DBLookupComboBox1->findText(item));
        Scrie(d->DBEdit1, procent);
        Scrie(d->DBEdit2, suma);
        if (d->PentruRetineri) {
            Tasta(d->DBEdit2, Qt::Key_Return);
        } else {
            Scrie(d->DBEdit3, data);
            Tasta(d->DBEdit3, Qt::Key_Return);
        }
    }

    static void Scrie(TDBEdit* e, const QString& text)
    {
        e->setText(text);
        e->UpdateRecord();
    }

    // The rows of a table of salarii0001 as "a b c" texts, in the order given.
    QString Randuri(const QString& coloane, const QString& tabel, const QString& ordine = QStringLiteral("id"))
    {
        return Valoare(QStringLiteral("select string_agg(concat_ws(' ', %1), ', ' order by %3) from salarii0001.%2")
                           .arg(coloane, tabel, ordine));
    }

    TfPersonalDrepturiBanesti* drepturi() const { return static_cast<TfPersonalDrepturiBanesti*>(fPersonalDrepturiBanesti); }
    TfPersoanaRetineri* retineri() const { return static_cast<TfPersoanaRetineri*>(fPersoanaRetineri); }
};
