# How the tests and the benchmarks wait on the X server: for a window,
# found by its whole title through xdotool, and for what the program writes;
# sourced, not run. The window waits say why they gave up on standard error
# and return 1, so that the caller can fail in its own words.
#
#   wait_for_window TITLE [PID [SECONDS]]
#       prints the id of the visible window titled TITLE once it shows; gives
#       up at once if process PID ends first, or after SECONDS (30)
#   wait_for_window_gone WINDOW [SECONDS]
#       returns once WINDOW is no longer shown, or gives up after SECONDS (10)
#   wait_for_file PATH
#       returns once the program has written PATH (not empty), or calls the
#       session's fail after 5 s
#   screenshot PNG
#       the screen as the X server holds it

wait_for_window() { # TITLE [PID [SECONDS]]
    local title=$1 pid=${2:-} tenths=$((${3:-30} * 10)) found i
    for ((i = 0; i < tenths; i++)); do
        found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
        [[ -n $found ]] && { echo "$found"; return 0; }
        if [[ -n $pid ]] && ! kill -0 "$pid" 2>/dev/null; then
            echo "process $pid ended without showing a window titled $title on $DISPLAY" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window titled $title within $((tenths / 10)) s on $DISPLAY" >&2
    return 1
}

wait_for_window_gone() { # WINDOW [SECONDS]
    local tenths=$((${2:-10} * 10)) i
    for ((i = 0; i < tenths; i++)); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    echo "window $1 is still shown after $((tenths / 10)) s on $DISPLAY" >&2
    return 1
}

wait_for_file() { # PATH
    for ((i = 0; i < 100; i++)); do
        [[ -s $1 ]] && return
        sleep 0.05
    done
    fail "no $1 within 5 s"
}

screenshot() { # PNG
    import -window root "$1"
}
