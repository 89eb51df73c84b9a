# Writes a module-definition file OUT that forwards every export of the DLL
# whose name holds PATTERN to that DLL, so a host finds those entry points in
# the module that links this file, as if they were its own.
#   cmake -DDLL=... -DOBJDUMP=... -DPATTERN=... -DOUT=... -P ForwardExports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read the export table of ${DLL}")
endif()
get_filename_component(module ${DLL} NAME_WE)
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" names "${table}")
set(names "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]*${PATTERN}[^\n]*" lines "${names}")
set(def "EXPORTS\n")
set(count 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${line}")
  string(APPEND def "  ${name} = ${module}.${name}\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${DLL} exports nothing of ${PATTERN}")
endif()
file(WRITE ${OUT} "${def}")
