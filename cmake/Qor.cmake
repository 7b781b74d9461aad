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

# qor_test(<label> [LIBS <target>...] [ENV <VAR=value>...])
# Builds tests/<label>/*.cpp into test_<label>, linked with qor_<label> (qor_state for a
# folder of the model's state) and GoogleTest, and registers its cases with CTest under the label.
function(qor_test label)
  cmake_parse_arguments(Q "" "" "LIBS;ENV" ${ARGN})
  # The ThreadSanitizer build checks the lobby's threads only.
  if(QOR_TSAN AND NOT label STREQUAL "net")
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${label} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TidyTestFolders.cpp)
  set(libs ${Q_LIBS})
  if(NOT libs AND label IN_LIST QOR_STATE_FOLDERS)
    set(libs qor_state)
  elseif(NOT libs AND TARGET qor_${label})
    set(libs qor_${label})
  endif()
  target_link_libraries(test_${label} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${label} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${label} PRIVATE
    QOR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    QOR_TEST_DATA_DIR="${QOR_DATA_DIR}"
    QOR_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  # QOR_CTEST first: a case can tell that it runs under CTest and check that the rest came.
  set(env "QOR_CTEST=1;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QOR2_PROMPT_ANSWER=ignore")
  list(APPEND env ${Q_ENV})
  # Listing the cases of a large sanitizer build takes seconds on a busy machine. A case that
  # hangs fails after ten minutes, however ctest is started.
  gtest_discover_tests(test_${label}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    TEST_LIST test_${label}_TESTS
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${label} TIMEOUT 600)
  # The discovery flattens its properties into one list, so an environment of several
  # variables would pass only the first: set it on the discovered cases instead.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/test_${label}_environment.cmake)
  file(WRITE ${env_file}
    "if(test_${label}_TESTS)\n"
    "  set_tests_properties(\${test_${label}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
