# The libraries of the WebAssembly build, compiled for the browser by scripts/web-setup into
# LAKESHINE_WEB_DEPS/prefix. They get the target names the desktop build's pkg-config and
# find_package calls give, so the engine and game lists of libraries stay the same for both builds.
set(LAKESHINE_WEB_DEPS "" CACHE PATH "Folder of the browser libraries built by scripts/web-setup")
if(NOT LAKESHINE_WEB_DEPS OR NOT EXISTS "${LAKESHINE_WEB_DEPS}/prefix/lib/libSDL2.a")
  message(FATAL_ERROR "LAKESHINE_WEB_DEPS must name the folder scripts/web-setup prints")
endif()
set(_web_prefix "${LAKESHINE_WEB_DEPS}/prefix")

function(lakeshine_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(_libs "")
  foreach(lib IN LISTS ARG_LIBS)
    set(_path "${_web_prefix}/lib/${lib}")
    if(NOT EXISTS "${_path}")
      message(FATAL_ERROR "${_path} is missing: run scripts/web-setup")
    endif()
    list(APPEND _libs "${_path}")
  endforeach()
  set(_includes "${_web_prefix}/include")
  foreach(inc IN LISTS ARG_INCLUDES)
    list(APPEND _includes "${_web_prefix}/include/${inc}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_includes}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

# SDL's own headers are included as <SDL.h>, as pkg-config's flags give them on the desktop.
lakeshine_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES SDL2)
lakeshine_web_library(PkgConfig::SDL2_IMAGE LIBS libSDL2_image.a INCLUDES SDL2)
lakeshine_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES SDL2)
lakeshine_web_library(PkgConfig::LIBPNG LIBS libpng16.a libz.a)
lakeshine_web_library(PkgConfig::TINYXML2 LIBS libtinyxml2.a)
lakeshine_web_library(PkgConfig::SQLITE3 LIBS libsqlite3.a)
lakeshine_web_library(box2d::box2d LIBS libbox2d.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web_prefix}/include")
# The page runs on one thread: libraries that ask for threads get none (and use none in the page).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
