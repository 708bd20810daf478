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

# The browser build in Debian's headless Chromium (label web); its first run sets up and builds the
# browser libraries and the web build (scripts/web-build).
add_test(NAME web.browser COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/run $<TARGET_FILE:lakeshine>
  ${PROJECT_BINARY_DIR}/assets)
set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 3600)
