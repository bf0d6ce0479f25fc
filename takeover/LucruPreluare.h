#pragma once
// What the takeover window's buttons share: the "ATENTIE!" question, the
// current company's schema (checked) and its tables quoted, reads and writes
// with bound values, and the state of a run (the takeover flag held, the
// window's tiles disabled while the message loop runs).
#include "shell/PreluareInCurs.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class TZConnection;

namespace takeover::lucru {

// Asks under "ATENTIE!" with OK and Cancel; true only for OK.
bool Confirma(const QString& intrebare);
// The two questions before a rebuild that wipes the company's personnel:
// `intrebare`, then "Se vor sterge datele din schema curenta !!!".
bool ConfirmaReconstruirea(const QString& intrebare);
// A rebuild undone: why, and that the company's rows are as they were;
// when another workstation moved the company's month meanwhile, the
// workstation follows it (and says so).
void AnuntaNereusita(const std::exception& e);
// Tells under "ATENTIE!" with an OK button.
void Anunta(const QString& text);

// The current company's schema name; raises when it is not one of ours.
QString Schema();
// A schema name of another company, checked the same way ("" when bad).
QString SchemaVerificata(const QString& nume);
// "schema"."tabel" for the current company.
QString Tabel(const QString& tabel);
QString Ghilimele(const QString& identificator);

TZConnection& Db();

// The rows of a statement with $1..$n bound, each row as its columns'
// values by name (NULL as an invalid QVariant; numbers and texts as the
// server wrote them).
using Rand = std::vector<std::pair<QString, QVariant>>;
struct Rezultat {
    QStringList coloane;
    std::vector<std::vector<QVariant>> randuri;
    int Coloana(const QString& nume) const { return int(coloane.indexOf(nume)); }
    QVariant Valoare(size_t rand, const QString& coloana) const;
};
Rezultat Citeste(const QString& sql, const QVariantList& valori = {});
// The first column of the first row; nullopt when there is no row or it is NULL.
std::optional<QVariant> Scalar(const QString& sql, const QVariantList& valori = {});
// A statement with $1..$n bound; the rows it touched.
int Executa(const QString& sql, const QVariantList& valori = {});

// No run is going on and the user may replace the company's data (else
// he was told why).
bool PoatePorni();
// One run of a button: the takeover flag is set and the window's tiles
// (the parent widget) disabled for its length, so that a key pressed while
// the message loop runs starts nothing else.
class Rulare {
public:
    explicit Rulare(QWidget* fereastra);
    ~Rulare();
    Rulare(const Rulare&) = delete;
    Rulare& operator=(const Rulare&) = delete;
    // True while a run of these buttons is going on.
    static bool InDesfasurare();

private:
    PreluareInCurs flag_;
    QPointer<QWidget> fereastra_;
    bool activa_ = false;
};

// Inside a rebuild's transaction, before it deletes anything: the company
// for this run alone (its tables held once the writes of other
// workstations under way have ended, every later write refused once the
// rebuild is saved); raises EFirmaOcupata when another workstation keeps it,
// and refuses a company another workstation has moved to another month.
void IncepeReconstruirea();

// The company's automatic backup before a rebuild wipes its rows, where the
// special-operations hub offers one; false when the backup failed (the hub
// has said why) and the rebuild must not go on.
bool SalvareInainteDeStergere();

// The end of a rebuild: "Aplicatia trebuie repornita." and the program's
// end, through SfarsitProgram (tests put a recorder there).
void TerminaProgramul();
extern std::function<void()> SfarsitProgram;

// The window's file chooser: the file chosen starting from the one
// offered; empty when cancelled.
using AlegereFisier = std::function<QString(QWidget* parinte, const QString& propus)>;
// The open-file dialog with that filter ("*.dbf", "*.csv"), as the window's
// chooser when no test stands in for it.
AlegereFisier DialogDeschidere(const QString& filtru);

// Lets the window repaint (the progress) while a run goes on.
void ProceseazaMesaje();

}  // namespace takeover::lucru
