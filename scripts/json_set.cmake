# Sets numeric keys in a JSON object file, keeping the other keys (the file is made when
# missing):  cmake -DFILE=build/bench-results.json -DSET="key1=12.5;key2=3" -P json_set.cmake
if(EXISTS ${FILE})
  file(READ ${FILE} json)
  string(STRIP "${json}" json)
endif()
if(NOT json)
  set(json "{}")
endif()
foreach(kv IN LISTS SET)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${kv}")
  string(JSON json SET "${json}" "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
endforeach()
file(WRITE ${FILE} "${json}\n")
