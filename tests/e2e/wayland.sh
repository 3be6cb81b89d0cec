#!/usr/bin/env bash
# The editor on a Wayland desktop, under weston. In a session with XWayland it
# opens on X11 at its stored place; without XWayland, or when the user asks for
# Wayland, it runs on Wayland itself, where the compositor decides the window's
# size. Neither the maximise button that Qt draws, a title double-click, the
# compositor's maximise and full-screen keys nor a resize may end it or spoil
# the map, and a painted cell must reach Map.btl. Weston runs nested in an X
# window on Xvfb, so that xdotool's input reaches it as a person's would.
# Usage: wayland.sh EDITOR PICTURES_DIR
set -euo pipefail
editor=$1
pictures=$2

source "$(dirname "$0")/x-session.sh"

weston_pid='' weston_count=0 editor_count=0 editor_log=''
# Weston's own clients (the shell, the on-screen keyboard) end when they
# lose it, a moment after it has gone: they are waited for too, and ended if
# they linger, so that nothing of the test outlives it.
stop_weston() {
    if [[ -n $weston_pid ]]; then
        local clients client i
        clients=$(pgrep -P "$weston_pid" || true)
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
        weston_pid=''
        for client in $clients; do
            for ((i = 0; i < 50; i++)); do
                kill -0 "$client" 2>/dev/null || break
                sleep 0.1
            done
            kill -9 "$client" 2>/dev/null || true
        done
    fi
    return 0
}
# The editors' output reaches the test's log, sanitizer reports included.
show_editor_logs() {
    for log in "$work"/editor-*.log; do
        [[ -s $log ]] && { echo "--- ${log##*/}"; cat "$log"; } >&2
    done
    return 0
}
# Every step of the clean-up runs, whichever failed before it or fails in it,
# and the test's own status stays the script's.
leave_wayland_session() {
    local status=$?
    set +e
    stop_editor
    stop_weston
    show_editor_logs
    # The X server is waited for, so that none outlives the test.
    x_server_stop "$xvfb_pid"
    xvfb_pid=''
    end_session
    exit "$status"
}
trap leave_wayland_session EXIT

# The desktop is an ordinary user's: root would hide what a session's
# permissions refuse.
chmod 755 "$work"
mkdir -m 700 "$work/runtime" "$work/cwd" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
hand_to_user "$work/runtime" "$work/cwd" "$work/home"
# The program is copied where that user may reach it: the build folder may
# lie where only its owner may go, such as a checkout under /root.
mkdir "$work/bin"
cp "$editor" "$work/bin/tank-map-editor"
editor=$work/bin/tank-map-editor
# A black desktop with no panel: the window is what is not black.
cat >"$work/weston.ini" <<'EOF'
[shell]
panel-position=none
background-color=0xff000000
EOF

# Starts weston on an output of WIDTH × HEIGHT with any further options; sets
# $socket for Wayland clients, $output (its X window on Xvfb) and, with
# --xwayland, $xwayland (its X display). Only one weston runs at a time.
start_weston() { # WIDTH HEIGHT [OPTION...]
    stop_weston
    # A screen of its own: weston repaints only what changes, so a new output
    # window on the old screen would keep showing the last weston's window.
    x_server_stop "$xvfb_pid"
    start_xvfb
    socket=wayland-test-$((++weston_count)) output_width=$1 output_height=$2
    local log=$work/$socket.log
    "${as_user[@]}" weston --backend=x11-backend.so --use-pixman --width="$1" --height="$2" \
        --socket="$socket" --config="$work/weston.ini" --idle-time=0 "${@:3}" >"$log" 2>&1 &
    weston_pid=$!
    output='' xwayland=''
    for ((i = 0; i < 100; i++)); do
        kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(cat "$log")"
        [[ -n $output ]] || output=$(xdotool search --class '^Weston Compositor$' 2>/dev/null | head -n1 || true)
        [[ $* != *--xwayland* || -n $xwayland ]] ||
            xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log")
        [[ -n $output && -S $XDG_RUNTIME_DIR/$socket && ($* != *--xwayland* || -n $xwayland) ]] && break
        sleep 0.05
    done
    [[ -n $output ]] || fail "weston showed no output window within 5 s: $(cat "$log")"
    # Keys typed on Xvfb go to weston, which hands them to its focused window.
    # Weston learns where the pointer is from a movement; Xvfb starts it in
    # the middle of its screen.
    xdotool windowfocus --sync "$output" mousemove --sync --window "$output" 0 0
}

