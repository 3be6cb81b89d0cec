#!/usr/bin/env bash
# A stroke faster than the editor: the pointer crosses a whole row while the
# editor is stopped, so every movement waits in its X queue at once. Each one
# must still paint its cell; merged movements would leave cells skipped.
# Usage: fast-stroke.sh EDITOR
set -euo pipefail
editor=$1

source "$(dirname "$0")/x-session.sh"
start_session "$editor"

press 12 12
kill -STOP "$editor_pid"
for ((column = 1; column < 20; column++)); do
    at $((column * 25 + 12)) 12
done
kill -CONT "$editor_pid"
release
click 544 484
wait_for_file "$work/cwd/Map.btl"

painted=$(tr -d '\r' <"$work/cwd/Map.btl" | tail -n +4 | paste -d' ' - - - | grep -c ' 0$' || true)
[[ $painted -eq 19 ]] ||
    fail "$painted of the 19 cells the stroke crossed were painted:"$'\n'"$(od -c "$work/cwd/Map.btl")"
echo "fast stroke: all 19 cells painted"
