/*
 * Passes path and bytes unchanged to ScrieFisierIntreg, which does the writing.
 */
#include "shell/ScriereAtomica.h"

void ScrieAtomic(const QString& cale, const QByteArray& continut) { ScrieFisierIntreg(cale, continut); }
