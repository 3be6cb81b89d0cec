# The one way the tests and the benchmarks start an X server; sourced, not
# run. Xvfb with no window manager, on a display number it picks itself.
#
#   x_server_start FOLDER SCREEN   e.g. x_server_start "$work" 2048x1536x24
#       starts it, its log in FOLDER/xvfb.log, and waits until a client is
#       served; sets x_server_pid and x_server_display (":N"). On failure it
#       says why, naming the display, on standard error and returns 1.
#   x_server_stop PID              ends it and waits for it
#
# -noreset: Xvfb otherwise resets whenever its last client leaves, and a
# reset forgets the keyboard settings (key repeat comes back on) and refuses
# connections while it lasts.
# Key repeat is off: on a loaded machine a key's release can come late enough
# for the server to repeat the key, and one Up would move two rows.

x_server_start() { # FOLDER SCREEN
    local folder=$1 screen=$2 number='' i
    x_server_pid='' x_server_display=''
    # Its output goes to a file: held open by the server, a test runner's pipe
    # would never close.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$folder/xvfb.display" </dev/null >/dev/null 2>"$folder/xvfb.log" &
    x_server_pid=$!
    for ((i = 0; i < 200; i++)); do
        number=$(head -n1 "$folder/xvfb.display" 2>/dev/null || true)
        [[ -n $number ]] && break
        if ! kill -0 "$x_server_pid" 2>/dev/null; then
            echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
            return 1
        fi
        sleep 0.05
    done
    if [[ -z $number ]]; then
        echo "Xvfb (process $x_server_pid) gave no display number within 10 s:" \
            "$(cat "$folder/xvfb.log")" >&2
        return 1
    fi
    x_server_display=:$number
    # The number comes before the server takes clients; a client's own
    # connection shows it does.
    for ((i = 0; i < 200; i++)); do
        xset -display "$x_server_display" r off 2>/dev/null && break
        if ! kill -0 "$x_server_pid" 2>/dev/null; then
            echo "Xvfb on $x_server_display ended: $(cat "$folder/xvfb.log")" >&2
            return 1
        fi
        sleep 0.05
    done
    if ! xset -display "$x_server_display" q 2>&1 | grep -q 'auto repeat:  off'; then
        echo "Xvfb on $x_server_display does not serve clients, or kept key repeat on:" \
            "$(xset -display "$x_server_display" q 2>&1 | head -n 5)" \
            "$(cat "$folder/xvfb.log")" >&2
        return 1
    fi
}

x_server_stop() { # PID
    [[ -n ${1:-} ]] || return 0
    kill "$1" 2>/dev/null || true
    # Waited for, so that its display number and socket are free again; a
    # server that is not this shell's child is polled instead.
    wait "$1" 2>/dev/null || while kill -0 "$1" 2>/dev/null; do sleep 0.05; done
    return 0
}
