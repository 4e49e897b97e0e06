# The libraries of the Windows build that Debian builds for Linux only, compiled here with the
# cross compiler from Debian's own sources: GoogleTest from the googletest package
# (/usr/src/googletest), pugixml, RE2 and cpp-httplib from their source packages, which
# scripts/setup-deps.sh --windows unpacks into build/deps-src. Their own warnings are not the
# project's.

set(BRENOL_DEPS_SOURCE "${PROJECT_SOURCE_DIR}/build/deps-src" CACHE PATH
    "Where scripts/setup-deps.sh --windows unpacked the sources of pugixml, RE2 and cpp-httplib")
brenol_map_folder(${BRENOL_DEPS_SOURCE} deps)
foreach(dep pugixml re2 cpp-httplib)
  if(NOT EXISTS "${BRENOL_DEPS_SOURCE}/${dep}/.unpacked")
    message(FATAL_ERROR "The Windows build compiles ${dep} from Debian's sources, which are not in "
                        "${BRENOL_DEPS_SOURCE}/${dep}: run scripts/setup-deps.sh --windows")
  endif()
endforeach()

# pugixml: the XML of the SOAP client, as on Linux.
add_library(brenol_pugixml STATIC "${BRENOL_DEPS_SOURCE}/pugixml/src/pugixml.cpp")
target_include_directories(brenol_pugixml SYSTEM PUBLIC "${BRENOL_DEPS_SOURCE}/pugixml/src")
target_compile_options(brenol_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS brenol_pugixml)

# RE2: the fixture patterns of the substitute host, linear in the text as on Linux.
set(re2_dir "${BRENOL_DEPS_SOURCE}/re2")
add_library(brenol_re2 STATIC
  ${re2_dir}/re2/bitstate.cc ${re2_dir}/re2/compile.cc ${re2_dir}/re2/dfa.cc
  ${re2_dir}/re2/filtered_re2.cc ${re2_dir}/re2/mimics_pcre.cc ${re2_dir}/re2/nfa.cc
  ${re2_dir}/re2/onepass.cc ${re2_dir}/re2/parse.cc ${re2_dir}/re2/perl_groups.cc
  ${re2_dir}/re2/prefilter.cc ${re2_dir}/re2/prefilter_tree.cc ${re2_dir}/re2/prog.cc
  ${re2_dir}/re2/re2.cc ${re2_dir}/re2/regexp.cc ${re2_dir}/re2/set.cc ${re2_dir}/re2/simplify.cc
  ${re2_dir}/re2/stringpiece.cc ${re2_dir}/re2/tostring.cc ${re2_dir}/re2/unicode_casefold.cc
  ${re2_dir}/re2/unicode_groups.cc ${re2_dir}/util/rune.cc ${re2_dir}/util/strutil.cc)
target_include_directories(brenol_re2 SYSTEM PUBLIC "${re2_dir}")
target_compile_options(brenol_re2 PRIVATE -w)
add_library(PkgConfig::RE2 ALIAS brenol_re2)

# cpp-httplib: the translation portal's stand-in, header-only as its upstream ships it.
add_library(brenol_httplib INTERFACE)
target_include_directories(brenol_httplib SYSTEM INTERFACE "${BRENOL_DEPS_SOURCE}/cpp-httplib")
target_link_libraries(brenol_httplib INTERFACE ws2_32 crypt32)
add_library(PkgConfig::HTTPLIB ALIAS brenol_httplib)

# GoogleTest and GoogleMock, only where the tests are built.
if(BRENOL_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE -w)
  endforeach()
  foreach(t gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${t})
      add_library(GTest::${t} ALIAS ${t})
    endif()
  endforeach()
endif()
