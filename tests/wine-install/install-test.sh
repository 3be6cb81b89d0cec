#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine, as the Wine user
# (nobody when run by root):
# - the installer, silent (/S): the files in Program Files, the Start-menu
#   shortcut (target, working folder = Documents, icon), the entry in the
#   list of programs; the program started from the shortcut saves Map.btl
#   into Documents; the silent uninstaller leaves nothing but Map.btl files;
# - the portable zip: its entries and line ends; unpacked into a folder with
#   a space and Cyrillic in its name and started from another folder, the
#   program saves Map.btl into the folder it was started from.
#
#   install-test.sh INSTALLER.exe PORTABLE.zip PROBE.exe PROGRAM.exe LICENSE.txt VERSION
#
# PROGRAM.exe and LICENSE.txt are the build's own, to compare with what the
# packages install. The test makes a Wine session of its own, with the
# session's own X server (Xvfb, no window manager): a fresh prefix shows
# everything the installer leaves behind.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_tools=$here/../wine
source "$wine_tools/common.sh"
# The portable folder's name is Cyrillic: Wine turns Unix paths into Windows
# ones through the locale, and under the POSIX one the shell cannot start a
# program there (error 123). A UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
# The programs' windows go to the session's X server.
unset DISPLAY

installer=$1 portable=$2 probe_program=$3 program=$4 licence=$5 version=$6

# Wine's menu builder would copy each shortcut into the Linux desktop's menu,
# a Wine addition that Windows does not have.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
state=$(mktemp /tmp/tank-install-test.XXXXXX)
cleanup() {
    "$wine_tools/wine-session" stop "$state" >/dev/null 2>&1 || true
}
trap cleanup EXIT
"$wine_tools/wine-session" start "$state"
session=$(session_of_state "$state")
prefix=$session/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

work=$session/runs/install-test
mkdir -p "$work"
cp -- "$installer" "$work/setup.exe"
cp -- "$probe_program" "$work/install-probe.exe"
chown -R "$wine_user:$wine_group" "$work"
cd "$work"

