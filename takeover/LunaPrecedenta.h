#pragma once
// The takeover of an earlier month of the same firm kept in another company
// schema (same tax code): that schema's computed statement of the month
// becomes the month's pay rows here, and its leave bases enter the
// persons' leave-base windows; all in one transaction.
#include <QString>
#include <QStringList>

class QWidget;

namespace takeover {

// "Preluare luna precedenta".
void PreluareLunaPrecedenta(QWidget* fereastra);

struct RezultatLunaPrecedenta {
    int copiate = 0;        // pay rows written (added or overwritten)
    int bazeScrise = 0;     // leave-base windows that held the month
    QStringList necopiate;  // persons of the other schema not matched here, named
};

// The copy itself, once the period is chosen: month `luna` of `anul` from
// the company schema `schema`. Raises std::runtime_error with the message
// to show (nothing changed).
RezultatLunaPrecedenta CopiazaLuna(const QString& schema, int luna, int anul);

// Month-row columns never taken by name from the other schema.
const QStringList& ColoaneNecopiate();

}  // namespace takeover
