/*
 * Runs the add, modify and delete of a person's lines over two datasets: the list shows them, the
 * whole table is edited. Each operation takes the id from one, finds or creates the row in the
 * other, and ends in reciteste, which refreshes the table and reopens the list. The caller
 * supplies the dialog and the reopening as functions.
 */
#include "personnel/LiniiPersoana.h"

#include "components/uQuenorGrid.h"
#include "personnel/Campuri.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/udm.h"

namespace personnel {

QuenorGrid* ListaSalariati(QWidget* fereastra, TComponent* owner, TTastaApasata taste)
{
    QuenorGrid* lista = ListaAngajati(fereastra, owner, QStringLiteral("dbg"), std::move(taste));
    // Replaces the data source the shared list was built with, so the same columns show the month
    // rows.
    lista->SetDataSource(dm->sqSalarizare);
    return lista;
}

void TasteListaSalariati(TForm& fereastra, int& key, const std::function<void()>& editeaza)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        fereastra.Close();
    } else if (EsteEnter(key)) {
        key = 0;
        const TZQuery* q = dm->qSalarizare;
        if (q->Active() && !q->IsEmpty())
            editeaza();
    }
}

// Guards idCurent, which returns 0 for a closed or empty list; gaseste and reciteste treat 0 as no
// line.
bool LiniiPersoana::AreLinii() const { return lista->Active() && !lista->IsEmpty(); }

int LiniiPersoana::idCurent() const { return AreLinii() ? lista->FieldByName(QStringLiteral("id")).AsInteger() : 0; }

void LiniiPersoana::reciteste(int idLinie) const
{
    tabel->Refresh();
    redeschide();
    if (idLinie > 0)
        lista->Locate(QStringLiteral("id"), {idLinie});
}

void LiniiPersoana::Adauga(int idpers, std::initializer_list<std::pair<const char*, QVariant>> valori) const
{
    tabel->Append();
    tabel->FieldByName(QStringLiteral("idpers")).SetAsInteger(idpers);
    tabel->FieldByName(QStringLiteral("luna")).SetAsInteger(dm->LunaCurenta);
    tabel->FieldByName(QStringLiteral("anul")).SetAsInteger(dm->AnulCurent);
    for (const auto& [camp, valoare] : valori)
        tabel->FieldByName(QString::fromLatin1(camp)).SetValue(valoare);
    // The dialog must leave the table on the saved row, because its id is read here before the
    // refresh. A dropped line passes 0, so no row is sought.
    const bool salvat = editeaza(true);
    reciteste(salvat ? tabel->FieldByName(QStringLiteral("id")).AsInteger() : 0);
}

// The line in the editable table; a line another workstation added since
// the table was read is found after reading it again.
bool LiniiPersoana::gaseste(int id) const
{
    if (id <= 0)
        return false;
    // The rows already loaded are tried first, which spares a refresh in the usual case.
    if (tabel->Locate(QStringLiteral("id"), {id}))
        return true;
    tabel->Refresh();
    return tabel->Locate(QStringLiteral("id"), {id});
}

void LiniiPersoana::Modifica() const
{
    const int id = idCurent();
    if (gaseste(id)) {
        tabel->Edit();
        editeaza(false);
    }
    // Runs even when the line was not found, so one deleted elsewhere disappears from the list.
    reciteste(id);
}

void LiniiPersoana::Sterge(const QString& intrebare) const
{
    if (MessageBox(intrebare, QStringLiteral("ATENTIE!"), MB_OKCANCEL) == IDOK) {
        // Read after the answer, so the id is that of the row current at the moment of deletion.
        const int id = idCurent();
        if (gaseste(id))
            tabel->Delete();
    }
    // The list is reread after Cancel as well; 0 leaves it where reopening puts it.
    reciteste(0);
}

}  // namespace personnel
