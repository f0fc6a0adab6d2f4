# libedit, the BSD line editor (Debian package libedit-dev): its header and
# the soname the program loads it by. A build with only the static library
# has no soname and so no libedit.
find_path(Libedit_INCLUDE_DIR histedit.h)
find_library(Libedit_LIBRARY NAMES edit)
if(Libedit_LIBRARY)
  file(REAL_PATH "${Libedit_LIBRARY}" libedit_file)
  get_filename_component(libedit_file "${libedit_file}" NAME)
  if(libedit_file MATCHES "^(libedit\\.so\\.[0-9]+)")
    set(Libedit_SONAME "${CMAKE_MATCH_1}")
  endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libedit REQUIRED_VARS Libedit_INCLUDE_DIR Libedit_SONAME)
mark_as_advanced(Libedit_INCLUDE_DIR Libedit_LIBRARY)
