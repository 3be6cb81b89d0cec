# A person's session, the same on every platform: paint white blocks and
# bricks with real drags, drag the tank and the flag, type a tank count,
# press "Save"; then compare Map.btl byte for byte and the screen pixel for
# pixel.
# Sourced by each platform's typical-run script after its session file, which
# provides start_session, press, at, release, click, key, type_text,
# screenshot, wait_for_file, fail, $window, $work (the editor works in
# $work/cwd), $editor, the form's points (tests/form-points.sh) and
# looks_like (tests/pixels.sh); the caller sets $pictures.

# The map that these actions save: the tank count, the tank's cell, the
# painted cells in row order, the flag. Through od -c, so that a difference
# shows where it lies.
typical_run_map() {
    printf '%s\r\n' 5 9 19 \
        1 0 0 1 1 0 1 2 0 \
        1 2 1 \
        3 4 4 3 5 4 3 6 4 \
        6 9 18 | od -c
}

start_session "$editor"

# White blocks (selected at start): the press paints nothing, each move its cell.
press 12 12; at 13 12; at 37 12; at 62 12; at 62 37; release
# Bricks, the palette's second row.
click "${brick_button[@]}"
press 112 112; at 113 112; at 137 112; at 162 112; release
# The tank onto cell (9, 19), the flag onto (9, 18): each snaps to the cell.
press 514 298; at 237 487; release
press 514 266; at 237 462; release
# The tank count, typed over the "20" the field starts with.
click 540 370
key ctrl+a
type_text 5
click "${save_button[@]}"

wait_for_file "$work/cwd/Map.btl"
expected=$(typical_run_map)
actual=$(od -c <"$work/cwd/Map.btl") || fail "no Map.btl was written"
[[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

# The screen shows what the file says.
eval "$(xdotool getwindowgeometry --shell "$window")"
screenshot "$work/screen.png"
looks_like 0 0 "$pictures/white-block.xpm" || fail "cell (0, 0) does not show the white block"
looks_like 25 0 "$pictures/white-block.xpm" || fail "cell (1, 0) does not show the white block"
looks_like 125 100 "$pictures/brick.xpm" || fail "cell (5, 4) does not show the brick"
looks_like 75 75 "$pictures/empty.xpm" || fail "cell (3, 3) is not an empty cell"
# The tank where it snapped, its ground (the bottom-left pixel's colour)
# showing the empty cell beneath.
ground=$(convert "$pictures/tank.xpm" -format '%[pixel:p{0,24}]' info:)
convert "$pictures/empty.xpm" \( "$pictures/tank.xpm" -transparent "$ground" \) -composite \
    "$work/tank-on-empty.png"
looks_like 225 475 "$work/tank-on-empty.png" || fail "cell (9, 19) does not show the tank over the map"
echo "typical run: Map.btl and the screen are as expected"
