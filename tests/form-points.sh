# Points on the editor's form, in its client coordinates, where the tests and
# the benchmarks click; sourced, not run. They are read from editor/Unit1.ui
# by form-points.py, so they follow the layout: form_face, the bare face
# between the tank-count field and Save, where a click only makes the window
# active; brick_button and crate_button, the middles of RadioButton2 and
# RadioButton3; save_button, the middle of Save (SpeedButton1). Arrays, for
# "${name[@]}".
form_points_here=$(dirname "${BASH_SOURCE[0]}")
form_points=$(python3 "$form_points_here/form-points.py" "$form_points_here/../editor/Unit1.ui") ||
    { echo "form-points.sh: the form's points could not be read from Unit1.ui" >&2; return 1; }
eval "$form_points"
unset form_points form_points_here
