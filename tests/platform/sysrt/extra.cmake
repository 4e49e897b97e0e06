# The peer library of the sysrt tests: loaded at run time by test_sysrt (never linked to it), so
# BSTRs, error information and class creation really cross a library boundary.
add_library(sysrt_peer SHARED ${CMAKE_CURRENT_LIST_DIR}/peer/Peer.cpp)
target_link_libraries(sysrt_peer PRIVATE sysrt)
if(TARGET test_sysrt)
  add_dependencies(test_sysrt sysrt_peer)
  target_compile_definitions(test_sysrt PRIVATE SYSRT_PEER_PATH="$<TARGET_FILE:sysrt_peer>")
endif()
