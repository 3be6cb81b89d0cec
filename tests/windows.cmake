# The Windows build's own tests, included by CMakeLists.txt beside the tests
# that both builds share: everything runs under Wine, in the one session that
# the wine fixture starts.

# The editor's real window on the Wine session's X server, for the tests
# of what the form paints and where it routes the pointer.
add_library(shown_editor STATIC win32/ShownEditor.cpp win32/ShownEditor.h)
target_include_directories(shown_editor PUBLIC win32 ${PROJECT_SOURCE_DIR}/platform/win32)
target_link_libraries(shown_editor PUBLIC editor PRIVATE project_warnings)
set_target_properties(shown_editor PROPERTIES AUTOMOC OFF)
# The Windows backend's pointer arithmetic, and the form's routing of the
# pointer to its painted controls.
add_doctest_program(tst_pointer_win32 win32 shown_editor)
# The form's own painting of its painted controls.
add_doctest_program(tst_painting_win32 win32 shown_editor)
# The map as a table of cells through MSAA, with the model behind it.
add_doctest_program(tst_cells_win32 win32 shown_editor)
# The palette's radio buttons as one MSAA group.
add_doctest_program(tst_palette_win32 win32 shown_editor)
# uuid before oleacc: both define IID_IAccessible.
target_link_libraries(tst_cells_win32 PRIVATE uuid oleacc ole32 oleaut32)
target_link_libraries(tst_palette_win32 PRIVATE uuid oleacc ole32 oleaut32)

set(WINE_RUNNER_OPTION --runner ${CMAKE_CURRENT_SOURCE_DIR}/wine/run-under-wine)
add_textfile_tests_arranged_by_root(${WINE_RUNNER_OPTION})
# Wine run by root, in a prefix of its own: Wine would replace a read-only
# map for root, and only the save's own check refuses it.
add_test(NAME tst_textfile_read_only_as_root
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shared/textfile/read-only-as-root.sh
        $<TARGET_FILE:tst_textfile>)
set_tests_properties(tst_textfile_read_only_as_root PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180)

include(wine/WineTests.cmake)
run_in_wine_session(tst_mapmodel tst_mapformat tst_windows1251 tst_pictures tst_iconart
    tst_platform_rules tst_accessible_model tst_savenames tst_pointer_win32 tst_painting_win32 tst_cells_win32
    tst_palette_win32 tst_textfile
    tst_textfile_full_disk tst_textfile_others_map)
# Twenty Windows processes started and killed, at Wine's pace.
set_tests_properties(tst_textfile PROPERTIES TIMEOUT 120)
# A window or more each; with no window manager Wine waits two seconds
# for each window's end.
set_tests_properties(tst_painting_win32 tst_pointer_win32 tst_cells_win32 tst_palette_win32
    PROPERTIES TIMEOUT 120)
add_subdirectory(wine-install)

# The program file imports only Windows' own DLLs.
add_test(NAME windows_imports COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-e2e/imports.sh
         ${CMAKE_OBJDUMP} $<TARGET_FILE:tank-map-editor>)
# The packages carry the program without its debugging sections, which
# stay in a file beside it that the program names.
add_test(NAME windows_stripped COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-e2e/stripped.sh
         ${CMAKE_OBJDUMP} ${TANK_SHIPPED_PROGRAM})

# The window under Wine on an X server of each test's own, with xdotool
# as the user's hands; window-probe reads the window as Windows sees it.
add_executable(window-probe wine-e2e/window-probe.cpp)
# uuid before oleacc: both define IID_IAccessible.
target_link_libraries(window-probe PRIVATE gdi32 user32 version uuid oleacc ole32 oleaut32
                                           project_warnings)
# The program's own header for the one question only the tests ask it, and
# the COM helpers that the tests share (HeldCom.h).
target_include_directories(window-probe PRIVATE ${PROJECT_SOURCE_DIR}/platform/win32
                                                ${CMAKE_CURRENT_SOURCE_DIR}/win32
                                                ${CMAKE_CURRENT_SOURCE_DIR}/shared)
foreach(script window typical-run palette error-box label-font overlap capture dpi-change dpi
        msaa)
    add_test(NAME wine_${script}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-e2e/${script}.sh
                     $<TARGET_FILE:tank-map-editor> $<TARGET_FILE:window-probe>
                     ${PROJECT_SOURCE_DIR})
    run_in_wine_session(wine_${script})
    # A window test starts the program a few times; on a loaded machine
    # Wine takes seconds for each start.
    set_tests_properties(wine_${script} PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77
                         LABELS wine-window)
endforeach()
# It sets the session's density, which every other test would see.
set_tests_properties(wine_dpi PROPERTIES RUN_SERIAL ON)
include(${PROJECT_SOURCE_DIR}/tools/make-ico.cmake) # the icon's sizes
list(JOIN TANK_WINDOWS_ICON_SIZES " " icon_sizes)
add_test(NAME wine_resources
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-e2e/resources.sh
                 $<TARGET_FILE:tank-map-editor> $<TARGET_FILE:window-probe>
                 ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} "${icon_sizes}")
run_in_wine_session(wine_resources)
set_tests_properties(wine_resources PROPERTIES SKIP_RETURN_CODE 77)

# The fast stroke on the Windows program. Disabled: under Wine it cannot
# pass (tried with Wine 8 and Wine 10: one of the 19 crossed cells painted). Wine's X11 driver merges consecutive pointer movements before they
# reach the wineserver, so the pointer history that the editor reads
# (GetMouseMovePointsEx) never holds the cells the stroke crossed, where
# Windows records every hardware movement. It stays registered so that it
# runs on Windows or a later Wine once enabled there: ctest lists it as
# disabled, and a run by hand uses a session from wine/wine-session.
add_test(NAME wine_fast-stroke
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine-e2e/fast-stroke.sh
                 $<TARGET_FILE:tank-map-editor> $<TARGET_FILE:window-probe> ${PROJECT_SOURCE_DIR})
run_in_wine_session(wine_fast-stroke)
set_tests_properties(wine_fast-stroke PROPERTIES DISABLED ON TIMEOUT 180 SKIP_RETURN_CODE 77)
