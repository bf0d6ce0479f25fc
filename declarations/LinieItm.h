#pragma once
// The labour-inspectorate record: one line of 47 comma-separated fields per
// company and month (texts between double quotes, numbers bare), its
// validation field by field, and the file "IM<year><month>.txt" that
// collects the lines of several companies for one month.
#include "platform/core/Currency.h"

#include <QString>
#include <QStringList>

namespace declarations {

// What the record says, in the order of its fields; fields 26, 27 and 31 to
// 47 are always written empty or 0 (the company is not in bankruptcy).
struct DateItm {
    int luna = 1;
    int anul = 2000;
    QString cui;  // trimmed
    int prefix = 0;
    QString denumire;
    int sufix = 0;
    QString codJudet;
    QString localitate;
    qint64 sector = 0;
    QString strada, nr, bloc, scara, apartament, codpostal, telefon, email, banca, cont;
    bool rectificativa = false;
    // The month's commission rate is other than 0.75 %.
    bool com25 = false;
    qint64 nrsalariati = 0, fondlunsal = 0, comdat = 0, comac = 0;
    // The signatory; one blank each when there is none. A named one's
    // names are required (RegulaSemnatar).
    bool cuSemnatar = false;
    QString nrep = QStringLiteral(" "), prep = QStringLiteral(" "), frep = QStringLiteral(" ");
};

// The commission owed on the month's salary fund at the rate (a percent):
// rounded to whole lei (a half up), and 1 leu when a fund that is not 0
// gives 0 at a rate that is not 0.
qint64 ComisionItm(qint64 fond, Currency rata);

// The record as one line, without a line end.
QString LinieItm(const DateItm& d);

// Raises ValoriRefuzate naming every field, as the validator names it, that
// would break the record or be misread: a code that is not digits, a text
// with a comma, a double quote, a line end, a tab or another control
// character, or a character Windows-1250 lacks.
void VerificaValoriItm(const DateItm& d);

// The fields the last validation accepted, 47 texts (the quotes of the text
// fields removed); a validation starts from an empty store, so what it
// refuses leaves nothing of an earlier record behind.
extern QStringList CampuriItm;

// Reads the record back field by field: false at the first field refused,
// after its message (a fault of the line's structure: "Structura fisier
// incorecta").
bool ValideazaLinieItm(const QString& linie);
// Every character a digit or "-" (the empty text too).
bool DoarCifreSauMinus(const QString& text);
// A whole number from 0 to 47 other than 42 to 46.
bool CodJudetValid(const QString& text);
// The check digit of a company's tax code (up to 9 characters, "0" put in
// front to 10) or of a personal numeric code (13); false for other lengths.
// Raises EConvertError for a character that is not a digit.
bool CodFiscalItmValid(const QString& cod);

// "IM" + four-digit year + two-digit month + ".txt".
QString NumeFisierItm(int anul, int luna);
// The place of the company's line of the month among the file's lines: the
// first with the same month, year and tax code; -1 when there is none.
qsizetype LoculFirmei(const QStringList& linii, int luna, int anul, const QString& cui);
// The file's lines with the company's line of the month put in place of the
// first one with the same month, year and tax code, or added at the end.
QStringList InlocuiesteSauAdauga(const QStringList& linii, const QString& linie, int luna, int anul,
                                 const QString& cui);
// Writes the record into its month's file in the folder (Windows-1250, CR LF
// after every line), keeping the other companies' lines as their bytes
// stand, in their places (what they hold is theirs: a tab, a DOS
// end-of-file mark at the file's end, which stays its end); the file is
// replaced whole or not at all. Throws Exception when it cannot be read or
// written.
void ScrieFisierItm(const QString& folder, const QString& linie, int luna, int anul, const QString& cui);

}  // namespace declarations
