# Shared by wine-session, run-under-wine and the other scripts that run Wine;
# sourced, not run.
#
# Root passes every permission check that Windows programs make through Wine,
# so a test run by root would prove nothing about access. Wine then runs as
# the tests' ordinary user (as-user.sh), in a prefix of its own.

source "$(dirname -- "${BASH_SOURCE[0]}")/../as-user.sh"
wine_user=$user_name
wine_group=$user_group

# The one Wine environment: sets wine_environment to the variables that Wine
# runs with for USER in FOLDER (its home FOLDER/home, its prefix
# FOLDER/prefix), for env -i: only what Wine needs, and the display (the
# session's if the caller has none), locale and time zone the caller chose
# (for GUI tests under Xvfb and locale tests).
set_wine_environment() { # FOLDER USER
    local folder=$1
    wine_environment=(
        PATH=/usr/local/bin:/usr/bin:/bin
        HOME="$folder/home"
        USER="$2"
        # No TMPDIR: Debian's Wine 10 aborts on any (see remove_wine_server_dir).
        WINEPREFIX="$folder/prefix"
        WINEDEBUG="${WINEDEBUG:--all}"
        # No Mono or Gecko: their installers would ask with a dialog.
        WINEDLLOVERRIDES="mscoree=;mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
    )
    local name
    for name in DISPLAY XAUTHORITY LANG LC_ALL LANGUAGE TZ; do
        [[ -n ${!name:-} ]] && wine_environment+=("$name=${!name}")
    done
    # Without a display of the caller's, the session's own X server.
    if [[ -z ${DISPLAY:-} && -s $folder/display ]]; then
        wine_environment+=("DISPLAY=$(cat "$folder/display")")
    fi
}

# Sets wine_user_command to what runs a command as the Wine user in session
# folder $1, in that environment. Every part execs the next, so the command's
# process id is the program's own.
set_wine_user_command() { # SESSION
    set_wine_environment "$1" "$wine_user"
    wine_user_command=("${as_user[@]}" env -i "${wine_environment[@]}")
}

run_as_wine_user() {
    set_wine_user_command "$1"
    shift
    "${wine_user_command[@]}" "$@"
}

# Wine's server keeps its socket and lock in a folder named after the
# prefix's device and inode, server-DEV-INODE in hexadecimal, and leaves it
# behind when it ends. Where that folder lies depends on the build: upstream
# Wine's is in /tmp/.wine-UID; Debian's is in /run/user/UID/wine where that
# exists, else in a folder /tmp/wine-XXXXXX of the prefix's alone, whose name
# it records in the prefix's file "wineserver". (Debian's Wine would make that
# one under TMPDIR instead, but from 8.20 on it frees TMPDIR's value in the
# environment and aborts, so nothing here passes Wine a TMPDIR.) This removes
# prefix $1's folder, once its server has ended, wherever the build put it,
# and the folder above it too when it is the prefix's own or left empty.
remove_wine_server_dir() { # PREFIX
    local prefix=$1 uid dev ino name own base
    [[ -d $prefix ]] || return 0
    read -r uid dev ino < <(stat -c '%u %d %i' -- "$prefix")
    name=$(printf 'server-%x-%x' "$dev" "$ino")
    if [[ -f $prefix/wineserver ]]; then
        own=$(<"$prefix/wineserver")
        # Only a name as Wine's mkdtemp made it, of a folder the prefix's owner owns.
        if [[ $own =~ ^wine-[A-Za-z0-9]{6}$ && -d /tmp/$own && ! -L /tmp/$own &&
            $(stat -c %u -- "/tmp/$own") == "$uid" ]]; then
            rm -rf -- "/tmp/$own"
        fi
    fi
    for base in "/tmp/.wine-$uid" "/run/user/$uid/wine"; do
        [[ -d $base/$name && ! -L $base ]] || continue
        rm -rf -- "${base:?}/$name"
        rmdir -- "$base" 2>/dev/null || true
    done
}

session_of_state() {
    [[ -f $1 ]] && cat "$1"
}
