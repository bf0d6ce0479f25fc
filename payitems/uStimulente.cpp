/*
 * Edits a person's bonus with its contributions, tax and net. Leaving the gross field hands the
 * row to BrutLaNetRand, but only when bonuses go with the advance; otherwise the other amounts
 * stay as they stand.
 */
#include "payitems/uStimulente.h"

#include "platform/core/Application.h"
#include "platform/ui/DbControls.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

#include <QPushButton>

TfStimulente::TfStimulente(TComponent* owner)
    : TEcranSuma(owner, fStimulente, QStringLiteral("fStimulente"), QStringLiteral("Stimulente"), 185, 156)
{
    DBEdit28 = Camp(QStringLiteral("DBEdit28"), QStringLiteral("Stimulente brute"), QStringLiteral("stimulente"), 0, 0);
    TDBEdit* somaj = Camp(QStringLiteral("DBEdit1"), QStringLiteral("Somaj"), QStringLiteral("stimulente_somaj"), 1, 0);
    TDBEdit* cas = Camp(QStringLiteral("DBEdit2"), QStringLiteral("CAS"), QStringLiteral("stimulente_cas"), 1, 1);
    TDBEdit* cass = Camp(QStringLiteral("DBEdit3"), QStringLiteral("Contributie sanatate"),
                         QStringLiteral("stimulente_sanatate"), 2, 0);
    TDBEdit* impozit = Camp(QStringLiteral("DBEdit4"), QStringLiteral("Impozit"), QStringLiteral("stimulente_impozit"), 2, 1);
    TDBEdit* net = Camp(QStringLiteral("DBEdit5"), QStringLiteral("Stimulente nete"), QStringLiteral("stimulente_nete"), 3, 0);
    Butoane(4, QList<QWidget*>() << DBEdit28 << somaj << cas << cass << impozit << net << b2 << b3);
    // Without this hook a newly typed gross would keep the contributions of the old one.
    DBEdit28->OnExit = [this] { TApplication::Guard([this] { JvgShadow1ControlExit(); }); };
    // Called last, when the fields and buttons it switches exist.
    ModEditare(false);
}

void TfStimulente::FormShow()
{
    TEcranSuma::FormShow();
    InceputRasfoire();
}

void TfStimulente::JvgShadow1ControlExit()
{
    // The column order matters: gross, unemployment, CAS, health, tax, net, the same as for
    // premiums.
    if (dm->StimulenteAvans)
        BrutLaNetRand(payitems::FelSuma::Stimulente,
                      {"stimulente", "stimulente_somaj", "stimulente_cas", "stimulente_sanatate", "stimulente_impozit",
                       "stimulente_nete"});
}
