# Installing and packaging the game: `cmake --install` puts the program in bin/, the assets in
# share/tintrail/ (where the installed program looks for them, from its own path), and the
# desktop entry, icon, AppStream metainfo and manual page where desktops and `man` find them.
# `cpack -G DEB` makes a Debian package of the same tree.
include(GNUInstallDirs)

set(TINTRAIL_APP_ID org.tintrail.Tintrail)
set(desktop ${PROJECT_SOURCE_DIR}/desktop)

install(TARGETS tintrail RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tintrail)
install(FILES ${desktop}/${TINTRAIL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${TINTRAIL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/${TINTRAIL_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
# The manual page is installed compressed, as packages carry them (man reads either).
find_program(TINTRAIL_GZIP gzip REQUIRED)
set(manual ${CMAKE_CURRENT_BINARY_DIR}/tintrail.6.gz)
add_custom_command(OUTPUT ${manual}
  COMMAND ${TINTRAIL_GZIP} -9 -n -c ${desktop}/tintrail.6 > ${manual}
  DEPENDS ${desktop}/tintrail.6
  COMMENT "Compressing the manual page")
add_custom_target(tintrail_manual ALL DEPENDS ${manual})
install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME tintrail)
set(CPACK_PACKAGE_VENDOR "Tintrail")
set(CPACK_PACKAGE_CONTACT "Tintrail developers <tintrail@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade runner: steer the hero through the blocks of its own colour")
set(CPACK_PACKAGE_DESCRIPTION "A hero on a spinning ring of legs is carried along a track assembled anew for every
level; drag sideways to steer it through lanes of coloured pixel blocks. Matching colours
score and fill the fever gauge; wrong colours slow the hero and, held too long, destroy it.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY tintrail)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A package carries the program without its debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, found by dpkg-shlibdeps from the binary; then what it uses
# without linking it: Mesa's GL drivers, which libepoxy and SDL load at run time, and DejaVu,
# read at run time for any face of it the build did not bake in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
