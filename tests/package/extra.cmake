# The Windows Installer package (package/): the versions it maps the plug-in's releases to, and,
# under Wine in a prefix of its own, its installation, upgrades, repair and removal
# (win32/MsiPackage.sh), compared with regsvr32 and, given BRENOL_LINUX_BUILD, with the Linux
# build's installation script; and the release rebuilt and signed (win32/ReleaseBuild.sh).
if(TARGET msi)
  add_test(NAME msi_versions
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/MsiVersionTest.cmake)
  set_tests_properties(msi_versions PROPERTIES TIMEOUT 60)

  set(linux_bin "")
  if(BRENOL_LINUX_BUILD)
    set(linux_bin ${BRENOL_LINUX_BUILD}/bin)
  endif()
  add_test(NAME msi_package
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32/MsiPackage.sh ${CMAKE_BINARY_DIR}/bin
                   $<TARGET_PROPERTY:msi,PACKAGE_FILE> ${PROJECT_SOURCE_DIR} ${WIXL} ${MSIBUILD}
                   $<TARGET_PROPERTY:msi,PRODUCT_ICON> ${linux_bin})
  brenol_test_timeout(msi_package_seconds 600)
  set_tests_properties(msi_package PROPERTIES TIMEOUT ${msi_package_seconds})

  # The release built again in a folder of its own, signed with a throw-away certificate
  # (win32/ReleaseBuild.sh): the same bytes as this build's, signatures aside, and signed as it
  # should be. It compiles the plug-in's library from nothing: some minutes on two cores.
  find_program(OPENSSL openssl)
  find_program(OSSLSIGNCODE osslsigncode)
  if(NOT OPENSSL OR NOT OSSLSIGNCODE)
    message(FATAL_ERROR "The release's tests need openssl and osslsigncode (Debian packages); "
                        "scripts/setup-deps.sh installs them")
  endif()
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER targets INCLUDE REGEX "^test_core_lng[0-9]+$")
  add_test(NAME release_build
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/win32/ReleaseBuild.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                   ${CMAKE_BUILD_TYPE} ${targets})
  brenol_test_timeout(release_build_seconds 1800)
  set_tests_properties(release_build PROPERTIES TIMEOUT ${release_build_seconds})
endif()
