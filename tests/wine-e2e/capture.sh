#!/usr/bin/env bash
# The form holds the pointer for the control a press began on: a stroke
# begun on the map keeps painting under the tank, which lies above the map,
# and paints nothing past the map's edge, over the flag, nor moves the flag;
# released outside the window, it ends there, and the next stroke paints
# again from its own press only.
# Usage: capture.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 pictures=$3/pictures
source "$(dirname "$0")/session.sh"
start_session

# The tank onto cell (19, 10), at the map's right edge.
press 514 298; at 490 262; release
# White blocks from cell (17, 10) on, under the tank at (19, 10), past the
# edge over the flag (504, 256), released beyond the window's right edge.
press 437 262; at 438 262; at 462 262; at 487 262; at 515 262; at 540 262; at 700 262; release
# A move with no button held paints nothing.
at 300 300; at 325 300
# Bricks from a press of their own.
click "${brick_button[@]}"
press 137 137; at 138 137; release

eval "$(xdotool getwindowgeometry --shell "$window")"
screenshot "$work/screen.png"
keyed() { # XPM OUT: the marker with its ground see-through
    convert "$1" -transparent "$(convert "$1" -format '%[pixel:p{0,24}]' info:)" "$2"
}
keyed "$pictures/tank.xpm" "$work/tank.png"
keyed "$pictures/flag.xpm" "$work/flag.png"
convert "$pictures/white-block.xpm" "$work/tank.png" -composite "$work/tank-on-white.png"
looks_like 425 250 "$pictures/white-block.xpm" || fail "the stroke's first cell is not painted"
looks_like 450 250 "$pictures/white-block.xpm" || fail "the stroke's second cell is not painted"
looks_like 475 250 "$work/tank-on-white.png" ||
    fail "the cell under the tank was not painted by the stroke, or the tank moved"
convert -size 25x25 "xc:$(convert "$work/screen.png" -format "%[pixel:p{$((X + 503)),$((Y + 5))}]" info:)" \
    "$work/flag.png" -composite "$work/flag-on-face.png"
looks_like 504 256 "$work/flag-on-face.png" || fail "the stroke moved the flag or painted over it"
looks_like 300 300 "$pictures/empty.xpm" || fail "a move with no button held painted"
looks_like 125 125 "$pictures/brick.xpm" || fail "the stroke after the release outside did not paint"
looks_like 150 125 "$pictures/empty.xpm" || fail "the brick stroke painted beyond its own cells"
echo "capture: the stroke painted under the tank, stopped at the edge and ended outside the window"
