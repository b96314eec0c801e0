# Runs the generator into a scratch folder and compares every file it writes
# with the committed copy. REGENERATE names the target that rewrites them.
file(REMOVE_RECURSE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${TABLES}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed (${status})")
endif()
file(GLOB written RELATIVE "${OUTPUT}" "${OUTPUT}/*")
if(NOT written)
  message(FATAL_ERROR "the generator wrote nothing")
endif()
foreach(name ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/${name}" "${COMMITTED}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs from the committed copy: run the ${REGENERATE} target and commit")
  endif()
endforeach()
