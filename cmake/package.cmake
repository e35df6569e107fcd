# `make package` (or `cpack` in the build folder): one Debian package holding
# whatever cmake/install.cmake installs, under /usr, with the package's own
# copyright and changelog.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solidforge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The solidforge project")
set(CPACK_PACKAGE_CONTACT "The solidforge project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "faceted solids as object files, and outline pictures of them")
set(CPACK_PACKAGE_DESCRIPTION
  "solidforge generates a sphere, cylinder, tube or gear from a few dimensions in millimetres and writes it as a triangle mesh in a Wavefront OBJ text file. framepeek reads such a file, turns it about three axes and draws it as an outline over a reference grid into an 800 x 600 PPM or PNG picture, reduced on request; its thumbnailer entry lets file managers show object files by their pictures.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The solidforge project")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (libstdc++, libc, libm, and libpng16-16 for
# framepeek's PNG pictures) are worked out from the binaries by
# dpkg-shlibdeps, from dpkg-dev.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Every Debian package carries its copyright and its changelog in
# /usr/share/doc/solidforge. They belong to the package alone: `cmake
# --install` and `make install` leave them out, and cpack gathers the
# programs' component and this one into the one package.
set(debian_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
compressed_copy(${PROJECT_SOURCE_DIR}/packaging/changelog ${debian_changelog})
add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${debian_changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian_docs EXCLUDE_FROM_ALL)
set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME} debian_docs)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

include(CPack)
