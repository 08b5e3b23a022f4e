# Where an installed program puts its files: the program in bin/, the settings file as shipped,
# the media and the manual in share/ruvo-manager/. The program finds that folder from its own
# place, so an installed tree can be moved (a package unpacked anywhere still runs).
include(GNUInstallDirs)
set(RUVO_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/ruvo-manager")
file(RELATIVE_PATH RUVO_INSTALLED_DATA_FROM_PROGRAM
    "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/ruvo-manager")
