#!/usr/bin/env bash
# "Танков:" must read on a Windows of any language. The label is drawn under
# an English locale (Windows-1252) and a Russian one (Windows-1251); both
# must show the same pixels, and those must be text, not the solid bars a
# font without Cyrillic draws (the old bitmap MS Sans Serif under a Western
# code page did).
# Usage: label-font.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2
source "$(dirname "$0")/session.sh"
start_xvfb
unset LANG LANGUAGE LC_ALL

label_under() { # LOCALE CODE_PAGE
    LC_ALL=$1
    export LC_ALL
    new_folder "$work/$1"
    start_editor "$work/$1"
    local locale
    locale=$(probe locale)
    [[ $locale == locale$'\t'$2$'\t'* ]] || fail "under LC_ALL=$1 Wine runs with: $locale"
    # The label has no window whose text could be read: a screen reader's
    # view gives its text and its place.
    probe msaa >"$work/msaa" || fail "the probe found no Editor window through MSAA under $1"
    local name x y w h
    read -r name x y w h < <(awk -F'\t' '$1 == "child" && $4 == "STATICTEXT" { print $3, $8 }' \
        "$work/msaa")
    [[ $name == Танков: ]] || fail "the label's text is not Танков: under $1: $(cat "$work/msaa")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    screenshot "$work/screen.png"
    convert "$work/screen.png" -crop "${w}x$h+$((X + x))+$((Y + y))" +repage "$work/label-$1.png"
    stop_editor
}
# glibc needs no ru_RU locale for this: Wine takes the code page from LC_ALL.
label_under C 1252
label_under ru_RU.UTF-8 1251

[[ $(compare -metric AE "$work/label-C.png" "$work/label-ru_RU.UTF-8.png" null: 2>&1) == 0 ]] ||
    fail "the label looks different under the English and the Russian locale"
ink=$(convert "$work/label-C.png" -colorspace gray -threshold 50% -format '%[fx:1-mean]' info:)
awk -v ink="$ink" 'BEGIN { exit !(ink > 0.05 && ink < 0.35) }' ||
    fail "the label is $ink ink: bars or nothing, not text"
echo "label font: Танков: reads alike under Windows-1252 and Windows-1251 ($ink ink)"
