#!/usr/bin/env bash
# A stroke faster than the editor: the pointer crosses a whole row while the
# Windows program is stopped, so Windows merges the waiting movements into
# one. Each one crossed a cell, and each cell must still be painted: the
# editor takes the merged ones from the pointer history.
#
# Not run by ctest: under Wine 8 it cannot pass. Wine's X11 driver merges
# consecutive MotionNotify events before they reach the wineserver, so the
# pointer history (GetMouseMovePointsEx) never holds the crossed cells; Windows
# records every hardware movement there. Run it by hand on Windows or a later
# Wine, in a session from tests/wine/wine-session.
# Usage: fast-stroke.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2
source "$(dirname "$0")/session.sh"
start_session

# The Windows process itself: the runner's child that is not its tail.
program=$(ps -o pid=,comm= --ppid "$editor_pid" | awk '$2 != "tail" { print $1; exit }')
[[ -n $program ]] || fail "no Windows process under the runner"

press 12 12
kill -STOP "$program"
for ((column = 1; column < 20; column++)); do
    at $((column * 25 + 12)) 12
done
kill -CONT "$program"
release
click 544 484
wait_for_file "$work/cwd/Map.btl"

painted=$(tr -d '\r' <"$work/cwd/Map.btl" | tail -n +4 | paste -d' ' - - - | grep -c ' 0$' || true)
[[ $painted -eq 19 ]] ||
    fail "$painted of the 19 cells the stroke crossed were painted:"$'\n'"$(od -c "$work/cwd/Map.btl")"
echo "fast stroke: all 19 cells painted"
