# Code signing of the release, a build option of the Windows build: with a code-signing certificate
# given, the plug-in's library is signed as soon as it is linked (so the package ships it signed)
# and the Windows Installer package as soon as it is built (package/Sign.cmake). Without one,
# nothing is signed, and configuring says so once. The three settings are cache variables, taken
# from the environment variables of the same names when the build folder is first configured:
#   BRENOL_SIGN_PKCS12         the certificate with its private key (PKCS#12, .p12/.pfx)
#   BRENOL_SIGN_PASSWORD_FILE  a file holding its password (never the password itself)
#   BRENOL_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server (optional)
set(BRENOL_SIGN_PKCS12 "$ENV{BRENOL_SIGN_PKCS12}" CACHE FILEPATH
    "Code-signing certificate with its private key (PKCS#12) that signs the library and the package; empty: unsigned")
set(BRENOL_SIGN_PASSWORD_FILE "$ENV{BRENOL_SIGN_PASSWORD_FILE}" CACHE FILEPATH
    "A file holding the password of BRENOL_SIGN_PKCS12")
set(BRENOL_SIGN_TIMESTAMP_URL "$ENV{BRENOL_SIGN_TIMESTAMP_URL}" CACHE STRING
    "RFC 3161 time-stamp server that countersigns the signatures (optional)")

# The options that give package/Sign.cmake the settings; empty when nothing is signed.
set(BRENOL_SIGN_OPTIONS)
if(BRENOL_SIGN_PKCS12)
  find_program(OSSLSIGNCODE osslsigncode)
  if(NOT OSSLSIGNCODE)
    message(FATAL_ERROR "Signing needs osslsigncode (Debian package osslsigncode); scripts/setup-deps.sh installs it")
  endif()
  foreach(file BRENOL_SIGN_PKCS12 BRENOL_SIGN_PASSWORD_FILE)
    if(${file} AND NOT EXISTS "${${file}}")
      message(FATAL_ERROR "${file}: there is no file ${${file}}")
    endif()
  endforeach()
  set(BRENOL_SIGN_OPTIONS -DOSSLSIGNCODE=${OSSLSIGNCODE} -DSIGN_PKCS12=${BRENOL_SIGN_PKCS12}
      -DSIGN_PASSWORD_FILE=${BRENOL_SIGN_PASSWORD_FILE} -DSIGN_TIMESTAMP_URL=${BRENOL_SIGN_TIMESTAMP_URL})
  message(STATUS "Signing the plug-in's library and package with ${BRENOL_SIGN_PKCS12}")
else()
  message(STATUS "Not signing the plug-in's library and package: no code-signing certificate (BRENOL_SIGN_PKCS12)")
endif()

# brenol_sign_after_link(TARGET) signs the target's file whenever it is linked (when signing).
function(brenol_sign_after_link target)
  if(BRENOL_SIGN_OPTIONS)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} ${BRENOL_SIGN_OPTIONS} -DSIGN_FILE=$<TARGET_FILE:${target}>
              -P ${PROJECT_SOURCE_DIR}/package/Sign.cmake
      COMMENT "Signing $<TARGET_FILE_NAME:${target}>"
      VERBATIM)
  endif()
endfunction()
