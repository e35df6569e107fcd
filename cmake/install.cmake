# What `cmake --install` and the Debian package put on a system: the two
# programs, their manual pages and framepeek's thumbnailer entry, nothing
# else. The geomesh library and the
# *_core libraries hold process-wide state that belongs to one program at a
# time; they are linked in statically and never installed or exported.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)

# Manual pages and the package's changelog go out compressed, as Debian
# installs them (gzip -n: no name or time stamp inside, so the bytes depend on
# the text alone). PACKED is the build tree's copy, SOURCE's name + ".gz".
function(compressed_copy source packed)
  string(REGEX REPLACE "[.]gz$" "" plain ${packed})
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${GZIP_PROGRAM} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
endfunction()

function(install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(packed ${PROJECT_BINARY_DIR}/man/${target}.1.gz)
  compressed_copy(${PROJECT_SOURCE_DIR}/man/${target}.1 ${packed})
  add_custom_target(${target}_manpage ALL DEPENDS ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install_program(solidforge)
install_program(framepeek)

# The freedesktop thumbnailer entry, by which file managers (GNOME's Files,
# Xfce's through tumbler, and others that follow the convention) show object
# files as framepeek draws them. It calls framepeek by name, found on the
# file manager's PATH, so that the one entry serves every prefix.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/framepeek.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
