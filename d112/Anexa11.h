#pragma once
// Annex 1.1 read back from the declaration file: the employer's sections as
// the file states them, each value under the name of the label that prints
// it on the annex's first or second page. Nothing is recomputed.
#include <QHash>
#include <QString>

namespace d112 {

struct ValoriAnexa11 {
    // Label name ("l1" ...) -> text, for the values the file has.
    QHash<QString, QString> pagina1, pagina2;
    // angajatorF1 is present (F.1 prints), and with it F1_suma (the
    // secondary seats of F.2 print too).
    bool areF1 = false;
    bool areF1Suma = false;
    QString f1Suma;
};

// Throws Exception naming the file when it cannot be read or is not well
// formed, when it has no angajator element, or when an attribute of C.5 is
// not a whole number (naming the element and the attribute).
ValoriAnexa11 CitesteAnexa11(const QString& cale);

}  // namespace d112
