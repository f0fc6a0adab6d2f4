# The window that shows graphics mode on a real display: a module of its
# own, loaded by the program only when a display may exist, so that neither
# the program nor the core ever needs SDL2.
include(GNUInstallDirs)

# Wanted by default and built wherever SDL2 is found, also when SDL2 comes
# after the first configure.
option(CHIPPLAN_WINDOW "Build the SDL2 window module chipplan-window.so where SDL2 is found" ON)
if(CHIPPLAN_WINDOW)
  find_package(SDL2 QUIET)
  if(NOT SDL2_FOUND)
    message(STATUS "Window module left out: SDL2 not found (Debian package libsdl2-dev)")
  endif()
else()
  message(STATUS "Window module left out: CHIPPLAN_WINDOW is OFF")
endif()

# Installed where Debian keeps a program's private modules, lib/<triplet>/,
# whatever the prefix, so a package made from any build tree is the same.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(CHIPPLAN_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/chipplan)
else()
  set(CHIPPLAN_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/chipplan)
endif()

# The program looks for the module beside itself, in the module directory
# of its own install and in the one configured here, nowhere else.
file(RELATIVE_PATH window_module_dir_from_bin "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${CHIPPLAN_MODULE_DIR}")
target_compile_definitions(chipplan_posix PRIVATE
  CHIPPLAN_WINDOW_MODULE_DIR="${CMAKE_INSTALL_PREFIX}/${CHIPPLAN_MODULE_DIR}"
  CHIPPLAN_WINDOW_MODULE_DIR_FROM_BIN="${window_module_dir_from_bin}")
target_link_libraries(chipplan_posix PRIVATE ${CMAKE_DL_LIBS})

if(SDL2_FOUND)
  add_library(chipplan_window MODULE modules/sdl_window/sdl_window_module.cc)
  target_include_directories(chipplan_window PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(chipplan_window PRIVATE SDL2::SDL2 chipplan_warnings)
  set_target_properties(chipplan_window PROPERTIES
    PREFIX ""
    OUTPUT_NAME chipplan-window
    LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:chipplan>
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  if(BUILD_TESTING)
    # Whole runs on a virtual X display; Xlib drives and reads the window.
    find_package(X11 REQUIRED)
    add_executable(chipplan_window_tests modules/sdl_window/window_run_test.cc)
    target_link_libraries(chipplan_window_tests PRIVATE chipplan_core chipplan_fakes chipplan_posix_helpers X11::X11
                          chipplan_warnings GTest::gtest_main)
    target_compile_definitions(chipplan_window_tests PRIVATE CHIPPLAN_BINARY="$<TARGET_FILE:chipplan>")
    add_dependencies(chipplan_window_tests chipplan chipplan_window)
    # The display libraries that SDL loads and unloads again keep a few
    # bytes that no leak suppression can name once they are gone.
    gtest_discover_tests(chipplan_window_tests DISCOVERY_TIMEOUT 30
                         PROPERTIES ENVIRONMENT LSAN_OPTIONS=detect_leaks=0 LABELS e2e)
  endif()
endif()
