#!/usr/bin/env bash
# Runs COMMAND on an X server of its own, started through x-server.sh and
# ended after it, whatever COMMAND does; exits with COMMAND's status. For a
# test whose program needs a display but drives no window itself.
# Usage: with-x-server.sh COMMAND [ARGUMENT...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x-server.sh"

folder=$(mktemp -d)
x_server_pid=''
end() {
    x_server_stop "$x_server_pid"
    rm -rf "$folder"
}
trap end EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

x_server_start "$folder" 1280x1024x24 || exit 1
status=0
DISPLAY=$x_server_display "$@" || status=$?
exit "$status"
