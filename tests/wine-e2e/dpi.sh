#!/usr/bin/env bash
# At 150 % and 200 % the window scales itself, as a per-monitor DPI aware
# program must: every control at its stored place scaled (compare-layout.py),
# the cells still 25 logical pixels, the pixel art crisp (a painted cell
# holds only the picture's own colours, at 200 % exactly its pixels doubled),
# a screen reader finding each control at its scaled place (compare-msaa.py),
# and at 200 % a marker dragged out of the window's top-left snapped to the
# cell that holds the pointer's floored designed position.
# The density is Wine's LogPixels in the shared prefix, so this test runs
# alone and puts it back whatever happens.
# Usage: dpi.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 source=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"
session=$(cat "$TANK_WINE_SESSION")
# Wine 10 keeps each display's density apart from the system's: the first
# program of a wineserver lists the displays with the LogPixels of that time.
# A new LogPixels alone would change only the system's density, leaving the
# monitor at the old one, so the per-monitor aware editor would rightly stay
# at the old density and a system-aware reader see it stretched (as on
# Windows after a scale change before signing out). So the wineserver is
# started anew, and the displays listed again, at each density.
set_dpi() {
    run_as_wine_user "$session" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
        /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    run_as_wine_user "$session" wineserver -k 2>/dev/null || true
    run_as_wine_user "$session" wineserver -w 2>/dev/null || true
    run_as_wine_user "$session" wineserver -p </dev/null >/dev/null 2>&1
}
trap 'set_dpi 96; end_session' EXIT
start_xvfb

for dpi in 144 192; do
    set_dpi "$dpi"
    new_folder "$work/cwd-$dpi"
    start_editor "$work/cwd-$dpi"
    probe layout >"$work/layout"
    [[ $(cut -f2 "$work/layout" | head -n1) == "$dpi" ]] || fail "Wine did not take $dpi dpi"
    python3 "$here/compare-layout.py" "$source/editor/Unit1.ui" "$work/layout" ||
        fail "at $dpi dpi the window differs from the layout, scaled"
    # What a screen reader reads: each control at its scaled place, and found there.
    probe msaa >"$work/msaa"
    python3 "$here/compare-msaa.py" "$source/tests/accessibility-table.tsv" \
        "$source/editor/Unit1.ui" "$work/msaa" --dpi "$dpi" --focused "White block/RADIOBUTTON" ||
        fail "at $dpi dpi the window through MSAA differs from the table"
    # The map's cells too: their places meet as the map's scaled edges do.
    probe msaa-cells 1 2 21 211 400 >"$work/cells"
    python3 "$here/compare-cells.py" "$source/editor/Unit1.ui" "$work/cells" --dpi "$dpi" ||
        fail "at $dpi dpi the map's cells through MSAA differ:"$'\n'"$(cat "$work/cells")"
    activate
    # A stroke over cells (1, 1) and (2, 1), in device pixels.
    scale() { echo $((($1 * dpi + 48) / 96)); }
    press "$(scale 37)" "$(scale 37)"; at "$(scale 38)" "$(scale 37)"; at "$(scale 62)" "$(scale 37)"
    release
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$(scale 25) top=$(scale 25) size=$(($(scale 50) - $(scale 25)))
    # The release comes before the paint: the cell is judged once it shows
    # the picture's colours, or as it is after 10 s.
    for ((i = 0; i < 50; i++)); do
        screenshot "$work/screen.png"
        convert "$work/screen.png" -crop "${size}x$size+$((X + left))+$((Y + top))" +repage \
            "$work/cell.png"
        foreign=$(comm -23 <(palette_colours "$work/cell.png") \
            <(palette_colours "$source/pictures/white-block.xpm"))
        [[ -z $foreign ]] && break
        sleep 0.2
    done
    if [[ $dpi == 192 ]]; then
        convert "$source/pictures/white-block.xpm" -sample 200% "$work/doubled.png"
        [[ $(compare -metric AE "$work/cell.png" "$work/doubled.png" null: 2>&1) == 0 ]] ||
            fail "at 200 % the painted cell is not the white block's pixels doubled"
    fi
    [[ -z $foreign ]] || fail "at $dpi dpi the painted cell has colours not in the picture: $foreign"
    [[ $size -eq $(($(scale 75) - $(scale 50))) || $size -eq $(($(scale 75) - $(scale 50) + 1)) ||
       $size -eq $(($(scale 75) - $(scale 50) - 1)) ]] || fail "cells of uneven size at $dpi dpi"
    # The tank dragged left and up out of the window, released one device
    # pixel either side of the edge of the column and row -1 (designed -25):
    # the pointer's designed position is floored, so the nearer pixel still
    # gives 0 and the farther one -1, as Map.btl's lines 2 and 3 say. At
    # 200 % only: at 150 % Wine 8 reports a captured pointer outside the
    # window shifted by several pixels (inside it, exactly), so a row there
    # would judge Wine; the floor at 150 % is in tst_platform_rules' table.
    tank_left=504 tank_top=288
    while read -r row_dpi device cell; do
        [[ $row_dpi == "$dpi" ]] || continue
        press "$(scale $((tank_left + 10)))" "$(scale $((tank_top + 10)))"
        at "$(scale $((tank_left + 11)))" "$(scale $((tank_top + 10)))"
        # Outside the window, so on the screen: xdotool takes no negative
        # position within a window.
        xdotool mousemove --sync $((X + device)) $((Y + device))
        release
        rm -f "$work/cwd-$dpi/Map.btl"
        click "$(scale 544)" "$(scale 484)"
        wait_for_file "$work/cwd-$dpi/Map.btl"
        place=$(sed -n '2,3p' "$work/cwd-$dpi/Map.btl" | tr -d '\r' | tr '\n' ' ')
        [[ $place == "$cell $cell " ]] ||
            fail "at $dpi dpi the tank released at device ($device, $device) is on cell ($place), not ($cell $cell)"
        tank_left=$((cell * 25)) tank_top=$((cell * 25))
    done <<'ROWS'
192 -48 0
192 -49 -1
ROWS
    stop_editor
done
echo "dpi: the layout scaled, the pixel art crisp and a marker snapped at 200 %"
