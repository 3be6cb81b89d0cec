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

bus_pid='' launcher_pid=''
end_accessibility_session() {
    # The editor first, while the buses it talks to are still there; the
    # launcher takes its accessibility bus down with it, and that bus the
    # registry it started.
    stop_editor
    [[ -z $launcher_pid ]] || { kill "$launcher_pid"; wait "$launcher_pid"; } 2>/dev/null || true
    [[ -z $bus_pid ]] || { kill "$bus_pid"; wait "$bus_pid"; } 2>/dev/null || true
    end_session
}
trap end_accessibility_session EXIT

start_xvfb
# A screen-reader user is an ordinary user: everything of the session but the
# X server runs as one, in a home folder of its own.
# The programs are copied where that user can reach them, whatever the
# checkout's own folders allow.
home=$work/home
mkdir -m 700 "$home" "$home/runtime" "$home/cwd"
mkdir "$work/bin"
cp "$editor" "$work/bin/tank-map-editor"
cp "$here/screen-reader.py" "$here/../accessibility-table.tsv" "$work/bin/"
chmod 711 "$work"
hand_to_user "$home"
export HOME=$home XDG_RUNTIME_DIR=$home/runtime
# Settings that the launcher reads and writes stay in memory.
export GSETTINGS_BACKEND=memory
# The bus found through the session, as on a desktop, not one named outright.
unset AT_SPI_BUS_ADDRESS

"${as_user[@]}" dbus-daemon --session --nofork --nopidfile --address="unix:dir=$home" \
    --print-address=3 3>"$work/bus-address" >/dev/null 2>"$work/bus.log" &
bus_pid=$!
for ((i = 0; i < 100; i++)); do
    [[ -s $work/bus-address ]] && break
    kill -0 "$bus_pid" 2>/dev/null || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || fail "dbus-daemon gave no address within 5 s"
export DBUS_SESSION_BUS_ADDRESS

a11y_bus() { # METHOD ARGS...
    "${as_user[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@"
}
"${as_user[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/launcher.log" &
launcher_pid=$!
for ((i = 0; i < 100; i++)); do
    a11y_bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    kill -0 "$launcher_pid" 2>/dev/null || fail "at-spi-bus-launcher ended: $(cat "$work/launcher.log")"
    sleep 0.05
done
a11y_bus org.a11y.Bus.GetAddress >/dev/null || fail "no accessibility bus within 5 s"
# What a screen reader does as it starts; Qt reads it when the editor starts.
a11y_bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null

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
