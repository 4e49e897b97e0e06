# The version resource of the Windows modules the product ships (the plug-in's library and the
# substitute host's program): brenol_version_resource(TARGET DESCRIPTION) writes its script from
# the plug-in's version (cmake/VersionInfo.cmake), compiles it with windres and links it into
# TARGET, whose file name it carries as OriginalFilename. The script is made again whenever the
# version or the maker's notice may have changed, and compiled only when its text did.
function(brenol_version_resource target description)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.obj)
  add_custom_command(OUTPUT ${rc}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFILE_NAME=$<TARGET_FILE_NAME:${target}>
            -DDESCRIPTION=${description} -DOUTPUT=${rc} -P ${PROJECT_SOURCE_DIR}/cmake/VersionInfo.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/core/plgMain.h ${PROJECT_SOURCE_DIR}/core/plgKonfig.cpp
            ${PROJECT_SOURCE_DIR}/cmake/VersionInfo.cmake ${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in
            ${PROJECT_SOURCE_DIR}/cmake/PluginVersion.cmake
    VERBATIM)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${rc} -o ${object}
    DEPENDS ${rc}
    COMMENT "Compiling the version resource of ${target}"
    VERBATIM)
  set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${object})
endfunction()
