# What `cmake --install` puts under the prefix: bin/mvtl; the library with a
# versioned name and the platform library under lib/ (beside mvtl on
# Windows); the language files and samples under share/mosvantrel; the C
# header for hosts, a pkg-config file and a CMake package. Every run path is
# relative, so the prefix may be moved.
if(NOT WIN32)
  set_target_properties(Mosvantrel mvtl_platform PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  set_target_properties(mvtl PROPERTIES INSTALL_RPATH "$ORIGIN/${MVTL_LIB_FROM_BIN}")
endif()
target_include_directories(Mosvantrel INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS mvtl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Mosvantrel
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The platform library is the library's and the host's, never a host author's.
install(TARGETS mvtl_platform
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/mosvantrel.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/lang ${PROJECT_SOURCE_DIR}/data/samples
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mosvantrel)

file(RELATIVE_PATH MVTL_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/mosvantrel.pc.in ${CMAKE_BINARY_DIR}/mosvantrel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/mosvantrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The CMake package: an imported target found relative to the package's own
# folder (the platform library is no part of it, so it is written here).
include(CMakePackageConfigHelpers)
set(MVTL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Mosvantrel)
file(RELATIVE_PATH MVTL_CMAKE_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/cmake/Mosvantrel ${CMAKE_INSTALL_PREFIX})
if(WIN32)
  set(MVTL_LINK_LOCATION "IMPORTED_IMPLIB \"\${_mvtl_prefix}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_LINKER_FILE_NAME:Mosvantrel>\"\n    IMPORTED_LOCATION \"\${_mvtl_prefix}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:Mosvantrel>\"")
else()
  set(MVTL_LINK_LOCATION "IMPORTED_LOCATION \"\${_mvtl_prefix}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:Mosvantrel>\"\n    IMPORTED_SONAME $<TARGET_SONAME_FILE_NAME:Mosvantrel>")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/MosvantrelConfig.cmake.in ${CMAKE_BINARY_DIR}/MosvantrelConfig.cmake.gen @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/MosvantrelConfig.cmake INPUT ${CMAKE_BINARY_DIR}/MosvantrelConfig.cmake.gen)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/MosvantrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/MosvantrelConfig.cmake ${CMAKE_BINARY_DIR}/MosvantrelConfigVersion.cmake
  DESTINATION ${MVTL_CMAKE_DIR})
