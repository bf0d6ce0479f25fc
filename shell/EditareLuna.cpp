/*
 * Starts, saves or cancels the edit of the current qSalarizare row, with the query's own state as
 * the only link between the three calls.
 */
#include "shell/EditareLuna.h"

#include "shell/Ecrane.h"
#include "shell/udm.h"

bool IncepeRandLuna()
{
    TZQuery* q = dm->qSalarizare;
    if (EsteAfisata(fMeniuPersonal) && q->Active() && !q->IsEmpty()) {
        if (q->State() != dsEdit)
            q->Edit();
        return true;
    }
    if (q->Active())
        q->First();
    return false;
}

void SalveazaRandLuna(const std::function<void()>& dupaSalvare)
{
    TZQuery* q = dm->qSalarizare;
    if (q->State() == dsEdit || q->State() == dsInsert)
        q->Post();
    // Read before the callback and the reopening, because closing the query loses the current row.
    const int id = q->FieldByName(QStringLiteral("idpers")).AsInteger();
    if (dupaSalvare)
        dupaSalvare();
    q->Close();
    q->Open();
    q->Locate(QStringLiteral("idpers"), {id});
}

void RenuntaRandLuna()
{
    TZQuery* q = dm->qSalarizare;
    if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
        q->Cancel();
}
