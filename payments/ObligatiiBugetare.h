#pragma once
// The month's obligations to the state budget (d100) and to the social
// insurance budget and special funds (d102): their fixed starting lists,
// the declaration files written from them (the "100_MMYY_..." and
// "102_MMYY_..." files for the tax authority and decl100.txt for the form
// printer), the treasury accounts of the payment orders and the amount in
// words that the printed orders and slips carry.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace payments {

// Which obligations: D102 is 0 and D100 is 1 as the window's buttons pass
// them; the reductions form (obligation 960) is 2.
enum FelDeclaratie { DeclaratieD102 = 0, DeclaratieD100 = 1, DeclaratieDiminuari = 2 };

struct ObligatieFixa {
    const char* rand;
    const char* cod;  // ten characters of budget account, "-", the obligation code
    const char* denumire;
};

// The starting lists of "Initializare": 30 rows of D100, 28 of D102.
const std::vector<ObligatieFixa>& ListaInitiala(FelDeclaratie fel);

// Empties the table and fills it with the starting list, every amount 0,
// in one transaction: the table is rebuilt whole or left as it was.
void InitializeazaObligatii(FelDeclaratie fel);

// One row of d100 or d102 as the files read it (whole lei).
struct RandObligatie {
    QString rand, cod, denumire;
    bool valNul = false;
    int64_t datorata = 0, deductibila = 0, plata = 0, recuperat = 0;
};

// The rows of the table in its order (row number, then key).
std::vector<RandObligatie> CitesteObligatii(FelDeclaratie fel);

// Characters 12 to 14 of the code (obligation) and 1 to 10 (budget account).
QString CodObligatie(const QString& cod);
QString ContBugetar(const QString& cod);

// The 21-character identification code of an obligation in a month: "10",
// the obligation, "01", MM, YY, "25", the next month's MM and YY, then the
// four-character suffix ("1000" D100, "2000" D102, "0000" reductions).
QString CodIdentificare(const QString& obligatie, int luna, int an, const QString& sufix);
// The digit sum of the code modulo 100; raises EConvertError when the code
// holds anything but decimal digits.
int NumarControl(const QString& cod);
// The code followed by its control number (one or two digits).
QString CuNumarControl(const QString& cod);

// What a declaration needs beside its rows.
struct DateDeclaratie {
    QString cui;  // as stored; trimmed where printed
    int luna = 0, an = 0;
    int64_t totalDiminuari = 0;
};

// D100 amounts of a row: the minimum tax when it is above the amount due,
// and the amount to pay (the one typed or, when none, the larger of due and
// minimum).
int64_t MinimD100(const RandObligatie& r);
int64_t PlataD100(const RandObligatie& r);

// The lines of the declaration file (blanks removed from each) and its
// name: "100_MMYY_" or "102_MMYY_", "F" for a 13-character personal code
// or "J", the fiscal code. The name keeps only letters and digits of the
// fiscal code, so no typed character can reach a folder or another file.
// Raises ValoriRefuzate, naming the company or the obligation and the field,
// when the fiscal code (blanks aside) is not letters and digits or an
// obligation's code not three digits: either would add a field or a line.
QStringList LiniiDeclaratie(FelDeclaratie fel, const std::vector<RandObligatie>& randuri, const DateDeclaratie& d);
QString NumeFisierDeclaratie(FelDeclaratie fel, const DateDeclaratie& d);

// The company as decl100.txt's head prints it.
struct AntetDeclaratie {
    QString denumireCompleta;
    bool neplatitorTva = false;
    int sector = 0;
    QString judet, localitate, strada, nr, bloc, scara, apartament, codpostal, telefon, email, b1, c1;
    // The signing person; both empty when none is named. A named one's
    // name is required (RegulaSemnatar).
    bool cuSemnatar = false;
    QString semnatar, functie;
};

// The lines of decl100.txt: the 18 head lines, seven per declared
// obligation, the 9 tail lines. The printer reads one value a line: a value
// with a line end, a control character, a character Windows-1250 lacks or
// longer than the printer's line raises ValoriRefuzate naming the company,
// the signatory or the obligation and the field.
QStringList LiniiDecl100(FelDeclaratie fel, const std::vector<RandObligatie>& randuri, const DateDeclaratie& d,
                         const AntetDeclaratie& a);

// The treasury account of a payment document: "RO", the check digits,
// "TREZ", the treasury code in three digits, the ten-character budget
// account, "XXX".
inline const QString ContBugetStat = QStringLiteral("20470101XX");
inline const QString ContBugetAsigurari = QStringLiteral("5502XXXXXX");
QString IbanTrezorerie(int codTrezorerie, const QString& contBugetar);

// The treasury the two generated orders are paid to.
struct Trezorerie {
    int cod = 0;
    QString denumire;
};

// The month's two treasury orders, to the state budget (the D100 amounts to
// pay) and to the social insurance budget (D102), each only when it has
// something to pay, numbered after `ultim`, both in one transaction. Two
// workstations generating at once take turns: the numbers continue after the
// highest the month's orders hold when the generation starts, even when
// `ultim` (read before) is lower. Returns the last number given.
int GenereazaOrdineTrezorerie(int ultim, int zi, const Trezorerie& trezorerie);

// One group of three characters (hundreds, tens, units; a blank counts as
// 0) in words; gender 1 for units, 2 for thousands, 3 for millions.
QString GrupInLitere(const QString& grup, int gen);
// The amount in Romanian words as the printed documents carry it; whole
// bani, any fraction of a ban dropped; "zero lei", "minus ..." below zero
// (a document of such an amount is not printed).
QString SumaInLitere(Currency suma);

}  // namespace payments
