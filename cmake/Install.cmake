# Installation.
#
# `cmake --install` puts the program and everything a desktop needs to list
# it under CMAKE_INSTALL_PREFIX (GNUInstallDirs), the program in games/ and
# its manual page in section 6, as Debian places games. The Debian package
# (debian/, `make package`) is built from these same rules by debhelper,
# which also strips, compresses and installs the changelog and copyright.

if(NOT AUTO_BUILD_UI)
    return()
endif()

include(GNUInstallDirs)

# The desktop entry, the icon and the AppStream component are all named by
# the program's application id.
set(AUTO_APP_ID cz.autoautomobil.auto)
set(AUTO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(AUTO_ICON_SIZES 16 22 24 32 48 64 128 256)

# GNUInstallDirs knows no folder for games; Debian's is /usr/games.
set(AUTO_INSTALL_GAMESDIR games CACHE STRING "Folder of the program, relative to the prefix")

# The program links only libraries of the system's own folders, which the
# loader searches anyway: it is installed with no RPATH, not the $ORIGIN one
# that qt_standard_project_setup() gives.
set_target_properties(auto PROPERTIES INSTALL_RPATH "")
install(TARGETS auto RUNTIME DESTINATION ${AUTO_INSTALL_GAMESDIR})
install(FILES ${AUTO_PACKAGING_DIR}/auto.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${AUTO_PACKAGING_DIR}/${AUTO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${AUTO_PACKAGING_DIR}/${AUTO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${AUTO_PACKAGING_DIR}/icons/${AUTO_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS AUTO_ICON_SIZES)
    install(FILES ${AUTO_PACKAGING_DIR}/icons/${size}x${size}/${AUTO_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# What a player reads: the README with the two files of docs/ that it links
# (the screenshot and the rules of maps and tracks) and the example files,
# so that the program can be tried right after installing it and every link
# resolves. The rest of docs/ is for the program's developers.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/maps-and-tracks.md docs/screenshot.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES examples/README.md examples/circuit.map examples/lap.track examples/off-board.track
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
