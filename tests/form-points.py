#!/usr/bin/env python3
"""Prints the points on the editor's form where the tests and the benchmarks
click, read from the stored layout, as bash arrays for tests/form-points.sh.

Usage: form-points.py UNIT1.ui

Each point is in the form's client coordinates. A control's point is its
middle, so that it lies inside the control whatever its size; the form's bare
face is the middle of the gap between the tank-count field and Save. Each
point is checked against every control: a layout change that moves a control
over the face, or a point off its own control, stops here instead of in a
test that clicks the wrong thing.
"""
import sys
import xml.etree.ElementTree as ET


def controls(ui):
    """Each control's name and rectangle (left, top, width, height)."""
    form = ET.parse(ui).getroot().find("widget")
    found = {}
    for widget in form.iter("widget"):
        rect = widget.find("property[@name='geometry']/rect")
        if widget is not form and rect is not None:
            found[widget.get("name")] = tuple(
                int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    return found


def middle(rect):
    left, top, width, height = rect
    return left + width // 2, top + height // 2


def inside(point, rect):
    left, top, width, height = rect
    return left <= point[0] < left + width and top <= point[1] < top + height


def gap_between(upper, lower):
    """The middle of the gap below UPPER and above LOWER, where they overlap."""
    left = max(upper[0], lower[0])
    right = min(upper[0] + upper[2], lower[0] + lower[2])
    return (left + right) // 2, (upper[1] + upper[3] + lower[1]) // 2


def points(rects):
    on = {"brick_button": "RadioButton2", "crate_button": "RadioButton3",
          "save_button": "SpeedButton1"}
    found = {name: middle(rects[control]) for name, control in on.items()}
    found["form_face"] = gap_between(rects["Edit1"], rects["SpeedButton1"])
    for name, point in found.items():
        hit = [control for control, rect in rects.items() if inside(point, rect)]
        if hit != ([on[name]] if name in on else []):
            raise SystemExit("form-points: %s %s lies on %s" % (name, point, hit or "no control"))
    return found


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    for name, (x, y) in sorted(points(controls(sys.argv[1])).items()):
        print("%s=(%d %d)" % (name, x, y))


if __name__ == "__main__":
    main()
