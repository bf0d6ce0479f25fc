#pragma once
// The hand-off files between the program and its two printers: the D100
// screen writes one payment document as `fv.txt` (payment slip, 12 lines) or
// `op.txt` (payment order, 17 lines) in the working folder and starts the
// printer, which reads it back from its current folder. Both sides use this
// unit for the lines, which needs nothing but the core layer, so the
// printers carry no data module; the program writes the file through the
// writer of the files for other programs (ScrieFisierPredare,
// shell/TiparirePlati.h).
//
// The files are Windows-1250 text, every line ended by CR LF.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>

inline const QString NumeFisierFoaie = QStringLiteral("fv.txt");
inline const QString NumeFisierOrdin = QStringLiteral("op.txt");
constexpr int LiniiFoaie = 12;
constexpr int LiniiOrdin = 17;

// The company's row (`scheme_salarii`) as the hand-off files print it. Texts
// as stored; `denumireCompleta` is the name with its legal-form words, as
// the statements print it.
struct FirmaPredare {
    QString numefirma;
    QString denumireCompleta;
    QString cui;
    QString localitate, strada, nr, bloc, scara, apartament, judet;
    int sector = 0;
    QString b1, f1, c1;  // first bank, its branch, the company's account
    bool lichidareInLuna = true;
};

// One payment document (`opeuri` row). `sumaInLitere` is the amount in words
// that the caller wrote for `suma`.
struct DocumentPlata {
    QString numar;
    Currency suma;
    QString sumaInLitere;
    QString beneficiar, iban, bic, banca, explicatie;
    int zi = 0, luna = 0, an = 0;
};

// Line 6 of both files: "loc,str. s,nr n" with the block, staircase and flat
// when given, then the sector or the county.
QString AdresaFirma(const FirmaPredare& firma);

// The amount as both files print it: two decimals when it has a fraction of
// a leu, else the whole number.
QString SumaPredare(Currency suma);

// The lines of `fv.txt` and of `op.txt`. A line break inside a stored text
// becomes a blank: a value never spills into the next line.
QStringList LiniiFoaieVarsamant(const DocumentPlata& document, const FirmaPredare& firma);
QStringList LiniiOrdinPlata(const DocumentPlata& document, const FirmaPredare& firma);

// A hand-off file as a printer reads it.
struct CitirePredare {
    enum Stare { Citit, Lipsa, Necitibil, LinieLunga };
    Stare stare = Citit;
    // The first `numarLinii` lines decoded, line ends dropped (CR LF or LF,
    // nothing else); a line missing at the end of the file is empty. Control
    // characters and bytes Windows-1250 leaves undefined are kept as read
    // (the latter as U+FFFD).
    QStringList linii;
    int linieLunga = 0;  // LinieLunga: the line's number (1-based)
    QString motiv;       // Necitibil: the system's reason
};

// A line longer than this is no value of a payment document: the file is
// refused rather than printed over the page.
constexpr qsizetype LungimeMaximaLinie = 4096;

// Reads the first `numarLinii` lines of the file, whatever its length
// beyond them, and a line of any length up to LungimeMaximaLinie.
CitirePredare CitesteFisierPredare(const QString& cale, int numarLinii);
