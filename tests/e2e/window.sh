#!/usr/bin/env bash
# The window as a person first meets it on a real X server: titled "Editor" at
# its place and size, every picture where it belongs, "Save" writing the fresh
# map; then, run as an ordinary user over a write-protected Map.btl, the error
# box, with the file left as it was and the window still working.
# Usage: window.sh EDITOR PICTURES_DIR [SCREENSHOT_COPY]
set -euo pipefail
editor=$1
pictures=$2
screenshot_copy=${3:-}

source "$(dirname "$0")/x-session.sh"

# Everything the ordinary user needs to reach lies in $work.
chmod 755 "$work"
mkdir -p "$work/bin" "$work/fresh" "$work/protected"
cp "$editor" "$work/bin/tank-map-editor"
start_xvfb

mkdir -m 700 "$work/runtime"
start_editor "$work/bin/tank-map-editor" "$work/fresh" "$work/runtime"

# Place and size: with no window manager the client area sits where stored.
geometry=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
[[ $geometry == "X=192 Y=114 WIDTH=583 HEIGHT=504 " ]] ||
    fail "the window is at $geometry, not at 192, 114 with a 583 × 504 client area"

# The pictures, pixel for pixel, on a screenshot of the window.
shot=$work/window.png
import -window "$window" "$shot"
[[ -z $screenshot_copy ]] || cp "$shot" "$screenshot_copy"
shows() { # LEFT TOP WIDTH HEIGHT EXPECTED_IMAGE
    convert "$shot" -crop "$3x$4+$1+$2" +repage "$work/crop.png"
    [[ $(compare -metric AE "$work/crop.png" "$5" null: 2>&1) == 0 ]]
}
convert -size 500x500 "tile:$pictures/empty.xpm" "$work/empty-map.png"
shows 0 0 500 500 "$work/empty-map.png" || fail "the map is not 20 × 20 empty cells"
top=16
for tile in white-block brick crate water stone-block empty; do
    shows 536 "$top" 25 25 "$pictures/$tile.xpm" || fail "the palette does not show $tile at 536, $top"
    top=$((top + 40))
done
# The markers' white grounds are keyed out over the window's background.
face=$(convert "$shot" -format '%[pixel:p{540,248}]' info:)
for marker in flag:256 tank:288; do
    name=${marker%:*} top=${marker#*:}
    convert "$pictures/$name.xpm" -fill "$face" -opaque white "$work/$name-on-face.png"
    shows 504 "$top" 25 25 "$work/$name-on-face.png" ||
        fail "the $name marker is not at 504, $top with its white keyed out"
done

click "${save_button[@]}"
wait_for_file "$work/fresh/Map.btl"
[[ $(od -An -c "$work/fresh/Map.btl") == "$(printf '20\r\n20\r\n11\r\n' | od -An -c)" ]] ||
    fail "Save did not write the fresh map: $(od -An -c "$work/fresh/Map.btl")"
stop_editor

# Root may write anything, so the editor runs as an ordinary user here.
printf 'old\r\n1\r\n2\r\n' >"$work/protected/Map.btl"
chmod 444 "$work/protected/Map.btl"
cp -p "$work/protected/Map.btl" "$work/before.btl"
mkdir -m 700 "$work/user-runtime"
hand_to_user "$work/protected" "$work/user-runtime"
start_editor "$work/bin/tank-map-editor" "$work/protected" "$work/user-runtime" "${as_user[@]}"
[[ $(ps -o user= -p "$editor_pid") != root ]] || fail "the editor runs as root"

title=tank-map-editor # the program file's name, as the box's caption
# Two spots on the button: xdotool's --sync waits for the pointer to move.
for attempt in 530:first 560:second; do
    click "${attempt%:*}" 484
    box=$(wait_for_window "$title" "$editor_pid") || fail "no error box after the ${attempt#*:} click"
    # xdotool matches names regardless of case; the caption must match exactly.
    [[ $(xdotool getwindowname "$box") == "$title" ]] || fail "the error box's caption is not $title"
    cmp -s "$work/protected/Map.btl" "$work/before.btl" || fail "the refused save changed Map.btl"
    [[ $(ls -A "$work/protected") == Map.btl ]] || fail "the refused save left files behind"
    xdotool windowfocus --sync "$box" key Return
    wait_for_window_gone "$box" || fail "Return did not close the ${attempt#*:} error box"
    kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended after the ${attempt#*:} error box"
done
echo "window: place, pictures and Save as expected; a refused save shows the box twice"
