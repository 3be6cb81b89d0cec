#!/usr/bin/env bash
# The typical run (tests/scenarios/typical-run.sh) on a real X server.
# Usage: typical-run.sh EDITOR PICTURES_DIR
set -euo pipefail
editor=$1
pictures=$2
here=$(dirname "$0")
source "$here/x-session.sh"
source "$here/../scenarios/typical-run.sh"
