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
# then compressed at most and without a time stamp, as Debian wants it. They
# are made in STAGE_DIR of the build tree and installed from there, so their
# modes and those of the directories come from the rules, not the umask.
# Each place installed to stages in a folder of its own: two package builds
# may run at once from one build tree.
#   chipplan_install_docs(DOCDIR MANDIR GZIP STAGE_DIR), the directories as configured
function(chipplan_install_docs docdir mandir gzip stage_parent)
  cmake_path(ABSOLUTE_PATH docdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  cmake_path(ABSOLUTE_PATH mandir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  string(SHA1 stage_name "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(stage_dir "${stage_parent}/${stage_name}")
  chipplan_write_docs("${docdir}" "${stage_dir}" "${stage_dir}")
  execute_process(COMMAND "${gzip}" -9nf "${stage_dir}/chipplan.1" COMMAND_ERROR_IS_FATAL ANY)
  set(file_mode FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(directory_mode DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  file(INSTALL "${stage_dir}/chipplan.1.gz" DESTINATION "${mandir}/man1" ${file_mode} ${directory_mode})
  file(INSTALL "${stage_dir}/guide.md" DESTINATION "${docdir}" ${file_mode} ${directory_mode})
  file(REMOVE_RECURSE "${stage_dir}")
endfunction()
