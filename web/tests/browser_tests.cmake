# The browser edition's tests in headless Chromium, run from the native build's ctest. They build
# the edition with emscripten into build-web/ of this build folder and skip with a note when
# emscripten or Chromium is missing.
if(NOT TOVRIK_SANITIZE)
  add_test(NAME BrowserEdition
    COMMAND bash ${PROJECT_SOURCE_DIR}/web/tests/run_browser_tests.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            $<TARGET_FILE:tovrik> $<TARGET_FILE:make_bench_map> $<TARGET_FILE:make_plan_map>)
  set_tests_properties(BrowserEdition PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800 RUN_SERIAL TRUE)
endif()
