# Installation and the Debian package. Included after cmake/window.cmake,
# whose optional module it installs.
include(GNUInstallDirs)

set(CHIPPLAN_MAINTAINER "chipplan maintainers <maintainers@chipplan.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# --help names the guide of its own install, which may have been moved with
# --prefix, or else of the install configured here, whichever exists.
file(RELATIVE_PATH guide_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DOCDIR}/guide.md")
target_compile_definitions(chipplan_posix PRIVATE CHIPPLAN_GUIDE_PATH="${CMAKE_INSTALL_FULL_DOCDIR}/guide.md"
                                                  CHIPPLAN_GUIDE_FROM_BIN="${guide_from_bin}")

include(cmake/docs.cmake)
chipplan_write_docs("${CMAKE_INSTALL_FULL_DOCDIR}" "${PROJECT_BINARY_DIR}/docs" "${PROJECT_BINARY_DIR}/docs")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS docs/guide.md LICENSE packaging/changelog)

# The Debian copyright file carries the licence below its header, one
# blank-free paragraph: every line indented, empty lines as " .".
file(READ LICENSE license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(CHIPPLAN_LICENSE_TEXT " ${license}")
configure_file(packaging/copyright.in docs/copyright @ONLY)

# The changelog names the release this build is.
file(STRINGS packaging/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^chipplan \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${changelog_top}\", not with version ${PROJECT_VERSION}")
endif()

# Every installed file and directory takes its mode from these rules, never
# from the source tree or the umask, so any checkout makes the same package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CHIPPLAN_DATA_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS chipplan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT chipplan)
file(GLOB example_jobs CONFIGURE_DEPENDS examples/*.txt examples/*.pos examples/*.csv)
# The guide shows the example's picture and sheet, so they travel with it.
install(FILES docs/six-chips.png docs/six-chip-sheet.png ${example_jobs} ${PROJECT_BINARY_DIR}/docs/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} PERMISSIONS ${CHIPPLAN_DATA_PERMISSIONS} COMPONENT chipplan)
# Compressed at most and without a time stamp, as Debian wants it, so the
# same sources make the same files.
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/docs/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_BINARY_DIR}/docs/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        PERMISSIONS ${CHIPPLAN_DATA_PERMISSIONS} COMPONENT chipplan)
# The one lintian tag that cannot be cleared; the file says why. Only the
# package wants it: the packages install component by component, a plain
# `cmake --install` installs everything but this.
install(FILES packaging/lintian/chipplan DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        PERMISSIONS ${CHIPPLAN_DATA_PERMISSIONS} COMPONENT chipplan EXCLUDE_FROM_ALL)
install(CODE "include(\"${PROJECT_SOURCE_DIR}/cmake/docs.cmake\")
              chipplan_install_docs(\"${CMAKE_INSTALL_DOCDIR}\" \"${CMAKE_INSTALL_MANDIR}\" \"${GZIP_PROGRAM}\"
                                    \"${PROJECT_BINARY_DIR}/docs/installed\")"
        COMPONENT chipplan)
# The window module is optional: it exists only where SDL2 was found. A
# shared object is data to the loader, so it is not executable.
if(TARGET chipplan_window)
  install(TARGETS chipplan_window LIBRARY DESTINATION ${CHIPPLAN_MODULE_DIR}
          PERMISSIONS ${CHIPPLAN_DATA_PERMISSIONS} COMPONENT window)
  # The window's own documentation directory: Debian wants a copyright file
  # in every package, and the changelog with it.
  install(FILES ${PROJECT_BINARY_DIR}/docs/copyright ${PROJECT_BINARY_DIR}/docs/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/chipplan-window
          PERMISSIONS ${CHIPPLAN_DATA_PERMISSIONS} COMPONENT window)
endif()

set(CPACK_PACKAGE_NAME chipplan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CHIPPLAN_MAINTAINER}")
# Each package's Description is its summary line, then the long text. No
# CPACK_PACKAGE_DESCRIPTION_SUMMARY: CPack would put it above both.
set(CPACK_DEBIAN_CHIPPLAN_DESCRIPTION [[interactive planner for a chip-placement coordinate table
The operator types the chips of one board (base hole, coordinates, type
code and key orientation) at Russian prompts, reviews and corrects them,
and gets the table's command program for a short visiting route with the
lengths of the planned and the entry-order route. The board is drawn and
saved as the monochrome bitmap qorv.bmp.]])
set(CPACK_GENERATOR DEB)
# Two packages: the program, which needs no display library, and the window
# module with SDL2, which only a desktop wants. The module's interface is
# private to this build, so it goes only with the same version.
set(CPACK_DEB_COMPONENT_INSTALL ON)
if(TARGET chipplan_window)
  set(CPACK_COMPONENTS_ALL chipplan window)
else()
  set(CPACK_COMPONENTS_ALL chipplan)
endif()
set(CPACK_DEBIAN_CHIPPLAN_PACKAGE_NAME chipplan)
set(CPACK_DEBIAN_CHIPPLAN_PACKAGE_SUGGESTS chipplan-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME chipplan-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "chipplan (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_WINDOW_PACKAGE_ENHANCES chipplan)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION [[window for chipplan's graphics screen
Shows chipplan's graphics screen, the drawn board with its route and
program, in a window on an X11 or Wayland desktop through SDL2, where the
program itself only saves it as qorv.bmp. Enter or closing the window ends
the wait, as Enter on the terminal does.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_CHIPPLAN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_notes.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads each package's ELF files: SDL2 is a dependency of
# the window package only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(BUILD_TESTING)
  add_test(NAME Install.ManPageRendersWithoutWarnings
           COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/man_page_test.sh ${PROJECT_BINARY_DIR}/docs/chipplan.1)
  add_test(NAME Install.DebianPackageInstallsAndRuns
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/deb_package_test.sh
                   ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake ${PROJECT_VERSION}
                   $<TARGET_EXISTS:chipplan_window>)
  add_test(NAME Install.DebianPackagePassesLintian
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/lintian_test.sh
                   ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake $<BOOL:${CHIPPLAN_HARDENING}>)
  add_test(NAME Install.EveryOptionIsDocumented
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/options_documented_test.sh $<TARGET_FILE:chipplan>
                   ${PROJECT_SOURCE_DIR}/docs/chipplan.1.in ${PROJECT_SOURCE_DIR}/docs/guide.md)
  # 77: a tool the check needs is not installed.
  set_tests_properties(Install.ManPageRendersWithoutWarnings Install.DebianPackageInstallsAndRuns
                       Install.DebianPackagePassesLintian PROPERTIES SKIP_RETURN_CODE 77 LABELS install)
  set_tests_properties(Install.EveryOptionIsDocumented PROPERTIES LABELS install)
endif()
