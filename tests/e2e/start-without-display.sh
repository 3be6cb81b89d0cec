#!/usr/bin/env bash
# Starting the editor where there is no display, or where the display named is
# not there, gives one clear line, not a toolkit crash; and the loader never
# takes libraries from the folder the editor is started in (a folder of maps,
# as likely as not).
# Usage: start-without-display.sh EDITOR
set -euo pipefail
editor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A library by the name the editor needs, that the loader would choke on.
echo "not a library" >"$work/libQt6Core.so.6"

# A display number no server answers on.
absent=1000
while [[ -e /tmp/.X11-unix/X$absent ]]; do absent=$((absent + 1)); done

check() { # WHAT ENV_ARGS...
    local what=$1 status=0
    shift
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$editor") \
        >"$work/out" 2>"$work/err" || status=$?
    [[ $status -ne 0 ]] || fail "$what: the editor started"
    [[ $status -ne 127 ]] || fail "$what: the loader failed: $(cat "$work/err")"
    [[ $status -lt 128 ]] || fail "$what: the editor crashed (status $status): $(cat "$work/err")"
    [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$what: expected one line, got:"$'\n'"$(cat "$work/err")"
    grep -q "display" "$work/err" || fail "$what: the line does not mention the display: $(cat "$work/err")"
    [[ ! -s $work/out ]] || fail "$what: unexpected output: $(cat "$work/out")"
    echo "$what: $(cat "$work/err")"
}
check "no display set"
check "a display that is not there" DISPLAY=":$absent"
check "the X11 platform asked for, no display set" QT_QPA_PLATFORM=xcb