# Starts the editor in $work/cwd with the environment ASSIGNMENT... on top of
# the test's own, minus DISPLAY and QT_QPA_PLATFORM, as a session would give.
# Qt draws the frame itself on Wayland: 3 pixels at the sides and the bottom
# and a 30-pixel title bar. A normal window is $frame_width × $frame_height,
# its client area at $normal_place on the output once known.
start_wayland_editor() { # [ASSIGNMENT...]
    frame_width=$((583 + 6)) frame_height=$((504 + 33)) normal_place=''
    editor_log=$work/editor-$((++editor_count)).log
    (cd "$work/cwd" && exec "${as_user[@]}" env -u DISPLAY -u QT_QPA_PLATFORM \
        WAYLAND_DISPLAY="$socket" "$@" "$editor") >"$editor_log" 2>&1 &
    editor_pid=$!
}

alive() { # WHEN
    kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended $1: $(cat "$editor_log")"
    ! grep -E 'error [0-9]+:|Protocol error' "$editor_log" >/dev/null ||
        fail "the compositor reported an error $1: $(cat "$editor_log")"
}

# A shot of weston's output, and the box of what on it is not the black
# desktop, as WIDTHxHEIGHT+LEFT+TOP counted from 1.
shot=$work/output.ppm
shoot_drawn_box() {
    convert "x:$output" -depth 8 +write "$shot" -bordercolor black -border 1 -format '%@' info: 2>/dev/null
}

# The map as it should look: empty cells with the painted ones in place.
expected_map=$work/map.png
convert -size 500x500 "tile:$pictures/empty.xpm" "$expected_map"
paint_expected() { # COLUMN ROW PICTURE
    convert "$expected_map" "$pictures/$3" -geometry "+$(($1 * 25))+$(($2 * 25))" -composite \
        "$expected_map"
}

# Where the client area of a window in STATE (normal, maximized or
# fullscreen) lies on the output, as "LEFT TOP", if weston draws BOX as that.
client_place() { # STATE BOX
    case $1 in
    normal)
        [[ $2 == "${frame_width}x${frame_height}"+* ]] || return 1
        local x y
        IFS=+ read -r _ x y <<<"$2"
        echo $((x - 1 + 3)) $((y - 1 + 30))
        ;;
    maximized) [[ $2 == "${output_width}x${output_height}+1+1" ]] && echo 3 30 ;;
    fullscreen) [[ $2 == "${output_width}x${output_height}+1+1" ]] && echo 0 0 ;;
    esac
}

