#!/usr/bin/env bash
# The fast stroke (tests/scenarios/fast-stroke.sh) on a real X server: the
# moves wait in the editor's X queue, where merged movements would leave
# cells skipped.
# Usage: fast-stroke.sh EDITOR
set -euo pipefail
editor=$1
here=$(dirname "$0")
source "$here/x-session.sh"
editor_process() { echo "$editor_pid"; }
source "$here/../scenarios/fast-stroke.sh"
