# The map that the typical run's actions save, the same on every platform:
# the tank count, the tank's cell, the painted cells in row order, the flag.
# Sourced by the typical-run scripts; prints the bytes through od -c, so that
# a difference shows where it lies.
typical_run_map() {
    printf '%s\r\n' 5 9 19 \
        1 0 0 1 1 0 1 2 0 \
        1 2 1 \
        3 4 4 3 5 4 3 6 4 \
        6 9 18 | od -c
}
