# Installation and the Debian package.
#
# The program folder (mirvano, mirvano-cli, default.dat, release.nfo) goes to
# <prefix>/lib/mirvano. The program keeps its settings (user.dat) in its own
# folder, so <prefix>/bin holds two small launchers that give every user a
# program folder of their own (see app/spustac.sh.in), a desktop entry and an
# icon go under <prefix>/share.
set(MIRVANO_PRIECINOK_INSTALACIE lib/mirvano)

# A build whose database password was made up (settings/CMakeLists.txt) makes
# no release: its program cannot open the user.dat of any other build, takes
# it for unreadable and starts on the template's settings. `cmake --install`
# stops first of all (a test may let it through with
# MIRVANO_INSTALL_MADE_UP_PASSWORD=1 in the environment); `cpack` stops
# always (cmake/cpack_kontrola.cmake).
if(DEFINED CACHE{MIRVANO_DB_PASSWORD_MADE_UP} AND
   "$CACHE{MIRVANO_DB_PASSWORD}" STREQUAL "$CACHE{MIRVANO_DB_PASSWORD_MADE_UP}")
  set(MIRVANO_HESLO_VYMYSLENE ON)
else()
  set(MIRVANO_HESLO_VYMYSLENE OFF)
endif()
set(MIRVANO_SPRAVA_VYMYSLENE_HESLO
  "This build made up its MIRVANO_DB_PASSWORD, so its program cannot open the settings \
(user.dat) that any other build of Mirvano wrote, and would start every bookkeeper on the \
template's settings. Configure a release with -DMIRVANO_DB_PASSWORD=<the release password> \
(20 ASCII letters and digits).")
if(MIRVANO_HESLO_VYMYSLENE)
  install(CODE "
    if(NOT \"\$ENV{MIRVANO_INSTALL_MADE_UP_PASSWORD}\" STREQUAL \"1\")
      message(FATAL_ERROR [[${MIRVANO_SPRAVA_VYMYSLENE_HESLO} To install this build for a test \
all the same, set MIRVANO_INSTALL_MADE_UP_PASSWORD=1 in the environment.]])
    endif()")
endif()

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
# libre2-9 is the RE2 of Debian 12 (libre2.so.9), and libpugixml1v5 its
# pugixml (libpugixml.so.1), which the build links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libsqlcipher0 (>= 3.4), libre2-9, libpugixml1v5 (>= 1.11)")
# Qt's own Slovak texts (dialogs, context menus); the program runs without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_MIRVANO_HESLO_VYMYSLENE ${MIRVANO_HESLO_VYMYSLENE})
set(CPACK_MIRVANO_SPRAVA_VYMYSLENE_HESLO "${MIRVANO_SPRAVA_VYMYSLENE_HESLO}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_kontrola.cmake)
include(CPack)
