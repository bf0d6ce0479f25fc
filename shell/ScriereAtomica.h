#pragma once
// Files other programs read (declarations, bank files) are written whole
// under a temporary name and only then renamed over their target, through
// the one writer of platform/sys: an earlier file is replaced by a complete
// new one or not at all, and the file gets the mode of any new file of the
// user.
#include "platform/sys/ScriereFisiere.h"

#include <QByteArray>
#include <QString>

// Writes `continut` as `cale`; raises Exception with the path and the
// reason when the file cannot be made (the earlier file then stays).
void ScrieAtomic(const QString& cale, const QByteArray& continut);
