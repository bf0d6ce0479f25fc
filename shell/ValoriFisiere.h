#pragma once
// A value written into a file that another program reads (a bank's payment
// file, a declaration) is checked against its field first: a line break, a
// tab or a NUL, the file's separator or a quote, a character the file's
// code page cannot hold, or more characters than the field takes would let
// one value spill into the next field or line, or be read as something
// else. A file with such a value is not written at all; the clerk is told
// every value, by person and field.
#include "platform/core/Exceptions.h"
#include "platform/core/TextCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The characters a field takes.
enum class FelCamp {
    Text,   // printable characters of the file's code page
    Cont,   // letters and digits: an account, a code
    Cifre,  // digits only
    Numar,  // a number: an optional minus, digits, a point and digits
    Cnp,    // a personal code: 13 digits
};

struct RegulaCamp {
    FelCamp fel = FelCamp::Text;
    int lungime = 0;       // the most characters; 0: no limit
    QString interzise;     // the file's separators and quotes
    bool obligatoriu = false;
};

// Why the value cannot go into the field ("contine un sfarsit de rand" ...);
// empty when it can. The value is judged in its composed form
// (ComposedText), the form every writer puts into its file.
QString MotivRefuz(const QString& valoare, const RegulaCamp& regula, CodePage codePage = CodePage::Windows1250);

// A name as a message shows it: composed, its control and invisible
// characters as blanks.
QString NumeInMesaj(const QString& nume);

// A blank: a space of any kind (the plain one, the no-break space, the
// thin, wide and ideographic ones ...) or a character that shows nothing
// (a zero-width character, a direction mark, the byte order mark, the soft
// hyphen).
bool Blanc(QChar c);
// Nothing but blanks, or nothing at all: a value no reader can take for a
// name or a code.
bool Gol(const QString& valoare);

// A person's personal code as every file writes it and as every file joins
// the person's rows by: composed, the blanks at its ends off. A file takes
// it when it is 13 digits.
QString CnpInFisier(const QString& cnp);
// Why the code cannot go into a file ("lipseste", "poate avea doar cifre",
// "\"...\" nu are 13 cifre"); empty when it can.
QString MotivCnp(const QString& cnp);

// The persons of a file by their personal code. The rows of one code are
// one person (his contracts, his companies) and the file writes him once;
// two persons typed with one code would be made one, so a code met again
// under another name is refused, naming both.
class PersoaneDupaCnp {
public:
    // The code's file form, the key the person's rows are joined by; empty
    // when the row cannot be written, `motiv` saying why: the code's own
    // fault, or the person met first with it ("CNP-ul ... este si al lui
    // POP ION, cu alt nume"). Names are compared composed, their blanks and
    // letter case aside.
    QString Cheie(const QString& cnp, const QString& nume, QString& motiv);

private:
    QHash<QString, QString> primii_;  // code -> the first name met, as a message shows it
};

// The values a file cannot take, a line each.
class ValoriRefuzate : public Exception {
public:
    ValoriRefuzate(const QString& antet, const QStringList& linii);
    QStringList Linii;
};

class RefuzuriFisier {
public:
    void Adauga(const QString& linie) { linii_ << linie; }
    // Checks the value against its field; one that does not fit is noted
    // as "cine - campul camp: motiv". True when it fits.
    bool Verifica(const QString& cine, const QString& camp, const QString& valoare, const RegulaCamp& regula,
                  CodePage codePage = CodePage::Windows1250);
    bool Gol() const { return linii_.isEmpty(); }
    // Raises ValoriRefuzate with the header and the lines (the first
    // twenty, then how many more) when there is any.
    void Ridica(const QString& antet) const;

private:
    QStringList linii_;
};
