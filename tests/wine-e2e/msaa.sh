#!/usr/bin/env bash
# The window as a screen reader reads it through MSAA, from another process:
# every child's name, role, state bits, default action, value and place against
# the table that the Linux screen-reader test reads (compare-msaa.py). Then a
# screen-reader user's session: "Brick" chosen through its default action,
# one cell painted with the pointer, a count typed, and "Save" pressed
# through its default action; Map.btl must hold what the Linux session saves.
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

probe msaa-do Save >/dev/null || fail "Save refused its default action: $(cat "$work/probe.out")"
wait_for_file "$work/cwd/Map.btl"
expected=$(printf '%s\r\n' 7 20 11 3 4 2 | od -c)
actual=$(od -c <"$work/cwd/Map.btl")
[[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
echo "msaa: the window reads as the table says; Brick and Save work through their actions"
