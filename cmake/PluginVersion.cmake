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

# brenol_module_file_version(MODULE OUT) sets OUT to the file version that the version resource of
# the Windows module MODULE carries (VS_FIXEDFILEINFO's dwFileVersionMS and LS, as four dot-separated
# numbers), or to "" when the module has none. As the system, it finds the resource by its key
# "VS_VERSION_INFO" (UTF-16) and the fixed part after it by its signature 0xFEEF04BD.
function(brenol_module_file_version module out)
  set(${out} "" PARENT_SCOPE)
  file(READ "${module}" hex HEX)
  set(key "560053005f00560045005200530049004f004e005f0049004e0046004f000000")
  set(from 0)
  while(TRUE)
    string(SUBSTRING "${hex}" ${from} -1 rest)
    string(FIND "${rest}" "${key}" at)
    if(at EQUAL -1)
      return()
    endif()
    math(EXPR at "${from} + ${at}")
    math(EXPR odd "${at} % 2")
    if(NOT odd)
      break()
    endif()
    math(EXPR from "${at} + 1")
  endwhile()
  # The fixed part follows the key, aligned to four bytes: the signature, the structure's version,
  # then dwFileVersionMS and dwFileVersionLS, each a little-endian dword.
  string(SUBSTRING "${hex}" ${at} 160 header)
  string(FIND "${header}" "bd04effe" signature)
  math(EXPR odd "${signature} % 2")
  if(signature EQUAL -1 OR odd)
    return()
  endif()
  set(numbers)
  foreach(word_at 20 16 28 24)  # hexadecimal digits after the signature: MS high, MS low, LS high, LS low
    math(EXPR offset "${signature} + ${word_at}")
    string(SUBSTRING "${header}" ${offset} 4 word)
    string(SUBSTRING "${word}" 0 2 low_byte)
    string(SUBSTRING "${word}" 2 2 high_byte)
    math(EXPR number "0x${high_byte}${low_byte}")
    list(APPEND numbers ${number})
  endforeach()
  list(JOIN numbers "." version)
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
