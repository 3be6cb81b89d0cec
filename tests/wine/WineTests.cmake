# The Windows tests run under Wine (tests/wine/run-under-wine, the
# toolchain's CMAKE_CROSSCOMPILING_EMULATOR) in one session for the whole
# ctest run: the fixture "wine" makes the prefix and starts a persistent
# wineserver before the first test, and stops and removes them after the
# last, whether the tests passed or not.
set(WINE_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run-under-wine)
set(WINE_SESSION_STATE ${CMAKE_CURRENT_BINARY_DIR}/wine-session)

add_test(NAME wine_session_start
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-session start ${WINE_SESSION_STATE})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
add_test(NAME wine_session_stop
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-session stop ${WINE_SESSION_STATE})
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# Puts tests into the shared session, with a timeout: a program that crashes
# or hangs under Wine must not hold up the run. A test that names an .exe
# target as its command gets the runner from the toolchain; one that needs
# its own working folder calls ${WINE_RUNNER} --cwd FOLDER $<TARGET_FILE:...>.
function(run_in_wine_session)
    set_tests_properties(${ARGN} PROPERTIES
        FIXTURES_REQUIRED wine
        ENVIRONMENT TANK_WINE_SESSION=${WINE_SESSION_STATE}
        TIMEOUT 60)
endfunction()
