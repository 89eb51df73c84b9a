# What the 32-bit Windows build takes in place of the Linux packages:
# SQLite compiled from its amalgamation (fetched and checked by
# scripts/windows.sh, never edited), no PostgreSQL client, and GoogleTest
# built from Debian's sources with the cross compiler.
set(MVTL_SQLITE_DIR "" CACHE PATH "Folder holding the SQLite amalgamation (sqlite3.c, sqlite3.h)")
if(NOT EXISTS "${MVTL_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "MVTL_SQLITE_DIR must name the folder of sqlite3.c (scripts/windows.sh fetches it)")
endif()
# localtime_r and friends from the C runtime's headers.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS MVTL_NO_POSTGRES WIN32_LEAN_AND_MEAN NOMINMAX)

add_library(mvtl_sqlite3 STATIC ${MVTL_SQLITE_DIR}/sqlite3.c)
target_include_directories(mvtl_sqlite3 SYSTEM PUBLIC ${MVTL_SQLITE_DIR})
target_compile_definitions(mvtl_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
# Not our code: its own warnings are not ours to mend.
target_compile_options(mvtl_sqlite3 PRIVATE -w)
add_library(PkgConfig::SQLITE3 ALIAS mvtl_sqlite3)

# The GNU runtime DLLs the programs need, copied beside them so Wine (and a
# Windows machine) finds them.
set(MVTL_DB_LIBS PkgConfig::SQLITE3)
# The shell's open, file operations and file masks.
set(MVTL_SYSTEM_LIBS shell32 shlwapi)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_dw2-1.dll
  OUTPUT_VARIABLE libgcc_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE winpthread_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
file(COPY ${libstdcxx_dll} ${libgcc_dll} ${winpthread_dll} DESTINATION ${CMAKE_BINARY_DIR}/bin)

if(MVTL_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
