#include "monthchange/FerestreLuna.h"

#include "monthchange/uDescluna.h"
#include "shell/Ecrane.h"

void CreeazaFerestreleLunii()
{
    if (!fDescluna)
        new TfDescluna(nullptr);
}
