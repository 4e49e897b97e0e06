# Writes the version resource script (VERSIONINFO) of one Windows module, as a script:
#
#   cmake -DSOURCE_DIR=<checkout> -DFILE_NAME=PlugKorvex2Brenol.dll -DDESCRIPTION="..." -DOUTPUT=<.rc>
#         -P cmake/VersionInfo.cmake
#
# The file and product version are the plug-in's own (plgVerzePluginu, core/plgMain.h): as four
# numbers (cmake/PluginVersion.cmake) and as the text the plug-in writes, 2.0.2025.0301. The
# copyright is the maker's notice the plug-in shows (kCopyright, core/plgKonfig.cpp). A module
# whose name ends in .exe is a program, any other a library. The script is rewritten only when its
# text changes, so an unchanged version compiles nothing again.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PluginVersion.cmake)
foreach(variable SOURCE_DIR FILE_NAME DESCRIPTION OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "VersionInfo.cmake needs -D${variable}=...")
  endif()
endforeach()

brenol_plugin_version_of_header("${SOURCE_DIR}/core/plgMain.h" PLUGIN_VERSION)
brenol_file_version("${PLUGIN_VERSION}" file_version)
string(REPLACE "." "," VERSION_COMMAS "${file_version}")

file(STRINGS "${SOURCE_DIR}/core/plgKonfig.cpp" line REGEX "kCopyright = u\"" ENCODING UTF-8)
if(NOT line MATCHES "kCopyright = u\"([^\"\\\\]*)\"")
  message(FATAL_ERROR "${SOURCE_DIR}/core/plgKonfig.cpp does not define kCopyright as one plain text")
endif()
set(COPYRIGHT "${CMAKE_MATCH_1}")

get_filename_component(INTERNAL_NAME "${FILE_NAME}" NAME_WE)
if(FILE_NAME MATCHES "\\.[eE][xX][eE]$")
  set(FILE_TYPE 0x1)  # VFT_APP
else()
  set(FILE_TYPE 0x2)  # VFT_DLL
endif()
string(REPLACE "\"" "\"\"" DESCRIPTION "${DESCRIPTION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionInfo.rc.in "${OUTPUT}" @ONLY)
