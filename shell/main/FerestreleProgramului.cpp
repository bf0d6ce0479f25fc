// The windows of every part of the program, as the start-up creates them.
#include "shell/main/FerestreleProgramului.h"

#include "components/dialogs/uCerePerioada.h"
#include "components/dialogs/uCereSalariat.h"
#include "components/dialogs/uCereSectii.h"
#include "components/dialogs/uCereValoare.h"
#include "components/dialogs/uOreAvans.h"
#include "d112/FerestreD112.h"
#include "declarations/FerestreDeclaratii.h"
#include "fiscal/FerestreFiscale.h"
#include "documents/FerestreDocumente.h"
#include "modules/FerestreModule.h"
#include "takeover/uModulPreluari.h"
#include "monthchange/operatiispeciale.h"
#include "payitems/FerestrePlati.h"
#include "payments/FerestreViramente.h"
#include "personnel/FerestreOrganizare.h"
#include "personnel/FerestreDrepturi.h"
#include "personnel/FerestreFise.h"
#include "personnel/FerestrePersonal.h"
#include "payroll/FerestreLichidare.h"
#include "settings/FerestreParametri.h"
#include "settings/FerestreSetari.h"
#include "settings/uActualizareBanci.h"
#include "settings/uActualizareLocalitati.h"
#include "settings/uCaseSanatate.h"
#include "settings/uFunctii.h"
#include "settings/uGrila.h"
#include "shell/Ecrane.h"
#include "payroll/FerestreCentralizatoare.h"
#include "timesheet/FerestreConcedii.h"
#include "timesheet/FerestrePontaj.h"
#include "timesheet/FerestrePrezenta.h"
#include "timesheet/uAlteDrepturi.h"
#include "timesheet/uOreSporuri.h"
#include "payroll/PregatireMeniu.h"
#include "monthchange/FerestreLuna.h"
#include "shell/Pornire.h"

namespace {

// The catalogue editors that the screens of other parts open to add a name.
void LeagaEditoareleCataloagelor()
{
    // Each line ties one catalogue entry to an editor: the form type in the template argument and
    // the variable handed over must belong to the same form. A further catalogue that other
    // screens may add to needs its own line here.
    AdaugaInCatalog.CaseSanatate = AdaugaPrin<TfCaseSanatate>(fCaseSanatate);
    AdaugaInCatalog.Functii = AdaugaPrin<TfFunctii>(fFunctii);
    AdaugaInCatalog.Grila = AdaugaPrin<TfGrila>(fGrila);
    AdaugaInCatalog.Localitati = AdaugaPrin<TfActualizareLocalitati>(fActualizareLocalitati);
    AdaugaInCatalog.Banci = AdaugaPrin<TfActualizareBanciForm>(fActualizareBanciForm);
}

}  // namespace

// Hands the start-up one list of steps, each a small function that creates one window or a related
// group. The lambdas capture nothing and run no code while the list is being built, so no window
// exists merely because the list was put together.
void InregistreazaFerestreleProgramului()
{
    // Windows created directly get a null owner, and the pointer from new is dropped at once. This
    // function therefore keeps no handle on them and cannot free them; a new entry of this kind
    // has to be reachable by some other way than through this list.
    InregistreazaFerestre({
        [] { new TfCereSalariat(nullptr); },
        [] { new TfCereSectii(nullptr); },
        [] { new TfOreAvans(nullptr); },
        [] { new TfCerePerioada(nullptr); },
        [] { new TfCereValoare(nullptr); },
        [] { CreeazaFerestreleSetari(); },
        [] { CreeazaFerestreleParametri(); },
        [] {
            // The catalogue editors are bound in the same step as the personnel windows and ahead
            // of them, so the entries of AdaugaInCatalog are already filled when those windows are
            // constructed.
            LeagaEditoareleCataloagelor();
            CreeazaFerestrelePersonal();
        },
        [] { CreeazaFerestrelePontaj(); },
        [] { CreeazaFerestrelePrezenta(); },
        [] { CreeazaFerestreleOrganizarii(); },
        [] { CreeazaFerestreleDrepturi(); },
        [] { CreeazaFerestreleFise(); },
        [] {
            // Two windows share this step, so they are created one right after the other, in this
            // order.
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
            // Four groups form a single step here; splitting them would change the number of
            // entries in the list, not the order of creation within it.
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
    });
}
