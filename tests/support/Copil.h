#pragma once
// A run of the program killed midway: the test starts its own test program
// again, running only one test of it, which plays that run (it knows its
// part by KELBO_TEST_COPIL and passes itself by otherwise).
#include "tests/support/Asteapta.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>


namespace testsupport {

// The part this test program plays (empty in an ordinary run).
inline QString RolCopil() { return qEnvironmentVariable("KELBO_TEST_COPIL"); }

// Starts the test `test` of this program as the part `rol`, writing into
// `folder` (KELBO_TEST_FOLDER) with its private folders under `baza`
// (KELBO_TEST_BAZA). It runs in its parent's home (KELBO_TEST_HOME, HOME
// and the XDG folders, tests/support/TestApp.cpp), never the account's.
inline void PornesteCopil(QProcess& p, const QString& test, const QString& rol, const QString& folder,
                          const QString& baza)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELBO_TEST_COPIL"), rol);
    env.insert(QStringLiteral("KELBO_TEST_FOLDER"), folder);
    env.insert(QStringLiteral("KELBO_TEST_BAZA"), baza);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
}

// Waits (bounded) for the child to end; true when it did.
inline bool AsteaptaCopil(QProcess& p)
{
    return WaitUntil([&] { return p.state() == QProcess::NotRunning; });
}

// Starts the child and waits for it to end; true when it started and ended.
inline bool RuleazaCopil(QProcess& p, const QString& test, const QString& rol, const QString& folder,
                         const QString& baza)
{
    PornesteCopil(p, test, rol, folder, baza);
    return p.waitForStarted(WaitDeadlineMs) && AsteaptaCopil(p);
}

}  // namespace testsupport
