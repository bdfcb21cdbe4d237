# Under Wine the programs find their DLLs (mingw's runtime, and Qt's with its plugins) through
# WINEPATH, so the tests run from the build tree as they are. A wrapper script holds it: the
# list separator ';' cannot pass through CMake's emulator list.
function(cotejo_runtime_dll name out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "mingw-w64's ${name} not found")
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

set(COTEJO_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  cotejo_runtime_dll(${dll} path)
  list(APPEND COTEJO_RUNTIME_DLLS ${path})
endforeach()

set(dll_dirs)
foreach(dll ${COTEJO_RUNTIME_DLLS})
  get_filename_component(dll ${dll} REALPATH)
  get_filename_component(dir ${dll} DIRECTORY)
  list(APPEND dll_dirs ${dir})
endforeach()
if(COTEJO_WITH_QT)
  list(APPEND dll_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
endif()
list(REMOVE_DUPLICATES dll_dirs)
set(wine_path)
foreach(dir ${dll_dirs})
  string(REPLACE "/" "\\" dir "Z:${dir}")
  string(APPEND wine_path "${dir};")
endforeach()

set(wrapper ${CMAKE_BINARY_DIR}/wine-run)
file(WRITE ${wrapper} "#!/bin/sh
# Runs a Windows program of this build under Wine (written by CMake).
WINEDEBUG=-all WINEPREFIX='${CMAKE_BINARY_DIR}/wine' WINEPATH='${wine_path}' exec '${COTEJO_WINE}' \"$@\"
")
file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wrapper})
