# `cmake --install` and the Debian package. The installed game reads its files from
# ${CMAKE_INSTALL_DATADIR}/pagoda, which it finds beside its own bin/ folder.
set(PAGODA_APP_ID org.pagoda.Pagoda)
set(PAGODA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The metainfo lists screenshots only where the project publishes them; the captions are ours.
set(PAGODA_SCREENSHOT_BASE_URL "" CACHE STRING "Address under which menu.png, board.png and result.png are published")
set(PAGODA_METAINFO_SCREENSHOTS "")
if(PAGODA_SCREENSHOT_BASE_URL)
  string(CONCAT PAGODA_METAINFO_SCREENSHOTS
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>A layered board: free tiles sit lit, covered ones dimmed</caption>\n"
    "      <image>${PAGODA_SCREENSHOT_BASE_URL}/board.png</image>\n"
    "    </screenshot>\n"
    "    <screenshot>\n"
    "      <caption>Three stars for a level finished in good time</caption>\n"
    "      <image>${PAGODA_SCREENSHOT_BASE_URL}/result.png</image>\n"
    "    </screenshot>\n"
    "    <screenshot>\n"
    "      <caption>Chapters opened by the stars you earn</caption>\n"
    "      <image>${PAGODA_SCREENSHOT_BASE_URL}/menu.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
configure_file(${PAGODA_PACKAGING_DIR}/${PAGODA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${PAGODA_APP_ID}.metainfo.xml @ONLY)

# Debian wants the manual page and the changelog compressed, reproducibly (a native package's
# changelog is changelog.gz).
find_program(PAGODA_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/pagoda.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${PAGODA_GZIP} -9nc ${PAGODA_PACKAGING_DIR}/pagoda.6 > ${CMAKE_BINARY_DIR}/packaging/pagoda.6.gz
  COMMAND ${PAGODA_GZIP} -9nc ${PAGODA_PACKAGING_DIR}/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PAGODA_PACKAGING_DIR}/pagoda.6 ${PAGODA_PACKAGING_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(pagoda_packaging_files ALL
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/pagoda.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS pagoda RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pagoda-notify)
  install(TARGETS pagoda-notify RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pagoda)
endif()
install(DIRECTORY ${PAGODA_STAGE_DIR}/StreamingAssets ${PAGODA_STAGE_DIR}/Resources ${PAGODA_STAGE_DIR}/config
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pagoda)
install(FILES ${PAGODA_PACKAGING_DIR}/${PAGODA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PAGODA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PAGODA_ICON_DIR}/pagoda.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${PAGODA_APP_ID}.svg)
foreach(size ${PAGODA_ICON_SIZES})
  install(FILES ${PAGODA_ICON_DIR}/pagoda-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${PAGODA_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/pagoda.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PAGODA_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pagoda)

# CPack's DEB generator: the package is made from exactly what `cmake --install` lays down, so
# the two cannot drift apart, and no debian/ folder has to be kept beside the CMake build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagoda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pagoda developers <developers@pagoda.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "layered tile-matching puzzle game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tiles stand in layers on a half-tile grid; a tile is free when nothing of
the layer above covers it and one of its sides is open. Tap two free tiles
with the same face and they fly off the board. Timed combos, gangs, hints,
shuffles, undo, stars per level, chapters and daily missions.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is opened at run time, so the linked libraries do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-dejavu-core, libsdl2-mixer-2.0-0")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
