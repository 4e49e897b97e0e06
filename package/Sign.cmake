# Signs a file of the release (the plug-in's library, the package) in place with osslsigncode:
# Authenticode, SHA-256, the description "Brenol", and with SIGN_TIMESTAMP_URL a countersignature
# of that RFC 3161 time-stamp server, so the signature stays valid after the certificate expires.
#
#   cmake -DOSSLSIGNCODE=osslsigncode -DSIGN_PKCS12=<certificate.p12> [-DSIGN_PASSWORD_FILE=<file>]
#         [-DSIGN_TIMESTAMP_URL=<url>] -DSIGN_FILE=<file> -P package/Sign.cmake
#
# or, included, brenol_sign(FILE) with the same variables set. SIGN_PKCS12 holds the code-signing
# certificate with its private key; the password stays in SIGN_PASSWORD_FILE, which osslsigncode
# reads itself, so it is never on a command line, in a log or in CMake's cache. The signed file is
# written beside the file and renamed over it when whole.
cmake_minimum_required(VERSION 3.25)

function(brenol_sign file)
  foreach(variable OSSLSIGNCODE SIGN_PKCS12)
    if(NOT ${variable})
      message(FATAL_ERROR "Signing ${file} needs ${variable}")
    endif()
  endforeach()
  set(options -pkcs12 "${SIGN_PKCS12}" -h sha256 -n Brenol)
  if(SIGN_PASSWORD_FILE)
    list(APPEND options -readpass "${SIGN_PASSWORD_FILE}")
  endif()
  if(SIGN_TIMESTAMP_URL)
    list(APPEND options -ts "${SIGN_TIMESTAMP_URL}")
  endif()
  file(REMOVE "${file}.signed")
  execute_process(COMMAND "${OSSLSIGNCODE}" sign ${options} -in "${file}" -out "${file}.signed"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    file(REMOVE "${file}.signed")
    message(FATAL_ERROR "osslsigncode could not sign ${file} with ${SIGN_PKCS12}:\n${output}")
  endif()
  file(RENAME "${file}.signed" "${file}")
endfunction()

if(DEFINED SIGN_FILE)
  brenol_sign("${SIGN_FILE}")
endif()
