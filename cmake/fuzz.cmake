# The whole-run and job file checks: replayed by the test suite on the
# fuzzers' seeds and findings, and driven by the libFuzzer targets
# chipplan_fuzzer and chipplan_job_file_fuzzer, which are built only with
# clang and CHIPPLAN_FUZZ=ON (see fuzz/run.sh).
option(CHIPPLAN_FUZZ "Build the libFuzzer target chipplan_fuzzer (clang only)" OFF)

if(NOT BUILD_TESTING AND NOT CHIPPLAN_FUZZ)
  return()
endif()

add_library(chipplan_run_checks STATIC fuzz/run_checks.cc fuzz/job_file_checks.cc)
target_include_directories(chipplan_run_checks PUBLIC fuzz)
target_link_libraries(chipplan_run_checks PUBLIC chipplan_core PRIVATE chipplan_fakes chipplan_warnings)

if(BUILD_TESTING)
  target_sources(chipplan_unit_tests PRIVATE fuzz/run_checks_test.cc fuzz/job_file_checks_test.cc)
  target_link_libraries(chipplan_unit_tests PRIVATE chipplan_run_checks)
endif()

if(CHIPPLAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CHIPPLAN_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every target gets the sanitizers and the coverage the fuzzer steers by;
  # the value at the end of this directory is what all its targets use.
  string(APPEND CMAKE_CXX_FLAGS
         " -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
  # Reading back the 640 by 480 surface compares no input, nor do the
  # in-memory file that takes it byte by byte and the in-memory console,
  # and the tour search compares its own bounds, not the input; traced
  # compares there would cost most of each run.
  set_source_files_properties(src/plot/raster_screen.cc src/snapshot/snapshot.cc tests/support/fake_console.cc
                              tests/support/memory_output_file.cc src/tour/tour_search.cc src/tour/one_tree.cc
                              PROPERTIES COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)

  function(add_fuzzer name source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE chipplan_run_checks chipplan_warnings)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endfunction()
  # Whole runs, and job files read with every mapping option.
  add_fuzzer(chipplan_fuzzer fuzz/run_fuzzer.cc)
  add_fuzzer(chipplan_job_file_fuzzer fuzz/job_file_fuzzer.cc)
endif()
