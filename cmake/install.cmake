# What `cmake --install` puts where. On Linux the usual places of
# GNUInstallDirs; on Windows everything side by side in one folder, which is
# how the ZIP is unpacked and used.
include(GNUInstallDirs)

set(NODIX_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

if(WIN32)
  install(TARGETS nodix RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  # Notepad and the console read the text best with Windows line ends.
  configure_file(packaging/using-nodix-on-windows.txt
                 "${NODIX_PACKAGING_DIR}/Using nodix on Windows.txt" @ONLY NEWLINE_STYLE CRLF)
  configure_file(packaging/copyright ${NODIX_PACKAGING_DIR}/COPYRIGHT.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES "${NODIX_PACKAGING_DIR}/Using nodix on Windows.txt"
                ${NODIX_PACKAGING_DIR}/COPYRIGHT.txt DESTINATION .)
  # Windows has no man: the manual page goes along as plain text, since it
  # holds the reference (options, outputs, exit codes, files written).
  find_program(GROFF_PROGRAM groff)
  if(GROFF_PROGRAM)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS man/nodix.1)
    configure_file(man/nodix.1 ${NODIX_PACKAGING_DIR}/nodix.1 @ONLY)
    execute_process(COMMAND ${GROFF_PROGRAM} -man -Tutf8 -P-c -P-b -P-u
                            ${NODIX_PACKAGING_DIR}/nodix.1
                    OUTPUT_FILE ${NODIX_PACKAGING_DIR}/manual-lf.txt
                    RESULT_VARIABLE groff_status)
    if(NOT groff_status EQUAL 0)
      message(FATAL_ERROR "groff could not render man/nodix.1")
    endif()
    file(READ ${NODIX_PACKAGING_DIR}/manual-lf.txt manual_text)
    file(CONFIGURE OUTPUT "${NODIX_PACKAGING_DIR}/nodix manual.txt" CONTENT "${manual_text}" @ONLY
         NEWLINE_STYLE CRLF)
    install(FILES "${NODIX_PACKAGING_DIR}/nodix manual.txt" DESTINATION .)
  endif()
  set(NODIX_EXAMPLES_DESTINATION examples)
else()
  install(TARGETS nodix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES completion/nodix.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME nodix)

  # The manual page and the changelog go compressed, as man and Debian's
  # tools expect; -n leaves out the time stamp, so equal sources give
  # equal packages.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  # The Debian revision counts packagings of one release; the changelog and
  # the package both carry it.
  set(NODIX_DEB_REVISION 1)
  set(NODIX_DEB_VERSION ${PROJECT_VERSION}-${NODIX_DEB_REVISION})
  configure_file(man/nodix.1 ${NODIX_PACKAGING_DIR}/nodix.1 @ONLY)
  configure_file(packaging/changelog.Debian.in ${NODIX_PACKAGING_DIR}/changelog.Debian @ONLY)
  configure_file(packaging/copyright ${NODIX_PACKAGING_DIR}/copyright @ONLY)
  set(compressed)
  foreach(name nodix.1 changelog.Debian)
    add_custom_command(OUTPUT ${NODIX_PACKAGING_DIR}/${name}.gz
                       COMMAND ${GZIP_PROGRAM} -9nkf ${NODIX_PACKAGING_DIR}/${name}
                       DEPENDS ${NODIX_PACKAGING_DIR}/${name} VERBATIM)
    list(APPEND compressed ${NODIX_PACKAGING_DIR}/${name}.gz)
  endforeach()
  add_custom_target(nodix_compressed_docs ALL DEPENDS ${compressed})

  install(FILES ${NODIX_PACKAGING_DIR}/nodix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md ${NODIX_PACKAGING_DIR}/copyright
                ${NODIX_PACKAGING_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(NODIX_EXAMPLES_DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# The sample maps, without the sources of the program that made them.
install(DIRECTORY examples/ DESTINATION ${NODIX_EXAMPLES_DESTINATION}
        PATTERN generate EXCLUDE)
