# Installation and the Debian package. Included after cmake/window.cmake,
# whose optional module it installs.
include(GNUInstallDirs)

set(CHIPPLAN_MAINTAINER "chipplan maintainers <maintainers@chipplan.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# --help names where the guide is installed and where to report a fault.
target_compile_definitions(chipplan_run PRIVATE CHIPPLAN_GUIDE_PATH="${CMAKE_INSTALL_FULL_DOCDIR}/guide.md"
                                                CHIPPLAN_REPORT_ADDRESS="${CHIPPLAN_MAINTAINER}")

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

install(TARGETS chipplan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB example_jobs CONFIGURE_DEPENDS examples/*.txt)
# The guide shows the example's picture, so it travels with the guide.
install(FILES docs/six-chips.png ${example_jobs} ${PROJECT_BINARY_DIR}/docs/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Compressed at most and without a time stamp, as Debian wants it, so the
# same sources make the same files.
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/docs/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_BINARY_DIR}/docs/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(CODE "include(\"${PROJECT_SOURCE_DIR}/cmake/docs.cmake\")
              chipplan_install_docs(\"${CMAKE_INSTALL_DOCDIR}\" \"${CMAKE_INSTALL_MANDIR}\" \"${GZIP_PROGRAM}\")")
# The window module is optional: it exists only where SDL2 was found.
if(TARGET chipplan_window)
  install(TARGETS chipplan_window LIBRARY DESTINATION ${CHIPPLAN_MODULE_DIR})
endif()

set(CPACK_PACKAGE_NAME chipplan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CHIPPLAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive planner for a chip-placement coordinate table")
# Set explicitly: otherwise CPack falls back to a generic text of its own.
set(CPACK_PACKAGE_DESCRIPTION [[
The operator types the chips of one board (base hole, coordinates, type
code and key orientation) at Russian prompts, reviews and corrects them,
and gets the table's command program for a short visiting route with the
lengths of the planned and the entry-order route. The board is drawn and
saved as the monochrome bitmap qorv.bmp.]])
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_CHIPPLAN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_notes.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads every packaged ELF file, the optional window module
# included, so a package built with it depends on the SDL2 library as well.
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
                   ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
  # 77: a tool the check needs is not installed.
  set_tests_properties(Install.ManPageRendersWithoutWarnings Install.DebianPackageInstallsAndRuns
                       Install.DebianPackagePassesLintian PROPERTIES SKIP_RETURN_CODE 77)
endif()
