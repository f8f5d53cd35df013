# The floor plan in the build: target check_floors (part of every build) runs cmake/CheckFloors.cmake
# over src/ and tools/ whenever a source file, the table or the checker changes, and fails the build on
# an include against cmake/floors.txt. Run it alone with
#   cmake --build --preset default --target check_floors     or     cmake -P cmake/CheckFloors.cmake
file(GLOB_RECURSE stackrise_floor_sources CONFIGURE_DEPENDS
  ${STACKRISE_ROOT}/src/*.h ${STACKRISE_ROOT}/src/*.cpp ${STACKRISE_ROOT}/tools/*.h ${STACKRISE_ROOT}/tools/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/floors.checked
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${STACKRISE_ROOT} -P ${STACKRISE_ROOT}/cmake/CheckFloors.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/floors.checked
  DEPENDS ${stackrise_floor_sources} ${STACKRISE_ROOT}/cmake/floors.txt ${STACKRISE_ROOT}/cmake/CheckFloors.cmake
  COMMENT "Checking the includes against the floor plan (cmake/floors.txt)"
  VERBATIM)
add_custom_target(check_floors ALL DEPENDS ${CMAKE_BINARY_DIR}/floors.checked)
