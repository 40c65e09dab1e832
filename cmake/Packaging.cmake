# Installs the game the way a desktop game is laid out on Debian and makes the .deb:
#   bin/colorgame                        the program
#   share/colorgame/                     assets/ (catalogue, levels, sounds, the font)
#   share/applications/<app id>.desktop
#   share/icons/hicolor/{256x256,scalable}/apps/colorgame.{png,svg}
#   share/metainfo/<app id>.metainfo.xml
# The program looks for its assets at <its folder>/../share/colorgame, so bin/ and share/
# keep these names whatever GNUInstallDirs would say.
# AppStream wants a reverse-DNS component id; the desktop entry and the metainfo are named
# after it, while the program, the package, the icon and the data folder stay "colorgame".
set(COLORGAME_APP_ID "io.github.colortrace.colorgame")
set(COLORGAME_RELEASE_DATE "2026-12-24")
set(COLORGAME_SCREENSHOT_URL "https://example.org/colorgame/screenshots" CACHE STRING
  "Where the screenshots named in the AppStream metainfo are published")
set(COLORGAME_MAINTAINER "Colour Trace developers <colorgame@example.org>" CACHE STRING
  "Maintainer field of the Debian package")

install(TARGETS colorgame RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/colorgame)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/colorgame.desktop DESTINATION share/applications
  RENAME ${COLORGAME_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/colorgame.png
  DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/colorgame.svg
  DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/colorgame.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/packaging/${COLORGAME_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${COLORGAME_APP_ID}.metainfo.xml
  DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME colorgame)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${COLORGAME_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drawing and colouring game")
set(CPACK_PACKAGE_DESCRIPTION
  "Trace a picture stroke by stroke while holding the pointer, then colour it region\n\
by region from a palette by rubbing the pen over each region. Every finished\n\
picture is graded and kept as a thumbnail; pens and album pictures are earned\n\
along the way.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps derives Depends from the libraries the program links: the runtime packages
# (libsdl2-2.0-0, libcairo2, ...), never the -dev ones used to build it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
