#!/usr/bin/env bash
# The Windows icon file: a valid .ico whose every entry is the Linux icon of
# its size, pixel for pixel, alpha included; bad requests are refused.
# Usage: make-ico-test.sh MAKE_ICO MAKE_ICONS SIZE...
set -euo pipefail
make_ico=$1
make_icons=$2
shift 2
sizes=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$make_ico" "$work/icon.ico" "${sizes[@]}"

kind=$(file -b "$work/icon.ico")
[[ $kind == "MS Windows icon resource - ${#sizes[@]} icons"* ]] || fail "file says: $kind"

expected=""
index=1
for size in "${sizes[@]}"; do
    expected+="--icon --index=$index --width=$size --height=$size --bit-depth=32 --palette-size=0"$'\n'
    index=$((index + 1))
done
listed=$(icotool -l "$work/icon.ico")
[[ $listed$'\n' == "$expected" ]] || fail "icotool lists:"$'\n'"$listed"

mkdir "$work/entries"
icotool -x -o "$work/entries" "$work/icon.ico"
"$make_icons" "$work/hicolor" tank-map-editor "${sizes[@]}"
index=1
for size in "${sizes[@]}"; do
    entry="$work/entries/icon_${index}_${size}x${size}x32.png"
    linux="$work/hicolor/${size}x${size}/apps/tank-map-editor.png"
    differing=$(compare -metric AE "$entry" "$linux" null: 2>&1) || true
    [[ $differing == 0 ]] || fail "entry $index ($size px) differs from the Linux icon in $differing pixels"
    index=$((index + 1))
done

# Refused: a size that no icon entry can hold, no size, a file it cannot write.
for bad in 0 257 -16 16px ""; do
    status=0
    "$make_ico" "$work/bad.ico" "$bad" 2>/dev/null || status=$?
    [[ $status == 2 ]] || fail "size '$bad' gave exit status $status, not 2"
done
status=0
"$make_ico" "$work/bad.ico" 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "no size gave exit status $status, not 2"
status=0
"$make_ico" "$work/no-such-folder/icon.ico" 16 2>/dev/null || status=$?
[[ $status == 1 ]] || fail "an unwritable path gave exit status $status, not 1"
[[ ! -e $work/bad.ico ]] || fail "a refused request left a file behind"
echo "make-ico: ${#sizes[@]} entries, each the Linux icon of its size"
