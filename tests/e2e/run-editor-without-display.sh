#!/usr/bin/env bash
# scripts/run-editor says that there is no display before it installs or
# builds anything: where no display is set, where the X display named has no
# server, and where the Wayland socket named is not there.
# Usage: run-editor-without-display.sh
set -euo pipefail
run_editor=$(cd "$(dirname "$0")/../.." && pwd)/scripts/run-editor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every tool that installing or building would call leaves a mark instead.
mkdir "$work/bin"
for tool in cmake dpkg-query apt-get sudo make c++ g++; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod 755 "$work/bin/$tool"
done

absent=1000
while [[ -e /tmp/.X11-unix/X$absent ]]; do absent=$((absent + 1)); done
mkdir -m 700 "$work/runtime"

cases=(
    "no display at all|"
    "an X display with no server|DISPLAY=:$absent"
    "a Wayland socket that is not there|WAYLAND_DISPLAY=wayland-absent XDG_RUNTIME_DIR=$work/runtime"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what assignments <<<"$entry"
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" $assignments \
        "$run_editor" >"$work/out" 2>&1 || status=$?
    [[ $status -ne 0 ]] || fail "$what: run-editor succeeded"
    [[ ! -e $work/called ]] || fail "$what: run-editor called $(cat "$work/called") before saying so"
    [[ $(head -n1 "$work/out") == "run-editor: no display"* ]] ||
        fail "$what: the first line is not about the display: $(cat "$work/out")"
    echo "run-editor, $what: $(head -n1 "$work/out")"
done
