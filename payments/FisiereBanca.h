#pragma once
// The bank's payment file of the month's card amounts, in the format the
// bank's software reads, as the table of formats lays it out
// (rules/FormateBanca.h): text formats (Windows-1250, every line ended by
// CR LF) and dBase formats whose layouts are built here. Every value is
// checked against its field before anything is written (a name that holds
// a line break would otherwise add a payment line of its own); a file is
// written whole under a temporary name and renamed into place, so an
// earlier file is replaced only by a complete one. Accounts and codes are
// written without blanks at their ends.
#include "platform/core/Currency.h"
#include "platform/files/DbfTable.h"
#include "rules/FisiereIesire.h"
#include "rules/FormateBanca.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace payments {

// One person of the transfer list, in the list's order.
struct RandBanca {
    QString nume, cnp, marca, cont, nr_cont, conventie;
    int idsectie = 0;
    Currency suma;
    int idcard = 0;  // the card (personal or agreement) the row pays
};

// The bank and the choices of the report screen.
struct ContextBanca {
    int tip_raportare = 0;
    QString cont_banca, codois;
    Currency comision;  // percent
    bool cuComision = false;
    QString TextPlata;
    QString numeLuna;  // of the open month
    int luna = 0, anul = 0;
    QDate dataAlimentarii;
    QString cui;
    // The company's own account (c1): the BCR card file's company line pays
    // from it.
    QString contFirma;
    int ziuaLichidarii = 0;
};

using ::FelFisier;
// The kind of file of a format; none for a code without one.
FelFisier FelFisierBanca(int tipRaportare);

// The file's name in the chosen folder ("carduri.txt", "fcard.dbf" ...);
// the BRD dBase file takes the collecting account's name, reduced to the
// characters a file name may safely hold.
QString NumeFisierBanca(const ContextBanca& c);
// Letters, digits, '-' and '_' kept, anything else '_'; empty when nothing
// usable is left.
QString NumeFisierSigur(const QString& text);

// A row's amount in whole lei: the list's amount rounded (a half to the
// even neighbour), plus the bank's commission rounded half up when the
// employer bears it.
int64_t SumaRand(const RandBanca& r, const ContextBanca& c);
// The BRD text amount: lei and bani, the commission rounded half up to bani.
Currency SumaRandBani(const RandBanca& r, const ContextBanca& c);

// A format that writes no name lists its rows by what it writes of each
// person: the values of its fields in their order (campuri), each as the
// file writes it, then by card. True when it did so; false for a format
// that writes the name, whose rows the caller lists by the name as the
// file writes it. So a name the file does not hold moves none of its rows.
bool OrdoneazaDupaCeScrie(int tipRaportare, std::vector<RandBanca>& randuri);

// The lines of a text format (its header, one per row, its closing line),
// each value a field of the text writer with its kind.
std::vector<LinieText> LiniiFisierText(const ContextBanca& c, const std::vector<RandBanca>& randuri);

// The field layout of a dBase format.
std::vector<TDbfFieldDef> StructuraDbf(int tipRaportare);

// Raises ValoriRefuzate naming every value, by person and field, that the
// format cannot take: in a name a line break, a tab, a NUL or another
// control character, the format's separator, a quote, a character that
// Windows-1250 lacks, more than 80 characters; an account or a code that
// is not letters and digits, or too long (an account up to 34), a missing
// account; a personal code that is not 13 digits at most. The BCR card
// file needs the company's own account; the BRD dBase file, named after
// the bank's account, a name of letters and digits. An amount below zero
// (BCR's file alone writes it, as a debit line) or wider than its field.
void VerificaValoriBanca(const ContextBanca& c, const std::vector<RandBanca>& randuri);

// Writes the text format into `folder` and its copy into `folder`/rez, from
// one content, as one set: both are replaced or neither. Raises when the
// values do not fit (VerificaValoriBanca) or either cannot be written.
void ScrieFisierText(const QString& folder, const ContextBanca& c, const std::vector<RandBanca>& randuri);

// Writes the dBase format into `folder`, after the same check of the
// values; `totalBcr` is the BCR total record's amount (the sum of the
// amounts as the total query gives it).
void ScrieFisierDbf(const QString& folder, const ContextBanca& c, const std::vector<RandBanca>& randuri,
                    int64_t totalBcr);

}  // namespace payments
