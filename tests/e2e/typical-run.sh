#!/usr/bin/env bash
# A person's session on a real X server: paint white blocks and bricks with
# real drags, drag the tank and the flag, type a tank count, press "Save";
# then compare Map.btl byte for byte and the screen pixel for pixel.
# Usage: typical-run.sh EDITOR PICTURES_DIR
set -euo pipefail
editor=$1
pictures=$2

source "$(dirname "$0")/x-session.sh"
source "$(dirname "$0")/typical-run-map.sh"
start_session "$editor"

# White blocks (selected at start): the press paints nothing, each move its cell.
press 12 12; at 13 12; at 37 12; at 62 12; at 62 37; release
# Bricks, the palette's second row.
click 520 64
press 112 112; at 113 112; at 137 112; at 162 112; release
# The tank onto cell (9, 19), the flag onto (9, 18).
press 514 298; at 237 487; release
press 514 266; at 237 462; release
# The tank count, typed over the "20" the field starts with.
click 540 370
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 5
click 544 484

wait_for_file "$work/cwd/Map.btl"
expected=$(typical_run_map)
actual=$(od -c <"$work/cwd/Map.btl") || fail "no Map.btl was written"
[[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

# The screen shows what the file says: compare cells with the pictures.
read -r left top < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
import -window root "$work/screen.png"
cell_matches() { # column row picture
    convert "$work/screen.png" -crop "25x25+$((left + $1 * 25))+$((top + $2 * 25))" +repage "$work/cell.png"
    [[ $(compare -metric AE "$work/cell.png" "$pictures/$3" null: 2>&1) == 0 ]]
}
cell_matches 1 0 white-block.xpm || fail "cell (1, 0) does not show the white block"
cell_matches 5 4 brick.xpm || fail "cell (5, 4) does not show the brick"
cell_matches 3 3 empty.xpm || fail "cell (3, 3) is not an empty cell"
cell_matches 0 0 white-block.xpm || fail "cell (0, 0) does not show the white block"
echo "typical run: Map.btl and the screen are as expected"
