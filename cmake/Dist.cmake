# SPDX-License-Identifier: GPL-3.0-or-later
# What a desktop installs besides the game: menu entry, icons, metadata, manual page.
# The menu entry, the metainfo and the manual page are made from their templates in dist/ by
# tools/dist/gen.py into ${CMAKE_BINARY_DIR}/dist/, the icons rendered from dist/kakera.svg into
# ${CMAKE_BINARY_DIR}/icons/<size>/. A build without a window gets only the manual page.
# The browser build has no desktop to install into.
if(EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(KAKERA_APP_ID net.kakera.Kakera)
set(KAKERA_ICON_SIZES 48 64 128 256)
# AppStream takes screenshots only by web address; empty leaves them out of the metainfo.
set(KAKERA_SCREENSHOT_URL "" CACHE STRING
    "Web address where docs/screenshots is published, for the metainfo's screenshots")
if(NOT DEFINED KAKERA_DATADIR)
  set(KAKERA_DATADIR share/kakera/data)
endif()

set(dist_src ${CMAKE_SOURCE_DIR}/dist)
set(dist_out ${CMAKE_BINARY_DIR}/dist)
set(dist_tools ${CMAKE_SOURCE_DIR}/tools/dist)
set(dist_gen ${Python3_EXECUTABLE} -B ${dist_tools}/gen.py)
file(GLOB dist_locales CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/locale/*.json)
# The words the menu entry and the metainfo are made of.
set(dist_words ${dist_tools}/gen.py ${dist_src}/texts.tsv ${dist_locales} ${CMAKE_SOURCE_DIR}/data/scenes/TitleScene.json)

add_custom_command(
  OUTPUT ${dist_out}/kakera.6
  COMMAND ${dist_gen} man --source ${CMAKE_SOURCE_DIR} --out ${dist_out}/kakera.6 --version ${PROJECT_VERSION}
          --kakera $<TARGET_FILE:kakera> --datadir ${CMAKE_INSTALL_PREFIX}/${KAKERA_DATADIR}
  DEPENDS kakera ${dist_tools}/gen.py ${dist_src}/kakera.6.in ${dist_src}/${KAKERA_APP_ID}.metainfo.xml.in
  COMMENT "Writing the manual page"
  VERBATIM)
set(dist_files ${dist_out}/kakera.6)
install(FILES ${dist_out}/kakera.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(KAKERA_WINDOW)
  find_program(KAKERA_RSVG_CONVERT rsvg-convert)
  if(NOT KAKERA_RSVG_CONVERT)
    message(FATAL_ERROR "Dist: rsvg-convert not found; it renders the icons (apt-get install librsvg2-bin)")
  endif()

  add_custom_command(
    OUTPUT ${dist_out}/${KAKERA_APP_ID}.desktop
    COMMAND ${dist_gen} desktop --source ${CMAKE_SOURCE_DIR} --out ${dist_out}/${KAKERA_APP_ID}.desktop
    DEPENDS ${dist_src}/${KAKERA_APP_ID}.desktop.in ${dist_words}
    COMMENT "Writing the menu entry"
    VERBATIM)
  add_custom_command(
    OUTPUT ${dist_out}/${KAKERA_APP_ID}.metainfo.xml
    COMMAND ${dist_gen} metainfo --source ${CMAKE_SOURCE_DIR} --out ${dist_out}/${KAKERA_APP_ID}.metainfo.xml
            --screenshot-url "${KAKERA_SCREENSHOT_URL}"
    DEPENDS ${dist_src}/${KAKERA_APP_ID}.metainfo.xml.in ${dist_src}/${KAKERA_APP_ID}.desktop.in ${dist_words}
    COMMENT "Writing the metainfo"
    VERBATIM)
  list(APPEND dist_files ${dist_out}/${KAKERA_APP_ID}.desktop ${dist_out}/${KAKERA_APP_ID}.metainfo.xml)
  install(FILES ${dist_out}/${KAKERA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${dist_out}/${KAKERA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

  foreach(size ${KAKERA_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/kakera.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${KAKERA_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${dist_src}/kakera.svg
      DEPENDS ${dist_src}/kakera.svg
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND dist_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${dist_src}/kakera.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
endif()
add_custom_target(dist ALL DEPENDS ${dist_files})

# The built files as the validators and a player's man see them, and the generator's refusals.
set(dist_check ${Python3_EXECUTABLE} -B ${dist_tools}/check.py --source ${CMAKE_SOURCE_DIR} --build ${CMAKE_BINARY_DIR}
    --version ${PROJECT_VERSION} --kakera $<TARGET_FILE:kakera> --cmake ${CMAKE_COMMAND})
add_test(NAME Dist.ManPage COMMAND ${dist_check} man)
add_test(NAME Dist.Versions COMMAND ${dist_check} versions)
if(KAKERA_WINDOW)
  add_test(NAME Dist.Validate COMMAND ${dist_check} validate --sizes ${KAKERA_ICON_SIZES})
  add_test(NAME Dist.Icons COMMAND ${dist_check} icons --sizes ${KAKERA_ICON_SIZES})
endif()
add_test(NAME Dist.Tools COMMAND ${Python3_EXECUTABLE} -B -m unittest -q test_gen WORKING_DIRECTORY ${dist_tools})
