# Runs a Qt Test program under wine:
#   cmake -DEMULATOR=wine -DPROGRAM=x.exe -DRESULTS=file
#         [-DWINDOWS_ENVIRONMENT=VAR=value|...] -P RunQtTest.cmake
# Wine hands no QT_* variable of the Linux environment to a Windows program,
# so they are set inside wine, by a batch file that then starts the program.
# The results go to a file, since wine shows nothing that such a program
# writes to standard output; the file is printed and the program's exit
# status decides.
file(REMOVE "${RESULTS}")
string(REPLACE "/" "\\" program "Z:${PROGRAM}")
string(REPLACE "/" "\\" results "Z:${RESULTS}")
set(batch "@echo off\r\n")
string(REPLACE "|" ";" variables "${WINDOWS_ENVIRONMENT}")
foreach(variable IN LISTS variables)
  string(REPLACE "%" "%%" variable "${variable}")
  string(APPEND batch "set ${variable}\r\n")
endforeach()
string(APPEND batch "\"${program}\" -o \"${results},txt\"\r\nexit /b %ERRORLEVEL%\r\n")
file(WRITE "${RESULTS}.bat" "${batch}")
string(REPLACE "/" "\\" batch_path "Z:${RESULTS}.bat")
execute_process(COMMAND ${EMULATOR} cmd /c "${batch_path}" RESULT_VARIABLE status)
if(EXISTS "${RESULTS}")
  file(READ "${RESULTS}" results)
  message("${results}")
else()
  message("No results were written to ${RESULTS}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
