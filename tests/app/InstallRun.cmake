# Installs the built game into a fresh prefix and runs it from there, from another working
# directory and without DJ_ASSETS, so only the installed data can be found:
#   cmake -DBUILD=<build dir> -DPREFIX=<empty prefix> -DWORK=<scratch dir> -P InstallRun.cmake
# The run starts "InstallProbe", a scene that exists only in the installed data folder: a
# game that fell back to the source tree's assets would not find it and exit 1.
foreach(v BUILD PREFIX WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "InstallRun.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX} ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(data ${PREFIX}/share/djdrive/assets)
foreach(f ${PREFIX}/bin/djdrive ${data}/build.json ${data}/scenes/TestTrack.json)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB sounds ${data}/audio/*.wav)
if(NOT sounds)
  message(FATAL_ERROR "the synthesised sounds are not installed in ${data}/audio")
endif()
if(EXISTS ${data}/audio/.generated)
  message(FATAL_ERROR "the build's stamp file was installed: ${data}/audio/.generated")
endif()

file(COPY_FILE ${data}/scenes/TestTrack.json ${data}/scenes/InstallProbe.json)
unset(ENV{DJ_ASSETS})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{XDG_DATA_HOME} ${WORK}/xdg)
foreach(scene TestTrack InstallProbe)
  execute_process(COMMAND ${PREFIX}/bin/djdrive --headless --frames 5 --scene ${scene}
                          --prefs ${WORK}/prefs.sqlite3 --dump ${WORK}/${scene}.json
                  WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game failed on ${scene} (exit ${rc}):\n${out}")
  endif()
  if(out MATCHES "\\[[A-Za-z]+\\] [^\n]*(Failed to load|not found|Cannot)")
    message(FATAL_ERROR "the installed game could not load some data on ${scene}:\n${out}")
  endif()
endforeach()
message(STATUS "installed into ${PREFIX} and ran TestTrack and InstallProbe from ${WORK}")
