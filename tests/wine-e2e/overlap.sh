#!/usr/bin/env bash
# The flag dragged over "Save" and over the label: the form paints the flag
# above both, and through its see-through pixels (its ground, the bottom-left
# pixel's colour) the button's edge and text and the label's text show, as
# the screen showed them before the flag came. Where the count field lies
# over the flag, the field shows, as it is a window above all that is painted.
# Usage: overlap.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 pictures=$3/pictures
source "$(dirname "$0")/session.sh"
start_session

eval "$(xdotool getwindowgeometry --shell "$window")"
at 300 300
screenshot "$work/before.png"
ground=$(convert "$pictures/flag.xpm" -format '%[pixel:p{0,24}]' info:)
convert "$pictures/flag.xpm" -transparent "$ground" "$work/flag-keyed.png"

# Each part of the screen and each blend is written with its three colour
# channels (PNG24:): the ImageMagick 7 of newer systems writes a part that is
# all grey, such as the button's, as a grey PNG and reads it back as grey,
# and then blends the flag onto it in grey and compares a coloured picture
# with it in grey.
region() { # PNG LEFT TOP WIDTH HEIGHT OUT: that part of the client area
    convert "$1" -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "PNG24:$6"
}
# The flag at client (LEFT, TOP) must show as it lies over what was there
# before, in its top HEIGHT rows; the rows below lie under the field.
shows_flag_over() { # LEFT TOP HEIGHT WHAT
    region "$work/before.png" "$1" "$2" 25 25 "$work/beneath.png"
    convert "$work/beneath.png" "$work/flag-keyed.png" -composite -crop "25x$3+0+0" +repage \
        "PNG24:$work/expected.png"
    # Over bare button face the flag would look otherwise: the place holds
    # something that the see-through pixels must show.
    convert -size 25x25 "xc:$(convert "$work/before.png" -format "%[pixel:p{$((X + 503)),$((Y + 5))}]" info:)" \
        "$work/flag-keyed.png" -composite -crop "25x$3+0+0" +repage "PNG24:$work/on-face.png"
    [[ $(compare -metric AE "$work/expected.png" "$work/on-face.png" null: 2>&1) != 0 ]] ||
        fail "nothing of $4 lies beneath the flag's see-through pixels: the check would prove nothing"
    screenshot "$work/after.png"
    region "$work/after.png" "$1" "$2" 25 "$3" "$work/shown.png"
    local differ
    differ=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1) || true
    [[ $differ == 0 ]] ||
        fail "the flag over $4 shows $differ pixels otherwise than the flag over what was there"
}

# The flag (504, 256) grabbed at (514, 266) and dropped with the pointer at
# (530, 480): it snaps to (525, 475), over the button's right half.
press 514 266; at 530 480; release
shows_flag_over 525 475 25 "the button"
# From there to (530, 355): it snaps to (525, 350), over the label's end;
# from row 360 down the field lies over it.
press 530 480; at 530 355; release
shows_flag_over 525 350 10 "the label"
echo "overlap: the button and the label show through the flag's see-through pixels"
