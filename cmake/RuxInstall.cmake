# What `cmake --install` puts where, and the Debian package CPack makes of it.
set(RUX_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "The udev rules folder, relative to the install prefix")

install(TARGETS RUX6Loader Lingvedit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The folder the programs search for their shipped data (ShippedFiles.h). Not the per-user
# data folder's name ("RUX6 Loader"), so that an install to ~/.local never writes over, nor
# its removal deletes, a table of the user's own.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rux6-loader)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-rux-module.rules DESTINATION ${RUX_UDEV_RULES_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/rux6-loader.desktop ${PROJECT_SOURCE_DIR}/packaging/lingvedit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/rux6-loader.svg ${PROJECT_SOURCE_DIR}/packaging/icons/lingvedit.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rux6-loader)
set(CPACK_PACKAGE_VENDOR "RUX6 Loader developers")
set(CPACK_PACKAGE_CONTACT "RUX6 Loader developers <maintainers@users.noreply.c-seed-d67ac14d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool for RUX GSM/GPRS alarm communicators")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "RUX6 Loader finds a RUX module on USB, reads and writes its settings, shows its live
status and modem traffic and decodes its event log. Lingvedit edits the translation
table from which RUX6 Loader takes its texts. A udev rule lets the logged-in user
open the module without root.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# Runtime libraries as dpkg-shlibdeps finds them in the programs (Qt 6 widgets, hidapi,
# libudev), added to what no library check finds: Qt's own translations, which show Qt's
# dialogs and menus in the user's language. The libraries by hand where that tool is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
find_program(RUX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RUX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libhidapi-hidraw0, libudev1")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/deb/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
