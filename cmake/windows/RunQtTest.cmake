# Runs a Qt Test program under wine (cmake -DEMULATOR=wine -DPROGRAM=x.exe
# -DRESULTS=file -P RunQtTest.cmake): the results go to a file, since wine
# shows nothing that such a program writes to standard output; the file is
# printed and the program's exit status decides.
file(REMOVE "${RESULTS}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" -o "${RESULTS},txt" RESULT_VARIABLE status)
if(EXISTS "${RESULTS}")
  file(READ "${RESULTS}" results)
  message("${results}")
else()
  message("No results were written to ${RESULTS}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
