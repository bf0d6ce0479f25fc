#pragma once
// The rebuild of the company's personnel from a fiscal-sheet dBase file:
// one employee per record of kind 1 or 2, the twelve month rows of the open
// year, the leave-base window and the co-insured persons; the counties and
// localities of the addresses enter their catalogues. The whole file is read
// and checked first; then the wipe and the rebuild run in one transaction.
#include "takeover/LucruPreluare.h"

#include <QString>
#include <array>

class QWidget;

namespace takeover {

// "Preluare din FF". `alege` is the window's file chooser.
void PreluareDinFF(QWidget* fereastra, const lucru::AlegereFisier& alege);

// The setting of the folder the chooser starts in (default: the home folder).
inline const char* const CheieDosarFF = "DosarPreluareFF";

// The name as the file writes it: the surname up to and with the first
// blank; the given names from that blank on.
struct NumeFF {
    QString nume, prenume;
};
NumeFF ImparteDenumire(const QString& denumire);

// The eight parts of an address cut at "jud.", "loc.", "str.", "nr.",
// "bl.", "sc.", "et.", "ap.": each starts four characters after its marker
// and runs to the next comma (to the end when none follows); an absent
// marker gives an empty part.
std::array<QString, 8> ImparteAdresa(const QString& adresa);

// A number of the file as whole lei, a half going to the even neighbour;
// false when the text is not a number.
bool IntregPar(const QString& text, qint64& valoare);

}  // namespace takeover
