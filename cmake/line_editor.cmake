# Line editing at a terminal through libedit. The program loads the library
# only when a person types at a terminal, so a scripted run maps none of it
# and the program runs where libedit is missing; the build needs only its
# header and soname.
option(CHIPPLAN_LINE_EDITOR "Edit lines typed at a terminal with libedit where it is found" ON)
if(CHIPPLAN_LINE_EDITOR)
  list(PREPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/cmake")
  find_package(Libedit QUIET)
  if(Libedit_FOUND)
    target_include_directories(chipplan_posix SYSTEM PRIVATE "${Libedit_INCLUDE_DIR}")
    target_compile_definitions(chipplan_posix PRIVATE CHIPPLAN_LIBEDIT_SONAME="${Libedit_SONAME}")
    # Loaded, not linked, so the package's dependencies cannot name it; the
    # program runs without it and a terminal then reads plain lines.
    string(REGEX REPLACE "^lib(.*)\\.so\\.([0-9]+)$" "lib\\1\\2" libedit_package "${Libedit_SONAME}")
    set(CPACK_DEBIAN_CHIPPLAN_PACKAGE_RECOMMENDS "${libedit_package}")
    # The terminal tests of editing run only where there is an editor.
    if(TARGET chipplan_e2e_tests)
      target_compile_definitions(chipplan_e2e_tests PRIVATE CHIPPLAN_LINE_EDITOR)
    endif()
  else()
    message(STATUS "Line editing left out: libedit not found (Debian package libedit-dev)")
  endif()
else()
  message(STATUS "Line editing left out: CHIPPLAN_LINE_EDITOR is OFF")
endif()
