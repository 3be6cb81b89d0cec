#!/usr/bin/env bash
# The Debian package end to end, as a person would meet it: build the .deb,
# hold it to Debian's standards with lintian, install it with apt, start the
# installed program from an empty folder under its own X server, press
# "Save", find Map.btl, and remove the package again.
# Usage: package-test.sh BUILD_DIR APP_ID ICON_NAME SIZE...
# Exits 77 (skipped) after lintian when not root, since only root may install
# packages.
set -euo pipefail
build=$(cd "$1" && pwd) app_id=$2 icon_name=$3
shift 3
sizes=("$@")
package=tank-map-editor
program=/usr/bin/tank-map-editor

say() { echo "package-test: $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps test)"
    done
}
need cpack dpkg-deb dpkg-shlibdeps lintian setpriv

work=$(mktemp -d)
chmod 755 "$work" # apt reads the .deb as its own unprivileged user
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300 "$@"
}

editor_pid='' xvfb_pid='' installed_ours=0 previous_deb='' previous_auto=0
packages_before=''
cleanup() {
    local status=$?
    set +e
    [[ -n $editor_pid ]] && kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if ((installed_ours)); then
        say "removing $package"
        apt_get remove -y "$package" >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; status=1; }
        # Take away only what installing it brought in and nothing else needs.
        if [[ -n $packages_before ]]; then
            local brought
            brought=$(comm -13 <(echo "$packages_before") \
                <(apt_get -s autoremove 2>/dev/null | awk '/^Remv /{print $2}' | sort))
            if [[ -n $brought ]]; then
                say "removing what it brought in: $(echo $brought)"
                # shellcheck disable=SC2086
                apt_get remove -y $brought >>"$work/remove.log" 2>&1 || status=1
            fi
        fi
    fi
    if [[ -n $previous_deb ]]; then
        say "putting back the $package that was installed before"
        dpkg -i "$previous_deb" >"$work/restore.log" 2>&1 || { cat "$work/restore.log"; status=1; }
        ((previous_auto)) && apt-mark auto "$package" >/dev/null
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# 1. Build the package.
say "building the package"
(cd "$build" && cpack --config CPackConfig.cmake -B "$work/cpack") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/cpack/"$package"_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no $package .deb"
deb=${debs[0]}
chmod 755 "$work/cpack"
chmod 644 "$deb"
say "$(basename "$deb"): $(stat -c %s "$deb") bytes"
depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for needed in libqt6core6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
    grep -qxF "$needed" <<<"$depended" || fail "the package does not depend on $needed"
done

# 2. Lintian, with every tag shown down to the pedantic and experimental
# ones. Any tag at all fails: the package has none, so a new one is a fault
# to mend, not noise. Lintian unpacks what it checks and warns against doing
# that as root, so as root it runs as nobody.
as_nobody=()
[[ $(id -u) -ne 0 ]] || as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent)
lint_status=0
"${as_nobody[@]}" lintian --no-cfg --display-info --display-experimental --pedantic \
    --fail-on error,warning,info,pedantic,experimental "$deb" >"$work/lintian.log" 2>&1 ||
    lint_status=$?
if [[ $lint_status -ne 0 || -s $work/lintian.log ]]; then
    cat "$work/lintian.log"
    fail "lintian found fault with the package (exit $lint_status)"
fi
say "lintian -I -E --pedantic: no tags"

if [[ $(id -u) -ne 0 ]]; then
    say "SKIP: installing a Debian package needs root (CI runs as root)"
    exit 77
fi
need apt-get dpkg Xvfb xdotool flock

# Two runs at once would install and remove the same package under each other.
lock_dir=/run/lock
[[ -d $lock_dir ]] || lock_dir=/tmp
exec 9>"$lock_dir/tank-map-editor-package-test.lock"
flock -w 600 9 || fail "another package test held the lock for 10 minutes"

# A package installed before the test is set aside as a .deb rebuilt from
# what dpkg installed, and put back at the end.
if [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null) == ii* ]]; then
    say "$package $(dpkg-query -W -f='${Version}' "$package") is installed: setting it aside"
    root=$work/previous
    mkdir -p "$root/DEBIAN"
    dpkg-query -s "$package" | grep -v '^Status:' >"$root/DEBIAN/control"
    for script in preinst postinst prerm postrm; do
        [[ -f /var/lib/dpkg/info/$package.$script ]] &&
            cp -a "/var/lib/dpkg/info/$package.$script" "$root/DEBIAN/"
    done
    while IFS= read -r path; do
        if [[ -f $path || -L $path ]]; then
            mkdir -p "$root${path%/*}"
            cp -a "$path" "$root$path"
        fi
    done < <(dpkg-query -L "$package")
    dpkg-deb --root-owner-group -b "$root" "$work/previous.deb" >/dev/null
    [[ -n $(apt-mark showauto "$package") ]] && previous_auto=1
    previous_deb=$work/previous.deb
    dpkg -r "$package" >/dev/null
fi

# 3. Install it with apt, as a person would.
packages_before=$(apt_get -s autoremove 2>/dev/null | awk '/^Remv /{print $2}' | sort)
installed_ours=1
apt_get install -y --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install failed"; }
[[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$package") == ii* ]] || fail "$package is not installed"
files=$(dpkg-query -L "$package")
expected_files=("$program" "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml")
for size in "${sizes[@]}"; do
    expected_files+=("/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png")
done
for path in "${expected_files[@]}"; do
    grep -qxF "$path" <<<"$files" || fail "the package does not install $path"
    [[ -f $path ]] || fail "$path is missing after the install"
done
say "installed: $program and its desktop entry, metainfo and ${#sizes[@]} icons"

# 4. Run the installed program under its own X server, from an empty folder.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 200; i++)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    sleep 0.05
done
[[ -s $work/display ]] || fail "Xvfb gave no display number within 10 s"
export DISPLAY=:$(head -n1 "$work/display")
mkdir -m 700 "$work/runtime" "$work/run"
cd "$work/run"
env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/editor.log" 2>&1 &
editor_pid=$!

window=''
for ((i = 0; i < 300; i++)); do
    window=$(xdotool search --onlyvisible --name '^Editor$' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    if ! kill -0 "$editor_pid" 2>/dev/null; then
        wait "$editor_pid" && code=0 || code=$?
        editor_pid=''
        cat "$work/editor.log"
        fail "the installed editor exited (code $code) without showing a window titled Editor"
    fi
    sleep 0.1
done
[[ -n $window ]] || { cat "$work/editor.log"; fail "no window titled Editor within 30 s"; }
say "window $window is up on $DISPLAY"

# 5. Press "Save" (the button's middle, in the window's own coordinates).
xdotool mousemove --window "$window" 544 484 click 1

# 6. Map.btl appears in the folder the editor was started from. The save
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

# 7. Remove the package (in cleanup, which also runs when a step fails).
kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null || true
editor_pid=''
cd /
say "PASS"
