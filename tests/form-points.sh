# Points on the editor's form, in its client coordinates, where the tests and
# the benchmarks click; sourced, not run. Each lies inside its control as
# editor/Unit1.ui places it, away from the edges. Arrays, for "${name[@]}".

# The form's bare face below the field and above Save: no control, so a click
# there only makes the window active.
form_face=(544 430)
# The radio button for the brick (RadioButton2, 512,56 17x17).
brick_button=(520 64)
# The radio button for the crate (RadioButton3, 512,96 17x17).
crate_button=(520 104)
# The middle of Save (SpeedButton1, 512,472 65x25).
save_button=(544 484)
