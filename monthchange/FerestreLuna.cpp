#include "monthchange/FerestreLuna.h"

#include "monthchange/uDescluna.h"
#include "monthchange/uLiveUpdate.h"
#include "monthchange/uIntegritate.h"
#include "shell/Ecrane.h"
#include "shell/udm.h"

void CreeazaFerestreleLunii()
{
    if (!fDescluna)
        new TfDescluna(nullptr);
    if (!fLiveUpdate)
        new TfLiveUpdate(nullptr);
    if (!fIntegritate)
        new TfIntegritate(nullptr);
}

void monthchange::ArataPerioadaFirmei()
{
    TZTable* parametri = dm->tParametrii;
    if (parametri->State() == dsBrowse || parametri->State() == dsInactive) {
        parametri->Close();
        parametri->Open();
        parametri->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
    }
    if (auto* principal = Ofera<EcranPrincipal>(FereastraPrincipala())) {
        const QString firma = dm->tMonitor->Active() && !dm->tMonitor->IsEmpty()
                                  ? dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString()
                                  : QString();
        principal->ArataFirmaSiLuna(firma, dm->NumeLuna[size_t(dm->LunaCurenta)] + u' ' + QString::number(dm->AnulCurent));
    }
}
