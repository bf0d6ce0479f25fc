/*
 * Passes path and bytes unchanged to ScrieFisierIntreg, letting its exceptions through.
 */
#include "rules/ScriereAtomica.h"

void ScrieAtomic(const QString& cale, const QByteArray& continut) { ScrieFisierIntreg(cale, continut); }
