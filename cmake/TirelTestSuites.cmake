# cmake/TirelTestSuites.cmake
# Run by ctest before testing: lists a GoogleTest binary's suites and registers one test per suite.
#
# One process per suite keeps the run fast (a sanitizer process start costs more than most
# cases), while a failing suite's output still names each failed case. The listing is taken
# at test time, so a rebuilt binary is always listed afresh.

function(tirel_register_suites name executable workdir environment)
  if(NOT EXISTS "${executable}")
    add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
    return()
  endif()
  execute_process(
    COMMAND "${executable}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT 60)
  if(NOT result EQUAL 0)
    # Keep the failure visible as a test that fails, rather than a silently empty run.
    add_test("${name}_LISTING_FAILED" "${executable}" --gtest_list_tests)
    return()
  endif()

  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with '.', maybe followed by a comment.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(test "${name}.${suite}")
      add_test("${test}" "${executable}" "--gtest_filter=${suite}.*" "--gtest_brief=1")
      set_tests_properties("${test}" PROPERTIES
        WORKING_DIRECTORY "${workdir}"
        ENVIRONMENT "${environment}")
      # Suites that drive the real program on their own X servers (ScreenTest, PageScreenTest,
      # DialogScreenTest) run one at a time: started side by side on a loaded machine, one
      # suite's program was seen reaching for a display whose server had already gone. Each
      # also holds four of the run's parallel slots (the program, its X server, the driving
      # tools and a peer): under a full load a program was seen not showing its first window
      # within the 90 seconds a suite waits.
      if(suite MATCHES "ScreenTest$")
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK x_server PROCESSORS 4)
      endif()
    endif()
  endforeach()
endfunction()
