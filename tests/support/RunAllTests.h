#pragma once
// Runs the program's tests and fails the run that ran none: a program with
// no test, a filter (--gtest_filter, as an EACH of kelbo_test gives it) or a
// shard (SHARDS) that selects none of its tests, or a run whose every
// selected test was skipped, would otherwise pass having checked nothing.
// Listing the tests (--gtest_list_tests) runs none and is no run; nor is a
// filter that only leaves tests out ("-A:B", the rest of an EACH) when every
// test is left out by name: each runs in a process of its own.
// The program's own run is its alone: the shard it was given and the file
// its report goes to (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX, GTEST_OUTPUT)
// are no longer in its environment once its tests start, so that a test
// that starts the program again for one test of it (tests/support/Copil.h)
// runs that test, not the part of it in the parent's shard, and does not
// write over the parent's report.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace testsupport {

namespace detail {

class RunOfItsOwn : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        // Google Test has read them by now: it chose the shard's tests and
        // opened its report before this event.
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
            unsetenv(name);
    }
};

}  // namespace detail

inline int RunAllTestsOrFail(const char* program)
{
    const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    const std::string sharded = shards && shard ? std::string(" in shard ") + shard + " of " + shards : "";
    ::testing::UnitTest::GetInstance()->listeners().Append(new detail::RunOfItsOwn);
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    const std::string filter = GTEST_FLAG_GET(filter);
    const char* name = std::strrchr(program, '/') ? std::strrchr(program, '/') + 1 : program;
    if (GTEST_FLAG_GET(list_tests))
        return result;
    if (run.test_to_run_count() > 0) {
        if (run.skipped_test_count() < run.test_to_run_count())
            return result;
        std::fprintf(stderr, "%s: every test the run selected%s was skipped (%d): nothing ran\n", name,
                     sharded.c_str(), run.skipped_test_count());
        return 1;
    }
    if (run.total_test_count() > 0 && filter.rfind('-', 0) == 0)
        return result;
    if (run.total_test_count() == 0)
        std::fprintf(stderr, "%s: the program holds no test: nothing ran\n", name);
    else if (run.reportable_disabled_test_count() > 0)
        std::fprintf(stderr, "%s: every test the filter \"%s\"%s selects is disabled (%d): nothing ran\n", name,
                     filter.c_str(), sharded.c_str(), run.reportable_disabled_test_count());
    else
        std::fprintf(stderr, "%s: the filter \"%s\"%s selects none of its %d tests: nothing ran\n", name,
                     filter.c_str(), sharded.c_str(), run.total_test_count());
    return 1;
}

}  // namespace testsupport
