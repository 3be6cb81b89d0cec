#!/usr/bin/env bash
# The shipped program has no debugging sections, and names the symbols file
# that lies beside it (.gnu_debuglink), which holds them.
# Usage: stripped.sh OBJDUMP SHIPPED.exe
set -euo pipefail
objdump=$1 program=$2 symbols=$2.debug
fail() { echo "FAIL: $*" >&2; exit 1; }
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'; }

shipped=$(sections "$program")
[[ -n $shipped ]] || fail "objdump listed no sections of $program"
debugging=$(grep '^\.debug_' <<<"$shipped" || true)
[[ -z $debugging ]] || fail "$program still has debugging sections:" $debugging
grep -qx '\.gnu_debuglink' <<<"$shipped" || fail "$program names no symbols file"
# The section's bytes: the file's name up to its NUL, then a checksum.
link=$("$objdump" -s -j .gnu_debuglink "$program" | awk 'NR > 4 { printf "%s%s%s%s", $2, $3, $4, $5 }' |
    python3 -c 'import sys; print(bytes.fromhex(sys.stdin.read()).split(b"\0")[0].decode())')
[[ $link == "$(basename -- "$symbols")" ]] || fail "$program names '$link', not $(basename -- "$symbols")"
sections "$symbols" | grep -qx '\.debug_info' || fail "$symbols holds no .debug_info"
echo "stripped: $(stat -c %s "$program") bytes, its symbols in $(basename -- "$symbols")"
