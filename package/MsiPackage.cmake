# Builds the plug-in's Windows Installer package with wixl (msitools), as a script:
#
#   cmake -DWIXL=wixl -DSOURCE=package/Brenol.wxs -DLIBRARY_DIR=build/win32/bin
#         -DOUTPUT=build/win32/PlugKorvex2Brenol.msi
#         (-DVERSION_HEADER=core/plgMain.h | -DPLUGIN_VERSION=Maj.Min.YYYY.MMDD) -P package/MsiPackage.cmake
#
# The version is the plug-in's own (VERSION_HEADER, its one definition), or another one given for
# a package of a different release (the package test's upgrade). LIBRARY_DIR holds the files the
# package ships; the package is written under a temporary name and renamed when whole.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/MsiVersion.cmake)

foreach(variable WIXL SOURCE LIBRARY_DIR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "MsiPackage.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT DEFINED PLUGIN_VERSION)
  if(NOT DEFINED VERSION_HEADER)
    message(FATAL_ERROR "MsiPackage.cmake needs -DVERSION_HEADER=... or -DPLUGIN_VERSION=...")
  endif()
  brenol_plugin_version_of_header("${VERSION_HEADER}" PLUGIN_VERSION)
endif()
brenol_msi_version("${PLUGIN_VERSION}" product_version error)
if(error)
  message(FATAL_ERROR "No Windows Installer version for the plug-in's version: ${error}")
endif()
# The package replaces every installed release up to its own version, a rebuild of the same
# release included. wixl leaves out UpgradeVersion's IncludeMaximum, so the bound is given as the
# version after this one, which the Installer excludes; no release lies between the two.
string(REGEX MATCH "^([0-9]+\\.[0-9]+)\\.([0-9]+)$" ignored "${product_version}")
math(EXPR next "${CMAKE_MATCH_2} + 1")
set(upgrade_limit "${CMAKE_MATCH_1}.${next}")

get_filename_component(source "${SOURCE}" ABSOLUTE)
get_filename_component(output "${OUTPUT}" ABSOLUTE)
# wixl finds the files the package ships relative to its working folder.
execute_process(
  COMMAND "${WIXL}" --arch x86 -D "ProductVersion=${product_version}" -D "UpgradeLimit=${upgrade_limit}"
          -D "PluginVersion=${PLUGIN_VERSION}" -o "${output}.tmp" "${source}"
  WORKING_DIRECTORY "${LIBRARY_DIR}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${output}.tmp")
  message(FATAL_ERROR "wixl could not build ${output} (${status})")
endif()
file(RENAME "${output}.tmp" "${output}")
