#pragma once
// The hand-off of one payment document to its printer: the D100 screen's
// "Listare ordin de plata" and "Listare foaie de varsamant". The document is
// written as `op.txt` or `fv.txt` in the working folder and the printer
// program beside this program is started there, and waited for.
#include "shell/predare/FisierePredare.h"

#include <QString>
#include <QStringList>

inline const QString ProgramTiparireFoaie = QStringLiteral("vanelop");
inline const QString ProgramTiparireOrdin = QStringLiteral("brontiel");

enum class RezultatTiparire {
    Tiparit,      // the printer showed the document
    FaraFisier,   // the hand-off file could not be written; nothing started
    FaraProgram,  // no printer program beside this one
    Esuat,        // the printer ended with an error of its own
};

// Writes the lines of a hand-off file through the text writer of the files
// for other programs (Windows-1250, CR LF, a temporary file renamed into
// place): each line a value the printer reads, so a line break, a tab, a
// control character, a character Windows-1250 lacks or more than the
// printer reads writes nothing. False, with the reason, when it cannot.
bool ScrieFisierPredare(const QString& cale, const QStringList& linii, QString* eroare = nullptr);

// Writes the lines as `fisier` in the current folder and starts `program`
// (by its path in the program's folder, never the current folder's) with
// the current folder as its own and the single argument "1" for one copy,
// "0" for two; waits until it ends. Every outcome but Tiparit is told to the
// clerk; the hand-off file stays written whatever the printer does.
RezultatTiparire PredaLaTiparire(const QString& program, const QString& fisier, const QStringList& linii,
                                 bool unSingurExemplar);

// The payment slip through `fv.txt` and vanelop; the payment order through
// `op.txt` and brontiel. A value that does not fit its line (a line end, a
// control character, a character Windows-1250 lacks, longer than the
// printer reads) writes nothing and starts nothing: the clerk is told the
// document or the company and the field (FaraFisier).
RezultatTiparire TiparesteFoaieVarsamant(const DocumentPlata& document, const FirmaPredare& firma, bool unSingurExemplar);
RezultatTiparire TiparesteOrdinPlata(const DocumentPlata& document, const FirmaPredare& firma, bool unSingurExemplar);
