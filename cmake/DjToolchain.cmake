# Compiler warnings, the sanitizer build and the linker.

# Warnings: -Wall -Wextra stay clean in every build. DJ_WERROR turns them into errors; CI
# sets it (.ci/run), so a new warning fails there.
option(DJ_WERROR "Treat compiler warnings as errors (CI)" OFF)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O2 and above warns inside libstdc++'s own std::string code (char_traits.h,
  # "__builtin_memcpy ... may overlap") wherever strings are concatenated: a known false
  # positive of that compiler (GCC bugs 105329 and 105651), not about our code.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
if(DJ_WERROR)
  add_compile_options(-Werror)
endif()

if(DJ_SANITIZE)
  # UBSan's per-pointer checks (null, alignment, pointer-overflow) are left out: they were
  # two fifths of compiling the sanitizer build (a fresh 2-core `make test` 1,100 s -> 859 s),
  # AddressSanitizer reports a null dereference with its stack itself, and x86-64 does not
  # fault on misaligned loads. Every other UBSan check (vptr, bounds, shifts, overflow...) stays.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,alignment,pointer-overflow
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Every executable that links modules also gets cmake/sanitizer/SanitizerSupport.cpp
  # (dj_link_modules): libraries stay loaded and LeakSanitizer reads lsan.supp.
  set(_dj_supp ${PROJECT_SOURCE_DIR}/cmake/sanitizer/lsan.supp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_dj_supp})
  file(READ ${_dj_supp} DJ_LSAN_SUPPRESSIONS)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/sanitizer/LsanSuppressions.h
       CONTENT "// Made by CMake from cmake/sanitizer/lsan.supp.\n#pragma once\ninline constexpr const char* kDjLsanSuppressions = R\"supp(@DJ_LSAN_SUPPRESSIONS@)supp\";\n"
       @ONLY)
  add_library(dj_sanitizer_support OBJECT ${PROJECT_SOURCE_DIR}/cmake/sanitizer/SanitizerSupport.cpp)
  target_include_directories(dj_sanitizer_support PRIVATE ${PROJECT_BINARY_DIR}/generated/sanitizer)
endif()

if(DJ_FUZZ)
  # Every module with libFuzzer's coverage and the sanitizers; the fuzz targets add the
  # fuzzer's main (fuzz/CMakeLists.txt).
  # -fsanitize=function is left out: clang 14 cannot emit its check data for coroutines
  # compiled with debug information ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=function)
endif()

# Linker: mold when it is installed (links are several times quicker than with ld.bfd, which
# matters for the many test executables relinked after a change), else lld, else the default.
# DJ_LINKER=bfd (or gold, lld, mold) picks one.
set(DJ_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: mold, else lld, else the compiler's default)")
if(NOT DJ_LINKER)
  include(CheckLinkerFlag)
  foreach(ld mold lld)
    check_linker_flag(CXX -fuse-ld=${ld} DJ_HAVE_LD_${ld})
    if(DJ_HAVE_LD_${ld})
      set(_dj_ld ${ld})
      break()
    endif()
  endforeach()
else()
  set(_dj_ld ${DJ_LINKER})
endif()
if(_dj_ld)
  add_link_options(-fuse-ld=${_dj_ld})
  message(STATUS "Linker: ${_dj_ld}")
endif()
