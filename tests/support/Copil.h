#pragma once
// A run of the program killed midway: the test starts its own test program
// again, running only one test of it, which plays that run (it knows its
// part by KELBO_TEST_COPIL and passes itself by otherwise).
#include "tests/support/Asteapta.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <utility>
#include <vector>

namespace testsupport {

// The part this test program plays (empty in an ordinary run).
inline QString RolCopil() { return qEnvironmentVariable("KELBO_TEST_COPIL"); }

// Starts the test `test` of this program as the part `rol`, with the
// variables given.
inline void PornesteCopil(QProcess& p, const QString& test, const QString& rol,
                          const std::vector<std::pair<QString, QString>>& variabile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELBO_TEST_COPIL"), rol);
    for (const auto& [nume, valoare] : variabile)
        env.insert(nume, valoare);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
}

// Waits (bounded) for the child to end; true when it did.
inline bool AsteaptaCopil(QProcess& p)
{
    return WaitUntil([&] { return p.state() == QProcess::NotRunning; });
}

}  // namespace testsupport
