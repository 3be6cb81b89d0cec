#!/usr/bin/env bash
# A blind user's session with the real Orca screen reader, speaking through
# speech-dispatcher: the user's hands are xdotool's keys, and what the user
# hears is what Orca's log says it spoke. The user moves through the palette
# and hears each tile's place in it, reads the map and the markers in Orca's
# flat review, paints two cells, puts both markers and saves with Orca's
# flat-review left click, and hears the tank count whole. Map.btl must then
# hold what the same map gets with the pointer in an editor run of its own.
#
# The desktop is chosen by Orca's release, and checked:
# - Orca 45 and later run an element's "click" or "press" action before they
#   try a mouse click, so they get the plain X11 desktop, and the test checks
#   that no mouse event was made;
# - Orca 43's left click makes a real mouse click wherever the pointer moves,
#   and runs the action only where it cannot. Its bench stands for a Wayland
#   session, where no client can move the pointer or press on another's
#   window: a client holds the pointer in a corner (hold-pointer.py), and the
#   test checks that Orca saw the pointer stay. Once the map is saved the
#   pointer is let go, and Orca 43's left click on a cell is shown to paint
#   nothing on such an X11 desktop.
# Usage: orca.sh EDITOR
set -euo pipefail
editor=$1
here=$(dirname "$0")
source "$here/x-session.sh"
source "$here/accessibility-session.sh"

speech_pid='' orca_pid='' holder_pid=''
stop() { # PID: asked to end, killed if it has not within 3 s
    [[ -n $1 ]] || return 0
    kill "$1" 2>/dev/null || return 0
    local i
    for ((i = 0; i < 30; i++)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
end_orca_session() {
    local status=$? left i
    if ((status != 0)) && [[ -s ${log:-} ]]; then
        echo "What Orca said and did last:" >&2
        grep -a -E 'SPEECH OUTPUT|SYNTHESIZER|AXEventSynthesizer' "$log" | tail -n 60 >&2 || true
    fi
    # Orca 43 waits on its speech as it shuts down, so it may need the kill.
    stop "$orca_pid"
    stop "$speech_pid"
    stop "$holder_pid"
    stop_accessibility_session
    # Every process of the session names the scratch folder on its command
    # line, except Orca itself (stopped above) and the registry, which ends
    # with its bus. None may outlive the test, whether it passed or not.
    for ((i = 0; i < 50; i++)); do
        left=$(pgrep -a -f -- "$work" || true)
        [[ -z $left ]] && ! kill -0 "$orca_pid" 2>/dev/null && break
        sleep 0.1
    done
    end_session
    if [[ -n $left ]]; then
        echo "FAIL: processes outlived the session:"$'\n'"$left" >&2
        exit 1
    fi
    exit "$status"
}
trap end_orca_session EXIT

start_xvfb
start_accessibility_session
cp "$editor" "$work/bin/tank-map-editor"

# The same map made with the pointer first, in an editor of its own: the
# brick at (4, 0), the crate at (6, 0), the tank dragged to (2, 0) and the
# flag to (19, 19); the count stays 20.
mkdir -m 700 "$home/pointer"
hand_to_user "$home/pointer"
start_editor "$work/bin/tank-map-editor" "$home/pointer" "$home/runtime" "${as_user[@]}"
click "${brick_button[@]}"
press 112 12; at 113 12; release
click "${crate_button[@]}"
press 162 12; at 163 12; release
press 514 298; at 62 12; release
press 514 266; at 487 487; release
click "${save_button[@]}"
wait_for_file "$home/pointer/Map.btl"
stop_editor

# Orca's home: its customisation (a line-flushed log, child positions
# spoken) and the speech service's settings.
mkdir -p "$home/.local/share/orca" "$home/speechd"
cp "$here/orca-home/orca-customizations.py" "$home/.local/share/orca/"
cp -r "$here/orca-home/speechd.conf" "$here/orca-home/modules" "$home/speechd/"
hand_to_user "$home"
log=$home/orca.log

orca_release=$(orca --version | grep -o '[0-9][0-9]*\.[0-9.]*' | head -n1)
[[ -n $orca_release ]] || fail "orca --version names no release: $(orca --version 2>&1)"
if ((${orca_release%%.*} < 45)); then
    desktop=held-pointer
    "$here/hold-pointer.py" >"$work/holder.out" &
    holder_pid=$!
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/holder.out ]] && break
        sleep 0.05
    done
    [[ $(cat "$work/holder.out") == held ]] || fail "the pointer could not be held"
else
    desktop=x11
fi
echo "orca: Orca $orca_release on the $desktop desktop"
# Where the pointer is, without the window under it, which changes as
# windows come and go.
pointer_at() { xdotool getmouselocation | grep -o 'x:[0-9]* y:[0-9]*'; }
pointer_before=$(pointer_at)

