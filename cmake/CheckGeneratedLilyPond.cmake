# Runs the songs generator's LilyPond writer on one song of a chord table
# into a scratch file and compares it with the committed file. REGENERATE
# names the target that rewrites it.
execute_process(COMMAND "${GENERATOR}" --lilypond "${TABLE}" "${SONG}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${COMMITTED}" RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what the generator writes: run the ${REGENERATE} target and commit")
endif()
