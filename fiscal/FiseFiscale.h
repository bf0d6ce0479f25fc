#pragma once
// The yearly fiscal sheets of the open company without a window: the
// completion of the gross income and the clearing of the months outside
// employment (current year only, each in one transaction), the fiscal
// records (table dec210, one row per employee) and the year file for the
// tax authority, refilled into ff and written from it.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/ZConnection.h"
#include "rules/FisiereIesire.h"

#include <array>
#include <optional>
#include <vector>

class TZTable;

namespace fiscal {

constexpr int kLuni = 12;
constexpr int kSloturi = 8;  // dependants a sheet has room for
// The five amounts of a month, in the order of the sheet's columns.
constexpr int kSume = 5;
extern const char* const kNumeSume[kSume];  // "vbrut", "dedu", "altded", "venit", "impozit"

// A cell of a result as text, empty when NULL.
QString TextCelula(const TPgResult& r, int rand, int col);

// The signatory of the declarations (responsabili, declaration 1): his
// name and function, empty when there is none.
struct Semnatar {
    QString nume, functia;
};
Semnatar SemnatarDeclaratii(TZConnection& db, const QString& prefix);

// One employee's fiscal record, as dec210 holds it.
struct RandDec210 {
    int idpers = 0;
    // Surname and first name, for the clerk's messages and the sheet: the
    // person's one spelling, whichever of his sheets it is
    // (PersoaneAsamblate).
    QString persoana;
    int tip = 2;       // 1 main job here, 2 otherwise
    QString cod;       // personal numeric code
    QString denumire, adresa;
    std::array<std::optional<QString>, 7> tv;  // set only without main job
    QDate data_angaj, data_incet;
    std::array<QString, kSloturi> cnp;
    std::array<QString, kSloturi> numeCoasigurat;  // each dependant's names, as typed (not in dec210)
    std::array<std::array<bool, kLuni>, kSloturi> L{};
    // [amount][month 0..11]; [amount][12] the year's total.
    std::array<std::array<std::optional<qint64>, kLuni + 1>, kSume> suma{};
    bool areFunctieDeBaza = false;
    int coasigurati = 0;  // dependants found (more than eight: the first eight listed)
};

// The records of the employees whose sheet is filed (`sedepuneff`), by
// name; only those of `doar` when given. A sheet that cannot be made (a
// personal code the files refuse, a name or first name missing, a type of
// income beyond the seven boxes) is left out and its person named in
// `refuzati` as the one rule words it ("POP ION - campul cod: lipseste",
// "CNP ... - campul nume: lipseste").
struct Fise {
    std::vector<RandDec210> randuri;
    QStringList refuzati;
    QStringList preaMultiCoasigurati;  // more than eight dependants
};
Fise CitesteFise(TZConnection& db, const QString& prefix, int anul, const std::optional<QList<int>>& doar = {});

// The column names of dec210 in their order (185, "id" first).
QStringList ColoaneDec210();
// Drops and creates the temporary table dec210 empty.
void CreeazaDec210(TZConnection& db);
void StergeDec210(TZConnection& db);
void AdaugaInDec210(TZConnection& db, const RandDec210& r);

// A temporary table of the connection (dec210, verif, fisafiscala), made
// empty, one left by an earlier run dropped first, and dropped again on
// leaving whatever way the run ends, so that a failed run never blocks the
// next.
class TabelTemporar {
public:
    TabelTemporar(TZConnection& db, const QString& nume, const QString& coloane);
    ~TabelTemporar();
    TabelTemporar(const TabelTemporar&) = delete;
    TabelTemporar& operator=(const TabelTemporar&) = delete;

private:
    TZConnection& db_;
    QString nume_;
};
// The columns of dec210 with their types.
QString DefinitieDec210();
// dec210, made empty for the time of a run.
class Dec210Temporar : public TabelTemporar {
public:
    explicit Dec210Temporar(TZConnection& db) : TabelTemporar(db, QStringLiteral("dec210"), DefinitieDec210()) {}
};

// ---- the two actions of the hub ------------------------------------------------

// Empty numbers of the pay rows of `anul` (and of the employee cards) to
// zero, then tb = salbrut + stimulente + venitaltaunitate - suma_cml in the
// rows of `anul`. One transaction.
void CompletareVenitBrut(TZConnection& db, const QString& prefix, int anul);
// The six fiscal columns to zero in the months of `anul` outside each
// employee's employment, and other deductions to zero in the rows of `anul`
// of those without their main job here. One transaction.
void EliminareInAfaraIntervalului(TZConnection& db, const QString& prefix, int anul);

// ---- the year file ----------------------------------------------------------------

struct Firma {
    QString cui, numefirma, adresa;
};
// The company's address as the header row writes it.
QString AdresaFirmei(const QString& judet, const QString& localitate, const QString& strada, const QString& nr,
                     const QString& bloc, const QString& scara, const QString& etaj, const QString& apartament,
                     const QString& codpostal, const QString& telefon, const QString& email);

struct AnFiscal {
    // The year file: its lines, each field with its kind, for the text
    // writer.
    FisierText fisier;
    QStringList preaMultiCoasigurati;
    QStringList cuSumeNegative;  // employees with a negative amount (written empty)
    int angajati = 0;
};
// Refills ff (one transaction) with the header and the records, and makes
// the lines of the year file from it. Every filed person's sheet and every
// value is checked against its field first (a personal code the files
// refuse, a name missing, one code under two names, the company's code
// digits, a dependant's personal code 13 digits, a name or an address
// between "#" without "#", a line end, a control character or a character
// Windows-1250 lacks): one that does not fit raises ValoriRefuzate naming
// the person (or the company) and the field, and ff is left as it was.
AnFiscal ReumpleFf(TZConnection& db, const QString& prefix, int anul, const Firma& firma);
// "210_<year>_<tax code>.txt"
QString NumeFisierAnual(int anul, const QString& cui);
// The bytes of the file: Windows-1250, each line followed by LF CR LF.
QByteArray ContinutFisierAnual(const AnFiscal& an);
// Writes the file into the folder through the text writer.
void ScrieFisierAnual(const QString& folder, const AnFiscal& an);

}  // namespace fiscal
