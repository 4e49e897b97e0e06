# Language libraries for the message tests, built beside test_core under the names the plug-in
# looks for (PlugKorvex2BrenolLng<n>.DLL): one per export kind, one with two exports, one with
# none, and a file that is no library at all. The language numbers are outside the host's list of
# registered languages, so no other test program loads them by accident.
if(TARGET test_core)
  set(BRENOL_TEST_LANG_DIR ${CMAKE_CURRENT_LIST_DIR}/lang)
  set(BRENOL_TEST_LANG_OUT ${CMAKE_BINARY_DIR}/bin)

  function(brenol_test_language number source)
    set(target test_core_lng${number})
    add_library(${target} MODULE ${BRENOL_TEST_LANG_DIR}/${source})
    set_target_properties(${target} PROPERTIES
      PREFIX "" SUFFIX ".DLL" OUTPUT_NAME "PlugKorvex2BrenolLng${number}"
      LIBRARY_OUTPUT_DIRECTORY ${BRENOL_TEST_LANG_OUT})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
    if(WIN32)
      # Exports under their plain names (TranslateCP is stdcall, which would decorate it).
      target_link_options(${target} PRIVATE -Wl,--kill-at)
    endif()
    add_dependencies(test_core ${target})
  endfunction()

  brenol_test_language(2 LngCtiOznamID.cpp)
  brenol_test_language(3 LngTranslateCP.cpp)
  brenol_test_language(13 LngCtiOznamIDW.cpp)
  brenol_test_language(14 LngTranslateW.cpp)
  brenol_test_language(15 LngBezExportu.cpp)
  brenol_test_language(17 LngDvaExporty.cpp)

  add_custom_command(
    OUTPUT ${BRENOL_TEST_LANG_OUT}/PlugKorvex2BrenolLng16.DLL
    COMMAND ${CMAKE_COMMAND} -E copy ${BRENOL_TEST_LANG_DIR}/NeniKnihovna.txt
            ${BRENOL_TEST_LANG_OUT}/PlugKorvex2BrenolLng16.DLL
    DEPENDS ${BRENOL_TEST_LANG_DIR}/NeniKnihovna.txt)
  add_custom_target(test_core_lng16 DEPENDS ${BRENOL_TEST_LANG_OUT}/PlugKorvex2BrenolLng16.DLL)
  add_dependencies(test_core test_core_lng16)
endif()
