#!/usr/bin/env bash
# Starting the editor where there is no display gives one clear line, not a
# toolkit crash, and the loader never takes libraries from the folder the
# editor is started in (a folder of maps, as likely as not).
# Usage: start-without-display.sh EDITOR
set -euo pipefail
editor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A library by the name the editor needs, that the loader would choke on.
echo "not a library" >"$work/libQt6Core.so.6"

status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor") \
    >"$work/out" 2>"$work/err" || status=$?
[[ $status -ne 0 ]] || fail "the editor started without a display"
[[ $status -ne 127 ]] || fail "the loader failed: $(cat "$work/err")"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "expected one line, got:"$'\n'"$(cat "$work/err")"
grep -q "display" "$work/err" || fail "the line does not mention the display: $(cat "$work/err")"
[[ ! -s $work/out ]] || fail "unexpected output: $(cat "$work/out")"
echo "no display: $(cat "$work/err")"
