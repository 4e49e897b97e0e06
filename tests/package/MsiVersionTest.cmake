# The Windows Installer versions of plug-in versions (package/MsiVersion.cmake): known values, the
# order of releases kept where the Installer looks (the first three fields), the refusals, the
# file versions (cmake/PluginVersion.cmake), and the plug-in's version read from its definition.
#   cmake -DSOURCE_DIR=<checkout> -P tests/package/MsiVersionTest.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/package/MsiVersion.cmake)
set(failures 0)
macro(fail)
  message(SEND_ERROR ${ARGN})
  math(EXPR failures "${failures} + 1")
endmacro()

# plug-in version | ProductVersion
set(known
  "2.0.2025.0301|2.0.12897"
  "2.0.2000.0101|2.0.33"
  "2.0.2127.1231|2.0.65439"
  "1.a.2024.0229|1.10.12381"
  "ff.ff.2025.0301|255.255.12897")
foreach(case IN LISTS known)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 plugin)
  list(GET case 1 expected)
  brenol_msi_version("${plugin}" product error)
  if(NOT product STREQUAL expected OR error)
    fail("${plugin}: got \"${product}\" (${error}), expected ${expected}")
  endif()
endforeach()

# Releases in their order, neighbours where a careless mapping would tie or turn them round: days
# and months at their ends, a year's last day, the last year before a minor release, a plain
# release after a hexadecimal minor.
set(releases 1.0.2000.0101 1.9.2024.1231 1.a.2013.0501 1.ff.2001.0101 2.0.2025.0131 2.0.2025.0201
             2.0.2025.0301 2.0.2025.0302 2.0.2025.1231 2.0.2026.0101 2.0.2127.1231 2.1.2000.0101 10.0.2000.0101)
set(previous "")
foreach(plugin IN LISTS releases)
  brenol_msi_version("${plugin}" product error)
  if(error)
    fail("${plugin}: ${error}")
  elseif(previous AND NOT previous_product VERSION_LESS product)
    fail("${previous} (${previous_product}) does not come before ${plugin} (${product})")
  endif()
  if(NOT product MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255
     OR CMAKE_MATCH_3 GREATER 65535)
    fail("${plugin}: ${product} is no ProductVersion (255.255.65535 at most)")
  endif()
  set(previous ${plugin})
  set(previous_product ${product})
endforeach()

# The file version of the version resources and the File table: four decimal numbers, the month
# and day one of them.
foreach(case "2.0.2025.0301|2.0.2025.301" "1.a.2024.0229|1.10.2024.229" "ff.ff.2127.1231|255.255.2127.1231"
             "2.0.2025.0101|2.0.2025.101")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 plugin)
  list(GET case 1 expected)
  brenol_file_version("${plugin}" file_version)
  if(NOT file_version STREQUAL expected)
    fail("${plugin}: the file version \"${file_version}\", expected ${expected}")
  endif()
endforeach()

# Versions that have no ProductVersion, and why.
set(refused
  "2.0.1999.1231|the year 1999"
  "2.0.2128.0101|the year 2128"
  "2.0.2025.1301|the month 13"
  "2.0.2025.0132|day 32"
  "2.0.2025.0001|the month 0"
  "100.0.2025.0301|no version"
  "2.0.2025.301|no version"
  "2.0.2o25.0301|no version"
  "|no version")
foreach(case IN LISTS refused)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 plugin)
  list(GET case 1 reason)
  brenol_msi_version("${plugin}" product error)
  if(NOT product STREQUAL "" OR NOT error MATCHES "${reason}")
    fail("\"${plugin}\": got \"${product}\", \"${error}\"; expected a refusal naming \"${reason}\"")
  endif()
endforeach()

# The version as its definition gives it: hexadecimal major and minor in lower case, without
# leading zeros; and the product's own definition reads as a version the package can take.
set(header ${CMAKE_CURRENT_BINARY_DIR}/MsiVersionTest.h)
file(WRITE ${header} "inline constexpr uint64_t plgVerzePluginu = (uint64_t{0x10A} << 32) | 0x20240229;\n")
brenol_plugin_version_of_header(${header} plugin)
file(REMOVE ${header})
if(NOT plugin STREQUAL "1.a.2024.0229")
  fail("(0x10A << 32) | 0x20240229 read as \"${plugin}\", expected 1.a.2024.0229")
endif()
brenol_plugin_version_of_header(${SOURCE_DIR}/core/plgMain.h plugin)
brenol_msi_version("${plugin}" product error)
if(error)
  fail("the plug-in's own version: ${error}")
endif()

if(failures)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
message("Windows Installer versions: all cases pass (the plug-in's ${plugin} is ${product})")