# Waits until weston shows the window in STATE with the map at its place and
# every cell 25 pixels, and sets $left and $top to the client area's place on
# the output. Weston draws its pointer too, so the pointer waits off the map,
# beside the tank count field; while the window's place is not yet known, it
# waits over the middle of the output, which a normal window always covers.
wait_for_state() { # STATE WHEN
    local box='' place expected i
    case $1 in
    normal) expected=$normal_place ;;
    maximized) expected='3 30' ;;
    fullscreen) expected='0 0' ;;
    esac
    park_pointer "$expected"
    for ((i = 0; i < 50; i++)); do
        alive "$2"
        box=$(shoot_drawn_box)
        if place=$(client_place "$1" "$box"); then
            if [[ -z $expected ]]; then
                normal_place=$place expected=$place
                park_pointer "$expected"
                continue
            fi
            if [[ $place == "$expected" ]]; then
                read -r left top <<<"$place"
                map_shown "$left" "$top" && return
            fi
        fi
        sleep 0.1
    done
    fail "$2, weston does not show the window $1 at ${expected:-any place} with its map intact (drawn: $box)"
}
# Waits, the button still held in a resize by the compositor, until weston
# draws the window's frame at $frame_width × $frame_height with its client
# area still at LEFT TOP. Weston 14 ends a resize by leaving the size to the
# client, and Qt then keeps the size it last drew: released before the client
# has drawn the size that the pointer asks for, the resize would end short of
# it. A person lets go once the window shows the size they want.
wait_for_resized_frame() { # LEFT TOP
    local want="${frame_width}x${frame_height}+$(($1 - 3 + 1))+$(($2 - 30 + 1))" box='' i
    for ((i = 0; i < 50; i++)); do
        alive "while resizing"
        box=$(shoot_drawn_box)
        [[ $box == "$want" ]] && return
        sleep 0.1
    done
    fail "while resizing, weston does not draw the window at $want (drawn: $box)"
}
park_pointer() { # "LEFT TOP" or nothing
    if [[ -n $1 ]]; then
        read -r left top <<<"$1"
        on_output 570 420
    else
        pointer_to $((output_width / 2)) $((output_height / 2))
    fi
}
map_shown() { # LEFT TOP
    [[ $(compare -metric AE "$shot[500x500+$1+$2]" "$expected_map" null: 2>&1) == 0 ]]
}
# Room beyond the stored layout is the window's own background, the colour
# between the palette and the markers.
room_is_background() { # RIGHT_OF_LAYOUT BELOW_LAYOUT
    local face room
    read -r face room < <(convert "$shot" -format \
        "%[pixel:p{$((left + 540)),$((top + 248))}] %[pixel:p{$((left + 583 + $1)),$((top + 504 + $2))}]\n" info:)
    [[ $room == "$face" ]] || fail "the room added beyond the layout is $room, not the background $face"
}

# Pointer and keys through weston. xdotool's --sync waits for a movement, so
# a move to where the pointer already is would stall it; the output window
# lies at the top left of Xvfb's screen.
pointer_is_at() { [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]]; }
pointer_to() { # X Y on the output
    pointer_is_at "$1" "$2" || xdotool mousemove --sync --window "$output" "$1" "$2"
}
on_output() { pointer_to $((left + $1)) $((top + $2)); } # in client coordinates
compositor_key() { xdotool key "$1"; }
paint_cell() { # COLUMN ROW: a press, then two moves within the cell
    local x=$(($1 * 25 + 10)) y=$(($2 * 25 + 10))
    on_output "$x" "$y"
    xdotool mousedown 1
    on_output $((x + 1)) "$y"
    on_output $((x + 2)) $((y + 1))
    xdotool mouseup 1
    paint_expected "$1" "$2" white-block.xpm
}
saved_map_is() { # EXPECTED_LINE...
    wait_for_file "$work/cwd/Map.btl"
    local expected actual
    expected=$(printf '%s\r\n' "$@" | od -An -c)
    actual=$(od -An -c "$work/cwd/Map.btl")
    [[ $actual == "$expected" ]] || fail "Map.btl differs:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
    rm "$work/cwd/Map.btl"
}

# Runs COMMAND with its xdotool on XWayland's display. XWayland lets only
# the user who runs weston in, so xdotool runs as that user there.
on_x11() { # COMMAND...
    local status=0
    xdotool() { "${as_user[@]}" env DISPLAY="$xwayland" xdotool "$@"; }
    "$@" || status=$?
    unset -f xdotool
    return "$status"
}

# 1. No XWayland: the editor runs on Wayland by itself.
start_weston 800 600
start_wayland_editor
wait_for_state normal "at start"

# A double-click on the title, then the maximise button, which Qt draws
# whatever the window's flags say: its middle lies 40 pixels left of the
# frame's right edge.
on_output 200 -15
xdotool click --repeat 2 --delay 80 1
wait_for_state normal "after a double-click on the title"
on_output $((frame_width - 40 - 3)) -15
xdotool click 1
wait_for_state maximized "after the maximise button"
room_is_background 50 20
paint_cell 2 3

