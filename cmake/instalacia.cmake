# Installation and the Debian package.
#
# The program folder (mirvano, mirvano-cli, default.dat, release.nfo) goes to
# <prefix>/lib/mirvano. The program keeps its settings (user.dat) in its own
# folder, so <prefix>/bin holds two small launchers that give every user a
# program folder of their own (see app/spustac.sh.in), a desktop entry and an
# icon go under <prefix>/share.
set(MIRVANO_PRIECINOK_INSTALACIE lib/mirvano)

set(_mirvano_programy mirvano-cli)
if(TARGET mirvano)
  list(APPEND _mirvano_programy mirvano)
endif()
install(TARGETS ${_mirvano_programy} RUNTIME DESTINATION ${MIRVANO_PRIECINOK_INSTALACIE})
install(FILES ${MIRVANO_BIN_DIR}/default.dat ${MIRVANO_BIN_DIR}/release.nfo
  DESTINATION ${MIRVANO_PRIECINOK_INSTALACIE})

configure_file(${PROJECT_SOURCE_DIR}/app/spustac.sh.in ${CMAKE_BINARY_DIR}/spustac/mirvano @ONLY)
foreach(program IN LISTS _mirvano_programy)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/spustac/mirvano DESTINATION bin RENAME ${program})
endforeach()

if(TARGET mirvano)
  install(FILES ${PROJECT_SOURCE_DIR}/app/mirvano.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/app/resources/ikona.svg
    DESTINATION share/icons/hicolor/scalable/apps RENAME mirvano.svg)
  install(FILES ${PROJECT_SOURCE_DIR}/app/resources/ikona-256.png
    DESTINATION share/icons/hicolor/256x256/apps RENAME mirvano.png)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirvano)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mirvano")
set(CPACK_PACKAGE_CONTACT "Mirvano <podpora@mirvano.sk>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Konverzia bankových výpisov pre ekonomický systém POHODA")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libsqlcipher0 (>= 3.4)")
include(CPack)
