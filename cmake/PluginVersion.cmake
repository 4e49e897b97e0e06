# The plug-in's version as the build reads it from its one definition in the sources
# (plgVerzePluginu in core/plgMain.h), and the file version that the Windows modules and their
# package carry for it. Used by the version resources (cmake/VersionInfo.cmake) and the Windows
# Installer package (package/MsiVersion.cmake), so neither can drift from what the plug-in reports.

# brenol_plugin_version_of_header(HEADER OUT) reads plgVerzePluginu, "(uint64_t{0xHIGH} << 32) |
# 0xYYYYMMDD", from HEADER and sets OUT to the version's text, as the plug-in writes it
# ("Maj.Min.YYYY.MMDD", major and minor in hexadecimal without a leading zero).
function(brenol_plugin_version_of_header header out)
  file(STRINGS "${header}" line REGEX "plgVerzePluginu = ")
  if(NOT line MATCHES "plgVerzePluginu = \\(uint64_t\\{0x([0-9A-Fa-f]+)\\} << 32\\) \\| 0x([0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9])[^0-9A-Fa-f]")
    message(FATAL_ERROR "${header} does not define plgVerzePluginu as (uint64_t{0xHIGH} << 32) | 0xYYYYMMDD")
  endif()
  set(date ${CMAKE_MATCH_2})
  math(EXPR major "(0x${CMAKE_MATCH_1} >> 8) & 0xFF" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR minor "0x${CMAKE_MATCH_1} & 0xFF" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" major "${major}")
  string(REGEX REPLACE "^0x" "" minor "${minor}")
  string(TOLOWER "${major}.${minor}" release)
  string(SUBSTRING "${date}" 0 4 year)
  string(SUBSTRING "${date}" 4 4 month_day)
  set(${out} "${release}.${year}.${month_day}" PARENT_SCOPE)
endfunction()

# brenol_file_version(PLUGIN_VERSION OUT) sets OUT to the four numbers of a Windows file version
# for the plug-in's version, dot-separated as the Installer's File table writes them: major and
# minor in decimal, the year, and the month and day as one number (2.0.2025.0301 gives
# 2.0.2025.301). Each field holds 16 bits, so every plug-in version has one, and a later release
# always has the larger file version.
function(brenol_file_version plugin_version out)
  if(NOT plugin_version MATCHES "^([0-9A-Fa-f]?[0-9A-Fa-f])\\.([0-9A-Fa-f]?[0-9A-Fa-f])\\.([0-9][0-9][0-9][0-9])\\.([0-9][0-9][0-9][0-9])$")
    message(FATAL_ERROR "\"${plugin_version}\" is no version Maj.Min.YYYY.MMDD")
  endif()
  math(EXPR major "0x${CMAKE_MATCH_1}")
  math(EXPR minor "0x${CMAKE_MATCH_2}")
  # math() reads the leading zeros of the date's digits as decimal ones.
  math(EXPR year "${CMAKE_MATCH_3}")
  math(EXPR month_day "${CMAKE_MATCH_4}")
  set(${out} "${major}.${minor}.${year}.${month_day}" PARENT_SCOPE)
endfunction()
