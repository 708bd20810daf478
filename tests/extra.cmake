# Suites beyond the per-layer GoogleTest executables.

# A few seconds of fuzzing of the emitter-file loader (needs clang with libFuzzer).
add_test(NAME fuzz.plist_smoke COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/smoke.sh ${PROJECT_BINARY_DIR}/fuzz 5)
set_tests_properties(fuzz.plist_smoke PROPERTIES LABELS fuzz TIMEOUT 240)

# The autoplayer's search is tested with the game's suite.
if(TARGET test_game)
  target_link_libraries(test_game PRIVATE lakeshine_autoplay)
endif()

# The long soak (label "long", left out of the normal suite; scripts/test --long runs it).
add_test(NAME long.autoplay_soak COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/long/soak.sh $<TARGET_FILE:lakeshine>)
set_tests_properties(long.autoplay_soak PROPERTIES LABELS long TIMEOUT 3600)

# The installed tree runs on its own.
add_test(NAME install.installed_run COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_run.sh ${PROJECT_BINARY_DIR})
set_tests_properties(install.installed_run PROPERTIES LABELS install TIMEOUT 300)

# The solver's model is checked against the real scene in the game's suite.
if(TARGET test_game)
  target_link_libraries(test_game PRIVATE lakeshine_solver)
endif()

# Golden traces: seeded scripted sessions whose dumps must stay the same, line by line and field by
# field (scripts/record-golden records them again).
find_package(ZLIB REQUIRED)
add_executable(golden_traces golden/golden_traces.cpp host/binary_runner.cpp)
target_link_libraries(golden_traces PRIVATE lakeshine_engine_core nlohmann_json::nlohmann_json ZLIB::ZLIB)
target_include_directories(golden_traces PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(golden_traces PRIVATE
  LAKESHINE_ASSETS_DIR="${PROJECT_BINARY_DIR}/assets"
  LAKESHINE_BINARY="$<TARGET_FILE_DIR:lakeshine>/lakeshine")
add_dependencies(golden_traces lakeshine)
foreach(session first_level skills6_map1_level5 skills6_map2_level3 item_and_home)
  add_test(NAME golden.${session}
    COMMAND golden_traces check --binary $<TARGET_FILE:lakeshine> --assets ${PROJECT_BINARY_DIR}/assets
            --dir ${CMAKE_CURRENT_SOURCE_DIR}/golden ${session})
  set_tests_properties(golden.${session} PROPERTIES LABELS golden TIMEOUT 300)
endforeach()
add_test(NAME golden.comparison COMMAND golden_traces selftest)
set_tests_properties(golden.comparison PROPERTIES LABELS golden)

# The layer check itself: a clean tree passes, each kind of crossing fails naming its file.
add_test(NAME layers.check_fails_on_crossings
  COMMAND ${CMAKE_COMMAND} -DCHECK=${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layers-check -P ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_layers_test.cmake)
set_tests_properties(layers.check_fails_on_crossings PROPERTIES LABELS layers)

# The game killed at every write of a purchase session (and, with the long runs, of a level played by
# the autoplayer): every restart clean, no purchase saved in part. Needs strace (scripts/setup).
add_test(NAME kill.purchase_session
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kill/store_kills.sh $<TARGET_FILE:lakeshine> ${PROJECT_BINARY_DIR}/assets purchase)
set_tests_properties(kill.purchase_session PROPERTIES LABELS kill TIMEOUT 300 SKIP_RETURN_CODE 77)
add_test(NAME long.kill_level
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kill/store_kills.sh $<TARGET_FILE:lakeshine> ${PROJECT_BINARY_DIR}/assets level)
set_tests_properties(long.kill_level PROPERTIES LABELS long TIMEOUT 1800 SKIP_RETURN_CODE 77)

# The browser build in Debian's headless Chromium (label web); its first run sets up and builds the
# browser libraries and the web build (scripts/web-build).
add_test(NAME web.browser COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/run $<TARGET_FILE:lakeshine>
  ${PROJECT_BINARY_DIR}/assets)
set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 3600)

# The host suite also tests the code both hosts share (the frame clock).
if(TARGET test_host)
  target_link_libraries(test_host PRIVATE lakeshine_host_common)
endif()

# The layout of every C++ file is clang-format's (scripts/check-format --fix formats the files that differ).
add_test(NAME format.clang_format COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-format)
set_tests_properties(format.clang_format PROPERTIES LABELS format)
