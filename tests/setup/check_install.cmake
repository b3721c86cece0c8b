# The program folder as the set-up installs it: the executable carries no
# debug information, and the manual and the initial password file are there.
# Run with -DBUILD=<build folder> -DWORK=<empty folder>.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${out}")
endif()
foreach(f varlendo Guida.pdf unins000.dll)
  if(NOT EXISTS ${WORK}/${f})
    message(FATAL_ERROR "${f} missing from the program folder")
  endif()
endforeach()
execute_process(COMMAND readelf -S --wide ${WORK}/varlendo RESULT_VARIABLE rc OUTPUT_VARIABLE sections)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf could not read the executable")
endif()
if(sections MATCHES "\\.debug_|\\.symtab")
  message(FATAL_ERROR "the installed executable carries debug information or symbols")
endif()
file(REMOVE_RECURSE ${WORK})
