/*
 * Plays two sessions racing on one database by swapping the connection behind dm->db. Lucreaza
 * goes first, leaving its locks held in the transaction the constructor opened. DupaCeAsteapta
 * then runs the rival work on dm's own connection while a helper thread watches and commits.
 */
#include "tests/support/AltaStatie.h"

#include "shell/udm.h"
#include "tests/support/PgTest.h"

#include <QElapsedTimer>
#include <chrono>
#include <stdexcept>

namespace testsupport {

AltaStatie::AltaStatie(const QString& database) : baza_(database)
{
    conexiune_.Database = database;
    conexiune_.Connect();
    conexiune_.StartTransaction();
}

AltaStatie::~AltaStatie()
{
    if (conexiune_.InTransaction())
        PQclear(PQexec(conexiune_.Handle(), "ROLLBACK"));
}

void AltaStatie::Lucreaza(const std::function<void()>& lucrare)
{
    TZConnection* aceasta = dm->db;
    dm->db = &conexiune_;
    try {
        lucrare();
    } catch (...) {
        // Put back on a throw too, or dm would keep pointing into this object.
        dm->db = aceasta;
        throw;
    }
    dm->db = aceasta;
}

bool AltaStatie::DupaCeAsteapta(const std::function<void()>& lucrare)
{
    const QString pid = QString::number(PQbackendPID(dm->db->Handle()));
    std::atomic<bool> gata{false}, aAsteptat{false};
    PGconn* alta = conexiune_.Handle();
    // Only libpq here: the other workstation's connection is this thread's
    // alone while the program's waits.
    std::thread salvare([&] {
        // A third connection, since the watched session may be blocked inside `lucrare`.
        PgConn observator(baza_);
        QElapsedTimer timp;
        timp.start();
        while (!gata && timp.elapsed() < 60000) {
            if (observator.scalar("select wait_event_type from pg_stat_activity where pid = $1", {pid}) ==
                QLatin1String("Lock")) {
                aAsteptat = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Reached on a lock wait, on `gata` or after 60 s; committing releases the locks `lucrare`
        // may be waiting for.
        PQclear(PQexec(alta, "COMMIT"));
    });
    try {
        lucrare();
    } catch (...) {
        gata = true;
        // Joined before rethrowing, because destroying a joinable std::thread terminates the
        // program.
        salvare.join();
        throw;
    }
    gata = true;
    salvare.join();
    return aAsteptat;
}

}  // namespace testsupport
