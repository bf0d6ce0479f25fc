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
// A shard is made of whole test suites: the shards of one program run one
// after the other (its CTest tests share a lock), so Google Test's own
// sharding, which deals a suite's tests out to every shard, only makes each
// shard build again what a suite builds once for all its tests (its
// databases, its older releases' databases converted).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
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

// Whether a test's full name matches a pattern of a Google Test filter:
// '*' any text, '?' any one character.
inline bool MatchesPattern(const char* pattern, const char* name)
{
    for (;; ++pattern, ++name) {
        if (*pattern == '*')
            return MatchesPattern(pattern + 1, name) || (*name != '\0' && MatchesPattern(pattern, name + 1));
        if (*pattern == '\0')
            return *name == '\0';
        if (*name == '\0' || (*pattern != '?' && *pattern != *name))
            return false;
    }
}

inline bool MatchesAny(const std::string& patterns, const std::string& name)
{
    for (std::size_t start = 0; start <= patterns.size();) {
        std::size_t end = patterns.find(':', start);
        if (end == std::string::npos)
            end = patterns.size();
        if (end > start && MatchesPattern(patterns.substr(start, end - start).c_str(), name.c_str()))
            return true;
        start = end + 1;
    }
    return false;
}

// Gives this process the suites of its shard, by a filter naming them, and
// takes the sharding from Google Test. The suites are dealt out largest
// first, each to the shard with the fewest tests so far; each shard of the
// program counts alike, the program and its suites' order being the same.
// Google Test shards as usual when the filter names tests itself (only a
// filter that leaves tests out, or none, is combined) or when there are
// fewer suites than shards. A disabled test, or one the filter leaves out,
// counts for nothing.
inline void ShardBySuites()
{
    const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    if (!shards || !shard)
        return;
    const int total = std::atoi(shards);
    const int index = std::atoi(shard);
    if (total < 2 || index < 0 || index >= total)
        return;
    const std::string filter = GTEST_FLAG_GET(filter);
    std::string leftOut;
    if (filter.rfind('-', 0) == 0)
        leftOut = filter.substr(1);
    else if (filter != "*")
        return;
    struct Suite {
        std::string name;
        int tests;
    };
    std::vector<Suite> suites;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        int tests = 0;
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(j)->name();
            if (!MatchesAny(leftOut, name) && !MatchesAny("DISABLED_*:*.DISABLED_*", name))
                ++tests;
        }
        if (tests > 0)
            suites.push_back({suite.name(), tests});
    }
    if (static_cast<int>(suites.size()) < total)
        return;
    std::stable_sort(suites.begin(), suites.end(), [](const Suite& a, const Suite& b) { return a.tests > b.tests; });
    std::vector<int> load(total, 0);
    std::string mine;
    for (const Suite& suite : suites) {
        const int to = static_cast<int>(std::min_element(load.begin(), load.end()) - load.begin());
        load[to] += suite.tests;
        if (to == index)
            mine += (mine.empty() ? "" : ":") + suite.name + ".*";
    }
    GTEST_FLAG_SET(filter, leftOut.empty() ? mine : mine + "-" + leftOut);
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
}

}  // namespace detail

inline int RunAllTestsOrFail(const char* program)
{
    const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
    const char* shard = std::getenv("GTEST_SHARD_INDEX");
    const std::string sharded = shards && shard ? std::string(" in shard ") + shard + " of " + shards : "";
    ::testing::UnitTest::GetInstance()->listeners().Append(new detail::RunOfItsOwn);
    detail::ShardBySuites();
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
