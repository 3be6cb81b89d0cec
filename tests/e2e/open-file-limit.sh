#!/usr/bin/env bash
# The open-file limit reached in the running editor: Save fails, the error box
# is drawn and closes with Return, the editor goes on, and once the limit is
# raised again Save writes the map.
# Usage: open-file-limit.sh EDITOR
set -euo pipefail
editor=$1

source "$(dirname "$0")/x-session.sh"
start_session "$editor"

close_box() {
    local box colours
    box=$(wait_for_window tank-map-editor "$editor_pid") || fail "no error box"
    # Drawn means more than a blank rectangle: the icon, the text and the button.
    import -window "$box" "$work/box.png"
    colours=$(convert "$work/box.png" -format %k info:)
    ((colours > 4)) || fail "the error box shows only $colours colours: it was not drawn"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_for_window_gone "$box" || fail "Return did not close the error box"
}

# A move to where the pointer already is would never report that it arrived,
# so each click on Save takes another point of the button.

# A box for another failure first (Map.btl a folder): the box at the limit must
# not count on anything it left, such as the descriptor it was given.
mkdir "$work/cwd/Map.btl"
click "${save_button[@]}"
close_box
rmdir "$work/cwd/Map.btl"

# Every descriptor below the lowest free one is in use, so with the soft limit
# there the editor's next open fails with "Too many open files".
lowest_free=0
while [[ -e /proc/$editor_pid/fd/$lowest_free ]]; do ((++lowest_free)); done
read -r soft hard < <(prlimit --pid "$editor_pid" --nofile --noheadings --output SOFT,HARD)
prlimit --pid "$editor_pid" --nofile="$lowest_free:$hard"
click 548 486
close_box
[[ ! -e $work/cwd/Map.btl ]] || fail "a Map.btl appeared although the save failed"

prlimit --pid "$editor_pid" --nofile="$soft:$hard"
click 552 490
wait_for_file "$work/cwd/Map.btl"
expected=$(printf '%s\r\n' 20 20 11 | od -c)
actual=$(od -c <"$work/cwd/Map.btl")
[[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"
kill -0 "$editor_pid" || fail "the editor ended"
echo "open-file limit: both boxes were drawn and closed, and the save after raising the limit worked"
