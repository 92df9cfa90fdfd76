# Installation and the Debian package.
#
# `cmake --install` puts the program and everything a desktop needs to list
# it under CMAKE_INSTALL_PREFIX (GNUInstallDirs); `cpack` turns the same
# install rules into auto_<version>_<arch>.deb (`make package`).

if(NOT AUTO_BUILD_UI)
    return()
endif()

include(GNUInstallDirs)

# The desktop entry, the icon and the AppStream component are all named by
# the program's application id.
set(AUTO_APP_ID cz.autoautomobil.auto)
set(AUTO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(AUTO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(AUTO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})

install(TARGETS auto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (as CPack makes it) also drops the compiler's version
# notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/auto\" COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endif()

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

# Debian keeps manual pages and the changelog compressed, without a time
# stamp in the gzip header, so that the package is reproducible.
find_program(AUTO_GZIP gzip REQUIRED)
set(AUTO_MANPAGE_GZ ${CMAKE_CURRENT_BINARY_DIR}/auto.1.gz)
set(AUTO_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${AUTO_MANPAGE_GZ}
    COMMAND ${AUTO_GZIP} -9 -n -c ${AUTO_PACKAGING_DIR}/auto.1 > ${AUTO_MANPAGE_GZ}
    DEPENDS ${AUTO_PACKAGING_DIR}/auto.1
    VERBATIM)
add_custom_command(OUTPUT ${AUTO_CHANGELOG_GZ}
    COMMAND ${AUTO_GZIP} -9 -n -c ${AUTO_PACKAGING_DIR}/changelog > ${AUTO_CHANGELOG_GZ}
    DEPENDS ${AUTO_PACKAGING_DIR}/changelog
    VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${AUTO_MANPAGE_GZ} ${AUTO_CHANGELOG_GZ})
install(FILES ${AUTO_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The README, its screenshot and the example files, so that the program can
# be tried right after installing it.
install(FILES README.md DESTINATION ${AUTO_DOC_DIR})
install(FILES docs/screenshot.png DESTINATION ${AUTO_DOC_DIR}/docs)
install(FILES examples/README.md examples/circuit.map examples/lap.track examples/off-board.track
        DESTINATION ${AUTO_DOC_DIR}/examples)
install(FILES ${AUTO_PACKAGING_DIR}/copyright ${AUTO_CHANGELOG_GZ} DESTINATION ${AUTO_DOC_DIR})

# The Debian package, with CPack's DEB generator: it reads the install rules
# above, so the package holds exactly what `cmake --install` installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Auto - automobil developers")
set(CPACK_PACKAGE_CONTACT "Auto - automobil developers <auto@autoautomobil.cz>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "replay a car's moves over a race map")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the extended part.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Auto - automobil is a small desktop program with a Czech user interface. It
paints a race map, a text file of wall, start and coloured cells, on a board,
then replays a track, one acceleration move a line, from the start cell:
every position is painted as a yellow square and listed beside the board,
and a car that lands on a wall stops.")
# Depends: computed from the libraries the program links, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Recommends: Qt's Wayland platform, to run natively on a Wayland desktop, and
# Qt's own translations, so that the file dialog speaks the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The package's own tests (`make test-package`): built, checked, validated
# and installed in a fresh Debian root.
option(AUTO_PACKAGE_TESTS "Test the Debian package (the install test needs root)" OFF)
if(AUTO_PACKAGE_TESTS)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE AUTO_DEB_ARCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    enable_testing()
    add_subdirectory(packaging/tests)
endif()
