#!/usr/bin/env bash
# Runs one of tst_textfile's cases in a folder that root arranges first, and
# that the (unprivileged) saving user may write:
#   full-disk   a tmpfs of 64 KiB, mounted here
#   others-map  Map.btl of root's, mode 0666: writable, but not the user's
#   arranged-by-root.sh CASE [--runner RUNNER] PROGRAM
# RUNNER starts the Windows build under Wine (tests/wine/run-under-wine); the
# folder is then handed over by its Wine name, on drive Z:.
set -euo pipefail
case_name=$1
shift
runner=()
if [[ ${1:-} == --runner ]]; then
    runner=("$2")
    shift 2
fi
program=$1

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: arranging the folder needs root"
    exit 77
fi
folder=$(mktemp -d /tmp/tank-arranged.XXXXXX)
mounted=
cleanup() {
    [[ -z $mounted ]] || umount "$folder" 2>/dev/null || true
    rm -rf -- "$folder"
}
trap cleanup EXIT
case $case_name in
full-disk)
    filter="*full disk*"
    if ! mount -t tmpfs -o size=64k,mode=0777 tmpfs "$folder"; then
        echo "SKIP: this machine cannot mount a tmpfs"
        exit 77
    fi
    mounted=yes
    ;;
others-map)
    filter="*another user's map*"
    chmod 0777 "$folder"
    printf '7\r\n1\r\n2\r\n' >"$folder/Map.btl"
    chmod 0666 "$folder/Map.btl"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac

name=$folder
[[ ${#runner[@]} -eq 0 ]] || name="Z:${folder//\//\\}"
output=$("${runner[@]}" "$program" "--test-case=$filter" "--arranged-folder=$name" 2>&1) &&
    status=0 || status=$?
echo "$output"
# A filter that matched nothing would pass having run nothing.
if ! grep -Eq 'test cases: +1 \| +1 passed' <<<"$output"; then
    echo "FAIL: the case did not run and pass"
    exit 1
fi
exit "$status"
