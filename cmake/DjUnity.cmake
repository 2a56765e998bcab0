# Unity (jumbo) builds: a target's sources are compiled a few at a time in one translation
# unit, which roughly halves the build (the headers' templates and inline functions are
# compiled once per batch instead of once per file). See docs/ARCHITECTURE.md, "Build and tests".
#
# Files of one batch share their file-scope names, so two files of a target that both
# define, say, `kTag` or `Clamp01` in an anonymous namespace cannot sit in one batch. Rather
# than asking everyone who adds a file to check that, dj_unity_guard() reads the names each
# source declares at column 0 (this code base writes namespace bodies unindented) and keeps
# a file out of the batches when
#   - one of its names is already taken by an earlier file of the target, or by a type or
#     alias of a project header (a local `Bounds()` next to the `Bounds` struct), or
#   - it has `using namespace` or `#define` at file scope, which would leak into the files
#     after it.
# A file kept out is compiled alone, exactly as without unity. The scan is a heuristic: a
# clash it misses shows up as a "redefinition" or "ambiguous" error naming two files of one
# target; put `set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)`
# in that folder's CMakeLists.txt, or configure with -DDJ_UNITY=OFF.

# Names a line declares at file scope: `struct X`, `using X =`, `... X(`, `... X =`, `... X;`.
# Qualified definitions (`void Foo::Bar()`), macro calls (ALL_CAPS) and forward declarations
# declare nothing new.
function(_dj_unity_line_name line out)
  set(name "")
  # Attributes and template arguments say nothing about the name: `[[maybe_unused]] const
  # bool gDone = ...`, `std::function<void()> gHook;`.
  string(REGEX REPLACE "^\\[\\[[^]]*\\]\\][ \t]*" "" line "${line}")
  foreach(i RANGE 2)
    string(REGEX REPLACE "<[^<>]*>" "" line "${line}")
  endforeach()
  if(line MATCHES "^(struct|class|union|enum)([ \t]+class|[ \t]+struct)?[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
    set(name ${CMAKE_MATCH_3})
    # A forward declaration, or `struct Foo::Impl` of a header's type, declares nothing.
    if(line MATCHES "^[^{=]*;" OR line MATCHES "^(struct|class|union|enum)[^{:]*[A-Za-z0-9_][ \t]*::")
      set(name "")
    endif()
  elseif(line MATCHES "^using[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=")
    set(name ${CMAKE_MATCH_1})
  elseif(line MATCHES "^(namespace|template|extern|public|private|protected|return|typedef|using|friend)([^A-Za-z0-9_]|$)")
    # nothing declared here (using-declarations repeat harmlessly)
  else()
    string(REGEX REPLACE "[(=;{[].*$" "" head "${line}")
    string(STRIP "${head}" head)
    # The declared name is the last word, after a space, '*' or '&' (so `Foo::~Foo` is no name).
    if(head MATCHES "[ \t*&]([A-Za-z_][A-Za-z0-9_:<>,]*)$")
      set(last ${CMAKE_MATCH_1})
      if(NOT last MATCHES "[:<>]" AND NOT last MATCHES "^[A-Z0-9_]+$" AND NOT last STREQUAL "operator")
        set(name ${last})
      endif()
    endif()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Reads FILE; sets OUT_NAMES to its column-0 names and OUT_LEAKS to TRUE when it has a
# file-scope `using namespace` or `#define`.
function(_dj_unity_scan file out_names out_leaks)
  file(STRINGS ${file} lines REGEX "^([A-Za-z_]|\\[\\[|#define)")
  set(names "")
  set(leaks FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#define" OR line MATCHES "^using[ \t]+namespace[ \t]")
      set(leaks TRUE)
    else()
      _dj_unity_line_name("${line}" n)
      if(NOT n STREQUAL "")
        list(APPEND names ${n})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out_names} "${names}" PARENT_SCOPE)
  set(${out_leaks} ${leaks} PARENT_SCOPE)
endfunction()

# Types and aliases the project's headers declare at file scope, read once per configure.
function(_dj_unity_header_names out)
  get_property(done GLOBAL PROPERTY DJ_UNITY_HEADER_NAMES_DONE)
  if(NOT done)
    file(GLOB_RECURSE headers ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tests/*.h)
    set(all "")
    foreach(h IN LISTS headers)
      file(STRINGS ${h} lines REGEX "^(struct|class|union|enum|using)[ \t]")
      foreach(line IN LISTS lines)
        if(line MATCHES "^(struct|class|union|enum|using)[ \t]")
          _dj_unity_line_name("${line}" n)
          if(NOT n STREQUAL "")
            list(APPEND all ${n})
          endif()
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES all)
    set_property(GLOBAL PROPERTY DJ_UNITY_HEADER_NAMES "${all}")
    set_property(GLOBAL PROPERTY DJ_UNITY_HEADER_NAMES_DONE TRUE)
  endif()
  get_property(all GLOBAL PROPERTY DJ_UNITY_HEADER_NAMES)
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# Marks the sources of TARGET that must not share a batch (see the top of this file).
function(dj_unity_guard target)
  if(NOT DJ_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  _dj_unity_header_names(header_names)
  set(taken "")
  set(skipped "")
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path ${src} ABSOLUTE)
    get_source_file_property(already ${path} SKIP_UNITY_BUILD_INCLUSION)
    if(already)
      continue()
    endif()
    _dj_unity_scan(${path} names leaks)
    set(clash ${leaks})
    foreach(n IN LISTS names)
      if(n IN_LIST taken OR n IN_LIST header_names)
        set(clash TRUE)
        break()
      endif()
    endforeach()
    if(clash)
      set_source_files_properties(${path} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      list(APPEND skipped ${src})
    else()
      list(APPEND taken ${names})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY DJ_UNITY_SKIPPED "${skipped}")
endfunction()
