# Sourced after x-session.sh by the screen-reader tests: an ordinary user's
# session as a screen reader needs it, a private D-Bus session with the
# accessibility bus on it and the screen reader's switch turned on. Everything
# but the X server runs as that user, in a home folder of its own under $work.
#
#   start_accessibility_session   $home, $home/runtime, $home/cwd and $work/bin
#                                 made and handed to the user; HOME,
#                                 XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS
#                                 exported; the bus, the accessibility bus and
#                                 the switch up
#   stop_accessibility_session    the editor, the launcher (with its bus and
#                                 registry) and the bus ended
#   end_accessibility_session     that, then the X session; set as the exit
#                                 trap

bus_pid='' launcher_pid=''
stop_accessibility_session() {
    # The editor first, while the buses it talks to are still there; the
    # launcher takes its accessibility bus down with it, and that bus the
    # registry it started.
    stop_editor
    [[ -z $launcher_pid ]] || { kill "$launcher_pid"; wait "$launcher_pid"; } 2>/dev/null || true
    [[ -z $bus_pid ]] || { kill "$bus_pid"; wait "$bus_pid"; } 2>/dev/null || true
    launcher_pid='' bus_pid=''
}
end_accessibility_session() {
    stop_accessibility_session
    end_session
}
trap end_accessibility_session EXIT

a11y_bus() { # METHOD ARGS...
    "${as_user[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@"
}

start_accessibility_session() {
    # The programs are copied where that user can reach them, whatever the
    # checkout's own folders allow.
    home=$work/home
    mkdir -m 700 "$home" "$home/runtime" "$home/cwd"
    mkdir "$work/bin"
    chmod 711 "$work"
    export HOME=$home XDG_RUNTIME_DIR=$home/runtime
    # Settings that the launcher reads and writes stay in memory.
    export GSETTINGS_BACKEND=memory
    # The bus found through the session, as on a desktop, not one named outright.
    unset AT_SPI_BUS_ADDRESS
    hand_to_user "$home"

    "${as_user[@]}" dbus-daemon --session --nofork --nopidfile --address="unix:dir=$home" \
        --print-address=3 3>"$work/bus-address" >/dev/null 2>"$work/bus.log" &
    bus_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/bus-address ]] && break
        kill -0 "$bus_pid" 2>/dev/null || fail "dbus-daemon did not start: $(cat "$work/bus.log")"
        sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
    [[ -n $DBUS_SESSION_BUS_ADDRESS ]] || fail "dbus-daemon gave no address within 5 s"
    export DBUS_SESSION_BUS_ADDRESS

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
}
