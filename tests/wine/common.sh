# Shared by wine-session and run-under-wine; sourced, not run.
#
# Root passes every permission check that Windows programs make through Wine,
# so a test run by root would prove nothing about access. Wine then runs as
# nobody, in a prefix of its own; anyone else runs it as themselves.

if [[ $(id -u) -eq 0 ]]; then
    wine_user=nobody
    wine_group=nogroup
    as_wine_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    wine_user=$(id -un)
    wine_group=$(id -gn)
    as_wine_user=()
fi

# Sets wine_user_command to what runs a command as the Wine user in session
# folder $1, with a clean environment: only what Wine needs, and the display
# (the session's if the caller has none), locale and time zone the caller chose (for GUI tests under Xvfb and locale
# tests). Every part execs the next, so the command's process id is the
# program's own.
set_wine_user_command() {
    local session=$1
    local environment=(
        PATH=/usr/local/bin:/usr/bin:/bin
        HOME="$session/home"
        USER="$wine_user"
        # Wine keeps its server's socket in TMPDIR; in the session it goes
        # with the session.
        TMPDIR="$session/tmp"
        WINEPREFIX="$session/prefix"
        WINEDEBUG="${WINEDEBUG:--all}"
        # No Mono or Gecko: their installers would ask with a dialog.
        WINEDLLOVERRIDES="mscoree=;mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
    )
    local name
    for name in DISPLAY XAUTHORITY LANG LC_ALL LANGUAGE TZ; do
        [[ -n ${!name:-} ]] && environment+=("$name=${!name}")
    done
    # Without a display of the caller's, the session's own X server.
    if [[ -z ${DISPLAY:-} && -s $session/display ]]; then
        environment+=("DISPLAY=$(cat "$session/display")")
    fi
    wine_user_command=("${as_wine_user[@]}" env -i "${environment[@]}")
}

run_as_wine_user() {
    set_wine_user_command "$1"
    shift
    "${wine_user_command[@]}" "$@"
}

session_of_state() {
    [[ -f $1 ]] && cat "$1"
}
