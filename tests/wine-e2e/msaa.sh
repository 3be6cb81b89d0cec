#!/usr/bin/env bash
# The window as a screen reader reads it through MSAA, from another process:
# every child's name, role, state bits, default action, value and place against
# the table that the Linux screen-reader test reads (compare-msaa.py). Then a
# screen-reader user's session: "Brick" chosen through its default action,
# one cell painted with the pointer, a count typed, the map read as a table
# of cells, a second cell painted with a second tile and both markers placed through default
# actions, and "Save" pressed through its default action; Map.btl must hold
# what the Linux session saves (tests/screen-reader-map.txt). On the way, the
# changes of a cell and of the tank are heard from another process as
# WinEvents that lead back to them.
# Usage: msaa.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 source_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
table=$source_dir/tests/accessibility-table.tsv ui=$source_dir/editor/Unit1.ui
source "$here/session.sh"
start_session

# The focus starts on the first control of the tab order, as in a dialog.
probe msaa >"$work/msaa" || fail "the probe found no Editor window through MSAA"
python3 "$here/compare-msaa.py" "$table" "$ui" "$work/msaa" --focused "White block/RADIOBUTTON" ||
    fail "the window through MSAA differs from the table:"$'\n'"$(cat "$work/msaa")"
echo "the window through MSAA:"
cat "$work/msaa"

# The action returns at once and the choice follows; the focus stays.
probe msaa-do Brick >/dev/null || fail "Brick refused its default action: $(cat "$work/probe.out")"
chosen=''
for ((i = 0; i < 50; i++)); do
    # A failed look is tried again, like a look too early.
    probe msaa >"$work/msaa" &&
        python3 "$here/compare-msaa.py" "$table" "$ui" "$work/msaa" --checked Brick \
            --focused "White block/RADIOBUTTON" >"$work/compared" &&
        { chosen=yes; break; }
    sleep 0.1
done
[[ -n $chosen ]] || fail "Brick's default action did not choose it: $(cat "$work/compared")"

# The pointer paints one cell, (4, 2), with the brick: the press paints
# nothing, the move its cell. Then the count, typed over the field's "20".
press 112 62; at 113 62; release
click 540 370
xdotool key ctrl+a
xdotool type --delay 100 7
probe msaa >"$work/msaa" || fail "the probe found no Editor window through MSAA: $(cat "$work/probe.out")"
python3 "$here/compare-msaa.py" "$table" "$ui" "$work/msaa" --checked Brick --value 7 \
    --focused "Танков:/TEXT" ||
    fail "the field's value is not the typed count, or the field has not the focus"

# The map as a table of cells: the painted cell says so, the others are
# empty; the corners, an edge and the centre lie where they are shown and
# lead to their neighbours.
cells=(1 2 20 21 45 47 211 400)
probe msaa-cells "${cells[@]}" >"$work/cells" || fail "the probe found no table of cells: $(cat "$work/probe.out")"
python3 "$here/compare-cells.py" "$ui" "$work/cells" 45=Brick ||
    fail "the map's cells through MSAA differ:"$'\n'"$(cat "$work/cells")"
echo "the map's cells through MSAA:"
cat "$work/cells"

# heard PATTERN...: each line (an extended regular expression, after
# "heard\t") among the events that the last msaa-hear heard.
heard() {
    local line
    for line in "$@"; do
        grep -qxE $'heard\t'"$line" "$work/heard" ||
            fail "another process did not hear the change $line; it heard:"$'\n'"$(cat "$work/heard")"
    done
}

# until_cell ID NAME [ACTION]: the cell's name, and default action, after an
# action that returned at once and runs after it.
until_cell() {
    local id=$1 name=$2 action=${3:-Paint} i
    for ((i = 0; i < 50; i++)); do
        probe msaa-cells "$id" >"$work/cells" &&
            python3 "$here/compare-cells.py" "$ui" "$work/cells" "$id=$name" --action "$action" \
                >"$work/compared" && return 0
        sleep 0.1
    done
    fail "cell $id is not $name with the action $action: $(cat "$work/compared")"
}

# A second tile, chosen through its radio button's default action, painted
# through a cell's, as NVDA runs it on the navigator object: a crate on
# column 6, row 2.
probe msaa-do Crate >/dev/null || fail "Crate refused its default action: $(cat "$work/probe.out")"
for ((i = 0; i < 50; i++)); do
    probe msaa >"$work/msaa" &&
        python3 "$here/compare-msaa.py" "$table" "$ui" "$work/msaa" --checked Crate --value 7 \
            --focused "Танков:/TEXT" >"$work/compared" && break
    sleep 0.1
done
((i < 50)) || fail "Crate's default action did not choose it: $(cat "$work/compared")"
# A screen reader in another process hears the cell's new name: the event
# names the map's table by an object id of its own (its child id on the
# form) and the cell by its child id there.
probe msaa-hear msaa-cell-do 47 >"$work/heard" || fail "cell 47 refused its default action: $(cat "$work/probe.out")"
until_cell 47 Crate
heard $'name\t1\t47\tCrate\tcolumn 7, row 3'
# Each marker picked up by its own default action, and put down by a cell's,
# which says so while the marker is held: the tank on (0, 0), the flag on
# (19, 19).
# The tank's changes are heard as well: picked up, it is renamed; put down,
# it moves and loses the mark, and its cell is renamed.
probe msaa-hear msaa-do Tank >"$work/heard" || fail "the tank refused its default action: $(cat "$work/probe.out")"
until_cell 1 Empty "Put the tank here"
heard $'name\t-4\t[0-9]+\tTank, picked up\t-'
probe msaa-hear msaa-cell-do 1 >"$work/heard" || fail "cell 1 refused its default action: $(cat "$work/probe.out")"
until_cell 1 "Empty, tank"
heard $'name\t1\t1\tEmpty, tank\tcolumn 1, row 1' $'location\t-4\t[0-9]+\tTank\t-' \
    $'name\t-4\t[0-9]+\tTank\t-'
probe msaa-do Flag >/dev/null || fail "the flag refused its default action: $(cat "$work/probe.out")"
until_cell 400 Empty "Put the flag here"
probe msaa-cell-do 400 >/dev/null || fail "cell 400 refused its default action: $(cat "$work/probe.out")"
until_cell 400 "Empty, flag"

probe msaa-do Save >/dev/null || fail "Save refused its default action: $(cat "$work/probe.out")"
wait_for_file "$work/cwd/Map.btl"
# The same bytes as the AT-SPI session saves on Linux.
expected=$(grep -v '^#' "$source_dir/tests/screen-reader-map.txt" | sed 's/$/\r/' | od -c)
actual=$(od -c <"$work/cwd/Map.btl")
[[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
echo "msaa: the window reads as the table says; Brick, the cells, the markers and Save work through their actions"
