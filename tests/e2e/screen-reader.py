#!/usr/bin/python3
# The editor as a screen reader meets it over AT-SPI: the tree it reads and
# the actions it offers. The system interpreter, not the first python3 on the
# PATH, since that is where Debian's python3-pyatspi is.
# Usage: screen-reader.py choose COUNT | save
#   choose: checks the tree and the field's label, picks "Brick" through its
#           action and types COUNT through the field's editable text.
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
            _object, name, role, action, _msaa_role, _msaa_action, checked, value = \
                line.rstrip("\n").split("\t")
            rows.append({"name": name, "role": role, "action": action, "checked": checked,
                         "value": value})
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


def choose(count):
    window = editor_window()
    if window.getRole() != pyatspi.ROLE_FRAME or window.name != "Editor":
        fail(f"the window is a {window.getRoleName()} named {window.name!r}")
    children = [(child.getRole(), child.name) for child in window]
    if children != [(role(row["role"]), row["name"]) for row in TABLE]:
        fail(f"the window's children are {[(c.getRoleName(), c.name) for c in window]}")
    for child, row in zip(window, TABLE):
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

    white_block = child_named(window, "White block", "RADIO_BUTTON")
    brick = child_named(window, "Brick", "RADIO_BUTTON")
    do_action(brick, action_of("Brick"))
    until(lambda: checked(brick) and not checked(white_block), "Brick is not chosen")

    field.queryEditableText().setTextContents(count)
    text = field.queryText()
    shown = text.getText(0, text.characterCount)
    if shown != count:
        fail(f"the field holds {shown!r} after typing {count!r}")
    print(f"screen reader: tree as expected; Brick chosen; {count!r} typed")


def save():
    do_action(child_named(editor_window(), "Save", "PUSH_BUTTON"), action_of("Save"))
    print("screen reader: Save pressed")


if __name__ == "__main__":
    if sys.argv[1:2] == ["choose"] and len(sys.argv) == 3:
        choose(sys.argv[2])
    elif sys.argv[1:] == ["save"]:
        save()
    else:
        fail("usage: screen-reader.py choose COUNT | save")
