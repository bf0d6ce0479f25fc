#pragma once
// The bonuses and premiums screens over the advance's company (October 2012,
// ALBU and BALAN in section 1 PRODUCTIE, CODRU in section 2 BIROU): the
// month's rates, everyone paying every contribution and the tax over a whole
// month of 21 days of 8 hours, and the settlement menu that opens them.
#include "AvansDb.h"

#include "payitems/uPrime.h"
#include "payitems/uStimulente.h"
#include "payroll/uLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Actions.h"
#include "platform/ui/DbControls.h"
#include "shell/uSelSectie.h"
#include "shell/Ecrane.h"
#include "shell/uextra_dm.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

class PrimeStimulente : public AvansDb {
protected:
    void SetUp() override
    {
        AvansDb::SetUp();
        new TfLichidare(nullptr);
        CreeazaFerestreleSume();
        // The month's rates; everyone pays every contribution and the tax
        // and works the whole month (21 days of 8 hours).
        pg->exec("update salarii0001.parametri set salminim = 700, salmediu = 2117, procentsomajangajat = 0.5, "
                 "procentcasangajat = 10.5, procentcassangajat = 5.5, procentimpozit = 16, deducerepersonala = 0 "
                 "where luna = 10 and anul = 2012;"
                 "update salarii0001.personal set orenormale = 8, platestesomaj = true, platestecas = true, "
                 "platestecass = true, platesteimpozit = true, arefunctiedebaza = true, pensionar = false, "
                 "handicapat = false, norma_inegala = false, inacord = false, bonus_dublu = false, functia = 'MUNCITOR';"
                 "update salarii0001.salarizare set orelucrate = 168");
        Reciteste({dm->tPersonal, dm->tParametrii, dm->tSalarizare});
        dm->tParametrii->Locate("luna;anul", {10, 2012});
        dm->StimulenteAvans = dm->PrimeAvans = false;
    }
    void TearDown() override
    {
        delete fStimulente;
        delete fPrime;
        delete fLichidare;
        AvansDb::TearDown();
    }

    static void Apasa(QWidget* control, int key)
    {
        QKeyEvent apasare(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(control, &apasare);
    }
    static void Scrie(TDBEdit* e, const QString& text)
    {
        e->setText(text);
        e->UpdateRecord();
    }
    static TfStimulente* stimulente() { return static_cast<TfStimulente*>(fStimulente); }
    static TfPrime* prime() { return static_cast<TfPrime*>(fPrime); }

    // A tile of the settlement menu on section 1 (PRODUCTIE: ALBU, BALAN),
    // `inEcran` run in the screen it opens.
    QStringList DinLichidare(const char* tasta, TForm* ecran, const std::function<void()>& inEcran)
    {
        ModalHookScope hook([&](TForm& f) {
            if (&f == fLichidare)
                static_cast<TfLichidare*>(fLichidare)->ActionList1->Find(QStringLiteral("QuenorButton%1Action").arg(QLatin1String(tasta)))->Execute();
            else if (&f == fSelSectie) {
                dm->tSectii->Locate("id", {1});
                static_cast<TfSelSectie&>(f).dbgDblClick();
            } else if (&f == ecran)
                inEcran();
            else
                f.SetModalResult(mrCancel);
        });
        fLichidare->ShowModal();
        return hook.Shown();
    }

    QString Rand(int idpers, const char* coloane)
    {
        return Valoare(QStringLiteral("select concat_ws(' ', %1) from salarii0001.salarizare where idpers = %2 and luna = 10")
                           .arg(QLatin1String(coloane))
                           .arg(idpers));
    }
    static QString Campuri(const payitems::TEcranSuma* f)
    {
        QStringList t;
        for (TDBEdit* e : f->Campuri)
            t << e->text();
        return t.join(u' ');
    }
};
