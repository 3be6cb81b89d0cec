# Sourced by the window tests under Wine: a scratch folder $work, an X server
# of their own with no window manager (where Wine's windows keep their true
# place), the editor on it through tests/wine/run-under-wine in the Wine
# session that CTest's wine fixture started, and the probe that reads the
# window as Windows sees it. Everything is taken down on exit.
# The caller sets $editor and $probe (the .exe files) before sourcing.

here_session=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runner=$here_session/../wine/run-under-wine
source "$here_session/../wine/common.sh"

work=$(mktemp -d /tmp/tank-wine-e2e.XXXXXX)
chmod 0755 "$work"
xvfb_pid='' editor_pid=''
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ -z ${TANK_WINE_SESSION:-} ]]; then
    echo "SKIP: no Wine session; run through ctest, whose wine fixture starts one" >&2
    exit 77
fi

# Every test's X server has one size, room for the window at 200 %: the Wine
# session's desktop takes its size from the first X server a program of the
# session opens, and Wine keeps windows within that size ever after.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp \
        3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 200; i++)); do
        [[ -s $work/display ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.05
    done
    [[ -s $work/display ]] || fail "Xvfb gave no display number within 10 s"
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
    # On a loaded machine a key's release can come late enough for the server
    # to repeat the key: one Up would move two rows.
    xset r off
}

# A working folder that the Wine user may write in.
new_folder() { # PATH
    mkdir -p "$1"
    chown "$wine_user:$wine_group" "$1"
}

# Starts the editor in FOLDER and sets $window to its client area's X window.
start_editor() { # FOLDER
    "$runner" --cwd "$1" "$editor" >"$work/editor.log" 2>&1 &
    editor_pid=$!
    window=$(wait_for_window Editor)
}

stop_editor() {
    [[ -z $editor_pid ]] || { kill "$editor_pid"; wait "$editor_pid"; } 2>/dev/null || true
    editor_pid=''
}

end_session() {
    stop_editor
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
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
    click 544 430
}

wait_for_window() { # TITLE
    local found
    for ((i = 0; i < 300; i++)); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        [[ -n $found ]] && { echo "$found"; return; }
        kill -0 "$editor_pid" 2>/dev/null ||
            fail "the editor ended without showing a window titled $1: $(cat "$work/editor.log")"
        sleep 0.1
    done
    fail "no window titled $1 within 30 s"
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
at() { xdotool mousemove --sync --window "$window" "$1" "$2"; }
press() { at "$1" "$2"; xdotool mousedown 1; }
release() { xdotool mouseup 1; }
click() { at "$1" "$2"; xdotool click 1; }
# Wine picks up each non-Latin key that xdotool maps for a moment only when
# the keys come slowly; at xdotool's default 12 ms most letters are lost.
type_slowly() { xdotool type --delay 400 "$1"; }

wait_for_file() { # PATH
    for ((i = 0; i < 100; i++)); do
        [[ -s $1 ]] && return
        sleep 0.05
    done
    fail "no $1 within 5 s"
}

# The screen as the X server holds it.
screenshot() { # PNG
    import -window root "$1"
}
