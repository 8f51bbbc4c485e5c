# The browser edition's tests in headless Chromium, run from the native build's ctest. They use
# the edition built with emscripten in build-web/ of this build folder: built there by this build
# with TOVRIK_ALL_TESTS, otherwise by the test itself, which then skips with a note when
# emscripten or Chromium is missing. With TOVRIK_ALL_TESTS a skip is a failure.
if(NOT TOVRIK_SANITIZE)
  add_test(NAME BrowserEdition
    COMMAND bash ${PROJECT_SOURCE_DIR}/web/tests/run_browser_tests.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            $<TARGET_FILE:tovrik> $<TARGET_FILE:make_bench_map> $<TARGET_FILE:make_plan_map>)
  set_tests_properties(BrowserEdition PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE)
  if(NOT TOVRIK_ALL_TESTS)
    set_tests_properties(BrowserEdition PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()
