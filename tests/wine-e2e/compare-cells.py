#!/usr/bin/env python3
"""Compares the map as a table of cells through MSAA, as window-probe's
"msaa-cells" lists it, with what a screen reader must find there.

Usage: compare-cells.py FORM.ui PROBE_OUTPUT [ID=NAME ...] [--action TEXT] [--dpi DPI]

The table is the map (Image1), an object of its own that names the form's
window, with 20 x 20 cells as child ids 1 to 400, row by row, and no action
of its own (DISP_E_MEMBERNOTFOUND). Each cell listed must be a CELL, not
invisible, with the default action TEXT ("Paint" unless given), named NAME
where given ("Empty" elsewhere), described "column C, row R" counted from 1,
and lie where the map's pixels for it are shown: screen pixels at the
window's density (DPI, 96 unless given), each edge scaled as the window
scales it. The table's hit test at its centre must give it, and navigation
next, previous, up, down, left and right its neighbours (- at an edge).
Prints every difference; exits 1 if there is any.
"""
import argparse
import xml.etree.ElementTree as ET

GRID = 20
DISP_E_MEMBERNOTFOUND = "0x80020003"


def map_geometry(path):
    for node in ET.parse(path).getroot().iter("widget"):
        if node.get("name") == "Image1":
            rect = node.find("property[@name='geometry']/rect")
            return tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    raise SystemExit("no Image1 in " + path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ui")
    parser.add_argument("probe")
    parser.add_argument("names", nargs="*")
    parser.add_argument("--action", default="Paint")
    parser.add_argument("--dpi", type=int, default=96)
    args = parser.parse_args()
    names = dict(pair.split("=", 1) for pair in args.names)

    def scaled(v):
        return (v * args.dpi + 48) // 96

    map_x, map_y, map_w, map_h = map_geometry(args.ui)
    with open(args.probe, encoding="utf-8") as probe:
        lines = [line.rstrip("\n").split("\t") for line in probe if line.strip()]
    problems = []

    def expect(what, actual, expected):
        if actual != expected:
            problems.append(f"{what}: {actual!r}, expected {expected!r}")

    table = [line for line in lines if line[0] == "table"]
    if len(table) != 1:
        print("FAIL: the probe found no table of cells")
        return 1
    # count, name, role, state, action, value, place, own action, first, last, window
    line = table[0]
    expect("the table", line[1:4] + line[5:7] + line[8:], [str(GRID * GRID), "Map", "TABLE", "-",
                                                         "-", DISP_E_MEMBERNOTFOUND, "1",
                                                         str(GRID * GRID), "own"])
    expect("the table's place", line[7], " ".join(str(n) for n in (
        scaled(map_x), scaled(map_y), scaled(map_x + map_w) - scaled(map_x),
        scaled(map_y + map_h) - scaled(map_y))))

    cells = [line for line in lines if line[0] == "cell"]
    if not cells:
        problems.append("no cells listed")
    for cell in cells:
        number = int(cell[1])
        column, row = (number - 1) % GRID, (number - 1) // GRID
        what = f"cell {number} (column {column + 1}, row {row + 1})"
        (name, role, state, action, value, place, description, hit) = cell[2:10]
        expect(what, [name, role, action, value, description],
               [names.get(str(number), "Empty"), "CELL", args.action, "-",
                f"column {column + 1}, row {row + 1}"])
        if state == "?" or "INVISIBLE" in state.split("+"):
            problems.append(f"{what}'s state is {state}")
        left = map_x + column * map_w // GRID
        top = map_y + row * map_h // GRID
        right = map_x + (column + 1) * map_w // GRID
        bottom = map_y + (row + 1) * map_h // GRID
        expect(f"{what}'s place", place, " ".join(str(n) for n in (
            scaled(left), scaled(top), scaled(right) - scaled(left),
            scaled(bottom) - scaled(top))))
        expect(f"{what}: the hit test at its centre", hit, str(number))

        def at(c, r):
            return str(r * GRID + c + 1) if 0 <= c < GRID and 0 <= r < GRID else "-"

        last = GRID * GRID
        expect(f"{what}: next, previous, up, down, left, right", cell[10:16], [
            str(number + 1) if number < last else "-", str(number - 1) if number > 1 else "-",
            at(column, row - 1), at(column, row + 1), at(column - 1, row), at(column + 1, row)])

    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    raise SystemExit(main())
