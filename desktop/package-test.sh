#!/usr/bin/env bash
# The Debian package end to end, as a person would meet it: build the .deb,
# hold it to Debian's standards with lintian, check that every file showing
# the version or the licence agrees with the build, install it with dpkg,
# start the installed program from an empty folder under its own X server,
# press "Save", find Map.btl, and remove the package again.
# The package goes into a throwaway root in the test's own folder, never into
# the machine's: dpkg checks its dependencies against a copy of the machine's
# package list, and the program runs from the throwaway root on the machine's
# libraries. dpkg runs as an unprivileged user (nobody, when the test runs as
# root), so it cannot change the machine even by mistake, and a
# tank-map-editor that the user has installed stays as it is.
# Usage: package-test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID ICON_NAME SIZE...
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) version=$3 app_id=$4 icon_name=$5
shift 5
sizes=("$@")
package=tank-map-editor
program=/usr/bin/$package

say() { echo "package-test: $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps test)"
    done
}
need cpack dpkg dpkg-deb dpkg-shlibdeps lintian setpriv Xvfb xset xdotool

# Everything the test makes lies in $work, which an unprivileged user may
# enter: lintian and the editor run as one when the test runs as root, and
# the build folder (under /root, say) may be closed to them.
work=$(mktemp -d)
chmod 755 "$work"
tests=$source/tests
source "$tests/as-user.sh"
source "$tests/x-server.sh"
source "$tests/x-window.sh"
source "$tests/form-points.sh"
# Nothing of the user's home: root's may be closed to them.
[[ ${#as_user[@]} -eq 0 ]] || as_user+=(env HOME=/nonexistent)

editor_pid='' xvfb_pid=''
cleanup() {
    local status=$?
    set +e
    [[ -n $editor_pid ]] && kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null
    x_server_stop "$xvfb_pid"
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# 1. Build the package.
say "building the package"
(cd "$build" && cpack --config CPackConfig.cmake -B "$work/cpack") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/cpack/${package}_${version}_amd64.deb
[[ -f $deb ]] || fail "cpack made no ${deb##*/}: $(ls "$work/cpack")"
chmod 755 "$work/cpack"
chmod 644 "$deb"
say "$(basename "$deb"): $(stat -c %s "$deb") bytes"
depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
# What the program links against is what dpkg-shlibdeps derives from it on
# this release (its names change between releases: libqt6core6 became
# libqt6core6t64), worked out here anew from the packaged program; the
# plugins and the font are what the program loads by itself.
mkdir -p "$work/shlibs/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" \
    >"$work/shlibs/debian/control"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$program" >"$work/shlibs/program"
derived=$(cd "$work/shlibs" && dpkg-shlibdeps -O program 2>"$work/shlibs/log") ||
    fail "dpkg-shlibdeps on the packaged program: $(cat "$work/shlibs/log")"
derived=${derived#shlibs:Depends=}
[[ $derived == *libqt6widgets6* ]] || fail "dpkg-shlibdeps derives no Qt Widgets library: $derived"
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//')
while read -r needed; do
    grep -qxF "$needed" <<<"$depended" || fail "the package does not depend on $needed"
done < <(tr ',' '\n' <<<"$derived, qt6-qpa-plugins, fonts-dejavu-core" | sed 's/^ *//')
say "it depends on all that dpkg-shlibdeps derives: $derived"

# 2. Lintian, with every tag shown down to the pedantic and experimental
# ones. Any tag at all fails: the package has none, so a new one is a fault
# to mend, not noise. Lintian unpacks what it checks and warns against doing
# that as root, so as root it runs as nobody, from a folder nobody may enter.
lint_status=0
(cd "$work" && "${as_user[@]}" lintian --no-cfg --display-info --display-experimental --pedantic \
    --fail-on error,warning,info,pedantic,experimental "$deb") >"$work/lintian.log" 2>&1 ||
    lint_status=$?
if [[ $lint_status -ne 0 || -s $work/lintian.log ]]; then
    cat "$work/lintian.log"
    fail "lintian found fault with the package (exit $lint_status)"
fi
say "lintian -I -E --pedantic: no tags"

# 3. Install it into the throwaway root. dpkg weighs the dependencies against
# the machine's own package list, copied, and keeps its log beside the root.
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$work/dpkg"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
hand_to_user "$root" "$work/dpkg"
dpkg_here() {
    (cd "$work" && "${as_user[@]}" env PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME="$work/dpkg" dpkg --force-not-root --root="$root" --log="$work/dpkg/log" "$@")
}
dpkg_here -i "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "dpkg -i into the throwaway root failed"; }
[[ $(dpkg_here -s "$package" | sed -n 's/^Status: //p') == "install ok installed" ]] ||
    fail "$package is not installed in the throwaway root"
files=$(dpkg_here -L "$package")
expected_files=("$program" "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml" /usr/share/doc/$package/copyright
    /usr/share/doc/$package/changelog.gz /usr/share/man/man1/$package.1.gz)
for size in "${sizes[@]}"; do
    expected_files+=("/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png")
done
for path in "${expected_files[@]}"; do
    grep -qxF "$path" <<<"$files" || fail "the package does not install $path"
    [[ -f $root$path ]] || fail "$path is missing after the install"
done
say "installed: $program, its desktop entry, metainfo, documents and ${#sizes[@]} icons"

# 4. One version everywhere: the version project() sets, as the package, the
# AppStream release, the manual page, the changelog and the header for the
# other platforms' resources each show it.
shown_versions=(
    "package file name|${deb##*/}|${package}_${version}_amd64.deb"
    "control Version|$(dpkg-deb -f "$deb" Version)|$version"
    "metainfo's latest release|$(grep -m1 -o '<release version="[^"]*"' \
        "$root/usr/share/metainfo/$app_id.metainfo.xml")|<release version=\"$version\""
    "manual page header|$(zcat "$root/usr/share/man/man1/$package.1.gz" | grep -m1 '^\.TH' |
        cut -d'"' -f2)|$package $version"
    "changelog's latest entry|$(zcat "$root/usr/share/doc/$package/changelog.gz" | head -n1 |
        cut -d' ' -f1,2)|$package ($version)"
    "TankVersion.h|$(sed -n 's/^#define TANK_VERSION_STRING //p' "$build/generated/TankVersion.h")|\"$version\""
)
for entry in "${shown_versions[@]}"; do
    IFS='|' read -r what shown expected <<<"$entry"
    [[ $shown == "$expected" ]] || fail "the $what shows '$shown', not '$expected'"
done
say "version $version in all ${#shown_versions[@]} places"

# The licence: MIT, called Expat in Debian's copyright file, with the terms
# word for word as LICENSE has them.
copyright=$root/usr/share/doc/$package/copyright
grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not name Expat"
terms=$(sed -n '/^License: Expat$/,$p' "$copyright" | sed -n '/^ /p' | sed 's/^ //; s/^\.$//')
[[ $terms == "$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE")" ]] ||
    fail "the copyright file's Expat terms differ from LICENSE's"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's project_license is not MIT"
! grep -rl 'LicenseRef' "$root/usr" >/dev/null || fail "a file still names a LicenseRef licence"
say "licence: Expat in copyright, MIT in the metainfo, terms as in LICENSE"

# 5. Run the installed program under its own X server, from an empty folder.
x_server_start "$work" 1024x768x24 || fail "no X server for the installed program"
xvfb_pid=$x_server_pid
export DISPLAY=$x_server_display
mkdir -m 700 "$work/runtime" "$work/run"
hand_to_user "$work/runtime" "$work/run"
cd "$work/run"
"${as_user[@]}" env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "$root$program" \
    >"$work/editor.log" 2>&1 &
editor_pid=$!

if ! window=$(wait_for_window Editor "$editor_pid"); then
    code=running
    if ! kill -0 "$editor_pid" 2>/dev/null; then
        wait "$editor_pid" && code=0 || code=$?
        editor_pid=''
    fi
    cat "$work/editor.log"
    fail "the installed editor showed no window titled Editor (exit code: $code)"
fi
say "window $window is up on $DISPLAY"

# 6. Press "Save" (the button's middle, in the window's own coordinates).
xdotool mousemove --window "$window" "${save_button[@]}" click 1

# 7. Map.btl appears in the folder the editor was started from. The save
# renames a finished file into place, so once it is there it is whole.
for ((i = 0; i < 100; i++)); do
    [[ -e Map.btl ]] && break
    sleep 0.1
done
[[ -e Map.btl ]] || { cat "$work/editor.log"; fail "no Map.btl in the start folder 10 s after the click"; }
printf '20\r\n20\r\n11\r\n' >"$work/expected.btl"
if ! cmp -s Map.btl "$work/expected.btl"; then
    od -c Map.btl | head
    fail "Map.btl is not the fresh map's 20, 20, 11 with CR LF line ends"
fi
left=$(ls -A)
[[ $left == Map.btl ]] || fail "the save left more than Map.btl behind: $(echo $left)"
say "Map.btl saved: $(od -An -c Map.btl | tr -s ' ')"

# 8. Remove the package: nothing of it stays in the root but dpkg's records.
kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null || true
editor_pid=''
cd /
dpkg_here --purge "$package" >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; fail "dpkg --purge in the throwaway root failed"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
[[ -z $left ]] || fail "removing the package left behind: $(echo $left)"
[[ -z $(dpkg_here -l "$package" 2>/dev/null | grep '^[a-z][a-z] ') ]] ||
    fail "dpkg still lists $package after the purge"
say "removed: nothing of it left in the throwaway root"
say "PASS"
