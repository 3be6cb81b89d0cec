# The native build's own tests, included by CMakeLists.txt beside the tests
# that both builds share: the Qt program's, in process and end to end.

add_textfile_tests_arranged_by_root()

# One Qt Test program per area. GUI tests run on the offscreen platform, so
# they need no display.
set(SANITIZER_ENVIRONMENT "")
if(TANK_SANITIZE)
    list(APPEND SANITIZER_ENVIRONMENT
        # libxkbcommon-x11 hands strndup() buffers that are not NUL-terminated
        # but long enough; ASan's interceptor reads past them regardless.
        "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:intercept_strndup=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan-qt.supp:print_suppressions=0")
endif()
set(TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen ${SANITIZER_ENVIRONMENT})
if(TANK_SANITIZE)
    add_compile_definitions(TANK_SANITIZE)
endif()

function(add_area_test name)
    add_executable(${name} qt/${name}.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Test project_warnings ${ARGN})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
endfunction()

set_tests_properties(tst_mapmodel tst_mapformat tst_windows1251 tst_pictures tst_iconart
    tst_platform_rules tst_savenames PROPERTIES
    ENVIRONMENT "${SANITIZER_ENVIRONMENT}")
# It makes forms, so it needs a platform; the offscreen one serves.
set_tests_properties(tst_accessible_model PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}")
# The save's tests make real filesystems and make the kernel refuse calls.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
add_area_test(tst_mapfile map platform PkgConfig::SECCOMP)
target_sources(tst_mapfile PRIVATE qt/RealFolders.cpp qt/RealFolders.h)
# The child-process runner that it shares with tst_textfile.
target_include_directories(tst_mapfile PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/shared)

# The map format under libFuzzer, for a bounded time over the seeds kept here.
if(TANK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(fuzz_mapformat fuzz_mapformat.cpp)
    target_compile_options(fuzz_mapformat PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_mapformat PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_mapformat PRIVATE map project_warnings)
    set(FUZZ_SECONDS 60 CACHE STRING "How long the map-format fuzzer runs in the tests")
    add_test(NAME fuzz_mapformat
        COMMAND ${CMAKE_COMMAND} -E env ${TEST_ENVIRONMENT}
            $<TARGET_FILE:fuzz_mapformat> -max_total_time=${FUZZ_SECONDS} -timeout=10
            -use_value_profile=1
            -print_final_stats=1 ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus
            ${CMAKE_CURRENT_SOURCE_DIR}/fuzz-corpus)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus)
endif()

add_area_test(tst_platform platform_qt)

# The editor window that the GUI tests share, compiled once for all of them.
add_library(editor_fixture STATIC qt/EditorFixture.cpp qt/EditorFixture.h)
target_link_libraries(editor_fixture PUBLIC editor platform_qt Qt6::Test PRIVATE project_warnings)

add_area_test(tst_window editor_fixture)
# The tab order is checked against the stored layout itself.
target_compile_definitions(tst_window PRIVATE UNIT1_UI="${PROJECT_SOURCE_DIR}/editor/Unit1.ui")
add_area_test(tst_badinput editor_fixture)
add_area_test(tst_painting editor_fixture)
add_area_test(tst_accessibility editor_fixture)
add_area_test(tst_map_cells editor_fixture)
# The names, roles and order that a screen reader meets, from the table that
# the AT-SPI and MSAA end-to-end tests read too.
target_compile_definitions(tst_accessibility PRIVATE
    ACCESSIBILITY_TABLE="${CMAKE_CURRENT_SOURCE_DIR}/accessibility-table.tsv")

# The painting tests again on the X11 platform, whose start-up turns Qt's
# merging of pointer movements back on. Each starts and stops an X server of
# its own through the one starter, x-server.sh.
set(WITH_X_SERVER ${CMAKE_CURRENT_SOURCE_DIR}/with-x-server.sh)
add_test(NAME tst_painting_xcb COMMAND ${WITH_X_SERVER} $<TARGET_FILE:tst_painting> -platform xcb)
set_tests_properties(tst_painting_xcb PROPERTIES ENVIRONMENT "${SANITIZER_ENVIRONMENT}")

# The error box at the open-file limit on X11, where drawing the box needs a
# descriptor of its own. A box that cannot draw hangs the program; Qt Test's
# watchdog turns that into a failure. Not in the sanitizer build: UBSan's vptr
# check probes memory through a pipe, which the limit denies it, and then
# reports false type mismatches.
if(NOT TANK_SANITIZE)
    add_test(NAME tst_window_open_file_limit_xcb
        COMMAND ${WITH_X_SERVER} $<TARGET_FILE:tst_window> -platform xcb
            errorBoxShowsAtTheOpenFileLimit)
    set_tests_properties(tst_window_open_file_limit_xcb PROPERTIES TIMEOUT 60
        ENVIRONMENT "${SANITIZER_ENVIRONMENT};QTEST_FUNCTION_TIMEOUT=20000")
endif()

# The window on a denser screen: pictures scaled without smoothing.
add_test(NAME tst_window_scaled COMMAND tst_window picturesStayCrispOnDenserScreens)
set_tests_properties(tst_window_scaled PROPERTIES
    ENVIRONMENT "${TEST_ENVIRONMENT};QT_SCALE_FACTOR=2")

# End to end on a real X server, with xdotool as the user's hands. The window
# test leaves its screenshot in the build folder; docs/ keeps one for the README.
function(add_e2e_test name script)
    add_test(NAME ${name}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script} $<TARGET_FILE:tank-map-editor> ${ARGN})
    set_tests_properties(${name} PROPERTIES
        LABELS e2e TIMEOUT 120 ENVIRONMENT "${SANITIZER_ENVIRONMENT}")
endfunction()
add_e2e_test(e2e_window window.sh
    ${PROJECT_SOURCE_DIR}/pictures ${CMAKE_CURRENT_BINARY_DIR}/editor-window.png)
add_e2e_test(e2e_fast_stroke fast-stroke.sh)
add_e2e_test(e2e_typical_run typical-run.sh ${PROJECT_SOURCE_DIR}/pictures)
# A screen reader over the real AT-SPI bridge, on a private D-Bus session.
add_e2e_test(e2e_screen_reader screen-reader.sh)
# The real Orca screen reader, speaking through speech-dispatcher, driven by keys.
add_e2e_test(e2e_orca orca.sh)
# Under weston: on Wayland itself and beside XWayland.
add_e2e_test(e2e_wayland wayland.sh ${PROJECT_SOURCE_DIR}/pictures)
# That test failing on purpose: its clean-up leaves no folder and no server.
add_test(NAME e2e_wayland_cleanup COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/wayland-cleanup.sh)
set_tests_properties(e2e_wayland_cleanup PROPERTIES LABELS e2e TIMEOUT 60)
# The same limit reached in the running editor; the plain build only, as above.
if(NOT TANK_SANITIZE)
    add_e2e_test(e2e_open_file_limit open-file-limit.sh)
endif()

# Started where there is no display: one clear line, and nothing loaded from
# the folder it was started in.
add_test(NAME start_without_display
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/start-without-display.sh
        $<TARGET_FILE:tank-map-editor>)
# scripts/run-editor says the same before it installs or builds anything.
add_test(NAME run_editor_without_display
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run-editor-without-display.sh)

# The documents against the files they describe: relative links lead to
# files, the README's two commands are the project's own, and the README, the
# manual page and the code list the same error messages.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME docs_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/docs/check-docs.py ${PROJECT_SOURCE_DIR})
set_tests_properties(docs_check PROPERTIES LABELS docs TIMEOUT 30)
