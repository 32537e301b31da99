# The desktop front end: SDL2 window, sound, screenshots, and the art built from SVG.
#
# Included from CMakeLists.txt after the pedalworks_app target exists. Also runs as a script
# (cmake -P cmake/frontend.cmake -DSVG=... -DOUT=... -DRSVG=...) to turn one SVG into its two
# PNGs, so a broken or missing file fails the build with the file named.
#
# Art density: an SVG's own pixel size is its 1x PNG, drawn for a 720-pixel-high window, where one
# scene unit is 120 pixels (the design area is 6 units high). The @2x PNG is twice as dense and is
# used when the window's drawable is larger than the window (high-DPI displays).

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT EXISTS "${SVG}")
    message(FATAL_ERROR "pedalworks art: ${SVG} is missing")
  endif()
  get_filename_component(_name "${SVG}" NAME_WE)
  foreach(_zoom 1 2)
    if(_zoom EQUAL 1)
      set(_png "${OUT}/${_name}.png")
    else()
      set(_png "${OUT}/${_name}@2x.png")
    endif()
    execute_process(
      COMMAND "${RSVG}" --zoom ${_zoom} --format png --output "${_png}" "${SVG}"
      RESULT_VARIABLE _rc ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      file(REMOVE "${_png}")
      string(STRIP "${_err}" _err)
      message(FATAL_ERROR "pedalworks art: ${SVG} does not parse as SVG: ${_err}")
    endif()
  endforeach()
  return()
endif()

find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
find_package(ZLIB REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SOX sox REQUIRED)

target_link_libraries(pedalworks_sdl_objects PUBLIC SDL2::SDL2 SDL2_mixer::SDL2_mixer ${STB_LIBRARY} ZLIB::ZLIB)
target_include_directories(pedalworks_sdl_objects PUBLIC ${STB_INCLUDE_DIR})

set(PEDALWORKS_ASSET_OUT "${CMAKE_BINARY_DIR}/assets")
target_compile_definitions(pedalworks_app PUBLIC PEDALWORKS_ASSET_DIR="${PEDALWORKS_ASSET_OUT}")
target_compile_definitions(pedalworks_sdl_objects PUBLIC PEDALWORKS_ASSET_DIR="${PEDALWORKS_ASSET_OUT}")

# Sprites: every assets/sprites/*.svg becomes <name>.png and <name>@2x.png.
file(GLOB PEDALWORKS_SVGS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/sprites/*.svg")
set(PEDALWORKS_PNGS)
foreach(svg IN LISTS PEDALWORKS_SVGS)
  get_filename_component(name "${svg}" NAME_WE)
  set(png1 "${PEDALWORKS_ASSET_OUT}/sprites/${name}.png")
  set(png2 "${PEDALWORKS_ASSET_OUT}/sprites/${name}@2x.png")
  add_custom_command(
    OUTPUT "${png1}" "${png2}"
    COMMAND "${CMAKE_COMMAND}" -DSVG=${svg} -DOUT=${PEDALWORKS_ASSET_OUT}/sprites
            -DRSVG=${RSVG_CONVERT} -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS "${svg}" "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Sprite ${name}"
    VERBATIM)
  list(APPEND PEDALWORKS_PNGS "${png1}" "${png2}")
endforeach()
file(MAKE_DIRECTORY "${PEDALWORKS_ASSET_OUT}/sprites" "${PEDALWORKS_ASSET_OUT}/sounds")

# Sounds: the committed script makes every clip again when it changes.
set(PEDALWORKS_SOUNDS_STAMP "${PEDALWORKS_ASSET_OUT}/sounds/.made")
add_custom_command(
  OUTPUT "${PEDALWORKS_SOUNDS_STAMP}"
  COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/make-sounds.sh" "${PEDALWORKS_ASSET_OUT}/sounds"
  COMMAND "${CMAKE_COMMAND}" -E touch "${PEDALWORKS_SOUNDS_STAMP}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/make-sounds.sh"
  COMMENT "Sounds from scripts/make-sounds.sh"
  VERBATIM)

add_custom_target(pedalworks_assets ALL DEPENDS ${PEDALWORKS_PNGS} "${PEDALWORKS_SOUNDS_STAMP}")
add_dependencies(pedalworks_app pedalworks_assets)