# The compositor's maximise key, both ways, twice. Back at its place, the
# window shows the cell painted while it was maximised.
compositor_key super+shift+m
wait_for_state normal "after the compositor's key restored the window"
compositor_key super+shift+m
wait_for_state maximized "after the compositor's maximise key"
compositor_key super+shift+m
wait_for_state normal "after the compositor's key restored the window again"

# Full screen, a cell painted there, and back.
compositor_key super+shift+f
wait_for_state fullscreen "in full screen"
room_is_background 100 50
paint_cell 4 5
compositor_key super+shift+f
wait_for_state normal "after leaving full screen"

# The compositor's own move and resize: Super and the left button drag the
# window to the output's top left corner; with Shift too, its lower right
# corner then grows towards the output's.
on_output 300 300
xdotool keydown super mousedown 1
pointer_to $((3 + 300)) $((30 + 300))
xdotool mouseup 1 keyup super
normal_place='3 30'
wait_for_state normal "after a move"
on_output 560 480
xdotool keydown super+shift mousedown 1
on_output 600 500
on_output 640 520
frame_width=$((frame_width + 80)) frame_height=$((frame_height + 40))
wait_for_resized_frame 3 30
xdotool mouseup 1 keyup super+shift
wait_for_state normal "after a resize"
room_is_background 40 20

on_output "${save_button[@]}"
xdotool click 1
saved_map_is 20 20 11 1 2 3 1 4 5
alive "after the save"
stop_editor
echo "wayland: on Wayland alone, the maximise button, the title, the maximise and full-screen keys and a resize leave the map whole"

# 2. With XWayland. Asked for Wayland by name, the editor takes it.
start_weston 1024 768 --xwayland
convert -size 500x500 "tile:$pictures/empty.xpm" "$expected_map"
start_wayland_editor DISPLAY="$xwayland" QT_QPA_PLATFORM=wayland
wait_for_state normal "at start on Wayland beside XWayland"
on_x11 xdotool getmouselocation >/dev/null || fail "XWayland does not answer on $xwayland"
[[ -z $(on_x11 xdotool search --name '^Editor$') ]] || fail "asked for Wayland, the editor opened an X11 window"
compositor_key super+shift+m
wait_for_state maximized "on Wayland beside XWayland, after the maximise key"
stop_editor

# Left to choose, the editor takes X11, where its stored place holds.
x11_size() { on_x11 xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }
start_wayland_editor DISPLAY="$xwayland"
window=$(on_x11 wait_for_window Editor "$editor_pid") || fail "no Editor window beside XWayland"
[[ $(x11_size) == "WIDTH=583 HEIGHT=504 " ]] || fail "the X11 window's client area is $(x11_size)"
# Weston frames the window, the frame's corner at the stored place.
pointer_to 480 370
for ((i = 0; i < 50; i++)); do
    box=$(shoot_drawn_box)
    [[ $box == *+193+115 ]] && break
    sleep 0.1
done
[[ $box == *+193+115 ]] || fail "weston shows the X11 window's frame at $box, not at 192, 114"

# Weston maximises even a window of fixed size, and X11 lets it take the size.
compositor_key super+shift+m
for ((i = 0; i < 50; i++)); do
    [[ $(x11_size) != "WIDTH=583 HEIGHT=504 " ]] && break
    alive "on X11 after the compositor's maximise key"
    sleep 0.1
done
[[ $(x11_size) != "WIDTH=583 HEIGHT=504 " ]] || fail "the compositor's maximise key did not reach the X11 window"
compositor_key super+shift+f
sleep 0.3
alive "on X11 after the compositor's full-screen key"

# Xwayland's own test input reaches the X11 window directly.
on_x11 press 62 87
on_x11 at 63 87
on_x11 at 64 88
on_x11 release
on_x11 click "${save_button[@]}"
saved_map_is 20 20 11 1 2 3
alive "on X11 after the save"
stop_editor

echo "wayland: with XWayland the editor opens on X11 and survives maximise and full screen; asked for Wayland, it runs there"
