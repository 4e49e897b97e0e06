# Helpers that keep the per-folder CMake files short: a folder's units are every .cpp in it.

# brenol_units(VAR DIR...) collects the .cpp files of the given folders (not recursive).
function(brenol_units var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# brenol_test(NAME DIR LIBS...) builds one GoogleTest program from the .cpp files of DIR and
# registers it with CTest. Tests of what exists on one platform only live in DIR/posix (Linux)
# or DIR/win32 (Windows) and are built there alone.
function(brenol_test name dir)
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
  target_link_libraries(${name} PRIVATE ${ARGN} brenol_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests ${platform_dir})
  # Tests that read files of the source tree find it here (not through __FILE__, which the
  # compiler cache may make relative).
  target_compile_definitions(${name} PRIVATE BRENOL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             BRENOL_PLUGIN_FILE="$<TARGET_FILE_NAME:PlugKorvex2Brenol>")
  # One CTest entry per program, not per case: a program starts its helpers (the T-SQL grammar
  # check's process, test libraries) once, which keeps the whole suite fast.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "BRENOL_BIN=${CMAKE_BINARY_DIR}/bin;BRENOL_SOURCE=${PROJECT_SOURCE_DIR}")
endfunction()
