# CPack: `cpack -G DEB` in a Linux build, `cpack -G ZIP` in the Windows cross
# build. Both take the version from project().
set(CPACK_PACKAGE_NAME nodix)
set(CPACK_PACKAGE_VENDOR "Orvo Nodix developers")
set(CPACK_PACKAGE_CONTACT "Orvo Nodix developers <${NODIX_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts, checks and publishes Orvo bot navigation graphs")
# Lines of the package's long description, kept under 80 columns for dpkg.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "nodix maintains the navigation graphs that the Orvo game bots follow."
  "It converts PWF version 7 waypoint files into compressed graph files,"
  "checking and repairing the node network on the way, and graph files"
  "back into PWF files, one file or a whole directory at a time. It checks"
  "graph files and prints what they hold, downloads graphs from and uploads"
  "them to the graph database over HTTP, and writes the credits of a"
  "directory of graphs.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME nodix-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${NODIX_DEB_REVISION})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
endif()

include(CPack)
