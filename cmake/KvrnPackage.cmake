# The Debian package: cpack -G DEB in the build folder. Its installation only places the files
# of KvrnInstall.cmake under /usr; it runs no script, so nothing is registered as root. Each
# user registers the suite with kvrnreg.
set(CPACK_PACKAGE_NAME quorvane-tesselo-97)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Code wizard suite for BASIC projects")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane Tesselo 97 writes code from wizards, template scripts kept in a catalog: an engine \
that runs them, an editor that writes them, a library that manages the catalog, and an add-in \
that offers them in the development environment's Add-Ins menu. Each user runs kvrnreg once \
to register the suite.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvane Tesselo 97 developers <developers@quorvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The bus that starts the servers, and the icon engine that draws the suite's icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "dbus-session-bus | dbus, libqt6svg6")
set(CPACK_GENERATOR DEB)
include(CPack)
