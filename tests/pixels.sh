# Judging the editor's pixels on a screenshot, for the end-to-end tests on
# every platform; sourced, not run, by each platform's session file.

# LEFT TOP IMAGE: whether the 25 x 25 pixels at client (LEFT, TOP) of the
# window's last screenshot ($work/screen.png, the window's client area at $X,
# $Y as xdotool's getwindowgeometry tells) are IMAGE's. The cell keeps its
# three colour channels (PNG24:): ImageMagick 7 reads an all-grey cell
# written as plain PNG back as grey and compares in grey, blind to a coloured
# picture that should be there.
looks_like() {
    convert "$work/screen.png" -crop "25x25+$((X + $1))+$((Y + $2))" +repage "PNG24:$work/cell.png"
    [[ $(compare -metric AE "$work/cell.png" "$3" null: 2>&1) == 0 ]]
}

# IMAGE: its colours as ImageMagick writes them, one a line.
palette_colours() {
    convert "$1" -unique-colors txt:- | awk 'NR > 1 { print $3 }' | sort -u
}
