#!/usr/bin/env bash
# The window moved to a monitor of another density while it runs: Windows
# sends WM_DPICHANGED with the new density and a suggested frame, and the
# window lays itself out anew, 96 -> 144 -> 96 dpi: every control, painted
# ones included, at its stored place scaled (compare-layout.py), and the
# pixel art crisp: a cell painted at 144 dpi holds only the picture's own
# colours.
# Wine keeps a window's pixels only within its screen, which is the size of
# the X server that the session's desktop started on (tests/wine/wine-session),
# not of this test's; that one is large enough for the grown window. Every
# painted control's pixels at 144 dpi are checked in-process by
# tst_painting_win32.
# Usage: dpi-change.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 source=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"
start_session

probe layout >"$work/layout"
[[ $(cut -f2 "$work/layout" | head -n1) == 96 ]] || fail "the session does not start at 96 dpi"
previous=96
for dpi in 144 96; do
    probe dpichange "$previous" "$dpi" || fail "WM_DPICHANGED to $dpi could not be sent"
    probe layout "$dpi" >"$work/layout"
    python3 "$here/compare-layout.py" --moved "$source/editor/Unit1.ui" "$work/layout" ||
        fail "after WM_DPICHANGED to $dpi dpi the window differs from the layout, scaled"
    scale() { echo $((($1 * dpi + 48) / 96)); }
    if [[ $dpi == 144 ]]; then
        activate
        press "$(scale 37)" "$(scale 37)"; at "$(scale 38)" "$(scale 37)"; release
        eval "$(xdotool getwindowgeometry --shell "$window")"
        screenshot "$work/screen.png"
        left=$(scale 25) size=$(($(scale 50) - $(scale 25)))
        convert "$work/screen.png" -crop "${size}x$size+$((X + left))+$((Y + left))" +repage \
            "$work/cell.png"
        foreign=$(comm -23 <(palette_colours "$work/cell.png") \
            <(palette_colours "$source/pictures/white-block.xpm"))
        [[ -z $foreign ]] || fail "at 144 dpi the painted cell has colours not in the picture: $foreign"
    fi
    previous=$dpi
done
echo "dpi change: 96 -> 144 -> 96 laid out anew, the pixel art crisp"
