# Reproducible Windows modules: the same sources give the same bytes of the plug-in's library, the
# language libraries and the programs, wherever they are checked out and built and whenever.
# - The linker writes no time stamp into the PE headers (nor into the export directory).
# - The compiler writes no build machine's folder: paths below the sources (in __FILE__, the texts
#   of assertions, debugging records) are written below ".", those of the libraries compiled from
#   their sources below "deps" (brenol_map_folder). The compiler cache hands the compiler such
#   paths relative to the build folder (CCACHE_BASEDIR), so both forms are mapped; the map given
#   last wins where two match.
# - Resources (windres) carry no time stamp; static libraries are archived without dates
#   (Debian's binutils are deterministic by default).
add_link_options(-Wl,--no-insert-timestamp)

# brenol_map_folder(FOLDER NAME): the compiler writes paths below FOLDER as below NAME.
function(brenol_map_folder folder name)
  add_compile_options(-ffile-prefix-map=${folder}=${name})
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
  if(relative)
    add_compile_options(-ffile-prefix-map=${relative}=${name})
  endif()
endfunction()

brenol_map_folder(${PROJECT_SOURCE_DIR} .)
