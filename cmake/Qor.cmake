# qor_subsystem(<name> [DEPS <lib>...] [SYSTEM <lib>...])
# Builds Game/<name> into the static library qor_<name> from every .cpp in the folder. DEPS
# name only libraries of lower layers (docs/architecture.md); the layer check fails on others.
function(qor_subsystem name)
  cmake_parse_arguments(Q "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(qor_${name} STATIC ${srcs})
  target_include_directories(qor_${name} PUBLIC ${PROJECT_SOURCE_DIR}/Game)
  foreach(dep IN LISTS Q_DEPS)
    target_link_libraries(qor_${name} PUBLIC qor_${dep})
  endforeach()
  if(Q_SYSTEM)
    target_link_libraries(qor_${name} PUBLIC ${Q_SYSTEM})
  endif()
endfunction()

# The folders of the model's state may call each other, so they link as one group: qor_state.
set(QOR_STATE_FOLDERS world country military rules data)
# The whole model in layer order: the state, its two clients, and the whole-game files.
set(QOR_MODEL_FOLDERS ${QOR_STATE_FOLDERS} scripting ai scenario)

# A case that plays a whole game for months, or runs two programs side by side, takes many
# minutes under the sanitizers on a busy machine: such cases are labelled "long", get this much
# time, and start first so that they do not hold up the end of a parallel run.
set(QOR_LONG_TEST_TIMEOUT 2400 CACHE STRING "Seconds a case labelled long may take")
set(QOR_TEST_TIMEOUT 600 CACHE STRING "Seconds the cases of one suite may take together")

# Every test program's main (it tells CTest of skips, see tests/support/TestMain.cpp) and the
# tidying of the folders its cases made.
set(QOR_TEST_MAIN_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp
                          ${PROJECT_SOURCE_DIR}/tests/support/TidyTestFolders.cpp)
# The exit status with which a test program says that a case of its run skipped.
set(QOR_TEST_SKIP_EXIT 77)

# qor_test(<label> [LIBS <target>...] [ENV <VAR=value>...] [LONG <suite>...])
# Builds tests/<label>/*.cpp into test_<label>, linked with qor_<label> (qor_state for a
# folder of the model's state) and GoogleTest, and registers it with CTest under the label:
# one test per GoogleTest suite, which runs the suite's cases in one process (a process of a
# sanitizer build takes seconds to start and to end). The cases of the LONG suites (suite names,
# such as LongGameProgram) are tests of their own, also labelled "long" (QOR_LONG_TEST_TIMEOUT):
# `ctest -LE long` leaves them out. `ctest -R <Suite>` runs a suite; the program itself takes
# --gtest_filter for one case.
function(qor_test label)
  cmake_parse_arguments(Q "" "" "LIBS;ENV;LONG" ${ARGN})
  # The ThreadSanitizer build checks the lobby's threads only.
  if(QOR_TSAN AND NOT label STREQUAL "net")
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${label} ${srcs} ${QOR_TEST_MAIN_SOURCES})
  set(libs ${Q_LIBS})
  if(NOT libs AND label IN_LIST QOR_STATE_FOLDERS)
    set(libs qor_state)
  elseif(NOT libs AND TARGET qor_${label})
    set(libs qor_${label})
  endif()
  target_link_libraries(test_${label} PRIVATE ${libs} GTest::gtest GTest::gmock)
  target_include_directories(test_${label} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${label} PRIVATE
    QOR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    QOR_TEST_DATA_DIR="${QOR_DATA_DIR}"
    QOR_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    QOR_TEST_SKIP_EXIT=${QOR_TEST_SKIP_EXIT})
  # A position-dependent program starts without millions of relocations to apply: under the
  # sanitizers that halves what each test process costs before its first case.
  if(NOT QOR_TSAN)
    set_target_properties(test_${label} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  endif()
  # QOR_CTEST first: a case can tell that it runs under CTest and check that the rest came.
  set(env "QOR_CTEST=1;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QOR2_PROMPT_ANSWER=ignore")
  if(QOR_REQUIRE_SAMPLEDATA)
    list(APPEND env "QOR_SAMPLE_DATA_REQUIRED=1")
  endif()
  list(APPEND env ${Q_ENV})
  # A name is Suite.Case, with a prefix/ and a /parameter for parameterised suites.
  list(JOIN Q_LONG "|" long)
  string(REPLACE "." "[.]" long "${long}")
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/test_${label}_suites.cmake)
  set(script ${PROJECT_SOURCE_DIR}/cmake/QorTestSuites.cmake)
  # Listing the cases of a large sanitizer build takes seconds on a busy machine, so it is done
  # again only when the program, the script or this registration changed.
  string(CONFIGURE [==[
set(QOR_EXE [===[$<TARGET_FILE:test_@label@>]===])
if(EXISTS "${QOR_EXE}")
  if(NOT EXISTS [===[@suites_file@]===] OR "${QOR_EXE}" IS_NEWER_THAN [===[@suites_file@]===]
     OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN [===[@suites_file@]===]
     OR [===[@script@]===] IS_NEWER_THAN [===[@suites_file@]===])
    set(QOR_DIR [===[@CMAKE_CURRENT_BINARY_DIR@]===])
    set(QOR_LABEL [===[@label@]===])
    set(QOR_ENV [===[@env@]===])
    set(QOR_LONG [===[@long@]===])
    set(QOR_TIMEOUT @QOR_TEST_TIMEOUT@)
    set(QOR_SKIP_EXIT @QOR_TEST_SKIP_EXIT@)
    set(QOR_LONG_TIMEOUT @QOR_LONG_TEST_TIMEOUT@)
    set(QOR_LIST_TIMEOUT 120)
    set(QOR_OUT [===[@suites_file@]===])
    set(QOR_CMAKE [===[@CMAKE_COMMAND@]===])
    include([===[@script@]===])
  endif()
  include([===[@suites_file@]===])
else()
  add_test(test_@label@_NOT_BUILT test_@label@_NOT_BUILT)
endif()
]==] include_script @ONLY)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/test_${label}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT "${include_script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
