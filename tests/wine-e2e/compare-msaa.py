#!/usr/bin/env python3
"""Compares the window as a screen reader reads it through MSAA, as
window-probe's "msaa" lists it, with the table of names and roles that the
Linux screen-reader test reads too.

Usage: compare-msaa.py TABLE.tsv FORM.ui PROBE_OUTPUT [--checked NAME] [--value TEXT]
                      [--focused NAME/ROLE] [--dpi DPI]

The rows of the table within a group (its last column) are the group's
children, listed by the probe under the group's name; the others are the
form's, the group among them. Every child id must carry the table's name, role, default action, checked
state (NAME alone checked, with --checked) and value (TEXT, with --value); a
child window must say the same through its own client object. Its state must
hold the bits its role asks for (STATES) and FOCUSED on the child with the
keyboard focus (NAME/ROLE), and no other bit that STATES judges.
WindowFromAccessibleObject and the object's own IOleWindow must name the form
for the form's object, and each child window for its own. Each child
must lie at its stored place within the client area, and a screen reader
must find it at its centre; AccessibleChildren must list the same children. Places are in screen pixels at the window's
density (DPI, 96 unless given), each edge scaled as the window scales it. Navigation must walk the children in order,
navigation up, down, left and right must reach the nearest child on that side (BESIDE), and every id that names no
child must be refused with E_INVALIDARG. The group's parent must be the form,
and the parent of each of its child windows, as a whole and climbed to from
its client object, the group. Prints every
difference; exits 1 if there is any.
"""
import argparse
import xml.etree.ElementTree as ET

E_INVALIDARG = "0x80070057"

# What the arrow keys of a screen reader reach from a child: (its name, its
# role), a direction, and the nearest child wholly on that side as
# "NAME/ROLE", or "-" for none.
BESIDE = [
    # The right-hand column's nearest to the map: the flag and the tank lie
    # as near, and the flag comes first.
    (("Map", "TABLE"), "RIGHT", "Flag/GRAPHIC"),
    (("Map", "TABLE"), "LEFT", "-"),
    (("Tank", "GRAPHIC"), "LEFT", "Map/TABLE"),
    # The field just above, not its label above that.
    (("Save", "PUSHBUTTON"), "UP", "Танков:/TEXT"),
    (("Save", "PUSHBUTTON"), "DOWN", "-"),
    (("Танков:", "STATICTEXT"), "DOWN", "Танков:/TEXT"),
    # From a child window too.
    (("White block", "RADIOBUTTON"), "DOWN", "Brick/RADIOBUTTON"),
    (("Танков:", "TEXT"), "DOWN", "Save/PUSHBUTTON"),
    # The one just above in the palette's column, not the column's first.
    (("Empty", "RADIOBUTTON"), "UP", "Stone block/RADIOBUTTON"),
]
DIRECTIONS = ("UP", "DOWN", "LEFT", "RIGHT")

# The state bits a screen reader must find on a child of each role, beyond
# CHECKED and FOCUSED, which the test tells: the pictures without an action
# and the label are text a user reads but cannot change; Save, which has no window, never takes
# the keyboard focus; the child windows do. A shown child is never invisible
# (a screen reader skips it) nor unavailable.
STATES = {
    "GRAPHIC": {"READONLY"},
    "TABLE": {"READONLY"},
    "STATICTEXT": {"READONLY"},
    "PUSHBUTTON": set(),
    "RADIOBUTTON": {"FOCUSABLE"},
    "TEXT": {"FOCUSABLE"},
    "GROUPING": set(),
}
JUDGED = {"READONLY", "FOCUSABLE", "FOCUSED", "CHECKED", "INVISIBLE", "UNAVAILABLE",
          "OFFSCREEN"}


def kind_of(row):
    """A child window; a table or a group, an object of its own with no
    window, whose cells or windows are its children; or an element that the
    form's object tells."""
    if row["role"] in ("RADIOBUTTON", "TEXT"):
        return "window"
    return "object" if row["role"] in ("TABLE", "GROUPING") else "element"


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            (obj, name, _atspi_role, _atspi_action, role, action, checked,
             value, within) = line.rstrip("\n").split("\t")
            rows.append({"object": obj, "name": name, "role": role, "action": action,
                         "checked": checked, "value": value, "within": within})
    return rows


