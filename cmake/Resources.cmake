# Compiles form layout files (*.dfm) into a module: a generated source defines
# FUNC(name) -> the layout text of "<name>.dfm", or nullptr.
function(mvtl_embed_forms target func)
  set(dfms ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNC=${func} "-DFILES=${dfms}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedForms.cmake
    DEPENDS ${dfms} ${PROJECT_SOURCE_DIR}/cmake/EmbedForms.cmake
    COMMENT "Embedding form layouts of ${target}")
  target_sources(${target} PRIVATE ${out})
endfunction()
