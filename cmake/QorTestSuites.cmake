# Run by CTest when it loads the tests of one test program (see qor_test in Qor.cmake): lists the
# program's GoogleTest cases once per build of the program and registers one CTest test per
# suite, which runs the suite's cases in one process. A process of a sanitizer build costs
# seconds before its first case, so one per case would cost more than the cases themselves.
# The cases of a long suite get a test each (Suite.Case), labelled "long", with the long time
# limit and a high cost, so that a parallel run starts them first.
#
# Variables set by the caller: QOR_EXE, QOR_DIR (working folder), QOR_LABEL, QOR_ENV (the
# environment, a list), QOR_LONG (a regular expression of the long suites, or empty),
# QOR_TIMEOUT, QOR_LONG_TIMEOUT, QOR_SKIP_EXIT (the exit status of a run with a skipped case),
# QOR_LIST_TIMEOUT, QOR_OUT (the file of add_test calls), QOR_CMAKE
# (the cmake program: CTest's scripts know no CMAKE_COMMAND).

function(qor_quote out value)
  set(eq "=")
  while(value MATCHES "]${eq}]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

function(qor_register_suites)
  execute_process(
    COMMAND "${QOR_CMAKE}" -E env ${QOR_ENV} "${QOR_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${QOR_DIR}"
    TIMEOUT ${QOR_LIST_TIMEOUT}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  get_filename_component(program "${QOR_EXE}" NAME)
  qor_quote(exe "${QOR_EXE}")
  qor_quote(dir "${QOR_DIR}")
  qor_quote(env "${QOR_ENV}")
  if(NOT result EQUAL 0)
    # A program that cannot list its cases fails as one test, with what it said.
    qor_quote(says "${result}: ${errors}")
    file(WRITE "${QOR_OUT}"
      "add_test(${program}_cases_not_listed [===[${QOR_CMAKE}]===] -E echo ${says})\n"
      "set_tests_properties(${program}_cases_not_listed PROPERTIES LABELS ${QOR_LABEL} WILL_FAIL TRUE)\n")
    return()
  endif()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(script "")
  set(suite "")
  set(long FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Running main\\(\\)" OR line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      # A suite: "Suite." or "Prefix/Suite/0.  # TypeParam = ...".
      string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
      set(long FALSE)
      if(QOR_LONG AND suite MATCHES "^([^/]*/)?(${QOR_LONG})(/|$)")
        set(long TRUE)
      endif()
      if(suite MATCHES "(^|/)DISABLED_" OR long)
        continue()
      endif()
      qor_quote(name "${suite}")
      qor_quote(filter "--gtest_filter=${suite}.*")
      string(APPEND script
        "add_test(${name} ${exe} ${filter})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} LABELS ${QOR_LABEL}"
        " TIMEOUT ${QOR_TIMEOUT} SKIP_RETURN_CODE ${QOR_SKIP_EXIT} ENVIRONMENT ${env})\n")
    elseif(long)
      string(REGEX REPLACE " *#.*$" "" case "${line}")
      string(STRIP "${case}" case)
      if(case MATCHES "^DISABLED_")
        continue()
      endif()
      qor_quote(name "${suite}.${case}")
      qor_quote(filter "--gtest_filter=${suite}.${case}")
      qor_quote(labels "${QOR_LABEL};long")
      string(APPEND script
        "add_test(${name} ${exe} ${filter})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} LABELS ${labels}"
        " TIMEOUT ${QOR_LONG_TIMEOUT} COST 100000 SKIP_RETURN_CODE ${QOR_SKIP_EXIT} ENVIRONMENT ${env})\n")
    endif()
  endforeach()
  file(WRITE "${QOR_OUT}" "${script}")
endfunction()

qor_register_suites()
