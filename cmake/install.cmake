# What `cmake --install` and the Debian package put on a system: the two
# programs and their manual pages, nothing else. The geomesh library and the
# *_core libraries hold process-wide state that belongs to one program at a
# time; they are linked in statically and never installed or exported.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)

# Manual pages go out compressed, as Debian installs them (gzip -n: no name or
# time stamp inside, so the bytes depend on the page alone).
function(install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(page ${PROJECT_SOURCE_DIR}/man/${target}.1)
  set(packed ${PROJECT_BINARY_DIR}/man/${target}.1.gz)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PROJECT_BINARY_DIR}/man/${target}.1
    COMMAND ${GZIP_PROGRAM} -9nf ${PROJECT_BINARY_DIR}/man/${target}.1
    DEPENDS ${page}
    COMMENT "Compressing manual page ${target}.1"
    VERBATIM)
  add_custom_target(${target}_manpage ALL DEPENDS ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install_program(solidforge)
if(TARGET framepeek)
  install_program(framepeek)
endif()
