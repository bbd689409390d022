# Installing tarv and plvkey with their manual pages, and the Debian package:
#   cmake --install BUILD [--prefix DIR]     bin/tarv, bin/plvkey, share/man/man1/{tarv,plvkey}.1.gz,
#                                            share/doc/tarv/ (README, docs/, copyright),
#                                            the bash completions of tarv and plvkey
#   (cd BUILD && cpack -G DEB)               tarv_<version>-<revision>_<arch>.deb, installing under /usr,
#                                            with the package's changelog and lintian overrides

include(GNUInstallDirs)

install(TARGETS tarv plvkey RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog go out compressed, as Debian installs them.
find_program(TARV_GZIP gzip)
set(tarv_compressed_files "")
# Sets <out_var> to what installs in place of `source`: `source` compressed into
# BUILD/<folder>/, or `source` itself where there is no gzip. The compressed files are
# built by the target tarv_compressed_docs, made once every call is done.
function(tarv_compressed out_var source folder)
  get_filename_component(name ${source} NAME)
  if(NOT TARV_GZIP)
    set(${out_var} ${source} PARENT_SCOPE)
    return()
  endif()
  set(compressed ${CMAKE_BINARY_DIR}/${folder}/${name}.gz)
  # -n leaves out the name and time, so the same text always gives the same bytes.
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${folder}
    COMMAND ${TARV_GZIP} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(tarv_compressed_files ${tarv_compressed_files} ${compressed} PARENT_SCOPE)
  set(${out_var} ${compressed} PARENT_SCOPE)
endfunction()

foreach(page IN ITEMS tarv.1 plvkey.1)
  tarv_compressed(installed ${CMAKE_SOURCE_DIR}/docs/man/${page} man)
  install(FILES ${installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The bash completions, where bash-completion looks for them by the command's name; tarv's
# uses plvkey's functions, from beside it.
install(FILES ${CMAKE_SOURCE_DIR}/src/plvkey/completion.bash
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME plvkey)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/completion.bash
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME tarv)

# The README, and beside it docs/ as the source has it (the subjects the README links, the
# full host-key table that tarv(1) points to, the picture of the default layout), so that
# every link of the README leads somewhere in the installed copy too.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB tarv_docs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${tarv_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The Debian package. Its maintainer is whoever builds and hands it out; the default names
# the project at an address that belongs to no one (.invalid never resolves).
set(TARV_PACKAGE_MAINTAINER "tarv developers <tarv-developers@tarv.invalid>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")
set(TARV_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package (its version's part after -)")
set(tarv_package_version ${PROJECT_VERSION}-${TARV_PACKAGE_RELEASE})

# The licence, as the machine-readable copyright file holds it: the LICENSE text under its
# copyright line, each line indented by one blank and empty lines written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE tarv_licence)
if(NOT tarv_licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) ...\" above its terms")
endif()
set(tarv_copyright "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n " tarv_licence_terms " ${CMAKE_MATCH_2}")
string(REPLACE "\n \n" "\n .\n" tarv_licence_terms "${tarv_licence_terms}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What only the Debian package carries, Debian's changelog of the package and lintian's
# overrides for it, is a component of its own that a plain `cmake --install` leaves out;
# cpack installs it with the rest.
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
tarv_compressed(installed ${CMAKE_BINARY_DIR}/debian/changelog.Debian debian/doc)
install(FILES ${installed} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

add_custom_target(tarv_compressed_docs ALL DEPENDS ${tarv_compressed_files})

install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tarv
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME tarv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARV_PACKAGE_RELEASE})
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
# One package of every component: the tool's files and the package's own.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME} debian)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# tarv reads the X server's keymap through libX11 when it is there, and does without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libx11-6)
# The shared libraries the binaries use (libc, the C++ runtime, expat) are found by
# dpkg-shlibdeps when it is there; otherwise they are named here.
find_program(TARV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TARV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libexpat1")
endif()
include(CPack)
