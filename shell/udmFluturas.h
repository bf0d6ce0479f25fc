#pragma once
// The data module of the pre-printed payslips: the company, the section and
// the payroll rows a payslip prints. One instance, dmFluturas, bound to the
// chosen company after dm and extra_dm.
#include "platform/core/Component.h"
#include "platform/db/ZReadOnlyQuery.h"

class TFacturieru;

// A read-only query whose ":name"s are parameters, as the payslip callers
// set them; the binding still sees a read-only query.
class TZReadOnlyQueryCuParametri : public TZReadOnlyQuery {
public:
    explicit TZReadOnlyQueryCuParametri(TComponent* owner = nullptr, const QString& name = QString());

protected:
    bool ParsesParams() const override { return true; }
};

class TdmFluturas : public TComponent {
public:
    explicit TdmFluturas(TComponent* owner = nullptr);
    ~TdmFluturas() override;

    TZReadOnlyQuery *NumeFirma, *Sectii, *qCalcul;
    // The printer of the pre-printed payslip, over this module's queries;
    // its layout is fluturas.xml of the program's data folder.
    TFacturieru* fluturas;
};

extern TdmFluturas* dmFluturas;
