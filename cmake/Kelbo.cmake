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

# kelbo_test(<name> [DEPS <targets...>] [DATABASE])
# One test program per folder of tests/, registered as one CTest test.
# DATABASE: the program needs the template database the fixture builds.
function(kelbo_test name)
  cmake_parse_arguments(ARG "DATABASE" "" "DEPS;EACH" ${ARGN})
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
  if(ARG_EACH)
    foreach(_filtru IN LISTS ARG_EACH)
      add_test(NAME ${name}.${_filtru} COMMAND ${name} --gtest_color=no --gtest_filter=${_filtru})
      list(APPEND _teste ${name}.${_filtru})
    endforeach()
    list(JOIN ARG_EACH ":" _toate)
    add_test(NAME ${name}.rest COMMAND ${name} --gtest_color=no --gtest_filter=-${_toate})
    list(APPEND _teste ${name}.rest)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set(_teste ${name})
  endif()
  # Sanitized code runs about three times slower.
  set(_limita 900)
  if(KELBO_SANITIZE)
    set(_limita 2700)
  endif()
  set_tests_properties(${_teste} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT ${_limita})
  if(ARG_DATABASE)
    set_tests_properties(${_teste} PROPERTIES FIXTURES_REQUIRED kelbo_db)
  endif()
endfunction()
