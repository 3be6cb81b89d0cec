# Sourced by the end-to-end scripts: a scratch folder $work, an X server of
# their own, the editor on it, windows found by their titles, and the pointer
# in a window's client coordinates. Everything is taken down on exit.

source "$(dirname "${BASH_SOURCE[0]}")/../x-server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../x-window.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../as-user.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../form-points.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../pixels.sh"

work=$(mktemp -d)
xvfb_pid='' editor_pid=''
fail() { echo "FAIL: $*" >&2; exit 1; }

start_xvfb() {
    x_server_start "$work" 1024x768x24 || fail "no X server for the test"
    xvfb_pid=$x_server_pid
    DISPLAY=$x_server_display
    export DISPLAY
}

# Starts EDITOR in FOLDER, behind COMMAND... if given (such as setpriv), and
# sets $window once its window shows. Its output stays the test's own, so
# that a sanitizer's report reaches the log.
start_editor() { # EDITOR FOLDER RUNTIME_DIR [COMMAND...]
    local program=$1 folder=$2 runtime=$3
    shift 3
    (cd "$folder" && exec "$@" env XDG_RUNTIME_DIR="$runtime" "$program") &
    editor_pid=$!
    window=$(wait_for_window Editor "$editor_pid") || fail "the editor's window did not show"
}

stop_editor() {
    [[ -z $editor_pid ]] || { kill -CONT "$editor_pid"; kill "$editor_pid"; wait "$editor_pid"; } 2>/dev/null || true
    editor_pid=''
}

end_session() {
    stop_editor
    x_server_stop "$xvfb_pid"
    rm -rf "$work"
}
trap end_session EXIT

# The usual session: an X server, and EDITOR started in the empty $work/cwd.
start_session() { # EDITOR
    start_xvfb
    mkdir -m 700 "$work/runtime" "$work/cwd"
    start_editor "$1" "$work/cwd" "$work/runtime"
}

# Pointer actions in client coordinates of $window.
at() { xdotool mousemove --sync --window "$window" "$1" "$2"; }
press() { at "$1" "$2"; xdotool mousedown 1; }
release() { xdotool mouseup 1; }
click() { at "$1" "$2"; xdotool click 1; }
# Keys and text sent to $window.
key() { xdotool key --window "$window" "$@"; }
type_text() { xdotool type --window "$window" "$1"; }

