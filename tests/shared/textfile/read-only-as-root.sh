#!/usr/bin/env bash
# Runs tst_textfile's read-only case under Wine run by root, in a Wine prefix
# of its own that is removed afterwards (about 30 s to make). Root passes every
# permission check, so Wine opens a read-only file for writing and moves a new
# file over it: only the save's own check of the attribute can refuse.
#   read-only-as-root.sh PROGRAM.exe
set -euo pipefail
program=$1
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: the case needs Wine run by root"
    exit 77
fi
source "$(dirname -- "${BASH_SOURCE[0]}")/../../wine/common.sh"
folder=$(mktemp -d /tmp/tank-wine-root.XXXXXX)
# The tests' one Wine environment, but for root.
set_wine_environment "$folder" root
as_root_in_wine() { env -i "${wine_environment[@]}" "$@"; }
cleanup() {
    as_root_in_wine wineserver -k 2>/dev/null || true
    as_root_in_wine wineserver -w 2>/dev/null || true
    remove_wine_server_dir "$folder/prefix"
    rm -rf -- "$folder"
}
trap cleanup EXIT
mkdir "$folder/home" "$folder/work"
cp -- "$program" "$folder/"
cd "$folder/work"
output=$(as_root_in_wine wine "$folder/$(basename -- "$program")" \
    "--test-case=*every permission check*" </dev/null 2>&1) && status=0 || status=$?
echo "$output"
# A filter that matched nothing would pass having run nothing.
if ! grep -Eq 'test cases: +1 \| +1 passed' <<<"$output"; then
    echo "FAIL: the read-only case did not run and pass"
    exit 1
fi
exit "$status"
