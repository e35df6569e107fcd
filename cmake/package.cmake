# `make package` (or `cpack` in the build folder): one Debian package holding
# whatever cmake/install.cmake installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solidforge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The solidforge project")
set(CPACK_PACKAGE_CONTACT "The solidforge project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "faceted solids as object files, and outline pictures of them")
set(CPACK_PACKAGE_DESCRIPTION
  "solidforge generates a sphere, cylinder, tube or gear from a few dimensions in millimetres and writes it as a triangle mesh in a Wavefront OBJ text file. framepeek reads such a file, turns it about three axes and draws it as an outline over a reference grid into an 800 x 600 PPM image.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The solidforge project")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (libstdc++, libc, libm) are worked out from the
# binaries by dpkg-shlibdeps, from dpkg-dev.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
