/*
 * Creates the dialogs and reports of this group without an owner and deletes them on request. The
 * pointers returned by new are not kept here, so deletion goes through the global pointers,
 * dialogs first and reports after them.
 */
#include "payroll/FerestreCentralizatoare.h"

#include "payroll/uIntrebare.h"
#include "payroll/uSelPunctLucru.h"
#include "payroll/uSelRetineri.h"
#include "payroll/uqrBorderouRetineri.h"
#include "payroll/uqrCentralizatorLichidare.h"
#include "payroll/uqrDetaliiSporuri.h"
#include "payroll/uqrFlutFeltrana.h"
#include "payroll/uqrFlutNorvila.h"
#include "payroll/uqrFluturasLichidare.h"

#include <initializer_list>

void CreeazaFerestreleCentralizatoare()
{
    new TfIntrebare(nullptr);
    new TfSelRetineri(nullptr);
    new TfSelPunctLucru(nullptr);
    new TqrCentralizatorLichidare(nullptr);
    new TqrDetaliiSporuri(nullptr);
    new TqrBorderouRetineri(nullptr);
    new TqrFluturasLichidare(nullptr);
    new TqrFlutNorvila(nullptr);
    new TqrFlutFeltrana(nullptr);
}

void DistrugeFerestreleCentralizatoare()
{
    // The list copies the pointers before the first delete, and a null one is harmless. The common
    // TComponent type lets one loop delete different classes.
    for (TComponent* c : std::initializer_list<TComponent*>{fIntrebare, fSelRetineri, fSelPunctLucru})
        delete c;
    for (TComponent* c : std::initializer_list<TComponent*>{qrCentralizatorLichidare, qrDetaliiSporuri,
                                                            qrBorderouRetineri, qrFluturasLichidare, qrFlutNorvila,
                                                            qrFlutFeltrana})
        delete c;
}
