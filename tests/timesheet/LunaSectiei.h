#pragma once
// The month screens' starting point in tests: the shared datasets read
// again after rows were written directly, the parameters row on October
// 2012 and the month rows of one section open in qSalarizare, as the
// section picker leaves them.
#include "shell/udm.h"

#include <initializer_list>

inline void DeschideLunaSectiei(int sectie, std::initializer_list<TDataSet*> tabele)
{
    for (TDataSet* t : tabele) {
        if (t->Active())
            t->Refresh();
        else
            t->Open();
    }
    dm->tParametrii->Locate(QStringLiteral("luna;anul"), {10, 2012});
    dm->qSalarizare->Close();
    dm->qSalarizare->ParamByName(QStringLiteral("idsectie")).SetValue(sectie);
    dm->qSalarizare->Open();
}
