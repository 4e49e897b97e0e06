# Builds the plug-in's Windows Installer package with wixl and msibuild (msitools), as a script:
#
#   cmake -DWIXL=wixl -DMSIBUILD=msibuild -DSOURCE=package/Brenol.wxs -DLIBRARY_DIR=build/win32/bin
#         -DICON=<product icon .ico> -DOUTPUT=build/win32/PlugKorvex2Brenol.msi
#         (-DVERSION_HEADER=core/plgMain.h | -DPLUGIN_VERSION=Maj.Min.YYYY.MMDD)
#         [-DOSSLSIGNCODE=... -DSIGN_PKCS12=... ...: package/Sign.cmake] -P package/MsiPackage.cmake
#
# The version is the plug-in's own (VERSION_HEADER, its one definition), or another one given for
# a package of a different release (the package test's upgrade). LIBRARY_DIR holds the files the
# package ships. The library must carry that version in its version resource, which goes into the
# File table (the Installer then replaces the file by the rules for versioned files); a library of
# another version is refused, so the package and what it ships cannot drift. With SIGN_PKCS12 the
# package is signed. It is written under a temporary name and renamed when whole.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/MsiVersion.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Sign.cmake)

foreach(variable WIXL MSIBUILD SOURCE LIBRARY_DIR ICON OUTPUT)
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

# The library's own version, which the File table carries.
set(library "${LIBRARY_DIR}/PlugKorvex2Brenol.dll")
brenol_file_version("${PLUGIN_VERSION}" file_version)
brenol_module_file_version("${library}" library_version)
if(NOT library_version STREQUAL file_version)
  message(FATAL_ERROR "${library} carries the file version \"${library_version}\", not ${file_version} "
                      "of the release ${PLUGIN_VERSION} that the package would be")
endif()

get_filename_component(source "${SOURCE}" ABSOLUTE)
get_filename_component(output "${OUTPUT}" ABSOLUTE)
get_filename_component(library_dir "${LIBRARY_DIR}" ABSOLUTE)
get_filename_component(icon "${ICON}" ABSOLUTE)
set(building "${output}.tmp")
# wixl finds the files the package ships relative to its working folder, and takes no other paths.
file(RELATIVE_PATH icon "${library_dir}" "${icon}")
execute_process(
  COMMAND "${WIXL}" --arch x86 -D "ProductVersion=${product_version}" -D "UpgradeLimit=${upgrade_limit}"
          -D "PluginVersion=${PLUGIN_VERSION}" -D "ProductIcon=${icon}" -o "${building}" "${source}"
  WORKING_DIRECTORY "${library_dir}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${building}")
  message(FATAL_ERROR "wixl could not build ${output} (${status})")
endif()
# wixl gives no file a version, and a hash to every one; a versioned file takes no hash (the
# Installer compares versions, and hashes only of unversioned files).
execute_process(
  COMMAND "${MSIBUILD}" "${building}"
          -q "UPDATE `File` SET `Version` = '${library_version}' WHERE `File` = 'PluginLibrary'"
          -q "DELETE FROM `MsiFileHash` WHERE `File_` = 'PluginLibrary'"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${building}")
  message(FATAL_ERROR "msibuild could not give ${output} the library's version (${status})")
endif()
if(SIGN_PKCS12)
  brenol_sign("${building}")
endif()
file(RENAME "${building}" "${output}")
