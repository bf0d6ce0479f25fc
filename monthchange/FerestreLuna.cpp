#include "monthchange/FerestreLuna.h"

#include "monthchange/uDescluna.h"
#include "monthchange/uLiveUpdate.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleLunii()
{
    if (!fDescluna)
        new TfDescluna(nullptr);
    if (!fLiveUpdate)
        new TfLiveUpdate(nullptr);
}
