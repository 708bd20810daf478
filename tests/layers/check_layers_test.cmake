# The layer check on small trees: a clean one passes, and each kind of crossing is reported with its
# file. Run as: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch dir> -P check_layers_test.cmake
function(tree name)
  file(REMOVE_RECURSE "${WORK}/${name}")
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "'" "\"" text "${text}")
    file(WRITE "${WORK}/${name}/${path}" "${text}\nint x;\n")
  endforeach()
endfunction()

function(expect name should_pass needle)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/${name} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(should_pass AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: expected to pass, failed:\n${err}")
  elseif(NOT should_pass AND rc EQUAL 0)
    message(FATAL_ERROR "${name}: expected a failure naming ${needle}, passed")
  elseif(NOT should_pass)
    string(FIND "${err}" "${needle}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the failure does not name ${needle}:\n${err}")
    endif()
  endif()
endfunction()

tree(clean
  "game/board/A.cpp=#include 'engine/core/node.h'"
  "game/board/B.cpp=#include 'board/BoardHost.h'"
  "game/gameplay/S.cpp=#include 'gameplay/RoundState.h'"
  "game/app/DumpViews.h=#include <nlohmann/json.hpp>"
  "engine/render/sdl_renderer.cpp=#include <SDL2/SDL.h>"
  "engine/resources/image_decoder_sdl.cpp=#include <SDL_image.h>"
  "host/autoplay_mode.cpp=#include 'autoplay_run.h'"
  "host/daily_mode.cpp=#include 'solver/search.h'")
expect(clean TRUE "")

set(cases
  "game_sdl|game/board/A.cpp=#include <SDL2/SDL.h>|game/board/A.cpp"
  "game_sdl_plain|game/ui/B.h=#include 'SDL.h'|game/ui/B.h"
  "game_backend|game/app/C.cpp=#include 'engine/audio/sdl_audio.h'|game/app/C.cpp"
  "game_json|game/gameplay/Scene.cpp=#include <nlohmann/json.hpp>|game/gameplay/Scene.cpp"
  "game_tool|game/state/D.cpp=#include 'tools/autoplay/player.h'|game/state/D.cpp"
  "core_sdl|engine/core/node.cpp=#include <SDL2/SDL_rect.h>|engine/core/node.cpp"
  "engine_game|engine/input/menu.cpp=#include 'game/state/GameConfig.h'|engine/input/menu.cpp"
  "board_scene|game/board/DuckNode.cpp=#include 'gameplay/FizzwingScene.h'|game/board/DuckNode.cpp"
  "host_player|host/autoplay_mode.cpp=#include 'player.h'|host/autoplay_mode.cpp"
  "host_tour|host/session.cpp=#include 'tools/autoplay/tour.h'|host/session.cpp")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 needle)
  tree(${name} "${file}")
  expect(${name} FALSE "${needle}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "layer check: the clean tree passes, every crossing fails")
