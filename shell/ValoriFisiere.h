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
