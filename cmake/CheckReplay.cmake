# Plays one replay asset with `stackrise-sim replay` and fails with the simulator's message when the
# replay cannot be read or one of its entries would be ignored by the turn driver. The simulator's JSON
# result is kept in RESULT for a look at the final board.
#   cmake -DSIM=<stackrise-sim> -DREPLAY=<file.json> -DRESULT=<out.json> -P CheckReplay.cmake
execute_process(
  COMMAND ${SIM} replay ${REPLAY}
  OUTPUT_FILE ${RESULT}
  ERROR_VARIABLE error
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The replay ${REPLAY} does not play: ${error}")
endif()
