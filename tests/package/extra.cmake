# The Windows Installer package (package/): the versions it maps the plug-in's releases to, and,
# under Wine in a prefix of its own, its installation, upgrades and removal (win32/MsiPackage.sh),
# compared with regsvr32 and, given BRENOL_LINUX_BUILD, with the Linux build's installation script.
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
endif()
