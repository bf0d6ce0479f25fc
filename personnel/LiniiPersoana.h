#pragma once
// What the screens of a person's month lines share: the list of the
// section's people (the month rows of qSalarizare), and the add, modify and
// delete of a line through its whole-table dataset. A line is changed or
// deleted by its own id, the one the person's list shows, never by a key
// that a twin could share.
#include "shell/dialogs/ControaleDialog.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>

class QuenorGrid;
class QWidget;
class TComponent;
class TDBGrid;
class TForm;
class TZQuery;
class TZTable;

namespace personnel {

// nume, prenume and cnp of the month rows of dm's qSalarizare, its keys
// to `taste`.
QuenorGrid* ListaSalariati(QWidget* fereastra, TComponent* owner, TTastaApasata taste);

// The keys of that list: Esc closes the window, Enter on a person runs
// `editeaza`.
void TasteListaSalariati(TForm& fereastra, int& key, const std::function<void()>& editeaza);

// The lines of one kind of a person: the whole-table dataset, the person's
// list (a query whose `id` is the line's id), the dialog that edits the
// current row of the table and saves or drops it (true: saved), and the
// reopening of the list.
struct LiniiPersoana {
    TZTable* tabel;
    TZQuery* lista;
    std::function<bool(bool linieNoua)> editeaza;
    std::function<void()> redeschide;

    bool AreLinii() const;
    // Appends a line with the person, the current month and `valori`,
    // edits it, reads the table again and reopens the list on the line.
    void Adauga(int idpers, std::initializer_list<std::pair<const char*, QVariant>> valori = {}) const;
    // Edits the line of the list's current row.
    void Modifica() const;
    // Asks `intrebare` ("ATENTIE!", OK/Cancel) and deletes the line of the
    // list's current row.
    void Sterge(const QString& intrebare) const;

private:
    int idCurent() const;
    bool gaseste(int id) const;
    void reciteste(int idLinie) const;
};

}  // namespace personnel
