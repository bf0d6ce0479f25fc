#pragma once
// Files other programs read (declarations, bank files) are written whole
// under a temporary name beside their target and only then renamed over
// it: an earlier file is replaced by a complete new one or not at all.
#include <QByteArray>
#include <QString>
#include <functional>

// Writes `continut` as `cale`; raises std::runtime_error with the path and
// the reason when the file cannot be made (the earlier file then stays).
void ScrieAtomic(const QString& cale, const QByteArray& continut);

// Tests stop a writing here: called once the temporary files are complete,
// before any replaces its target; what it throws ends the writing.
extern std::function<void()> InainteDeInlocuire;
