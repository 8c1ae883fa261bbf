# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build (emcmake cmake -DKAKERA_WEB=ON): the same game, its window driven by the
# page's frame loop. With the window: kakera.js/.wasm/.data for the page; without it
# (-DKAKERA_WINDOW=OFF): kakera-headless.js, the script runner under node on the real files.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "KAKERA_WEB needs the emscripten toolchain (emcmake cmake ...)")
endif()

# The game throws and catches (a bad scene, a corrupt save), so exceptions stay on everywhere.
string(APPEND CMAKE_CXX_FLAGS " -fexceptions")
# Floating-point std::from_chars, which this emscripten's C++ library lacks.
string(APPEND CMAKE_CXX_FLAGS " -include ${CMAKE_SOURCE_DIR}/src/app/web/FromChars.h")
set(kakera_web_link -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)
target_sources(kakera PRIVATE ${CMAKE_SOURCE_DIR}/src/app/web/NoProcesses.cpp)
# Static libraries: each one's own dependencies (FreeType under SDL_ttf, libpng under both, ogg
# under vorbis) come after it.
target_link_libraries(kakera PRIVATE ${VORBISFILE_STATIC_LDFLAGS})
if(KAKERA_WINDOW)
  target_link_libraries(kakera PRIVATE ${SDL_STATIC_LDFLAGS} ${UNIBREAK_STATIC_LDFLAGS} ${PNG_STATIC_LDFLAGS})
endif()

if(KAKERA_WINDOW)
  target_sources(kakera PRIVATE ${CMAKE_SOURCE_DIR}/src/app/web/Browser.cpp)
  # EM_ASM's JavaScript names its arguments $0, $1...
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/web/Browser.cpp PROPERTIES
    COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)

  # The fonts cut down to what the game shows, where the desktop finds the installed ones.
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(KAKERA_WEB_TEXT_FONT /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc CACHE FILEPATH "")
  set(KAKERA_WEB_EMOJI_FONT /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf CACHE FILEPATH "")
  set(KAKERA_WEB_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python with Debian's fontTools")
  set(web_fonts ${CMAKE_BINARY_DIR}/fonts)
  get_filename_component(text_font_name ${KAKERA_WEB_TEXT_FONT} NAME)
  get_filename_component(emoji_font_name ${KAKERA_WEB_EMOJI_FONT} NAME)
  get_filename_component(text_font_dir ${KAKERA_WEB_TEXT_FONT} DIRECTORY)
  get_filename_component(emoji_font_dir ${KAKERA_WEB_EMOJI_FONT} DIRECTORY)
  file(GLOB web_font_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/locale/*.json ${CMAKE_SOURCE_DIR}/data/scenes/*.json)
  add_custom_command(
    OUTPUT ${web_fonts}/${text_font_name} ${web_fonts}/${emoji_font_name}
    COMMAND ${KAKERA_WEB_PYTHON} -B ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py --data ${CMAKE_SOURCE_DIR}/data
            --text ${KAKERA_WEB_TEXT_FONT} --emoji ${KAKERA_WEB_EMOJI_FONT} --out ${web_fonts}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${web_font_inputs}
    COMMENT "Cutting the fonts down to the game's characters"
    VERBATIM)
  add_custom_target(web_fonts DEPENDS ${web_fonts}/${text_font_name} ${web_fonts}/${emoji_font_name})
  add_dependencies(kakera web_fonts music)

  # The data package: the game's data, the rendered music beside it, the fonts at their desktop
  # paths (Fonts.cpp looks there).
  file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set(web_page ${CMAKE_SOURCE_DIR}/web)
  target_link_options(kakera PRIVATE ${kakera_web_link}
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # What SDL's audio calls in emscripten's JavaScript (its ports would pull them in), from a
    # file: a $ does not survive CMake's link line.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_page}/sdl-js-funcs.txt
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','ccall']" "-sEXPORTED_FUNCTIONS=['_main','_kakera_keep','_kakera_probe']"
    "SHELL:--pre-js ${web_page}/storage.js" "SHELL:--pre-js ${web_page}/page.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/music@/data/music"
    "SHELL:--preload-file ${web_fonts}/${text_font_name}@${text_font_dir}/${text_font_name}"
    "SHELL:--preload-file ${web_fonts}/${emoji_font_name}@${emoji_font_dir}/${emoji_font_name}"
    "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/music/work")
  set_property(TARGET kakera APPEND PROPERTY LINK_DEPENDS ${web_page}/storage.js ${web_page}/page.js ${web_data}
    ${web_fonts}/${text_font_name} ${web_fonts}/${emoji_font_name})
else()
  set_target_properties(kakera PROPERTIES OUTPUT_NAME kakera-headless)
  # The real file system under node: scenes, scripts, traces and saves are the desktop's files.
  target_link_options(kakera PRIVATE ${kakera_web_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)  # node 18 has a fetch() that cannot read a file path
endif()
