# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts in place: the two programs, their manual pages,
# the desktop entry, the icon set and the AppStream metadata.
include(GNUInstallDirs)

set(QM_APP_ID org.quantamirage.QuantaMirage)
# Where the web page and the screenshots the AppStream metadata names are
# published (ending in a slash).
set(QM_SITE_URL "https://quantamirage.org/" CACHE STRING "Address of the published web page")
set(QM_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(TARGETS qm-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(QM_DESKTOP)
  install(TARGETS quantamirage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${QM_PACKAGING_DIR}/man/quantamirage.6 ${QM_PACKAGING_DIR}/man/qm-replay.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${QM_PACKAGING_DIR}/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${QM_PACKAGING_DIR}/${QM_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${QM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The hicolor sizes; 192 is for the web page only.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${QM_PACKAGING_DIR}/icons/quantamirage-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${QM_APP_ID}.png)
endforeach()
install(FILES ${QM_PACKAGING_DIR}/icons/quantamirage.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QM_APP_ID}.svg)