def stored_geometry(path):
    form = ET.parse(path).getroot().find("widget")
    places = {}
    for node in form.iter("widget"):
        rect = node.find("property[@name='geometry']/rect")
        if rect is not None:
            places[node.get("name")] = tuple(int(rect.find(k).text)
                                             for k in ("x", "y", "width", "height"))
    return places[form.get("name")], places


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("ui")
    parser.add_argument("probe")
    parser.add_argument("--checked")
    parser.add_argument("--value")
    parser.add_argument("--focused")
    parser.add_argument("--dpi", type=int, default=96)
    args = parser.parse_args()

    def scaled(v):
        return (v * args.dpi + 48) // 96

    def scaled_rect(x, y, w, h):
        return (scaled(x), scaled(y), scaled(x + w) - scaled(x), scaled(y + h) - scaled(y))

    rows = read_table(args.table)
    form_rect, places = stored_geometry(args.ui)
    client_w, client_h = scaled(form_rect[2]), scaled(form_rect[3])
    with open(args.probe, encoding="utf-8") as probe:
        lines = [line.rstrip("\n").split("\t") for line in probe if line.strip()]
    problems = []

    def expect(what, actual, expected):
        if actual != expected:
            problems.append(f"{what}: {actual!r}, expected {expected!r}")

    form = [line for line in lines if line[0] == "form"]
    if len(form) != 1:
        print("FAIL: no form line in the probe's output")
        return 1
    expect("form", form[0][1:],
           [str(sum(row["within"] == "-" for row in rows)), "Editor", "CLIENT", "own"])

    def expect_state(what, state, row, checked):
        if state == "?":
            problems.append(f"{what} tells no state")
            return
        bits = set() if state == "-" else set(state.split("+"))
        wanted = set(STATES[row["role"]])
        if row["action"] != "-":
            wanted.discard("READONLY")
        if checked == "1":
            wanted.add("CHECKED")
        if args.focused == row["name"] + "/" + row["role"]:
            wanted.add("FOCUSED")
        expect(f"{what}'s state bits", sorted(bits & JUDGED), sorted(wanted))

    groups = sorted({row["within"] for row in rows if row["within"] != "-"})

    def stored_place(row):
        """A control's stored place; a group's, the smallest rectangle
        around its children's."""
        if row["object"] != "-":
            return places[row["object"]]
        inside = [places[r["object"]] for r in rows if r["within"] == row["name"]]
        left = min(x for x, _, _, _ in inside)
        top = min(y for _, y, _, _ in inside)
        right = max(x + w for x, _, w, _ in inside)
        bottom = max(y + h for _, y, _, h in inside)
        return (left, top, right - left, bottom - top)

    def check_children(tag, parent, here):
        """The children of the form (tag "") or of a group (tag "NAME:")."""
        tagged = [[line[0][len(tag):]] + line[1:] for line in lines
                  if line[0].startswith(tag) and
                  line[0][len(tag):] in ("child", "window", "navigate", "beside", "children", "bad")]
        children = {line[1]: line for line in tagged if line[0] == "child"}
        windows = {line[1]: line for line in tagged if line[0] == "window"}
        for number, row in enumerate(here, start=1):
            child = children.get(str(number))
            what = f"{parent}'s child {number} ({row['name']})"
            if child is None:
                problems.append(f"{what} is missing")
                continue
            (name, role, state, action, value, place, kind, hit,
             at_point) = child[2:11]
            want_checked = row["checked"]
            if args.checked is not None and want_checked != "-":
                want_checked = "1" if row["name"] == args.checked else "0"
            want_checked = "0" if want_checked == "-" else want_checked
            want_value = row["value"]
            if args.value is not None and want_value != "-":
                want_value = args.value
            fields = [row["name"], row["role"], row["action"], want_value]
            expect(what, [name, role, action, value], fields)
            expect_state(what, state, row, want_checked)
            x, y, w, h = (int(n) for n in place.split())
            if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > client_w or y + h > client_h:
                problems.append(f"{what} lies at {place}, outside the client area "
                                f"{client_w}x{client_h}")
            stored = scaled_rect(*stored_place(row))
            # A label fits itself to its text in the font that this system has.
            compared = 2 if row["role"] == "STATICTEXT" else 4
            expect(f"{what}'s place", (x, y, w, h)[:compared], stored[:compared])
            windowed = row["role"] in ("RADIOBUTTON", "TEXT")
            wanted_kind = kind_of(row)
            expect(f"{what}'s kind", kind, wanted_kind)
            expect(f"{what}: the hit test at its centre", hit,
                   str(number) if wanted_kind == "element" else wanted_kind)
            # At a table's or a group's centre lies one of its children,
            # which their own lines read.
            if wanted_kind != "object":
                expect(f"{what}: the object at its centre", at_point, row["name"])
            if windowed:
                own = windows.get(str(number))
                if own is None:
                    problems.append(f"{what}: its window's own object did not answer")
                else:
                    expect(f"{what} through its window's own object", own[2:4] + own[5:7], fields)
                    expect_state(f"{what} through its window's own object", own[4], row,
                                 want_checked)
                    expect(f"{what}: the window of its window's own object", own[8:9], ["own"])
                    ox, oy, ow, oh = (int(n) for n in own[7].split())
                    if ox < x or oy < y or ox + ow > x + w or oy + oh > y + h:
                        problems.append(
                            f"{what}'s client area {own[7]} lies outside its window {place}")

        navigate = [line for line in tagged if line[0] == "navigate"]
        expect(f"navigation from {parent}'s first child", navigate[0][1] if navigate else None,
               "".join(row["name"] + "," for row in here))
        ids = {(line[2], line[3]): line[1] for line in tagged if line[0] == "child"}
        beside = {line[1]: dict(zip(DIRECTIONS, line[2:])) for line in tagged
                  if line[0] == "beside"}
        for start, direction, expected in BESIDE:
            if start in ids:
                reached = beside.get(ids.get(start), {}).get(direction)
                expect(f"{direction} from {'/'.join(start)}", reached, expected)
        listed = [line[1:] for line in tagged if line[0] == "children"]
        expect(f"AccessibleChildren's list of {parent}'s children",
               listed[0] if listed else None,
               [str(len(here)), "".join(kind_of(row)[0] for row in here)])
        bad = [line for line in tagged if line[0] == "bad"]
        if len(bad) != 2:
            problems.append(f"{len(bad)} lines of {parent}'s answers to bad ids, expected 2")
        for line in bad:
            expect(f"{parent}'s name, child, role, place, action and navigation of bad id "
                   f"{line[1]}", line[2].split(), [E_INVALIDARG] * 6)

    check_children("", "the form", [row for row in rows if row["within"] == "-"])
    for group in groups:
        here = [row for row in rows if row["within"] == group]
        found = [line for line in lines if line[0] == "group" and line[1] == group]
        expect(f"the group {group} and its parent", found[0][1:] if found else None,
               [group, "Editor/CLIENT"])
        check_children(group + ":", group, here)
        parents = {line[1]: line[2:] for line in lines if line[0] == group + ":parent"}
        for number, row in enumerate(here, start=1):
            if kind_of(row) == "window":
                expect(f"the parents of {row['name']}'s window and of its client area's",
                       parents.get(str(number)), [group + "/GROUPING"] * 2)
    # Each child whose neighbours BESIDE names is listed, the form's or a
    # group's, so that none of those checks is skipped unseen.
    expected_beside = {start for start, _, _ in BESIDE}
    found_beside = {(line[2], line[3]) for line in lines
                    if line[0] == "child" or line[0].endswith(":child")}
    for start in sorted(expected_beside - found_beside):
        problems.append(f"{'/'.join(start)}, whose neighbours are checked, is not listed")

    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    raise SystemExit(main())
