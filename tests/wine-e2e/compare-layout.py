#!/usr/bin/env python3
"""Compares the running window, as window-probe's "layout" lists it, with
the stored layout it was built from.

Usage: compare-layout.py [--moved] FORM.ui PROBE_OUTPUT

--moved: the window was moved to a monitor of another density, to the frame
that Windows suggested; its place and its frame are then the system's, and
only the client area and what lies in it are compared.

The painted controls are read as a screen reader finds them, through the
form's accessible object, and matched to the stored ones by name and role;
the decoration, which that object leaves out, as the form tells it.

Each control must stand at its stored place with its stored size, scaled to
the window's density as Windows scales a per-monitor aware program's layout
(MulDiv of each edge). The form must be at its stored Left and Top with its
stored client size and frame buttons. The stacking and the keyboard order must
be what Windows' dialog manager and screen readers need to behave as the Linux
window does. Prints every difference; exits 1 if there is any.
"""
import sys
import xml.etree.ElementTree as ET

WINDOWS_CLASS = {"TRadioButton": "Button", "TEdit": "Edit"}
# Painted by the form itself, with no window: a screen reader finds each as an
# element of the form's accessible object, by its name and this role. A
# picture with no name is decoration, which it leaves out; only the form
# itself tells where that lies.
# A picture that reads as a table of cells is a TABLE, an object of its own
# (which pictures do, tests/accessibility-table.tsv says).
PAINTED_ROLE = {"TImage": ("GRAPHIC", "TABLE"), "TSpeedButton": ("PUSHBUTTON",),
                "TLabel": ("STATICTEXT",)}


def decorative(control):
    return control["class"] == "TImage" and not control["text"]


def stored_layout(path):
    form = ET.parse(path).getroot().find("widget")
    props = {}
    for prop in form.findall("property"):
        props[prop.get("name")] = prop[0]
    controls = []
    for widget in form.findall("widget"):
        cls = widget.get("class")
        if cls not in WINDOWS_CLASS and cls not in PAINTED_ROLE:
            continue
        control = {"class": cls, "name": widget.get("name"), "text": "", "checked": False}
        for prop in widget.findall("property"):
            node, name = prop[0], prop.get("name")
            if name == "geometry":
                control["rect"] = tuple(int(node.find(k).text) for k in ("x", "y", "width", "height"))
            elif name in ("accessibleName", "text", "Caption"):
                control["text"] = node.text or ""
            elif name == "checked":
                control["checked"] = node.text == "true"
            elif name == "buddy":
                control["buddy"] = node.text
        controls.append(control)
    tabstops = [t.text for t in ET.parse(path).getroot().findall("tabstops/tabstop")]
    return props, controls, tabstops


def running_window(path):
    form, children, elements, decoration = None, [], [], []
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "form":
            frame = [int(v) for v in fields[2].split()]
            flags = dict(f.split("=") for f in fields[5].split())
            form = {"dpi": int(fields[1]), "frame": frame,
                    "adjusted": [int(v) for v in fields[6].split()],
                    "client": [int(v) for v in fields[3].split()],
                    "flags": {k: int(v) for k, v in flags.items()}}
        elif fields[0] == "child":
            children.append({"class": fields[1], "text": fields[2],
                             "rect": tuple(int(v) for v in fields[3:7]),
                             "tabstop": fields[7] == "1", "group": fields[8] == "1",
                             "checked": fields[9]})
        elif fields[0] == "element":
            elements.append({"name": fields[1], "role": fields[2],
                             "rect": tuple(int(v) for v in fields[3:7])})
        elif fields[0] == "decoration":
            decoration.append(tuple(int(v) for v in fields[1:5]))
    return form, children, elements, decoration


def painted_place_errors(control, shown, rect):
    """A painted control's place against its stored one, scaled."""
    if control["class"] == "TLabel":
        # Sized to its text in the font it is drawn with; at least the
        # stored size, so none of the text is cut off.
        if shown[:2] != rect[:2] or shown[2] < rect[2] or shown[3] < rect[3]:
            return ["%s painted at %s, stored %s (a label fits its text)"
                    % (control["name"], shown, rect)]
    elif shown != rect:
        return ["%s painted at %s, stored %s" % (control["name"], shown, rect)]
    return []


