#!/usr/bin/env bash
# Installs the build into a scratch root, then checks that the freedesktop
# layout and the copyright, changelog and manual page are complete, and that
# both validators have nothing at all to say.
# Usage: check-install.sh BUILD_DIR APP_ID ICON_NAME SIZE...
set -euo pipefail
build=$1 app_id=$2 icon_name=$3
shift 3
sizes=("$@")

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps test)"; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.log" 2>&1 ||
    { cat "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

usr=$root/usr
[[ -x $usr/bin/tank-map-editor ]] || fail "no executable at usr/bin/tank-map-editor"
for doc in doc/tank-map-editor/copyright doc/tank-map-editor/changelog.gz man/man1/tank-map-editor.1.gz; do
    if [[ ! -f $usr/share/$doc ]]; then
        fail "no usr/share/$doc"
    elif [[ $doc == *.gz ]] && ! gzip -t "$usr/share/$doc" 2>/dev/null; then
        fail "usr/share/$doc is not a whole gzip file"
    fi
done
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
[[ -f $desktop ]] || fail "no $desktop"
[[ -f $metainfo ]] || fail "no $metainfo"
for size in "${sizes[@]}"; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png
    if [[ ! -f $png ]]; then
        fail "no icon at ${size}x${size}"
        continue
    fi
    # The PNG header holds width and height as big-endian words at 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [[ $width == "$size" && $height == "$size" ]] ||
        fail "icon ${size}x${size} is ${width}x${height}"
done

# Hints and pedantic notes count too: a clean entry prints nothing.
if [[ -f $desktop ]]; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: exit $?"
    [[ -z $out ]] || fail "desktop-file-validate: $out"
    grep -qx 'Exec=tank-map-editor' "$desktop" || fail "Exec is not tank-map-editor"
    grep -qx "Icon=$icon_name" "$desktop" || fail "Icon is not $icon_name"
fi
# The validator's messages, one a line ("I: ID:LINE: TAG DETAIL"), less the one
# that is no fault: AppStream before 1.0 does not know the <developer> element
# that 1.0 asks for in place of <developer_name>.
appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
appstream_faults() { # VALIDATOR_OUTPUT
    local faults
    faults=$(grep -E '^[EWIP]: ' <<<"$1") || return 0
    [[ ${appstream_version%%.*} -ge 1 ]] ||
        faults=$(grep -Ev '^I: [^ ]+: unknown-tag developer$' <<<"$faults") || return 0
    echo "$faults"
}
if [[ -f $metainfo ]]; then
    out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) ||
        fail "appstreamcli $appstream_version validate: exit $?: $out"
    faults=$(appstream_faults "$out")
    [[ -z $faults && $out == *"Validation was successful"* ]] ||
        fail "appstreamcli $appstream_version validate: $out"
    # The whole tree: the launchable names an installed .desktop file.
    out=$(appstreamcli validate-tree --no-net --pedantic --no-color "$root" 2>&1) ||
        fail "appstreamcli $appstream_version validate-tree: exit $?: $out"
    faults=$(appstream_faults "$out")
    [[ -z $faults && $out == *"Validation was successful"* ]] ||
        fail "appstreamcli $appstream_version validate-tree: $out"
fi

if ((failures)); then
    echo "$failures problem(s) in the installed layout"
    exit 1
fi
echo "installed layout complete; desktop-file-validate and appstreamcli validate are clean"
