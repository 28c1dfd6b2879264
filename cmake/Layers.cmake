# fenn_expose_headers(target folder [ROOT dir]): the target's own headers, and only those, are
# what it shows the targets that link it, included as "<folder>/<file>.h" ("store/metadata.h",
# "publishing/formats/zip_reader.h"). Each library gets an include root of its own in the build
# tree holding one link to its folder (under ROOT, by default src/), so a source that includes a
# header of a layer its library does not link finds no such file and does not build: the link
# graph is the layering.
function(fenn_expose_headers target folder)
  cmake_parse_arguments(ARG "" "ROOT" "" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${CMAKE_SOURCE_DIR}/src)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${ARG_ROOT}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
