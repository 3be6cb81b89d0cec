#!/usr/bin/python3
# The editor as a screen reader meets it over AT-SPI: the tree it reads and
# the actions it offers. The system interpreter, not the first python3 on the
# PATH, since that is where Debian's python3-pyatspi is.
# Usage: screen-reader.py field VALUE | choose COUNT | cells | save
#   field:  the field has just taken the focus by Tab: it holds VALUE, all of
#           it selected, and reads whole as a screen reader gathers it.
#   choose: checks the tree and the field's label, hears "Brick" as 2 of 6
#           in the group "Tiles" by the rules of Orca 43 and 48,
#           picks it through its action and types COUNT through the
#           field's editable text.
#   cells:  reads the map as a table (a cell the pointer painted, its place),
#           paints a cell with "Crate", chosen through its action, through
#           the cell's first action, hearing its new name,
#           puts the tank on a cell through the cell's action for it, and
#           the flag by picking it up and pressing a cell.
#   save:   presses "Save" through its action.
import os
import sys
import time

import pyatspi


# The table that the Windows test reads too, beside this script.
def read_table():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessibility-table.tsv")
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            _object, name, role, action, _msaa_role, _msaa_action, checked, value, within = \
                line.rstrip("\n").split("\t")
            rows.append({"name": name, "role": role, "action": action, "checked": checked,
                         "value": value, "within": within})
    return rows


