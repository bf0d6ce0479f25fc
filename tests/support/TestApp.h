#pragma once
// The application of a test program and its run of the tests: the windows
// on the offscreen platform (`platform`, with its options), measured and
// painted the same on every machine, in a home of the run's own (never the
// account's: KELBO_TEST_HOME, docs/tests.md).
#include <QByteArray>

namespace testsupport {

int RunTests(int argc, char** argv, const QByteArray& platform = "offscreen");

}  // namespace testsupport
