#!/usr/bin/env bash
# The running window as Windows sees it, compared with the stored layout: the
# form's place, client size and frame, every control's place and size, the
# stacking and the keyboard order (compare-layout.py); the client area where
# Windows says it is on the X screen; and closing the window ends the program.
# Usage: window.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 ui=$3/editor/Unit1.ui
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"
start_session

probe layout >"$work/layout" || fail "the probe found no Editor window"
python3 "$here/compare-layout.py" "$ui" "$work/layout" || fail "the window differs from $ui"

# What Windows reports is what the X server shows.
read -r origin_x origin_y width height < <(awk -F'\t' '$1 == "form" { split($5, o, " ");
    split($4, c, " "); print o[1], o[2], c[1], c[2] }' "$work/layout")
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$X $Y $WIDTH $HEIGHT" == "$origin_x $origin_y $width $height" ]] ||
    fail "the client area shows at $X,$Y ${WIDTH}x$HEIGHT, Windows says $origin_x,$origin_y ${width}x$height"

# Alt+F4, as a user closes it; the program ends, and well.
click 300 300
xdotool key alt+F4
for ((i = 0; i < 100; i++)); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$editor_pid" 2>/dev/null && fail "the editor still runs 10 s after Alt+F4"
status=0
wait "$editor_pid" || status=$?
editor_pid=''
[[ $status -eq 0 ]] || fail "the editor ended with status $status"
echo "window: as stored in $(basename "$ui"), and closing it ends the editor"
