# Helpers for module libraries and their test suites.
#
# dj_add_module(NAME SOURCES_DIR LIBS...) makes a STATIC library from every .cpp below
# SOURCES_DIR. Components register themselves through static initialisers, so anything
# that must find types by name (scene files) links modules with dj_link_modules().
include(DjUnity)

# Compiles TARGET's sources in unity batches (DJ_UNITY), keeping out the files that cannot
# share one (cmake/DjUnity.cmake). The files are checked once the folder's CMakeLists.txt
# is done, so sources added or filtered after dj_add_module() are checked too.
function(dj_unity target)
  if(DJ_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DJ_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC reads an included .cpp as a header, and warns when a type there holds one from an
      # anonymous namespace (a header's type would differ between translation units). Each
      # .cpp is still compiled exactly once, so the warning says nothing here.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    cmake_language(EVAL CODE "cmake_language(DEFER CALL dj_unity_guard [[${target}]])")
  endif()
endfunction()

function(dj_add_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A module whose first source is still to come: an empty library links like any other.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${srcs} CONTENT "// ${name} has no sources yet.\n")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  dj_unity(${name})
endfunction()

# Links module libraries whole, so every registered type is present. In the sanitizer build
# the executable also gets the sanitizer support (cmake/DjToolchain.cmake).
function(dj_link_modules target)
  # The archives are also passed whole ahead of the objects; the normal link below keeps
  # the build order and usage requirements. An archive member is never pulled twice.
  foreach(lib ${ARGN})
    # One option per library: CMake folds repeated identical options into one.
    target_link_options(${target} PRIVATE "-Wl,--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
  if(TARGET dj_sanitizer_support)
    target_link_libraries(${target} PRIVATE dj_sanitizer_support)
  endif()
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
  dj_test_options(${name})
  dj_unity(${name})
  # The suite's main() makes it headless (tests/support/TestMain.cpp).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# Compile options of test code (not of the modules under test): see DJ_TEST_OPT.
function(dj_test_options target)
  if(DJ_TEST_OPT)
    target_compile_options(${target} PRIVATE ${DJ_TEST_OPT})
  endif()
endfunction()
