# The Windows Installer's version of a plug-in release (the plug-in's version as its one definition
# in the sources gives it: cmake/PluginVersion.cmake).
#
# A plug-in version reads "Maj.Min.YYYY.MMDD" (major and minor a byte each, written in hexadecimal
# without a leading zero; then the release date), and releases are ordered by major, minor and
# date. Windows Installer compares only the first three fields of a ProductVersion, each field at
# most 255.255.65535, so the date has to fit the third field whole:
#
#   ProductVersion = Maj.Min.((YYYY - 2000) * 512 + MM * 32 + DD)     (Maj and Min in decimal)
#
# the date packed into bits as the FAT file system packs dates: the day in bits 0-4, the month in
# bits 5-8 and the year after 2000 in bits 9-15. One day more adds at least 1, one month more at
# least 32 - 31 = 1, one year more at least 512 - (12 * 32 + 31) = 97, so a later date always
# gives a larger field, and the product versions order exactly as the releases do. 2.0.2025.0301
# becomes 2.0.12897 (12897 = 0x3261: year 25, month 3, day 1). The years 2000 to 2127 fit.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/PluginVersion.cmake)

# brenol_msi_version(PLUGIN_VERSION OUT ERROR) sets OUT to the ProductVersion of PLUGIN_VERSION
# ("Maj.Min.YYYY.MMDD") and ERROR to "", or OUT to "" and ERROR to why the version has none.
function(brenol_msi_version plugin_version out error)
  set(${out} "" PARENT_SCOPE)
  if(NOT plugin_version MATCHES "^([0-9A-Fa-f]?[0-9A-Fa-f])\\.([0-9A-Fa-f]?[0-9A-Fa-f])\\.([0-9][0-9][0-9][0-9])\\.([0-9][0-9])([0-9][0-9])$")
    set(${error} "\"${plugin_version}\" is no version Maj.Min.YYYY.MMDD (major and minor a hexadecimal byte each)"
        PARENT_SCOPE)
    return()
  endif()
  math(EXPR major "0x${CMAKE_MATCH_1}")
  math(EXPR minor "0x${CMAKE_MATCH_2}")
  math(EXPR year "${CMAKE_MATCH_3}")
  math(EXPR month "${CMAKE_MATCH_4}")
  math(EXPR day "${CMAKE_MATCH_5}")
  if(year LESS 2000 OR year GREATER 2127)
    set(${error} "${plugin_version}: the year ${year} is outside 2000-2127, which the version field holds" PARENT_SCOPE)
    return()
  endif()
  if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
    set(${error} "${plugin_version}: the month ${month} and day ${day} are no date" PARENT_SCOPE)
    return()
  endif()
  math(EXPR build "(${year} - 2000) * 512 + ${month} * 32 + ${day}")
  set(${out} "${major}.${minor}.${build}" PARENT_SCOPE)
  set(${error} "" PARENT_SCOPE)
endfunction()
