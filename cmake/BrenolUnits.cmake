# Helpers that keep the per-folder CMake files short: a folder's units are every .cpp in it, and
# every CTest entry runs under a time limit.

# brenol_units(VAR DIR...) collects the .cpp files of the given folders (not recursive).
function(brenol_units var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# Time limits. A test that hangs (a matcher gone slow, a window waiting for input nobody sends)
# fails with a timeout instead of holding the suite. The default is many times what the slowest
# program needs on a loaded two-core machine (about 10 s in a Debug build); the sanitizer build runs
# several times slower and gets BRENOL_TEST_TIMEOUT_SANITIZED_FACTOR times as much.
set(BRENOL_TEST_TIMEOUT 180 CACHE STRING "Seconds a CTest entry may run unless it states its own limit")
set(BRENOL_TEST_TIMEOUT_SANITIZED_FACTOR 5 CACHE STRING
    "How many times longer a CTest entry may run in the sanitizer build (BRENOL_SANITIZE)")

# brenol_test_timeout(VAR [SECONDS]) gives the limit of a CTest entry in this build: SECONDS (or
# BRENOL_TEST_TIMEOUT), multiplied for the sanitizer build.
function(brenol_test_timeout var)
  set(seconds ${BRENOL_TEST_TIMEOUT})
  if(ARGC GREATER 1)
    set(seconds ${ARGV1})
  endif()
  if(BRENOL_SANITIZE)
    math(EXPR seconds "${seconds} * ${BRENOL_TEST_TIMEOUT_SANITIZED_FACTOR}")
  endif()
  set(${var} ${seconds} PARENT_SCOPE)
endfunction()

# Gives every CTest entry of the calling folder that states no TIMEOUT of its own the default
# limit, once that folder's CMake file is done (so also entries added there with plain add_test).
# The first call also registers the entry `ctest_time_limits`, which fails when any CTest entry of
# the build has no time limit (cmake/CheckTestTimeouts.cmake).
function(brenol_limit_tests_of_this_folder)
  get_property(scheduled DIRECTORY PROPERTY BRENOL_TIME_LIMITS_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY BRENOL_TIME_LIMITS_SCHEDULED TRUE)
    cmake_language(DEFER CALL brenol_apply_default_time_limits)
  endif()
  get_property(checked GLOBAL PROPERTY BRENOL_TIME_LIMITS_CHECKED)
  if(NOT checked)
    set_property(GLOBAL PROPERTY BRENOL_TIME_LIMITS_CHECKED TRUE)
    add_test(NAME ctest_time_limits
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCTEST=${CMAKE_CTEST_COMMAND}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestTimeouts.cmake)
    set_tests_properties(ctest_time_limits PROPERTIES TIMEOUT 60)
  endif()
endfunction()

function(brenol_apply_default_time_limits)
  brenol_test_timeout(seconds)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
    endif()
  endforeach()
endfunction()

# brenol_test(NAME DIR [TIMEOUT SECONDS] LIBS...) builds one GoogleTest program from the .cpp
# files of DIR and registers it with CTest, limited to SECONDS (default BRENOL_TEST_TIMEOUT; both
# multiplied in the sanitizer build). Tests of what exists on one platform only live in DIR/posix
# (Linux) or DIR/win32 (Windows) and are built there alone.
function(brenol_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "")
  set(libs ${arg_UNPARSED_ARGUMENTS})
  if(WIN32)
    set(platform_dir ${dir}/win32)
  else()
    set(platform_dir ${dir}/posix)
  endif()
  brenol_units(sources ${dir} ${platform_dir})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libs} brenol_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${platform_dir})
  # Tests that read files of the source tree find it here (not through __FILE__, which the
  # compiler cache may make relative).
  target_compile_definitions(${name} PRIVATE BRENOL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             BRENOL_PLUGIN_FILE="$<TARGET_FILE_NAME:PlugKorvex2Brenol>")
  # One CTest entry per program, not per case: a program starts its helpers (the T-SQL grammar
  # check's process, test libraries) once, which keeps the whole suite fast.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  brenol_test_timeout(seconds ${arg_TIMEOUT})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "BRENOL_BIN=${CMAKE_BINARY_DIR}/bin;BRENOL_SOURCE=${PROJECT_SOURCE_DIR}"
    TIMEOUT ${seconds})
  brenol_limit_tests_of_this_folder()
endfunction()
