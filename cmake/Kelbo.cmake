# Helpers shared by every folder of the project.

# kelbo_library(<name> [DEPS <targets...>])
# One static library per folder, made of every .cpp of that folder.
function(kelbo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_sources} ${_headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(KELBO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# kelbo_test(<name> [DEPS <targets...>] [DATABASE] [ROLES] [EACH <filters...>]
#            [SPLIT <suite> <n> [<suite> <n>...]] [SHARDS <n>])
# One test program per folder of tests/, registered as one CTest test, or as
# several (EACH, SPLIT, SHARDS).
# DATABASE: the program needs the template database the fixture builds.
# ROLES: the program runs this release's public script, which changes the
# roles of the whole server that the older releases share (and names, in its
# warnings, what it took from them) and the limit of sessions of the logins
# it goes over, or its tests change such a role: its processes run one at a
# time with every other program and bench that does (the lock
# kelbo_roles_server), so that what an older release's script just gave
# those roles is still there when a test reads it, and no two change one
# role at once.
function(kelbo_test name)
  cmake_parse_arguments(ARG "DATABASE;ROLES" "SHARDS" "DEPS;EACH;SPLIT" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kelbo_test_support GTest::gtest)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  if(KELBO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  # EACH: the test program's tests as processes of their own, one for each
  # gtest filter given and one for every test the filters leave out, for
  # tests that each make what the program makes once in its life.
  set(_teste)
  set(_rest ${name})
  set(_rest_filter)
  if(ARG_EACH)
    foreach(_filtru IN LISTS ARG_EACH)
      _kelbo_gtest_entry(${name}.${_filtru} ${name} --gtest_filter=${_filtru})
      list(APPEND _teste ${name}.${_filtru})
    endforeach()
  endif()
  # SPLIT: a suite whose tests together take minutes, as <n> CTest tests
  # of its own, each running every n-th of the suite's tests (Google
  # Test's sharding of a filter naming the suite), but those EACH runs.
  set(_apart ${ARG_EACH})
  list(LENGTH ARG_SPLIT _perechi)
  if(_perechi GREATER 0)
    math(EXPR _impar "${_perechi} % 2")
    if(NOT _impar EQUAL 0)
      message(FATAL_ERROR "kelbo_test(${name}): SPLIT takes a suite and a number of parts")
    endif()
    set(_fara)
    if(ARG_EACH)
      list(JOIN ARG_EACH ":" _fara)
      set(_fara "-${_fara}")
    endif()
    math(EXPR _ultima "${_perechi} - 1")
    foreach(_k RANGE 0 ${_ultima} 2)
      math(EXPR _kn "${_k} + 1")
      list(GET ARG_SPLIT ${_k} _suita)
      list(GET ARG_SPLIT ${_kn} _parti)
      math(EXPR _ultimul "${_parti} - 1")
      foreach(_i RANGE ${_ultimul})
        math(EXPR _n "${_i} + 1")
        set(_t ${name}.${_suita}.${_n}of${_parti})
        _kelbo_gtest_entry(${_t} ${name} --gtest_filter=${_suita}.*${_fara})
        set_property(TEST ${_t} APPEND PROPERTY ENVIRONMENT
                     "GTEST_TOTAL_SHARDS=${_parti}" "GTEST_SHARD_INDEX=${_i}")
        list(APPEND _teste ${_t})
      endforeach()
      list(APPEND _apart "${_suita}.*")
    endforeach()
  endif()
  if(_apart)
    list(JOIN _apart ":" _toate)
    set(_rest ${name}.rest)
    set(_rest_filter --gtest_filter=-${_toate})
  endif()
  # SHARDS: the rest (the whole program without EACH) as that many CTest
  # tests, each running its part of the tests (whole suites: the test
  # programs' main deals them out from Google Test's shard variables), so
  # that a long program runs beside the others in parts well inside its
  # limit, not alone near it at the end of the run.
  if(ARG_SHARDS)
    math(EXPR _ultimul "${ARG_SHARDS} - 1")
    foreach(_i RANGE ${_ultimul})
      math(EXPR _n "${_i} + 1")
      _kelbo_gtest_entry(${_rest}.${_n}of${ARG_SHARDS} ${name} ${_rest_filter})
      set_property(TEST ${_rest}.${_n}of${ARG_SHARDS} APPEND PROPERTY ENVIRONMENT
                   "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${_i}")
      list(APPEND _teste ${_rest}.${_n}of${ARG_SHARDS})
    endforeach()
  else()
    _kelbo_gtest_entry(${_rest} ${name} ${_rest_filter})
    list(APPEND _teste ${_rest})
  endif()
  # Sanitized code runs about three times slower.
  set(_limita 900)
  if(KELBO_SANITIZE)
    set(_limita 2700)
  endif()
  # The program's processes run one at a time, as its tests were written
  # to: beside their own copies of the database they share the server's
  # roles, which the public script each may run changes, and the files
  # their tests name.
  set(_blocari ${name})
  if(ARG_ROLES)
    list(APPEND _blocari kelbo_roles_server)
  endif()
  set_tests_properties(${_teste} PROPERTIES TIMEOUT ${_limita} RESOURCE_LOCK "${_blocari}")
  if(ARG_DATABASE)
    set_property(TEST ${_teste} APPEND PROPERTY FIXTURES_REQUIRED kelbo_db)
  endif()
endfunction()

# One CTest test running a test program, with the report of its tests that
# scripts/run-tests.sh reads after the run (every skipped test named, a run
# whose every test was skipped failed): Google Test writes it where
# GTEST_OUTPUT says, a file for each CTest test.
function(_kelbo_gtest_entry test program)
  string(MAKE_C_IDENTIFIER "${test}" _raport)
  add_test(NAME ${test} COMMAND ${program} --gtest_color=no ${ARGN})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/Testing/gtest/${_raport}.xml")
  kelbo_test_home(${test})
  kelbo_test_sanitizer(${test})
endfunction()

# kelbo_test_sanitizer(<test>)
# In a sanitized build (KELBO_SANITIZE), the leaks inside a system library
# that LeakSanitizer lets pass, each named with why in one file
# (tests/lsan-suppressions.txt); every other leak still fails the test. The
# processes the test starts inherit the variable, and the listing of a test
# program's tests (scripts/check-tests.py) runs with it too. The
# suppressions used are not printed: a test that reads what a child of its
# own printed reads the child's words only.
function(kelbo_test_sanitizer test)
  if(KELBO_SANITIZE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0")
  endif()
endfunction()

# kelbo_test_home(<test>)
# The CTest test's own home, never the account's: what the program and Qt
# keep for the account (QSettings, QStandardPaths: the file chooser's
# columns, the private folders, the restore's record, the documents folder)
# goes under the build's Testing/home/<test>, for the test and for every
# process it starts (they inherit the variables). The fixture
# kelbo_test_homes (tests/CMakeLists.txt) empties the homes at the start of
# every run. A test program run alone makes a home of its own the same way
# (tests/support/TestApp.cpp).
function(kelbo_test_home test)
  string(MAKE_C_IDENTIFIER "${test}" _nume)
  set(_casa ${CMAKE_BINARY_DIR}/Testing/home/${_nume})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "KELBO_TEST_HOME=${_casa}" "HOME=${_casa}" "XDG_CONFIG_HOME=${_casa}/.config"
    "XDG_DATA_HOME=${_casa}/.local/share" "XDG_CACHE_HOME=${_casa}/.cache" "XDG_STATE_HOME=${_casa}/.local/state")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED kelbo_test_homes)
endfunction()

# kelbo_bench(<name> <sources...> [DEPS <targets...>] [ARGS <arguments...>] [DATABASE])
# A benchmark of bench/ (Google Benchmark), run by a CTest test with ARGS
# (./test.sh runs each small, --mic). Google Benchmark says "Failed to match
# any benchmarks" and exits 0 when its filter (--benchmark_filter, or the
# one the bench gives in its code) matches none: the test fails on it.
# DATABASE: after the template database, as the test programs.
# The benches run one at a time: each makes its databases by the public
# script, which goes over every database of the server, and drops them
# again, and what one measures is not the other's load; nor do they run
# beside a test program that runs it (ROLES of kelbo_test).
function(kelbo_bench name)
  cmake_parse_arguments(ARG "DATABASE" "" "DEPS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900
                       FAIL_REGULAR_EXPRESSION "Failed to match any benchmarks"
                       RESOURCE_LOCK "kelbo_bench;kelbo_roles_server")
  kelbo_test_home(${name})
  kelbo_test_sanitizer(${name})
  if(ARG_DATABASE)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED kelbo_db)
  endif()
endfunction()