in_wine() { run_as_wine_user "$session" wine "$@" </dev/null; }
probe() { in_wine "$work/install-probe.exe" "$@" | tr -d '\r'; }
value_of() { sed -n "s/^$1=//p" <<<"$2"; }
# A path on C: as the Linux side sees it, with Wine's links followed.
unix_path() {
    local path=${1#[Cc]:\\}
    realpath -m "$prefix/drive_c/${path//\\//}"
}
# Every file, folder and link under the prefix's C: and the Wine user's home
# (where Wine 8 points Documents), relative to the session.
snapshot() { (cd "$session" && find prefix/drive_c home | LC_ALL=C sort); }

folders=$(probe folders)
documents=$(value_of Documents "$folders")
programs=$(value_of Programs "$folders")
program_files=$(value_of ProgramFiles "$folders")
install_dir="$program_files\\Tank Map Editor"
shortcut="$programs\\Tank Map Editor.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tank Map Editor'
unix_documents=$(unix_path "$documents")
unix_install_dir=$(unix_path "$install_dir")
echo "Documents: $documents -> $unix_documents"
before=$(snapshot)

# The silent install, waited for with everything it starts.
result=$(probe run-all "$work/setup.exe" /S) || fail "the installer failed: $result"
ok "silent install (/S) ended with exit code 0"

# Exactly these files, the program and the licence as built.
files=$(cd "$unix_install_dir" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[[ $files == "./LICENSE.txt ./Uninstall.exe ./tank-map-editor.exe " ]] ||
    fail "the install folder holds: $files"
cmp -s "$unix_install_dir/tank-map-editor.exe" "$program" || fail "the installed program differs"
cmp -s "$unix_install_dir/LICENSE.txt" "$licence" || fail "the installed licence differs"
ok "$install_dir holds tank-map-editor.exe, LICENSE.txt, Uninstall.exe"

# The shortcut, read through the shell's own IShellLinkW.
link=$(probe shortcut "$shortcut") || fail "no shortcut $shortcut"
[[ $(value_of target "$link") == "$install_dir\\tank-map-editor.exe" ]] ||
    fail "the shortcut's target: $(value_of target "$link")"
[[ $(value_of working-folder "$link") == "$documents" ]] ||
    fail "the shortcut starts in $(value_of working-folder "$link"), not in $documents"
[[ $(value_of icon "$link") == "$install_dir\\tank-map-editor.exe,0" ]] ||
    fail "the shortcut's icon: $(value_of icon "$link")"
[[ $(value_of icon-loads "$link") == yes ]] || fail "the shortcut's icon cannot be loaded"
ok "shortcut $shortcut: target the program, starts in $documents, the program's icon 0"

# The entry in the list of programs, in the 64-bit registry view.
entry=$(in_wine reg query "$uninstall_key" /reg:64 | tr -d '\r') ||
    fail "no uninstall entry $uninstall_key"
registry_value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$entry"; }
[[ $(registry_value DisplayName) == "Tank Map Editor" ]] || fail "DisplayName: $entry"
[[ $(registry_value DisplayVersion) == "$version" ]] || fail "DisplayVersion is not $version: $entry"
[[ -n $(registry_value Publisher) ]] || fail "no Publisher: $entry"
[[ $(registry_value UninstallString) == "\"$install_dir\\Uninstall.exe\"" ]] ||
    fail "UninstallString: $entry"
[[ $(registry_value DisplayIcon) == "$install_dir\\tank-map-editor.exe,0" ]] ||
    fail "DisplayIcon: $entry"
ok "uninstall entry: Tank Map Editor $version by $(registry_value Publisher)"

# Started from the shortcut, the program saves into Documents.
result=$(probe open-and-save "$shortcut") || fail "started from the shortcut: $result"
[[ -s $unix_documents/Map.btl ]] || fail "no Map.btl in $documents"
[[ ! -e $unix_install_dir/Map.btl ]] || fail "Map.btl was saved into $install_dir"
ok "started from the shortcut, the program saved Map.btl into $documents"

# A Map.btl in the install folder, as a program started there saves it,
# must outlive the uninstaller as well.
cp -- "$unix_documents/Map.btl" "$work/documents-map"
printf '5\r\n' >"$unix_install_dir/Map.btl"
chown "$wine_user:$wine_group" "$unix_install_dir/Map.btl"

# The silent uninstall. The uninstaller copies itself into the user's Temp
# folder and ends; run-all waits for the copy as well.
result=$(probe run-all "$install_dir\\Uninstall.exe" /S) || fail "the uninstaller failed: $result"
if in_wine reg query "$uninstall_key" /reg:64 >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
cmp -s "$unix_documents/Map.btl" "$work/documents-map" || fail "Map.btl in Documents changed"
[[ $(cat "$unix_install_dir/Map.btl") == $'5\r' ]] || fail "Map.btl in $install_dir was removed"
# Whatever is new besides the two maps and the folder that holds one: the
# uninstaller's copy of itself, which it leaves for the next restart to remove
# (PendingFileRenameOperations), as on Windows.
# Documents is wherever this Wine puts it: Wine 8 links it to the home
# folder, Wine 10 keeps a folder of its own in the prefix.
relative_install_dir=${unix_install_dir#"$session/"}
relative_documents=${unix_documents#"$session/"}
left=$(comm -13 <(echo "$before") <(snapshot) |
    grep -v -x -F -e "$relative_install_dir" -e "$relative_install_dir/Map.btl" \
        -e "$relative_documents/Map.btl" || true)
others=$(grep -v -E '/Temp/~nsu[^/]*\.tmp(/[^/]*)?$' <<<"$left" || true)
[[ -z $others ]] || fail "the uninstaller left behind:"$'\n'"$others"
ok "silent uninstall (/S) left only the two Map.btl files, the install folder that holds one," \
    "and its own copy in Temp, which the next restart removes:" $left
rm -rf -- "$unix_install_dir"

# The portable zip: its entries in order, Windows line ends in its texts.
names=$(unzip -Z1 "$portable" | tr '\n' ' ')
[[ $names == "tank-map-editor.exe LICENSE.txt README.txt " ]] || fail "the zip holds: $names"
portable_dir="$session/home/Мои карты/Tank Map Editor"
mkdir -p "$portable_dir" "$session/home/maps"
unzip -q "$portable" -d "$portable_dir"
for text in README.txt LICENSE.txt; do
    [[ $(tail -c 2 "$portable_dir/$text" | od -An -c | tr -d ' ') == '\r\n' ]] ||
        fail "$text does not end in CRLF"
    ! grep -q $'[^\r]$' "$portable_dir/$text" || fail "$text has a line without CRLF"
done
cmp -s "$portable_dir/tank-map-editor.exe" "$program" || fail "the zip's program differs"
chown -R "$wine_user:$wine_group" "$session/home"
ok "zip: tank-map-editor.exe, LICENSE.txt, README.txt, the texts in CRLF"

# Wine's drive Z: is the Linux root.
windows_portable="Z:${portable_dir//\//\\}\\tank-map-editor.exe"
result=$(cd "$session/home/maps" && probe open-and-save "$windows_portable") ||
    fail "the unpacked program: $result"
[[ -s $session/home/maps/Map.btl ]] || fail "no Map.btl in the folder it was started from"
[[ ! -e $portable_dir/Map.btl ]] || fail "Map.btl was saved beside the program"
ok "unpacked into \"$portable_dir\" and started in another folder, it saved Map.btl there"
