# Runs the songs generator on one chord table into a scratch file and
# compares it with the committed song book (or, with SONG set, the committed
# LilyPond file of that song). REGENERATE names the target that rewrites it.
if(DEFINED SONG)
  execute_process(COMMAND "${GENERATOR}" --lilypond "${TABLE}" "${SONG}" "${OUTPUT}" RESULT_VARIABLE status)
else()
  execute_process(COMMAND "${GENERATOR}" --book "${TABLE}" "${OUTPUT}" RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${COMMITTED}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what the generator writes: run the ${REGENERATE} target and commit")
endif()
