#!/usr/bin/env bash
# A screen-reader user's session over the real AT-SPI bridge: a private D-Bus
# session with the accessibility bus on it, a screen reader's switch turned
# on, and the editor driven through what AT-SPI offers: its tree, the field's
# label, the "Brick" and "Save" actions, the field's text as Tab leaves it
# and its editable text, and the map as a table of cells. One cell is painted with the pointer and read back
# through its cell; another is painted, and the tank and the flag put on
# cells, through the cells' actions. Map.btl is then compared byte for byte.
# Usage: screen-reader.sh EDITOR
set -euo pipefail
editor=$1
here=$(dirname "$0")

source "$here/x-session.sh"
source "$here/accessibility-session.sh"

start_xvfb
start_accessibility_session
cp "$editor" "$work/bin/tank-map-editor"
cp "$here/screen-reader.py" "$here/../accessibility-table.tsv" "$work/bin/"

start_editor "$work/bin/tank-map-editor" "$home/cwd" "$home/runtime" "${as_user[@]}"
[[ $(ps -o user= -p "$editor_pid") != root ]] || [[ ${#as_user[@]} -eq 0 ]] || fail "the editor runs as root"

# Tab from the palette to the field, as a user who cannot see it moves.
xdotool windowfocus --sync "$window" key Tab
"${as_user[@]}" "$work/bin/screen-reader.py" field 20
"${as_user[@]}" "$work/bin/screen-reader.py" choose 7
# The pointer paints one cell, (4, 2), with what the screen reader chose: the
# press paints nothing, the move its cell.
press 112 62; at 113 62; release
# A crate at (6, 2), the tank at (0, 0) and the flag at (19, 19).
"${as_user[@]}" "$work/bin/screen-reader.py" cells
"${as_user[@]}" "$work/bin/screen-reader.py" save

wait_for_file "$home/cwd/Map.btl"
# The same bytes as the MSAA session saves under Wine.
expected=$(grep -v '^#' "$here/../screen-reader-map.txt" | sed 's/$/\r/' | od -c)
actual=$(od -c <"$home/cwd/Map.btl")
[[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
echo "screen reader: Map.btl holds the typed count, both tiles and both markers"
