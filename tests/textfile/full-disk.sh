#!/usr/bin/env bash
# Runs tst_textfile's full-disk case on a tmpfs of 64 KiB that this script
# mounts, and that the (unprivileged) saving user may write.
#   full-disk.sh [--runner RUNNER] PROGRAM
# RUNNER starts the Windows build under Wine (tests/wine/run-under-wine); the
# folder is then handed over by its Wine name, on drive Z:.
set -euo pipefail
runner=()
if [[ ${1:-} == --runner ]]; then
    runner=("$2")
    shift 2
fi
program=$1

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: mounting a tmpfs needs root"
    exit 77
fi
disk=$(mktemp -d /tmp/tank-full-disk.XXXXXX)
cleanup() {
    umount "$disk" 2>/dev/null || true
    rmdir "$disk"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=64k,mode=0777 tmpfs "$disk"; then
    echo "SKIP: this machine cannot mount a tmpfs"
    exit 77
fi

folder=$disk
[[ ${#runner[@]} -eq 0 ]] || folder="Z:${disk//\//\\}"
output=$("${runner[@]}" "$program" "--test-case=*full disk*" "--full-disk-folder=$folder" 2>&1) &&
    status=0 || status=$?
echo "$output"
# A filter that matched nothing would pass having run nothing.
if ! grep -Eq 'test cases: +1 \| +1 passed' <<<"$output"; then
    echo "FAIL: the full-disk case did not run and pass"
    exit 1
fi
exit "$status"
