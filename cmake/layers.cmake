# The game's layers as libraries of their own, each seeing only its own headers and those of the
# layers under it: an include that climbs a layer does not compile.
#
# Includes are written from src/ ("kit/tween.h"). Every folder of src/ gets an include root of its
# own in the build tree, holding nothing but a link to that one folder:
#
#   <build>/include-roots/kit/kit -> src/kit
#
# A layer's library offers the roots of its own folders (PUBLIC), and a library sees the roots of
# the layers it links. So "kit/tween.h" in an engine file names no file the engine can see, and the
# compile stops there. A quoted include is first looked up beside the including file: for a file in
# src/platform/ that is src/platform/kit/tween.h, which does not exist, and for a header reached
# through its root it is inside the same root. Only "../" could step out of a folder; no include in
# src/ is written that way, and the layering tests check it.
#
# Used by CMakeLists.txt and by web/CMakeLists.txt; PEDALWORKS_SRC is the src/ folder.

# pedalworks_include_root(<out-var> <folder>): the include root of src/<folder>, made at configure.
function(pedalworks_include_root out folder)
  if(NOT IS_DIRECTORY "${PEDALWORKS_SRC}/${folder}")
    message(FATAL_ERROR "pedalworks layers: ${PEDALWORKS_SRC}/${folder} is not a folder")
  endif()
  set(root "${CMAKE_BINARY_DIR}/include-roots/${folder}")
  file(MAKE_DIRECTORY "${root}")
  # A link, never a copy: a copied header would go stale when the source changes.
  file(CREATE_LINK "${PEDALWORKS_SRC}/${folder}" "${root}/${folder}" SYMBOLIC RESULT made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "pedalworks layers: cannot link ${root}/${folder} to ${PEDALWORKS_SRC}/${folder}: ${made}")
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# pedalworks_layer(<target> FOLDERS <folder>...): a static library of every .cpp under those
# folders of src/, offering their include roots. A folder is one layer: no file of it is left out.
# Links to the layers under it are the caller's: PUBLIC where the layer's headers include them,
# PRIVATE where only its .cpp files do.
function(pedalworks_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS")
  set(sources)
  set(roots)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${PEDALWORKS_SRC}/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
    pedalworks_include_root(root ${folder})
    list(APPEND roots "${root}")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${roots})
endfunction()

# pedalworks_game_layers(<box2d target>): the engine, simulated ad network, kit, shell and game
# layers and the links between them, the same in every build; the front ends' layer is each
# build's own.
function(pedalworks_game_layers box2d)
  pedalworks_layer(pedalworks_platform FOLDERS platform)
  # Box2D stays inside the engine's .cpp files: physics2d.h does not show it.
  target_link_libraries(pedalworks_platform PRIVATE ${box2d})

  # The simulated ad networks and store review: services the game calls, over the engine only.
  pedalworks_layer(pedalworks_adnet FOLDERS adnet)
  target_link_libraries(pedalworks_adnet PUBLIC pedalworks_platform)

  pedalworks_layer(pedalworks_kit FOLDERS kit)
  target_link_libraries(pedalworks_kit PUBLIC pedalworks_platform)

  pedalworks_layer(pedalworks_shell FOLDERS shell)
  target_link_libraries(pedalworks_shell PUBLIC pedalworks_platform PRIVATE pedalworks_kit)

    # The game's class list (game/) names classes of all its folders, so it sits in none of them.
  pedalworks_layer(pedalworks_game FOLDERS screens stages effects ads game)
  target_link_libraries(pedalworks_game PUBLIC pedalworks_platform pedalworks_adnet pedalworks_kit
    PRIVATE pedalworks_shell)
endfunction()

# pedalworks_front_layers(): the players over the game, and the front ends' shared part over them,
# the same in the desktop and the web build; each front end's own folder is its build's.
function(pedalworks_front_layers)
  # The built-in player, the child model and the monkey: fingers on the game's targets, knowing the
  # game's classes but nothing of a front end.
  pedalworks_layer(pedalworks_players FOLDERS players)
  target_link_libraries(pedalworks_players PUBLIC pedalworks_platform
    PRIVATE pedalworks_adnet pedalworks_kit pedalworks_shell pedalworks_game)

  # The run of a game, its options, recording and trace: what every front end shares.
  pedalworks_layer(pedalworks_app FOLDERS app)
  target_link_libraries(pedalworks_app PUBLIC pedalworks_platform pedalworks_shell pedalworks_players
    PRIVATE pedalworks_adnet pedalworks_game)
endfunction()
