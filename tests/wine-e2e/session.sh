# Sourced by the window tests under Wine: a scratch folder $work, an X server
# of their own with no window manager (where Wine's windows keep their true
# place), the editor on it through tests/wine/run-under-wine in the Wine
# session that CTest's wine fixture started, and the probe that reads the
# window as Windows sees it. Everything is taken down on exit.
# The caller sets $editor and $probe (the .exe files) before sourcing.
# A failure shows the editor's output with Wine's error messages, whether the
# editor still runs or not.

here_session=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runner=$here_session/../wine/run-under-wine
source "$here_session/../wine/common.sh"
source "$here_session/../x-server.sh"
source "$here_session/../x-window.sh"
source "$here_session/../form-points.sh"
source "$here_session/../pixels.sh"

work=$(mktemp -d /tmp/tank-wine-e2e.XXXXXX)
chmod 0755 "$work"
xvfb_pid='' editor_pid=''
fail() {
    echo "FAIL: $*" >&2
    if [[ -s $work/editor.log ]]; then
        echo "--- the editor's output and Wine's errors:" >&2
        tr -d '\r' <"$work/editor.log" >&2
    fi
    exit 1
}

if [[ -z ${TANK_WINE_SESSION:-} ]]; then
    echo "SKIP: no Wine session; run through ctest, whose wine fixture starts one" >&2
    exit 77
fi

# The tests type Cyrillic (xdotool turns text into keys through the locale)
# and Wine reads it; a UTF-8 locale, whatever the caller's. A test about the
# code page sets its own.
export LC_ALL=C.UTF-8

# Every test's X server has one size, room for the window at 200 %, the size
# of the session's own, whose screen Wine's desktop took and keeps.
start_xvfb() {
    x_server_start "$work" 2048x1536x24 || fail "no X server for the test"
    xvfb_pid=$x_server_pid
    DISPLAY=$x_server_display
    export DISPLAY
}

# A working folder that the Wine user may write in.
new_folder() { # PATH
    mkdir -p "$1"
    chown "$wine_user:$wine_group" "$1"
}

# Starts the editor in FOLDER and sets $window to its client area's X window.
start_editor() { # FOLDER
    # Wine's errors only (not its fixmes), into the log that a failure shows.
    WINEDEBUG=-all,err+all "$runner" --cwd "$1" "$editor" >"$work/editor.log" 2>&1 &
    editor_pid=$!
    window=$(wait_for_window Editor "$editor_pid") || fail "the editor's window did not show"
}

stop_editor() {
    [[ -z $editor_pid ]] || { kill "$editor_pid"; wait "$editor_pid"; } 2>/dev/null || true
    editor_pid=''
}

end_session() {
    stop_editor
    x_server_stop "$xvfb_pid"
    rm -rf "$work"
}
trap end_session EXIT

start_session() {
    start_xvfb
    new_folder "$work/cwd"
    start_editor "$work/cwd"
    activate
}

# A first click on the form's bare face, as a user's first click makes the
# window active: under Wine with no window manager a press that arrives in
# the window's first moments can be taken by the activation, leaving the
# moves after it without their button. The probe answering first shows that
# the editor is running its message loop.
activate() {
    probe layout >/dev/null || fail "the probe found no Editor window"
    click "${form_face[@]}"
}

# Its lines without the CR that Wine's console adds.
probe() { # COMMAND
    local status=0
    "$runner" "$probe" "$@" >"$work/probe.out" || status=$?
    tr -d '\r' <"$work/probe.out"
    return "$status"
}

# Pointer and keys, in client coordinates of $window. xdotool's own events
# (XTEST), not events sent to a window, which Wine ignores.
# A move with the button held is given time to reach the program: Wine's X11
# driver merges the movements waiting in its queue into the last one and keeps
# no pointer history, so on a busy machine a drag would skip a cell, where
# Windows would hand the program every movement (GetMouseMovePointsEx).
dragging=''
at() {
    xdotool mousemove --sync --window "$window" "$1" "$2"
    [[ -z $dragging ]] || sleep 0.15
}
press() { at "$1" "$2"; xdotool mousedown 1; dragging=1; }
release() { xdotool mouseup 1; dragging=''; }
click() { at "$1" "$2"; xdotool click 1; }
key() { xdotool key "$@"; }
type_text() { xdotool type --delay 100 "$1"; }
# Wine picks up each non-Latin key that xdotool maps for a moment only when
# the keys come slowly; at xdotool's default 12 ms most letters are lost.
type_slowly() { xdotool type --delay 400 "$1"; }

