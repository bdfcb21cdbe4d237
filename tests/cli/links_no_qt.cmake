# Fails when the program's dynamic section (ELF NEEDED, PE DLL Name) names a Qt library: every
# run of the comparer would pay for loading it.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P links_no_qt.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "(NEEDED|DLL Name:)[ \t]+[^\n]+" libraries "${dump}")
if(NOT libraries)
  message(FATAL_ERROR "no libraries found in the dump of ${PROGRAM}: not the dump this test reads")
endif()
foreach(library ${libraries})
  if(library MATCHES "[Qq]t[0-9]")
    message(FATAL_ERROR "${PROGRAM} links ${library}")
  endif()
endforeach()
message(STATUS "${PROGRAM} links: ${libraries}")
