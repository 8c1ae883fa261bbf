# SPDX-License-Identifier: GPL-3.0-or-later
# The music, rendered from the scores at build time.
# Each mood's score in tools/music/ becomes one seamless OGG loop in ${CMAKE_BINARY_DIR}/music/,
# where the game looks next to its executable; editing a score re-renders only that piece.
if(KAKERA_WINDOW)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  find_program(KAKERA_FLUIDSYNTH fluidsynth)
  find_program(KAKERA_OGGENC oggenc)
  find_program(KAKERA_OGGDEC oggdec)
  set(KAKERA_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH
      "The General MIDI sound font the music is rendered with")
  if(NOT KAKERA_FLUIDSYNTH)
    message(FATAL_ERROR "Music: fluidsynth not found; it renders the scores (apt-get install fluidsynth)")
  endif()
  if(NOT EXISTS "${KAKERA_SOUNDFONT}")
    message(FATAL_ERROR "Music: sound font ${KAKERA_SOUNDFONT} not found (apt-get install timgm6mb-soundfont)")
  endif()
  if(NOT KAKERA_OGGENC OR NOT KAKERA_OGGDEC)
    message(FATAL_ERROR "Music: oggenc/oggdec not found; they encode and check the loops (apt-get install vorbis-tools)")
  endif()

  set(music_src ${CMAKE_SOURCE_DIR}/tools/music)
  set(music_out ${CMAKE_BINARY_DIR}/music)
  set(music_script ${music_src}/render.py ${music_src}/score.py ${music_src}/smf.py
                   ${music_src}/wav.py ${music_src}/loop.py)
  set(music_files)
  foreach(mood title house roof ending)
    add_custom_command(
      OUTPUT ${music_out}/${mood}.ogg
      COMMAND ${Python3_EXECUTABLE} -B ${music_src}/render.py ${music_src}/${mood}.score
              ${music_out}/${mood}.ogg --work ${music_out}/work
              --fluidsynth ${KAKERA_FLUIDSYNTH} --soundfont ${KAKERA_SOUNDFONT}
              --oggenc ${KAKERA_OGGENC}
      DEPENDS ${music_src}/${mood}.score ${music_script}
      COMMENT "Rendering the ${mood} music"
      VERBATIM)
    list(APPEND music_files ${music_out}/${mood}.ogg)
  endforeach()
  add_custom_target(music ALL DEPENDS ${music_files})
  install(FILES ${music_files} DESTINATION ${KAKERA_DATADIR}/music)

  # The loops as the game will hear them, and the tools that make them.
  add_test(NAME Music.Loops
           COMMAND ${Python3_EXECUTABLE} -B ${music_src}/check.py ${music_out} --oggdec ${KAKERA_OGGDEC})
  add_test(NAME Music.Tools COMMAND ${Python3_EXECUTABLE} -B -m unittest -q test_music
           WORKING_DIRECTORY ${music_src})
endif()
