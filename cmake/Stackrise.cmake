# Build helpers shared by every folder: warnings, sanitizers, libraries, test and bench programs.

set(STACKRISE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

if(STACKRISE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own targets only (third-party headers are system includes).
function(stackrise_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# Drops from the list in <var> every file under a subfolder of the calling folder that has a
# CMakeLists.txt of its own: such a subfolder is a library of its own (e.g. localization/engine).
function(stackrise_drop_nested_libraries var)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(files ${${var}})
  foreach(list_file IN LISTS nested)
    get_filename_component(dir ${list_file} DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# stackrise_library(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# One library per source folder: every .cpp of the calling folder (and its subfolders, but for those
# with a CMakeLists.txt of their own) is compiled into target stackrise_<name>; headers are included
# as "<folder>/<File>.h" from src/. Which folder may include which is cmake/floors.txt's to say.
function(stackrise_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  stackrise_drop_nested_libraries(sources)
  stackrise_drop_nested_libraries(headers)
  if(sources)
    add_library(stackrise_${name} STATIC ${sources} ${headers})
    target_include_directories(stackrise_${name} PUBLIC ${STACKRISE_ROOT}/src)
    target_link_libraries(stackrise_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    stackrise_warnings(stackrise_${name})
  else()
    add_library(stackrise_${name} INTERFACE)
    target_include_directories(stackrise_${name} INTERFACE ${STACKRISE_ROOT}/src)
    target_link_libraries(stackrise_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# stackrise_tests(LIBS <targets>... [ENVIRONMENT <VAR=value>...])
# One GoogleTest program per *Test.cpp file of the calling folder, named test_<folder>_<File>, so a
# broken suite never stops another from building. Support files (fixtures) are *.cpp without the
# Test suffix and are linked into every program of the folder.
function(stackrise_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
  file(RELATIVE_PATH rel ${STACKRISE_ROOT}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(support ${all})
  if(tests)
    list(REMOVE_ITEM support ${tests})
  endif()
  foreach(test_source IN LISTS tests)
    get_filename_component(stem ${test_source} NAME_WE)
    set(target test_${prefix}_${stem})
    add_executable(${target} ${test_source} ${support})
    target_include_directories(${target} PRIVATE ${STACKRISE_ROOT}/src ${STACKRISE_ROOT}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      STACKRISE_SOURCE_DIR="${STACKRISE_ROOT}" STACKRISE_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    stackrise_warnings(${target})
    gtest_discover_tests(${target}
      TEST_PREFIX "${prefix}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${ARG_ENVIRONMENT}")
  endforeach()
endfunction()

# stackrise_bench(<name> SOURCES <files>... LIBS <targets>...): a Google Benchmark program bench_<name>.
function(stackrise_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${STACKRISE_ROOT}/src)
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  stackrise_warnings(bench_${name})
endfunction()

# Adds every direct subfolder of <root> (recursively through their own CMakeLists.txt) that has one.
function(stackrise_add_subfolders root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${STACKRISE_ROOT}/${root}/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    file(RELATIVE_PATH rel ${STACKRISE_ROOT} ${dir})
    add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/${rel})
  endforeach()
endfunction()

# stackrise_remove_stale(<folder> <kept files>...)
# Removes at configure time what <folder> holds beside the kept files, so an output whose source was
# removed since the last build does not live on (in a package, in the game's resources).
function(stackrise_remove_stale folder)
  file(GLOB present ${folder}/*)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST ARGN)
      file(REMOVE_RECURSE ${file})
    endif()
  endforeach()
endfunction()
