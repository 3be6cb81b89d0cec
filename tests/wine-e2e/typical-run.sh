#!/usr/bin/env bash
# The typical run (tests/scenarios/typical-run.sh) on the Windows program:
# Map.btl must hold the very bytes the Linux program writes, and the screen
# must show the painted cells pixel for pixel.
# Usage: typical-run.sh EDITOR PROBE SOURCE_DIR
set -euo pipefail
editor=$1 probe=$2 pictures=$3/pictures
here=$(dirname "$0")
source "$here/session.sh"
source "$here/../scenarios/typical-run.sh"
