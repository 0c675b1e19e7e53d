# Installs the build into a folder of its own and checks that the copy stands on its own:
# every program and library resolves its libraries, the resource files and the release key
# are there, the installed workstation starts and its seed tool writes a data root.
set(tmp $ENV{TMPDIR})
if(NOT tmp)
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 tag)
set(PREFIX ${tmp}/qeb-installed-${tag})
macro(fail)
  file(REMOVE_RECURSE ${PREFIX})
  message(FATAL_ERROR ${ARGN})
endmacro()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  fail("install failed: ${rc}")
endif()
foreach(f bin/olbem bin/olbem-seed-root bin/olbem-default-palette bin/ondra-pkg bin/libsorbix.so bin/libolbem-web.so
    bin/libolbem-sound.so
    bin/Olbem.rsc bin/Zorvania.rsc bin/Vantrel.rsc bin/Logon.rsc bin/Sorbix.rsc bin/MainView.xpm
    bin/help/Contents.htm bin/help/ar/Contents.htm bin/help/help.map share/qeb/update.pub)
  if(NOT EXISTS ${PREFIX}/${f})
    fail("missing from the installed copy: ${f}")
  endif()
endforeach()
file(GLOB binaries ${PREFIX}/bin/*)
foreach(b ${binaries})
  if(b MATCHES "\\.(rsc|xpm|png)$")
    continue()
  endif()
  execute_process(COMMAND ldd ${b} OUTPUT_VARIABLE libs ERROR_QUIET)
  if(libs MATCHES "([^ \t\n]+) => not found")
    fail("${b}: ${CMAKE_MATCH_1} not found")
  endif()
  # Nothing may still point into the build tree.
  if(libs MATCHES "${BUILD}")
    fail("${b} loads from the build tree:\n${libs}")
  endif()
endforeach()
foreach(program olbem olbem-seed-root)
  execute_process(COMMAND ${PREFIX}/bin/${program} --version RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out STREQUAL "")
    fail("${program} --version: ${rc} ${out} ${err}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/olbem-seed-root --root ${PREFIX}/root RESULT_VARIABLE rc
  OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/root/DEFAULT.STO
    OR NOT EXISTS "${PREFIX}/root/zorvani600/ar/Clubs Main View.htm")
  fail("olbem-seed-root of the installed copy: ${rc} ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