"${as_user[@]}" speech-dispatcher --run-single --timeout 0 --config-dir "$home/speechd" \
    --log-dir "$home" >"$work/speechd.out" 2>&1 &
speech_pid=$!
for ((i = 0; i < 100; i++)); do
    [[ -S $home/runtime/speech-dispatcher/speechd.sock ]] && break
    kill -0 "$speech_pid" 2>/dev/null || fail "speech-dispatcher ended: $(cat "$work/speechd.out")"
    sleep 0.05
done

start_editor "$work/bin/tank-map-editor" "$home/cwd" "$home/runtime" "${as_user[@]}"
"${as_user[@]}" orca >"$work/orca.out" 2>&1 &
orca_pid=$!

said() { grep -a 'SPEECH OUTPUT:' "$log" 2>/dev/null | sed "s/^.*SPEECH OUTPUT: '//; s/' *[[{].*$//; s/'$//" || true; }
# Waits until Orca has said something past utterance AFTER (for 10 s at
# most) and its log has then been still for a moment, as Orca logs steadily
# while it works; $heard holds what it said, one utterance a line.
listen() { # AFTER
    local size previous=-1 quiet=0 i
    for ((i = 0; i < 100; i++)); do
        (($(said | wc -l) > $1)) && break
        sleep 0.1
    done
    for ((i = 0; i < 100 && quiet < 3; i++)); do
        sleep 0.1
        size=$(stat -c %s "$log")
        if ((size == previous)); then quiet=$((quiet + 1)); else quiet=0; fi
        previous=$size
    done
    heard=$(said | tail -n +$(($1 + 1)))
}
# The user presses KEYS, one after another, and listens.
keys() { # KEY...
    local before
    before=$(said | wc -l)
    xdotool key --delay 60 "$@"
    listen "$before"
}
expect() { # WHAT PATTERN: fails unless an utterance in $heard matches PATTERN
    grep -Eq -- "$2" <<<"$heard" || fail "Orca did not say $1 (pattern $2); it said:"$'\n'"$heard"
    echo "orca: heard $1: $(grep -E -- "$2" <<<"$heard" | head -n1)"
}
# Flat review: KEY pressed until Orca says a line matching PATTERN.
review_until() { # PATTERN KEY
    local i
    for ((i = 0; i < 30; i++)); do
        keys "$2"
        grep -Eq -- "$1" <<<"$heard" && return 0
    done
    fail "flat review never reached $1"
}
left_clicks=0
# Flat review's left click on the item under review. Orca says nothing once
# it is done, and a key pressed while it still waits on the registry holds
# both up for seconds, so the user waits until Orca's log shows the command
# handled: the key's handling, which names the command, then its end.
left_click() {
    local before i
    before=$(wc -l <"$log")
    xdotool key KP_Divide
    for ((i = 0; i < 150; i++)); do
        tail -n +$((before + 1)) "$log" |
            awk '/[Ll]eft click/ { named = 1 } named && /TOTAL PROCESSING TIME/ { found = 1 }
                 END { exit !found }' && break
        sleep 0.1
    done
    ((i < 150)) || fail "Orca did not finish its left click within 15 s"
    left_clicks=$((left_clicks + 1))
}

for ((i = 0; i < 200; i++)); do
    [[ -n $(said) ]] && break
    kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended: $(cat "$work/orca.out")"
    sleep 0.1
done
[[ -n $(said) ]] || fail "Orca said nothing within 20 s: $(cat "$work/orca.out")"
xdotool windowfocus --sync "$window"
# Orca names the window first and the focused button after it, and may
# pause between the two for longer than listen's moment of quiet.
for ((i = 0; i < 30; i++)); do
    listen 0
    grep -q 'White block' <<<"$heard" && break
done
expect "the first tile" 'White block'

# The palette's second row: its name and its place in the group.
keys Down
expect "Brick" 'Brick'
expect "Brick, 2 of 6" '2 of 6'
# Flat review from the window's top: the first line is the map's first row.
keys Insert+KP_Home KP_Right KP_Right KP_Right KP_Right
expect "the fifth cell" '^Empty$'
left_click
keys Down
expect "Crate" 'Crate'
expect "Crate, 3 of 6" '3 of 6'
keys Insert+KP_Home KP_Right KP_Right KP_Right KP_Right KP_Right KP_Right
left_click
# The markers, found in flat review from its last line up, picked up, and
# put down on (2, 0) and on the last cell, the one before Save.
keys Insert+KP_Page_Up
review_until '^Tank$' KP_Home
left_click
keys Insert+KP_Home KP_Right KP_Right
left_click
keys Insert+KP_Page_Up
review_until '^Flag$' KP_Home
left_click
keys Insert+KP_Page_Up KP_Left
expect "the last cell" '^Empty$'
left_click
# Flat review reads the window as it was when the review began: the user
# leaves it (KP_Subtract) and begins afresh to hear the changes.
keys KP_Subtract
keys Insert+KP_Home KP_Up
expect "the first row with both tiles and the tank" \
    '^Empty Empty Empty, tank( Tank)? Empty Brick Empty Crate( Empty){13}$'
