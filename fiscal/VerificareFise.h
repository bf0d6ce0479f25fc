#pragma once
// The checks of the year's fiscal data before the sheets are filed: the
// check table verif (sums in months without employment, a missing or
// unknown type of income, negative amounts), the employees whose personal
// code is invalid, and the tax of the filed employees month by month.
#include "fiscal/FiseFiscale.h"
#include "shell/RaportTabel.h"

class TZConnection;
class TDataSet;

namespace fiscal {

// The check table verif for the time of a run.
class VerifTemporar : public TabelTemporar {
public:
    explicit VerifTemporar(TZConnection& db);
};

// Fills verif with the three checks of `anul`, in their order (id numbers
// the rows); the number of rows.
int UmpleVerif(TZConnection& db, const QString& prefix, int anul);

// The statements the reports read; the tax list takes the year and the
// last month as the parameters :anul and :luna.
QString SqlVerif();
QString SqlCnpEronate(const QString& prefix);
QString SqlListaImpozit(const QString& prefix, bool peSectii);

}  // namespace fiscal

class TqrVerificareFise : public RaportTabel {
public:
    TqrVerificareFise();
    ~TqrVerificareFise() override;
};
class TqrCnp_eronat : public RaportTabel {
public:
    TqrCnp_eronat();
    ~TqrCnp_eronat() override;
};
class TqrListaImpozit : public RaportTabel {
public:
    TqrListaImpozit();
    ~TqrListaImpozit() override;
    TQRGroup* GrupaSectie;
};

extern TqrVerificareFise* qrVerificareFise;
extern TqrCnp_eronat* qrCnp_eronat;
extern TqrListaImpozit* qrListaImpozit;
