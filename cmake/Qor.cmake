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

# The game model's folders may call each other, so they link as one group: qor_model.
set(QOR_MODEL_FOLDERS world country military rules data scripting ai scenario)

# qor_test(<label> [LIBS <target>...] [ENV <VAR=value>...])
# Builds tests/<label>/*.cpp into test_<label>, linked with qor_<label> (qor_model for a
# folder of the game model) and GoogleTest, and registers its cases with CTest under the label.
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
  add_executable(test_${label} ${srcs})
  set(libs ${Q_LIBS})
  if(NOT libs AND label IN_LIST QOR_MODEL_FOLDERS)
    set(libs qor_model)
  elseif(NOT libs AND TARGET qor_${label})
    set(libs qor_${label})
  endif()
  target_link_libraries(test_${label} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${label} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${label} PRIVATE
    QOR_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    QOR_TEST_DATA_DIR="${QOR_DATA_DIR}"
    QOR_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;QOR2_PROMPT_ANSWER=ignore")
  list(APPEND env ${Q_ENV})
  gtest_discover_tests(test_${label}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${label}
               ENVIRONMENT "${env}")
endfunction()
