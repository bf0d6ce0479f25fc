/*
 * Describes, as data, the payment file each listed bank takes, and finds a description by the
 * bank's code or by its name. One table is built on the first request and then shared for the rest
 * of the run; both searches walk it and hand back pointers into it, so a caller owns nothing and
 * frees nothing. A text layout gives its lines as a sequence of values and literal pieces, a dBase
 * layout gives its fields with type, width and value. Nothing here writes a file or needs to be
 * called beforehand.
 */
#include "rules/FormateBanca.h"

namespace {

using V = ValoareBanca;

// In the dBase layouts a name takes 80 characters, an account 34 (an
// IBAN), a personal code 13, an amount 15 digits.
std::vector<FormatBanca> Formate()
{
    // The designated initializers must follow the order in which FormatBanca declares its members,
    // or a new entry does not compile. Where an entry gives a separator, its rand spells the same
    // character out again as literals, so change both together. The numbers in braces beside a
    // value are its width, its alignment and its fill: with {4, true, u'0'} the value 7 becomes
    // 0007, and with {9, true} followed by the literal .00 a sum of 1500 becomes five spaces and
    // 1500.00. The names in inregistrareFirma must be names found in the same entry's dbf list.
    const FelFisier text = FelFisier::Text, dbf = FelFisier::Dbf;
    return {
        {.cod = 1, .denumire = "ING", .fel = text, .fisier = "carduri.txt", .separator = '\t',
         .campuri = {V::Cont, V::Nume}, .campuriBanca = {V::ContBanca},
         .antet = {"antet", {"Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2"}},
         .rand = {V::ContBanca, "\t", V::Cont, "\t", V::Suma, "\t", V::Nume, "\t", V::TextPlata, "\t", V::NumeLuna}},
        {.cod = 2, .denumire = "CEC", .fel = text, .fisier = "cec.txt", .separator = ';',
         .campuri = {V::Cont, V::Cnp}, .campuriBanca = {V::ContBanca},
         .rand = {V::Nr, ";", V::Nr, ";", V::ContBanca, ";", V::Cont, ";", V::Suma, ";", V::Cnp, ";", V::TextPlata}},
        {.cod = 3, .denumire = "BRD", .fel = text, .fisier = "zz.txt", .separator = ',', .suma = SumaBanca::LeiSiBani,
         .campuri = {V::Cont}, .rand = {V::Cont, ",", V::Suma}, .contFaraMargini = true},
        // The company's own record first: its account pays the total.
        {.cod = 4, .denumire = "BCR", .fel = dbf, .fisier = "fcard.dbf",
         .campuri = {V::Cont, V::Cnp, V::Marca}, .campuriBanca = {V::Codois, V::ContFirma},
         .dbf = {{"CODOIS", 'C', 10, V::Codois}, {"CONTAP", 'C', 34, V::Cont}, {"SUMA", 'N', 15, V::Suma},
                 {"DBCR", 'C', 1, V::Debit}, {"MARCA", 'C', 10, V::Marca}, {"CNP", 'C', 13, V::Cnp},
                 {"DATVAL", 'C', 8, V::DataValutei}, {"CONTPE", 'C', 34, "000000000000"}},
         .inregistrareFirma = {{"CODOIS", V::Codois}, {"CONTAP", V::ContFirma}, {"SUMA", V::Total},
                               {"DATVAL", V::DataValutei}, {"DBCR", V::Debit}},
         .debit = true},
        {.cod = 5, .denumire = "Tiriac", .fel = dbf, .fisier = "tiriac.dbf", .campuri = {V::Cont, V::Nume, V::Cnp},
         .dbf = {{"CONT_IBAN", 'C', 34, V::Cont}, {"NUME", 'C', 80, V::Nume}, {"SUMA", 'N', 15, V::Suma},
                 {"EXPLICATIE", 'C', 80, V::PlataLunii}, {"CNP", 'C', 13, V::Cnp}}},
        {.cod = 6, .denumire = "Transilvania", .fel = dbf, .fisier = "transilv.dbf",
         .campuri = {V::Cont, V::Nume, V::Cnp},
         .dbf = {{"NUMEPREN", 'C', 80, V::Nume}, {"CNP", 'C', 13, V::Cnp}, {"CONTCARD", 'C', 34, V::Cont},
                 {"SUMA", 'N', 15, V::Suma}},
         .borderouCuNrCont = true},
        {.cod = 7, .denumire = "BancPost", .fel = dbf, .fisier = "bankpost.dbf", .campuri = {V::Cont, V::Nume, V::Cnp},
         .dbf = {{"CONTCARD", 'C', 34, V::Cont}, {"SUMA", 'N', 15, V::Suma}, {"NUME", 'C', 80, V::Nume},
                 {"CNP", 'C', 13, V::Cnp}, {"DATALICHID", 'D', 8, V::DataLichidarii}}},
        {.cod = 8, .denumire = "Unicredit", .fel = text, .fisier = "carduri.txt", .separator = ';',
         .campuri = {V::Cont, V::Nume, V::Cnp},
         .rand = {V::Cont, ";", V::Suma, ";", V::Nume, ";", V::TextPlata, ";", V::Cnp, ";"}},
        // Listed, but its bank takes no file.
        {.cod = 9, .denumire = "Romexterra"},
        {.cod = 10, .denumire = "Raiffeisen", .fel = dbf, .fisier = "banca.dbf", .suma = SumaBanca::Bani,
         .campuri = {V::Cont, V::Nume},
         .dbf = {{"CONT", 'C', 34, V::Cont}, {"SUMA", 'N', 17, V::Suma}, {"NUME", 'C', 80, V::Nume}}},
        {.cod = 11, .denumire = "BRD in dbf", .fel = dbf, .fisier = "brd.dbf", .numitDupaCont = true,
         .campuri = {V::Conventie, V::Cont, V::NrCont, V::Nume, V::Cnp},
         .dbf = {{"ID_CONV", 'C', 34, V::Conventie}, {"CIBAN", 'C', 34, V::Cont}, {"ID_CLIENT", 'C', 34, V::NrCont},
                 {"NUME_PREN", 'C', 80, V::Nume}, {"CNP", 'C', 13, V::Cnp}, {"SUMA", 'N', 15, V::Suma}}},
        {.cod = 12, .denumire = "BancPost Hunedoara", .fel = text, .fisier = "banca.txt",
         .campuri = {V::Cont, V::Nume, V::Cnp},
         .rand = {"\"", {V::Nume, {25}}, "\" \"", {V::Cnp, {13, true}}, "   \"  \"", {V::Cont, {20, true}}, "\" \"",
                  V::Suma, "\""}},
        {.cod = 13, .denumire = "Alphabank", .fel = text, .fisier = "almalpha.txt", .campuri = {V::Cont, V::Nume},
         .campuriBanca = {V::ContBanca},
         .rand = {{V::ContBanca, {12}}, V::Cont, {V::Suma, {9, true}}, ".00", {V::Nume, {25}}}},
        {.cod = 17, .denumire = "Alphabank Craiova", .fel = text, .fisier = "salarii.txt", .separator = '~',
         .campuri = {V::NrCont, V::Cont, V::Nume}, .campuriBanca = {V::ContBanca, V::Codois},
         .rand = {V::NrCont, "~", V::Cont, "~~RON~", V::Suma, ".00~", V::DataAlpha, "~", V::DataAlpha, "~KELBO~C~",
                  V::Nume},
         // One debit line over the employer's account pays them all.
         .final = {"banca", {V::Codois, "~", V::ContBanca, "~~RON~", V::Total, ".00~", V::DataAlpha, "~", V::DataAlpha,
                             "~KELBO~D~", V::ContBanca}}},
        {.cod = 14, .denumire = "BancPost Craiova", .fel = text, .fisier = "banca.txt",
         .campuri = {V::Cont, V::Nume, V::Cnp}, .campuriBanca = {V::ContBanca, V::Cui},
         .antet = {"firma", {"\"HEADER\" \"", V::Cui, "\" \"", V::ContBanca, "\" \"", V::DataScurta, "\""}},
         .rand = {"\"", V::Nume, "\" \"", {V::Cnp, {13}}, "\" \"", V::Cont, "\" ", V::Suma},
         .final = {"firma", {"\"Nr.inregistrari\" ", V::NumarLinii, " \"TOTAL\" ", {V::Total, {4, true}}}}},
        {.cod = 15, .denumire = "Volksbank", .fel = text, .fisier = "banca.txt", .separator = ';',
         .suma = SumaBanca::Bani, .campuri = {V::Cont, V::Nume}, .campuriBanca = {V::Codois},
         .rand = {{V::Nr, {4, true, u'0'}}, ";", {V::Codois, {3, true}}, ";", V::Cont, ";RON;",
                  {V::Suma, {14, true, u'0'}}, ";C;", V::DataLunaZiAn, ";salariu ", V::Nume, " ", V::NumeLuna, " ",
                  V::Anul, ";"}},
        {.cod = 16, .denumire = "BancPost Gorj", .fel = text, .fisier = "banca.txt",
         .campuri = {V::Cont, V::Nume, V::Cnp},
         .rand = {"\"", {V::Nume, {30}}, "\" \"", {V::Cnp, {13, true}}, "\"  \"", {V::Cont, {20, true}}, "\" ",
                  V::Suma}},
    };
}

}  // namespace

