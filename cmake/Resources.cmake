# Compiles form layout files (*.dfm) into a module: a generated source defines
# FUNC(name) -> the layout text of "<name>.dfm", or nullptr.
function(mvtl_embed_forms target func)
  set(dfms ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms.cpp)
  # A list would be split into separate arguments on the command line.
  string(REPLACE ";" "|" files "${dfms}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNC=${func} "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedForms.cmake
    DEPENDS ${dfms} ${PROJECT_SOURCE_DIR}/cmake/EmbedForms.cmake
    COMMENT "Embedding form layouts of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
