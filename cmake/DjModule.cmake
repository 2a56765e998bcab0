# Helpers for module libraries and their test suites.
#
# dj_add_module(NAME SOURCES_DIR LIBS...) makes a STATIC library from every .cpp below
# SOURCES_DIR. Components register themselves through static initialisers, so anything
# that must find types by name (scene files) links modules with dj_link_modules().
function(dj_add_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Links module libraries whole, so every registered type is present.
function(dj_link_modules target)
  # The archives are also passed whole ahead of the objects; the normal link below keeps
  # the build order and usage requirements. An archive member is never pulled twice.
  foreach(lib ${ARGN})
    # One option per library: CMake folds repeated identical options into one.
    target_link_options(${target} PRIVATE "-Wl,--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()

# dj_add_test_suite(NAME DIR LIBS...): one GoogleTest executable from every .cpp below DIR.
function(dj_add_test_suite name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  dj_link_modules(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE DJ_TEST_DATA="${dir}")
  # The suite's main() makes it headless (tests/support/TestMain.cpp).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()