keys Insert+KP_Page_Up KP_Up
expect "the flag on the last cell" 'Empty, flag( Flag)? Save$'
keys KP_Subtract

# The tank count, the Tab after the palette: said whole, never "2".
keys Tab
expect "the tank count" '(^| )20( |\.|$)'
if grep -Eq '(^| )2( |\.|$)' <<<"$heard"; then
    fail "Orca said the count in pieces:"$'\n'"$heard"
fi

keys Insert+KP_Page_Up
expect "Save" 'Save$'
left_click
wait_for_file "$home/cwd/Map.btl"
cmp "$home/pointer/Map.btl" "$home/cwd/Map.btl" ||
    fail "Map.btl differs from the pointer's:"$'\n'"$(od -c "$home/cwd/Map.btl")"$'\n'"the pointer's:"$'\n'"$(od -c "$home/pointer/Map.btl")"
echo "orca: Map.btl is the one the pointer makes"

# How each left click was done, from Orca's log in either release's words.
actions=$(grep -a -c -E "(EVENT SYNTHESIZER|AXEventSynthesizer): '? ?press ?'? on .*(result: True|performed successfully)" "$log" || true)
mouse_events=$(grep -a -c -E 'Generating .* mouse event|Attempting to generate .*mouse event' "$log" || true)
stayed=$(grep -a -c "Pointer didn't move" "$log" || true)
echo "orca: $left_clicks left clicks: $actions ran the press action; $mouse_events mouse events made, after $stayed of which the pointer had not moved"
if [[ $desktop == held-pointer ]]; then
    ((actions == left_clicks && stayed == mouse_events && mouse_events > 0)) ||
        fail "on the held-pointer desktop every left click should fall back to the press action"
else
    # Orca 48 says which action it ran in other words; what counts is that
    # it made no mouse event and the pointer is where it was.
    ((mouse_events == 0)) || fail "Orca made mouse events on the X11 desktop"
    [[ $(pointer_at) == "$pointer_before" ]] || fail "the pointer moved from $pointer_before to $(pointer_at)"
fi

# What Orca said went through the speech service to the synthesizer.
grep -Eq 'Screen reader on|Editor|White block|Brick|Crate|Empty|Save' "$home/spoken.txt" 2>/dev/null ||
    fail "speech-dispatcher's module synthesized none of it: $(head -c 300 "$home/spoken.txt" 2>&1)"
echo "orca: speech-dispatcher had espeak-ng speak $(wc -l <"$home/spoken.txt") texts"

# Orca 43 on an X11 desktop where the pointer moves: with the pointer let go
# and routed to an empty cell, (8, 0) (Orca+KP_Divide), Orca's left click
# there is a real click, a press and a release with no motion between, which
# paints nothing, and no action is run. (Unrouted, the click's own motion can
# reach the server after Orca has read the pointer, and Orca then runs the
# action.)
if [[ $desktop == held-pointer ]]; then
    stop "$holder_pid"
    holder_pid=''
    # Ten words on: "Empty, tank" is two, the tank's own picture one.
    keys Insert+KP_Home KP_Right KP_Right KP_Right KP_Right KP_Right KP_Right KP_Right KP_Right
    keys KP_Right KP_Right
    xdotool key Insert+KP_Divide
    eval "$(xdotool getwindowgeometry --shell "$window")"
    for ((i = 0; i < 50; i++)); do
        eval "$(xdotool getmouselocation --shell | sed 's/^/pointer_/')"
        ((pointer_X >= X + 200 && pointer_X < X + 225 && pointer_Y >= Y && pointer_Y < Y + 25)) && break
        sleep 0.1
    done
    ((i < 50)) || fail "Orca did not route the pointer to cell (8, 0): it is at $pointer_X,$pointer_Y"
    mouse_before=$(grep -a -c -E 'Generating .* mouse event' "$log" || true)
    left_click
    ((actions == $(grep -a -c -E 'EVENT SYNTHESIZER: press on .* result: True' "$log" || true))) ||
        fail "with the pointer free, Orca 43 still ran the press action"
    (($(grep -a -c -E 'Generating .* mouse event' "$log") > mouse_before)) ||
        fail "with the pointer free, Orca 43 made no mouse event"
    keys KP_Subtract
    keys Insert+KP_Home KP_Up
    expect "the first row unchanged" '^Empty Empty Empty, tank( Tank)? Empty Brick Empty Crate( Empty){13}$'
    echo "orca: on X11 with a free pointer, Orca 43's left click on cell (8, 0) clicked and painted nothing"
fi
