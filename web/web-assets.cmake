# The art and sounds as the page takes them, run as a script by web/CMakeLists.txt:
#   cmake -DSVG=in.svg -DOUT=out.svg -DRSVG=rsvg-convert -DNODE=node -P web/web-assets.cmake
#     an SVG for the browser to draw at the screen's density. Text is turned into outlines
#     (rsvg-convert's SVG output), so a label looks the same on every device whatever fonts it
#     has, and the outlines are written small (web/compact-svg.mjs); a picture without text is
#     copied as it is.
#   cmake -DWAVS=dir -DOUT=dir -DLAME=lame -P web/web-assets.cmake
#     every WAV of the folder as an MP3 (which every browser's Web Audio decodes), mono, VBR.

if(DEFINED SVG)
  file(READ "${SVG}" _text)
  string(FIND "${_text}" "<text" _at)
  if(_at EQUAL -1)
    configure_file("${SVG}" "${OUT}" COPYONLY)
  else()
    execute_process(COMMAND "${RSVG}" --format svg --output "${OUT}" "${SVG}" RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      file(REMOVE "${OUT}")
      string(STRIP "${_err}" _err)
      message(FATAL_ERROR "pedalworks web art: ${SVG} does not parse as SVG: ${_err}")
    endif()
    get_filename_component(_here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
    execute_process(COMMAND "${NODE}" "${_here}/compact-svg.mjs" "${OUT}" "${OUT}" RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      file(REMOVE "${OUT}")
      message(FATAL_ERROR "pedalworks web art: ${SVG}: the outlines were not written small: ${_err}")
    endif()
  endif()
elseif(DEFINED WAVS)
  file(MAKE_DIRECTORY "${OUT}")
  file(GLOB _old "${OUT}/*.mp3")
  file(GLOB _wavs "${WAVS}/*.wav")
  if(_old)
    file(REMOVE ${_old})
  endif()
  foreach(_wav IN LISTS _wavs)
    get_filename_component(_name "${_wav}" NAME_WE)
    execute_process(COMMAND "${LAME}" --silent --noreplaygain -m m -V 4 "${_wav}" "${OUT}/${_name}.mp3"
                    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "pedalworks web sound: ${_wav} does not encode: ${_err}")
    endif()
  endforeach()
  file(TOUCH "${OUT}/.made")
endif()
