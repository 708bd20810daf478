# Fails when a source file includes across a layer boundary:
#   game/ (and the engine's core) include no SDL header and no engine SDL backend header;
#   game/ includes the JSON library only in its inspection views (Dump*.cpp / Dump*.h);
#   engine/ includes nothing of game/, host/ or tools/; game/ nothing of host/ or tools/;
#   the board's code (game/board/) nothing of the scenes above it: it talks to them through BoardHost;
#   host/ reaches the autoplayer only through its entry point, autoplay_run.h.
# The engine's SDL backends are the files named sdl_*.* or *_sdl.* (their own library).
#   cmake -DROOT=<source dir> -P cmake/CheckLayers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source dir>")
endif()

set(violations "")
# Appends "file:line: include (reason)" for every #include line of file that matches pattern.
function(check_file file pattern reason)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  file(RELATIVE_PATH rel "${ROOT}" "${file}")
  foreach(line IN LISTS lines)
    if(line MATCHES "${pattern}")
      string(STRIP "${line}" shown)
      set(violations "${violations}\n  ${rel}: ${shown}  (${reason})")
    endif()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

set(sdl_header "[<\"](SDL2?/|SDL[_.a-zA-Z0-9]*\\.h)")
set(sdl_backend "engine/[a-z_/]*(/sdl_[a-z_]*|_sdl)\\.h")
set(json_header "[<\"]nlohmann/")

file(GLOB_RECURSE game_files "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
foreach(f IN LISTS game_files)
  check_file("${f}" "${sdl_header}" "game/ never includes SDL")
  check_file("${f}" "${sdl_backend}" "game/ uses only the engine's core")
  check_file("${f}" "[<\"](host|tools)/" "game/ never includes a host or a tool")
  if(f MATCHES "/game/board/")
    check_file("${f}" "[<\"](game/)?(gameplay|scenes|app)/" "the board reaches the scene only through BoardHost")
  endif()
  get_filename_component(name "${f}" NAME)
  if(NOT name MATCHES "^Dump")
    check_file("${f}" "${json_header}" "JSON only in the game's inspection views, Dump*")
  endif()
endforeach()

file(GLOB_RECURSE engine_files "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp")
foreach(f IN LISTS engine_files)
  get_filename_component(name "${f}" NAME)
  if(NOT name MATCHES "^sdl_|_sdl\\.")
    check_file("${f}" "${sdl_header}" "the engine's core never includes SDL; backends are sdl_* / *_sdl")
  endif()
  check_file("${f}" "[<\"](game|host|tools)/" "the engine knows nothing above it")
endforeach()

file(GLOB_RECURSE host_files "${ROOT}/host/*.h" "${ROOT}/host/*.cpp")
foreach(f IN LISTS host_files)
  check_file("${f}" "[<\"](tools/)?(autoplay/)?(player|headless|tour|progress|search)\\.h"
             "the host calls the autoplayer through autoplay_run.h alone")
endforeach()

if(violations)
  message(FATAL_ERROR "Includes across the layers:${violations}")
endif()
