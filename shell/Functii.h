#pragma once
// Small routines that screens of every part of the program call.
#include <QString>

class QAbstractSocket;
class QLabel;
class TDataSet;

// A row that a window saves on its way out: saved when it is being edited;
// when the save is refused the clerk is told why and asked whether to leave
// without it (the row dropped) or stay with what he typed. True when the
// window may close.
bool SalveazaLaIesire(TDataSet* t);

// The text with `vechi` replaced by `nou`, every occurrence from left to
// right or only the first; replaced text is never examined again.
QString InlocuiesteText(const QString& text, const QString& vechi, const QString& nou, bool doarPrimul);

// Apostrophes and backslashes doubled, for a literal written into a file
// that another program reads as SQL. Statements the program runs bind their
// values instead.
QString EscapeazaSql(const QString& text);

// True when a row of the company's table (tabel, in the current schema) has
// in `coloana` the value, letters compared without regard to case. The
// value is bound as it is; table and column must be plain names.
bool ExistaValoare(const QString& tabel, const QString& coloana, const QString& valoare);

// True when day, month and year make a calendar date.
bool DataValida(int zi, int luna, int an);

// Rounding half up on the decimal digits of the value (as printed with one
// more decimal than kept).
double RotunjesteZecimal(double valoare, int zecimale);

// Rounding to a number of decimals where a value printed with a final 5 is
// pushed up before the rounding, so halves go up.
double Rotunjeste(double valoare, unsigned char zecimale);

// Receives (sends) exactly `lungime` bytes over a connected socket; stops
// early when the peer closes, an error occurs or nothing moves within the
// timeout. The result is the number of bytes moved.
int PrimesteTot(QAbstractSocket& socket, char* buffer, int lungime, int timeoutMs = 30000);
int TrimiteTot(QAbstractSocket& socket, const char* buffer, int lungime, int timeoutMs = 30000);

// Check digit of a company tax code (2 to 10 digits) or of a personal
// numeric code (13 digits). Mask underscores and surrounding blanks are
// ignored; anything else that is not a digit makes the code invalid.
bool CodFiscalValid(const QString& cod);

// A new empty temporary file (prefix "zel"); on failure the message
// "System error" and the bare name "kk.tmp".
QString FisierTemporar();

// Remainder of a long decimal number divided by n (IBAN check digits).
int RestImpartire(const QString& numar, int n);

// 0 for the empty text, else the integer (conversion error otherwise).
int TextLaInt(const QString& text);

// One blank for the empty text, else the text.
QString SpatiuDacaGol(const QString& text);

// Loads the background picture of a hub window from `caleFundal`, falling
// back to "fundal.jpg"; `strech` stretches it over the control. The error
// of the fallback reaches the caller.
void IncarcaFundal(QLabel* imagine, const QString& caleFundal, bool strech);
