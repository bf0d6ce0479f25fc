#pragma once
// The takeover of a company from the folder of one of the two DOS payroll
// programs (KELBO, Melsin): every file is opened and checked first, then
// the company's personnel data is wiped and rebuilt (sections, houses,
// employees with their catalogues, month rows, earlier months' fiscal
// figures, leave bases, dependants, and for Melsin bonus types, card
// accounts, person bonuses and civil agreements), with the month's
// parameters, all in one transaction: a failure leaves the company as it was.
#include "takeover/DosRecordFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

class TZConnection;

namespace takeover {

enum class ProgramDos { Kelbo, Melsin };

// What stops a run; its text is the message for the clerk. Raised before
// anything changed, or after the transaction was rolled back.
class EroarePreluare : public std::runtime_error {
public:
    explicit EroarePreluare(const QString& mesaj) : std::runtime_error(mesaj.toStdString()) {}
    QString Mesaj() const { return QString::fromStdString(what()); }
};

// A dependant's employee found by name, given name and CNP without regard
// to letter case: the key both sides of that match are made into, by the
// program (never by the server, whose locale may not know the Romanian
// letters).
QString CheieAngajat(const QString& nume, const QString& prenume, const QString& cnp);
// The last line of the message of a run that changed nothing.
QString MesajNimicPreluat();
// Raises EroarePreluare naming the file when it does not hold whole
// records of `marime` bytes (cut short, or not the program's file).
void CereInregistrariIntregi(const DosRecordFile& f, int marime);

// The hire and leaving dates of the personnel: KELBO takes a text of
// exactly 10 characters whose year (characters 7-10) is not 0; Melsin a
// text of 10 characters once its blanks are trimmed, whose day (its first
// two) is not 0, the parts then read from the text as it stands. Anything
// else is an empty date; a part that is no number, or three that make no
// date, is an impossible one.
DataDos DataPersonalKelbo(const QString& text);
DataDos DataPersonalMelsin(const QString& text);
// A date that must only be 10 characters once trimmed (the civil
// agreements' hire date); an empty date otherwise.
DataDos DataConventie(const QString& text);
// A dependant's start: the text cut by position; an empty text is empty.
DataDos DataIntretinere(const QString& text);

// The bank of a Melsin card-account code: its name and payment-file format.
struct BancaDos {
    QString denumire;
    int tipRaportare = 0;
};
BancaDos BancaDupaCod(int cod);

// What a completed run reports.
struct SumarPreluare {
    int luna = 0, anul = 0;
    int angajati = 0, conventii = 0, intretinuti = 0, caseAsigurari = 0;
    // Employees left out (Nepreluati), dates left empty, bonus types left
    // out, agreements refused, dependants passed over: one line each.
    QStringList observatii;
};

class PreluareDos {
public:
    PreluareDos(ProgramDos program, const QString& dosar, bool sporuri);
    ~PreluareDos();

    // Opens every file the run reads and checks that each holds whole
    // records (the banks and the payday file their whole record, every
    // employee's insurance house a record of codcase.sat) and that the
    // header's month and year are plausible; raises EroarePreluare naming
    // the file otherwise, and when no employee would be taken over. The
    // messages of the optional files (banks, payday) that cannot be opened
    // are returned: their steps are skipped.
    QStringList Verifica();
    int Luna() const;
    int Anul() const;
    // The people the run takes (employees and civil agreements): the steps
    // of the progress.
    int Persoane() const;
    // After Verifica: each employee of personal.sat that the run would not
    // take over, with why (a section missing from sectie.sat, a record
    // missing from ff1.sat or xpersona.sat, a marca already taken), for the
    // clerk to agree to before anything is deleted.
    const QStringList& Nepreluati() const;

    // Wipes and rebuilds the company of `schema` (its scheme_salarii row
    // `idFirma`) in one transaction on `db`; `progres` gets the number of
    // personal.sat records done so far. Raises EroarePreluare (rolled
    // back) naming the file and record where the database refused a row.
    SumarPreluare Scrie(TZConnection& db, const QString& schema, int idFirma, const std::function<void(int)>& progres);

private:
    struct Date;
    std::unique_ptr<Date> d_;
};

}  // namespace takeover
