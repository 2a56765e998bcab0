# Black-box run of the level flow through the djdrive runner: an empty store, the
# fixture level FlowFinishRun driven into its finish by FinishRun.input.json (the W key
# moves the stand-in car), then the store read back with `djdrive prefs list`.
# Inputs: DJDRIVE, ASSETS, INPUT, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(prefs ${WORK}/prefs.sqlite)
set(ENV{DJ_ASSETS} ${ASSETS})

execute_process(
  COMMAND ${DJDRIVE} --headless --scene FlowFinishRun --frames 360 --prefs ${prefs}
          --dump ${WORK}/dump.json --input ${INPUT}
  RESULT_VARIABLE run_rc OUTPUT_VARIABLE run_out ERROR_VARIABLE run_err)
if(NOT run_rc EQUAL 0)
  message(FATAL_ERROR "djdrive run failed (${run_rc}):\n${run_out}\n${run_err}")
endif()

execute_process(COMMAND ${DJDRIVE} --prefs ${prefs} prefs list
  RESULT_VARIABLE list_rc OUTPUT_VARIABLE list_out ERROR_VARIABLE list_err)
if(NOT list_rc EQUAL 0)
  message(FATAL_ERROR "prefs list failed (${list_rc}): ${list_err}")
endif()

# One line per key: KEY<TAB>TYPE<TAB>VALUE. Exactly these keys, with these values.
string(REPLACE "\t" " " listed "${list_out}")
set(expected "Cash int 100\nLevelStars_1 int 1\nLevelUnlocked_2 int 1\n")
if(NOT listed STREQUAL expected)
  message(FATAL_ERROR "unexpected store after the run:\n${list_out}\nrun log:\n${run_out}\n${run_err}")
endif()
message(STATUS "store after the run:\n${list_out}")
