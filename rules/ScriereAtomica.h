#pragma once
// A document the clerk opens in a word processor (an RTF filled from its
// template) is written whole under a temporary name and only then renamed
// over its target, through the one writer of platform/sys: an earlier file
// is replaced by a complete new one or not at all, and the file gets the
// mode of any new file of the user. A file another program reads field by
// field (a declaration, a bank file, an export) goes through the writers of
// rules/FisiereIesire.h instead, which judge every value by its field.
#include "platform/sys/ScriereFisiere.h"

#include <QByteArray>
#include <QString>

// Writes `continut` as `cale`; raises Exception with the path and the
// reason when the file cannot be made (the earlier file then stays).
void ScrieAtomic(const QString& cale, const QByteArray& continut);
