# Sources of a target are every .cpp under its folders, so that adding a class
# only means adding its two files.
function(brevant_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Copies a resource folder into bin/resources/<bundle> at build time.
function(brevant_copy_bundle target bundle srcdir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${srcdir}/*")
  set(outputs)
  foreach(f ${files})
    file(RELATIVE_PATH rel "${srcdir}" "${f}")
    set(dst "${BREVANT_BIN_DIR}/resources/${bundle}/${rel}")
    add_custom_command(OUTPUT "${dst}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${f}" "${dst}"
      DEPENDS "${f}" VERBATIM)
    list(APPEND outputs "${dst}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# One GoogleTest executable per test folder; each test case runs in its own
# process so that shared instances start fresh. Only the folder's own sources
# count, not those of its subfolders: a folder's screen tests sit in its ui/
# subfolder and make a program of their own.
#   brevant_add_test_folder(<name> <dir> [WIDGETS] <libraries>...)
# WIDGETS: the tests show screens, and their process runs a QApplication;
# without it the process runs an offscreen QGuiApplication and links no widget.
function(brevant_add_test_folder name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WIDGETS" "" "")
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  if(arg_WIDGETS)
    set(test_main brevant_test_main_ui)
  else()
    set(test_main brevant_test_main)
    set_property(GLOBAL APPEND PROPERTY BREVANT_MODEL_TEST_PROGRAMS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY BREVANT_TEST_PROGRAMS ${name})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} ${test_main} brevant_test_support GTest::gtest
    GTest::gmock Qt6::Test)
  # A folder may name a resource its tests hold one at a time
  # (<name>_RESOURCE_LOCK): the page-reading tests run one after another.
  # A folder whose tests run the whole program or render whole songs may
  # name a longer time limit (<name>_TIMEOUT, seconds).
  set(timeout 300)
  if(DEFINED ${name}_TIMEOUT)
    set(timeout ${${name}_TIMEOUT})
  endif()
  set(lock)
  if(DEFINED ${name}_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${${name}_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # The test main limits text recognition to one thread (as the program
    # does); its OpenMP threads also sleep rather than spin while they wait.
    # The time limit catches a hang, with room for a busy machine.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OMP_WAIT_POLICY=PASSIVE" TIMEOUT ${timeout} ${lock})
endfunction()

# Qt's moc step does not notice a header added to a globbed folder, so an
# existing build would miss the new class's meta-object code (link errors for
# its signals and vtable). When the list of sources differs from the previous
# configure, the moc step's stamp is removed so that it runs again.
function(brevant_track_sources_for_moc target)
  get_target_property(srcs ${target} SOURCES)
  list(SORT srcs)
  string(REPLACE ";" "\n" listing "${srcs}")
  set(record "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${record}")
    file(READ "${record}" previous)
  endif()
  if(NOT previous STREQUAL "${listing}\n")
    file(WRITE "${record}" "${listing}\n")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# A resource generator's two targets: <name>_resources rewrites the committed
# resources in resources_dir from the tables beside the generator, and the test
# <name>_resources_are_current checks that the committed files are what the
# generator writes today.
function(brevant_generated_resources name generator resources_dir comment)
  add_custom_target(${name}_resources
    COMMAND ${generator} ${CMAKE_CURRENT_SOURCE_DIR} ${resources_dir}
    COMMENT "${comment}" VERBATIM)
  if(BREVANT_BUILD_TESTS)
    add_test(NAME ${name}_resources_are_current
      COMMAND ${CMAKE_COMMAND}
        -DGENERATOR=$<TARGET_FILE:${generator}>
        -DTABLES=${CMAKE_CURRENT_SOURCE_DIR}
        -DCOMMITTED=${resources_dir}
        -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/generated
        -DREGENERATE=${name}_resources
        -P ${CMAKE_SOURCE_DIR}/cmake/CheckGenerated.cmake)
  endif()
endfunction()
