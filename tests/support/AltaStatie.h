#pragma once
// The other workstation of a race: the program's own work run on a
// connection of its own inside a transaction that stays open, so that this
// workstation starts the same work before the other's is saved; the other's
// is saved as soon as this one waits for it (or this one's work is done).
#include "platform/db/ZConnection.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

class AltaStatie {
public:
    explicit AltaStatie(const QString& database);
    ~AltaStatie();
    AltaStatie(const AltaStatie&) = delete;
    AltaStatie& operator=(const AltaStatie&) = delete;

    // Runs `lucrare` (the program's code, through dm) on this workstation's
    // connection; its work stays unsaved.
    void Lucreaza(const std::function<void()>& lucrare);
    // Runs `lucrare` as this workstation (dm's own connection) while the
    // other's work is pending; the other's is saved when this one's session
    // waits for a lock, or when `lucrare` ends. True when it waited.
    bool DupaCeAsteapta(const std::function<void()>& lucrare);

private:
    TZConnection conexiune_;
    QString baza_;
};

}  // namespace testsupport
