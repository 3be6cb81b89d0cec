# A stroke faster than the editor: the pointer crosses a whole row while the
# editor is stopped, so every movement waits in its queue at once. Each one
# crossed a cell, and each cell must still be painted.
# Sourced by each platform's fast-stroke script after its session file, which
# provides start_session, press, at, release, click, wait_for_file, fail,
# $work (the editor works in $work/cwd), $editor, the form's points
# (tests/form-points.sh), and editor_process: the process to stop, the
# program itself.

start_session "$editor"

program=$(editor_process)
press 12 12
kill -STOP "$program"
for ((column = 1; column < 20; column++)); do
    at $((column * 25 + 12)) 12
done
kill -CONT "$program"
release
click "${save_button[@]}"
wait_for_file "$work/cwd/Map.btl"

painted=$(tr -d '\r' <"$work/cwd/Map.btl" | tail -n +4 | paste -d' ' - - - | grep -c ' 0$' || true)
[[ $painted -eq 19 ]] ||
    fail "$painted of the 19 cells the stroke crossed were painted:"$'\n'"$(od -c "$work/cwd/Map.btl")"
echo "fast stroke: all 19 cells painted"
