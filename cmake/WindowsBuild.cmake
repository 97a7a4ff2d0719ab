# The Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake against
# the prefix of scripts/build-windows-deps.sh): the static ICU, the programs'
# resources and the way the tests run under wine.
enable_language(RC)

# ICU is linked statically: its headers must not declare DLL imports, its
# data is a library of its own, and the libraries go in dependency order.
find_package(ICU REQUIRED COMPONENTS uc i18n data)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_LINK_LIBRARIES ICU::data advapi32)
set_property(TARGET ICU::i18n APPEND PROPERTY INTERFACE_LINK_LIBRARIES ICU::uc)

# The wine prefix the tests run in (scripts/test-windows.sh keeps a wineserver
# running there, so each test does not start wine afresh).
if(DEFINED ENV{XDG_CACHE_HOME})
  set(_hl_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(_hl_cache "$ENV{HOME}/.cache")
endif()
set(HONORLEDGER_WINEPREFIX "${_hl_cache}/honorledger/wine" CACHE PATH "Wine prefix of the Windows tests")
# Wine shows the build machine's file system as drive Z:; tests reach the
# source tree's files by such paths.
set(HONORLEDGER_HOST_DRIVE "Z:")
# Wine finds the DLLs of Qt and of the MinGW runtime in the prefix's bin.
# (Wine hands no QT_* variable on to a Windows program: the Qt tests' runner
# sets those inside wine.)
set(HONORLEDGER_WINE_ENVIRONMENT
  "WINEPREFIX=${HONORLEDGER_WINEPREFIX}"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml="
  "WINEPATH=Z:${HONORLEDGER_MINGW_PREFIX}/bin")

# A program of Honor Ledger for Windows: the icon, the version resource and
# the manifest (UTF-8 as the active code page, so that the program's UTF-8
# text reaches the system as it is; common controls 6; per-monitor DPI
# awareness).
function(honorledger_windows_resources target description file_name)
  set(HL_DESCRIPTION "${description}")
  set(HL_FILE_NAME "${file_name}")
  set(HL_NAME "${target}")
  set(HL_ICON "${PROJECT_SOURCE_DIR}/src/gui/resources/honorledger.ico")
  set(HL_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest.in ${HL_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${HL_MANIFEST} ${HL_ICON})
endfunction()

# A program without Qt: the C++ and threads runtimes linked in, so that it
# runs without the MinGW DLLs.
function(honorledger_windows_standalone target)
  target_link_options(${target} PRIVATE -static)
endfunction()