TABLE = read_table()


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def until(condition, what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    fail(f"{what} within {seconds} s")


# The editor registers with the registry a moment after its window shows.
def editor_window():
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "tank-map-editor" and app.childCount:
                return app[0]
        return None

    return until(find, "no tank-map-editor application on the accessibility bus")


# A role as the table names it (RADIO_BUTTON), compared as the enum: the
# names that AT-SPI shows for roles change between its releases.
def role(table_name):
    return getattr(pyatspi, "ROLE_" + table_name)


def child_named(window, name, table_role):
    for child in window:
        if child.name == name and child.getRole() == role(table_role):
            return child
    fail(f"no {table_role} named {name!r}")


def related(node, relation_type):
    targets = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == relation_type:
            targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return targets


def do_action(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        fail(f"{node.name!r} offers {names}, not {action!r}")
    if not actions.doAction(names.index(action)):
        fail(f"{node.name!r} refused {action!r}")


def action_of(name):
    return next(row["action"] for row in TABLE if row["name"] == name)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


# The rows of the table whose parent is the window ("-") or the named group.
def rows_within(group):
    return [row for row in TABLE if row["within"] == group]


# A radio button's place in its group, 1-based, as Orca 43 speaks it while
# the user moves through the group: among all of its parent's children.
def place_among_children(button):
    return button.getIndexInParent() + 1, button.parent.childCount


# A radio button's place in its group, 1-based, as Orca 48 finds it when
# its toolkit gives no relation for the group: the posinset and setsize
# attributes, or else the showing children of its parent with its role, in
# their order.
def place_in_group(button):
    attributes = button.getAttributes()
    given = dict(attribute.split(":", 1) for attribute in attributes if ":" in attribute)
    if "posinset" in given and "setsize" in given:
        return int(given["posinset"]), int(given["setsize"])
    members = [child for child in button.parent
               if child.getRole() == button.getRole()
               and child.getState().contains(pyatspi.STATE_SHOWING)]
    if button not in members:
        return 0, len(members)
    return members.index(button) + 1, len(members)


def choose(count):
    window = editor_window()
    if window.getRole() != pyatspi.ROLE_FRAME or window.name != "Editor":
        fail(f"the window is a {window.getRoleName()} named {window.name!r}")
    tiles = child_named(window, "Tiles", "PANEL")
    listed = []
    for parent, rows in ((window, rows_within("-")), (tiles, rows_within("Tiles"))):
        children = [(child.getRole(), child.name) for child in parent]
        if children != [(role(row["role"]), row["name"]) for row in rows]:
            fail(f"{parent.name!r}'s children are {[(c.getRoleName(), c.name) for c in parent]}")
        listed += list(zip(parent, rows))
    for child, row in listed:
        if row["checked"] != "-" and checked(child) != (row["checked"] == "1"):
            fail(f"{row['name']!r} is {'not ' if row['checked'] == '1' else ''}checked at start")
        if row["value"] != "-":
            text = child.queryText()
            if text.getText(0, text.characterCount) != row["value"]:
                fail(f"{row['name']!r} does not hold {row['value']!r} at start")

    label = child_named(window, "Танков:", "LABEL")
    field = child_named(window, "Танков:", "TEXT")
    if related(field, pyatspi.RELATION_LABELLED_BY) != [label]:
        fail("the field is not labelled by the label")
    if related(label, pyatspi.RELATION_LABEL_FOR) != [field]:
        fail("the label is not the field's label")

    white_block = child_named(tiles, "White block", "RADIO_BUTTON")
    brick = child_named(tiles, "Brick", "RADIO_BUTTON")
    if brick.parent != tiles:
        fail(f"Brick's parent is {brick.parent.name!r}, not its group")
    for place in (place_among_children(brick), place_in_group(brick)):
        if place != (2, 6):
            fail(f"Brick reads as {place[0]} of {place[1]}, not 2 of 6")
    do_action(brick, action_of("Brick"))
    until(lambda: checked(brick) and not checked(white_block), "Brick is not chosen")

    field.queryEditableText().setTextContents(count)
    text = field.queryText()
    shown = text.getText(0, text.characterCount)
    if shown != count:
        fail(f"the field holds {shown!r} after typing {count!r}")
    print(f"screen reader: tree as expected; Brick, 2 of 6, chosen; {count!r} typed")


# The text as Orca gathers a line before it speaks it: it asks for the run of
# attributes at each offset, from the first, and speaks the runs of one
# language as one piece, from the first run's start to the last run's end.
# The field names no language, so its runs make one piece.
def text_by_attribute_runs(text):
    offset = 0
    first = last = None
    while offset < text.characterCount:
        _attributes, start, end = text.getAttributeRun(offset, False)
        first = max(start, offset) if first is None else first
        last = end
        offset = max(end, offset + 1)
    return "" if first is None else text.getText(first, last)


def field(value):
    from gi.repository import GLib

    window = editor_window()
    entry = child_named(window, "Танков:", "TEXT")
    until(lambda: entry.getState().contains(pyatspi.STATE_FOCUSED), "the field has no focus")
    text = entry.queryText()
    length = len(value)
    selections = [text.getSelection(i) for i in range(text.getNSelections())]
    answers = (text.getText(0, -1), text.caretOffset, selections)
    if answers != (value, length, [(0, length)]):
        fail(f"the field answers text, caret and selections {answers}")
    gathered = text_by_attribute_runs(text)
    if gathered != value:
        fail(f"a screen reader gathers {gathered!r} from the field's runs, not {value!r}")
    # The unit at the caret, past the last character: Qt's own search for it
    # never returned, and the editor stopped answering.
    for boundary in (pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_LINE_START):
        try:
            unit = tuple(text.getTextAtOffset(length, boundary))
        except GLib.GError as error:
            fail(f"the unit {boundary} at the caret: {error}")
        if unit != (value, 0, length):
            fail(f"the unit {boundary} at the caret is {unit}")
    print(f"screen reader: the field reads {value!r} whole, all of it selected")


GRID = 20
CELL = 25


def cell_at(table, column, row):
    cell = table.getAccessibleAt(row, column)
    if cell is None:
        fail(f"no cell at column {column}, row {row}")
    return cell


def actions_of(node):
    actions = node.queryAction()
    return [(actions.getName(i), actions.getDescription(i)) for i in range(actions.nActions)]


# The GLib loop that libatspi delivers events through, turned until the
# condition holds.
def until_with_events(condition, what, seconds=10):
    from gi.repository import GLib

    context = GLib.MainContext.default()

    def turn():
        while context.iteration(False):
            pass
        return condition()

    return until(turn, what, seconds)


def cells():
    window = editor_window()
    map_table = child_named(window, "Map", "TABLE")
    table = map_table.queryTable()
    if (table.nRows, table.nColumns, map_table.childCount) != (GRID, GRID, GRID * GRID):
        fail(f"the map is {table.nColumns} x {table.nRows} with {map_table.childCount} children")
    map_x, map_y, _, _ = map_table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    # The cell that the pointer painted, as a screen reader finds it: by its
    # index among the map's children, turned into a row and a column through
    # the table, as Orca does.
    painted = cell_at(table, 4, 2)
    index = painted.getIndexInParent()
    if (index, table.getRowAtIndex(index), table.getColumnAtIndex(index)) != (44, 2, 4):
        fail(f"the cell at column 4, row 2 has index {index}")
    if painted.getRole() != pyatspi.ROLE_TABLE_CELL or painted.name != "Brick":
        fail(f"the painted cell is a {painted.getRoleName()} named {painted.name!r}")
    if painted.description != "column 5, row 3":
        fail(f"the painted cell is described {painted.description!r}")
    state = painted.getState()
    if not (state.contains(pyatspi.STATE_VISIBLE) and state.contains(pyatspi.STATE_SHOWING)):
        fail("the painted cell is not shown")
    extents = tuple(painted.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    if extents != (map_x + 4 * CELL, map_y + 2 * CELL, CELL, CELL):
        fail(f"the painted cell lies at {extents}, the map at {map_x},{map_y}")

    # The first action paints with the chosen tile, and a screen reader that
    # holds the cell hears its new name: a second tile, chosen through its
    # radio button's action.
    crate = child_named(child_named(window, "Tiles", "PANEL"), "Crate", "RADIO_BUTTON")
    do_action(crate, action_of("Crate"))
    until(lambda: checked(crate), "Crate is not chosen")
    target = cell_at(table, 6, 2)
    if target.name != "Empty":
        fail(f"the cell at column 6, row 2 starts as {target.name!r}")
    offered = actions_of(target)
    expected = [("Press", "Paint with the selected tile"), ("Put tank", "Put the tank here"),
                ("Put flag", "Put the flag here")]
    if offered != expected:
        fail(f"a cell offers {offered}")
    heard = []

    # Qt's bridge hands on which object's name changed; the name is read
    # from the object, as a screen reader does.
    def hear(event):
        heard.append(event.source.getIndexInParent())

    pyatspi.Registry.registerEventListener(hear, "object:property-change:accessible-name")
    if not target.queryAction().doAction(0):
        fail("the cell refused its first action")
    until_with_events(lambda: 2 * GRID + 6 in heard,
                      f"no new name heard for the painted cell (heard {heard})")
    pyatspi.Registry.deregisterEventListener(hear, "object:property-change:accessible-name")
    if target.name != "Crate":
        fail(f"the cell painted through its action is {target.name!r}")

    # The tank by the cell's own action for it.
    corner = cell_at(table, 0, 0)
    do_action(corner, "Put tank")
    until(lambda: corner.name == "Empty, tank", f"after 'Put tank' the cell is {corner.name!r}")

    # The flag picked up by its own first action and put down by a cell's,
    # as a reader that runs only first actions does.
    flag = child_named(window, "Flag", "IMAGE")
    if actions_of(flag) != [("Press", "Pick up the flag; the next cell you press gets it")]:
        fail(f"the flag offers {actions_of(flag)}")
    if not flag.queryAction().doAction(0):
        fail("the flag refused its first action")
    until(lambda: flag.name == "Flag, picked up", f"the picked-up flag is named {flag.name!r}")
    last = cell_at(table, 19, 19)
    if last.queryAction().getDescription(0) != "Put the flag here":
        fail(f"while the flag is held a cell's first action is {actions_of(last)[0]}")
    if not last.queryAction().doAction(0):
        fail("the cell refused its first action")
    until(lambda: last.name == "Empty, flag" and flag.name == "Flag",
          f"the flag put down leaves the cell named {last.name!r}, the flag {flag.name!r}")
    print("screen reader: map read as a table; a cell painted and both markers put by actions")


def save():
    do_action(child_named(editor_window(), "Save", "PUSH_BUTTON"), action_of("Save"))
    print("screen reader: Save pressed")


if __name__ == "__main__":
    if sys.argv[1:2] == ["field"] and len(sys.argv) == 3:
        field(sys.argv[2])
    elif sys.argv[1:2] == ["choose"] and len(sys.argv) == 3:
        choose(sys.argv[2])
    elif sys.argv[1:] == ["cells"]:
        cells()
    elif sys.argv[1:] == ["save"]:
        save()
    else:
        fail("usage: screen-reader.py field VALUE | choose COUNT | cells | save")
