# Runs the floor check on a fixture tree and passes only when the check fails with the expected line.
#   cmake -DCHECKER=<CheckFloors.cmake> -DTREE=<fixture folder> -DEXPECTED=<regex> -P ExpectCheckFailure.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -DFLOORS=${TREE}/floors.txt -P ${CHECKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed on ${TREE}, which breaks the plan:\n${all}")
endif()
if(NOT all MATCHES "${EXPECTED}")
  message(FATAL_ERROR "the check failed without the line /${EXPECTED}/:\n${all}")
endif()
message("failed as expected:\n${all}")
