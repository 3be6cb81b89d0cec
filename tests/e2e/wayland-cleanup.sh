#!/usr/bin/env bash
# The Wayland test cleans up after itself when it fails: its editors' output
# is shown, and no temporary folder and no X server or compositor of it is
# left. It runs here in a session of its own, with a temporary folder of its
# own, and fails on purpose in two places: before any server is up (no
# pictures), and with Xvfb and weston running (an editor that exits at once).
# Usage: wayland-cleanup.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
chmod 755 "$work" # run as root, the test's weston and editor run as nobody
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An editor that says something and gives up at once.
cat >"$work/editor" <<'EOF'
#!/bin/sh
echo "the stand-in editor gives up"
exit 3
EOF
chmod 755 "$work/editor"
mkdir "$work/pictures"
cp "$here/../../pictures/empty.xpm" "$work/pictures/" 2>/dev/null ||
    fail "no pictures/empty.xpm beside the tests"

check_failure_cleans_up() { # WHAT PICTURES_DIR EXPECTED_OUTPUT
    local what=$1 tmp=$work/tmp-$RANDOM status=0
    mkdir -m 755 "$tmp"
    # setsid makes the run a session of its own, whose leader's id is the
    # session's: whatever it started and left running still carries it.
    TMPDIR=$tmp setsid --wait bash -c 'echo $$ >"$0"; exec "$@"' "$work/session" \
        "$here/wayland.sh" "$work/editor" "$2" >"$work/out" 2>&1 || status=$?
    [[ $status -ne 0 ]] || fail "$what: wayland.sh passed"
    local session left
    session=$(cat "$work/session")
    # Zombies are ended already; the system reaps those whose parent left.
    left=$(ps -e -o sid=,stat=,pid=,args= | awk -v s="$session" '$1 == s && $2 !~ /^Z/' || true)
    [[ -z $left ]] || fail "$what: left running:"$'\n'"$left"
    [[ -z $(ls -A "$tmp") ]] || fail "$what: left in the temporary folder: $(ls -A "$tmp")"
    [[ -z $3 ]] || grep -qF "$3" "$work/out" ||
        fail "$what: the output lacks '$3':"$'\n'"$(cat "$work/out")"
    echo "wayland-cleanup: $what: failed (exit $status) and cleaned up"
}

check_failure_cleans_up "no pictures, no server up yet" "$work/no-pictures" ""
check_failure_cleans_up "the editor ends under weston" "$work/pictures" \
    "the stand-in editor gives up"
