#!/usr/bin/env bash
# The fast stroke (tests/scenarios/fast-stroke.sh) on the Windows program:
# Windows merges the waiting movements into one, and the editor takes the
# merged ones from the pointer history.
#
# Registered with ctest as disabled (wine_fast-stroke, tests/windows.cmake):
# under Wine (8 and 10 alike) it cannot pass. Wine's X11 driver merges consecutive
# MotionNotify events before they reach the wineserver, so the pointer history
# (GetMouseMovePointsEx) never holds the crossed cells; Windows records every
# hardware movement there. Run it by hand on Windows or a later Wine, in a
# session from tests/wine/wine-session.
# Usage: fast-stroke.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2
here=$(dirname "$0")
source "$here/session.sh"
# The Windows process itself: the runner's child that is not its tail.
editor_process() {
    local program
    program=$(ps -o pid=,comm= --ppid "$editor_pid" | awk '$2 != "tail" { print $1; exit }')
    [[ -n $program ]] || fail "no Windows process under the runner"
    echo "$program"
}
source "$here/../scenarios/fast-stroke.sh"
