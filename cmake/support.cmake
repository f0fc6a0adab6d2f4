# The test doubles and helpers of tests/support/, built only for the targets
# that link them: the tests, the fuzzer and the stage benchmarks.

# In-memory stand-ins for the ports, and the jobs and texts tests expect.
add_library(chipplan_fakes STATIC EXCLUDE_FROM_ALL
  tests/support/dialogue_texts.h
  tests/support/fake_console.cc tests/support/fake_console.h
  tests/support/greedy_route.h
  tests/support/job_builder.h
  tests/support/memory_input_file.h
  tests/support/memory_output_file.cc tests/support/memory_output_file.h
  tests/support/memory_run_files.h
  tests/support/recording_diagnostics.h
  tests/support/reals.h
  tests/support/recording_programs.h
  tests/support/recording_screen.cc tests/support/recording_screen.h)
target_include_directories(chipplan_fakes PUBLIC tests)
target_link_libraries(chipplan_fakes PUBLIC chipplan_planning chipplan_plot chipplan_text chipplan_ports chipplan_job
                      PRIVATE chipplan_warnings)

# Descriptors, terminals, signals and runs of the real program, for the
# tests that drive processes.
add_library(chipplan_posix_helpers STATIC EXCLUDE_FROM_ALL
  tests/support/held_run.cc tests/support/held_run.h
  tests/support/posix_test_io.cc tests/support/posix_test_io.h
  tests/support/preload.h
  tests/support/program_pane.h
  tests/support/run_program.cc tests/support/run_program.h
  tests/support/terminal_session.cc tests/support/terminal_session.h
  tests/support/tmux_server.cc tests/support/tmux_server.h
  tests/support/typed_job.h)
target_include_directories(chipplan_posix_helpers PUBLIC tests)
target_link_libraries(chipplan_posix_helpers PRIVATE chipplan_snapshot chipplan_warnings)
target_compile_definitions(chipplan_posix_helpers PRIVATE CHIPPLAN_BINARY="$<TARGET_FILE:chipplan>")
# Whoever runs the program through these helpers needs it built.
add_dependencies(chipplan_posix_helpers chipplan)

# Makes the real program's larger allocations fail, for the test of a run
# that runs out of memory.
add_library(chipplan_failing_allocation MODULE EXCLUDE_FROM_ALL tests/support/failing_allocation.cc)
target_link_libraries(chipplan_failing_allocation PRIVATE chipplan_warnings)

# Raises a signal at the real program's first rename or fails one, for the
# tests of what a run's commit leaves.
add_library(chipplan_rename_trap MODULE EXCLUDE_FROM_ALL tests/support/rename_trap.cc)
target_link_libraries(chipplan_rename_trap PRIVATE chipplan_warnings ${CMAKE_DL_LIBS})

# The interrupt key between the program's look at the terminal and its read.
add_library(chipplan_interrupt_trap MODULE EXCLUDE_FROM_ALL tests/support/interrupt_trap.cc)
target_link_libraries(chipplan_interrupt_trap PRIVATE chipplan_warnings ${CMAKE_DL_LIBS})
