# Installing tarv and plvkey with their manual pages, and the Debian package:
#   cmake --install BUILD [--prefix DIR]     bin/tarv, bin/plvkey, share/man/man1/{tarv,plvkey}.1.gz
#   (cd BUILD && cpack -G DEB)               tarv_<version>_<arch>.deb, installing under /usr

include(GNUInstallDirs)

install(TARGETS tarv plvkey RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go out compressed, as Debian installs them; man reads them either way.
set(tarv_man_pages tarv.1 plvkey.1)
set(tarv_installed_man_pages "")
find_program(TARV_GZIP gzip)
foreach(page IN LISTS tarv_man_pages)
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page})
  if(TARV_GZIP)
    set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
    # -n leaves out the name and time, so the same page always gives the same bytes.
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${TARV_GZIP} -9 -n -c ${source} > ${compressed}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND tarv_installed_man_pages ${compressed})
  else()
    list(APPEND tarv_installed_man_pages ${source})
  endif()
endforeach()
add_custom_target(tarv_man_pages ALL DEPENDS ${tarv_installed_man_pages})
install(FILES ${tarv_installed_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README and the full host-key table, which tarv(1) points to.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/host-keys.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package.
set(TARV_PACKAGE_MAINTAINER "tarv maintainers <tarv-maintainers@example.org>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

set(CPACK_PACKAGE_NAME tarv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tarv")
set(CPACK_PACKAGE_CONTACT "${TARV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "key-configuration tool of a PC-9801 action game, for the terminal")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "tarv lets two players bind eight game actions each to keys of the PC-9801\n"
  "keyboard, in a Linux terminal. It keeps the bindings as PC-9801 keyboard-matrix\n"
  "positions in the key file plv_key.dat, which the game reads. The companion\n"
  "command plvkey shows, checks and changes the key file from a shell and writes a\n"
  "default layout.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binaries use (libc, and the C++ runtime) are found by
# dpkg-shlibdeps when it is there; otherwise they are named here.
find_program(TARV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TARV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
