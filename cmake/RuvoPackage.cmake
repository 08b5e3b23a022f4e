# The program's own install rule (data/CMakeLists.txt installs its files) and the Debian package
# that scripts/package.sh makes with CPack. The package's dependencies are computed from the
# libraries the program links (dpkg-shlibdeps), not typed by hand.
install(TARGETS ruvo-manager RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

set(RUVO_PACKAGE_MAINTAINER "Ruvo Manager maintainers <maintainers@ruvo-manager.invalid>"
    CACHE STRING "The Debian package's maintainer, as \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvo-manager)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${RUVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console of the Ruvo turtle, an educational floor robot")
# The long description, in lines of a terminal's width as Debian's tools show it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Ruvo Manager drives the Ruvo turtle, a small floor robot with a pen, lights"
    "and sounds that is programmed with command cards. It sends cards one by one,"
    "composes and sends card programs, turns SVG line drawings into the cards that"
    "draw them (with a preview), calibrates the robot's steps, and offers a"
    "one-switch scanning mode. It talks to the robot over a serial line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: Qt's own translations, which the program loads for a French user (the
# buttons and the file dialogs); the program's own translation is built into it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
