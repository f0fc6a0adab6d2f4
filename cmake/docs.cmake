# The manual page and the guide name the directory the guide and the example
# jobs are installed in, so both are written for it: at configure time into
# the build tree (for `man -l` and the page's check), and again at install
# time, where `cmake --install --prefix` or the package may have moved it.
# The guide in the source names the package's directory, as it reads there.
#   chipplan_write_docs(DOCDIR MAN_PAGE_DIR GUIDE_DIR)
function(chipplan_write_docs docdir man_page_dir guide_dir)
  set(source_dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/..")
  # A plain "-" would print as a hyphen, which a copied path must not hold.
  string(REPLACE "-" "\\-" CHIPPLAN_MAN_DOCDIR "${docdir}")
  configure_file("${source_dir}/docs/chipplan.1.in" "${man_page_dir}/chipplan.1" @ONLY)
  file(READ "${source_dir}/docs/guide.md" guide)
  string(REPLACE "/usr/share/doc/chipplan/" "${docdir}/" guide "${guide}")
  file(WRITE "${guide_dir}/guide.md" "${guide}")
endfunction()

# At install time: both written for the prefix installed to, the manual page
# then compressed at most and without a time stamp, as Debian wants it.
#   chipplan_install_docs(DOCDIR MANDIR GZIP), the directories as configured
function(chipplan_install_docs docdir mandir gzip)
  cmake_path(ABSOLUTE_PATH docdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  cmake_path(ABSOLUTE_PATH mandir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  set(man_page_dir "$ENV{DESTDIR}${mandir}/man1")
  set(guide_dir "$ENV{DESTDIR}${docdir}")
  chipplan_write_docs("${docdir}" "${man_page_dir}" "${guide_dir}")
  execute_process(COMMAND "${gzip}" -9nf "${man_page_dir}/chipplan.1" COMMAND_ERROR_IS_FATAL ANY)
  set(installed "${man_page_dir}/chipplan.1.gz" "${guide_dir}/guide.md")
  foreach(file IN LISTS installed)
    message(STATUS "Installing: ${file}")
  endforeach()
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} ${installed} PARENT_SCOPE)
endfunction()
