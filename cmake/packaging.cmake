# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fernlightpage)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/fernlightpage.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/fernlightpage.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME fernlightpage)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Fernlightpage developers <fernlightpage@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Makes photo-album web pages from templates")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the executable links, found by dpkg-shlibdeps, plus what Qt loads at run time
# (the platform and picture plugins, the toolkit's Japanese texts, the Japanese face).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-noto-cjk, ffmpeg")
include(CPack)
