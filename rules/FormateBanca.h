#pragma once
// The formats of the banks' payment files, one entry each: the code a bank
// of the catalogue stores (banci.tip_raportare) and the name the catalogue
// lists it by, the file's name and kind, the values it takes and the order
// in which a refusal names them, how it writes the amount, and the layout
// of its lines (a text file) or of its fields and records (a dBase file).
// The bank file writer (payments), the bank catalogue (settings) and the
// DOS takeover (takeover) all read this one table: a new format is a new
// entry, and its expected bytes in the tests.
#include "rules/FisiereIesire.h"

#include <QString>
#include <vector>

enum class FelFisier { Niciunul, Text, Dbf };

// How the amount of a line is written: whole lei, bani (lei × 100), or lei
// and bani with a point.
enum class SumaBanca { Lei, Bani, LeiSiBani };

// What a piece of a line, or a field of a record, holds.
enum class ValoareBanca {
    Literal,  // the format's own text
    // The person's, from the transfer list.
    Nume,
    Cnp,
    Marca,
    Cont,
    NrCont,
    Conventie,
    // The bank's and the company's.
    ContBanca,
    Codois,
    Cui,
    ContFirma,
    // What the program makes.
    Suma,        // the line's amount, as the format writes amounts
    Total,       // the sum of the rows' amounts, in lei
    Nr,          // the row's number, from 1
    NumarLinii,  // the lines before it: the header and the rows
    TextPlata,   // "Plata lichidare", "Plata avans", ...
    NumeLuna,    // of the open month
    Anul,        // the open year
    PlataLunii,  // the payment text, two blanks, the month's name, a blank, the year
    DataScurta,  // the funding date in the program's short form
    DataLunaZiAn,  // the funding date as month, day (two digits each) and year
    DataAlpha,   // the funding date as "15-MAR-2012" (the first of the open month without one)
    DataValutei,  // the funding date as year, month, day
    DataLichidarii,  // the settlement day of the open month
    Debit,       // "D" for an amount below zero, else "C"
};

// A piece of a text line, or the value of a dBase field: a literal, or a
// value laid out in its width.
struct BucataBanca {
    BucataBanca(const char* literal) : text(literal) {}
    BucataBanca(ValoareBanca valoare, Asezare asezare = {}) : valoare(valoare), asezare(asezare) {}

    ValoareBanca valoare = ValoareBanca::Literal;
    const char* text = "";
    Asezare asezare;
};

// A header or closing line: whose values it holds, as a refusal names them
// ("banca", "firma"), and its pieces.
struct LinieBanca {
    const char* cine = "";
    std::vector<BucataBanca> bucati = {};
};

// A field of a dBase format, with the value each person's record gives it.
struct CampDbfBanca {
    const char* nume;
    char tip;
    int latime;
    BucataBanca valoare;
};

// The value a field of the company's own record takes.
struct ValoareDbfBanca {
    const char* camp;
    BucataBanca valoare;
};

struct FormatBanca {
    int cod;
    const char* denumire;
    FelFisier fel = FelFisier::Niciunul;
    const char* fisier = "";
    // BRD's dBase file takes the collecting account's name (`fisier` when
    // there is none): the account is checked for the name, not written.
    bool numitDupaCont = false;
    // What ends a field of a text line (besides the quote every format keeps
    // out of a name); 0 for none.
    char separator = 0;
    SumaBanca suma = SumaBanca::Lei;
    // The person's values, then the bank's and the company's, that the
    // format writes, in the order a refusal names them.
    std::vector<ValoareBanca> campuri = {};
    std::vector<ValoareBanca> campuriBanca = {};
    // A text format: its header, each row's line, its closing line.
    LinieBanca antet = {};
    std::vector<BucataBanca> rand = {};
    LinieBanca final = {};
    // A dBase format: its fields; the company's own record before the
    // persons', when it has one.
    std::vector<CampDbfBanca> dbf = {};
    std::vector<ValoareDbfBanca> inregistrareFirma = {};
    // A line may pay an amount below zero (a debit line).
    bool debit = false;
    // The account without the control characters at its ends as well.
    bool contFaraMargini = false;
    // The transfer slip of the bank shows the account number column and
    // names the pay and the advance "Lichidare" and "Avans".
    bool borderouCuNrCont = false;
};

// Every format, in the order the bank catalogue lists them.
const std::vector<FormatBanca>& FormateBanca();
// The format of a code, or none.
const FormatBanca* FormatBancaDupaCod(int cod);
// The format the catalogue lists under this name, or none.
const FormatBanca* FormatBancaDupaNume(const QString& denumire);
