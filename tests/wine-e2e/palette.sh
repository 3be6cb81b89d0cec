#!/usr/bin/env bash
# The palette and the keyboard: each row's radio button paints its own code;
# the arrow keys move the choice within the palette, and each choice paints;
# Tab leaves the palette for the tank count, which is typed in Cyrillic; the
# focus starts on the checked radio button. Map.btl holds every cell with its
# code and the count in Windows-1251. Last, a brick painted under the lying
# tank shows through the tank's white.
# Usage: palette.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 pictures=$3/pictures
source "$(dirname "$0")/session.sh"
start_session
focus=$(probe focus) || fail "no control has the focus at start"
[[ $focus == $'focus\tButton\tWhite block' ]] || fail "the focus starts on: $focus"

paint_cell() { # COLUMN ROW
    local x=$(($1 * 25 + 12)) y=$(($2 * 25 + 12))
    press "$x" "$y"; at $((x + 1)) "$y"; release
}
radio() { # ROW (1-6): the palette row's radio button
    click 520 $((24 + 40 * ($1 - 1)))
}

# Rows 1 to 5 paint columns 1 to 5 of row 5; row 6, the empty cell, paints
# over column 7 after row 5 painted it, so that cell ends empty.
for row in 1 2 3 4 5; do
    radio "$row"
    paint_cell "$row" 5
done
paint_cell 7 5
radio 6
paint_cell 7 5

# Keyboard: from the crate (row 3), Down chooses water, Up twice the brick.
checked_radio() {
    probe layout | awk -F'\t' '$2 == "Button" && $10 == "1" { print $3 }'
}
radio 3
xdotool key Down
[[ $(checked_radio) == Water ]] || fail "Down from the crate checked: $(checked_radio)"
paint_cell 10 8
xdotool key Up
xdotool key Up
[[ $(checked_radio) == Brick ]] || fail "Up twice from the water checked: $(checked_radio)"
paint_cell 11 8
# Tab from the palette reaches the count and selects its text.
xdotool key Tab
focus=$(probe focus) || fail "no control has the focus"
[[ $focus == $'focus\tEdit\t20' ]] || fail "Tab from the palette gave the focus to: $focus"
type_slowly пять
click "${save_button[@]}"

wait_for_file "$work/cwd/Map.btl"
mapfile -t lines < <(tr -d '\r' <"$work/cwd/Map.btl")
count=$(head -n1 "$work/cwd/Map.btl" | od -An -c | tr -s ' ')
[[ $count == " 357 377 362 374 \r \n" ]] ||
    fail "the count is not \"пять\" in Windows-1251:$count"
# After the count and the tank, the cell records (code, column, row); the
# flag's record (code 6) follows only when the flag lies on the map.
records=$(printf '%s\n' "${lines[@]:3}" | paste -d' ' - - - | grep -v '^6 ' | tr '\n' ';')
expected="1 1 5;3 2 5;2 3 5;4 4 5;5 5 5;4 10 8;3 11 8;"
[[ $records == "$expected" ]] || fail "cells (code column row) $records, expected $expected"

# The tank onto cell (14, 14), then a stroke of bricks from the map that passes
# under it: the map holds the pointer, and the tank must show the new cell
# through its ground (its bottom-left pixel's colour).
radio 2
press 514 298; at 362 362; release
press 312 362; at 313 362; at 337 362; at 362 362; at 387 362; release
ground=$(convert "$pictures/tank.xpm" -format '%[pixel:p{0,24}]' info:)
convert "$pictures/brick.xpm" \( "$pictures/tank.xpm" -transparent "$ground" \) -composite \
    "$work/tank-on-brick.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
deadline=$((SECONDS + 5))
while :; do
    screenshot "$work/screen.png"
    convert "$work/screen.png" -crop "25x25+$((X + 350))+$((Y + 350))" +repage "$work/cell.png"
    differ=$(compare -metric AE "$work/cell.png" "$work/tank-on-brick.png" null: 2>&1) || true
    [[ $differ == 0 || $SECONDS -ge $deadline ]] && break
    sleep 0.1
done
[[ $differ == 0 ]] ||
    fail "after a brick painted under the tank, $differ of its pixels differ from the tank over it"
echo "palette: every row paints its code, the arrow keys and Tab work, the count is Cyrillic," \
    "the tank shows a cell painted under it"
