#pragma once
// Runs the program's tests and fails the run that ran none: a program with
// no test, or a filter (--gtest_filter, as an EACH of kelbo_test gives it)
// that selects none of its tests, would otherwise pass having checked
// nothing. Listing the tests (--gtest_list_tests) runs none and is no run;
// nor is a filter that only leaves tests out ("-A:B", the rest of an EACH)
// when every test is left out by name: each runs in a process of its own.
#include <cstdio>
#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace testsupport {

inline int RunAllTestsOrFail(const char* program)
{
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    const std::string filter = GTEST_FLAG_GET(filter);
    if (run.test_to_run_count() > 0 || GTEST_FLAG_GET(list_tests) ||
        (run.total_test_count() > 0 && filter.rfind('-', 0) == 0))
        return result;
    const char* name = std::strrchr(program, '/') ? std::strrchr(program, '/') + 1 : program;
    if (run.total_test_count() == 0)
        std::fprintf(stderr, "%s: the program holds no test: nothing ran\n", name);
    else
        std::fprintf(stderr, "%s: the filter \"%s\" selects none of its %d tests: nothing ran\n", name,
                     filter.c_str(), run.total_test_count());
    return 1;
}

}  // namespace testsupport
