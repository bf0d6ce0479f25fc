// The windows of every part of the program, as the start-up creates them.
#include "app/FerestreleProgramului.h"

#include "d112/FerestreD112.h"
#include "declarations/FerestreDeclaratii.h"
#include "documents/FerestreDocumente.h"
#include "fiscal/FerestreFiscale.h"
#include "modules/FerestreModule.h"
#include "monthchange/FerestreLuna.h"
#include "monthchange/operatiispeciale.h"
#include "payitems/FerestrePlati.h"
#include "payments/FerestreViramente.h"
#include "payroll/FerestreCentralizatoare.h"
#include "payroll/FerestreLichidare.h"
#include "payroll/PregatireMeniu.h"
#include "personnel/FerestreDrepturi.h"
#include "personnel/FerestreFise.h"
#include "personnel/FerestreOrganizare.h"
#include "personnel/FerestrePersonal.h"
#include "settings/FerestreParametri.h"
#include "settings/FerestreSetari.h"
#include "settings/uActualizareBanci.h"
#include "settings/uActualizareLocalitati.h"
#include "settings/uCaseSanatate.h"
#include "settings/uFunctii.h"
#include "settings/uGrila.h"
#include "shell/Ecrane.h"
#include "shell/Pornire.h"
#include "shell/dialogs/uCerePerioada.h"
#include "shell/dialogs/uCereSalariat.h"
#include "shell/dialogs/uCereSectii.h"
#include "shell/dialogs/uCereValoare.h"
#include "shell/dialogs/uOreAvans.h"
#include "takeover/uModulPreluari.h"
#include "timesheet/FerestreConcedii.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/FerestrePrezenta.h"
#include "timesheet/uAlteDrepturi.h"
#include "timesheet/uOreSporuri.h"

namespace {

// The catalogue editors that the screens of other parts open to add a name.
void LeagaEditoareleCataloagelor()
{
    // Each slot of AdaugaInCatalog is filled from two things, the editor's window class and the
    // global variable that stands for its window. The pair must belong together, and a further
    // catalogue needs its own line here. Running this again just assigns the same slots once more.
    AdaugaInCatalog.CaseSanatate = AdaugaPrin<TfCaseSanatate>(fCaseSanatate);
    AdaugaInCatalog.Functii = AdaugaPrin<TfFunctii>(fFunctii);
    AdaugaInCatalog.Grila = AdaugaPrin<TfGrila>(fGrila);
    AdaugaInCatalog.Localitati = AdaugaPrin<TfActualizareLocalitati>(fActualizareLocalitati);
    AdaugaInCatalog.Banci = AdaugaPrin<TfActualizareBanciForm>(fActualizareBanciForm);
}

}  // namespace

// Calling this makes no window: it returns closures, and a window comes into being when its
// closure is run. The closures capture nothing, so the list can be stored and run long after this
// call has returned. The position in the list is the order of creation.
std::vector<std::function<void()>> FerestreleProgramului()
{
    return {
        [] { new TfCereSalariat(nullptr); },
        [] { new TfCereSectii(nullptr); },
        [] { new TfOreAvans(nullptr); },
        [] { new TfCerePerioada(nullptr); },
        [] { new TfCereValoare(nullptr); },
        [] { CreeazaFerestreleSetari(); },
        [] { CreeazaFerestreleParametri(); },
        [] {
            // The catalogue slots are filled in the same step as the personnel windows and just
            // ahead of them, so they are set before any window of this or a later step is made.
            // Moving the call to a later step would break that.
            LeagaEditoareleCataloagelor();
            CreeazaFerestrelePersonal();
        },
        [] { CreeazaFerestrelePontaj(); },
        [] { CreeazaFerestrelePrezenta(); },
        [] { CreeazaFerestreleOrganizarii(); },
        [] { CreeazaFerestreleDrepturi(); },
        [] { CreeazaFerestreleFise(); },
        [] {
            new TfOreSporuri(nullptr);
            new TfAlteDrepturi(nullptr);
        },
        [] { CreeazaFerestreleConcedii(); },
        [] { CreeazaFerestreleLichidare(); },
        [] { CreeazaFerestreleCentralizatoare(); },
        [] { CreeazaFerestrelePregatire(); },
        [] { CreeazaFerestreleAvans(); },
        [] { CreeazaFerestreleTichete(); },
        [] { CreeazaFerestreleListe(); },
        [] { CreeazaFerestreleSume(); },
        [] { CreeazaFerestreleAjutorSocial(); },
        [] {
            // These four groups form a single step: whoever runs the list one closure at a time
            // gets all four together, and an exception in one group skips the groups after it.
            CreeazaFerestreleConventii();
            CreeazaFerestreleSal13();
            CreeazaFerestreleAlteState();
            CreeazaFerestreleCercetare();
        },
        [] { CreeazaFerestreleLunii(); },
        [] { CreeazaFerestreleD112(); },
        [] { CreeazaFerestreleViramente(); },
        [] { CreeazaFerestreleDeclaratii(); },
        [] { CreeazaFerestreleFiscale(); },
        [] { CreeazaFerestreleDocumente(); },
        [] { new TfOperatiiSpeciale(nullptr); },
        [] { CreeazaFerestreleModule(); },
        [] { new TfModulPreluari(nullptr); },
    };
}

// The list is built afresh and handed over whole. Both the program's main and the start-up of the
// benches call this after making TfMain and before their timer runs PornesteAplicatia.
void InregistreazaFerestreleProgramului()
{
    InregistreazaFerestre(FerestreleProgramului());
}
