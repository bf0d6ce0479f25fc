/*
 * Lays out a menu of sixteen tiles and leads each one to its work: a run function, a screen opened
 * after a section is picked, or a screen opened directly. Screens are reached through global form
 * pointers, which the bonus and hourly-pay steps test for null before use. The hourly-pay step is
 * the longest: a dialog decides what is printed, then either one statement per chosen section or a
 * single summary is previewed.
 */
#include "payroll/uLichidare.h"

#include "components/uAsteptati.h"
#include "components/uQuenorButton.h"
#include "components/uQuenorPreview.h"
#include "payroll/PregatireMeniu.h"
#include "payroll/RulareBorderou.h"
#include "payroll/RulareCentralizator.h"
#include "payroll/RulareFluturasi.h"
#include "payroll/RulareStatLichidare.h"
#include "payroll/StatMai.h"
#include "payroll/uqrStatLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/ui/Dialogs.h"
#include "shell/Drepturi.h"
#include "shell/Ecrane.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/uEditorCatalog.h"
#include "shell/uSelSectie.h"
#include "shell/udm.h"

using namespace payroll;

namespace {

// The section picker, then the screen over the chosen section's employees.
void peSectie(TForm* ecran) { ArataPeSectie(fSelSectie, ecran); }

// Hourly, I.D.D. and cumulated pay (salary type 3) have statements of their
// own instead of piece work and bonuses.
bool plataCuOra() { return TipSalarizare() == 3; }

// May 2011 of a school payroll (type 1) has a statement of its own.
bool statMai2011() { return TipSalarizare() == 1 && dm->LunaCurenta == 5 && dm->AnulCurent == 2011; }

}  // namespace

TfLichidare::TfLichidare(TComponent* owner)
    // Keys 0..9, A..E and I lie four to a row in key order.
    : TFereastraDale(owner, QStringLiteral("fLichidare"), QStringLiteral("Lichidare"),
                     {
                         {"1", "Pontaj lichidare", 0, 1, {}, [this] { QuenorButton1Click(); }},
                         {"7", "Centralizator sporuri", 1, 3, {}, [] { RuleazaCentralizatorSporuri(); }},
                         {"8", "Lista viramente", 2, 0, {}, [this] { QuenorButton3Click(); }},
                         {"2", "Retineri / Drepturi nete", 0, 2, {}, [this] { QuenorButton4Click(); }},
                         {"3", "Stat lichidare", 0, 3, {}, [] { StatLichidare(); }},
                         {"4", "Fluturasi lichidare", 1, 0, {}, [] { RuleazaFluturasi(); }},
                         {"6", "Operatii acord", 1, 2, {}, [] { peSectie(fAcord); },
                          {{plataCuOra, "Plata cu ora/Cumul", [] { peSectie(fcumulsialtele); }},
                           {statMai2011, "Stat luna mai", [] { StatLunaMai(); }}}},
                         {"5", "Centralizator state", 1, 1, {}, [] { RuleazaCentralizatorState(); }},
                         {"9", "Borderou-centralizat retineri", 2, 1, {}, [] { RuleazaBorderouRetineri(); }},
                         {"C", "Stimulente", 3, 0, {}, [] { peSectie(fStimulente); },
                          {{plataCuOra, "Stat plata cu ora/Cumul", [this] { StatePlataCuOra(); }}}},
                         {"A", "Prime", 2, 2, {}, [this] { QuenorButton11Click(); }},
                         {"D", "Alte drepturi", 3, 1, {}, [this] { QuenorButton12Click(); }},
                         {"0", "Initializare pontaj", 0, 0, Operatie::CalculSalarii, [] { InitializarePontaj(); }},
                         {"B", "Calcul prime", 2, 3, Operatie::Prime, [] { CalculPrime(); }},
                         {"E", "Pontaj prezenta", 3, 2, Operatie::Pontaj, [] { PontajPrezentaLichidare(); }},
                         {"I", "Initializare penalizari/diminuari", 3, 3, Operatie::CalculSalarii,
                          [] { InitializarePenalizari(); }},
                     },
                     4, 4)
    , instanta_(fLichidare, this)
{
}

// Clearing the flag here keeps a difference run from leaking into a payroll sheet started later
// from this menu. The report object may not exist, hence the test.
void TfLichidare::FormShow()
{
    TFereastraDale::FormShow();
    if (qrStatLichidare)
        qrStatLichidare->StatDiferenta = false;
}

// The null form is deliberate: the bonus and hourly-pay steps come here when their screen pointer
// is empty.
void TfLichidare::Indisponibil() { ArataFereastra(nullptr); }

void TfLichidare::QuenorButton1Click() { peSectie(fPontajSalarizare); }

void TfLichidare::QuenorButton4Click() { peSectie(fPersoanaRetineri); }

void TfLichidare::QuenorButton12Click() { peSectie(fAlteDrepturi); }

// Opened directly, without the section picker that the entry screens above go through.
void TfLichidare::QuenorButton3Click() { ArataFereastra(fViramente); }

void TfLichidare::QuenorButton11Click()
{
    // The bonus screen works on the month rows of the chosen section, which
    // the picker binds in qSalarizare: no filter.
    if (!fPrime) {
        Indisponibil();
        return;
    }
    // A missing or cancelled picker ends the step without a message.
    if (fSelSectie && fSelSectie->ShowModal() == mrOk)
        fPrime->ShowModal();
}

void TfLichidare::StatePlataCuOra()
{
    // The bank-account amounts are read again whatever the dialog did.
    struct RecitesteConturi {
        // A destructor runs on each way out, so the table is read again after a refused dialog, a
        // cancel, an early return or an exception too.
        ~RecitesteConturi()
        {
            dm->tConturiLaBanci->Close();
            dm->tConturiLaBanci->Open();
        }
    } recitire;
    auto* dialog = Ofera<EcranAlteState>(fAlteState);
    if (!dialog) {
        Indisponibil();
        return;
    }
    dialog->ExtindeActiuni();
    if (fAlteState->ShowModal() != mrOk)
        return;
    // No SQL is set here, so the query runs with whatever statement it holds once the dialog has
    // closed.
    TZQuery* q = dm->qManevra;
    struct Inchide {
        TZQuery* q;
        // Closes the query on each way out. This object is destroyed before recitire, so the query
        // is closed before the accounts are read again.
        ~Inchide() { q->Close(); }
    } inchide{q};
    if (dialog->StatePeSectii()) {
        if (!fCereSectii || fCereSectii->ShowModal() != mrOk)
            return;
        for (int id : fCereSectii->SectiiSelectate()) {
            // Locate leaves tSectii on the section while its statement is previewed; an id that is
            // not found is skipped silently.
            if (!dm->tSectii->Locate(QStringLiteral("id"), {id}))
                continue;
            // The new parameter value counts only for a fresh opening, hence close, set, open.
            // With sections 3, 5 and 8 chosen and no rows for 5, two previews follow one another,
            // for 3 and for 8.
            q->Close();
            q->ParamByName(QStringLiteral("idsectie")).SetValue(id);
            q->Open();
            if (!q->IsEmpty())
                Previzualizeaza(dialog->RaportStat());
            q->Close();
        }
        return;
    }
    {
        // The block ends this object's life as soon as the query is open, before the preview
        // appears.
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    if (!q->IsEmpty())
        Previzualizeaza(dialog->RaportCentralizator());
}
