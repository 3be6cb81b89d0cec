#!/usr/bin/env bash
# A Map.btl that cannot be written: the folder belongs to another user, and
# the editor runs unprivileged (root would pass every permission check). The
# default error box shows the error icon, one OK button, the caption from the
# program file's name and the message with its full stop; after OK the editor
# goes on, and a save into a folder it may write in then succeeds.
# Usage: error-box.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2
source "$(dirname "$0")/session.sh"
start_xvfb
# A folder the Wine user may read but not write in: root's when the test runs
# as root (Wine then runs as nobody), else the user's own without write bits.
if [[ $(id -u) -eq 0 ]]; then
    mkdir -m 0755 "$work/cwd"
else
    mkdir -m 0555 "$work/cwd"
fi
start_editor "$work/cwd"

click "${save_button[@]}"
box=''
for ((i = 0; i < 50; i++)); do
    box=$(probe errorbox) && break
    sleep 0.2
done
[[ -n $box ]] || fail "no error box within 10 s of the failed save"
IFS=$'\t' read -r _ caption text icon buttons ok_at <<<"$box"
[[ $caption == tank-map-editor ]] || fail "the box's caption is \"$caption\""
[[ $text == "File access denied." ]] || fail "the box's text is \"$text\""
[[ $icon == 1 ]] || fail "the box shows no icon"
[[ $buttons == OK ]] || fail "the box's buttons are \"$buttons\""
[[ ! -e $work/cwd/Map.btl ]] || fail "a Map.btl appeared in a folder the editor may not write in"

read -r ok_x ok_y <<<"$ok_at"
xdotool mousemove --sync "$ok_x" "$ok_y" click 1
for ((i = 0; i < 50; i++)); do
    probe errorbox >/dev/null || break
    sleep 0.2
done
probe errorbox >/dev/null && fail "the box is still open after OK"

# The message loop goes on: the Wine user may write in the folder now, and
# Save works.
chown "$wine_user:$wine_group" "$work/cwd"
chmod 0755 "$work/cwd"
click "${save_button[@]}"
wait_for_file "$work/cwd/Map.btl"
kill -0 "$editor_pid" || fail "the editor ended"
echo "error box: caption, text, icon and OK as expected; the editor goes on after it"