// The entries stand in list order, not code order: code 17 sits between 13 and 14, so index 13
// holds code 17. Look a format up by its code, never by position. The file name does not identify
// a format either, since codes 1 and 8 share one, and so do 12, 14, 15 and 16.
const std::vector<FormatBanca>& FormateBanca()
{
    // Initialized once, even when several threads make the first call together. Being static and
    // const, it keeps the addresses of its entries fixed, which the pointers returned below depend
    // on.
    static const std::vector<FormatBanca> formate = Formate();
    return formate;
}

// A found entry is not yet a format that can be written: code 9 gives a valid pointer, but its
// entry has neither a file name nor a layout.
const FormatBanca* FormatBancaDupaCod(int cod)
{
    // The loop variable must stay a reference. With a copy, the returned address would point to a
    // local that is gone after the return.
    for (const FormatBanca& f : FormateBanca())
        if (f.cod == cod)
            return &f;
    // Reached for a code outside the table, such as 0 or 18, so the caller tests for null before
    // using the result.
    return nullptr;
}

// The whole name must match, including case and spaces. Some names begin with another entry's full
// name, as code 11's does with code 3's, so a prefix search would confuse them.
const FormatBanca* FormatBancaDupaNume(const QString& denumire)
{
    // The stored name is read as Latin-1, one character for each byte, which suits the plain ASCII
    // names of the table; a letter with a diacritic saved as UTF-8 would not compare equal.
    for (const FormatBanca& f : FormateBanca())
        if (denumire == QLatin1StringView(f.denumire))
            return &f;
    // An empty name ends here too, as every entry has a name.
    return nullptr;
}
