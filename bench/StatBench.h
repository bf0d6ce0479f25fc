#pragma once
// The payroll sheet of the benches: a company of `angajati` employees in one
// section (two months, three allowance and two deduction lines each), bound
// as the program binds it, with the sheet made and its rows' query set on
// the section.
#include "bench/GeneratorFirma.h"
#include "payroll/uqrStatLichidare.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/Legare.h"
#include "shell/udm.h"
#include "shell/uextra_dm.h"

#include <QString>

// False, with the reason on stderr, when the company cannot be chosen.
// With `genereaza` false the database made by an earlier run is chosen as
// it stands.
inline bool DeschideStatulBench(const char* baza, int angajati, const QString& folder, bool genereaza = true)
{
    MarimeFirma m;
    m.angajati = angajati;
    m.luni = 2;
    m.sectii = 1;
    m.sporuriPeLuna = 3;
    m.retineriPeLuna = 2;
    if (genereaza)
        PregatesteBazaBench(baza, m,
                            Cote2012Bench() + QStringLiteral(
                                    "update parametri set tipsalarizare = 0;"
                                    "update sporuri set modcalcul = 0, permanent = id <= 6;"
                                    "update retineri set dinavans = false;"));
    DeschideModululDate(baza, folder);
    dm->tMonitor->Open();
    dm->tMonitor->First();
    if (!AlegeFirma()) {
        std::fprintf(stderr, "no company\n");
        return false;
    }
    dm->tParametrii->Locate(QStringLiteral("luna;anul"), {dm->LunaCurenta, dm->AnulCurent});
    dm->tSectii->First();
    new TqrStatLichidare(nullptr);
    TZQuery* q = extra_dm->qCalcul;
    q->ParamByName(QStringLiteral("idsectie")).SetAsInteger(dm->tSectii->FieldByName(QStringLiteral("id")).AsInteger());
    q->ParamByName(QStringLiteral("ordonare")).SetAsInteger(0);
    return true;
}