def main():
    args = sys.argv[1:]
    moved = args[0] == "--moved"
    if moved:
        args = args[1:]
    props, controls, tabstops = stored_layout(args[0])
    form, children, elements, decoration = running_window(args[1])
    errors = []
    if form is None:
        print("no form in the probe's output")
        return 1
    dpi = form["dpi"]

    def device(v):
        return (v * dpi + 48) // 96

    def device_rect(x, y, w, h):
        return (device(x), device(y), device(x + w) - device(x), device(y + h) - device(y))

    left, top = int(props["Left"].text), int(props["Top"].text)
    width = int(props["geometry"].find("width").text)
    height = int(props["geometry"].find("height").text)
    if not moved and form["frame"][:2] != [device(left), device(top)]:
        errors.append("frame at %s, stored Left/Top %d, %d" % (form["frame"][:2], left, top))
    if not moved and form["frame"] != form["adjusted"]:
        errors.append("frame %s is not AdjustWindowRectEx's %s around the client area"
                      % (form["frame"], form["adjusted"]))
    if form["client"] != [device(width), device(height)]:
        errors.append("client %s, stored %d x %d" % (form["client"], width, height))
    icons = props["BorderIcons"].text
    sizable = props["BorderStyle"].text.endswith("bsSizeable")
    wanted = {"sysmenu": "biSystemMenu" in icons, "minimize": "biMinimize" in icons,
              "maximize": "biMaximize" in icons and sizable, "sizable": sizable}
    for flag, on in wanted.items():
        if form["flags"][flag] != int(on):
            errors.append("frame's %s is %d, the layout asks for %d" % (flag, form["flags"][flag], on))

    # The painted controls that a screen reader sees, each found by its name
    # and role, once.
    drawn = [c for c in controls if c["class"] in PAINTED_ROLE]
    unclaimed = list(elements)
    for control in (c for c in drawn if not decorative(c)):
        role = PAINTED_ROLE[control["class"]]
        found = [e for e in unclaimed if e["name"] == control["text"] and e["role"] in role]
        if not found:
            errors.append("%s (%r, %s) is not among the form's accessible elements"
                          % (control["name"], control["text"], role))
            continue
        unclaimed.remove(found[0])
        errors += painted_place_errors(control, found[0]["rect"], device_rect(*control["rect"]))
    for element in unclaimed:
        errors.append("the form's accessible element %r (%s) at %s is not in the layout"
                      % (element["name"], element["role"], element["rect"]))
    # The decoration, bottom to top, is the stored pictures without a name in
    # their stored order: later ones over earlier ones.
    plain = [c for c in drawn if decorative(c)]
    if len(decoration) != len(plain):
        errors.append("the form paints %d decorative pictures, the layout has %d"
                      % (len(decoration), len(plain)))
    for control, shown in zip(plain, decoration):
        errors += [e + " (or out of the stored order)"
                   for e in painted_place_errors(control, shown, device_rect(*control["rect"]))]
    controls = [c for c in controls if c["class"] in WINDOWS_CLASS]
    if len(children) != len(controls):
        errors.append("%d child windows, the layout has %d windowed controls"
                      % (len(children), len(controls)))

    # Each windowed control is one child window: named ones by class and text,
    # unnamed ones by their place.
    matched = {}
    for control in controls:
        rect = device_rect(*control["rect"])
        candidates = [i for i, c in enumerate(children) if i not in matched.values()
                      and c["class"] == WINDOWS_CLASS[control["class"]] and c["text"] == control["text"]]
        if not control["text"]:
            candidates = [i for i in candidates if children[i]["rect"] == rect] or candidates
        if not candidates:
            errors.append("%s (%r) has no window" % (control["name"], control["text"]))
            continue
        index = candidates[0]
        matched[control["name"]] = index
        shown = children[index]["rect"]
        if shown != rect:
            errors.append("%s at %s, stored %s" % (control["name"], shown, rect))
    if len(matched) != len(controls):
        print("\n".join(errors))
        return 1

    def position(name):
        return matched[name]

    by_name = {c["name"]: c for c in controls}
    by_name.update({c["name"]: c for c in drawn})
    radios = [c["name"] for c in controls if c["class"] == "TRadioButton"]
    places = sorted(position(r) for r in radios)
    # One group for the arrow keys: the radio buttons together, the group
    # starting at the first.
    if places != list(range(places[0], places[0] + len(places))):
        errors.append("the radio buttons are not one run in the stacking: %s" % places)
    for i, place in enumerate(places):
        if children[place]["group"] != (i == 0):
            errors.append("radio button %d of the group has WS_GROUP %s" % (i, children[place]["group"]))
    if places[-1] + 1 < len(children) and not children[places[-1] + 1]["group"]:
        errors.append("the control after the radio buttons does not end their group")
    # Tab: the checked radio button for the group, then the stored order.
    expected_stops = []
    for name in tabstops:
        if by_name[name]["class"] == "TRadioButton":
            if by_name[name]["checked"]:
                expected_stops.append(name)
        else:
            expected_stops.append(name)
    index_to_name = {v: k for k, v in matched.items()}
    shown_stops = [index_to_name.get(i, "?") for i, c in enumerate(children) if c["tabstop"]]
    if shown_stops != expected_stops:
        errors.append("tab stops in order %s, expected %s" % (shown_stops, expected_stops))
    for control in controls:
        if control["class"] == "TRadioButton":
            shown = children[position(control["name"])]["checked"]
            if shown != ("1" if control["checked"] else "0"):
                errors.append("%s checked %s, stored %s" % (control["name"], shown, control["checked"]))
    print("\n".join(errors) if errors else "the window matches %s" % args[0].split("/")[-1])
    return 1 if errors else 0


sys.exit(main())
