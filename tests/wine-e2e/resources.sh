#!/usr/bin/env bash
# The program file's resources, read by Windows' own functions: the version
# resource carries the project's version, the icon group holds every size the
# icon is drawn at, and the manifest asks for common controls 6 and for
# per-monitor DPI awareness.
# Usage: resources.sh EDITOR PROBE SOURCE_DIR VERSION "ICON_SIZES"
set -euo pipefail
editor=$1 probe=$2 version=$4 sizes=$5
source "$(dirname "$0")/session.sh"
# Where the Wine user can read it.
cp "$editor" "$work/tank-map-editor.exe"
chmod 0644 "$work/tank-map-editor.exe"
found=$(probe resources "$work/tank-map-editor.exe") || fail "the program file has no version resource"
expected=$(printf 'resources\t%s\tTank Map Editor\t%s \tcommon-controls-6=1 per-monitor-dpi=1' \
    "$version" "$sizes")
[[ $found == "$expected" ]] || fail "resources: $found"$'\n'"expected:   $expected"
echo "resources: version $version, icon at $sizes, manifest as needed"
