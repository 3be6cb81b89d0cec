#!/usr/bin/env python3
"""Writes a 16 x 16 icon file (one 32-bit image, a dark square on green) for
the stand-in editor, so that its shortcut has an icon to show.
Usage: make-icon.py OUT.ico"""
import struct
import sys

SIZE = 16


def pixel(x, y):
    inside = 4 <= x < 12 and 4 <= y < 12
    return (40, 40, 40, 255) if inside else (60, 160, 60, 255)  # blue, green, red, alpha


def main():
    rows = []
    for y in reversed(range(SIZE)):  # a DIB is stored bottom-up
        rows.append(b"".join(bytes(pixel(x, y)) for x in range(SIZE)))
    colours = b"".join(rows)
    mask = bytes(SIZE * 4)  # 1 bit a pixel, rows padded to 4 bytes; all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colours) + len(mask),
                         0, 0, 0, 0)
    image = header + colours + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32,
                                                           len(image), 6 + 16)
    with open(sys.argv[1], "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main()
