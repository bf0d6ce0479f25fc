// The process runner: output blocks, input lines, arguments without a
// shell, programs that cannot start, IsAlive and StopProcess.
#include "components/uMorvikRedirect.h"
#include "platform/core/Application.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Asteapta.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using testsupport::TempWorkDir;

namespace redirect_test {

// Writes the body behind a shell line and returns a path that can be started directly. The execute
// bits are added to the permissions already there, because setPermissions replaces the whole set
// and would otherwise drop reading and writing.
QString Script(const TempWorkDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.file(name);
    testsupport::WriteFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

// Polls as the callers do; fails the test rather than hang.
void WaitEnd(TMorvikRedirect& runner, bool pumpMessages)
{
    QElapsedTimer clock;
    clock.start();
    while (runner.IsAlive()) {
        // A fatal assertion leaves only this helper, not the test that called it, so the caller's
        // own checks still run after a timeout.
        ASSERT_LT(clock.elapsed(), testsupport::WaitDeadlineMs) << "the child did not end";
        if (pumpMessages)
            TApplication::ProcessMessages();
        QThread::msleep(pumpMessages ? 100 : 5);
    }
}

// Keeps every block apart, so that tests can check both the division into blocks and the joined
// text. The handler from event() holds a pointer to this object, so the collector must stay in
// place and outlive the run; the tests declare it before the runner for that reason.
struct Collector {
    QList<QByteArray> blocks;
    QByteArray all() const { return blocks.join(); }
    TMorvikRedirect::TReadEvent event()
    {
        return [this](TComponent*, const QByteArray& text) { blocks.append(text); };
    }
};

TEST(MorvikRedirect, TwoLinesOfOneWriteReachTheEventAsOneBlock)
{
    TempWorkDir dir;
    // The doubled backslashes leave \n for the shell's printf to interpret, so the script makes a
    // single write of 8 bytes: two words of three letters with their line feeds.
    const QString prog = Script(dir, "doua.sh", "printf 'unu\\ndoi\\n'\n");
    Collector out;
    TMorvikRedirect runner;
    runner.OnReadFromPipe = out.event();
    ASSERT_TRUE(runner.StartProcess(prog, QStringList()));
    WaitEnd(runner, true);
    runner.StopProcess();
    // Fatal, because the next line indexes the first block.
    ASSERT_EQ(out.blocks.size(), 1);
    EXPECT_EQ(out.blocks[0], QByteArray("unu\ndoi\n"));
    EXPECT_EQ(runner.ExitCode(), 0);
}

TEST(MorvikRedirect, BlocksRebuildTheWholeOutputByTheTimeIsAliveTurnsFalse)
{
    // Large output, with standard error merged in, and a caller that does
    // not let messages run while it waits.
    TempWorkDir dir;
    // The numbers alone make 348894 bytes, more than the 64 KiB a Linux pipe holds by default. The
    // script can therefore finish only if its output is read while it runs.
    const QString prog = Script(dir, "mult.sh", "seq 1 60000\necho gata >&2\nexit 3\n");
    QByteArray expected;
    for (int i = 1; i <= 60000; ++i)
        expected += QByteArray::number(i) + '\n';
    expected += "gata\n";
    Collector out;
    TMorvikRedirect runner;
    runner.OnReadFromPipe = out.event();
    // An empty QString selects the overload that takes a command line; the other tests here mostly
    // pass a list.
    ASSERT_TRUE(runner.StartProcess(prog, QString()));
    WaitEnd(runner, false);
    // Checked before StopProcess: once IsAlive has returned false, nothing may still be on its
    // way. The same comparison after stopping shows that no block is lost or delivered twice.
    EXPECT_EQ(out.all(), expected);
    EXPECT_GT(out.blocks.size(), 1);
    for (const QByteArray& b : out.blocks)
        EXPECT_LE(b.size(), TMorvikRedirect::BlockSize);
    EXPECT_TRUE(runner.Running());  // ended on its own: running until stopped
    EXPECT_EQ(runner.ExitCode(), 3);
    runner.StopProcess();
    EXPECT_EQ(runner.ExitCode(), 3);
    EXPECT_EQ(out.all(), expected);
}

TEST(MorvikRedirect, ZeroBytesAreDeliveredAndSilenceGivesNoEvent)
{
    TempWorkDir dir;
    struct Case {
        const char* body;
        QByteArray expected;
        int events;
    } cases[] = {
        {"printf 'a\\000b'\n", QByteArray("a\0b", 3), 1},
        {"printf '\\000x'\n", QByteArray("\0x", 2), 1},
        {"exit 0\n", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Collector out;
        TMorvikRedirect runner;
        runner.OnReadFromPipe = out.event();
        // Each case writes its script under the same name, so the file always holds the body of
        // the current case.
        ASSERT_TRUE(runner.StartProcess(Script(dir, "z.sh", c.body), QStringList()));
        WaitEnd(runner, false);
        runner.StopProcess();
        EXPECT_EQ(out.blocks.size(), c.events);
        EXPECT_EQ(out.all(), c.expected);
    }
}

TEST(MorvikRedirect, WriteToPipeEndsEachTextWithALineFeed)
{
    Collector out;
    TMorvikRedirect runner;
    runner.OnReadFromPipe = out.event();
    EXPECT_EQ(runner.WriteToPipe(QStringLiteral("abc")), 0);  // nothing runs yet
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/cat"), QStringList()));
    struct Case {
        QString text;
        // The count includes the line feed that is added: "abc" gives 3 + 1 = 4. "abc\n" already
        // ends in one and stays 4, a carriage return does not count as a line end, so "x\r" gives
        // 3, and an empty text sends nothing at all.
        int count;
    } cases[] = {{"", 0}, {"abc", 4}, {"abc\n", 4}, {"x\r", 3}, {"parola", 7}};
    QByteArray expected;
    for (const Case& c : cases) {
        EXPECT_EQ(runner.WriteToPipe(c.text), c.count) << c.text.toStdString();
        if (!c.text.isEmpty())
            expected += c.text.toUtf8() + (c.text.endsWith(u'\n') ? "" : "\n");
    }
    QElapsedTimer clock;
    clock.start();
    // Waits for the 4 + 4 + 3 + 7 = 18 bytes to come back. No messages are processed here, so
    // delivery must not depend on the message loop. If time runs out, the comparison at the end
    // fails.
    while (out.all().size() < expected.size() && clock.elapsed() < testsupport::WaitDeadlineMs) {
        ASSERT_TRUE(runner.IsAlive());
        QThread::msleep(5);
    }
    EXPECT_TRUE(runner.IsAlive());  // cat waits for more input
    // Stopping closes its input: it ends on its own.
    runner.StopProcess();
    EXPECT_FALSE(runner.IsAlive());
    // Zero tells an end through closed input from a forced one, which the sleep test below sees as
    // -1.
    EXPECT_EQ(runner.ExitCode(), 0);
    EXPECT_EQ(out.all(), expected);
    EXPECT_EQ(runner.WriteToPipe(QStringLiteral("abc")), 0);
}

TEST(MorvikRedirect, ArgumentsReachTheProgramAsGivenWithoutAShell)
{
    TempWorkDir dir;
    // The quoted "$@" keeps each argument whole, and the brackets make its limits visible, so a
    // wrongly split "a b" would show as two lines.
    const QString prog = Script(dir, "arg.sh", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
    struct Case {
        const char* name;
        std::function<bool(TMorvikRedirect&)> start;
        QByteArray expected;
    } cases[] = {
        {"list",
         [&](TMorvikRedirect& r) {
             // Each of these but the last would be split, expanded or executed if a shell saw it.
             return r.StartProcess(prog, QStringList{"a b", "$HOME", "x;y", "`id`", "%f"});
         },
         "[a b]\n[$HOME]\n[x;y]\n[`id`]\n[%f]\n"},
        {"command line", [&](TMorvikRedirect& r) { return r.StartProcess(prog, QStringLiteral("\"a b\" c $HOME")); },
         "[a b]\n[c]\n[$HOME]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collector out;
        TMorvikRedirect runner;
        runner.OnReadFromPipe = out.event();
        ASSERT_TRUE(c.start(runner));
        WaitEnd(runner, false);
        EXPECT_EQ(out.all(), c.expected);
    }
}

TEST(MorvikRedirect, AProgramThatCannotStartIsReportedAndNotWaitedFor)
{
    TempWorkDir dir;
    // Written without Script(), so the file exists but has no execute permission. The loop covers
    // this case, a missing path and a bare name that does not exist.
    testsupport::WriteFile(dir.file("neexecutabil.sh"), "#!/bin/sh\necho da\n");
    for (const QString& prog : {dir.file("lipsa"), dir.file("neexecutabil.sh"), QStringLiteral("nu_exista_xyz")}) {
        SCOPED_TRACE(prog.toStdString());
        MessageScript messages;
        TMorvikRedirect runner;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(runner.StartProcess(prog, QStringList{"a"}));
        EXPECT_LT(clock.elapsed(), 5000);
        // Two messages for each failed start: the first carries the program's name, the second is
        // fixed text. Fatal, because both are indexed below.
        ASSERT_EQ(messages.Texts().size(), 2);
        EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("CreateProcess failed\n")));
        EXPECT_TRUE(messages.Texts()[0].contains(prog));
        EXPECT_EQ(messages.Texts()[1], QStringLiteral("Create process failed"));
        EXPECT_FALSE(runner.Running());
        EXPECT_FALSE(runner.IsAlive());
        EXPECT_EQ(runner.WriteToPipe(QStringLiteral("x")), 0);
        runner.StopProcess();
    }
}

TEST(MorvikRedirect, StopEndsAChildThatKeepsRunningAndTwiceDoesNothingMore)
{
    TMorvikRedirect runner;
    EXPECT_FALSE(runner.IsAlive());
    runner.StopProcess();  // idle: nothing
    EXPECT_FALSE(runner.Running());

    // The child would run for 30 seconds, so staying under the 6 second limit below proves that
    // StopProcess ended it rather than waited for it.
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/sleep"), QStringList{"30"}));
    EXPECT_TRUE(runner.Running());
    EXPECT_TRUE(runner.IsAlive());
    QElapsedTimer clock;
    clock.start();
    runner.StopProcess();
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_FALSE(runner.Running());
    EXPECT_FALSE(runner.IsAlive());
    EXPECT_EQ(runner.ExitCode(), -1);
    runner.StopProcess();
    EXPECT_FALSE(runner.IsAlive());

    // The component serves a new run afterwards.
    Collector out;
    runner.OnReadFromPipe = out.event();
    ASSERT_TRUE(runner.StartProcess(QStringLiteral("/bin/echo"), QStringList{"din nou"}));
    WaitEnd(runner, false);
    EXPECT_EQ(out.all(), QByteArray("din nou\n"));
}

TEST(MorvikRedirect, TheEventIsTakenAtStartAndFreeingARunningComponentEndsTheChild)
{
    TempWorkDir dir;
    // The script blocks in read until a line arrives. Its output can therefore only come after the
    // handler has been exchanged, which makes the check independent of timing.
    const QString prog = Script(dir, "tarziu.sh", "read x\necho \"$x\"\n");
    Collector first, second;
    auto* runner = new TMorvikRedirect;
    runner->OnReadFromPipe = first.event();
    ASSERT_TRUE(runner->StartProcess(prog, QStringList()));
    runner->OnReadFromPipe = second.event();  // for the next run only
    runner->WriteToPipe(QStringLiteral("salut"));
    WaitEnd(*runner, false);
    EXPECT_EQ(first.all(), QByteArray("salut\n"));
    EXPECT_TRUE(second.blocks.isEmpty());

    ASSERT_TRUE(runner->StartProcess(QStringLiteral("/bin/sleep"), QStringList{"30"}));
    QElapsedTimer clock;
    clock.start();
    // Deleted while the child still sleeps: the destructor has to end it, again well before its 30
    // seconds are over.
    delete runner;
    EXPECT_LT(clock.elapsed(), 6000);
}

}  // namespace redirect_test
