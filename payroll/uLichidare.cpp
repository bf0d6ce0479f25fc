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

// Tile i is button i; keys 0..9, A..E and I lie four to a row in key order.
const std::vector<DalaFereastra> kDale = {
    {"1", "Pontaj lichidare", 0, 1},
    {"7", "Centralizator sporuri", 1, 3},
    {"8", "Lista viramente", 2, 0},
    {"2", "Retineri / Drepturi nete", 0, 2},
    {"3", "Stat lichidare", 0, 3},
    {"4", "Fluturasi lichidare", 1, 0},
    {"6", "Operatii acord", 1, 2},
    {"5", "Centralizator state", 1, 1},
    {"9", "Borderou-centralizat retineri", 2, 1},
    {"C", "Stimulente", 3, 0},
    {"A", "Prime", 2, 2},
    {"D", "Alte drepturi", 3, 1},
    {"0", "Initializare pontaj", 0, 0},
    {"B", "Calcul prime", 2, 3},
    {"E", "Pontaj prezenta", 3, 2},
    {"I", "Initializare penalizari/diminuari", 3, 3},
};

// The section picker, then the screen over the chosen section's employees.
void peSectie(TForm* ecran) { ArataPeSectie(fSelSectie, ecran); }

}  // namespace

TfLichidare::TfLichidare(TComponent* owner)
    : TFereastraDale(owner, QStringLiteral("fLichidare"), QStringLiteral("Lichidare"), kDale, 4, 4)
    , instanta_(fLichidare, this)
{
}

TfLichidare::Captiuni TfLichidare::CaptiuniDupaTip(int tipSalarizare, int luna, int anul)
{
    if (tipSalarizare == 3)
        return {QStringLiteral("Plata cu ora/Cumul"), QStringLiteral("Stat plata cu ora/Cumul")};
    if (tipSalarizare == 1 && luna == 5 && anul == 2011)
        return {QStringLiteral("Stat luna mai"), QStringLiteral("Stimulente")};
    return {QStringLiteral("Operatii acord"), QStringLiteral("Stimulente")};
}

void TfLichidare::FormShow()
{
    const Captiuni c = CaptiuniDupaTip(TipSalarizare(), dm->LunaCurenta, dm->AnulCurent);
    QuenorButton[7]->SetCaption(c.buton7);
    QuenorButton[10]->SetCaption(c.buton10);
    if (qrStatLichidare)
        qrStatLichidare->StatDiferenta = false;
}

void TfLichidare::Indisponibil() { ArataFereastra(nullptr); }

void TfLichidare::QuenorButtonClick(int i)
{
    switch (i) {
    case 1: QuenorButton1Click(); break;
    case 2: QuenorButton2Click(); break;
    case 3: QuenorButton3Click(); break;
    case 4: QuenorButton4Click(); break;
    case 5: QuenorButton5Click(); break;
    case 6: QuenorButton6Click(); break;
    case 7: QuenorButton7Click(); break;
    case 8: QuenorButton8Click(); break;
    case 9: QuenorButton9Click(); break;
    case 10: QuenorButton10Click(); break;
    case 11: QuenorButton11Click(); break;
    case 12: QuenorButton12Click(); break;
    case 13: QuenorButton13Click(); break;
    case 14: QuenorButton14Click(); break;
    case 15: QuenorButton15Click(); break;
    case 16: QuenorButton16Click(); break;
    default: break;
    }
}

void TfLichidare::QuenorButton1Click() { peSectie(fPontajSalarizare); }

void TfLichidare::QuenorButton4Click() { peSectie(fPersoanaRetineri); }

void TfLichidare::QuenorButton12Click() { peSectie(fAlteDrepturi); }

void TfLichidare::QuenorButton3Click() { ArataFereastra(fViramente); }

void TfLichidare::QuenorButton5Click() { StatLichidare(); }

void TfLichidare::QuenorButton11Click()
{
    // The bonus screen works on the month rows of the chosen section, which
    // the picker binds in qSalarizare: no filter.
    if (!fPrime) {
        Indisponibil();
        return;
    }
    if (fSelSectie && fSelSectie->ShowModal() == mrOk)
        fPrime->ShowModal();
}

void TfLichidare::QuenorButton7Click()
{
    const int tip = TipSalarizare();
    if (tip == 1 && dm->LunaCurenta == 5 && dm->AnulCurent == 2011) {
        StatLunaMai();
        return;
    }
    peSectie(tip == 3 ? fcumulsialtele : fAcord);
}

void TfLichidare::QuenorButton10Click()
{
    if (TipSalarizare() != 3) {
        peSectie(fStimulente);
        return;
    }
    StatePlataCuOra();
}

void TfLichidare::StatePlataCuOra()
{
    // The bank-account amounts are read again whatever the dialog did.
    struct RecitesteConturi {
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
    TZQuery* q = dm->qManevra;
    struct Inchide {
        TZQuery* q;
        ~Inchide() { q->Close(); }
    } inchide{q};
    if (dialog->StatePeSectii()) {
        if (!fCereSectii || fCereSectii->ShowModal() != mrOk)
            return;
        for (int id : fCereSectii->SectiiSelectate()) {
            if (!dm->tSectii->Locate(QStringLiteral("id"), {id}))
                continue;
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
        AsteptatiPeDurata asteptati;
        q->Open();
    }
    if (!q->IsEmpty())
        Previzualizeaza(dialog->RaportCentralizator());
}

// ---- the tiles whose runs are built with their own statements ----

void TfLichidare::QuenorButton2Click() { RuleazaCentralizatorSporuri(); }
void TfLichidare::QuenorButton6Click() { RuleazaFluturasi(); }
void TfLichidare::QuenorButton8Click() { RuleazaCentralizatorState(); }
void TfLichidare::QuenorButton9Click() { RuleazaBorderouRetineri(); }
void TfLichidare::QuenorButton13Click()
{
    if (VerificaDrept(Operatie::CalculSalarii))
        InitializarePontaj();
}
void TfLichidare::QuenorButton14Click()
{
    if (VerificaDrept(Operatie::Prime))
        CalculPrime();
}
void TfLichidare::QuenorButton15Click()
{
    if (VerificaDrept(Operatie::Pontaj))
        PontajPrezentaLichidare();
}
void TfLichidare::QuenorButton16Click()
{
    if (VerificaDrept(Operatie::CalculSalarii))
        InitializarePenalizari();
}
